/*
 * Exercises IniFile on real files: what a read makes of given bytes, and exactly which bytes a
 * write leaves, down to line ends and the order of keys. The fixture gives each test a fresh
 * temporary folder; Put lays down raw bytes and Get fetches them, both bypassing IniFile, so that
 * its reader and writer are not merely checked against each other. Tests that change the umask,
 * the file size limit or a signal's handling put it back before checking results. Tests with
 * threads or pipes wait with deadlines, and cases with another user's link run only with the
 * superuser's rights.
 */
#include "platform/ini/IniFile.h"

#include "tests/support/AsNobody.h"
#include "tests/support/FileLocks.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using platform::ini::IniFile;
using testsupport::SomeoneWaitsToLock;
namespace fs = std::filesystem;

namespace {

// Owns the temporary folder of one test. The settings path inside it is only a name until a test
// or IniFile creates something there.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::path(::testing::TempDir()) / "inifile-XXXXXX").string();
        // mkdtemp replaces the X's in place, so `pattern` holds the real folder name only after
        // this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "Quendral.INI").string();
    }
    void TearDown() override
    {
        std::error_code ignored;
        // A test may have taken the write permission from the folder; without it the entries
        // inside could not be removed.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }

    void Put(const std::string& bytes) const
    {
        // The stream closes at the end of the function, so the bytes are in the file before the
        // test goes on.
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string Get() const
    {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts what lies in the folder, so a temporary file left by a write shows up as one entry
    // too many.
    std::size_t EntriesInDir() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreatedByReading)
{
    const IniFile ini(path_);
    EXPECT_EQ(ini.ReadString("Folders", "Projects", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("AutoSave", "Period", 7), 7);
    // Both defaults are tried, since a read that gave a fixed value for a missing key would pass
    // one of these checks by chance.
    EXPECT_TRUE(ini.ReadBool("Prompt", "CompileSave", true));
    EXPECT_FALSE(ini.ReadBool("Prompt", "CompileSave", false));
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(IniFileTest, FirstWriteCreatesTheFileAndAnotherObjectReadsItBack)
{
    IniFile writer(path_);
    ASSERT_TRUE(writer.WriteString("Folders", "Projects", "/home/site/projects"));
    // The value holds the separator and both comment signs. The line becomes "Odd=a=b;c #d", so a
    // reader must split at the first '=' and must not cut the value at ';' or '#'.
    ASSERT_TRUE(writer.WriteString("Folders", "Odd", "a=b;c #d"));
    ASSERT_TRUE(writer.WriteString("Folders", "Bytes", "\xC4\xE3\xBA\xC3 \xFF"));  // not UTF-8
    ASSERT_TRUE(writer.WriteString("Folders", "Empty", ""));
    ASSERT_TRUE(writer.WriteInteger("AutoSave", "Period", -12));
    ASSERT_TRUE(writer.WriteBool("AutoSave", "Auto", true));
    ASSERT_TRUE(writer.WriteBool("AutoSave", "Backup", false));

    // A second object has nothing in memory from the writer, so these values can only come from
    // the file.
    const IniFile reader(path_);
    EXPECT_EQ(reader.ReadString("Folders", "Projects", "x"), "/home/site/projects");
    EXPECT_EQ(reader.ReadString("Folders", "Odd", "x"), "a=b;c #d");
    EXPECT_EQ(reader.ReadString("Folders", "Bytes", "x"), "\xC4\xE3\xBA\xC3 \xFF");
    EXPECT_EQ(reader.ReadString("Folders", "Empty", "x"), "") << "a present empty key is not the default";
    EXPECT_EQ(reader.ReadInteger("AutoSave", "Period", 0), -12);
    EXPECT_TRUE(reader.ReadBool("AutoSave", "Auto", false));
    EXPECT_FALSE(reader.ReadBool("AutoSave", "Backup", true));
    EXPECT_EQ(reader.ReadString("Folders", "Missing", "dflt"), "dflt");
    EXPECT_EQ(reader.ReadString("NoSection", "Projects", "dflt"), "dflt");

    // Pins the format itself: CR LF line ends, no blanks around '=', booleans as 1 and 0, and
    // sections and keys in the order of their first write.
    EXPECT_EQ(Get(),
              "[Folders]\r\nProjects=/home/site/projects\r\nOdd=a=b;c #d\r\n"
              "Bytes=\xC4\xE3\xBA\xC3 \xFF\r\nEmpty=\r\n"
              "[AutoSave]\r\nPeriod=-12\r\nAuto=1\r\nBackup=0\r\n");
}

// A settings file for the user's own programs alone keeps mode 0600 through every write, under a
// team's umask and over a wider file of the name.
TEST_F(IniFileTest, AFileForTheUserAloneIsWrittenWithItsOwnPermissions)
{
    // The umask belongs to the whole process, so it is put back before the first ASSERT, which
    // could leave the test early. With 002 alone, a new file could be writable by the group.
    const mode_t before = ::umask(002);
    IniFile ini(path_, 0600);
    const bool first = ini.WriteString("Zipfile", "Projectpath", "/home/me/Panels/");
    struct stat info {};
    const int firstStat = ::stat(path_.c_str(), &info);
    // Keeps the permission bits and drops the file type, which st_mode holds as well.
    const mode_t firstMode = info.st_mode & 07777;
    ::chmod(path_.c_str(), 0666);
    // The file now has mode 0666, so this write must bring it back to 0600, not carry over what it
    // finds.
    const bool second = ini.WriteString("FTPinfo", "IP", "192.168.7.101");
    ::umask(before);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    ASSERT_EQ(firstStat, 0);
    EXPECT_EQ(firstMode, 0600u);
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(Get(), "[Zipfile]\r\nProjectpath=/home/me/Panels/\r\n[FTPinfo]\r\nIP=192.168.7.101\r\n");
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreCase)
{
    IniFile ini(path_);
    ASSERT_TRUE(ini.WriteString("Folders", "Projects", "one"));
    EXPECT_EQ(ini.ReadString("FOLDERS", "projects", "x"), "one");
    // Blanks and tabs around the section and key asked for are ignored too, not only their case.
    EXPECT_EQ(ini.ReadString("  folders ", " PROJECTS\t", "x"), "one");

    // A write under another spelling updates the existing key, which keeps its spelling.
    ASSERT_TRUE(ini.WriteString("FOLDERS", "PROJECTS", "two"));
    EXPECT_EQ(ini.ReadString("Folders", "Projects", "x"), "two");
    EXPECT_EQ(Get(), "[Folders]\r\nProjects=two\r\n");
}

TEST_F(IniFileTest, KeysKeepTheOrderOfTheirFirstWrite)
{
    IniFile ini(path_);
    // Graphics is first written empty and filled later. It must keep its first place in the
    // section, as must PromptOverWirte, whose value changes last.
    ASSERT_TRUE(ini.WriteString("Folders", "Graphics", ""));
    ASSERT_TRUE(ini.WriteString("Folders", "Projects", "/p"));
    ASSERT_TRUE(ini.WriteString("Prompt", "PromptOverWirte", "1"));
    // Another section has been started in between, yet the new key goes to the end of [Folders],
    // not to the end of the file.
    ASSERT_TRUE(ini.WriteString("Folders", "LastProjectFolder", "/b"));
    ASSERT_TRUE(ini.WriteString("Folders", "Graphics", "/g"));
    ASSERT_TRUE(ini.WriteString("Prompt", "DispSignInProg", "0"));
    ASSERT_TRUE(ini.WriteString("RecentFiles", "0", "/p/a.QVZ"));
    ASSERT_TRUE(ini.WriteString("RecentFiles", "1", "/p/b.QVZ"));
    ASSERT_TRUE(ini.WriteString("Prompt", "PromptOverWirte", "0"));

    EXPECT_EQ(Get(),
              "[Folders]\r\n"
              "Graphics=/g\r\n"
              "Projects=/p\r\n"
              "LastProjectFolder=/b\r\n"
              "[Prompt]\r\n"
              "PromptOverWirte=0\r\n"
              "DispSignInProg=0\r\n"
              "[RecentFiles]\r\n"
              "0=/p/a.QVZ\r\n"
              "1=/p/b.QVZ\r\n");
}

TEST_F(IniFileTest, RewritingAHandWrittenFileKeepsItsEntriesAndComments)
{
    Put("; settings\n"
        "[config]\n"
        "mode = 0\n"
        "\n"
        "; the panel\n"
        "ID=7f\n"
        "\n"
        "[network]\n"
        "IP=10.0.0.5\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadInteger("config", "mode", 1), 0);
    ASSERT_TRUE(ini.WriteString("network", "port", "6000"));
    // Comments and entries stay in their order, but the layout is made uniform: "mode = 0" becomes
    // "mode=0", blank lines go, and LF line ends become CR LF.
    EXPECT_EQ(Get(),
              "; settings\r\n"
              "[config]\r\n"
              "mode=0\r\n"
              "; the panel\r\n"
              "ID=7f\r\n"
              "[network]\r\n"
              "IP=10.0.0.5\r\n"
              "port=6000\r\n");
}

TEST_F(IniFileTest, Utf8SignatureIsKept)
{
    Put("\xEF\xBB\xBF[INFO]\r\nVersion=V10.0X\r\n");
    IniFile ini(path_);
    // The section is found although the signature stands directly before its bracket: the three
    // bytes must not count as part of the header line.
    EXPECT_EQ(ini.ReadString("INFO", "Version", ""), "V10.0X");
    ASSERT_TRUE(ini.WriteString("INFO", "Brand", "Wispel"));
    EXPECT_EQ(Get(), "\xEF\xBB\xBF[INFO]\r\nVersion=V10.0X\r\nBrand=Wispel\r\n");
}

TEST_F(IniFileTest, ValuesAreTrimmedAndLoseOneMatchingPairOfQuotes)
{
    // Only a pair of the same quote around the whole value is removed. In `unmatched` the two
    // differ, `lone` has a single character that cannot be both ends, and `inner` does not start
    // with a quote.
    Put("[s]\r\n"
        "blanks =   a b  \t\r\n"
        "double=\"quoted value\"\r\n"
        "single='x'\r\n"
        "unmatched=\"x'\r\n"
        "lone=\"\r\n"
        "inner=a\"b\"\r\n");
    const IniFile ini(path_);
    EXPECT_EQ(ini.ReadString("s", "blanks", ""), "a b");
    EXPECT_EQ(ini.ReadString("s", "double", ""), "quoted value");
    EXPECT_EQ(ini.ReadString("s", "single", ""), "x");
    EXPECT_EQ(ini.ReadString("s", "unmatched", ""), "\"x'");
    EXPECT_EQ(ini.ReadString("s", "lone", ""), "\"");
    EXPECT_EQ(ini.ReadString("s", "inner", ""), "a\"b\"");
}

TEST_F(IniFileTest, ReadIntegerTable)
{
    struct Case {
        const char* raw;  // value as it stands in the file
        int expected;     // with the default 77
    };
    // Hexadecimal may be written with 0x, 0X or $. Text with anything left over, such as "12 junk"
    // or "1.5", gives the default, and so does 2147483648, one past the largest int. 0xFFFFFFFF is
    // taken as a 32-bit pattern and gives -1. The lowest int is spelled as a subtraction because
    // 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"10", 10},         {"-5", -5},         {"0x1F", 31}, {"0X1f", 31},
        {"$1F", 31},        {"  7  ", 7},       {"junk", 77}, {"12 junk", 77},
        {"", 77},           {"2147483648", 77}, {"1.5", 77},  {"-2147483648", -2147483647 - 1},
        {"0xFFFFFFFF", -1},
    };
    for (const auto& c : cases) {
        // The file is written anew for each row, so the raw text reaches the reader without
        // passing through WriteString.
        Put(std::string("[s]\r\nk=") + c.raw + "\r\n");
        const IniFile ini(path_);
        EXPECT_EQ(ini.ReadInteger("s", "k", 77), c.expected) << '"' << c.raw << '"';
    }
}

TEST_F(IniFileTest, ReadBoolIsAnyNonZeroInteger)
{
    Put("[Prompt]\r\nzero=0\r\ntwo=2\r\nminus=-1\r\njunk=yes\r\n");
    const IniFile ini(path_);
    EXPECT_FALSE(ini.ReadBool("Prompt", "zero", true));
    EXPECT_TRUE(ini.ReadBool("Prompt", "two", false));
    EXPECT_TRUE(ini.ReadBool("Prompt", "minus", false));
    // "yes" is not an integer, so the result follows the default, whichever it is.
    EXPECT_TRUE(ini.ReadBool("Prompt", "junk", true));
    EXPECT_FALSE(ini.ReadBool("Prompt", "junk", false));
}

TEST_F(IniFileTest, WriteInAMissingFolderFails)
{
    IniFile ini((dir_ / "no-such-folder" / "x.ini").string());
    EXPECT_FALSE(ini.WriteString("s", "k", "v"));
    // IniFile does not create the folder of its file; SettingsStore::WriteRaw does that before it
    // writes.
    EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
    EXPECT_EQ(ini.ReadString("s", "k", "d"), "d");
}

TEST_F(IniFileTest, FailedWriteInAReadOnlyFolderKeepsTheOldFileAndGivesTheReason)
{
    const std::string old = "[s]\r\nk=old\r\n";
    Put(old);
    // Root writes into read-only folders: the write is tried without its rights.
    fs::permissions(dir_,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    // The attempt below runs without root's rights, and the old value must still be readable then,
    // so that only the write can fail.
    fs::permissions(path_, fs::perms::others_read, fs::perm_options::add);
    // The checks inside come back as text: empty when all went as expected, otherwise what went
    // wrong. It is compared after the call.
    const std::string failure = testsupport::RunWithoutRootRights([this]() -> std::string {
        IniFile ini(path_);
        if (ini.WriteString("s", "k", "new")) {
            return "written into a read-only folder";
        }
        // WriteString gives only success or failure; WriteStrings is tried as well because its
        // result carries the system's reason.
        const auto result = ini.WriteStrings({{"s", "k", "new"}, {"s", "other", "1"}});
        if (result || result.reason != std::strerror(EACCES)) {
            return "reason: " + result.reason;
        }
        return ini.ReadString("s", "k", "") == "old" ? "" : "old value not read";
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(Get(), old);
    EXPECT_EQ(EntriesInDir(), 1u) << "no temporary file is left behind";
}

TEST_F(IniFileTest, FailedWriteOfTheNewTextKeepsTheOldFile)
{
    const std::string old = "[s]\r\nk=old\r\n";
    Put(old);
    IniFile ini(path_);

    // Make writing fail half-way, as on a full disk: cap the size of files this process
    // may write below the size of the new text.
    rlimit saved{};
    // The current limit is saved first, as the lowered one would hold for every later write of the
    // process.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Crossing the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write call returns an error instead, which IniFile has to handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved;
    // The old text takes 12 bytes and fits; the new one needs 209 (5 for the header, 2 for "k=",
    // 200 for the value, 2 for the line end) and breaks off. Only the soft limit is lowered, so it
    // can be raised again.
    capped.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
    const bool written = ini.WriteString("s", "k", std::string(200, 'n'));
    // The limit and the signal's handling are restored before the checks, which may themselves
    // write output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(Get(), old);
    EXPECT_EQ(EntriesInDir(), 1u) << "no temporary file is left behind";
}

TEST_F(IniFileTest, FileThatCannotBeReadIsNotOverwritten)
{
    // A folder standing where the file should be: reading fails, so writing must not
    // replace it with a file holding one key.
    fs::create_directory(path_);
    IniFile ini(path_);
    // The failed read is not reported here, the default simply comes back; the write below has to
    // tell "cannot be read" from "does not exist".
    EXPECT_EQ(ini.ReadString("s", "k", "d"), "d");
    EXPECT_FALSE(ini.WriteString("s", "k", "v"));
    EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(IniFileTest, WriteRefusesTextThatWouldBreakTheFile)
{
    const std::string old = "[s]\r\nk=old\r\n";
    Put(old);
    struct Case {
        std::string section, key, value;
    };
    // Each row would read back as something else: a line break in a value starts a new line, a
    // zero byte ends the line early, '=' in a key moves the split, a leading ';' or '#' makes a
    // comment, a leading '[' a header, and ']' ends a section name early. An empty or blank key or
    // section has no name to be found by.
    const Case cases[] = {
        {"s", "k", "a\r\nx=injected"},
        {"s", "k", "a\nb"},
        {"s", "k", std::string("a\0b", 3)},
        {"s", "a=b", "v"},
        {"s", "", "v"},
        {"s", "  ", "v"},
        {"s", ";k", "v"},
        {"s", "#k", "v"},
        {"s", "[k", "v"},
        {"s", "k\r", "v"},
        {"a]b", "k", "v"},
        {"", "k", "v"},
        {"s\n[t", "k", "v"},
    };
    IniFile ini(path_);
    for (const auto& c : cases) {
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.section << '/' << c.key << '/' << c.value;
        // Compared after every row, so a row that did get something into the file is named by the
        // failure and cannot hide behind a later one.
        EXPECT_EQ(Get(), old);
    }
}

TEST_F(IniFileTest, WriteKeepsTheFilePermissions)
{
    Put("[s]\r\nk=old\r\n");
    // Mode 0640, which is neither the 0600 of a private file nor a usual default, so it can only
    // come from the file being replaced. No mode is passed to IniFile here, unlike in the test
    // with 0600.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                    fs::perm_options::replace);
    IniFile ini(path_);
    ASSERT_TRUE(ini.WriteString("s", "k", "new"));
    EXPECT_EQ(fs::status(path_).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(IniFileTest, AZeroByteEndsItsLineAndNothingAfterTheLineIsLost)
{
    // A line's text ends at a zero byte: what follows it on the same line is neither a key nor a
    // section, the line's text before it is read, and every line after it keeps its meaning.
    struct Case {
        std::string file;
        std::vector<std::pair<std::string, std::string>> reads;  // "section/key" and the value
        std::string rewritten;                                   // after [s] a=9
    };
    using namespace std::string_literals;
    // Stands after every case: a line of 200 blanks, then a section of its own. If a zero byte
    // made the reader lose later text, t/c would not be 3. The blank line itself is dropped by the
    // rewrite.
    const std::string tail = std::string(200, ' ') + "\r\n[t]\r\nc=3\r\n";
    // The s suffix keeps the zero bytes, at which a plain literal would be cut. In the first row
    // "k=v\0[t]" reads as "k=v": no section starts, so b belongs to s and t/b is missing. In the
    // second, "ke\0y=v" leaves "ke" without '=', so the line holds no key and is gone after the
    // rewrite.
    const Case cases[] = {
        {"[s]\r\na=1\r\nk=v\0[t]\r\nb=2\r\n"s + tail,
         {{"s/k", "v"}, {"s/b", "2"}, {"t/b", "-"}, {"t/c", "3"}},
         "[s]\r\na=9\r\nk=v\r\nb=2\r\n[t]\r\nc=3\r\n"},
        {"[s]\r\na=1\r\nke\0y=v\r\nb=2\r\n"s + tail,
         {{"s/y", "-"}, {"s/key", "-"}, {"s/b", "2"}, {"t/c", "3"}},
         "[s]\r\na=9\r\nb=2\r\n[t]\r\nc=3\r\n"},
        {"[s]\r\na=1\r\n\0b=2\r\nd=4\r\n"s + tail,
         {{"s/b", "-"}, {"s/d", "4"}, {"t/c", "3"}},
         "[s]\r\na=9\r\nd=4\r\n[t]\r\nc=3\r\n"},
        {"[s]\r\na=1\r\nk=v\0w=x\0\r\n\0\r\nb=2\r\n"s + tail,
         {{"s/k", "v"}, {"s/w", "-"}, {"s/b", "2"}, {"t/c", "3"}},
         "[s]\r\na=9\r\nk=v\r\nb=2\r\n[t]\r\nc=3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewritten);
        Put(c.file);
        IniFile ini(path_);
        for (const auto& [name, value] : c.reads) {
            // Splits "s/k" into section "s" and key "k". "-" is the default and thus stands for a
            // missing key in the table.
            const std::size_t slash = name.find('/');
            EXPECT_EQ(ini.ReadString(name.substr(0, slash), name.substr(slash + 1), "-"), value) << name;
        }
        // Changing an unrelated key forces the whole file to be written again, which shows what
        // the writer keeps of the odd lines.
        ASSERT_TRUE(ini.WriteString("s", "a", "9"));
        EXPECT_EQ(Get(), c.rewritten);
    }
}

TEST_F(IniFileTest, Utf8SignatureCountsOnlyAtTheVeryStart)
{
    // After blank lines the three bytes are part of their line: "[t]" behind them is no section
    // header, and a rewrite must not move them to the start of the file, where they would
    // become a signature and the rest of the line a section of its own.
    struct Probe {
        const char* section;
        const char* key;
    };
    const Probe probes[] = {{"s", "k"}, {"t", "k"}, {"t", "m"}, {"s", "m"}, {"u", "n"}, {"t", "x"}};
    // In the second text the marked "[t]" line opens no section, so m=1 belongs to s, and a lookup
    // of t/m must miss both before and after the rewrite. In the first, the marked line is the
    // first one that is not blank, so dropping blank lines would put it at the top.
    const char* const texts[] = {
        "\r\n\xEF\xBB\xBF[t]=x\r\nk=v\r\n[u]\r\nn=2\r\n",
        "\r\n\r\n[s]\r\nk=v\r\n\xEF\xBB\xBF[t]\r\nm=1\r\n[u]\r\nn=2\r\n",
        "\r\n\xEF\xBB\xBFk=v\r\n[t]\r\nm=1\r\n[u]\r\nn=2\r\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Put(text);
        IniFile ini(path_);
        // The answers before the rewrite serve as the expected ones after it: the test asks that
        // the meaning stays the same, not what it is.
        std::vector<std::string> before;
        for (const Probe& probe : probes) {
            before.push_back(ini.ReadString(probe.section, probe.key, "-"));
        }
        ASSERT_TRUE(ini.WriteString("u", "o", "3"));
        // The second write starts from the file the first one made, so a signature created by the
        // first would be read as such here.
        ASSERT_TRUE(ini.WriteString("u", "o", "4")) << "a rewritten file can be rewritten again";
        for (std::size_t i = 0; i < std::size(probes); ++i) {
            EXPECT_EQ(ini.ReadString(probes[i].section, probes[i].key, "-"), before[i]) << i;
        }
        EXPECT_EQ(ini.ReadString("u", "n", "-"), "2");
        EXPECT_EQ(ini.ReadString("u", "o", "-"), "4");
        EXPECT_FALSE(Get().starts_with("\xEF\xBB\xBF"));
    }
}

TEST_F(IniFileTest, WriteStringsReplacesTheFileOnceWithEveryEntryInOrder)
{
    Put("[a]\r\nx=old\r\n; note\r\n[b]\r\ny=1\r\n");
    IniFile ini(path_);
    // The entries are given out of file order. x and y exist and are replaced where they stand, z
    // is new and goes to the end of [b], and c is a new section at the end of the file. The
    // comment line keeps its place.
    const auto result = ini.WriteStrings({{"b", "z", "2"}, {"a", "x", "new"}, {"c", "w", "3"}, {"b", "y", "4"}});
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(Get(), "[a]\r\nx=new\r\n; note\r\n[b]\r\ny=4\r\nz=2\r\n[c]\r\nw=3\r\n");
    EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(IniFileTest, WriteStringsStopsAtTheFirstRefusedEntryAndWritesThoseBefore)
{
    Put("[a]\r\nx=old\r\n");
    IniFile ini(path_);
    // The first entry is valid and is kept, the second has '=' in its key and is refused, and the
    // third is never reached, though it would be valid by itself.
    const auto result = ini.WriteStrings({{"a", "x", "new"}, {"a", "bad=key", "v"}, {"a", "after", "v"}});
    EXPECT_FALSE(result);
    EXPECT_NE(result.reason.find("bad=key"), std::string::npos) << result.reason;
    EXPECT_EQ(Get(), "[a]\r\nx=new\r\n");

    // With the very first entry refused there is nothing to write, and the file stays as it is.
    const auto none = ini.WriteStrings({{"a", "", "v"}});
    EXPECT_FALSE(none);
    EXPECT_EQ(Get(), "[a]\r\nx=new\r\n");
}

TEST_F(IniFileTest, FileOverTheSizeBoundIsNeitherReadNorReplaced)
{
    std::string big = "[s]\r\nk=v\r\n";
    // One byte over the bound. The key stands at the very start, so a reader that took just the
    // part within the bound would find it and return "v" instead of the default.
    big.resize(platform::ini::kMaxIniFileBytes + 1, ';');
    Put(big);
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadString("s", "k", "d"), "d");
    EXPECT_FALSE(ini.WriteString("s", "k", "w"));
    // Compares sizes only, so that a failure does not print the whole text.
    EXPECT_EQ(Get().size(), big.size());
}

// Settings text a program read itself gives what IniFile gives for a file of those bytes: the same
// values, trims, quotes, case, zero bytes, signature, and no key past the size bound.
TEST_F(IniFileTest, TextReadElsewhereReadsAsAFileOfTheSameBytes)
{
    using namespace std::string_literals;
    std::string big = "[s]\r\nk=v\r\n";
    big.resize(platform::ini::kMaxIniFileBytes + 1, ';');
    // The third text hides "[FTPinfo]" behind a zero byte, so bUpload falls to Zipfile. The fourth
    // has the signature after a blank line, where it does not count, so there is no section
    // Zipfile. The last two are the bounds: one byte too large, and empty.
    const std::string texts[] = {
        "[Zipfile]\r\nProjectpath=/srv/proj/\r\n[FTPinfo]\r\nnPort=0x15\r\nbUpload=1\r\n",
        "\xEF\xBB\xBF[zipfile]\nPROJECTPATH = \"/a b/\" \n[ftpinfo]\nnport=  2121\t\n",
        "[Zipfile]\r\nProjectpath=/x\0[FTPinfo]\r\nbUpload=1\r\n"s,
        "\r\n\xEF\xBB\xBF[Zipfile]\r\nProjectpath=/y\r\n",
        "[Zipfile]\r\nProjectpath='/z'\r\n; a note\r\n[FTPinfo]\r\nbUpload=\r\n",
        big,
        "",
    };
    const std::pair<const char*, const char*> keys[] = {
        {"Zipfile", "Projectpath"}, {"FTPinfo", "nPort"}, {"FTPinfo", "bUpload"}, {"s", "k"}, {"", "k"}};
    for (const std::string& text : texts) {
        // Only the start of the text is shown, as one of them is longer than the size bound.
        SCOPED_TRACE(text.substr(0, 60));
        Put(text);
        const IniFile file(path_);
        const platform::ini::IniSnapshot read = platform::ini::IniSnapshot::FromText(text);
        for (const auto& [section, key] : keys) {
            // The file's answer is the expected one, so both ways are held to the same rules
            // without listing results for each text.
            EXPECT_EQ(read.ReadString(section, key, "-"), file.ReadString(section, key, "-")) << section << "/" << key;
            EXPECT_EQ(read.ReadInteger(section, key, -7), file.ReadInteger(section, key, -7)) << section << "/" << key;
        }
    }
    // Fixed answers as well: the comparison above would also pass if both ways failed alike, for
    // instance by giving the default for everything.
    EXPECT_EQ(platform::ini::IniSnapshot::FromText(texts[0]).ReadString("zipfile", " projectpath ", "-"), "/srv/proj/");
    EXPECT_EQ(platform::ini::IniSnapshot::FromText(big).ReadString("s", "k", "-"), "-");
}

TEST_F(IniFileTest, AnUpdateWaitsForAnotherWriteAndReadsWhatItWrote)
{
    // Once on a file not made yet (the lock is its folder's), once on a file that the first
    // write replaces while the second waits for its lock.
    for (const bool fileExists : {false, true}) {
        SCOPED_TRACE(fileExists ? "existing file" : "missing file");
        // Clears the file of the round before; in the first round there is nothing to remove,
        // which is no error.
        fs::remove(path_);
        if (fileExists) {
            Put("[s]\r\nkept=1\r\n");
        }
        std::mutex mutex;
        std::condition_variable changed;
        // firstHasRead tells the test that the first update is inside its change function;
        // firstGoesOn lets it leave. Both are guarded by `mutex`.
        bool firstHasRead = false;
        bool firstGoesOn = false;
        std::thread first([&] {
            // The function passed to Update runs after the file has been read and before it is
            // written, so holding it up here keeps the first update half done while the second one
            // starts.
            IniFile(path_).Update([&](const platform::ini::IniSnapshot&) {
                std::unique_lock<std::mutex> hold(mutex);
                firstHasRead = true;
                changed.notify_all();
                // Waiting releases the mutex, so the test can set the flag. The time limit lets
                // the thread end even if that never happens.
                changed.wait_for(hold, std::chrono::seconds(60), [&] { return firstGoesOn; });
                return std::vector<platform::ini::IniEntry>{{"s", "a", "1"}};
            });
        });
        {
            std::unique_lock<std::mutex> hold(mutex);
            ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(60), [&] { return firstHasRead; }));
        }
        std::atomic<bool> secondDone{false};
        std::thread second([&] {
            const auto result = IniFile(path_).Update([](const platform::ini::IniSnapshot& now) {
                // Stores under b what this update sees as a. If it had read before the first one
                // wrote, b would become "unseen".
                return std::vector<platform::ini::IniEntry>{{"s", "b", now.ReadString("s", "a", "unseen")}};
            });
            EXPECT_TRUE(result) << result.reason;
            secondDone = true;
        });
        // A file that does not exist cannot carry the lock, so in that round the waiting shows on
        // the folder.
        const std::string locked = fileExists ? path_ : dir_.string();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Ends once the second update is seen waiting for the lock, which is the situation to be
        // tested. It also ends when that update finishes without waiting, or at the deadline; the
        // final comparison then judges the outcome.
        while (!secondDone && !SomeoneWaitsToLock(locked) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        {
            std::lock_guard<std::mutex> hold(mutex);
            // The first update is released only now, so its write falls while the second one is
            // waiting.
            firstGoesOn = true;
            changed.notify_all();
        }
        first.join();
        second.join();
        // b=1 proves that the second read came after the first write, and a=1 that the second
        // write did not undo it.
        EXPECT_EQ(Get(), fileExists ? "[s]\r\nkept=1\r\na=1\r\nb=1\r\n" : "[s]\r\na=1\r\nb=1\r\n");
    }
}

// A settings file in a team's folder (its group may write it) whose name is a link to a private
// file of the user's: the rewrite reads it by the rule for links of its write. The user's own link
// is followed, and the private file gets the new key. Another member's link is refused, with the
// reason, before anything is read or handed to the change: had its lines been merged, he could take
// the link away before the write and find them in the new settings file, which he may read.
TEST_F(IniFileTest, AnUpdateReadsThroughALinkOnlyWhereItsWriteWouldFollowIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    struct Case {
        const char* name;
        uid_t linkOwner;
        bool followed;
    };
    // The test runs as the superuser here, so owner 0 is the user's own link and the other uid
    // belongs to someone else.
    const Case cases[] = {
        {"the user's own link", 0, true},
        {"another member's link", testsupport::NobodyUid(), false},
    };
    const std::string secret = "[Mail]\r\nPassword=hunter2\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own folders, so a link or mode left by one cannot affect the next.
        const fs::path own = dir_ / c.name;
        fs::create_directories(own / "private");
        fs::create_directories(own / "team");
        const std::string privateFile = (own / "private" / "notes.ini").string();
        const std::string team = (own / "team").string();
        const std::string settings = team + "/Quendral.INI";
        {
            std::ofstream(privateFile, std::ios::binary) << secret;
        }
        // The file and its folder are closed to others, so the secret could reach another member
        // only through what the update writes.
        ASSERT_EQ(::chmod(privateFile.c_str(), 0600), 0);
        ASSERT_EQ(::chmod((own / "private").c_str(), 0700), 0);
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(privateFile, settings, c.linkOwner));
        // The group that may write the folder is the one of the other user, which makes him a
        // member of the team.
        ASSERT_EQ(::chown(team.c_str(), 0, testsupport::NobodyGid()), 0);
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));

        // Set by the change function, so it shows whether Update got as far as calling it.
        bool changed = false;
        const auto result = IniFile(settings).Update([&](const platform::ini::IniSnapshot& now) {
            changed = true;
            EXPECT_EQ(now.ReadString("Mail", "Password", "-"), c.followed ? "hunter2" : "-");
            if (!c.followed) {
                // Reached only if the link was not refused. It then acts out the worst case, in
                // which the write finds no link and creates a plain file in the team's folder, to
                // be caught by the search below.
                fs::remove(settings);  // he takes his link away before the write
            }
            return std::vector<platform::ini::IniEntry>{{"Prompt", "CompileSave", "1"}};
        });

        std::ifstream in(privateFile, std::ios::binary);
        const std::string privateNow((std::istreambuf_iterator<char>(in)), {});
        if (c.followed) {
            ASSERT_TRUE(result) << result.reason;
            // The link is still a link: the rewrite went to the file it leads to and did not put a
            // new file in the link's place.
            EXPECT_TRUE(fs::is_symlink(settings));
            EXPECT_EQ(privateNow, secret + "[Prompt]\r\nCompileSave=1\r\n");
        } else {
            EXPECT_FALSE(result);
            EXPECT_FALSE(changed);
            EXPECT_NE(result.reason.find("is a link that another user made"), std::string::npos) << result.reason;
            EXPECT_EQ(privateNow, secret);
            std::error_code error;
            // symlink_status looks at the link itself, whereas status would follow it to the
            // private file.
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(settings, error))) << "the link stays as he made it";
            // Searches every file in the folder, not only the settings name, so a leftover
            // temporary file with the secret would be found too.
            for (const auto& entry : fs::directory_iterator(team)) {
                if (entry.is_symlink()) {
                    continue;  // his link, which leads to the private file itself
                }
                std::ifstream written(entry.path(), std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(written)), {});
                EXPECT_EQ(bytes.find("hunter2"), std::string::npos) << entry.path();
            }
        }
    }
}

// A named pipe at the settings file's name is refused at once, not opened to wait for a writer.
TEST_F(IniFileTest, AnUpdateRefusesANamedPipeWithoutWaitingForAWriter)
{
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    // Runs in its own thread, because opening a pipe for reading normally blocks until a writer
    // comes, and a blocked call could not be timed from here.
    auto update = std::async(std::launch::async, [this] {
        return IniFile(path_).Update([](const platform::ini::IniSnapshot&) {
            return std::vector<platform::ini::IniEntry>{{"s", "k", "v"}};
        });
    });
    if (update.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        // Let a read that waits for a writer go on, so that the test ends.
        const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        // Opening the writing end above is what frees a blocked reader. It is needed since both
        // get() and the destructor of a future from std::async wait for the task to end.
        ADD_FAILURE() << "the update waited for a writer of the pipe";
        if (writer >= 0) {
            ::close(writer);
        }
    }
    const auto result = update.get();
    EXPECT_FALSE(result);
    EXPECT_EQ(result.reason, "Not a regular file");
    // The pipe is still there: the refused update did not replace it with a regular file.
    EXPECT_EQ(fs::status(path_).type(), fs::file_type::fifo);
}

// A plain read of the settings takes nothing through another member's link in a folder others may
// write, and does not wait on a named pipe at the settings name: the defaults are read instead.
TEST_F(IniFileTest, AReadTakesNothingThroughAnotherMembersLinkNorWaitsOnAPipe)
{
    const std::string secret = "[Mail]\r\nPassword=hunter2\r\n";
    const fs::path team = dir_ / "team";
    fs::create_directories(team);
    fs::create_directories(dir_ / "private");
    const std::string privateFile = (dir_ / "private" / "notes.ini").string();
    {
        std::ofstream(privateFile, std::ios::binary) << secret;
    }
    // `pipe` chooses what is placed at the settings name: a named pipe, or another user's link to
    // the private file.
    struct Case {
        const char* name;
        bool pipe;
    };
    const Case cases[] = {{"another member's link", false}, {"a named pipe", true}};
    // Counts the rows that got as far as reading, for the decision at the end.
    int ran = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string settings = (team / (std::string(c.name) + ".ini")).string();
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
        } else {
            // Only this row needs the superuser's rights, so it is passed over with a note, and
            // the pipe row still runs for an ordinary user.
            if (::geteuid() != 0) {
                std::cout << "row \"" << c.name
                          << "\" not run: handing a link to another user needs the superuser's rights\n";
                continue;
            }
            ASSERT_TRUE(testsupport::MakeLinkOwnedBy(privateFile, settings, testsupport::NobodyUid()));
            ASSERT_EQ(::chown(team.c_str(), 0, testsupport::NobodyGid()), 0);
            ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
        }
        // The path is copied into the task, which thus does not depend on the loop's variable.
        auto read = std::async(std::launch::async,
                               [settings] { return IniFile(settings).ReadString("Mail", "Password", "-"); });
        if (read.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            // Let a read that waits for a writer go on, so that the test ends.
            const int writer = ::open(settings.c_str(), O_WRONLY | O_NONBLOCK);
            ADD_FAILURE() << "the read waited for a writer of the pipe";
            if (writer >= 0) {
                ::close(writer);
            }
        }
        // "-" is the default: for the link it means that the password was not read through it, and
        // for the pipe that the read gave up without data.
        EXPECT_EQ(read.get(), "-");
        ++ran;
    }
    // Reports a skip only when nothing was tested; a failure before that must stay visible as a
    // failure.
    if (ran == 0 && !HasFailure()) {
        GTEST_SKIP() << "no row could run";
    }
}

}  // namespace
