/*
 * Checks the main window as a user meets it: opening, saving and editing device files, the test
 * send, the port and its loss, the menus and the toolbar icons. The fixture builds a window with a
 * fixed clock and replaces its modal and file dialogs with functions of its own, so a test sets an
 * answer and then calls a command's handler. Message boxes are answered by a script, whose answers
 * are queued before the click that brings the box up. Some toolbar tests build their own windows,
 * because they set the icon theme first.
 */
#include "ircodes/model/IRDeviceFile.h"
#include "ircodes/model/LearnerConstants.h"
#include "ircodes/model/LearnerProtocol.h"
#include "ircodes/ui/TfrmHeader.h"
#include "ircodes/ui/TfrmMain.h"
#include "ircodes/ui/ToolBarIcons.h"
#include "tests/support/IconLook.h"

#include "platform/serial/Event.h"
#include "tests/support/AsNobody.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/peers/PtyPeer.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QToolBar>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using namespace ircodes::model;
using ircodes::ui::TfrmMain;
using testsupport::Bytes;
using testsupport::MessageBoxScript;
using testsupport::TempDataFolder;
namespace mb = platform::ui;

std::string ReadBytes(const std::string& path)
{
    // Opened in binary so that line ends are compared as they are. A file that cannot be opened
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A device file with `count` functions, each with a one-word code, named F0, F1, ...
std::string DeviceFile(TempDataFolder& folder, const std::string& name, int count, int filled = -1)
{
    // The reset leaves unused entries named None with length 0, so a file with fewer filled
    // entries than functions has such rows at its end: count 3 with filled 2 gives F0, F1 and
    // None.
    auto device = std::make_unique<IRDevice>();
    ResetIRDevice(*device);
    device->Header.MfgName = "Maker";
    // The id ends in the count, so files of three and five functions differ: 202703051407093 and
    // 202703051407095.
    device->Header.IRUID = "20270305140709" + std::to_string(count);
    device->FuncCount = count;
    // A negative filled means that all functions get a code.
    for (int i = 0; i < (filled < 0 ? count : filled); ++i) {
        // Length 2 is the number of words in 00010002, and 0003 is their sum, 0001 + 0002.
        device->Table[static_cast<std::size_t>(i)] = IRRecord{"F" + std::to_string(i), 2, "0003", "00010002", "d"};
    }
    const std::string path = folder.PathOf(name);
    EXPECT_TRUE(SaveIRDevice(path, *device));
    return path;
}

class TfrmMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureGuiApplication();
        form = std::make_unique<TfrmMain>();
        form->UIDSource.Clock = [] { return IRClockTime{2027, 3, 5, 14, 7, 9}; };
        form->UIDSource.Random2To99 = [] { return 5; };
        form->RunModal = [](QDialog& dialog) { dialog.show(); };
        // The answers are read from the fixture at the time of the call, so a test may change them
        // between two clicks.
        form->ChooseOpenPath = [this] { return openAnswer; };
        form->ChooseSavePath = [this] {
            ++saveDialogs;
            return saveAnswer;
        };
    }
    // New, with the header dialog confirmed.
    void New()
    {
        // RunModal only shows the dialog, so the click returns while the dialog is up and its
        // fields can be filled before OK. The result is an untitled device with one function.
        form->mNewClick();
        auto& header = form->HeaderDialog();
        header.edMfgName->setText(QStringLiteral("Maker"));
        header.edDeviceName->setText(QStringLiteral("TV"));
        header.edModel->setText(QStringLiteral("M1"));
        header.btOKClick();
    }
    // Add function, with the detail dialog confirmed.
    void Add(const char* name)
    {
        form->mAddFuncClick();
        form->DetailDialog().edFuncName->setText(QLatin1String(name));
        form->DetailDialog().btOKClick();
    }
    void Open(const std::string& path)
    {
        openAnswer = path;
        form->mOpenClick();
    }

    TempDataFolder folder;
    std::unique_ptr<TfrmMain> form;
    std::string openAnswer;
    std::string saveAnswer;
    int saveDialogs = 0;
};

