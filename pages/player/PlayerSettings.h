#pragma once

// The player's settings (operating mode, panel ID, project path, controller address), their
// ini file beside the program, and the project path in use.

#include "platform/ini/IniFile.h"

#include <cstdint>
#include <string>

namespace pages::player {

struct PlayerSettings {
    int mode = 1;                      // 1 network mode (edges are sent), 0 simulation mode
    std::uint8_t panelId = 0x20;       // written into every packet
    std::string configuredPath;        // [config] dirpath: the project chosen in the dialog or used at the last exit
    std::string host;                  // [network] IP
    int port = 6000;                   // [network] port
    std::string password = "k-dromb";  // [config] password; never written, shown or logged
};

// The program's settings.
PlayerSettings& GetSettings();

// Full path of the "Project.xml" in use; empty without one.
std::string& CurrentProjectPath();

// The ini path for a program path: the program's file name with its extension (the text
// after the last dot of the file name, not of a folder) replaced by "ini", or ".ini" appended
// when the name has no dot after its first character.
std::string IniPathForModule(const std::string& modulePath);

// The player's ini file.
class CIniFile {
public:
    // Beside the running program.
    CIniFile();
    explicit CIniFile(std::string path) : m_file(std::move(path)) {}

    const std::string& Path() const { return m_file.FileName(); }
    // The value, cut to 511 bytes (at a character boundary), or the default when missing.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    // The value's leading decimal number (an optional sign, then digits; 0 without digits),
    // or the default when the key is missing.
    int ReadInt(const std::string& section, const std::string& key, int defaultValue) const;
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    platform::ini::IniFile& File() { return m_file; }

private:
    platform::ini::IniFile m_file;
};

// Reads every setting. The current project path (the program's argument) takes dirpath when
// it is still empty; then dirpath is also the configured path.
void LoadConfig(const CIniFile& ini);
// Writes mode, ID, dirpath (the project in use), IP and port, in that order, in one
// replacement of the file. The password is never written.
platform::file::FileResult SaveConfig(CIniFile& ini);

// "7" 0x07, "7f" 0x7F, "7g" 0x70 (a non-hex digit counts 0), "" or "123" 0.
std::uint8_t ParsePanelId(const std::string& text);
// The ID as saved: lower-case hexadecimal without leading zeros.
std::string FormatPanelId(std::uint8_t id);

// Whether the current project path can be used. An empty path: no. A path that does not
// exist, or one without "Project.xml" in it: a message, and both the current and the
// configured path are emptied.
bool CheckProjectPath();

// Whether the folder (ending in "/") holds both "Project.xml" and "Widget_img".
bool CheckProjectFolder(const std::string& folder);

}  // namespace pages::player
