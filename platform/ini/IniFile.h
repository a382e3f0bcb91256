#pragma once

// A settings file of the Windows private-profile kind: "[section]" lines followed by
// "key=value" lines.
//
// Like the platform's profile functions, every call goes to the file itself: a read loads
// the file, a write loads it, changes the one value and writes the whole file back. There
// is no cache, so several IniFile objects (or programs) on the same path see each other's
// writes.
//
// - Section and key names compare without regard to ASCII case; blanks around names and
//   values are ignored when reading. A value enclosed in a matching pair of double or
//   single quotes is read without them.
// - A missing file is no error: reads give their defaults and the first write creates it.
// - Values are bytes; nothing is converted, quoted or escaped.
// - The whole file is read. A zero byte ends its line's text: the rest of that line is passed
//   over (and not written back), the lines after it are read. A UTF-8 signature counts only
//   at the very start of the file; anywhere else its bytes are part of the line.
// - A rewrite never drops a key that was read: when the text to be written would not read
//   back with every key, nothing is written.
// - Keys and sections keep their place; a new key goes to the end of its section, a new
//   section to the end of the file. An existing key keeps its spelling. Comment lines are
//   kept; blank lines are not.
// - The file is written as "[section]" and "key=value" lines ended by CR LF, without blank
//   lines, through a temporary file in the same folder that is renamed over the old one;
//   a failed write leaves the old file as it was.
//
// - Every write takes the file's lock (an advisory lock on the file, or on its folder while the
//   file does not exist yet), reads the file once and writes it before the lock is freed: writes
//   of several IniFile objects or programs to one path follow one another, and Update lets a
//   write depend on what the file holds without another write coming in between. That read
//   follows links by the rule of the write (AtomicWriter.h): a link that another user made in a
//   folder others may write is not read through, and a named pipe or a device is not read; the
//   write is then refused with the reason, and nothing is written.
//
// Reads take no lock: the file is only ever replaced whole, so a read sees one write or another.

#include "platform/file/AtomicWriter.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ini {

// Largest settings file that is read at all; a larger one counts as unreadable (reads give
// their defaults, writes leave it alone).
inline constexpr std::size_t kMaxIniFileBytes = 4u * 1024u * 1024u;

struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
};

// The keys of a settings file as they were read once.
class IniSnapshot {
public:
    IniSnapshot();

    // The keys of a settings file whose bytes the caller read itself (through the file layer's
    // reader, from the file it checked), taken exactly as IniFile takes a file's bytes: bytes past
    // kMaxIniFileBytes, or that do not parse, give no key, as an unreadable file does.
    static IniSnapshot FromText(const std::string& bytes);

    // As IniFile's reads, on what was read.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

private:
    friend class IniFile;
    struct Data;
    std::shared_ptr<const Data> data_;
};

class IniFile {
public:
    explicit IniFile(std::string path);
    // A file whose every write gives it exactly these permission bits (0600: a settings file for
    // the user's own programs alone), whatever the umask and the old file's bits.
    IniFile(std::string path, unsigned permissions);

    const std::string& FileName() const { return path_; }

    // The value of section/key, or defaultValue when the file, the section or the key is
    // missing. A key present with an empty value gives "".
    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    // The value as an integer: decimal, or hexadecimal after "0x", "0X", "$" or "x" (see
    // platform::text::TryStrToInt); defaultValue when missing or not a number.
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    // ReadInteger(section, key, defaultValue ? 1 : 0) != 0.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

    // Sets section/key to value, creating the file, the section and the key as needed.
    // Returns false, leaving the file untouched, when the file cannot be read or written,
    // or when the text would break the file's structure: an empty section or key name, a
    // section name holding "]", a key name holding "=" or beginning with ";", "#" or "[",
    // or a line break or a zero byte in any of the three.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    // Applies several writes, in order, in one replacement of the file, so that a reader (or
    // a crash) sees either all of them or none. The entries are taken up to the first that
    // WriteString would refuse; those before it are written and the result is a failure
    // naming the refused entry. The reason is the system's when the file could not be
    // written.
    file::FileResult WriteStrings(const std::vector<IniEntry>& entries);
    // Takes the file's lock, reads the file once and gives what it holds to `change`, whose
    // entries are then written as WriteStrings writes them, before the lock is freed. Nothing is
    // written (and `change` is not called) when the file cannot be read; `change` returning no
    // entry writes nothing and succeeds.
    file::FileResult Update(const std::function<std::vector<IniEntry>(const IniSnapshot& now)>& change);
    // Decimal text.
    bool WriteInteger(const std::string& section, const std::string& key, int value);
    // "1" or "0".
    bool WriteBool(const std::string& section, const std::string& key, bool value);

private:
    std::string path_;
    std::optional<unsigned> permissions_;
};

}  // namespace platform::ini