TEST_F(TfrmMainTest, OpenShowsTheDeviceAndTheCaptionWithThePath)
{
    EXPECT_EQ(form->windowTitle().toStdString(), "Gorvath v2.3         ");
    const std::string path = DeviceFile(folder, "five.cir", 5);
    Open(path);
    EXPECT_EQ(form->windowTitle().toStdString(), "Gorvath v2.3" + std::string(9, ' ') + " - " + path);
    EXPECT_EQ(form->IRList()->rowCount(), 5);
    EXPECT_EQ(form->IRList()->item(4, 0)->text(), QStringLiteral("F4"));
    EXPECT_EQ(form->IRList()->item(4, 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(form->CurFunc(), 0);
    EXPECT_FALSE(form->Modified());
    EXPECT_TRUE(form->Action("sSaveas")->isEnabled());
    EXPECT_FALSE(form->Action("mSave")->isEnabled());
    // The panel counts from 1, so CurFunc 0 of 5 functions reads 1/5.
    EXPECT_EQ(form->StatusPanel(2)->text(), QStringLiteral("Functions 1/5"));
}

TEST_F(TfrmMainTest, RefusedFilesLeaveTheWindowUnchanged)
{
    const std::string good = DeviceFile(folder, "good.cir", 5);
    // A good file is open first, so that a refused one has something to disturb: the caption,
    // name, device and rows are compared with it.
    Open(good);
    const QString caption = form->windowTitle();
    // The version must be exactly 2.0: both 2.00 and a leading space are refused with the format
    // message. The other texts have the right version, but a function count that is no number, is
    // 0 or is 201, one above the full table of 200, or an id that looks like a path.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"<Module VER=\"2.00\" FUNC_QTY=\"1\" IRUID=\"7\"/>\r\n", "Can not support file format! "},
        {"<Module VER=\" 2.0\" FUNC_QTY=\"1\" IRUID=\"7\"/>\r\n", "Can not support file format! "},
        {"<Module VER=\"2.0\" FUNC_QTY=\"x\" IRUID=\"7\"/>\r\n", "Not a IR database file! "},
        {"<Module VER=\"2.0\" FUNC_QTY=\"0\" IRUID=\"7\"/>\r\n", "Not a IR database file! "},
        {"<Module VER=\"2.0\" FUNC_QTY=\"201\" IRUID=\"7\"/>\r\n", "Not a IR database file! "},
        {"<Module VER=\"2.0\" FUNC_QTY=\"1\" IRUID=\"../x\"/>\r\n", "Not a IR database file! "},
    };
    for (const auto& c : cases) {
        // A fresh script in each round starts with no recorded calls, so exactly one box is
        // expected every time.
        MessageBoxScript boxes;
        boxes.Answer(mb::IdOk);
        Open(folder.WriteFile("bad.cir", c.text));
        ASSERT_EQ(boxes.Calls().size(), 1u) << c.text;
        EXPECT_EQ(boxes.Calls()[0].text, c.message) << c.text;
        EXPECT_EQ(boxes.Calls()[0].caption, "File error");
        EXPECT_EQ(form->windowTitle(), caption) << c.text;
        EXPECT_EQ(form->FileName(), good);
        EXPECT_EQ(form->Device().FuncCount, 5);
        EXPECT_EQ(form->IRList()->rowCount(), 5);
    }
}

TEST_F(TfrmMainTest, OpeningASmallerFileShowsNoneOfTheOldFunctions)
{
    Open(DeviceFile(folder, "five.cir", 5));
    Open(DeviceFile(folder, "three.cir", 3, 2));
    EXPECT_EQ(form->IRList()->rowCount(), 3);
    EXPECT_EQ(form->IRList()->item(2, 0)->text(), QStringLiteral("None"));
    // Entry 3 lies past the new count but held F3 before, so the old entry is cleared and not
    // merely hidden by the smaller count.
    EXPECT_EQ(form->Device().Table[3].FuncName, "None");
}

TEST_F(TfrmMainTest, SavingIntoAReadOnlyFolderReportsAndKeepsModifiedAndTheOldFile)
{
    // The child without root rights must be able to enter the temporary folder to reach the file
    // in it.
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string sub = folder.MakeFolder("locked");
    const std::string path = DeviceFile(folder, "locked/dev.cir", 3);
    const std::string before = ReadBytes(path);
    // The folder is locked after the file is written. Root may write regardless of these bits,
    // which is why the save runs without root rights. The rights are given back below so that the
    // folder can be emptied again.
    ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
    Open(path);
    form->mMoveDNClick();
    ASSERT_TRUE(form->Modified());
    MessageBoxScript boxes;
    // The save runs in a child without root rights; the script's copy there answers its box.
    const std::string outcome = testsupport::RunWithoutRootRights([&]() -> std::string {
        // The child works on its own copy of memory, so the state of the window and the script has
        // to be judged here and handed back as text; an empty result means that each check passed.
        boxes.Answer(mb::IdOk);
        if (form->mSaveClick()) {
            return "the save reported success";
        }
        if (!form->Modified() || !form->Action("mSave")->isEnabled()) {
            return "the failed save cleared the modified mark";
        }
        const auto calls = boxes.Calls();
        if (calls.size() != 1 || calls[0].caption != "File error" || calls[0].text.find(path) == std::string::npos) {
            return "the failure was not reported";
        }
        return ReadBytes(path) == before ? "" : "the old file was changed";
    });
    ::chmod(sub.c_str(), 0755);
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(TfrmMainTest, YesAtTheCloseQuestionWithACancelledSaveKeepsTheWindow)
{
    MessageBoxScript boxes;
    New();
    Add("Mute");
    ASSERT_TRUE(form->Modified());
    boxes.Answer(mb::IdYes);
    saveAnswer.clear();
    // The cancelled save dialog turns Yes into a refusal to close, so no unsaved work is lost. The
    // window can be asked again, and the second time the save goes through.
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_EQ(saveDialogs, 1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Save to file before closing?");
    EXPECT_EQ(boxes.Calls()[0].caption, "Warning");
    EXPECT_TRUE(form->Modified());

    boxes.Answer(mb::IdYes);
    saveAnswer = folder.PathOf("saved.cir");
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_FALSE(form->Modified());
    auto device = std::make_unique<IRDevice>();
    ASSERT_EQ(ReadIRDevice(saveAnswer, *device), IRReadResult::Read);
    // The new device starts with one function and Mute is the second. The id is the fixed clock as
    // 20270305140709 followed by the random number 5.
    EXPECT_EQ(device->FuncCount, 2);
    EXPECT_EQ(device->Header.IRUID, "202703051407095");
    EXPECT_EQ(device->Header.LastUpdate, "2027-03-05");
}

TEST_F(TfrmMainTest, ACancelledSaveCancelsNew)
{
    MessageBoxScript boxes;
    New();
    form->MutableDevice().Table[0].FuncName = "Power";
    Add("Mute");
    ASSERT_TRUE(form->Modified());
    boxes.Answer(mb::IdYes);
    saveAnswer.clear();
    form->mNewClick();
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(boxes.Calls().at(0).text, "File is not save,save it?");
    EXPECT_EQ(form->Device().FuncCount, 2);
    EXPECT_EQ(form->Device().Table[0].FuncName, "Power");
    EXPECT_TRUE(form->Modified());
}

TEST_F(TfrmMainTest, AddAtTheFullTableWarnsAndRemoveOfTheOnlyFunctionIsSilent)
{
    MessageBoxScript boxes;
    New();
    // New leaves one function, and removing that does nothing and asks nothing; a device keeps at
    // least one.
    form->mDelFuncClick();
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(form->Device().FuncCount, 1);
    // Setting the count is enough to reach the full table of 200 without adding the functions one
    // by one.
    form->MutableDevice().FuncCount = 200;
    boxes.Answer(mb::IdOk);
    form->mAddFuncClick();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "No space for new functions!");
    EXPECT_EQ(boxes.Calls()[0].caption, "Warring");
    EXPECT_EQ(form->Device().FuncCount, 200);
}

TEST_F(TfrmMainTest, RemovingTheLastRowMakesTheNewLastFunctionCurrent)
{
    MessageBoxScript boxes;
    Open(DeviceFile(folder, "three.cir", 3));
    // The rows given to this handler count from 1, with the column first, so row 3 is function
    // index 2. With that gone the last index is 1, and the current function moves there.
    form->IRListSelectCell(0, 3);
    boxes.Answer(mb::IdYes);
    form->mDelFuncClick();
    EXPECT_EQ(form->Device().FuncCount, 2);
    EXPECT_EQ(form->CurFunc(), 1);
    EXPECT_EQ(form->IRList()->rowCount(), 2);
    EXPECT_TRUE(form->Modified());

    // Row 1 is index 0. No leaves the two functions; Yes removes F0, and F1 moves up into its
    // place.
    form->IRListSelectCell(0, 1);
    boxes.Answer(mb::IdNo);
    form->mDelFuncClick();
    EXPECT_EQ(form->Device().FuncCount, 2);
    boxes.Answer(mb::IdYes);
    form->mDelFuncClick();
    EXPECT_EQ(form->Device().FuncCount, 1);
    EXPECT_EQ(form->Device().Table[0].FuncName, "F1");
}

TEST_F(TfrmMainTest, TheTestSendSendsTheFrameOnTheGoAhead)
{
    testsupport::PtyPeer peer;
    Open(DeviceFile(folder, "three.cir", 3));
    form->ChoosePortPath(peer.SlavePath());
    form->mOpenComClick();
    ASSERT_TRUE(form->Link().IsOpen());
    EXPECT_EQ(form->StatusPanel(1)->text().toStdString(), peer.SlavePath() + " Ready");
    EXPECT_TRUE(form->Action("mPlay")->isEnabled());
    // The click sends only the request and starts the timer; the code itself goes out when the
    // go-ahead arrives.
    form->mPlayClick();
    EXPECT_TRUE(form->EmlTimer().isActive());
    ASSERT_TRUE(peer.WaitForReceived(kTestSendRequest.size(), 3000));
    form->RS232ReceiveData(QByteArray(reinterpret_cast<const char*>(kGoAhead.data()), kGoAhead.size()));
    EXPECT_FALSE(form->EmlTimer().isActive());
    // After the first four bytes come the length 0002, the verify word 0003 and the words 0001 and
    // 0002 of function F0, each low byte first, then one closing byte.
    const Bytes frame = {0x08, 0x00, 0x00, 0x00, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02};
    ASSERT_TRUE(peer.WaitForReceived(kTestSendRequest.size() + frame.size(), 3000));
    Bytes expected(kTestSendRequest.begin(), kTestSendRequest.end());
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(peer.Received(), expected);

    // A damaged length sends nothing and says so.
    form->MutableDevice().Table[0].IRLength = 2044;
    // The data still holds two words, so a length of 2044 does not fit it. The go-ahead is acted
    // on although the timer has stopped, and it ends in the message box.
    MessageBoxScript boxes;
    boxes.Answer(mb::IdOk);
    form->RS232ReceiveData(QByteArray(reinterpret_cast<const char*>(kGoAhead.data()), kGoAhead.size()));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, kBadCodeMessage);
    // Gives stray bytes time to reach the peer; counting at once could miss them.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(peer.Received().size(), expected.size());
    form->mOpenComClick();
    EXPECT_FALSE(form->Link().IsOpen());
    EXPECT_EQ(form->StatusPanel(1)->text().toStdString(), peer.SlavePath() + " Closed");
}

TEST_F(TfrmMainTest, ThreeSilentTicksReportTheTestSendAndASingleByteFails)
{
    Open(DeviceFile(folder, "one.cir", 1));
    MessageBoxScript boxes;
    // Ticks are made by hand. Two pass in silence, the third reports the error and stops the
    // timer, so the next click starts a new wait.
    form->mPlayClick();
    form->EmlTimerTimer();
    form->EmlTimerTimer();
    EXPECT_TRUE(boxes.Calls().empty());
    boxes.Answer(mb::IdOk);
    form->EmlTimerTimer();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "  Qolm no respond, IR code send error!");
    EXPECT_EQ(boxes.Calls()[0].caption, "Emluator error");
    EXPECT_FALSE(form->EmlTimer().isActive());

    form->mPlayClick();
    // A single byte is taken as a failed send only while a test send is waiting; the same byte
    // afterwards brings no box, and no answer is queued for it.
    boxes.Answer(mb::IdOk);
    form->RS232ReceiveData(QByteArray(1, static_cast<char>(kTestSendFailedByte)));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text, "IR Emluator failed!");
    // Without a test send waiting, a single byte does nothing.
    form->RS232ReceiveData(QByteArray(1, static_cast<char>(kTestSendFailedByte)));
    EXPECT_EQ(boxes.Calls().size(), 2u);
}

