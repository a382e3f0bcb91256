// Starting the player from the designer, and one whole editing session on the real window:
// mouse, toolbar and keys, then the project file it writes.

#include "pages/designer/EditDialogs.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/designer/tests/DesignerFixture.h"

#include <QElapsedTimer>
#include <QToolBar>

#include <sys/stat.h>
#include <filesystem>
#include <regex>

namespace pages::designer::testing {

namespace {

// The edit state, paste offset and dialog hooks are put back before each test, and the edit state
// again after it, so that no test depends on which one ran earlier.
class ScenarioTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        ResetEditState();
        Edits().pasteOffset = 0;
        EditDialogs() = EditDialogHooks{};
    }
    void TearDown() override
    {
        ResetEditState();
        DesignerTest::TearDown();
    }

    // A fake player beside the designer that writes its arguments, one a line, after their count.
    std::string PlaceFakePlayer()
    {
        // The script writes args.tmp and then renames it within the same folder, so args.txt
        // appears only once it is complete and a waiting test cannot read half of it.
        const std::string script =
            folder.WriteFile("app/Tobrel",
                             "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
                             "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
        // Without the execute bit the script could not be started as a program.
        chmod(script.c_str(), 0755);
        model::Project().appPath = folder.PathOf("app") + "/";
        return folder.PathOf("app/args.txt");
    }

    // Looks every 20 ms for up to 20 seconds. qWait keeps Qt's events running meanwhile, and the
    // last check still counts a file that appears just as the time runs out.
    static bool WaitForFile(const std::string& path)
    {
        QElapsedTimer timer;
        timer.start();
        while (!std::filesystem::exists(path) && timer.elapsed() < 20000) {
            QTest::qWait(20);
        }
        return std::filesystem::exists(path);
    }

    // An answer is queued before the action that raises the box, because trigger() returns only
    // after its handlers have run.
    testsupport::MessageBoxScript boxes;
};

}  // namespace

TEST_F(ScenarioTest, RunPlayerStartsTobrelBesideTheDesignerWithOneArgumentProjectXml)
{
    const std::string projectFolder = OpenFixture();
    const std::string args = PlaceFakePlayer();
    ASSERT_EQ(model::Project().projectPath.back(), '/');
    frame->Action(ID_SIMULATOR)->trigger();
    ASSERT_TRUE(WaitForFile(args));
    std::string expected = projectFolder;
    // The slash is stripped so that adding "/Project.xml" below gives one slash: "x/project/"
    // becomes "x/project", then "x/project/Project.xml".
    while (!expected.empty() && expected.back() == '/') {
        expected.pop_back();
    }
    // The leading 1 is the argument count; a path split at a space would give a higher one.
    EXPECT_EQ(folder.ReadFile("app/args.txt"), "1\n" + expected + "/Project.xml\n");
    // It saved first.
    EXPECT_TRUE(folder.Exists("project/Widget_img/DFCForm_1.png"));
}

TEST_F(ScenarioTest, RunPlayerStartsNothingWhenSaveAllIsRefused)
{
    OpenFixture();
    const std::string args = PlaceFakePlayer();
    model::Project().startPageName.clear();
    boxes.Answer(platform::ui::IdOk);
    frame->Action(ID_SIMULATOR)->trigger();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Warning:Homepage is not specified.\r\nPlease set the homepage before saving.");
    // An absent file cannot be waited for, so a player started by mistake gets 300 ms to write its
    // arguments.
    QTest::qWait(300);
    EXPECT_FALSE(std::filesystem::exists(args));
}

TEST_F(ScenarioTest, AMissingPlayerIsNamedInAMessage)
{
    OpenFixture();
    model::Project().appPath = folder.MakeFolder("empty") + "/";
    boxes.Answer(platform::ui::IdOk);
    EXPECT_FALSE(CPaldrinView::RunPlayer());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.find(folder.PathOf("empty") + "/Tobrel"), std::string::npos);
}

