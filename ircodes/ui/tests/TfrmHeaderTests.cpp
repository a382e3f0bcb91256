/*
 * Drives the main form and its header, detail and about dialogs by calling their click handlers
 * directly, then checks the device held in memory, the grid, the labels and the enabled actions.
 * The fixture gives each test a new form with a fixed clock and random number, and dialogs that do
 * not block. A test first calls the handler that opens a dialog, then fills its fields, then calls
 * its OK or Cancel handler. Message boxes are answered from a script that must be set up before
 * the call that raises them.
 */
#include "ircodes/model/IRDeviceFile.h"
#include "ircodes/ui/TfrmHeader.h"
#include "ircodes/ui/TfrmMain.h"

#include "tests/support/GuiApplication.h"
#include "tests/support/MessageBoxScript.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ircodes::model;
using ircodes::ui::TfrmMain;
using testsupport::MessageBoxScript;
namespace mb = platform::ui;

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is built, so this comes before
        // the form.
        testsupport::EnsureGuiApplication();
        form = std::make_unique<TfrmMain>();
        // With the clock and the random number fixed, the identifier of a new file is known in
        // advance and can be compared as a whole.
        form->UIDSource.Clock = [] { return IRClockTime{2027, 3, 5, 14, 7, 9}; };
        form->UIDSource.Random2To99 = [] { return 99; };
        // Showing the dialog without a modal loop lets mNewClick and the like return at once, so
        // the test can go on to fill in the dialog and press its buttons.
        form->RunModal = [](QDialog& dialog) { dialog.show(); };
    }
    // Fills the edits only; the device's header does not change until btOKClick accepts them.
    void TypeHeader(const char* maker, const char* device, const char* model)
    {
        auto& header = form->HeaderDialog();
        header.edMfgName->setText(QString::fromUtf8(maker));
        header.edDeviceName->setText(QString::fromUtf8(device));
        header.edModel->setText(QString::fromUtf8(model));
    }
    std::unique_ptr<TfrmMain> form;
};

// One refused header: the three names typed and the message expected for the first blank one among
// them.
struct BlankCase {
    const char* maker;
    const char* device;
    const char* model;
    const char* message;
};

TEST_F(DialogTest, HeaderRefusesBlankNamesInOrderAndKeepsNamesWithBlanks)
{
    form->mNewClick();
    EXPECT_TRUE(form->IsNewFile());
    // The second case leaves all three names blank but expects only the maker's message, which
    // fixes the order of the checks. The last shows that a tab counts as blank too.
    const BlankCase cases[] = {
        {"   ", "TV", "M1", "Please input the Mfg.Name!"},
        {"", "", "", "Please input the Mfg.Name!"},
        {"Maker", " ", "M1", "Please input the Device Name!"},
        {"Maker", "TV", "\t", "Please input the Model!"},
    };
    for (const auto& c : cases) {
        MessageBoxScript boxes;
        boxes.Answer(mb::IdOk);
        TypeHeader(c.maker, c.device, c.model);
        form->HeaderDialog().btOKClick();
        ASSERT_EQ(boxes.Calls().size(), 1u) << c.message;
        EXPECT_EQ(boxes.Calls()[0].text, c.message);
        EXPECT_EQ(boxes.Calls()[0].caption, "Error");
        EXPECT_TRUE(form->IsNewFile());
        // A refused OK must store nothing, not even the names that were filled in, and the file
        // stays new for the next case.
        EXPECT_TRUE(form->Device().Header.MfgName.empty());
    }
    // The blanks around the maker's name are kept here, unlike those of function names, which the
    // detail dialog trims.
    TypeHeader(" Maker ", "TV", "M1");
    form->HeaderDialog().meCommon->setPlainText(QStringLiteral("one\ntwo"));
    form->HeaderDialog().btOKClick();
    EXPECT_FALSE(form->IsNewFile());
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(form->Device().Header.MfgName, " Maker ");
    // The line break typed as "\n" is stored as "\r\n".
    EXPECT_EQ(form->Device().Header.Common, "one\r\ntwo");
    // The clock's 2027, 03, 05, 14, 07 and 09 followed by the random 99 give 2027030514070999.
    EXPECT_EQ(form->Device().Header.IRUID, "2027030514070999");
    // "Created Data" is the day the program started; OK stores it as the last update.
    EXPECT_EQ(form->Device().Header.LastUpdate, form->HeaderDialog().lbCrDate->text().toStdString());
    EXPECT_EQ(form->HeaderLabel(0)->text(), QStringLiteral(" Maker "));
    EXPECT_TRUE(form->Action("mAddFunc")->isEnabled());
    EXPECT_TRUE(form->Action("sNewFunc")->isEnabled());
    EXPECT_EQ(form->FileName(), "Untitle.cir");
}

