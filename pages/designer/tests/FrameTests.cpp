// The main frame's project flows: save-all, resave-all, closing the project and the program
// with their questions, the removal of a never-saved new project folder, and the transfer
// command's question.

#include "pages/designer/tests/DesignerFixture.h"
#include "tests/support/FolderListing.h"

#include <QKeyEvent>

#include <filesystem>
#include <fstream>
#include <map>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::IdCancel;
using platform::ui::IdNo;
using platform::ui::IdOk;
using platform::ui::IdYes;

// Drives the main frame over a two-page project opened from a fixture folder, and checks the
// results on disk, in the model and in the message boxes shown. Tests dirty a page with a real key
// press, script the answers to the questions they expect, run a frame command, then compare the
// project file, the exported pictures and the modified marks. Answers go into the box script
// before the command that asks, because the command returns only once its question is answered.
// Parameterized suites derived from this fixture run the closing and transfer questions once per
// possible answer.
class FrameTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        projectFolder = OpenFixture();
    }

    // An arrow key on a selected widget of the page: the page is modified.
    void ModifyPage(size_t page)
    {
        CPaldrinView* view = Activate(page);
        view->SelectAll();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Right);
        ASSERT_TRUE(view->IsPageModified());
    }

    // The path is relative to the fixture's temporary folder, so it goes through `folder`'s
    // methods or `PathOf`, unlike `projectFolder`, which is handed to the filesystem calls as it
    // is.
    std::string WidgetFile(const std::string& name) const { return "project/Widget_img/" + name; }

    std::string projectFolder;
    testsupport::MessageBoxScript boxes;
};

TEST_F(FrameTest, SaveAllWithoutAStartPageWarnsAndWritesNothing)
{
    model::Project().startPageName.clear();
    ModifyPage(0);
    const std::string before = ProjectXml();
    boxes.Answer(IdOk);
    EXPECT_FALSE(frame->SaveAll());
    // Asserted rather than expected, since the next lines index the first call and must not run on
    // an empty list.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Warning:Homepage is not specified.\r\nPlease set the homepage before saving.");
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOk | platform::ui::MbIconExclamation);
    EXPECT_EQ(ProjectXml(), before);
    EXPECT_TRUE(fs::is_empty(folder.PathOf("project/Widget_img")));
    EXPECT_TRUE(View(0)->IsPageModified());
}

TEST_F(FrameTest, AnEmptyWidgetFolderExportsEveryPageAndTheProjectFileIsWritten)
{
    int historiesCleared = 0;
    for (CPaldrinView* view : frame->Views()) {
        view->onClearHistory = [&historiesCleared](CPaldrinView&) { ++historiesCleared; };
    }
    // The placeholder text makes sure that the attributes searched for below can only come from
    // this save.
    folder.WriteFile("project/Project.xml", "old");
    EXPECT_TRUE(frame->SaveAll());
    for (const char* name : {"DFCForm_1.png", "DFCForm_5.png", "Big_2_normal.png", "Lone_6_press.png"}) {
        EXPECT_TRUE(folder.Exists(WidgetFile(name))) << name;
    }
    const std::string written = ProjectXml();
    EXPECT_NE(written.find("StartForm=\"Home\""), std::string::npos);
    EXPECT_NE(written.find("Name=\"Second\""), std::string::npos);
    EXPECT_EQ(historiesCleared, 2);
    EXPECT_EQ(frame->m_nSavePageTotal, 2);
    EXPECT_EQ(frame->m_nSavePagesDone, 2);
    // The progress window closes by itself once every page is done.
    EXPECT_TRUE(QTest::qWaitFor([] { return !model::Designer().m_progressWindowUp; }, 10000));
}

TEST_F(FrameTest, AFilledWidgetFolderExportsOnlyTheModifiedPages)
{
    // One unrelated file is enough to make the widget folder count as filled. Only page 1 is then
    // exported: its DFCForm_5.png appears, while DFCForm_1.png of the untouched page 0 does not.
    folder.WriteFile(WidgetFile("keep.txt"), "x");
    ModifyPage(1);
    EXPECT_TRUE(frame->SaveAll());
    EXPECT_TRUE(folder.Exists(WidgetFile("DFCForm_5.png")));
    EXPECT_FALSE(folder.Exists(WidgetFile("DFCForm_1.png")));
    EXPECT_FALSE(View(1)->IsPageModified());
    EXPECT_FALSE(Document(1)->IsModified());
}

TEST_F(FrameTest, AFailedProjectFileWriteKeepsTheModifiedMarks)
{
    fs::remove(folder.PathOf("project/Project.xml"));
    // A folder that is not empty takes the place of the project file, so no file can be written at
    // that path. The real file has to go first, because a file cannot be the parent of "blocked".
    folder.MakeFolder("project/Project.xml/blocked");
    ModifyPage(0);
    boxes.Answer(IdOk);
    EXPECT_FALSE(frame->SaveAll());
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(View(0)->IsPageModified());
    // The progress window has to go down after a failed save too, not just after a complete one.
    EXPECT_TRUE(QTest::qWaitFor([] { return !model::Designer().m_progressWindowUp; }, 10000));
}

