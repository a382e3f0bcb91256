/*
 * Checks how settings travel between an ini file and two process-wide objects, reached through
 * GetSettings() and CurrentProjectPath(). The id and ini-name conversions are tested alone, with
 * tables of inputs; the other tests share a fixture that resets both objects and supplies a
 * temporary folder. Load tests write an ini file, call LoadConfig and read the objects back; save
 * tests fill the objects, call SaveConfig and compare the whole file. The last two cases check
 * which project paths and folders are accepted.
 */
#include "pages/player/PlayerSettings.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace pages::player::testing {
namespace {

// Both accessors return references to state that outlives a test, so the fixture copies the old
// values, starts from defaults and an empty path, and puts the copies back. Without this, a path
// left by one test would count as an argument in the next LoadConfig.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = GetSettings();
        savedPath = CurrentProjectPath();
        GetSettings() = PlayerSettings{};
        CurrentProjectPath().clear();
    }
    void TearDown() override
    {
        GetSettings() = saved;
        CurrentProjectPath() = savedPath;
    }

    testsupport::TempDataFolder folder;
    PlayerSettings saved;
    std::string savedPath;
};

TEST(PanelIdTest, ParsesOneOrTwoHexDigits)
{
    struct Case {
        const char* text;
        int id;
    };
    // A bad second digit reads as zero in the low place, so "7g" gives 0x70, while "7" alone gives
    // 0x07. More than two characters, or a bad first one, gives 0.
    for (const Case c : {Case{"7", 0x07}, Case{"7f", 0x7F}, Case{"7F", 0x7F}, Case{"7g", 0x70}, Case{"123", 0},
                         Case{"", 0}, Case{"g", 0}, Case{"ab", 0xAB}}) {
        EXPECT_EQ(ParsePanelId(c.text), c.id) << '"' << c.text << '"';
    }
    EXPECT_EQ(FormatPanelId(0x07), "7");
    EXPECT_EQ(FormatPanelId(0xAB), "ab");
    EXPECT_EQ(FormatPanelId(0x20), "20");
    EXPECT_EQ(FormatPanelId(0x00), "0");
}

TEST(IniPathTest, ReplacesTheExtensionOfTheFileNameOnly)
{
    struct Case {
        const char* program;
        const char* ini;
    };
    // A dot in a folder name (suite.d) and a dot that begins the file name (.Tobrel) do not start
    // an extension, so ".ini" is appended there. Only "Tobrel.exe" has something to replace.
    for (const Case c : {Case{"/opt/suite/bin/Tobrel", "/opt/suite/bin/Tobrel.ini"},
                         Case{"/opt/suite.d/bin/Tobrel", "/opt/suite.d/bin/Tobrel.ini"},
                         Case{"/opt/bin/Tobrel.exe", "/opt/bin/Tobrel.ini"},
                         Case{"/opt/bin/.Tobrel", "/opt/bin/.Tobrel.ini"}, Case{"Tobrel", "Tobrel.ini"}}) {
        EXPECT_EQ(IniPathForModule(c.program), c.ini);
    }
}

TEST_F(SettingsTest, LoadsDefaultsFromAMissingFile)
{
    CIniFile ini(folder.PathOf("Tobrel.ini"));
    LoadConfig(ini);
    const PlayerSettings& s = GetSettings();
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.port, 6000);
    EXPECT_EQ(s.host, "127.0.0.1");
    EXPECT_EQ(s.panelId, 0x20);
    EXPECT_EQ(s.password, "k-dromb");
    EXPECT_EQ(s.configuredPath, "");
    EXPECT_EQ(CurrentProjectPath(), "");
    // Loading must not create the file; only SaveConfig writes it.
    EXPECT_FALSE(folder.Exists("Tobrel.ini"));
}

TEST_F(SettingsTest, LoadsTheFileAndSavesInItsOrderWithoutThePassword)
{
    const std::string path = folder.WriteFile("Tobrel.ini",
                                              "[config]\r\nmode=0\r\nID=7\r\ndirpath=/p/Project.xml\r\n"
                                              "password=open sesame\r\n[network]\r\nIP=10.1.2.3\r\nport=7001\r\n");
    CIniFile ini(path);
    LoadConfig(ini);
    EXPECT_EQ(GetSettings().mode, 0);
    EXPECT_EQ(GetSettings().panelId, 0x07);
    EXPECT_EQ(GetSettings().host, "10.1.2.3");
    EXPECT_EQ(GetSettings().port, 7001);
    EXPECT_EQ(GetSettings().password, "open sesame");
    EXPECT_EQ(CurrentProjectPath(), "/p/Project.xml");
    EXPECT_EQ(GetSettings().configuredPath, "/p/Project.xml");

    // The password changes in memory only. The saved file must still hold "open sesame", while
    // dirpath takes the new path, which shows that saving leaves the password line as it stood.
    GetSettings().password = "changed";
    CurrentProjectPath() = "/q/Project.xml";
    ASSERT_TRUE(SaveConfig(ini).ok);
    EXPECT_EQ(folder.ReadFile("Tobrel.ini"),
              "[config]\r\nmode=0\r\nID=7\r\ndirpath=/q/Project.xml\r\n"
              "password=open sesame\r\n[network]\r\nIP=10.1.2.3\r\nport=7001\r\n");
}

