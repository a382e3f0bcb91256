/*
 * Builds the trees of the device and symbol libraries as flat lists of records, and the texts of
 * the infrared device files. Pages and items are linked by record number through the parent field,
 * so record numbers must be unique within one library. DeviceLibrary takes its items from the
 * host, card, network-object, symbol and infrared tables, and SymbolLibrary sorts the program
 * symbols onto five pages; LibraryText then writes either list as XML. An infrared device is tied
 * together by two keys: its record number, used by the library item and the infrared index, and
 * its irUid, used by the index and the file name.
 */
#include "data/authoring/Libraries.h"

#include "data/authoring/Devices.h"
#include "data/authoring/SymbolDefinitions.h"
#include "platform/xml/XmlDocument.h"

#include <cstdio>
#include <map>

namespace qdata {

namespace {

// Tree images of the library pages (closed and open folder).
constexpr int kImagePage = 1;
constexpr int kImagePageOpen = 2;

// Without an image the page shows the closed folder and changes to the open one when selected; a
// page given its own image keeps it in both states.
LibraryRecord Page(int id, std::string name, int imageId = kImagePage)
{
    LibraryRecord r;
    r.id = id;
    r.name = std::move(name);
    r.imageId = imageId;
    r.selectedImageId = imageId == kImagePage ? kImagePageOpen : imageId;
    return r;
}

// The type is the drag kind and modueId the number within that kind. For device items these two
// correspond to the kind and entry of an accept string: card 3 is kind 4, entry 3, which open
// slots list as "003".
LibraryRecord Item(int id, std::string name, int parent, int typeId, int modueId, std::string hint, int imageId)
{
    LibraryRecord r;
    r.id = id;
    r.name = std::move(name);
    r.parentId = parent;
    r.typeId = typeId;
    r.modueId = modueId;
    r.hint = std::move(hint);
    r.imageId = imageId;
    r.selectedImageId = imageId;
    return r;
}

// An unknown identifier yields an empty static definition instead of failing, so the reference
// stays valid, but the library then gets an item with default contents. The identifiers listed in
// DeviceLibrary must therefore exist in the device symbols.
const SymbolDef& DeviceSymbol(int id)
{
    for (const SymbolDef& s : DeviceSymbols()) {
        if (s.id == id) {
            return s;
        }
    }
    static const SymbolDef none;
    return none;
}

// The leading zeros matter because the words of a code are joined without separators: 0x0015 gives
// "0015".
std::string Hex4(std::uint16_t word)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", word);
    return text;
}

IRDeviceDef Television()
{
    IRDeviceDef d;
    d.record = 1;
    d.irUid = "2026121410000042";
    d.mfgName = "Lumora";
    d.deviceName = "Television";
    d.model = "TV-42";
    d.common = "Meeting room screen";
    d.saveDate = "2026-12-14";
    // Mute has no code; IRDeviceText still writes an entry for it, marked "None".
    d.functions = {
        {"Power", {0x0156, 0x00AB, 0x0015, 0x0040, 0x0015, 0x0015}},
        {"Volume Up", {0x0156, 0x00AB, 0x0015, 0x0015, 0x0015, 0x0040}},
        {"Volume Down", {0x0156, 0x00AB, 0x0040, 0x0015, 0x0015, 0x0040}},
        {"HDMI 1", {0x0156, 0x00AB, 0x0040, 0x0040, 0x0015, 0x0015}},
        {"HDMI 2", {0x0156, 0x00AB, 0x0040, 0x0040, 0x0040, 0x0015}},
        {"Mute", {}},
    };
    return d;
}

// The record number and irUid must differ from those of the television: the first identifies the
// device in the library and the second names its file.
IRDeviceDef Player()
{
    IRDeviceDef d;
    d.record = 2;
    d.irUid = "2026121410050517";
    d.mfgName = "Lumora";
    d.deviceName = "Media Player";
    d.model = "MP-7";
    d.common = "Lectern player";
    d.saveDate = "2026-12-14";
    d.functions = {
        {"Power", {0x0080, 0x0040, 0x0010, 0x0030, 0x0010, 0x0010}},
        {"Play", {0x0080, 0x0040, 0x0030, 0x0010, 0x0010, 0x0030}},
        {"Pause", {0x0080, 0x0040, 0x0030, 0x0030, 0x0010, 0x0010}},
        {"Stop", {0x0080, 0x0040, 0x0010, 0x0010, 0x0030, 0x0030}},
    };
    return d;
}

}  // namespace

