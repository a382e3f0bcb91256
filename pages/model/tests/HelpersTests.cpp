/*
 * Exercises the free helpers around the page model: the text of a shown error record, the file
 * test, the lists of open documents and the undo request to the active canvas. The list and undo
 * helpers find their data through the shell that the fixture installs with SetDesignerShell, so
 * the tests steer them by changing the fake shell's fields. Message boxes take their answer from a
 * script that must exist before Show is called.
 */
#include "pages/model/DesignerShell.h"
#include "pages/model/Iexception.h"

#include "PageModelFixture.h"
#include "tests/support/MessageBoxScript.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace pages::model {
namespace {

using HelpersTest = testing::PageModelTest;

TEST_F(HelpersTest, ShowPutsMessageAndLocationOnTwoLines)
{
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    Iexception("the valus is incorrect", "CDeviceSize::update_screensize()").Show();

    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "the valus is incorrect\r\n loacation: CDeviceSize::update_screensize()");
    EXPECT_EQ(boxes.Calls()[0].caption, "Paldrin");
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOk | platform::ui::MbIconExclamation);
}

TEST_F(HelpersTest, ShowOfAnEmptyRecordStillShows)
{
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    Iexception("", "").Show();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "\r\n loacation: ");
}

TEST_F(HelpersTest, FileExistsForFilesAndFoldersOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    std::ofstream(folder + "/a.png") << "x";
    EXPECT_TRUE(FileExists(folder + "/a.png"));
    EXPECT_TRUE(FileExists(folder));
    EXPECT_FALSE(FileExists(folder + "/b.png"));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(HelpersTest, PageListsFollowTheDocumentList)
{
    // "Main" and "main" must both survive in the order given: names are neither sorted nor merged
    // by case. The entry flagged false stays in the document list but drops out of the page list.
    shell.documents = {{"Main", true}, {"Popup", false}, {"main", true}, {"Setup", true}};
    EXPECT_EQ(ListDocumentNames(), (std::vector<std::string>{"Main", "Popup", "main", "Setup"}));
    EXPECT_EQ(ListPageNames(), (std::vector<std::string>{"Main", "main", "Setup"}));
    // A chooser leaves out the own name only, compared exactly.
    EXPECT_EQ(NamesExcept(ListPageNames(), "Main"), (std::vector<std::string>{"main", "Setup"}));

    shell.documents = {{"Popup", false}};
    EXPECT_TRUE(ListPageNames().empty());

    SetDesignerShell(nullptr);
    EXPECT_TRUE(ListDocumentNames().empty());
}

TEST_F(HelpersTest, PushUndoOnActiveViewReachesTheActiveCanvas)
{
    PushUndoOnActiveView();
    EXPECT_EQ(view.undoPoints, 1);
    // With no active canvas the request is dropped, so the count stays at 1.
    shell.activeView = nullptr;
    PushUndoOnActiveView();
    EXPECT_EQ(view.undoPoints, 1);
}

}  // namespace
}  // namespace pages::model
