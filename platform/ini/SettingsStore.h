#pragma once

// A program's per-user settings: one section of an ini file under the user's configuration
// folder, read and written one value at a time. A read of a value that is missing writes the
// default, so the file is complete after the first run. Texts are stored as they are, byte
// strings as upper-case hexadecimal, numbers as unsigned decimal text.
//
// Every call goes to the file (see IniFile): two stores on one path see each other's writes.
// A store without a path (no home folder to keep the file in) keeps its values in memory for
// its own lifetime; its writes succeed and nothing reaches the disk.

#include "platform/ini/IniFile.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::ini {

// The longest text a settings value may hold; a longer stored value counts as missing.
inline constexpr std::size_t kMaxSettingBytes = 64u * 1024u;

class SettingsStore {
public:
    // Told the system's reason when the file cannot be written (the store goes on).
    using ErrorReporter = std::function<void(const std::string& reason)>;

    SettingsStore(std::string path, std::string section, ErrorReporter reporter = {});

    // `relative` below $XDG_CONFIG_HOME, or below the user's home's ".config" when that is not
    // set or not an absolute path. The home is $HOME when that is an absolute path, else the
    // user's home in the password database when that is an existing folder. Empty when there
    // is no home either: the caller then keeps its settings in memory (and says so).
    static std::string UserConfigPath(const std::string& relative);

    const std::string& Path() const { return m_file.FileName(); }
    // True for a store without a path: its values live in memory only.
    bool InMemory() const { return m_file.FileName().empty(); }

    std::string ReadString(const std::string& name, const std::string& defaultValue);
    // A stored value that is not an even number of hexadecimal digits gives an empty result
    // (and is left as it is), so the caller falls back to its default.
    std::vector<std::uint8_t> ReadBytes(const std::string& name, const std::vector<std::uint8_t>& defaultValue);
    // A stored value that is not a decimal number from 0 to 4294967295 gives the default
    // (and is left as it is).
    std::uint32_t ReadDword(const std::string& name, std::uint32_t defaultValue);

    bool WriteString(const std::string& name, const std::string& value);
    bool WriteBytes(const std::string& name, const std::vector<std::uint8_t>& value);
    bool WriteDword(const std::string& name, std::uint32_t value);

    // The reason of the last failed write (empty after a success).
    const std::string& LastError() const { return m_lastError; }

private:
    // The stored text, or false when the value is missing (or too long).
    bool ReadRaw(const std::string& name, std::string& value) const;
    bool WriteRaw(const std::string& name, const std::string& value);

    IniFile m_file;
    std::map<std::string, std::string> m_memory;  // the values of a store without a path
    std::string m_section;
    ErrorReporter m_reporter;
    std::string m_lastError;
};

std::string BytesToHex(const std::vector<std::uint8_t>& bytes);
// False for an odd length or a character that is not a hexadecimal digit.
bool HexToBytes(const std::string& text, std::vector<std::uint8_t>& bytes);

}  // namespace platform::ini
