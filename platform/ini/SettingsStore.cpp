/*
 * Turns typed settings into single text values of one ini section and back. Strings, bytes and
 * numbers all pass through ReadRaw and WriteRaw, the two places that choose between the file and
 * the in-memory map, by whether the path is empty. A read that finds nothing passes the default to
 * the matching Write method and returns it, so a read can change the file. A write records its
 * outcome in m_lastError, and a failed one also calls the reporter. UserConfigPath is static
 * because it yields the path a store is built with; an empty result makes an in-memory store.
 */
#include "platform/ini/SettingsStore.h"
#include "platform/text/NumberConversion.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform::ini {

namespace {

// A marker no real value holds, to tell a missing key from an empty one.
const std::string kMissing("\x01missing\x01", 9);

// The user's home: $HOME when it is an absolute path; else (a shared /tmp is no home: another
// user could plant settings there) the home the password database names for this user, when
// that is an existing folder; else empty.
std::string UserHome()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    // getpwuid_r puts the entry's strings in this buffer, so pw_dir is valid only while it lives;
    // the result is copied into a string before returning.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives return code 0 with a null `found`, so both are checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return std::string();
    }
    // The overload with an error code does not throw: a folder that cannot be examined counts as
    // no home.
    std::error_code error;
    return std::filesystem::is_directory(found->pw_dir, error) ? std::string(found->pw_dir) : std::string();
}

}  // namespace

std::string BytesToHex(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        // High half first: 0x4F gives '4', then 'F'.
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

bool HexToBytes(const std::string& text, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    if (text.size() % 2 != 0) {
        return false;
    }
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = platform::text::HexDigitValue(text[i]);
        const int low = platform::text::HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) {
            // Drops the bytes converted so far: a failure leaves an empty vector, which ReadBytes
            // passes on.
            bytes.clear();
            return false;
        }
        // "4F" gives 4 << 4 | 15, which is 79.
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return true;
}

SettingsStore::SettingsStore(std::string path, std::string section, ErrorReporter reporter)
    : m_file(std::move(path)), m_section(std::move(section)), m_reporter(std::move(reporter))
{}

std::string SettingsStore::UserConfigPath(const std::string& relative)
{
    std::filesystem::path base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const std::string home = UserHome();
        if (home.empty()) {
            return std::string();
        }
        base = std::filesystem::path(home) / ".config";
    }
    // `relative` must not start with a slash: joining an absolute path would drop the base.
    return (base / relative).string();
}

bool SettingsStore::ReadRaw(const std::string& name, std::string& value) const
{
    if (InMemory()) {
        const auto found = m_memory.find(name);
        if (found == m_memory.end()) {
            return false;
        }
        value = found->second;
        return true;
    }
    value = m_file.ReadString(m_section, name, kMissing);
    // On false, `value` may hold the marker or an overlong text, so callers use it only after
    // true.
    return value != kMissing && value.size() <= kMaxSettingBytes;
}

bool SettingsStore::WriteRaw(const std::string& name, const std::string& value)
{
    if (InMemory()) {
        m_memory[name] = value;
        m_lastError.clear();
        return true;
    }
    // A failure here is not reported by itself: the write below then fails and supplies the
    // reason.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(m_file.FileName()).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ignored);
    }
    const file::FileResult result = m_file.WriteStrings({{m_section, name, value}});
    if (result) {
        m_lastError.clear();
        return true;
    }
    m_lastError = result.reason.empty() ? "The settings file could not be written." : result.reason;
    // Calling an empty std::function would throw, and the reporter is optional.
    if (m_reporter) {
        m_reporter(m_lastError);
    }
    return false;
}

std::string SettingsStore::ReadString(const std::string& name, const std::string& defaultValue)
{
    std::string value;
    if (ReadRaw(name, value)) {
        return value;
    }
    // The result is not needed: the caller gets the default even when storing it fails, and
    // WriteRaw has recorded the reason.
    WriteString(name, defaultValue);
    return defaultValue;
}

std::vector<std::uint8_t> SettingsStore::ReadBytes(const std::string& name,
                                                   const std::vector<std::uint8_t>& defaultValue)
{
    std::string text;
    if (ReadRaw(name, text)) {
        std::vector<std::uint8_t> bytes;
        HexToBytes(text, bytes);
        return bytes;
    }
    WriteBytes(name, defaultValue);
    return defaultValue;
}

std::uint32_t SettingsStore::ReadDword(const std::string& name, std::uint32_t defaultValue)
{
    std::string text;
    if (!ReadRaw(name, text)) {
        WriteDword(name, defaultValue);
        return defaultValue;
    }
    // 4294967295 has ten digits. The bound also keeps the sum below, at most 9999999999, well
    // inside 64 bits.
    if (text.empty() || text.size() > 10) {
        return defaultValue;
    }
    std::uint64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return defaultValue;
        }
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // 4294967296 passes the length check and is turned away here.
    return number > 0xFFFFFFFFull ? defaultValue : static_cast<std::uint32_t>(number);
}

bool SettingsStore::WriteString(const std::string& name, const std::string& value)
{
    return WriteRaw(name, value);
}

bool SettingsStore::WriteBytes(const std::string& name, const std::vector<std::uint8_t>& value)
{
    return WriteRaw(name, BytesToHex(value));
}

bool SettingsStore::WriteDword(const std::string& name, std::uint32_t value)
{
    return WriteRaw(name, std::to_string(value));
}

}  // namespace platform::ini