TEST_F(TfrmMainTest, TheConnectedByteAloneShowsTheLearner)
{
    // The length is given because the chunk holds a zero byte, at which a plain C string would
    // end. With that second byte the chunk no longer counts as the connected sign.
    form->RS232ReceiveData(QByteArray("\x0f\x00", 2));
    EXPECT_EQ(form->StatusPanel(0)->text(), QString());
    form->RS232ReceiveData(QByteArray(1, '\x0f'));
    EXPECT_EQ(form->StatusPanel(0)->text(), QStringLiteral("  Qolm Connected"));
}

}  // namespace

namespace {

TEST_F(TfrmMainTest, LearningNeedsAnOpenDocument)
{
    testsupport::PtyPeer peer;
    form->ChoosePortPath(peer.SlavePath());
    form->mOpenComClick();
    ASSERT_TRUE(form->Link().IsOpen());
    EXPECT_FALSE(form->Action("mLearn")->isEnabled());
    EXPECT_FALSE(form->Action("sLearning")->isEnabled());
    // The handlers are called past the disabled actions, so they have to check for a document
    // themselves.
    form->mLearnClick();
    form->mLongIRLearnClick();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(peer.Received().empty());
    Open(DeviceFile(folder, "one.cir", 1));
    EXPECT_TRUE(form->Action("mLearn")->isEnabled());
    EXPECT_TRUE(form->Action("sLongIRLearn")->isEnabled());
}

}  // namespace

