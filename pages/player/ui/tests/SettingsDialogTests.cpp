/*
 * Drives the two settings dialogs without a user: each test sets the global player settings,
 * directly or through a small ini file, builds a dialog, fills its edits and calls its handlers or
 * sends key events. The outcome is read from the dialog's result, its controls and the global
 * settings. Because those settings are shared by the whole process, the fixture saves them before
 * a test and puts them back afterwards. Where a message is expected, the message box script must
 * exist and hold its answer before the dialog is built, since the settings dialog's constructor
 * can already report.
 */
#include "pages/player/PlayerSettings.h"
#include "pages/player/ui/SettingsDialogs.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace pages::player::ui::testing {
namespace {

using platform::ui::IdOk;

// Expected in Chinese, as is the refusal of a project folder, although the window title and the
// password prompt are expected in English.
const char* const kRefused = "参数设置为空！或者输入参数错误!";

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Widgets cannot be created without an application object, so this comes before any test
        // builds a dialog.
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        saved = GetSettings();
        GetSettings() = PlayerSettings{};
        // An empty host would make the constructor of Systemconfig open a message box, so every
        // test starts from a valid one.
        GetSettings().host = "127.0.0.1";
    }
    void TearDown() override { GetSettings() = saved; }

    // Puts a to d into the address edits from left to right. setText sends no key events, so it
    // acts like pasted text rather than typing.
    static void SetAddress(Systemconfig& dialog, const char* a, const char* b, const char* c, const char* d)
    {
        const auto fields = dialog.AddressFields();
        fields[0]->setText(QString::fromLatin1(a));
        fields[1]->setText(QString::fromLatin1(b));
        fields[2]->setText(QString::fromLatin1(c));
        fields[3]->setText(QString::fromLatin1(d));
    }

    testsupport::TempDataFolder folder;
    PlayerSettings saved;
};

TEST_F(SettingsDialogTest, OpensWithTheCurrentSettings)
{
    GetSettings().host = "10.1.2.3";
    GetSettings().port = 7001;
    GetSettings().panelId = 0x0A;
    // The settings hold the full path of the project file, while the edit shows only its folder
    // with the closing slash.
    GetSettings().configuredPath = "/p/q/Project.xml";
    Systemconfig dialog;
    const auto fields = dialog.AddressFields();
    EXPECT_EQ(fields[0]->text() + "." + fields[1]->text() + "." + fields[2]->text() + "." + fields[3]->text(),
              QStringLiteral("10.1.2.3"));
    EXPECT_EQ(dialog.PortEdit()->text(), QStringLiteral("7001"));
    // The ID is shown in lowercase hexadecimal without a leading zero: 0x0A becomes "a".
    EXPECT_EQ(dialog.IdEdit()->text(), QStringLiteral("a"));
    EXPECT_EQ(dialog.PathEdit()->text(), QStringLiteral("/p/q/"));
    EXPECT_TRUE(dialog.NetworkButton()->isChecked());
    EXPECT_TRUE(dialog.PortEdit()->isEnabled());
    EXPECT_EQ(dialog.IdEdit()->maxLength(), 2);
    EXPECT_EQ(dialog.PortEdit()->maxLength(), 5);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("System config"));

    dialog.SimulationButton()->click();
    EXPECT_EQ(dialog.GetMode(), 0);
    EXPECT_FALSE(dialog.PortEdit()->isEnabled());
    EXPECT_FALSE(dialog.IdEdit()->isEnabled());
    EXPECT_FALSE(dialog.AddressFields()[0]->isEnabled());
}

TEST_F(SettingsDialogTest, AnIniModeOfMinusOneOrAnEmptyHostIsToldOnOpening)
{
    struct Case {
        int mode;
        const char* host;
        const char* message;
    };
    // Each row breaks one rule only, so exactly one message may appear: -1 with a good host gives
    // MK_302, mode 1 with an empty host gives MK_300.
    for (const Case& c : {Case{-1, "127.0.0.1", "Paramter cross border error !\r\nerror code: MK_302"},
                          Case{1, "", "Parameter null error!\r\nerror code: MK_300"}}) {
        LoadConfig(CIniFile(folder.WriteFile(
            "Tobrel.ini", "[config]\r\nmode=" + std::to_string(c.mode) + "\r\n[network]\r\nIP=" + c.host + "\r\n")));
        testsupport::MessageBoxScript boxes;
        boxes.Answer(IdOk);
        Systemconfig dialog;
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.message);
    }
}

