#pragma once

#include "ircodes/model/IRRecord.h"

#include "platform/xml/XmlDocument.h"

#include <string>

namespace ircodes::model {

// The messages a refused device file gives (caption kFileErrorCaption, error icon).
inline constexpr const char* kFileErrorCaption = "File error";
inline constexpr const char* kNotIRFileMessage = "Not a IR database file! ";
inline constexpr const char* kUnsupportedFormatMessage = "Can not support file format! ";

// The only format version the reader accepts, and the one the writer writes.
inline constexpr const char* kIRFileVersion = "2.0";

enum class IRReadResult {
    Read,               // accepted; the device holds the file's header and functions
    NotIRFile,          // kNotIRFileMessage
    UnsupportedFormat,  // kUnsupportedFormatMessage
    TooManyFunctions,   // TooManyFunctionsMessage: a device file with more functions than the table holds
};

// The refusal of a file with more functions than the table holds: kNotIRFileMessage, then how
// many the file holds and how many Gorvath holds.
std::string TooManyFunctionsMessage(int functionsInFile);

// Reads a ".cir" file into `device`. The file is parsed into a copy whose table starts as empty
// functions; only an accepted file replaces `device` (SaveDate is kept). Refused as not a device
// file besides a missing or malformed file or one without a "Module" root: a "FUNC_QTY" that is
// not a whole number from 1 to 200, a "MaxCount" that is not a whole number, an "IRUID" that is
// not a plain name. A file of more than 200 functions gives TooManyFunctions, with their number
// in `functionsInFile` when given. `doc` receives the loaded document. A file that could not be
// read at all (missing, unreadable, a link another user made in a shared folder, which the file
// layer's reader does not follow) is NotIRFile too; `unreadable`, when given, then gets the
// reader's reason, and is emptied when the file was read.
IRReadResult ReadIRDevice(const std::string& path, IRDevice& device, platform::xml::XmlDocument& doc,
                          int* functionsInFile = nullptr, std::string* unreadable = nullptr);
IRReadResult ReadIRDevice(const std::string& path, IRDevice& device);

// Builds the whole file of the device into the empty document `doc` (no declaration line).
void BuildIRDocument(const IRDevice& device, platform::xml::XmlDocument& doc);

// Writes the device's file through a temporary file renamed over `path` with the writer's
// `options` (the file the window knows there, a stamp of the file written); the writer's result
// (the old file untouched where it failed).
platform::file::WriteResult SaveIRDevice(const std::string& path, const IRDevice& device,
                                         platform::xml::XmlDocument& doc, const platform::file::WriteOptions& options);
// The same with no options: false where it failed.
bool SaveIRDevice(const std::string& path, const IRDevice& device);

// Makes the device a new one: empty names and comment, all 200 functions empty, one function.
// IRUID, FuncQty, LastUpdate and SaveDate keep their values.
void ResetIRDevice(IRDevice& device);

}  // namespace ircodes::model
