#include "platform/ini/IniFile.h"

#include "platform/file/AtomicWriter.h"
#include "platform/file/FileReader.h"
#include "platform/text/NumberConversion.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <utility>

// SimpleIni is header-only for the char flavour we use; no wide-character converters.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace platform::ini {

namespace {

// Case-insensitive (ASCII) sections and keys, one value per key, single-line values.
using Store = CSimpleIniA;

constexpr std::string_view kUtf8Signature = "\xEF\xBB\xBF";

enum class LoadResult { Loaded, Missing, Failed };

// The same from an open file, from its start.
LoadResult ReadBytesFrom(int fd, std::string& bytes)
{
    char buffer[8192];
    off_t offset = 0;
    for (;;) {
        const ssize_t count = ::pread(fd, buffer, sizeof buffer, offset);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LoadResult::Failed;
        }
        if (count == 0) {
            return LoadResult::Loaded;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
        offset += count;
        if (bytes.size() > kMaxIniFileBytes) {
            return LoadResult::Failed;
        }
    }
}

void LockExclusive(int fd)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// A settings file's bytes, read through the file layer's reader by the rule for links its write
// follows: a link that another user made in a folder others may write is not read through (he may
// have pointed it at a private file of the user's, to have its lines put into the new settings
// file where he can read them, or to steer the program by them), and a named pipe or a device is
// not read (a pipe would wait for a writer, a device never end).
// A file that is not there is missing. `reason` gets the reader's own words for a refusal that
// the system gave no error number for (the link, "Not a regular file").
LoadResult ReadSettingsBytes(const std::string& path, std::string& bytes, std::string& reason)
{
    const file::FileResult read = file::ReadFileBytes(path, kMaxIniFileBytes, bytes);
    if (read) {
        return LoadResult::Loaded;
    }
    bytes.clear();
    if (read.error == ENOENT || read.error == ENOTDIR) {
        return LoadResult::Missing;
    }
    if (read.error == 0) {
        reason = read.reason;
    }
    return LoadResult::Failed;
}

// The lock of a settings file, held while it lives: an advisory lock on the file itself, opened by
// the reader's rule as above. A write puts a new file in the old one's place, so a lock taken on a
// file that was replaced while it waited is taken again on the new one. While there is no file,
// the lock is on its folder, until a file appears. When neither can be opened, no lock is held
// (the read then tells why).
class FileLock {
public:
    explicit FileLock(const std::string& path)
    {
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (folder.empty()) {
            folder = ".";
        }
        // Every round ends with the lock or follows a replacement that another writer finished.
        for (;;) {
            int fd = -1;
            const file::FileResult opened = file::OpenFileToRead(path, fd);
            if (!opened) {
                if (opened.error != ENOENT) {
                    return;
                }
                const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dir < 0) {
                    return;
                }
                LockExclusive(dir);
                struct stat now {};
                if (::stat(path.c_str(), &now) != 0 && errno == ENOENT) {
                    fd_ = dir;
                    return;
                }
                ::close(dir);  // made meanwhile: its own lock counts
                continue;
            }
            LockExclusive(fd);
            struct stat held {};
            struct stat now {};
            if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
                held.st_ino == now.st_ino) {
                fd_ = fd;
                file_ = true;
                return;
            }
            ::close(fd);
        }
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    // The file's bytes: read through the lock's own descriptor when it is the file's, else by
    // the reader as above.
    LoadResult Read(const std::string& path, std::string& bytes, std::string& reason) const
    {
        if (file_) {
            return ReadBytesFrom(fd_, bytes);
        }
        return ReadSettingsBytes(path, bytes, reason);
    }

private:
    int fd_ = -1;
    bool file_ = false;
};

// The parser reads up to the first zero byte. A line's text ends at a zero byte, as the
// profile functions see it: the rest of that line up to its break is passed over (it must not
// become a key or a section header of its own), and the lines after it are read as usual.
std::string CutLinesAtZeroBytes(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    bool skipping = false;
    for (const char c : bytes) {
        if (c == '\r' || c == '\n') {
            skipping = false;
        } else if (c == '\0') {
            skipping = true;
        }
        if (!skipping) {
            text += c;
        }
    }
    return text;
}

// Takes a settings file's bytes into `store`, as the profile functions read them.
LoadResult LoadBytes(const std::string& bytes, Store& store)
{
    store.SetSpaces(false);
    return store.LoadData(CutLinesAtZeroBytes(bytes)) < 0 ? LoadResult::Failed : LoadResult::Loaded;
}

LoadResult Load(const std::string& path, Store& store)
{
    store.SetSpaces(false);
    std::string bytes;
    std::string reason;
    const LoadResult result = ReadSettingsBytes(path, bytes, reason);
    if (result != LoadResult::Loaded) {
        return result;
    }
    return LoadBytes(bytes, store);
}