// A host that cannot be split into four numbers is not reported; the address edits fall back to
// 255.
TEST_F(SettingsDialogTest, AHostNameThatIsNoAddressShowsAllOnes)
{
    GetSettings().host = "controller.local";
    Systemconfig dialog;
    EXPECT_EQ(dialog.AddressFields()[0]->text(), QStringLiteral("255"));
    EXPECT_EQ(dialog.AddressFields()[3]->text(), QStringLiteral("255"));
}

TEST_F(SettingsDialogTest, OkRefusesBadNetworkValuesAndTakesGoodOnes)
{
    struct Case {
        std::array<const char*, 4> address;
        const char* port;
        const char* id;
        bool accepted;
    };
    const Case cases[] = {
        {{"10", "0", "0", "0"}, "6000", "7", false},  // last field 0
        {{"0", "0", "0", "1"}, "6000", "7", false},   // first field 0
        {{"10", "0", "0", "1"}, "0", "7", false},     {{"10", "0", "0", "1"}, "70000", "7", false},
        {{"10", "0", "0", "1"}, "", "7", false},      {{"10", "0", "0", "1"}, "6000", "", false},
        {{"10", "0", "0", "1"}, "6000", "7g", false},  // pasted text is caught here
        {{"", "", "", ""}, "6000", "7", false},       {{"10", "0", "0", "1"}, "65535", "7f", true},
    };
    for (const Case& c : cases) {
        GetSettings() = PlayerSettings{};
        GetSettings().host = "127.0.0.1";
        testsupport::MessageBoxScript boxes;
        if (!c.accepted) {
            boxes.Answer(IdOk);
        }
        Systemconfig dialog;
        SetAddress(dialog, c.address[0], c.address[1], c.address[2], c.address[3]);
        dialog.PortEdit()->setText(QString::fromLatin1(c.port));
        dialog.IdEdit()->setText(QString::fromLatin1(c.id));
        dialog.OnOK();
        SCOPED_TRACE(std::string(c.address[0]) + "." + c.address[3] + " port " + c.port + " id " + c.id);
        // A new dialog's result is 0, which equals Rejected, so only an accepting OK makes this
        // comparison true.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(GetSettings().host, "10.0.0.1");
            EXPECT_EQ(GetSettings().port, 65535);
            // The text "7f" is read as hexadecimal, giving 127.
            EXPECT_EQ(GetSettings().panelId, 0x7F);
            EXPECT_EQ(GetSettings().mode, 1);
        } else {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, kRefused);
            EXPECT_EQ(GetSettings().host, "127.0.0.1");
        }
    }
}

TEST_F(SettingsDialogTest, SimulationModeKeepsHostPortAndId)
{
    GetSettings().port = 7001;
    GetSettings().panelId = 0x33;
    Systemconfig dialog;
    dialog.SimulationButton()->click();
    SetAddress(dialog, "10", "9", "8", "7");
    dialog.PortEdit()->setText(QStringLiteral("1234"));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetSettings().mode, 0);
    EXPECT_EQ(GetSettings().host, "127.0.0.1");
    EXPECT_EQ(GetSettings().port, 7001);
    EXPECT_EQ(GetSettings().panelId, 0x33);
}