TEST_F(FrameTest, ResaveAllDeletesOnlyTheRegularFilesDirectlyInTheWidgetFolder)
{
    folder.WriteFile(WidgetFile("stale.png"), "old picture");
    folder.WriteFile(WidgetFile("sub/inner.txt"), "kept");
    const std::string target = folder.WriteFile("outside/target.txt", "not mine");
    fs::create_symlink(target, folder.PathOf(WidgetFile("link.png")));
    EXPECT_TRUE(frame->ResaveAll());
    EXPECT_FALSE(folder.Exists(WidgetFile("stale.png")));
    EXPECT_EQ(folder.ReadFile(WidgetFile("sub/inner.txt")), "kept");
    EXPECT_EQ(folder.ReadFile("outside/target.txt"), "not mine");
    // Looks at the link itself; a plain existence check would follow it and report on the target
    // instead.
    EXPECT_TRUE(fs::is_symlink(folder.PathOf(WidgetFile("link.png"))));
}

TEST_F(FrameTest, ResaveAllOverPlainFilesExportsEveryPageAgain)
{
    // This first save fills the folder and leaves no page modified, so the picture removed next
    // can only return if resaving exports unmodified pages as well. Nothing but plain files lies
    // in the folder here, so deleting them empties it.
    EXPECT_TRUE(frame->SaveAll());
    fs::remove(folder.PathOf(WidgetFile("DFCForm_1.png")));
    folder.WriteFile(WidgetFile("stale.png"), "old picture");
    EXPECT_TRUE(frame->ResaveAll());
    EXPECT_FALSE(folder.Exists(WidgetFile("stale.png")));
    EXPECT_TRUE(folder.Exists(WidgetFile("DFCForm_1.png")));
    EXPECT_TRUE(folder.Exists(WidgetFile("DFCForm_5.png")));
}

// What one answer must lead to: {IdNo, true, false} means that the project closes and its file
// keeps its old content, while {IdCancel, false, false} leaves both as they were.
struct CloseCase {
    int answer;
    bool closes;
    bool writes;
};

class CloseQuestionTest : public FrameTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestionTest, CloseProjectAsksAndFollowsTheAnswer)
{
    const CloseCase c = GetParam();
    ModifyPage(0);
    const std::string before = ProjectXml();
    boxes.Answer(c.answer);
    EXPECT_EQ(frame->CloseProject(), c.closes);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, platform::ui::AppStrings().Get(IdsCloseProjectQuestion));
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbYesNoCancel | platform::ui::MbIconQuestion);
    EXPECT_EQ(frame->DocumentList().empty(), c.closes);
    // Any difference in content counts as a write, so this relies on the fixture's file differing
    // from what a save of the nudged page produces.
    EXPECT_EQ(ProjectXml() != before, c.writes);
    EXPECT_EQ(model::Project().projectOpen, !c.closes);
    if (c.closes) {
        EXPECT_EQ(frame->CurrentMenuId(), 128);
        EXPECT_DOUBLE_EQ(model::Designer().m_zoom, 0.6);
    }
}

TEST_P(CloseQuestionTest, ClosingTheProgramAsksAndFollowsTheAnswer)
{
    const CloseCase c = GetParam();
    ModifyPage(0);
    const std::string before = ProjectXml();
    boxes.Answer(c.answer);
    // Qt's `close()` returns whether the window accepted the close event, so a cancelled question
    // shows up as false.
    EXPECT_EQ(frame->close(), c.closes);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, platform::ui::AppStrings().Get(IdsQuitQuestion));
    EXPECT_EQ(ProjectXml() != before, c.writes);
    EXPECT_TRUE(folder.Exists("project/Project.xml"));
}

// Three answers times two tests gives six runs.
INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestionTest,
                         ::testing::Values(CloseCase{IdYes, true, true}, CloseCase{IdNo, true, false},
                                           CloseCase{IdCancel, false, false}));

TEST_F(FrameTest, ClosingWithNothingModifiedLeavesTheProjectFileUntouched)
{
    const fs::path file = folder.PathOf("project/Project.xml");
    const auto written = fs::last_write_time(file);
    const std::string before = ProjectXml();
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(ProjectXml(), before);
    // The time catches a rewrite with identical content, which the text comparison above would
    // miss.
    EXPECT_EQ(fs::last_write_time(file), written);
}

TEST_F(FrameTest, AnOpenedFolderWithoutXmlStaysAsItIsAfterCloseProject)
{
    // With the XML gone the folder looks like a project that was never saved. It must still
    // survive, because `NoteProjectCreated` was not called for it.
    fs::remove(folder.PathOf("project/Project.xml"));
    folder.WriteFile("project/notes.txt", "mine");
    const auto before = testsupport::FolderSnapshot(projectFolder);
    EXPECT_TRUE(frame->CloseProject());
    EXPECT_EQ(testsupport::FolderSnapshot(projectFolder), before);
}

