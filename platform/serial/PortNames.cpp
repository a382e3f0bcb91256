/*
 * Turns the serial devices of a machine into a numbered list and resolves COM names against it. A
 * scan collects the devices, OrderedPortPaths filters and sorts them into paths, and the lookups
 * index that vector from 1. KeyOf decides both which paths count and how they sort. Numbers are
 * positions in the list, so a device that appears or goes can shift the ones behind it.
 */
#include "platform/serial/PortNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace platform::serial {

namespace {

struct PortKey {
    int family;  // 0 ttyS, 1 ttyUSB, 2 ttyACM
    long number;
};

// The family and number of a device path, or false for a path outside the three families.
bool KeyOf(const std::string& path, PortKey& key)
{
    static const char* const prefixes[] = {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"};
    for (int family = 0; family < 3; ++family) {
        const std::string prefix = prefixes[family];
        // A path that is only the prefix has no number and is passed over, so stol below never
        // gets an empty string.
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::string digits = path.substr(prefix.size());
        // Nine digits fit even a 32-bit long. The digit test also refuses longer names sharing a
        // prefix: "/dev/ttySAC0" leaves "AC0".
        if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(),
                                              [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            return false;
        }
        key = PortKey{family, std::stol(digits)};
        return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> OrderedPortPaths(const std::vector<SerialDevice>& devices)
{
    std::vector<std::pair<PortKey, std::string>> keyed;
    for (const SerialDevice& device : devices) {
        PortKey key{};
        if (!KeyOf(device.path, key)) {
            continue;
        }
        if (key.family == 0 && !device.hasHardware) {
            continue;
        }
        keyed.emplace_back(key, device.path);
    }
    // Compared as numbers, so ttyUSB2 comes before ttyUSB10; as text it would come after.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.family, a.first.number) < std::tie(b.first.family, b.first.number);
    });
    // A path listed twice would take two numbers and push the later ports back.
    keyed.erase(
        std::unique(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.second == b.second; }),
        keyed.end());
    std::vector<std::string> paths;
    for (auto& entry : keyed) {
        paths.push_back(std::move(entry.second));
    }
    return paths;
}

std::vector<SerialDevice> ScanSerialDevices(const std::string& devFolder, const std::string& sysTtyFolder)
{
    std::vector<SerialDevice> devices;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(devFolder, error)) {
        const std::string name = entry.path().filename().string();
        PortKey key{};
        // The "/dev/" is fixed whatever devFolder is, because KeyOf matches full /dev paths.
        if (!KeyOf("/dev/" + name, key)) {
            continue;
        }
        SerialDevice device{"/dev/" + name, true};
        if (key.family == 0) {
            // An on-board UART without hardware has type 0 (PORT_UNKNOWN).
            std::ifstream type(sysTtyFolder + "/" + name + "/type");
            int value = 0;
            // A type file that is missing or unreadable counts as no hardware.
            device.hasHardware = static_cast<bool>(type >> value) && value != 0;
        }
        devices.push_back(device);
    }
    return devices;
}

std::string PortPathForNumber(int number, const std::vector<std::string>& ports)
{
    if (number < 1 || static_cast<std::size_t>(number) > ports.size()) {
        return {};
    }
    return ports[static_cast<std::size_t>(number) - 1];
}

std::string PortPathForName(const std::string& name, const std::vector<std::string>& ports)
{
    if (!name.empty() && name[0] == '/') {
        return name;
    }
    // "COM" and one to nine digits: stoi below cannot overflow. "COM0" passes here and is refused
    // by PortPathForNumber.
    if (name.size() < 4 || name.size() > 12 || std::toupper(static_cast<unsigned char>(name[0])) != 'C' ||
        std::toupper(static_cast<unsigned char>(name[1])) != 'O' ||
        std::toupper(static_cast<unsigned char>(name[2])) != 'M') {
        return {};
    }
    const std::string digits = name.substr(3);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        return {};
    }
    return PortPathForNumber(std::stoi(digits), ports);
}

std::string PortChooserLabel(int number, const std::string& path)
{
    return "COM" + std::to_string(number) + "  (" + path + ")";
}

}  // namespace platform::serial
