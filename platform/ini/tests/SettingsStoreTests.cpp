// Per-user settings: typed reads that write their default, and writes.
#include "platform/ini/SettingsStore.h"

#include "tests/support/AsNobody.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using platform::ini::SettingsStore;

// A read of a missing key also writes, so the expected file text lists the four keys in the order
// they were read.
TEST(SettingsStore, MissingValuesAreWrittenWithTheirDefaults)
{
    testsupport::TempDataFolder folder;
    const std::string path = folder.PathOf("Maker/Product/Program.ini");
    SettingsStore store(path, "Settings");
    EXPECT_EQ(store.ReadString("Host", "192.168.0.1"), "192.168.0.1");
    // Bytes are stored as two upper-case hex digits each, so 0x1C, 0x00, 0xAB becomes 1C00AB and
    // the zero byte in the middle does not end the value.
    EXPECT_EQ(store.ReadBytes("Record", {0x1C, 0x00, 0xAB}), (std::vector<std::uint8_t>{0x1C, 0x00, 0xAB}));
    EXPECT_EQ(store.ReadDword("Lines", 1000), 1000u);
    EXPECT_EQ(store.ReadString("Empty", ""), "");
    EXPECT_EQ(folder.ReadFile("Maker/Product/Program.ini"),
              "[Settings]\r\nHost=192.168.0.1\r\nRecord=1C00AB\r\nLines=1000\r\nEmpty=\r\n");

    // Stored values win over the defaults.
    SettingsStore again(path, "Settings");
    // These defaults differ from the stored values on purpose: a result of "x" or 5 would show
    // that the file was not consulted.
    EXPECT_EQ(again.ReadString("Host", "x"), "192.168.0.1");
    EXPECT_EQ(again.ReadDword("Lines", 5), 1000u);
    // A key that is present but empty counts as stored. It reads as an empty string, not as the
    // default.
    EXPECT_EQ(again.ReadString("Empty", "not this"), "");
}

TEST(SettingsStore, WritesAndReadsBack)
{
    testsupport::TempDataFolder folder;
    SettingsStore store(folder.PathOf("s.ini"), "Settings");
    EXPECT_TRUE(store.WriteString("Path", "/p/a b.pgu"));
    EXPECT_TRUE(store.WriteBytes("Bytes", {0x9F, 0x0a}));
    // 4294967295 is 2^32 - 1, the largest value a 32-bit number holds. The next one up is among
    // the malformed values below.
    EXPECT_TRUE(store.WriteDword("Big", 4294967295u));
    EXPECT_EQ(store.ReadString("Path", ""), "/p/a b.pgu");
    EXPECT_EQ(store.ReadBytes("Bytes", {}), (std::vector<std::uint8_t>{0x9F, 0x0A}));
    EXPECT_EQ(store.ReadDword("Big", 0), 4294967295u);
    // Looks at the file text as well, because a round trip alone would not show the digits' case
    // or the leading zero of 0A.
    EXPECT_NE(folder.ReadFile("s.ini").find("Bytes=9F0A\r\n"), std::string::npos);
}

// Numbers and bytes part ways here. A malformed number reads as the caller's default, 7, while a
// malformed byte value reads as an empty vector and not as the default {1}.
TEST(SettingsStore, MalformedValuesGiveTheDefaultAndStay)
{
    testsupport::TempDataFolder folder;
    // A has a trailing letter, B is 2^32 and so one too large, C is negative, D has an odd number
    // of hex digits, E has no hex digits and F is empty.
    const std::string text = "[Settings]\r\nA=12x\r\nB=4294967296\r\nC=-1\r\nD=ABC\r\nE=GG\r\nF=\r\n";
    const std::string path = folder.WriteFile("s.ini", text);
    SettingsStore store(path, "Settings");
    EXPECT_EQ(store.ReadDword("A", 7), 7u);
    EXPECT_EQ(store.ReadDword("B", 7), 7u);
    EXPECT_EQ(store.ReadDword("C", 7), 7u);
    EXPECT_TRUE(store.ReadBytes("D", {1}).empty());
    EXPECT_TRUE(store.ReadBytes("E", {1}).empty());
    EXPECT_TRUE(store.ReadBytes("F", {1}).empty());
    // The bad text must survive byte for byte: a default is written for a missing key, not over a
    // value that is there.
    EXPECT_EQ(folder.ReadFile("s.ini"), text);
}

