// Opening a project whose infrared module lost functions since it was saved (a shorter version of
// the module was imported): the box that names the bindings left without a function, as a script
// reads it and as the real box shows it on a small screen.

#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageBoxQt.h"
#include "tests/support/ShownMessageBox.h"
#include "workbench/config/CFileMgr.h"

#include <QStringList>
#include <QTimer>

#include <memory>
#include <string>

using namespace devicetest;
using platform::ui::IdOk;

namespace {

constexpr const char* kTvModuleId = "123456789012345";
constexpr int kFunctions = 8;  // of the module the project was saved with

class KeptBindingsTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        UseRealFileManager();
        WritePicture("host.bmp", 600, 150);
    }

    // The television's module file with its first `functions` functions ("Key 0", "Key 1", ...).
    void WriteTvModule(int functions)
    {
        std::string inputs;
        for (int i = 0; i < functions; ++i) {
            inputs +=
                "<IO StartPos=\"" + std::to_string(i) +
                "\" SignalType=\"0\" IsActiveIO=\"0\" ActiveType=\"0\" BaseStr=\"\" MaxCount=\"0\">\r\n"
                "<Parameter DataType=\"2\" Unit=\"\" MinValue=\"0280\" MaxValue=\"015600AB\" DefaultValue=\"Key " +
                std::to_string(i) + "\" IsCanBeNull=\"0\" BaseStr=\"\" IsCanBeEdit=\"0\"/>\r\n</IO>\r\n";
        }
        folder.WriteFile(std::string("IRModules/IRModule") + kTvModuleId + ".irc",
                         std::string("<?xml version=\"1.0\"?>\r\n<Module ID=\"4\" IRUID=\"") + kTvModuleId +
                             "\" Caption=\"Lumora[TV-42]\" ImageID=\"14\" FUNC_QTY=\"" + std::to_string(functions) +
                             "\">\r\n<IOS>\r\n<Inputs>\r\n" + inputs + "</Inputs>\r\n</IOS>\r\n</Module>\r\n");
    }

    // A project whose eight-port infrared card has the television on its first `ports` ports,
    // each of the module's functions bound to a signal of its own, as the project was saved
    // while the module had all of them.
    std::string WriteProject(int ports)
    {
        std::string subObjects;
        for (int port = 1; port <= ports; ++port) {
            const std::string n = std::to_string(port);
            std::string bindings;
            for (int i = 0; i < kFunctions; ++i) {
                const std::string pos = std::to_string(i);
                bindings += "<IO Comment=\"0\" Pos=\"" + pos + "\" ParamCount=\"1\" Signal=\"TV" + n + "Key" + pos +
                            "\" Value0=\"Key " + pos + "\"/>\r\n";
            }
            subObjects += "<SubObject ID=\"1\" type=\"1\" slot=\"" + n + "\" DeviceName=\"IR " + n +
                          "\">\r\n<Moudle ID=\"4\" IsComment=\"0\" Name=\"TV " + n + "\" IRUID=\"" + kTvModuleId +
                          "\" Visible=\"0\">\r\n<Sections>\r\n<Input/>\r\n<Output/>\r\n<Parameter/>\r\n</Sections>\r\n"
                          "<IOS>\r\n<Input>\r\n" +
                          bindings + "</Input>\r\n<Output/>\r\n</IOS>\r\n<Parameter/>\r\n</Moudle>\r\n</SubObject>\r\n";
        }
        const std::string card = "<Object ID=\"0\" DeviceName=\"IR 8\" type=\"1\" slot=\"1\" PortCout=\"8\">\r\n" +
                                 subObjects + "</Object>\r\n";
        return folder.WriteFile("Projects/Site.QVZ",
                                "<?xml version=\"1.0\"?>\r\n<PROJECT File=\"TALVERON\" "
                                "FontSize=\"9\">\r\n" +
                                    HostElement(kHostAttributes, card) + "</PROJECT>\r\n");
    }
};

// Two ports, the module now two functions short: a script gets the one text the box has always
// had, its lines broken by plain line feeds, a blank line around the list and between the devices.
TEST_F(KeptBindingsTest, AScriptReadsTheBindingsWithoutAFunctionAsOneText)
{
    const std::string path = WriteProject(2);
    WriteTvModule(kFunctions - 2);
    boxes.Answer(IdOk);

    ASSERT_TRUE(g_pProMgr->OpenProject(path));

    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "The module of these devices no longer has a function at these positions (a new version of the "
              "module has fewer):\n"
              "\n"
              "Port-1 : Lumora[TV-42] : TV 1\n"
              "    input 6 (Key 6): signal TV1Key6\n"
              "    input 7 (Key 7): signal TV1Key7\n"
              "\n"
              "Port-2 : Lumora[TV-42] : TV 2\n"
              "    input 6 (Key 6): signal TV2Key6\n"
              "    input 7 (Key 7): signal TV2Key7\n"
              "\n"
              "Their bindings are kept in the project file as they were read until you delete or replace the "
              "device; they are not compiled.");
    EXPECT_EQ(boxes.Calls()[0].caption, Text(kStrOpen));
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOk | platform::ui::MbIconWarning);
    EXPECT_FALSE(g_pProject->IsModified());
}

// The module on all eight ports of the card, its file down to two of its eight functions: the
// real box lists the forty-eight bindings in its scrolling area, and on the tests' screen of
// 1024 x 768 it stands whole, with its last sentence and its OK in sight.
TEST_F(KeptBindingsTest, ManyBindingsWithoutAFunctionAreListedInABoxThatFitsTheScreen)
{
    const std::string path = WriteProject(8);
    WriteTvModule(2);
    QStringList expected;
    for (int port = 1; port <= 8; ++port) {
        if (port > 1) {
            expected.push_back(QString());
        }
        expected.push_back(QStringLiteral("Port-%1 : Lumora[TV-42] : TV %1").arg(port));
        for (int i = 2; i < kFunctions; ++i) {
            expected.push_back(QStringLiteral("    input %1 (Key %1): signal TV%2Key%1").arg(i).arg(port));
        }
    }

    testsupport::SeenMessageBox seen;
    bool opened = false;
    {
        const auto qtBoxes =
            platform::ui::InstallMessageBoxHandler(std::make_shared<platform::ui::QtMessageBoxHandler>());
        QTimer look;
        testsupport::ClickOkOnTheShownBox(look, seen, QStringLiteral("they are not compiled."));
        opened = g_pProMgr->OpenProject(path);
    }

    ASSERT_TRUE(opened);
    ASSERT_TRUE(seen.found);
    EXPECT_LE(seen.available.width(), 1024);
    EXPECT_LE(seen.available.height(), 768);
    // At most the first line or two: a box that shows the lines as its text is told short.
    EXPECT_EQ(seen.head.left(200).toStdString(),
              "The module of these devices no longer has a function at these positions (a new version of the "
              "module has fewer):");
    EXPECT_EQ(seen.lines.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(seen.listScrolls);
    testsupport::ExpectTheBoxInSight(seen, true);
    EXPECT_EQ(g_pProject->DeviceModules.size(), 8u);
}

}  // namespace