TEST_F(ScenarioTest, AWholeEditingSessionOnTheRealWindowWritesTheExpectedProject)
{
    OpenFixture();
    CPaldrinView* view = Activate(0);
    frame->activateWindow();
    view->setFocus();
    QApplication::processEvents();
    auto key = [view](int k, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(view, Qt::Key(k), modifiers);
        QApplication::processEvents();
    };

    // Click Big, Ctrl-click Far: Far is the primary, Big the second.
    Click(view, 70, 70);
    Click(view, 310, 190, Qt::ControlModifier);
    // Index 3 is Far and index 1 is Big; the primary control shows marks, the other one handles.
    ASSERT_EQ(Control(3).IsSelected(), model::SelectedMarks);
    ASSERT_EQ(Control(1).IsSelected(), model::SelectedHandles);
    // Drag both by (20, 10).
    Press(view, 310, 190);
    // The move is measured from the press point: (330, 200) less (310, 190) is (20, 10), and the
    // stop halfway adds nothing to it.
    DragTo(view, 320, 195);
    DragTo(view, 330, 200);
    Release(view, 330, 200);
    ASSERT_EQ(Control(1).GetRect(), R(80, 70, 200, 130));
    ASSERT_EQ(Control(3).GetRect(), R(320, 190, 380, 250));
    // Drag Far's bottom-right handle to (400, 270).
    Press(view, 376, 246);
    DragTo(view, 390, 260);
    DragTo(view, 400, 270);
    Release(view, 400, 270);
    // The top left corner stays, and the dragged corner ends at the release point (400, 270),
    // although the press was 4 pixels inside the old corner (380, 250).
    ASSERT_EQ(Control(3).GetRect(), R(320, 190, 400, 270));
    // Align Tops from the layout toolbar: Big comes to Far's top.
    frame->UpdateCommandUI();
    // The toolbar's own button is clicked instead of triggering the action. A disabled button
    // ignores clicks, hence the command update just before.
    QWidget* alignTops = frame->LayoutToolBar()->widgetForAction(frame->Action(ID_ALIGN_TOP));
    ASSERT_NE(alignTops, nullptr);
    QTest::mouseClick(alignTops, Qt::LeftButton);
    // Only the vertical position changes: Big keeps its left edge 80 and its height 60, so its
    // bottom goes to 250.
    ASSERT_EQ(Control(1).GetRect(), R(80, 190, 200, 250));
    // Ctrl+C, Ctrl+V: copies of Big and Far.
    key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(Clipboard().m_hasContent);
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(view->ControlCount(), 6);
    // Delete answered OK removes the selected copies.
    boxes.Answer(platform::ui::IdOk);
    key(Qt::Key_Delete, Qt::NoModifier);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The count falls by two because the paste left both copies selected.
    ASSERT_EQ(view->ControlCount(), 4);
    // Two undos: the deletion, then the paste.
    key(Qt::Key_Z, Qt::ControlModifier);
    // One undo brings back both deleted copies, so deleting several controls is a single undo
    // step; the paste is undone as one step too.
    ASSERT_EQ(view->ControlCount(), 6);
    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(view->ControlCount(), 4);
    // Save.
    key(Qt::Key_S, Qt::ControlModifier);
    // A successful save also empties the undo history.
    EXPECT_FALSE(view->CanUndo());

    const std::string written = folder.ReadFile("project/Project.xml");
    std::regex control(
        "<Control Name=\"([^\"]*)\" Type=\"DFCButton\" ID=\"([^\"]*)\" X=\"([^\"]*)\" Y=\"([^\"]*)\" "
        "Width=\"([^\"]*)\" Height=\"([^\"]*)\"");
    std::vector<std::string> found;
    // Matches come in file order, so the comparison below checks the order of the buttons as well
    // as their values.
    for (auto it = std::sregex_iterator(written.begin(), written.end(), control); it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str() + " " + (*it)[4].str() + " " +
                        (*it)[5].str() + " " + (*it)[6].str());
    }
    // The canvas shows the project at 0.6 of its size, and each edge is rounded on its own before
    // the width is taken. Far's left 320 / 0.6 gives 533 and its right 400 / 0.6 gives 667, so its
    // width is 134; its top gives 317 and its bottom 450, so its height is 133, though it is
    // square on the canvas.
    EXPECT_EQ(found, (std::vector<std::string>{
                         "Big 2 133 317 200 100",
                         "Over 3 200 150 200 100",
                         "Far 4 533 317 134 133",
                         "Lone 6 100 100 100 100",
                     }));
}

}  // namespace pages::designer::testing
