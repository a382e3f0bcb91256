#pragma once

// The libraries Quendral ships: the device library "QuarvDB/DevLib.txt", the symbol library
// "QuarvDB/SymLibTree.txt", the infrared library "QuarvDB/IRLib.txt" with its infrared device
// files "IRModules/IRModule<IRUID>.irc".

#include <cstdint>
#include <string>
#include <vector>

namespace qdata {

// One record of a library file.
struct LibraryRecord {
    int id = 0;
    std::string name;
    int parentId = 0;
    int typeId = 0;
    int modueId = 0;
    std::string hint;
    int imageId = 0;
    int selectedImageId = 0;
};

// The records in file order.
std::vector<LibraryRecord> DeviceLibrary();
std::vector<LibraryRecord> SymbolLibrary();
std::string LibraryText(const std::vector<LibraryRecord>& records);

// The device library's infrared layout: the sixth page (record 41) shows the records of parent 6;
// record 42 under it holds the imported infrared devices, which the infrared library window lists
// and removes again.
inline constexpr int kIRPageRecord = 41;
inline constexpr int kIRDevicesRecord = 42;
// Image 14 shows the item's caption on its palette button.
inline constexpr int kCaptionImage = 14;

struct IRFunction {
    std::string name;
    std::vector<std::uint16_t> code;
};

struct IRDeviceDef {
    int record = 0;  // its "ID" in "IRLib.txt"
    std::string irUid;
    std::string mfgName;
    std::string deviceName;
    std::string model;
    std::string common;
    std::string saveDate;
    std::vector<IRFunction> functions;
};

const std::vector<IRDeviceDef>& IRDevices();
// "Module" caption: maker, "[", model, "]".
std::string IRCaption(const IRDeviceDef& device);
std::string IRDevicePath(const IRDeviceDef& device);
std::string IRDeviceText(const IRDeviceDef& device);
std::string IRLibraryText();

}  // namespace qdata