TEST_F(SettingsDialogTest, TheDeviceIdTakesTypedHexDigitsOnly)
{
    Systemconfig dialog;
    Chexedit* id = dialog.IdEdit();
    // The edit opens with the current ID, which would otherwise use up the two characters allowed.
    id->clear();
    // keyClicks delivers real key events, so the text passes through Chexedit's filter, which
    // setText would bypass.
    QTest::keyClicks(id, QStringLiteral("g"));
    QTest::keyClicks(id, QStringLiteral("x"));
    QTest::keyClicks(id, QStringLiteral(" "));
    EXPECT_EQ(id->text(), QString());
    QTest::keyClicks(id, QStringLiteral("aFz9"));
    EXPECT_EQ(id->text(), QStringLiteral("aF"));  // z dropped, 9 beyond the two characters
    // Backspace is no hexadecimal digit and needs its own exception in the filter; without it a
    // typed ID could not be corrected.
    QTest::keyClick(id, Qt::Key_Backspace);
    EXPECT_EQ(id->text(), QStringLiteral("a"));
}

TEST_F(SettingsDialogTest, EnterRunsOk)
{
    Systemconfig dialog;
    // Qt's own handling of Return in a dialog clicks the default button only while that button is
    // visible.
    dialog.show();
    SetAddress(dialog, "192", "168", "1", "9");
    dialog.PortEdit()->setFocus();
    QTest::keyClick(dialog.PortEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetSettings().host, "192.168.1.9");
}

TEST_F(SettingsDialogTest, BrowseTakesOnlyAProjectFolder)
{
    folder.WriteFile("good/Project.xml", "<Project/>");
    folder.MakeFolder("good/Widget_img");
    folder.WriteFile("noimg/Project.xml", "<Project/>");
    const std::string good = folder.PathOf("good");
    struct Case {
        std::string chosen;
        bool taken;
    };
    // The first folder lacks "Widget_img". The empty string stands for a cancelled chooser, which
    // gets the same message as a wrong folder.
    for (const Case& c : {Case{folder.PathOf("noimg"), false}, Case{"", false}, Case{good, true}}) {
        GetSettings().configuredPath.clear();
        testsupport::MessageBoxScript boxes;
        if (!c.taken) {
            boxes.Answer(IdOk);
        }
        Systemconfig dialog;
        // Replaces the real folder chooser, which would wait for a user.
        dialog.chooseFolder = [&] { return c.chosen; };
        dialog.OnBrowse();
        SCOPED_TRACE(c.chosen);
        if (c.taken) {
            EXPECT_EQ(boxes.Calls().size(), 0u);
            EXPECT_EQ(dialog.PathEdit()->text().toStdString(), good + "/");
            dialog.OnOK();
            // The stored path is the chosen folder, a slash and the project file's name.
            EXPECT_EQ(GetSettings().configuredPath, good + "/Project.xml");
        } else {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, "选择的项目路径有误，请选择正确的目录\r\nerror code:mk_114");
            EXPECT_EQ(dialog.PathEdit()->text(), QString());
        }
    }
}

TEST_F(SettingsDialogTest, AWrongPasswordEmptiesTheEditAndKeepsTheDialogOpen)
{
    struct Case {
        const char* configured;  // null: the key is missing
        const char* typed;
        bool accepted;
    };
    // Without a configured password the built-in one applies and case matters; a configured one
    // replaces it, so the built-in one is then refused. An empty entry does not pass either.
    for (const Case& c : {Case{nullptr, "k-dromb", true}, Case{nullptr, "K-dromb", false}, Case{nullptr, "", false},
                          Case{"s3cret", "k-dromb", false}, Case{"s3cret", "s3cret", true}}) {
        // The null test must come first, because appending a null pointer to a std::string is
        // undefined.
        const std::string ini = c.configured ? std::string("[config]\r\npassword=") + c.configured + "\r\n" : "";
        LoadConfig(CIniFile(folder.WriteFile("Tobrel.ini", ini)));
        Password dialog;
        dialog.Edit()->setText(QString::fromLatin1(c.typed));
        dialog.OnOK();
        SCOPED_TRACE(std::string(c.configured ? c.configured : "(default)") + " / " + c.typed);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(dialog.Edit()->text(), QString());
            EXPECT_EQ(dialog.Prompt()->text(), QStringLiteral("Password Error ! Please Try Again"));
            // The edit must still hide what is typed on the next try.
            EXPECT_EQ(dialog.Edit()->echoMode(), QLineEdit::Password);
        }
    }
}

}  // namespace
}  // namespace pages::player::ui::testing