TEST_F(SettingsTest, SavesANewFileInTheOrderModeIdDirpathIpPort)
{
    CIniFile ini(folder.PathOf("Tobrel.ini"));
    GetSettings().mode = 1;
    GetSettings().panelId = 0x05;
    GetSettings().host = "127.0.0.1";
    GetSettings().port = 6000;
    CurrentProjectPath() = "/a b/Project.xml";
    ASSERT_TRUE(SaveConfig(ini).ok);
    EXPECT_EQ(folder.ReadFile("Tobrel.ini"),
              "[config]\r\nmode=1\r\nID=5\r\ndirpath=/a b/Project.xml\r\n[network]\r\nIP=127.0.0.1\r\nport=6000\r\n");
}

TEST_F(SettingsTest, AnArgumentKeepsTheConfiguredPathEmpty)
{
    CIniFile ini(folder.WriteFile("Tobrel.ini", "[config]\r\ndirpath=/old/Project.xml\r\n"));
    // Set before LoadConfig, as InitInstance does with a command-line argument: a path already
    // present wins over dirpath, and configuredPath stays empty.
    CurrentProjectPath() = "/arg/Project.xml";
    LoadConfig(ini);
    EXPECT_EQ(CurrentProjectPath(), "/arg/Project.xml");
    EXPECT_EQ(GetSettings().configuredPath, "");
}

TEST_F(SettingsTest, PortsOutsideOneTo65535ReadAs6000)
{
    struct Case {
        const char* text;
        int port;
    };
    // The settings are not reset between rounds. "x" follows the round that loads port 1, so its
    // 6000 shows that LoadConfig stores the fallback instead of leaving the old port. Leading
    // digits are enough: "7001abc" reads as 7001.
    for (const Case c : {Case{"0", 6000}, Case{"65536", 6000}, Case{"-5", 6000}, Case{"65535", 65535}, Case{"1", 1},
                         Case{"x", 6000}, Case{"7001abc", 7001}}) {
        CIniFile ini(folder.WriteFile("Tobrel.ini", std::string("[network]\r\nport=") + c.text + "\r\n"));
        LoadConfig(ini);
        EXPECT_EQ(GetSettings().port, c.port) << c.text;
    }
}

TEST_F(SettingsTest, LongValuesAreCutTo511Bytes)
{
    CIniFile ini(folder.WriteFile("Tobrel.ini", "[network]\r\nIP=" + std::string(600, 'h') + "\r\n"));
    EXPECT_EQ(ini.ReadString("network", "IP", ""), std::string(511, 'h'));
    EXPECT_EQ(ini.ReadInt("network", "missing", 42), 42);
    // The default serves a missing key only; a value that is present but not numeric reads as 0,
    // not 42.
    EXPECT_EQ(ini.ReadInt("network", "IP", 42), 0);
}

TEST_F(SettingsTest, CheckProjectPathTellsWhyAndEmptiesBothPaths)
{
    const std::string project = folder.WriteFile("p/Project.xml", "<Project/>");
    // The same name in another case: the file exists, yet it must be refused as illegal, not as
    // missing. This needs a file system that tells the two names apart.
    const std::string other = folder.WriteFile("p/project.xml", "<Project/>");
    struct Case {
        std::string path;
        bool usable;
        // Null means that no message box may appear. That holds for the usable path and also for
        // the empty one, which is refused silently.
        const char* message;
    };
    const Case cases[] = {
        {"", false, nullptr},
        {folder.PathOf("gone/Project.xml"), false, "Warming: \r\nNot find the specified project path"},
        {other, false, "Warming: \r\nillegal project path"},
        {project, true, nullptr},
    };
    for (const Case& c : cases) {
        testsupport::MessageBoxScript boxes;
        if (c.message != nullptr) {
            boxes.Answer(platform::ui::IdOk);
        }
        CurrentProjectPath() = c.path;
        GetSettings().configuredPath = c.path;
        EXPECT_EQ(CheckProjectPath(), c.usable) << c.path;
        // ASSERT rather than EXPECT, since Calls()[0] is read below and must exist.
        ASSERT_EQ(boxes.Calls().size(), c.message ? 1u : 0u) << c.path;
        if (c.message != nullptr) {
            EXPECT_EQ(boxes.Calls()[0].text, c.message);
            EXPECT_EQ(CurrentProjectPath(), "");
            EXPECT_EQ(GetSettings().configuredPath, "");
        } else {
            EXPECT_EQ(CurrentProjectPath(), c.path);
        }
    }
}

TEST_F(SettingsTest, AProjectFolderNeedsProjectXmlAndWidgetImg)
{
    folder.WriteFile("a/Project.xml", "x");
    folder.WriteFile("b/Project.xml", "x");
    folder.MakeFolder("b/Widget_img");
    // Folder arguments end in a slash. "a" fails because it lacks Widget_img, "b" holds both
    // entries.
    EXPECT_FALSE(CheckProjectFolder(folder.PathOf("a") + "/"));
    EXPECT_TRUE(CheckProjectFolder(folder.PathOf("b") + "/"));
    EXPECT_FALSE(CheckProjectFolder(""));
    EXPECT_FALSE(CheckProjectFolder("/"));
}

}  // namespace
}  // namespace pages::player::testing