namespace {

TEST_F(TfrmMainTest, ChoosingAnotherPortWhileOpenKeepsNamingTheOpenOne)
{
    testsupport::PtyPeer peer;
    form->ChoosePortPath(peer.SlavePath());
    form->mOpenComClick();
    ASSERT_TRUE(form->Link().IsOpen());
    // The choice is ticked at once but applies to the next opening: the open link and the panel
    // keep the old path, and after closing the panel names COM2.
    form->ChoosePort(2);
    EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("COM21"))->isChecked());
    EXPECT_EQ(form->StatusPanel(1)->text().toStdString(), peer.SlavePath() + " Ready");
    EXPECT_EQ(form->Link().Path(), peer.SlavePath());
    form->mOpenComClick();
    EXPECT_EQ(form->StatusPanel(1)->text(), QStringLiteral("COM2 Closed"));
}

TEST_F(TfrmMainTest, NewMakesItsOnlyFunctionCurrent)
{
    Open(DeviceFile(folder, "five.cir", 5));
    form->IRListSelectCell(0, 4);
    ASSERT_EQ(form->CurFunc(), 3);
    // Calls the command alone, without confirming the header dialog: the new device is in place
    // before OK is pressed.
    form->mNewClick();
    EXPECT_EQ(form->CurFunc(), 0);
    EXPECT_EQ(form->IRList()->rowCount(), 1);
    EXPECT_EQ(form->IRList()->currentRow(), 0);
    EXPECT_FALSE(form->Action("mMoveUP")->isEnabled());
    EXPECT_FALSE(form->Action("sMoveDN")->isEnabled());
    EXPECT_EQ(form->StatusPanel(2)->text(), QStringLiteral("Functions 1/1"));
}

}  // namespace

namespace {

// Paints the grid into an image and reads one pixel of column 1, three in from the cell's right
// edge at half height, where the background shows instead of the border or the text.
QColor CellColor(QTableWidget* grid, int row)
{
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    return image.pixelColor(cell.right() - 3, cell.center().y());
}

TEST_F(TfrmMainTest, TheCurrentFunctionsRowIsAquaWhereverTheGridSelectionIs)
{
    // One function has a code and two have none. A row is aqua when current, otherwise white with
    // a code and yellow without.
    Open(DeviceFile(folder, "three.cir", 3, 1));
    form->show();
    QTableWidget* grid = form->IRList();
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(CellColor(grid, 0), QColor(0, 255, 255));
    EXPECT_EQ(CellColor(grid, 1), QColor(255, 255, 0));
    // A learning run moves on to the next function; the grid's selection stays behind.
    form->MoveToNextFunction();
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(CellColor(grid, 0), QColor(255, 255, 255));
    EXPECT_EQ(CellColor(grid, 1), QColor(0, 255, 255));
    EXPECT_EQ(CellColor(grid, 2), QColor(255, 255, 0));
}

}  // namespace