// Whether every key of `before` is still in `after`.
bool KeepsEveryKey(const Store& before, const Store& after)
{
    Store::TNamesDepend sections;
    before.GetAllSections(sections);
    for (const auto& section : sections) {
        Store::TNamesDepend keys;
        before.GetAllKeys(section.pItem, keys);
        for (const auto& key : keys) {
            if (after.GetValue(section.pItem, key.pItem, nullptr) == nullptr) {
                return false;
            }
        }
    }
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string TrimBlanks(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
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
    return !key.empty() && !HasLineBreakOrZero(key) && key.find('=') == std::string::npos && key.front() != ';' &&
           key.front() != '#' && key.front() != '[';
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
        if (end == std::string::npos) {
            end = saved.size();
        }
        if (end > start) {
            text.append(saved, start, end - start);
            text += "\r\n";
        }
        start = end + 1;
    }
    // Signature bytes that were part of a line (the file did not begin with them) must not
    // land at the very start, where the next read would take them for a signature and the
    // rest of the line for a new meaning ("\xEF\xBB\xBF[s]=1" would become a section).
    if (!store.IsUnicode() && text.starts_with(kUtf8Signature)) {
        text.insert(0, "\r\n");
    }
    return text;
}

// The value of section/key in what was read, as ReadString gives it.
std::string ValueOf(const Store& store, const std::string& section, const std::string& key,
                    const std::string& defaultValue)
{
    const std::string sectionName = TrimBlanks(section);
    const std::string keyName = TrimBlanks(key);
    if (sectionName.empty() || keyName.empty()) {
        return defaultValue;
    }
    const char* found = store.GetValue(sectionName.c_str(), keyName.c_str(), nullptr);
    if (!found) {
        return defaultValue;
    }

    std::string value(found);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

struct IniSnapshot::Data {
    Store store;
};

IniSnapshot::IniSnapshot()
{
    auto data = std::make_shared<Data>();
    data->store.SetSpaces(false);
    data_ = std::move(data);
}

IniSnapshot IniSnapshot::FromText(const std::string& bytes)
{
    IniSnapshot snapshot;
    if (bytes.size() > kMaxIniFileBytes) {
        return snapshot;
    }
    auto read = std::make_shared<Data>();
    if (LoadBytes(bytes, read->store) != LoadResult::Loaded) {
        return snapshot;
    }
    snapshot.data_ = std::move(read);
    return snapshot;
}

std::string IniSnapshot::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const
{
    return ValueOf(data_->store, section, key, defaultValue);
}

int IniSnapshot::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    return text::StrToIntDef(ReadString(section, key, std::string()), defaultValue);
}

bool IniSnapshot::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

IniFile::IniFile(std::string path, unsigned permissions) : path_(std::move(path)), permissions_(permissions) {}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const
{
    if (TrimBlanks(section).empty() || TrimBlanks(key).empty()) {
        return defaultValue;
    }
    Store store;
    if (Load(path_, store) != LoadResult::Loaded) {
        return defaultValue;
    }
    return ValueOf(store, section, key, defaultValue);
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
    return static_cast<bool>(WriteStrings({IniEntry{section, key, value}}));
}

file::FileResult IniFile::WriteStrings(const std::vector<IniEntry>& entries)
{
    if (entries.empty()) {
        return file::FileResult::Failure(std::string());
    }
    return Update([&entries](const IniSnapshot&) { return entries; });
}

file::FileResult IniFile::Update(const std::function<std::vector<IniEntry>(const IniSnapshot& now)>& change)
{
    // Read and written while no other write of this file runs: what the change is made from is
    // what the file holds when it is written.
    const FileLock lock(path_);
    // A file that exists but cannot be read is not replaced by one holding only the new keys.
    std::string bytes;
    std::string refusal;
    const LoadResult loaded = lock.Read(path_, bytes, refusal);
    if (loaded == LoadResult::Failed) {
        return file::FileResult::Failure(refusal.empty() ? "cannot read the file" : refusal);
    }
    bytes = CutLinesAtZeroBytes(bytes);
    IniSnapshot snapshot;  // the keys as read
    auto read = std::make_shared<IniSnapshot::Data>();
    read->store.SetSpaces(false);
    Store store;  // changed by the entries
    store.SetSpaces(false);
    if (loaded == LoadResult::Loaded && (store.LoadData(bytes) < 0 || read->store.LoadData(bytes) < 0)) {
        return file::FileResult::Failure("cannot read the file");
    }
    snapshot.data_ = read;
    const Store& before = read->store;
    const std::vector<IniEntry> entries = change(snapshot);
    if (entries.empty()) {
        return file::FileResult::Success();
    }

    std::string refused;
    std::size_t applied = 0;
    for (const IniEntry& entry : entries) {
        const std::string sectionName = TrimBlanks(entry.section);
        const std::string keyName = TrimBlanks(entry.key);
        if (!IsUsableSection(sectionName) || !IsUsableKey(keyName) || HasLineBreakOrZero(entry.value) ||
            store.SetValue(sectionName.c_str(), keyName.c_str(), entry.value.c_str()) < 0) {
            refused = "cannot write \"" + entry.section + "/" + entry.key + "\": not a valid entry";
            break;
        }
        ++applied;
    }
    if (applied == 0) {
        return file::FileResult::Failure(refused);
    }

    // What is written must read back with every key it had: the layout the parser gives
    // back is checked, not trusted.
    const std::string text = Render(store);
    Store after;
    after.SetSpaces(false);
    if (after.LoadData(text) < 0 || !KeepsEveryKey(before, after)) {
        return file::FileResult::Failure("the file's keys would not survive a rewrite");
    }
    file::WriteOptions options;
    options.permissions = permissions_;
    const file::FileResult written = file::WriteFileReplacing(path_, text, options);
    if (!written) {
        return written;
    }
    return refused.empty() ? written : file::FileResult::Failure(refused);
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