TEST_F(DialogTest, CancelOfANewFilesHeaderDropsIt)
{
    form->mNewClick();
    form->HeaderDialog().btCancelClick();
    EXPECT_FALSE(form->IsNewFile());
    EXPECT_FALSE(form->Modified());
    EXPECT_EQ(form->FileName(), "");
    EXPECT_FALSE(form->Action("mAddFunc")->isEnabled());
    EXPECT_FALSE(form->Action("sSaveas")->isEnabled());
    EXPECT_EQ(form->windowTitle().toStdString(), "Gorvath v2.3" + std::string(9, ' ') + " - ");
}

TEST_F(DialogTest, TheHeaderCloseBoxDropsANewFileAsCancelDoes)
{
    form->mNewClick();
    TypeHeader("Maker", "TV", "M1");
    form->HeaderDialog().btOKClick();
    form->mAddFuncClick();
    form->DetailDialog().edFuncName->setText(QStringLiteral("Mute"));
    form->DetailDialog().btOKClick();
    // A new file already holds one record, so one added function makes two.
    ASSERT_EQ(form->Device().FuncCount, 2);
    ASSERT_TRUE(form->Action("mSave")->isEnabled());

    // The clock stands still, so only a different random number can tell the second file's
    // identifier from the first's.
    form->UIDSource.Random2To99 = [] { return 5; };
    MessageBoxScript boxes;
    boxes.Answer(mb::IdNo);
    form->mNewClick();
    ASSERT_TRUE(form->HeaderDialog().isVisible());
    // Closes the window itself instead of calling btCancelClick, so the close path has to drop the
    // file on its own.
    form->HeaderDialog().close();
    EXPECT_FALSE(form->HeaderDialog().isVisible());
    EXPECT_FALSE(form->IsNewFile());
    // The new file is dropped as by Cancel: no file is open, its grid is hidden and the file
    // commands are off, so it is saved nowhere with the identifier of the file before it.
    EXPECT_EQ(form->FileName(), "");
    EXPECT_FALSE(form->Modified());
    EXPECT_TRUE(form->IRList()->isHidden());
    for (const char* name : {"mSave", "sSave", "sSaveas", "mAddFunc", "sHeaderDetail", "mDelFunc", "mDetail"}) {
        EXPECT_FALSE(form->Action(name)->isEnabled()) << name;
    }
    EXPECT_EQ(form->windowTitle().toStdString(), "Gorvath v2.3" + std::string(9, ' ') + " - ");
}

TEST_F(DialogTest, DetailAddsAndRenamesTrimmedNames)
{
    form->mNewClick();
    TypeHeader("Maker", "TV", "M1");
    form->HeaderDialog().btOKClick();
    auto& detail = form->DetailDialog();

    form->mAddFuncClick();
    EXPECT_TRUE(detail.AddMode);
    // The edit starts with a single blank, so OK without typing is refused: the name is empty once
    // trimmed.
    EXPECT_EQ(detail.edFuncName->text(), QStringLiteral(" "));
    MessageBoxScript boxes;
    boxes.Answer(mb::IdOk);
    detail.btOKClick();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Function name can not empty!");
    EXPECT_EQ(boxes.Calls()[0].caption, "Error!");
    EXPECT_EQ(form->Device().FuncCount, 1);

    // The refusal left the dialog in add mode, so a second OK with a real name still adds the
    // record.
    detail.edFuncName->setText(QStringLiteral("  Volume Up  "));
    detail.btOKClick();
    EXPECT_FALSE(detail.AddMode);
    ASSERT_EQ(form->Device().FuncCount, 2);
    const IRRecord& added = form->Device().Table[1];
    EXPECT_EQ(added.FuncName, "Volume Up");
    EXPECT_EQ(added.IRLength, 0);
    EXPECT_EQ(added.VerifyCode, "None");
    EXPECT_EQ(added.crDate, "");
    EXPECT_EQ(form->IRList()->rowCount(), 2);
    EXPECT_EQ(form->IRList()->item(1, 0)->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(form->HeaderLabel(3)->text(), QStringLiteral("2"));

    // Selects the record the new file began with, named "None"; with AddMode now off, OK renames
    // it instead of adding another.
    form->IRListSelectCell(0, 1);
    form->mDetailClick();
    EXPECT_EQ(detail.lbIndex->text(), QStringLiteral("0"));
    EXPECT_EQ(detail.edFuncName->text(), QStringLiteral("None"));
    detail.edFuncName->setText(QStringLiteral(" Power "));
    detail.btOKClick();
    EXPECT_EQ(form->Device().Table[0].FuncName, "Power");
    EXPECT_EQ(form->IRList()->item(0, 0)->text(), QStringLiteral("Power"));
}

// The texts are compared exactly, including the blank that ends the title.
TEST_F(DialogTest, AboutNamesTheProgramAndItsSystem)
{
    form->mAboutClick();
    EXPECT_EQ(form->AboutBox().windowTitle(), QStringLiteral("About Gorvath "));
    EXPECT_EQ(form->AboutBox().VersionLine->text(), QStringLiteral("Version 2.3    for  Linux"));
}

}  // namespace
