/*
 * Runs the ini reader and writer over arbitrary file contents and checks that writing one key
 * disturbs no other. A separate parser lists the keys, the reader under test gives each one's
 * value, and after the write the same questions must get the same answers. All inputs share one
 * scratch file, which is overwritten at the start of each run.
 */
#include "fuzz/harness/FuzzCheck.h"
#include "fuzz/harness/Harnesses.h"

#include "platform/ini/IniFile.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace fuzzharness {

namespace {

// One file per process, in a folder of its own that goes again at exit.
struct ScratchFolder {
    std::string folder;
    ScratchFolder()
    {
        // Every write is flushed to the disk; in memory that costs nothing.
        std::error_code error;
        const std::string base = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/ini-fuzz-XXXXXX";
        // mkdtemp replaces the X characters in place, so afterwards the pattern holds the real
        // folder name.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // The overload with an error code reports a failed removal without throwing out of the
        // destructor.
        std::filesystem::remove_all(folder, ignored);
    }
};

const std::string& ScratchFile()
{
    static const ScratchFolder scratch;
    static const std::string path = scratch.folder + "/Quendral.INI";
    return path;
}

void Put(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string Get(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The section/key pairs the text holds, as a parser that reads every line lists them: a line's
// text ends at a zero byte, the lines after it count.
std::vector<std::pair<std::string, std::string>> Keys(const std::string& bytes)
{
    std::string text;
    bool skipping = false;
    // A zero byte starts skipping and the next line break ends it: "a", zero, "b", newline, "c"
    // becomes "a", newline, "c".
    for (const char c : bytes) {
        skipping = c == '\0' || (skipping && c != '\r' && c != '\n');
        if (!skipping) {
            text += c;
        }
    }
    CSimpleIniA store;
    store.SetSpaces(false);
    std::vector<std::pair<std::string, std::string>> keys;
    if (store.LoadData(text) < 0) {
        return keys;
    }
    CSimpleIniA::TNamesDepend sections;
    store.GetAllSections(sections);
    for (const auto& section : sections) {
        CSimpleIniA::TNamesDepend names;
        store.GetAllKeys(section.pItem, names);
        for (const auto& name : names) {
            keys.emplace_back(section.pItem, name.pItem);
        }
    }
    return keys;
}

}  // namespace

void IniFileInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = ScratchFile();
    Put(path, data, size);
    // Read back from the file, so that the later comparison is with what is really on disk.
    const std::string original = Get(path);
    platform::ini::IniFile ini(path);

    // An unlikely default that tells a key the reader does not find from one with an empty value.
    static const std::string kAbsent = std::string("\x01") + "absent" + "\x01";
    std::vector<std::pair<std::pair<std::string, std::string>, std::string>> before;
    for (const auto& key : Keys(original)) {
        before.emplace_back(key, ini.ReadString(key.first, key.second, kAbsent));
    }
    (void)ini.ReadInteger("Prompt", "VirtualWorkspaceSize", 1);

    // A refused write must leave the file byte for byte as it was.
    if (!ini.WriteString("FuzzSection", "FuzzKey", "1")) {
        FUZZ_CHECK(Get(path) == original);
        return;
    }
    FUZZ_CHECK(ini.ReadString("FuzzSection", "FuzzKey", "") == "1");
    for (const auto& [key, value] : before) {
        // Compared without regard to case or section, so a key of this name is left out wherever
        // it stands, as the write may have changed its value.
        if (::strcasecmp(key.second.c_str(), "FuzzKey") == 0) {
            continue;
        }
        FUZZ_CHECK(ini.ReadString(key.first, key.second, kAbsent) == value);
    }
}

}  // namespace fuzzharness