namespace {

// Reads the date back from the file on disk, not from the window. It returns a value, so a failed
// read is reported with EXPECT_EQ, as ASSERT_EQ needs a void function.
std::string FileLastUpdate(const std::string& path)
{
    auto device = std::make_unique<IRDevice>();
    EXPECT_EQ(ReadIRDevice(path, *device), IRReadResult::Read) << path;
    return device->Header.LastUpdate;
}

TEST_F(TfrmMainTest, SaveAsWritesANewDeviceAndKeepsTheSaveDate)
{
    const std::string original = DeviceFile(folder, "three.cir", 3);
    Open(original);
    // Save as gives the copy an id of its own: the original's ends in 3, its count, and the copy's
    // in the random number 5.
    saveAnswer = folder.PathOf("copy.cir");
    form->sSaveasClick();
    EXPECT_EQ(form->FileName(), saveAnswer);
    EXPECT_EQ(form->windowTitle().toStdString(), "Gorvath v2.3" + std::string(9, ' ') + " - " + saveAnswer);
    auto copy = std::make_unique<IRDevice>();
    ASSERT_EQ(ReadIRDevice(saveAnswer, *copy), IRReadResult::Read);
    EXPECT_EQ(copy->Header.IRUID, "202703051407095");
    EXPECT_EQ(copy->FuncCount, 3);
    // Nothing set the save date yet: Save as writes it as it is.
    EXPECT_EQ(copy->Header.LastUpdate, "");
    EXPECT_EQ(FileLastUpdate(original), "");

    // Save sets today; a following Save as keeps it.
    form->mMoveDNClick();
    ASSERT_TRUE(form->mSaveClick());
    EXPECT_EQ(FileLastUpdate(saveAnswer), "2027-03-05");
    // The later clock shows which values a Save as renews. The id becomes 20280102030405 followed
    // by 5, while the date stays that of the last Save.
    form->UIDSource.Clock = [] { return IRClockTime{2028, 1, 2, 3, 4, 5}; };
    saveAnswer = folder.PathOf("later.cir");
    form->sSaveasClick();
    EXPECT_EQ(FileLastUpdate(saveAnswer), "2027-03-05");
    ASSERT_EQ(ReadIRDevice(saveAnswer, *copy), IRReadResult::Read);
    EXPECT_EQ(copy->Header.IRUID, "202801020304055");
    EXPECT_EQ(copy->Table[0].FuncName, "F1");
    EXPECT_FALSE(form->Modified());

    // A cancelled Save as changes nothing.
    saveAnswer.clear();
    const int before = saveDialogs;
    form->sSaveasClick();
    EXPECT_EQ(saveDialogs, before + 1);
    EXPECT_EQ(form->FileName(), folder.PathOf("later.cir"));
}

TEST_F(TfrmMainTest, HeaderOKOfAnOpenedFileMarksItModifiedAndSwapsTheDates)
{
    auto device = std::make_unique<IRDevice>();
    ResetIRDevice(*device);
    device->Header.MfgName = "Maker";
    device->Header.DeviceName = "TV";
    device->Header.Model = "M1";
    device->Header.IRUID = "77";
    // A write puts SaveDate into the file and a read brings it back as LastUpdate, so the opened
    // device shows 2026-01-01 as its last update.
    device->Header.SaveDate = "2026-01-01";
    const std::string path = folder.PathOf("dated.cir");
    ASSERT_TRUE(SaveIRDevice(path, *device));
    Open(path);
    EXPECT_EQ(form->HeaderLabel(4)->text(), QStringLiteral("2026-01-01"));

    form->mHeaderClick();
    auto& header = form->HeaderDialog();
    EXPECT_EQ(header.lbFileName->text().toStdString(), path);
    EXPECT_EQ(header.lbLastModify->text(), QStringLiteral("2026-01-01"));
    EXPECT_EQ(header.edMfgName->text(), QStringLiteral("Maker"));
    // The fields are unchanged, yet OK marks the device modified and takes over the two dates from
    // the dialog's labels.
    header.btOKClick();
    EXPECT_FALSE(header.isVisible());
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(form->Action("sSave")->isEnabled());
    // "Created Data" (the start day) becomes the last update, the shown last update the date
    // the next write puts into the file.
    EXPECT_EQ(form->Device().Header.LastUpdate, header.lbCrDate->text().toStdString());
    EXPECT_EQ(form->Device().Header.SaveDate, "2026-01-01");
    EXPECT_EQ(form->HeaderLabel(4)->text(), QStringLiteral("2026-01-01"));
    saveAnswer = folder.PathOf("copy.cir");
    form->sSaveasClick();
    EXPECT_EQ(FileLastUpdate(saveAnswer), "2026-01-01");
}

TEST_F(TfrmMainTest, OpenAsksTheQuestionOfNewAndACancelledSaveCancelsIt)
{
    MessageBoxScript boxes;
    New();
    Add("Mute");
    ASSERT_TRUE(form->Modified());
    const std::string path = DeviceFile(folder, "three.cir", 3);
    boxes.Answer(mb::IdYes);
    saveAnswer.clear();
    // The queued Yes leads to the save dialog, which is cancelled, so the chosen file is not
    // opened and the untitled device stays.
    Open(path);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "File is not save,save it?");
    EXPECT_EQ(boxes.Calls()[0].caption, "Warning");
    EXPECT_EQ(boxes.Calls()[0].flags, mb::MbYesNo | mb::MbIconQuestion);
    EXPECT_EQ(form->FileName(), "Untitle.cir");
    EXPECT_EQ(form->Device().FuncCount, 2);

    boxes.Answer(mb::IdNo);
    Open(path);
    EXPECT_EQ(form->FileName(), path);
    EXPECT_EQ(form->Device().FuncCount, 3);
    EXPECT_FALSE(form->Modified());
}