std::vector<LibraryRecord> DeviceLibrary()
{
    std::vector<LibraryRecord> r;
    // With the present tables hosts take 50 to 54, cards 55 to 62, network objects 63 to 71, port
    // devices 72 to 75 and zone devices 76 to 79. Infrared devices start at 100, so twenty more
    // items fit before the numbers collide.
    int next = 50;  // item records; the pages are 1 to 5 and 41, the infrared category 42
    r.push_back(Page(1, "Controllers"));
    for (const HostDef& h : Hosts()) {
        r.push_back(Item(next++, h.deviceName, 1, kKindHost, h.number, h.hint, h.libraryImage));
    }
    r.push_back(Page(2, "Cards"));
    for (const CardFile& c : Cards()) {
        r.push_back(Item(next++, c.card.deviceName, 2, kKindCard, c.number, c.card.hint, c.card.libraryImage));
    }
    r.push_back(Page(3, "Network"));
    for (const DeviceDef& d : NetObjects()) {
        r.push_back(Item(next++, d.deviceName, 3, kKindNetObject, d.id, d.hint, d.libraryImage));
    }
    r.push_back(Page(4, "Port Devices"));
    // These are the symbols that the serial and RF ports accept. The remote, 24, is listed under
    // the serial device kind too, since the RF ports ask for "06024".
    for (const int id : {1, 501, 502, 24}) {
        const SymbolDef& s = DeviceSymbol(id);
        r.push_back(Item(next++, s.caption, 4, kKindSerialDevice, s.id, s.hint, s.imageId));
    }
    r.push_back(Page(5, "Zone Devices"));
    // The same four symbols that the zone controller accepts under the network device kind.
    for (const int id : {23, 25, 55, 57}) {
        const SymbolDef& s = DeviceSymbol(id);
        r.push_back(Item(next++, s.caption, 5, kKindNetDevice, s.id, s.hint, s.imageId));
    }
    r.push_back(Page(kIRPageRecord, "IR"));
    // Shown under record 41 (which lists the records of parent 6), on the sixth page.
    r.push_back(
        Item(kIRDevicesRecord, "IR Devices", 6, 0, 0, "Infrared devices imported from device files", kCaptionImage));
    // The record number in the tree counts from 100, while the item refers to its device by the
    // device's own record number, 1 or 2.
    int irRecord = 100;
    for (const IRDeviceDef& d : IRDevices()) {
        r.push_back(Item(irRecord++, IRCaption(d), kIRDevicesRecord, kKindIRDevice, d.record, "", kCaptionImage));
    }
    return r;
}

std::vector<LibraryRecord> SymbolLibrary()
{
    // Palette pages by type code; every program symbol stands on exactly one page.
    static const std::map<int, int> page = [] {
        std::map<int, int> m;
        const std::vector<std::vector<int>> pages = {
            {2,  8,  9,  12, 13, 14, 24, 26, 27, 32,  33,  34,  35, 36,
             37, 38, 41, 42, 49, 50, 51, 52, 98, 102, 111, 116, 134},
            {40, 80, 81, 82, 83, 84, 85, 86, 87, 97, 104, 141},
            {10, 55, 64, 65, 96, 100, 101, 103, 105, 106, 109, 110, 113, 114, 115, 137, 138, 139, 300},
            {11, 128, 129, 130, 132, 133, 135, 136, 140, 160},
            {39, 48, 53, 54, 99, 107, 108, 112, 131},
        };
        // The place of a list plus one is the page number, so symbol 40, in the second list, goes
        // to page 2. If a number stood in two lists, the later page would win.
        for (std::size_t p = 0; p < pages.size(); ++p) {
            for (const int id : pages[p]) {
                m[id] = static_cast<int>(p) + 1;
            }
        }
        return m;
    }();
    // The names go with the lists above by position. Adding a page takes a list, a name and a
    // higher limit in the loop below.
    const char* names[] = {"Logic", "Timers", "Levels", "Serial", "Selectors"};
    std::vector<LibraryRecord> r;
    // Items start above the page records 1 to 5. Their numbers follow the position, so a symbol
    // added early in the order shifts the record numbers after it.
    int next = 10;
    for (int p = 1; p <= 5; ++p) {
        r.push_back(Page(p, names[p - 1]));
        for (const SymbolDef& s : ProgramSymbols()) {
            const auto found = page.find(s.id);
            // A program symbol missing from the table appears on no page, and a table number
            // without a symbol adds nothing. Within a page the items keep the order of
            // ProgramSymbols, not that of the table.
            if (found != page.end() && found->second == p) {
                r.push_back(Item(next++, s.caption, p, 3, s.id, s.hint, s.imageId));
            }
        }
    }
    return r;
}

// The records are written as siblings in list order; the tree shape lies only in ParentID.
std::string LibraryText(const std::vector<LibraryRecord>& records)
{
    platform::xml::XmlDocument doc;
    doc.SetDocToDeclaration();
    doc.AddElem("tree");
    doc.IntoElem();
    for (const LibraryRecord& r : records) {
        doc.AddElem("Record");
        doc.SetAttrib("ID", r.id);
        doc.SetAttrib("Name", r.name);
        doc.SetAttrib("ParentID", r.parentId);
        doc.SetAttrib("TypeID", r.typeId);
        doc.SetAttrib("ModueID", r.modueId);
        // An empty hint leaves the attribute out altogether, as for the infrared devices, which
        // are given none.
        if (!r.hint.empty()) {
            doc.SetAttrib("Hint", r.hint);
        }
        doc.SetAttrib("ImageID", r.imageId);
        doc.SetAttrib("SelectedImageID", r.selectedImageId);
    }
    doc.OutOfElem();
    return doc.ToText();
}