TEST_F(FrameTest, AnOpenedFolderWithoutXmlStaysAsItIsAfterClosingTheProgram)
{
    fs::remove(folder.PathOf("project/Project.xml"));
    folder.WriteFile("project/notes.txt", "mine");
    const auto before = testsupport::FolderSnapshot(projectFolder);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(testsupport::FolderSnapshot(projectFolder), before);
}

TEST_F(FrameTest, ANewProjectFolderNeverSavedIsRemovedWithoutFollowingLinks)
{
    fs::remove(folder.PathOf("project/Project.xml"));
    // Together with the missing XML, this turns the opened fixture into a new, never-saved
    // project, the one state in which closing removes the folder.
    frame->NoteProjectCreated(projectFolder);
    const std::string target = folder.WriteFile("outside/target.txt", "not mine");
    // The link points to a folder outside the project; a removal that descended through it would
    // delete target.txt.
    fs::create_symlink(folder.PathOf("outside"), folder.PathOf("project/Widget_img/linked"));
    EXPECT_TRUE(frame->CloseProject());
    EXPECT_FALSE(fs::exists(fs::symlink_status(projectFolder)));
    EXPECT_EQ(folder.ReadFile("outside/target.txt"), "not mine");
}

TEST_F(FrameTest, ANewProjectFolderHoldingAnXmlFileInAnyCaseStays)
{
    fs::remove(folder.PathOf("project/Project.xml"));
    frame->NoteProjectCreated(projectFolder);
    // Neither the name nor the case matches "Project.xml", so the folder is kept for holding an
    // XML file of whatever name, with the extension compared regardless of case.
    folder.WriteFile("project/PAGES.XML", "x");
    const auto before = testsupport::FolderSnapshot(projectFolder);
    EXPECT_TRUE(frame->CloseProject());
    EXPECT_EQ(testsupport::FolderSnapshot(projectFolder), before);
}

TEST_F(FrameTest, ANewProjectFolderOnceSavedStays)
{
    fs::remove(folder.PathOf("project/Project.xml"));
    frame->NoteProjectCreated(projectFolder);
    EXPECT_TRUE(frame->SaveAll());
    // Removing the file again leaves the earlier save as the only reason to keep the folder.
    fs::remove(folder.PathOf("project/Project.xml"));
    EXPECT_TRUE(frame->CloseProject());
    EXPECT_TRUE(fs::exists(projectFolder));
}

TEST_F(FrameTest, CloseRequestsAreRefusedWhileTheProgressWindowIsUp)
{
    model::Designer().m_progressWindowUp = true;
    EXPECT_FALSE(frame->close());
    // The flag lives in the shared designer state, so it is put back before the fixture is torn
    // down; while it is set, the frame refuses to close.
    model::Designer().m_progressWindowUp = false;
}

struct TransferCase {
    bool modified;
    int answer;  // 0: no question
    bool opens;
};

class TransferTest : public FrameTest, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(TransferTest, TheTransferCommandAsksToSaveModifiedPagesFirst)
{
    const TransferCase c = GetParam();
    int opened = 0;
    // The handler counts instead of opening a window, so `opened` tells whether the command got
    // past the question.
    frame->SetCommandHandler(ID_TRANSFER, [&opened] { ++opened; });
    if (c.modified) {
        ModifyPage(0);
        boxes.Answer(c.answer);
    }
    frame->Action(ID_TRANSFER)->trigger();
    EXPECT_EQ(opened, c.opens ? 1 : 0);
    if (c.modified) {
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, TransferSaveQuestion);
        // Only Yes saves. After No the transfer opens with the page still modified, and after
        // Cancel it does not open at all.
        EXPECT_EQ(View(0)->IsPageModified(), c.answer != IdYes);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, TransferTest,
                         ::testing::Values(TransferCase{false, 0, true}, TransferCase{true, IdYes, true},
                                           TransferCase{true, IdNo, true}, TransferCase{true, IdCancel, false}));

TEST_F(FrameTest, AnOpenTransferWindowIsOnlyRaised)
{
    int opened = 0;
    int raised = 0;
    frame->SetCommandHandler(ID_TRANSFER, [&opened] { ++opened; });
    frame->transferWindowOpen = [] { return true; };
    frame->raiseTransferWindow = [&raised] { ++raised; };
    // A modified page would normally bring up the save question; no answer is scripted, as an
    // already open window is just raised.
    ModifyPage(0);
    frame->OnTransfer();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(opened, 0);
}

TEST_F(FrameTest, SaveRunsSaveAll)
{
    ModifyPage(0);
    // Deleted so that its presence afterwards proves that the save action wrote it.
    fs::remove(folder.PathOf("project/Project.xml"));
    frame->Action(ID_FILE_SAVE)->trigger();
    EXPECT_TRUE(folder.Exists("project/Project.xml"));
    EXPECT_FALSE(View(0)->IsPageModified());
}

TEST_F(FrameTest, APropertyEditMarksTheActiveDocumentModified)
{
    // The second page is made active so that marking the first document by default would be
    // noticed.
    Activate(1);
    frame->OnPropertyEdited();
    EXPECT_TRUE(Document(1)->IsModified());
    EXPECT_FALSE(Document(0)->IsModified());
}

}  // namespace
}  // namespace pages::designer::testing
