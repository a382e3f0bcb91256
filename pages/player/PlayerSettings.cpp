/*
 * Holds the player's settings and project path, and moves them between memory and an ini file
 * named after the running program. LoadConfig fills the object behind GetSettings(), replacing an
 * unusable port with the default, and takes the stored path only when none is set yet. SaveConfig
 * writes the current values back. CheckProjectPath tests the path and forgets one that fails.
 */
#include "pages/player/PlayerSettings.h"

#include "pages/player/PlayerState.h"
#include "platform/text/NumberConversion.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

#include <filesystem>
#include <system_error>

namespace pages::player {

namespace {

// Longest value a read gives: the 512-character buffer less its terminating zero.
constexpr std::size_t kMaxValueBytes = 511;

bool PathExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(std::filesystem::path(path), error);
}

// The running program's own file.
std::string ModulePath()
{
    // applicationFilePath() needs an application object, so without one the Linux link to the
    // running executable is read instead. If that fails too the path is empty and the ini name
    // becomes ".ini".
    if (QCoreApplication::instance() != nullptr) {
        const QByteArray path = QFile::encodeName(QCoreApplication::applicationFilePath());
        if (!path.isEmpty()) {
            return std::string(path.constData(), static_cast<std::size_t>(path.size()));
        }
    }
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

}  // namespace

PlayerSettings& GetSettings()
{
    static PlayerSettings settings;
    return settings;
}

std::string& CurrentProjectPath()
{
    static std::string path;
    return path;
}

// Only a dot after the first character of the file name starts an extension. "/opt/app/player.bin"
// gives "/opt/app/player.ini", while "/opt/v1.2/player" and "/opt/.player" just get ".ini"
// appended.
std::string IniPathForModule(const std::string& modulePath)
{
    const std::size_t slash = modulePath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = modulePath.find_last_of('.');
    if (dot != std::string::npos && dot > nameStart) {
        return modulePath.substr(0, dot + 1) + "ini";
    }
    return modulePath + ".ini";
}

CIniFile::CIniFile() : m_file(IniPathForModule(ModulePath())) {}

std::string CIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const
{
    std::string value = m_file.ReadString(section, key, defaultValue);
    if (value.size() > kMaxValueBytes) {
        std::size_t cut = kMaxValueBytes;
        // value[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte the
        // cut would split a character, so it moves back: a two-byte character at 510 and 511 is
        // dropped whole, leaving 510 bytes.
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        value.resize(cut);
    }
    return value;
}

int CIniFile::ReadInt(const std::string& section, const std::string& key, int defaultValue) const
{
    // This marker tells an absent key from one that is present. The default is used only for an
    // absent key; a present text without leading digits gives 0, and "-12x" gives -12.
    static const std::string missing = std::string("\x01missing\x01");
    const std::string text = m_file.ReadString(section, key, missing);
    if (text == missing) {
        return defaultValue;
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value here at each digit also keeps the next multiplication by ten within
        // long long. The lowest result is -2147483647.
        if (value > 0x7FFFFFFFLL) {
            value = 0x7FFFFFFFLL;  // held to the 32-bit range, digits after that ignored
        }
    }
    return static_cast<int>(negative ? -value : value);
}

bool CIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    return m_file.WriteString(section, key, value);
}

void LoadConfig(const CIniFile& ini)
{
    PlayerSettings& settings = GetSettings();
    settings.mode = ini.ReadInt("config", "mode", 1);
    settings.port = ini.ReadInt("network", "port", 6000);
    if (settings.port < 1 || settings.port > 65535) {
        settings.port = 6000;
    }
    settings.host = ini.ReadString("network", "IP", "127.0.0.1");
    // The ID is hexadecimal text, so the default "20" means 32.
    settings.panelId = ParsePanelId(ini.ReadString("config", "ID", "20"));
    const std::string dirpath = ini.ReadString("config", "dirpath", "");
    settings.password = ini.ReadString("config", "password", "k-dromb");
    // A path set before this call takes precedence over the stored one, and configuredPath is then
    // left unchanged.
    if (CurrentProjectPath().empty() && !dirpath.empty()) {
        CurrentProjectPath() = dirpath;
        settings.configuredPath = dirpath;
    }
}

platform::file::FileResult SaveConfig(CIniFile& ini)
{
    const PlayerSettings& settings = GetSettings();
    // The stored "dirpath" is the current project path, not configuredPath, so a path
    // CheckProjectPath has cleared is saved as empty. The password is not among the values
    // written.
    return ini.File().WriteStrings({
        {"config", "mode", std::to_string(settings.mode)},
        {"config", "ID", FormatPanelId(settings.panelId)},
        {"config", "dirpath", CurrentProjectPath()},
        {"network", "IP", settings.host},
        {"network", "port", std::to_string(settings.port)},
    });
}

std::uint8_t ParsePanelId(const std::string& text)
{
    // A character that is no hexadecimal digit counts as 0 ("7g" is 0x70).
    const auto HexValue = [](char c) { return std::max(0, platform::text::HexDigitValue(c)); };
    // One digit stands for itself and two form a byte: "2F" is 2 * 16 + 15 = 47. Text of another
    // length, including empty, gives 0.
    if (text.size() == 1) {
        return static_cast<std::uint8_t>(HexValue(text[0]));
    }
    if (text.size() == 2) {
        return static_cast<std::uint8_t>(HexValue(text[0]) * 16 + HexValue(text[1]));
    }
    return 0;
}

// Values below 16 get a single digit, so 5 becomes "5" and 47 becomes "2f"; ParsePanelId turns
// both back into the same number.
std::string FormatPanelId(std::uint8_t id)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    if (id >= 16) {
        text += digits[id >> 4];
    }
    text += digits[id & 0x0F];
    return text;
}

bool CheckProjectPath()
{
    // This is a reference, so the clear() further down empties the program's current path and not
    // a copy.
    std::string& path = CurrentProjectPath();
    if (path.empty()) {
        return false;
    }
    const char* message = nullptr;
    if (!PathExists(path)) {
        message = "Warming: \r\nNot find the specified project path";
    } else if (path.find("Project.xml") == std::string::npos) {
        message = "Warming: \r\nillegal project path";
    }
    if (message == nullptr) {
        return true;
    }
    platform::ui::ShowMessageBox(message, "Tobrel", platform::ui::MbOk);
    path.clear();
    GetSettings().configuredPath.clear();
    return false;
}

// The names are appended directly, so the folder must end with a slash: "/home/p" would be tested
// as "/home/pProject.xml".
bool CheckProjectFolder(const std::string& folder)
{
    return !folder.empty() && PathExists(folder + "Project.xml") && PathExists(folder + "Widget_img");
}

}  // namespace pages::player