const std::vector<IRDeviceDef>& IRDevices()
{
    static const std::vector<IRDeviceDef> devices = {Television(), Player()};
    return devices;
}

// The maker with the model in brackets, such as "Lumora[TV-42]"; used both as the library item's
// name and as the caption in the device file.
std::string IRCaption(const IRDeviceDef& device)
{
    return device.mfgName + "[" + device.model + "]";
}

std::string IRDevicePath(const IRDeviceDef& device)
{
    return "IRModules/IRModule" + device.irUid + ".irc";
}

// Writes one IO element per function inside Module, IOS and Inputs, each with a Parameter that
// holds the code. The Parameter's fields are used in a special way: MaxValue takes the code,
// MinValue its checksum and DefaultValue the function's name.
std::string IRDeviceText(const IRDeviceDef& device)
{
    platform::xml::XmlDocument doc;
    doc.SetDocToDeclaration();
    doc.SetDeclaration(false);
    doc.AddElem("Module");
    doc.SetAttrib("ID", "4");
    doc.SetAttrib("IRUID", device.irUid);
    doc.SetAttrib("Caption", IRCaption(device));
    doc.SetAttrib("ImageID", "14");
    doc.SetAttrib("VER", "2.0");
    doc.SetAttrib("MFG_NAME", device.mfgName);
    doc.SetAttrib("DEVICE", device.deviceName);
    doc.SetAttrib("MODEL", device.model);
    doc.SetAttrib("FUNC_QTY", static_cast<int>(device.functions.size()));
    doc.SetAttrib("COMMON", device.common);
    doc.SetAttrib("LASTUPDATE", device.saveDate);
    doc.AddChildElem("IOS");
    // Each pair of AddChildElem and IntoElem goes one level deeper, first into IOS and then into
    // Inputs, so that the IO elements are added inside Inputs.
    doc.IntoElem();
    doc.AddChildElem("Inputs");
    doc.IntoElem();
    int index = 0;
    for (const IRFunction& f : device.functions) {
        std::string data;
        std::uint16_t sum = 0;
        for (const std::uint16_t w : f.code) {
            data += Hex4(w);
            // The sum is cut back to 16 bits so that it fits four hexadecimal digits. For the
            // television's Power, 0156 + 00AB + 0015 + 0040 + 0015 + 0015 gives "0280".
            sum = static_cast<std::uint16_t>(sum + w);
        }
        doc.AddChildElem("IO");
        // Functions without a code are counted too, so the television's Mute has position 5.
        doc.SetChildAttrib("StartPos", index++);
        doc.SetChildAttrib("SignalType", "0");
        doc.SetChildAttrib("IsActiveIO", "0");
        doc.SetChildAttrib("ActiveType", "0");
        doc.SetChildAttrib("BaseStr", "");
        doc.SetChildAttrib("MaxCount", static_cast<int>(f.code.size()));
        // A function without a code gets an empty date here, and below "None" as its checksum and
        // an empty MaxValue.
        doc.SetChildAttrib("crDate", f.code.empty() ? "" : device.saveDate);
        doc.IntoElem();
        doc.AddChildElem("Parameter");
        doc.SetChildAttrib("DataType", "2");
        doc.SetChildAttrib("Unit", "");
        doc.SetChildAttrib("MinValue", f.code.empty() ? "None" : Hex4(sum));
        doc.SetChildAttrib("MaxValue", data);
        doc.SetChildAttrib("DefaultValue", f.name);
        doc.SetChildAttrib("IsCanBeNull", "0");
        doc.SetChildAttrib("BaseStr", "");
        doc.SetChildAttrib("IsCanBeEdit", "0");
        // Steps back from the IO to Inputs; without it the next function would be nested inside
        // this one.
        doc.OutOfElem();
    }
    // These two steps undo the ones into Inputs and IOS.
    doc.OutOfElem();
    doc.OutOfElem();
    return doc.ToText();
}

// The index that leads from a record number, as stored in the library item, to the irUid that
// names the device file.
std::string IRLibraryText()
{
    platform::xml::XmlDocument doc;
    doc.SetDocToDeclaration();
    doc.AddElem("IR");
    doc.IntoElem();
    for (const IRDeviceDef& d : IRDevices()) {
        doc.AddElem("Record");
        doc.SetAttrib("ID", d.record);
        doc.SetAttrib("IRID", d.irUid);
    }
    doc.OutOfElem();
    return doc.ToText();
}

}  // namespace qdata
