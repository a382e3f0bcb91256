#pragma once

// Reading a package back in the tests: every entry's name and contents through libzip, and
// from the raw central directory whether a name carries the UTF-8 flag (bit 11).

#include <zip.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace testsupport {

// Name -> contents of every entry, read back with libzip; also whether each name carries the
// UTF-8 flag (general purpose bit 11) in the central directory and is deflated.
struct Unpacked {
    std::map<std::string, std::string> files;
    std::map<std::string, bool> utf8Flag;
    bool allDeflated = true;
    bool ok = false;
};

inline std::map<std::string, bool> CentralDirectoryUtf8Flags(const std::string& bytes)
{
    std::map<std::string, bool> flags;
    std::size_t at = 0;
    while ((at = bytes.find("PK\x01\x02", at)) != std::string::npos && at + 46 <= bytes.size()) {
        auto word = [&](std::size_t offset) {
            return static_cast<unsigned>(static_cast<unsigned char>(bytes[at + offset])) |
                   static_cast<unsigned>(static_cast<unsigned char>(bytes[at + offset + 1])) << 8;
        };
        const unsigned nameLength = word(28);
        if (at + 46 + nameLength > bytes.size()) {
            break;
        }
        flags[bytes.substr(at + 46, nameLength)] = (word(8) & 0x800u) != 0;
        at += 46 + nameLength;
    }
    return flags;
}

inline Unpacked Unpack(const std::string& path)
{
    Unpacked result;
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        return result;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0) {
            zip_close(archive);
            return result;
        }
        if (stat.comp_method != ZIP_CM_DEFLATE) {
            result.allDeflated = false;
        }
        std::string contents(static_cast<std::size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (file == nullptr || zip_fread(file, contents.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
            zip_close(archive);
            return result;
        }
        zip_fclose(file);
        result.files[stat.name] = contents;
    }
    zip_close(archive);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    result.utf8Flag = CentralDirectoryUtf8Flags(bytes);
    result.ok = true;
    return result;
}

}  // namespace testsupport
