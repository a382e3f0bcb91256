#pragma once

// Starting the companion programs that lie in Quendral's own folder: Seldrun (controller monitor
// and program downloader) and Gorvath (infrared code manager). They are started with an argument
// list, never through a shell, and without waiting for them.

#include "platform/file/FileStamp.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kSeldrunProgram = "Seldrun";
inline constexpr const char* kGorvathProgram = "Gorvath";

// Starts a program with its arguments, detached; false when it could not be started.
using TProgramStarter = std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

// The starter used by the program: QProcess::startDetached.
bool StartDetachedProgram(const std::string& program, const std::vector<std::string>& arguments);

// The full path of a companion program: Quendral's folder followed by the name.
std::string CompanionProgramPath(const std::string& name);

// Seldrun's target flag for the host type: "0" below 2, "1" for 2 to 4, none for other types and
// without a host.
std::optional<std::string> TransferFlag(std::optional<int> hostId);

// Seldrun's arguments for a transfer: the compiled file, then the flag when there is one. With the
// compiled file's `identity` ("DEVICE:INODE", ProgramIdentityText), the flag ("0" where there is
// none: the rate is kept) and the identity follow, so that Seldrun sends no other file that stands
// at the compiled file's name by then.
std::vector<std::string> TransferArguments(const std::string& compiledFile, std::optional<int> hostId,
                                           const std::string& identity = {});

// The identity of the file a stamp was taken of, as Seldrun takes it: "DEVICE:INODE" in decimal;
// empty for a stamp of no file.
std::string ProgramIdentityText(const platform::file::FileStamp& stamp);

// Starts the named companion program from Quendral's folder when it exists as a file. A missing
// program, and a start that fails, is told in a message box that names the program and the path
// it was looked for at. True when the starter was called.
bool StartCompanionProgram(const TProgramStarter& starter, const std::string& name,
                           const std::vector<std::string>& arguments);
