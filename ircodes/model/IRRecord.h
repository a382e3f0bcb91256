#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ircodes::model {

// The header of one infrared device: who makes it, what it is, and the dates of its file.
struct IRHeaderInfo {
    std::string MfgName;     // "MFG_NAME"
    std::string DeviceName;  // "DEVICE"
    std::string Model;       // "MODEL"
    std::string IRUID;       // "IRUID", the device identifier
    std::string Common;      // "COMMON", a free comment; may hold CR LF line breaks
    int32_t FuncQty = 0;     // "FUNC_QTY" as last read
    std::string LastUpdate;  // "LASTUPDATE" as read; shown as the last-modify date
    std::string SaveDate;    // what the writer puts into "LASTUPDATE"
};

// One function of the device (one key of its remote control) and, once learned, its code.
struct IRRecord {
    std::string FuncName;
    int32_t IRLength = 0;    // number of 16-bit code words; 0 means no code
    std::string VerifyCode;  // the words' 16-bit sum as four upper-case hexadecimal digits
    std::string IRData;      // the words, four upper-case hexadecimal digits each, joined
    std::string crDate;      // the date the code was stored
};

inline constexpr int kIRTableSize = 200;
using IRTable = std::array<IRRecord, kIRTableSize>;

// The function a new device starts with and that empty table entries hold.
IRRecord EmptyIRFunction();

// Everything of one device that its file holds: the header and the functions 0 to FuncCount - 1
// of the table. Entries from FuncCount on are not part of the device.
struct IRDevice {
    IRHeaderInfo Header;
    IRTable Table;
    int32_t FuncCount = 0;
};

}  // namespace ircodes::model
