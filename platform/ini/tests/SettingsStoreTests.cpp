// Per-user settings: typed reads that write their default, and writes.
#include "platform/ini/SettingsStore.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using platform::ini::SettingsStore;

TEST(SettingsStore, MissingValuesAreWrittenWithTheirDefaults)
{
    testsupport::TempDataFolder folder;
    const std::string path = folder.PathOf("Maker/Product/Program.ini");
    SettingsStore store(path, "Settings");
    EXPECT_EQ(store.ReadString("Host", "192.168.0.1"), "192.168.0.1");
    EXPECT_EQ(store.ReadBytes("Record", {0x1C, 0x00, 0xAB}), (std::vector<std::uint8_t>{0x1C, 0x00, 0xAB}));
    EXPECT_EQ(store.ReadDword("Lines", 1000), 1000u);
    EXPECT_EQ(store.ReadString("Empty", ""), "");
    EXPECT_EQ(folder.ReadFile("Maker/Product/Program.ini"),
              "[Settings]\r\nHost=192.168.0.1\r\nRecord=1C00AB\r\nLines=1000\r\nEmpty=\r\n");

    // Stored values win over the defaults.
    SettingsStore again(path, "Settings");
    EXPECT_EQ(again.ReadString("Host", "x"), "192.168.0.1");
    EXPECT_EQ(again.ReadDword("Lines", 5), 1000u);
    EXPECT_EQ(again.ReadString("Empty", "not this"), "");
}

TEST(SettingsStore, WritesAndReadsBack)
{
    testsupport::TempDataFolder folder;
    SettingsStore store(folder.PathOf("s.ini"), "Settings");
    EXPECT_TRUE(store.WriteString("Path", "/p/a b.pgu"));
    EXPECT_TRUE(store.WriteBytes("Bytes", {0x9F, 0x0a}));
    EXPECT_TRUE(store.WriteDword("Big", 4294967295u));
    EXPECT_EQ(store.ReadString("Path", ""), "/p/a b.pgu");
    EXPECT_EQ(store.ReadBytes("Bytes", {}), (std::vector<std::uint8_t>{0x9F, 0x0A}));
    EXPECT_EQ(store.ReadDword("Big", 0), 4294967295u);
    EXPECT_NE(folder.ReadFile("s.ini").find("Bytes=9F0A\r\n"), std::string::npos);
}

TEST(SettingsStore, MalformedValuesGiveTheDefaultAndStay)
{
    testsupport::TempDataFolder folder;
    const std::string text = "[Settings]\r\nA=12x\r\nB=4294967296\r\nC=-1\r\nD=ABC\r\nE=GG\r\nF=\r\n";
    const std::string path = folder.WriteFile("s.ini", text);
    SettingsStore store(path, "Settings");
    EXPECT_EQ(store.ReadDword("A", 7), 7u);
    EXPECT_EQ(store.ReadDword("B", 7), 7u);
    EXPECT_EQ(store.ReadDword("C", 7), 7u);
    EXPECT_TRUE(store.ReadBytes("D", {1}).empty());
    EXPECT_TRUE(store.ReadBytes("E", {1}).empty());
    EXPECT_TRUE(store.ReadBytes("F", {1}).empty());
    EXPECT_EQ(folder.ReadFile("s.ini"), text);
}

TEST(SettingsStore, AFailedWriteIsReported)
{
    testsupport::TempDataFolder folder;
    const std::string blocker = folder.WriteFile("file", "x");
    std::vector<std::string> reasons;
    SettingsStore store(blocker + "/s.ini", "Settings", [&](const std::string& why) { reasons.push_back(why); });
    EXPECT_EQ(store.ReadString("Host", "h"), "h");
    EXPECT_FALSE(store.WriteDword("N", 1));
    EXPECT_EQ(reasons.size(), 2u);
    EXPECT_FALSE(store.LastError().empty());
}

TEST(SettingsStore, ConfigPathFollowsXdgConfigHome)
{
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldConfig != nullptr ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(SettingsStore::UserConfigPath("A/B.ini"), "/cfg/A/B.ini");
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/home/u", 1);
    EXPECT_EQ(SettingsStore::UserConfigPath("A/B.ini"), std::string(std::getenv("HOME")) + "/.config/A/B.ini");
    if (oldConfig != nullptr) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}