TEST(SettingsStore, AFailedWriteIsReported)
{
    testsupport::TempDataFolder folder;
    // A regular file stands where the path needs a folder, so creating s.ini below it fails even
    // for root, whom permissions would not stop.
    const std::string blocker = folder.WriteFile("file", "x");
    std::vector<std::string> reasons;
    SettingsStore store(blocker + "/s.ini", "Settings", [&](const std::string& why) { reasons.push_back(why); });
    // The caller still gets its default when that default cannot be stored.
    EXPECT_EQ(store.ReadString("Host", "h"), "h");
    EXPECT_FALSE(store.WriteDword("N", 1));
    // The read counts too: its attempt to write the default fails just as the explicit write does.
    EXPECT_EQ(reasons.size(), 2u);
    EXPECT_FALSE(store.LastError().empty());
}

TEST(SettingsStore, ConfigPathFollowsXdgConfigHome)
{
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string saved = oldConfig != nullptr ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(SettingsStore::UserConfigPath("A/B.ini"), "/cfg/A/B.ini");
    // A relative value is ignored and the path falls back to .config below HOME.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    // Makes sure HOME is set, since the expected value below builds a string from getenv and must
    // not be given null.
    setenv("HOME", std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/home/u", 1);
    EXPECT_EQ(SettingsStore::UserConfigPath("A/B.ini"), std::string(std::getenv("HOME")) + "/.config/A/B.ini");
    // Unset and empty are different states, so a variable that was not there is removed again, not
    // set to "".
    if (oldConfig != nullptr) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

namespace {

// Sets or removes an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    // Stores the name as a bare pointer, so the text must outlive the object; the literals used
    // here do. A null value means the variable is removed.
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable()
    {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    // Empty when the variable was not set before, which tells the destructor to remove it.
    std::optional<std::string> m_old;
};

// What the configuration path should be without HOME: below the password database's home when
// that is a folder, else none.
std::string ExpectedWithoutHome()
{
    // Looks up whoever is running at the time of the call, so the same function serves both this
    // user and the one switched to in the test below.
    const passwd* entry = ::getpwuid(::getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || !std::filesystem::is_directory(entry->pw_dir)) {
        return "";
    }
    return std::string(entry->pw_dir) + "/.config/A/B.ini";
}

}  // namespace

TEST(SettingsStore, WithoutHomeTheConfigPathIsInTheUsersHomeNeverInTheSharedTemporaryFolder)
{
    // With XDG_CONFIG_HOME out of the way, the lookup has to go on to HOME.
    const ScopedVariable config("XDG_CONFIG_HOME", nullptr);
    // Unset, empty and relative must lead to the same result. The cast gives the list one element
    // type, which nullptr beside string literals would not.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        SCOPED_TRACE(home != nullptr ? home : "(unset)");
        const ScopedVariable unsetHome("HOME", home);
        const std::string path = SettingsStore::UserConfigPath("A/B.ini");
        EXPECT_EQ(path, ExpectedWithoutHome());
        // Searching backwards from position 0 matches at the very start or not at all, so this
        // tests for a prefix. An empty path passes.
        EXPECT_NE(path.rfind("/tmp", 0), 0u) << path;
        // Another user (nobody, whose home in the database is no folder on Debian): the path is
        // that user's home, or none at all.
        EXPECT_EQ(testsupport::RunWithoutRootRights([] {
                      const std::string got = SettingsStore::UserConfigPath("A/B.ini");
                      return got == ExpectedWithoutHome() ? std::string() : "got \"" + got + "\"";
                  }),
                  "");
    }
}

TEST(SettingsStore, AStoreWithoutAPathKeepsItsValuesInMemory)
{
    testsupport::TempDataFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    // A relative or empty file name would resolve against the working folder, so the test moves
    // into an empty one where a stray file shows up.
    std::filesystem::current_path(folder.Root());
    {
        SettingsStore store("", "Settings");
        EXPECT_TRUE(store.InMemory());
        EXPECT_EQ(store.ReadString("RemoteHost", "192.168.0.1"), "192.168.0.1");
        EXPECT_TRUE(store.WriteString("RemoteHost", "10.0.0.7"));
        EXPECT_TRUE(store.WriteBytes("CommDCB", {0x1C, 0x00}));
        EXPECT_EQ(store.ReadString("RemoteHost", "x"), "10.0.0.7");
        EXPECT_EQ(store.ReadBytes("CommDCB", {}), (std::vector<std::uint8_t>{0x1C, 0x00}));
        EXPECT_EQ(store.ReadDword("MAXLINE", 1000), 1000u);
        EXPECT_TRUE(store.LastError().empty());
        // Another store without a path starts from the defaults.
        SettingsStore other("", "Settings");
        EXPECT_EQ(other.ReadString("RemoteHost", "192.168.0.1"), "192.168.0.1");
    }
    // The working folder belongs to the whole process, so later tests would otherwise start in
    // this one.
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Root()));
    EXPECT_FALSE(SettingsStore(folder.PathOf("s.ini"), "Settings").InMemory());
}