TEST_F(TfrmMainTest, MovingAFunctionSwapsAllItsFieldsAndTheSelectionFollows)
{
    const std::string path = DeviceFile(folder, "three.cir", 3, 2);
    Open(path);
    // Row 2 is index 1, the middle one, so both directions are open. Moving down swaps F1 with the
    // empty third entry.
    form->IRListSelectCell(0, 2);
    EXPECT_TRUE(form->Action("sMoveUP")->isEnabled());
    EXPECT_TRUE(form->Action("sMoveDN")->isEnabled());
    form->mMoveDNClick();
    EXPECT_EQ(form->CurFunc(), 2);
    EXPECT_EQ(form->IRList()->currentRow(), 2);
    EXPECT_EQ(form->Device().Table[2].FuncName, "F1");
    EXPECT_EQ(form->Device().Table[2].IRData, "00010002");
    EXPECT_EQ(form->Device().Table[1].FuncName, "None");
    EXPECT_EQ(form->IRList()->item(1, 1)->text(), QStringLiteral("0"));
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(form->Action("sSave")->isEnabled());
    EXPECT_FALSE(form->Action("sMoveDN")->isEnabled());
    // Up twice goes from index 2 to 0: first past None, giving F0, F1, None, and then past F0,
    // giving F1, F0, None.
    form->mMoveUPClick();
    form->mMoveUPClick();
    EXPECT_EQ(form->CurFunc(), 0);
    EXPECT_EQ(form->Device().Table[0].FuncName, "F1");
    EXPECT_EQ(form->Device().Table[1].FuncName, "F0");
    EXPECT_FALSE(form->Action("sMoveUP")->isEnabled());
    EXPECT_EQ(form->StatusPanel(2)->text(), QStringLiteral("Functions 1/3"));
}

}  // namespace

namespace {

// The items of a menu as "text|shortcut", separators as "-".
std::vector<std::string> MenuItems(QMenu* menu)
{
    // The text keeps its & marks, so the expected lists also fix the access keys. A submenu
    // appears by its title alone.
    std::vector<std::string> items;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            items.push_back("-");
            continue;
        }
        std::string item = action->text().toStdString();
        if (!action->shortcut().isEmpty()) {
            item += "|" + action->shortcut().toString().toStdString();
        }
        items.push_back(item);
    }
    return items;
}

// Finds a submenu by its exact title and returns nullptr when there is none. MenuItems uses its
// argument unchecked, so a title given here has to exist before the result is passed on.
QMenu* SubMenu(QMenu* menu, const char* title)
{
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr && action->text() == QLatin1String(title)) {
            return action->menu();
        }
    }
    return nullptr;
}

TEST_F(TfrmMainTest, TheMenusHoldTheCommandsWithTheirKeys)
{
    using Items = std::vector<std::string>;
    const QList<QAction*> bar = form->menuBar()->actions();
    ASSERT_EQ(bar.size(), 5);
    const struct {
        const char* title;
        Items items;
    } menus[] = {
        {"&File", {"&New|Ctrl+N", "&Load|Ctrl+L", "-", "&Save|Ctrl+S", "Save &as", "-", "&Exit|Ctrl+Q"}},
        {"&Database",
         {"&Header Detail|F2", "-", "Add &New Function|Ins", "&Remove Function|Del", "&Function Detail", "-",
          "&Learning|F5", "Learning Long IR|F6", "-", "IR Emluator|F8"}},
        {"Sort", {"Move UP|F9", "Move Down|F10"}},
        {"Communication", {"Serial Port", "Baud", "Open Serial Port"}},
        {"Help", {"About"}},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bar[i]->text().toStdString(), menus[i].title);
        EXPECT_EQ(MenuItems(bar[i]->menu()), menus[i].items) << menus[i].title;
    }
    QMenu* communication = bar[3]->menu();
    const Items ports = MenuItems(SubMenu(communication, "Serial Port"));
    ASSERT_EQ(ports.size(), 5u);
    // The entries are named from 1 but stored from 0. rfind with position 0 tests only the start
    // of the text, so a device name after COMn does not matter.
    for (int n = 1; n <= 4; ++n) {
        // "COMn", followed by its device when the port-name rule finds one.
        EXPECT_EQ(ports[static_cast<std::size_t>(n - 1)].rfind("COM" + std::to_string(n), 0), 0u) << ports[n - 1];
    }
    EXPECT_EQ(ports[4], "Other port...");
    EXPECT_EQ(MenuItems(SubMenu(communication, "Baud")),
              (Items{"1200", "2400", "4800", "9600", "19200", "38400", "115200"}));
    EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("COM11"))->isChecked());
    EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("N1152001"))->isChecked());
}

// The toolbar's commands with their tooltips, in the toolbar's order.
const std::vector<std::pair<std::string, std::string>> kToolBarTips = {
    {"mNew", "Build new IR database [Ctrn +N]"},
    {"mOpen", "Open IR database [Ctrl+L]"},
    {"mSave", "Save IR to database [Ctrl+S]"},
    {"mHeader", "Database Header  [F2]"},
    {"mAddFunc", "Add new function [Ins]"},
    {"mDelFunc", "Remove function [Del]"},
    {"mDetail", "IR detail"},
    {"mMoveUP", "Move UP  [F9]"},
    {"mMoveDN", "Move Down [F10]"},
    {"mLearn", "Learning [F5]"},
    {"mLongIRLearn", "Long IR Learning [F6]"},
    {"mPlay", "IR Emluator [F8]"},
    {"mOpenCom", "Open Serial Port"},
    {"mAbout", "About Gorvath"},
};

// Leaves out the separators, so position i here matches entry i of the tooltip list. The toolbar
// has to exist under this object name, as the lookup is used unchecked.
std::vector<QAction*> ToolBarActions(const TfrmMain& form)
{
    std::vector<QAction*> actions;
    for (QAction* action : form.findChild<QToolBar*>(QStringLiteral("ToolBar1"))->actions()) {
        if (!action->isSeparator()) {
            actions.push_back(action);
        }
    }
    return actions;
}

