#include "platform/ini/IniFile.h"

#include "platform/text/NumberConversion.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

// SimpleIni is header-only for the char flavour we use; no wide-character converters.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace platform::ini {

namespace {

// Case-insensitive (ASCII) sections and keys, one value per key, single-line values.
using Store = CSimpleIniA;

enum class LoadResult { Loaded, Missing, Failed };

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

LoadResult ReadBytes(const std::string& path, std::string& bytes)
{
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return (errno == ENOENT || errno == ENOTDIR) ? LoadResult::Missing : LoadResult::Failed;
    char buffer[8192];
    for (;;) {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, count);
        if (count < sizeof buffer) break;
    }
    return std::ferror(file.get()) ? LoadResult::Failed : LoadResult::Loaded;
}

LoadResult Load(const std::string& path, Store& store)
{
    store.SetSpaces(false);
    std::string bytes;
    const LoadResult result = ReadBytes(path, bytes);
    if (result != LoadResult::Loaded) return result;
    return store.LoadData(bytes) < 0 ? LoadResult::Failed : LoadResult::Loaded;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string TrimBlanks(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool HasLineBreakOrZero(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

bool IsUsableSection(const std::string& section)
{
    return !section.empty() && !HasLineBreakOrZero(section) && section.find(']') == std::string::npos;
}

bool IsUsableKey(const std::string& key)
{
    return !key.empty() && !HasLineBreakOrZero(key) && key.find('=') == std::string::npos &&
           key.front() != ';' && key.front() != '#' && key.front() != '[';
}

// The file's text: SimpleIni's layout without its blank lines, every line ended by CR LF.
std::string Render(const Store& store)
{
    std::string saved;
    Store::StringWriter writer(saved);
    store.Save(writer, true);  // true: keep a UTF-8 signature the file began with

    std::string text;
    std::size_t start = 0;
    while (start < saved.size()) {
        std::size_t end = saved.find('\n', start);
        if (end == std::string::npos) end = saved.size();
        if (end > start) {
            text.append(saved, start, end - start);
            text += "\r\n";
        }
        start = end + 1;
    }
    return text;
}

bool ReplaceFile(const std::string& path, const std::string& text)
{
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    // Unbuffered, so that a short write (a full disk) shows in write()'s count; through the
    // buffer it would be lost in commit(), which would then rename a cut-off file into place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    // Leaving without commit() discards the temporary file and keeps the old one.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) return false;
    return file.commit();
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const
{
    const std::string sectionName = TrimBlanks(section);
    const std::string keyName = TrimBlanks(key);
    if (sectionName.empty() || keyName.empty()) return defaultValue;

    Store store;
    if (Load(path_, store) != LoadResult::Loaded) return defaultValue;
    const char* found = store.GetValue(sectionName.c_str(), keyName.c_str(), nullptr);
    if (!found) return defaultValue;

    std::string value(found);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    // "0x1F" and the platform's own hexadecimal forms are all understood by StrToIntDef.
    return text::StrToIntDef(ReadString(section, key, std::string()), defaultValue);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    const std::string sectionName = TrimBlanks(section);
    const std::string keyName = TrimBlanks(key);
    if (!IsUsableSection(sectionName) || !IsUsableKey(keyName) || HasLineBreakOrZero(value)) return false;

    Store store;
    // A file that exists but cannot be read is not replaced by one holding a single key.
    if (Load(path_, store) == LoadResult::Failed) return false;
    if (store.SetValue(sectionName.c_str(), keyName.c_str(), value.c_str()) < 0) return false;
    return ReplaceFile(path_, Render(store));
}

bool IniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    return WriteString(section, key, value ? "1" : "0");
}

}  // namespace platform::ini
