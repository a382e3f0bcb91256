#pragma once

// What the page designer and its packer Morvask agree on: the settings file the designer
// writes into the tool folder, the package the packer leaves there, and the environment
// variables that carry the panel's FTP logon (never a file or a command line).

namespace pages::packer {

inline constexpr const char* kSettingsFileName = "Init.ini";
inline constexpr const char* kPackageName = "touchpack";
inline constexpr const char* kPackerProgramName = "Morvask";

// Section "Zipfile": "Projectpath" (the project folder), "Packagename" ("touchpack").
// Section "FTPinfo": "IP", "nPort", "bUpload" ("1": upload the package, "0": leave it only).
inline constexpr const char* kZipSection = "Zipfile";
inline constexpr const char* kFtpSection = "FTPinfo";

inline constexpr const char* kFtpUserVariable = "MORVASK_FTP_USER";
inline constexpr const char* kFtpPasswordVariable = "MORVASK_FTP_PASSWORD";

// The logon of the panel's FTP server when nothing else is given.
inline constexpr const char* kDefaultFtpUser = "vumq";
inline constexpr const char* kDefaultFtpPassword = "quorvatme72kz";

}  // namespace pages::packer