TEST_F(TfrmMainTest, TheToolBarShowsIconsFromTheDesktopThemeAndKeepsItsTooltips)
{
    EXPECT_EQ(form->findChild<QToolBar*>(QStringLiteral("ToolBar1"))->toolButtonStyle(), Qt::ToolButtonIconOnly);
    const std::vector<QAction*> actions = ToolBarActions(*form);
    ASSERT_EQ(actions.size(), kToolBarTips.size());
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const QAction* action = actions[i];
        SCOPED_TRACE(action->objectName().toStdString());
        EXPECT_EQ(action->objectName().toStdString(), kToolBarTips[i].first);
        EXPECT_EQ(action->toolTip().toStdString(), kToolBarTips[i].second);
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_FALSE(action->icon().pixmap(QSize(24, 24)).isNull());
        const QString name = ircodes::ui::ToolBarThemeName(action->objectName());
        // An icon from the theme carries its theme name, and a drawn one has no name. Which of
        // them is expected depends on the theme the test runs under, so both are allowed for.
        EXPECT_EQ(action->icon().name(), !name.isEmpty() && QIcon::hasThemeIcon(name) ? name : QString());
    }
}

TEST(GorvathToolBar, TheDesktopsThemeGivesTheStandardPicturesAndStaysAsItIs)
{
    testsupport::EnsureGuiApplication();
    // A desktop whose theme has the standard names (the set-up installs one).
    const testsupport::ScopedIconTheme theme(QStringLiteral("Adwaita"));
    ASSERT_TRUE(QIcon::hasThemeIcon(QStringLiteral("document-open"))) << "the set-up installs the icon theme";
    // Built after the theme is set, so that its icons are chosen under it.
    TfrmMain form;
    int themed = 0;
    for (const QAction* action : ToolBarActions(form)) {
        SCOPED_TRACE(action->objectName().toStdString());
        const QString name = ircodes::ui::ToolBarThemeName(action->objectName());
        EXPECT_EQ(action->icon().name(), QIcon::hasThemeIcon(name) ? name : QString());
        themed += action->icon().name().isEmpty() ? 0 : 1;
    }
    // Ten commands have a theme name. Without this lower limit the loop would also pass if the
    // theme supplied no icon at all.
    EXPECT_GE(themed, 8);
    // The move commands are drawn: the themes' arrows are pale outlines.
    EXPECT_EQ(ircodes::ui::ToolBarThemeName(QStringLiteral("mMoveUP")), "");
    EXPECT_EQ(ircodes::ui::ToolBarThemeName(QStringLiteral("mMoveDN")), "");
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("Adwaita"));
}

TEST(GorvathToolBar, EveryEnabledButtonLooksPlainlyDifferentFromItsDisabledSelf)
{
    testsupport::EnsureGuiApplication();
    // The empty name stands for running without an icon theme, so the drawn icons are compared as
    // well as the theme's.
    for (const QString& themeName : {QString(), QStringLiteral("Adwaita")}) {
        const testsupport::ScopedIconTheme theme(themeName);
        TfrmMain form;
        auto* bar = form.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
        for (QAction* action : ToolBarActions(form)) {
            SCOPED_TRACE(themeName.toStdString() + " " + action->objectName().toStdString());
            // The tool button as it is painted, enabled and disabled.
            EXPECT_GE(testsupport::ActionButtonLookDifference(bar, action), testsupport::kPlainlyDifferent);
        }
    }
}

TEST(GorvathToolBar, WithoutAnIconThemeEveryButtonHasItsDrawnIcon)
{
    testsupport::EnsureGuiApplication();
    // The braces matter: with round ones, none(QString()) would declare a function and no theme
    // would be set.
    const testsupport::ScopedIconTheme none{QString()};
    {
        TfrmMain form;
        const std::vector<QAction*> actions = ToolBarActions(form);
        ASSERT_EQ(actions.size(), kToolBarTips.size());
        for (const QAction* action : actions) {
            SCOPED_TRACE(action->objectName().toStdString());
            EXPECT_FALSE(action->icon().isNull());
            EXPECT_FALSE(action->icon().pixmap(QSize(24, 24)).isNull());
            EXPECT_TRUE(action->icon().name().isEmpty());
        }
    }
    // No other theme was put in place of the program's.
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("no-such-theme"));
}

TEST(GorvathToolBar, UnderAThemeThatCannotDrawThemEveryButtonShowsItsPicture)
{
    testsupport::EnsureGuiApplication();
    QStringList names;
    for (const auto& [command, tip] : kToolBarTips) {
        // Commands without a theme name, such as the two moves, are left out, so 10 of the 14
        // remain.
        if (const QString name = ircodes::ui::ToolBarThemeName(QString::fromStdString(command)); !name.isEmpty()) {
            names << name;
        }
    }
    ASSERT_EQ(names.size(), 10);
    for (const auto kind : testsupport::kHostileThemes) {
        const testsupport::HostileIconTheme theme(kind, names);
        TfrmMain form;
        form.show();
        auto* bar = form.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
        ASSERT_EQ(bar->iconSize(), QSize(24, 24));
        for (QAction* action : ToolBarActions(form)) {
            SCOPED_TRACE(std::string(testsupport::HostileIconTheme::KindName(kind)) + " " +
                         action->objectName().toStdString());
            const QString name = ircodes::ui::ToolBarThemeName(action->objectName());
            if (!name.isEmpty()) {
                // Only the theme with broken pictures claims to have the names. So a true
                // hasThemeIcon does not mean that the picture can be drawn, and the window has to
                // fall back to its own.
                EXPECT_EQ(QIcon::hasThemeIcon(name), kind == testsupport::HostileIconTheme::Kind::BrokenPictures);
            }
            // The button as it is painted, enabled and disabled, shows its picture.
            EXPECT_GE(testsupport::ActionPicturePixels(bar, action, true), testsupport::kVisiblePicture);
            EXPECT_GE(testsupport::ActionPicturePixels(bar, action, false), testsupport::kVisiblePicture);
            EXPECT_TRUE(action->icon().name().isEmpty());
        }
    }
}

