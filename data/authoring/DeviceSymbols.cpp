// The symbols of cards, ports and network objects.

#include "data/authoring/SymbolBuilders.h"

#include <algorithm>

namespace qdata {

namespace {

using namespace build;

// Image numbers are derived from symbol identifiers: base 600 plus the identifier below 500, base
// 700 plus the part above 500 otherwise. A low identifier of 100 or more would run into the second
// range: 101 would give 701, which symbol 501 already has.
constexpr int kDeviceImageBase = 600;
constexpr int kSerialDeviceImageBase = 700;

// Names count from 1, so Numbered("Relay", 8) gives "Relay 1" to "Relay 8"; a count of 0 gives an
// empty list.
std::vector<std::string> Numbered(const std::string& stem, int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back(stem + " " + std::to_string(i));
    }
    return names;
}

// A device command input of a serial device: the command and its value.
SectionDef DeviceCommand(int pos, const std::string& caption, const std::string& command, const std::string& value)
{
    // The command comes first and its value second; both are stored as text, so a command such as
    // "A30" needs no conversion.
    return One(pos, caption, kDigital, {Command("Command", command), Command("Value", value)});
}

// The identifiers used here are repeated as plain numbers elsewhere: Devices.cpp names them as own
// symbols of cards and network objects and in the accept strings of ports, and Libraries.cpp lists
// some as library items. Changing one here means changing it there too. The entries are grouped by
// use, not by number; the end of the function puts them in order.
std::vector<SymbolDef> Build()
{
    std::vector<SymbolDef> s;
    s.push_back(Symbol(1, "Serial Device", "A device on a serial port: commands on its inputs, replies on its outputs",
                       {One(0, "Enable", kDigital), One(1, "Hold", kDigital), One(2, "Clear", kDigital),
                        One(3, "Send Text", kSerial), Many(4, "Send", kDigital, 60, 1, {Command("Command", "")})},
                       {One(0, "Online", kDigital), One(1, "Received", kSerial),
                        Many(64, "Reply", kDigital, 32, 2, {Command("Reply", "")})},
                       {Command("Poll", "")}));
    s.push_back(Symbol(5, "Contact Inputs", "The eight contact inputs of a card", {},
                       Row(0, Numbered("Contact", 8), kDigital)));
    s.push_back(
        Symbol(6, "Card Watch", "Reports a card fault", {One(0, "Enable", kDigital)}, {One(0, "Fault", kDigital)}));
    s.push_back(Symbol(7, "Power Supply", "Switches the card's power outputs", {One(0, "Power On", kDigital)},
                       {One(0, "Power Good", kDigital)}));
    s.push_back(
        Symbol(20, "Fan Control", "Runs the rack fan", {One(0, "Fan On", kDigital)}, {One(0, "Overheat", kDigital)}));
    s.push_back(Symbol(21, "Relay Outputs", "The eight relays of a card and their feedback contacts",
                       Row(0, Numbered("Relay", 8), kDigital), Row(0, Numbered("Feedback", 8), kDigital)));
    // Inputs come before outputs in these calls, seen from the program: it drives the lamps and
    // receives the keys.
    s.push_back(Symbol(15, "Keypad", "The keys and key lamps of a wall keypad", Row(0, Numbered("Lamp", 8), kDigital),
                       Row(0, Numbered("Key", 8), kDigital)));
    s.push_back(Symbol(22, "Dimmer", "The four channels of a dimmer", Row(0, Numbered("Channel", 4), kAnalog),
                       Row(0, Numbered("Level", 4), kAnalog)));
    s.push_back(Symbol(28, "Relay Box", "The eight relays of a network relay box",
                       Row(0, Numbered("Relay", 8), kDigital), Row(0, Numbered("Feedback", 8), kDigital)));
    s.push_back(Symbol(16, "Touch Panel", "A touch panel on the network; its pages send and show the signals",
                       {Many(0, "Feedback", kDigital, 64, 1)}, {Many(0, "Button", kDigital, 64, 2)}));
    s.push_back(Symbol(18, "Panel Gateway", "The gateway of the wireless touch panels", {One(0, "Enable", kDigital)},
                       {One(0, "Online", kDigital)}));
    s.push_back(Symbol(19, "Network Bridge", "The bridge to a second controller network", {One(0, "Enable", kDigital)},
                       {One(0, "Online", kDigital)}));
    s.push_back(Symbol(29, "Volume Knob", "A volume knob on the network", {One(0, "Lamp", kDigital)},
                       {One(0, "Volume", kAnalog), One(1, "Press", kDigital)}));
    // The volumes start at position 4 because the four mutes take 0 to 3; adding a mute means
    // moving the start of the second row as well. The output side follows the same layout.
    s.push_back(Symbol(23, "Audio Matrix", "Mutes and volumes of a four-zone audio matrix",
                       Join(Row(0, Numbered("Mute", 4), kDigital), Row(4, Numbered("Volume", 4), kAnalog)),
                       Join(Row(0, Numbered("Muted", 4), kDigital), Row(4, Numbered("Level", 4), kAnalog))));
    s.push_back(Symbol(25, "Amplifier", "Power, mute and volume of an amplifier",
                       {One(0, "Power", kDigital), One(1, "Mute", kDigital), One(2, "Volume", kAnalog)},
                       {One(0, "Protect", kDigital), One(1, "Level", kAnalog)}));
    s.push_back(
        Symbol(24, "RF Remote", "The eight buttons of a wireless remote", {}, Row(0, Numbered("Button", 8), kDigital)));
    s.push_back(Symbol(55, "Volume Zone", "Mute and volume of one audio zone",
                       {One(0, "Mute", kDigital), One(1, "Volume", kAnalog)}, {One(0, "Level", kAnalog)}));
    s.push_back(Symbol(57, "Screen Lift", "Moves a projection screen up and down",
                       {One(0, "Up", kDigital), One(1, "Down", kDigital), One(2, "Stop", kDigital)},
                       {One(0, "At Top", kDigital), One(1, "At Bottom", kDigital)}));
    // Power On and Power Off send the same command, "12", and differ only in the value, 1 or 0.
    s.push_back(Symbol(501, "Video Projector", "A projector's commands on a serial port",
                       {DeviceCommand(0, "Power On", "12", "1"), DeviceCommand(1, "Power Off", "12", "0"),
                        DeviceCommand(2, "Input", "A30", "1"), DeviceCommand(3, "Volume", "V40", "50")},
                       {}));
    // Preset is written out in full because it carries one command with two values, which
    // DeviceCommand cannot build.
    s.push_back(
        Symbol(502, "Audio Processor", "An audio processor's preset and mute commands on a serial port",
               {One(0, "Preset", kDigital, {Command("Command", "7"), Command("Value", "1"), Command("Value", "2")}),
                DeviceCommand(1, "Mute", "A5", "1"), DeviceCommand(2, "Unmute", "A5", "0")},
               {}));
    // One pass marks the whole list as device symbols and numbers the images, so no entry above
    // sets these itself. For example, symbol 24 gets image 624 and symbol 502 gets 702.
    for (SymbolDef& symbol : s) {
        symbol.program = false;
        symbol.imageId = symbol.id < 500 ? kDeviceImageBase + symbol.id : kSerialDeviceImageBase + symbol.id - 500;
    }
    // The identifiers are distinct, so the order is fully determined although std::sort does not
    // keep equal elements in place.
    std::sort(s.begin(), s.end(), [](const SymbolDef& a, const SymbolDef& b) { return a.id < b.id; });
    return s;
}

}  // namespace

const std::vector<SymbolDef>& DeviceSymbols()
{
    // Built on the first call and kept until the program ends, so callers may hold references to
    // its elements, as the library builder does.
    static const std::vector<SymbolDef> symbols = Build();
    return symbols;
}

}  // namespace qdata
