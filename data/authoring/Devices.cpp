/*
 * Holds the tables of hosts, cards and network objects and turns them into the XML text of their
 * files. Each table is built once, on first use, and the text functions read from it, so a host's
 * accept strings follow the card and network-object tables by themselves. What may be dropped
 * where is expressed by accept strings: a two-digit drag kind followed by three-digit entry
 * numbers. The symbol identifiers used as own symbols and in accept strings must exist in the
 * device symbols. The image lists at the end are collected from the same tables.
 */
#include "data/authoring/Devices.h"

#include "platform/xml/XmlDocument.h"

#include <cstdio>
#include <set>

namespace qdata {

namespace {

// Tree and module-window images of the devices.
constexpr int kImageNetworkCard = 20;
// An image constant added here must also be added to DeviceImageIds, which lists these by hand.
constexpr int kImageOpenSlot = 21;
constexpr int kImageSerialPort = 40;
constexpr int kImageIRPort = 41;
constexpr int kImageRFPort = 42;
constexpr int kImageRelay = 43;
constexpr int kImageZonePort = 44;

// The remainder keeps a non-negative number to exactly three characters, as accept strings have no
// separators: 24 gives "024", while 1024 would also give "024". Entry numbers must therefore stay
// below 1000.
std::string Three(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n % 1000);
    return text;
}

// Two digits in the same way: kind 6 gives "06".
std::string Two(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

// Accept(6, {1, 501, 502}) gives "06001501502". With no entries only the kind remains, such as
// "05"; the string is then not empty, which BuildNetObjects relies on to tell a set string from an
// unset one.
std::string Accept(int kind, const std::vector<int>& entries)
{
    std::string text = Two(kind);
    for (const int entry : entries) {
        text += Three(entry);
    }
    return text;
}

// Accepts the symbols 1, 501 and 502, the same serial devices that the Port Devices page of the
// device library offers. The remaining fields are the starting line settings, 9600 8N1 on RS232
// without handshake.
SubObjectDef SerialPort(int number)
{
    SubObjectDef p;
    p.id = 1;
    p.type = 0;
    p.deviceName = "COM " + std::to_string(number);
    p.slot = std::to_string(number);
    p.imageId = kImageSerialPort;
    p.treeImageId = kImageSerialPort;
    p.acceptStr = Accept(kKindSerialDevice, {1, 501, 502});
    p.band = "9600";
    p.data = "8";
    p.stop = "1";
    p.parity = "N";
    p.commStd = "(RS232)";
    p.hw = "(None)";
    p.sw = "(None)";
    return p;
}

// The accept string is the bare kind "05", without entry numbers. The line settings stay empty,
// but WriteSubObject still writes their attributes because the identifier is 1.
SubObjectDef IRPort(int number)
{
    SubObjectDef p;
    p.id = 1;
    p.type = 1;
    p.deviceName = "IR " + std::to_string(number);
    p.slot = std::to_string(number);
    p.imageId = kImageIRPort;
    p.treeImageId = kImageIRPort;
    p.acceptStr = Accept(kKindIRDevice, {});
    return p;
}

// Used by both the RF card and the RF gateway, so a change here reaches both. The remote, symbol
// 24, is accepted under the serial device kind because the library lists it under that kind; the
// two must agree.
SubObjectDef RFPort(int number)
{
    SubObjectDef p;
    p.id = 1;
    p.type = 2;
    p.deviceName = "RF " + std::to_string(number);
    p.slot = std::to_string(number);
    p.imageId = kImageRFPort;
    p.treeImageId = kImageRFPort;
    p.acceptStr = Accept(kKindSerialDevice, {24});
    char rf[8];
    // The port number in hexadecimal followed by a zero: port 1 gives "10" and port 4 gives "40".
    std::snprintf(rf, sizeof rf, "%X0", number);
    p.rf = rf;
    return p;
}

// A port of a network object: the network object places the symbols dropped on it.
SubObjectDef ZonePort(int number)
{
    SubObjectDef p;
    p.id = 1;
    p.type = 0;
    p.deviceName = "Zone " + std::to_string(number);
    p.slot = std::to_string(number);
    p.imageId = kImageZonePort;
    p.treeImageId = kImageZonePort;
    return p;
}

// Identifier 0 marks a relay, for which WriteSubObject leaves out the accept string and the line
// settings.
SubObjectDef Relay(int number)
{
    SubObjectDef p;
    p.id = 0;
    p.type = 0;
    p.deviceName = "Relay " + std::to_string(number);
    p.slot = std::to_string(number);
    p.imageId = kImageRelay;
    p.treeImageId = kImageRelay;
    return p;
}

// Calls the maker with 1 up to the count, so names and slots start at 1: Ports(4, SerialPort)
// gives "COM 1" to "COM 4".
template <typename Make>
std::vector<SubObjectDef> Ports(int count, Make make)
{
    std::vector<SubObjectDef> ports;
    for (int i = 1; i <= count; ++i) {
        ports.push_back(make(i));
    }
    return ports;
}

// One image serves the module window, the tree and the library entry. HostImageIds and
// DeviceImageIds collect only imageId from cards and network objects, so giving one of these
// devices a separate tree image would mean extending them.
DeviceDef Device(int id, std::string name, int type, int image, std::string hint)
{
    DeviceDef d;
    d.id = id;
    d.deviceName = std::move(name);
    d.type = type;
    d.imageId = image;
    d.treeImageId = image;
    d.libraryImage = image;
    d.hint = std::move(hint);
    return d;
}

// The card number passed to add names the file and is what the open slots of a host accept; it is
// separate from the identifier inside the card, which is 0 for all but the RF receiver.
std::vector<CardFile> BuildCards()
{
    std::vector<CardFile> cards;
    auto add = [&cards](int number, DeviceDef card) {
        // Network objects may be dropped on a port card; none of these accepts one.
        card.acceptStr = Accept(kKindNetObject, {});
        // A card with sub-objects counts those, so the IR card gets 8; a card without any, such as
        // the contact card, counts as one.
        card.portCout = card.subObjects.empty() ? 1 : static_cast<int>(card.subObjects.size());
        cards.push_back({number, std::move(card)});
    };
    DeviceDef serial = Device(0, "Serial 4", 1, 22, "Four serial ports (RS232, RS422, RS485)");
    serial.subObjects = Ports(4, SerialPort);
    add(1, serial);
    DeviceDef ir = Device(0, "IR 8", 1, 23, "Eight infrared emitter ports");
    ir.subObjects = Ports(8, IRPort);
    add(2, ir);
    DeviceDef rf = Device(3, "RF Receiver", 1, 24, "Receiver of up to four wireless remotes");
    rf.subObjects = Ports(4, RFPort);
    add(3, rf);
    DeviceDef relays = Device(0, "Relay 8", 2, 25, "Eight relays with feedback contacts");
    // Symbol 21 has eight relay inputs and eight feedback outputs, matching the eight relays added
    // next; the two counts have to change together. An own symbol is written to the file only for
    // type 2.
    relays.ownSymbol = 21;
    relays.subObjects = Ports(8, Relay);
    add(4, relays);
    DeviceDef contacts = Device(0, "Contact 8", 2, 26, "Eight contact inputs");
    contacts.ownSymbol = 5;
    add(5, contacts);
    DeviceDef status = Device(0, "Status Card", 2, 27, "Watches the controller's cards");
    status.ownSymbol = 6;
    add(6, status);
    DeviceDef power = Device(0, "Power Card", 2, 28, "Switched power outlets");
    power.ownSymbol = 7;
    add(7, power);
    DeviceDef fan = Device(0, "Fan Card", 2, 29, "Rack fan with temperature watch");
    fan.ownSymbol = 20;
    add(8, fan);
    return cards;
}

// The first argument of each Device call is the record identifier, which hosts list in their
// accept strings and the library uses for its items. The numbers run from 0 to 8 and have to stay
// distinct.
std::vector<DeviceDef> BuildNetObjects()
{
    std::vector<DeviceDef> objects;
    auto add = [&objects](DeviceDef d) {
        // Only a string that is still empty is filled in, so the zone controller keeps the list it
        // sets for itself.
        if (d.acceptStr.empty()) {
            d.acceptStr = Accept(kKindNetDevice, {});  // takes no dropped symbol
        }
        // The relay box gets 8, the gateway and the zone controller 4, and the objects without
        // sub-objects 1.
        d.portCout = d.subObjects.empty() ? 1 : static_cast<int>(d.subObjects.size());
        objects.push_back(std::move(d));
    };
    DeviceDef gateway = Device(0, "RF Gateway", 1, 30, "Network receiver of up to four wireless remotes");
    gateway.subObjects = Ports(4, RFPort);
    add(gateway);
    DeviceDef keypad = Device(1, "Keypad 8", 2, 31, "Wall keypad with eight keys and lamps");
    keypad.ownSymbol = 15;
    keypad.hasForm = false;
    add(keypad);
    DeviceDef dimmer = Device(2, "Dimmer 4", 2, 32, "Four-channel dimmer");
    dimmer.ownSymbol = 22;
    dimmer.hasForm = false;
    add(dimmer);
    DeviceDef relayBox = Device(3, "Relay Box 8", 2, 33, "Network relay box");
    relayBox.ownSymbol = 28;
    relayBox.subObjects = Ports(8, Relay);
    add(relayBox);
    DeviceDef panel = Device(4, "Touch Panel", 2, 34, "Wired touch panel");
    panel.ownSymbol = 16;
    panel.hasForm = false;
    add(panel);
    DeviceDef zones = Device(5, "Zone Controller", 1, 35, "Four audio and video zones; drop zone devices on it");
    // Becomes "07023025055057". These are the four symbols that the Zone Devices page of the
    // library offers under the same kind, so both lists have to change together. The ports
    // themselves carry no accept string.
    zones.acceptStr = Accept(kKindNetDevice, {23, 25, 55, 57});
    zones.subObjects = Ports(4, ZonePort);
    add(zones);
    DeviceDef panelGateway = Device(6, "Panel Gateway", 2, 36, "Gateway of the wireless touch panels (NetID FD)");
    panelGateway.ownSymbol = 18;
    panelGateway.hasForm = false;
    add(panelGateway);
    DeviceDef bridge = Device(7, "Network Bridge", 2, 37, "Bridge to a second controller network (NetID FE)");
    bridge.ownSymbol = 19;
    bridge.hasForm = false;
    add(bridge);
    DeviceDef knob = Device(8, "Volume Knob", 2, 38, "Volume knob with push button");
    knob.ownSymbol = 29;
    knob.hasForm = false;
    add(knob);
    return objects;
}

// Read from the finished table, so it must not be called while BuildNetObjects runs: that would
// enter the initialisation of the same static again.
std::vector<int> NetObjectNumbers()
{
    std::vector<int> numbers;
    for (const DeviceDef& d : NetObjects()) {
        numbers.push_back(d.id);
    }
    return numbers;
}

// Gives 1 to 8 in table order. Like NetObjectNumbers, it must not be called from the function that
// builds its table.
std::vector<int> CardNumbers()
{
    std::vector<int> numbers;
    for (const CardFile& c : Cards()) {
        numbers.push_back(c.number);
    }
    return numbers;
}

std::vector<HostDef> BuildHosts()
{
    struct Row {
        const char* name;
        int openSlots;
        const char* hint;
    };
    const Row rows[] = {
        {"QC-100 Controller", 8, "Controller with eight card slots"},
        {"QC-110 Controller", 3, "Compact controller with three card slots"},
        {"QC-200 Controller", 6, "Network controller with six card slots"},
        {"QC-300 Controller", 6, "Network controller with six card slots and wireless panel support"},
        {"QC-400 Controller", 7, "Rack controller with seven card slots"},
    };
    std::vector<HostDef> hosts;
    // The place in the table becomes the host's number and identifier, and with them its file
    // name, picture name and library image. New hosts belong at the end, as a row put in between
    // would renumber those after it.
    int number = 0;
    for (const Row& row : rows) {
        HostDef h;
        h.number = number;
        h.id = number;
        h.deviceName = row.name;
        h.openSlots = row.openSlots;
        // The network card in slot 0 counts as well, so eight open slots give 9. The width below
        // counts it too: 36 + 9 * 86 + 24 = 834 pixels for eight open slots, where 86 is a slot of
        // 75 and a gap of 11.
        h.portCout = row.openSlots + 1;
        h.hint = row.hint;
        // The five hosts take images 15 to 19. The next number, 20, is already the network card's
        // image, so a sixth host needs another range.
        h.libraryImage = 15 + number;
        // The slots start 36 pixels in and 100 down; each is 75 wide with gaps of 11.
        h.width = 36 + (row.openSlots + 1) * 86 + 24;
        h.height = 160;
        hosts.push_back(h);
        ++number;
    }
    return hosts;
}

// Adds the element inside the document's current element and leaves that element current, so
// several sub-objects follow each other as siblings.
void WriteSubObject(platform::xml::XmlDocument& doc, const SubObjectDef& p)
{
    doc.AddChildElem("SubObject");
    doc.SetChildAttrib("ID", p.id);
    doc.SetChildAttrib("DeviceName", p.deviceName);
    doc.SetChildAttrib("ImageID", p.imageId);
    doc.SetChildAttrib("type", p.type);
    doc.SetChildAttrib("slot", p.slot);
    doc.SetChildAttrib("TreeImageID", p.treeImageId);
    // Only ports carry these attributes. Those that a port type does not set are written with
    // empty values, so the ports share one attribute list.
    if (p.id == 1) {
        doc.SetChildAttrib("AcceptStr", p.acceptStr);
        doc.SetChildAttrib("Band", p.band);
        doc.SetChildAttrib("Data", p.data);
        doc.SetChildAttrib("Stop", p.stop);
        doc.SetChildAttrib("Parity", p.parity);
        doc.SetChildAttrib("CommStd", p.commStd);
        doc.SetChildAttrib("HW", p.hw);
        doc.SetChildAttrib("SW", p.sw);
        doc.SetChildAttrib("RF", p.rf);
    }
}

// The element's children: the own symbol, then the sub-objects. The document stands on the
// device's element as the current element (its children are added inside it).
void WriteChildren(platform::xml::XmlDocument& doc, const DeviceDef& d)
{
    // A port-only card of type 1, such as the serial card, skips this. The relay card writes its
    // symbol 21 first and then its eight relays. The spelling of the element name is part of the
    // file format and has to stay.
    if (d.type == 2 && d.ownSymbol != 0) {
        doc.AddChildElem("Moudle");
        doc.SetChildAttrib("ID", d.ownSymbol);
    }
    for (const SubObjectDef& p : d.subObjects) {
        WriteSubObject(doc, p);
    }
}

// A card's attributes in the order the project file writes them.
void WriteCardAttributes(platform::xml::XmlDocument& doc, const DeviceDef& d)
{
    doc.SetAttrib("ID", d.id);
    doc.SetAttrib("DeviceName", d.deviceName);
    doc.SetAttrib("PortCout", d.portCout);
    doc.SetAttrib("AcceptStr", d.acceptStr);
    doc.SetAttrib("type", d.type);
    doc.SetAttrib("ImageID", d.imageId);
    doc.SetAttrib("slot", d.slot);
    doc.SetAttrib("HasForm", d.hasForm ? 1 : 0);
    doc.SetAttrib("TreeImageID", d.treeImageId);
    doc.SetAttrib("Caption", d.deviceName);
}

}  // namespace

const std::vector<HostDef>& Hosts()
{
    // Built on the first call and kept, so the references handed out stay valid until the program
    // ends.
    static const std::vector<HostDef> hosts = BuildHosts();
    return hosts;
}

const std::vector<CardFile>& Cards()
{
    static const std::vector<CardFile> cards = BuildCards();
    return cards;
}

const std::vector<DeviceDef>& NetObjects()
{
    static const std::vector<DeviceDef> objects = BuildNetObjects();
    return objects;
}

// A bare file name without a folder, as it is written into the host file's ImageName.
std::string HostPictureName(const HostDef& host)
{
    return "Host" + std::to_string(host.number) + ".bmp";
}

std::string HostPath(const HostDef& host)
{
    return "QuarvDB/Host" + std::to_string(host.number) + ".hst";
}

// Writes the host as the root element with one Object per slot inside it, slot 0 first. The number
// of Objects equals PortCout: a host with three open slots writes four.
std::string HostText(const HostDef& host)
{
    platform::xml::XmlDocument doc;
    doc.SetDocToDeclaration();
    doc.AddElem("CONTROL");
    doc.SetAttrib("ID", host.id);
    doc.SetAttrib("DeviceName", host.deviceName);
    doc.SetAttrib("PortCout", host.portCout);
    std::vector<int> hostNumbers;
    for (const HostDef& h : Hosts()) {
        // The host itself is left out, so host 0 accepts "01001002003004", the four others.
        if (h.number != host.number) {
            hostNumbers.push_back(h.number);
        }
    }
    doc.SetAttrib("AcceptStr", Accept(kKindHost, hostNumbers));
    doc.SetAttrib("AcceptNetStr", Accept(kKindNetObject, NetObjectNumbers()));
    doc.SetAttrib("ImageName", HostPictureName(host));
    // From here on new elements are added inside CONTROL; the OutOfElem after the loop closes this
    // step.
    doc.IntoElem();
    // Slot 0: the network card, which carries the network objects; then the open slots.
    DeviceDef network = Device(0, "Network", 3, kImageNetworkCard, "");
    // The same list as in AcceptNetStr above, now on the slot that carries the network objects.
    network.acceptStr = Accept(kKindNetObject, NetObjectNumbers());
    network.hasForm = false;
    network.portCout = 1;
    doc.AddElem("Object");
    WriteCardAttributes(doc, network);
    for (int slot = 1; slot <= host.openSlots; ++slot) {
        DeviceDef open = Device(1, "Slot " + std::to_string(slot), 0, kImageOpenSlot, "");
        open.slot = slot;
        // Each open slot accepts the whole card table, so a new card fits into the hosts without a
        // change here.
        open.acceptStr = Accept(kKindCard, CardNumbers());
        open.hasForm = false;
        open.portCout = 1;
        doc.AddElem("Object");
        WriteCardAttributes(doc, open);
    }
    doc.OutOfElem();
    return doc.ToText();
}

std::string CardPath(const CardFile& card)
{
    return "InterModules/InterObject" + std::to_string(card.number) + ".IMC";
}

// There is no IntoElem before the children, because WriteChildren adds them as children of the
// current Object.
std::string CardText(const CardFile& card)
{
    platform::xml::XmlDocument doc;
    doc.SetDocToDeclaration();
    doc.AddElem("Object");
    WriteCardAttributes(doc, card.card);
    WriteChildren(doc, card.card);
    return doc.ToText();
}

std::string NetObjectLibraryPath()
{
    return "QuarvDB/NetObject.txt";
}

// The attributes are written out here instead of through WriteCardAttributes because a library
// record has NetID where a card has slot. The order of the others is the same, so a new shared
// attribute has to go into both places.
std::string NetObjectLibraryText()
{
    platform::xml::XmlDocument doc;
    doc.SetDocToDeclaration();
    doc.AddElem("NetObject");
    doc.IntoElem();
    for (const DeviceDef& d : NetObjects()) {
        doc.AddElem("Object");
        doc.SetAttrib("ID", d.id);
        doc.SetAttrib("DeviceName", d.deviceName);
        doc.SetAttrib("PortCout", d.portCout);
        doc.SetAttrib("AcceptStr", d.acceptStr);
        doc.SetAttrib("type", d.type);
        doc.SetAttrib("ImageID", d.imageId);
        doc.SetAttrib("NetID", 0);
        doc.SetAttrib("HasForm", d.hasForm ? 1 : 0);
        doc.SetAttrib("TreeImageID", d.treeImageId);
        doc.SetAttrib("Caption", d.deviceName);
        // Leaves the Object current, so the next AddElem of the loop makes a sibling and not a
        // nested record.
        WriteChildren(doc, d);
    }
    doc.OutOfElem();
    return doc.ToText();
}

// The set provides the ascending order without repeats that the header promises. With the present
// tables the result is 0, 20 to 38 and 40 to 44.
std::vector<int> HostImageIds()
{
    // Picture 0 and the images of the network card and open slots are put in by hand, because
    // HostText creates those two devices itself and no table holds them.
    std::set<int> ids = {0, kImageNetworkCard, kImageOpenSlot};
    const auto add = [&ids](const DeviceDef& device) {
        ids.insert(device.imageId);
        for (const SubObjectDef& port : device.subObjects) {
            ids.insert(port.imageId);
        }
    };
    for (const CardFile& c : Cards()) {
        add(c.card);
    }
    for (const DeviceDef& d : NetObjects()) {
        add(d);
    }
    return {ids.begin(), ids.end()};
}

// Returns the numbers in table order and does not look for repeats; ImageNumbers puts them into a
// set.
std::vector<int> DeviceImageIds()
{
    std::vector<int> ids = {kImageNetworkCard, kImageOpenSlot, kImageSerialPort, kImageIRPort,
                            kImageRFPort,      kImageRelay,    kImageZonePort};
    for (const CardFile& c : Cards()) {
        ids.push_back(c.card.imageId);
    }
    for (const DeviceDef& d : NetObjects()) {
        ids.push_back(d.imageId);
    }
    // Hosts have only a library image. For cards and network objects the image collected above is
    // also their library image.
    for (const HostDef& h : Hosts()) {
        ids.push_back(h.libraryImage);
    }
    return ids;
}

}  // namespace qdata