TEST_F(TfrmMainTest, ASpeedChosenWhileOpenTakesEffectAtOnce)
{
    testsupport::PtyPeer peer;
    form->ChoosePortPath(peer.SlavePath());
    form->mOpenComClick();
    ASSERT_TRUE(form->Link().IsOpen());
    EXPECT_EQ(peer.CurrentRate(), 115200u);
    // trigger works like a click on the menu item, and the peer sees the new rate without the port
    // being reopened.
    form->findChild<QAction*>(QStringLiteral("N96001"))->trigger();
    EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("N96001"))->isChecked());
    EXPECT_FALSE(form->findChild<QAction*>(QStringLiteral("N1152001"))->isChecked());
    EXPECT_EQ(peer.CurrentRate(), 9600u);
    // Closed and opened again, the line keeps the chosen speed.
    form->mOpenComClick();
    form->mOpenComClick();
    ASSERT_TRUE(form->Link().IsOpen());
    EXPECT_EQ(peer.CurrentRate(), 9600u);
}

}  // namespace

namespace {

// Counts the CPU time used by all threads of the process, not the time that passed. 1 s and
// 500000000 ns give 1500 ms.
long long ProcessCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Delivers queued events while waiting. The sleep keeps the loop from using much CPU itself, which
// the check for a spinning thread below relies on.
void PumpFor(int ms)
{
    const platform::serial::Deadline deadline(ms);
    while (!deadline.Passed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST_F(TfrmMainTest, ALearnerThatHangsUpShowsThePortLostWithoutSpinningAndOpensAgain)
{
    Open(DeviceFile(folder, "one.cir", 1));
    auto peer = std::make_unique<testsupport::PtyPeer>();
    const std::string path = peer->SlavePath();
    form->ChoosePortPath(path);
    form->mOpenComClick();
    ASSERT_TRUE(form->Link().IsOpen());
    ASSERT_TRUE(form->Action("mLearn")->isEnabled());

    peer->HangUp();
    const platform::serial::Deadline deadline(5000);
    // The loss reaches the window through the event loop, so the wait has to pump it; the deadline
    // turns an unnoticed hang-up into a failed check instead of an endless loop.
    while (form->Link().IsOpen() && !deadline.Passed()) {
        PumpFor(20);
    }
    EXPECT_FALSE(form->Link().IsOpen()) << "the hang-up went unnoticed";
    EXPECT_EQ(form->StatusPanel(1)->text().toStdString(), path + " Lost");
    EXPECT_EQ(form->StatusPanel(1)->styleSheet(), QStringLiteral("color: red;"));
    EXPECT_FALSE(form->Action("mOpenCom")->isChecked());
    EXPECT_FALSE(form->Action("mLearn")->isEnabled());
    EXPECT_FALSE(form->Action("mPlay")->isEnabled());
    // Neither of the link's threads keeps looking at the dead line.
    const long long cpuBefore = ProcessCpuMs();
    PumpFor(2000);
    // One thread spinning through the 2000 ms would use about that much CPU time; the limit of 200
    // ms allows a tenth of it.
    EXPECT_LT(ProcessCpuMs() - cpuBefore, 200);

    // The learner is back: the port opens again and the panel says it is ready.
    testsupport::PtyPeer back;
    // With the port closed, a new choice shows in the panel at once, unlike a choice made while it
    // is open.
    form->ChoosePortPath(back.SlavePath());
    EXPECT_EQ(form->StatusPanel(1)->text().toStdString(), back.SlavePath() + " Closed");
    form->mOpenComClick();
    ASSERT_TRUE(form->Link().IsOpen());
    EXPECT_EQ(form->StatusPanel(1)->text().toStdString(), back.SlavePath() + " Ready");
    EXPECT_TRUE(form->Action("mLearn")->isEnabled());
}

TEST_F(TfrmMainTest, ALineThatGoesTakesTheLearnersConnectedTextWithIt)
{
    Open(DeviceFile(folder, "one.cir", 1));
    // Both ways of losing the line run on the same window, so the second round also shows that the
    // learner can be connected again after a hang-up.
    for (const bool pulled : {true, false}) {
        SCOPED_TRACE(pulled ? "line pulled" : "closed by the user");
        auto peer = std::make_unique<testsupport::PtyPeer>();
        const std::string path = peer->SlavePath();
        form->ChoosePortPath(path);
        form->Action("mOpenCom")->trigger();
        ASSERT_TRUE(form->Link().IsOpen());
        peer->Send({0x0F});
        const platform::serial::Deadline connected(5000);
        while (form->StatusPanel(0)->text().isEmpty() && !connected.Passed()) {
            PumpFor(10);
        }
        ASSERT_EQ(form->StatusPanel(0)->text(), QStringLiteral("  Qolm Connected"));
        if (pulled) {
            peer->HangUp();
            const platform::serial::Deadline lost(5000);
            while (form->Link().IsOpen() && !lost.Passed()) {
                PumpFor(10);
            }
            ASSERT_FALSE(form->Link().IsOpen());
            EXPECT_EQ(form->StatusPanel(1)->text().toStdString(), path + " Lost");
        } else {
            form->Action("mOpenCom")->trigger();
            ASSERT_FALSE(form->Link().IsOpen());
            EXPECT_EQ(form->StatusPanel(1)->text().toStdString(), path + " Closed");
        }
        EXPECT_EQ(form->StatusPanel(0)->text(), QString()) << "the learner is shown connected without a line";
    }
}

}  // namespace
