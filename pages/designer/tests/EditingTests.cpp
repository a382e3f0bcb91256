// Undo and redo, the layout commands, the widget clipboard with the right-button menu, and
// the click modes, on the fixture project's pages in the real frame.

#include "pages/designer/EditDialogs.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "pages/model/CDFCProgress.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pages::designer::testing {

namespace {

// Drives the editing commands of a page view and checks the widget list, rectangles, undo history
// and mode flags they leave behind. Commands go in through the view's command handlers, menu
// actions or simulated mouse and key events, while message boxes and dialogs are answered by a
// script and by hooks. The clipboard, edit values, lock groups and designer flags are shared by
// the whole process, so they are put back around each fixture test. Index 0 of a page's list is
// the page itself, so widgets start at index 1.
class EditingTest : public DesignerTest {
protected:
    // The base set-up has to come first because it builds the frame that OpenFixture loads pages
    // into. The paste offset is set to 0 by hand, since the paste tests count on the first step
    // starting there.
    void SetUp() override
    {
        DesignerTest::SetUp();
        ResetEditState();
        Edits().pasteOffset = 0;
        EditDialogs() = EditDialogHooks{};
        OpenFixture();
        view = Activate(0);
    }

    // Hooks and edit state go before the base class destroys the frame: a hook may refer to a
    // test's local variables, and the brush and clipboard refer to widgets that live in the
    // frame's pages.
    void TearDown() override
    {
        EditDialogs() = EditDialogHooks{};
        ResetEditState();
        DesignerTest::TearDown();
    }

    // List order is also the stacking order that front and back change, so comparing names checks
    // both membership and order. Names are used because undo may make widgets anew, which would
    // leave saved pointers stale.
    std::vector<std::string> Names(CPaldrinView* canvas) const
    {
        std::vector<std::string> names;
        for (const auto& control : canvas->Controls()) {
            names.push_back(control->GetName());
        }
        return names;
    }

    // Writes the state straight to the widget and leaves the others as they are, so a test that
    // changes its selection has to clear the old one itself. SelectedMarks makes a widget the
    // primary, SelectedHandles a further selected one.
    void Select(int index, int state) { Control(index).SetSelected(state); }

    // Belongs to the page opened by SetUp, not to the test. It has to be fetched again after the
    // project is closed and another opened.
    CPaldrinView* view = nullptr;
    // Answers are queued before the call that brings up the box. Calls() keeps growing through a
    // test, so checks on its size count the earlier boxes too.
    testsupport::MessageBoxScript boxes;
};

using RectRule = model::Rect;

// One command and the rectangle it should give the target, widget 2; the starting rectangles are
// the same for each case.
struct LayoutCase {
    int command;
    model::Rect expected;
};

}  // namespace

// ---- layout ----

TEST_F(EditingTest, AlignmentAndSizingMoveTheTargetAgainstThePrimaryAndOneUndoRestoresIt)
{
    // The primary is (40, 10, 100, 50), so 60 x 40, and the target (100, 70, 130, 90), so 30 x 20.
    // Aligning keeps the size: the right edge moved to 100 gives a left of 70. Sizing keeps the
    // top left corner: a width of 60 gives a right edge of 160.
    const LayoutCase cases[] = {
        {ID_ALIGN_LEFT, R(40, 70, 70, 90)},   {ID_ALIGN_TOP, R(100, 10, 130, 30)},
        {ID_ALIGN_RIGHT, R(70, 70, 100, 90)}, {ID_ALIGN_BOTTOM, R(100, 30, 130, 50)},
        {ID_SAME_WIDTH, R(100, 70, 160, 90)}, {ID_SAME_HEIGHT, R(100, 70, 130, 110)},
        {ID_SAME_SIZE, R(100, 70, 160, 110)},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.command);
        // Rectangles are set anew in each round so that no case builds on what the one before it
        // left.
        Control(1).SetRect(40, 10, 100, 50);
        Control(2).SetRect(100, 70, 130, 90);
        Select(1, model::SelectedMarks);
        Select(2, model::SelectedHandles);
        // Compared relative to this count, so the check does not depend on what earlier rounds
        // left in the history.
        const int before = view->History().UndoCount();
        frame->UpdateCommandUI();
        ASSERT_TRUE(frame->Action(c.command)->isEnabled());
        view->OnCommandRange(c.command);
        EXPECT_EQ(Control(2).GetRect(), c.expected);
        EXPECT_EQ(Control(1).GetRect(), R(40, 10, 100, 50));
        // Far is not selected, so it has to stay at its fixture place.
        EXPECT_EQ(Control(3).GetRect(), R(300, 180, 360, 240));
        EXPECT_EQ(view->History().UndoCount(), before + 1);
        EXPECT_TRUE(Document(0)->IsModified());
        view->OnUndo();
        EXPECT_EQ(Control(2).GetRect(), R(100, 70, 130, 90));
    }
}

// Both left edges are already 40, so the command finds nothing to move. The history stays empty,
// yet the modified flag is set: the two do not go together.
TEST_F(EditingTest, AlreadyAlignedRecordsNoUndoPointButMarksTheDocument)
{
    Control(1).SetRect(40, 10, 100, 50);
    Control(2).SetRect(40, 70, 70, 90);
    Select(1, model::SelectedMarks);
    Select(2, model::SelectedHandles);
    // Cleared first, so that a flag found set afterwards can come from the command alone.
    Document(0)->SetModifiedFlag(false);
    view->OnCommandRange(ID_ALIGN_LEFT);
    EXPECT_EQ(view->History().UndoCount(), 0);
    EXPECT_FALSE(view->CanUndo());
    EXPECT_TRUE(Document(0)->IsModified());
}

TEST_F(EditingTest, AlignmentWithoutAPrimaryIsDisabledAndMovesNothing)
{
    // Two widgets are selected but neither has SelectedMarks, so there is nothing to align
    // against.
    Select(1, model::SelectedHandles);
    Select(2, model::SelectedHandles);
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->Action(ID_ALIGN_LEFT)->isEnabled());
    EXPECT_FALSE(frame->Action(ID_SAME_SIZE)->isEnabled());
    // Called directly, past the disabled actions: the methods have to check for a primary
    // themselves.
    view->AlignLefts();
    view->MakeSameSize();
    EXPECT_EQ(Control(2).GetRect(), R(120, 90, 240, 150));
    EXPECT_EQ(view->History().UndoCount(), 0);
}

TEST_F(EditingTest, HorizontalEqualSpaceMovesTheMiddleAndKeepsTheOuterOnes)
{
    // List order differs from left-to-right order: the sort puts them right.
    Control(1).SetRect(200, 10, 220, 30);
    // Sorted by left edge the order is widget 2 (0 to 20), widget 3 (50 to 70), widget 1 (200 to
    // 220). The span is 220 and the widths take 60, which leaves two gaps of 80, so the middle one
    // starts at 20 + 80 = 100.
    Control(2).SetRect(0, 40, 20, 60);
    Control(3).SetRect(50, 70, 70, 90);
    Select(1, model::SelectedMarks);
    Select(2, model::SelectedHandles);
    Select(3, model::SelectedHandles);
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->Action(ID_HORZ_SPACE)->isEnabled());
    view->OnCommandRange(ID_HORZ_SPACE);
    EXPECT_EQ(Control(3).GetRect(), R(100, 70, 120, 90));
    EXPECT_EQ(Control(1).GetRect(), R(200, 10, 220, 30));
    EXPECT_EQ(Control(2).GetRect(), R(0, 40, 20, 60));
    EXPECT_EQ(view->History().UndoCount(), 1);

    // Vertical: tops 0, 50, 200, each 20 high: the middle one moves to 100 as well.
    Control(1).SetRect(0, 200, 20, 220);
    // The selection from the first half still holds; only the rectangles are new. The gaps are
    // again (220 - 60) / 2 = 80, and left and right edges have to stay as they are.
    Control(2).SetRect(40, 0, 60, 20);
    Control(3).SetRect(70, 50, 90, 70);
    view->OnCommandRange(ID_VERT_SPACE);
    EXPECT_EQ(Control(3).GetRect(), R(70, 100, 90, 120));
}

// With two widgets there is no middle one to move. The method is called directly as well, because
// it has to refuse by itself and not lean on the disabled action.
TEST_F(EditingTest, SpacingWithTwoSelectedIsDisabledAndDoesNothing)
{
    Control(1).SetRect(0, 10, 20, 30);
    Control(2).SetRect(100, 10, 120, 30);
    Select(1, model::SelectedMarks);
    Select(2, model::SelectedHandles);
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->Action(ID_HORZ_SPACE)->isEnabled());
    EXPECT_FALSE(frame->Action(ID_VERT_SPACE)->isEnabled());
    view->SpaceAcross();
    EXPECT_EQ(Control(2).GetRect(), R(100, 10, 120, 30));
}

// Index 0 belongs to the page, so a widget at index 1 is as far back as it can go, and one at the
// last index as far forward. Neither command may push an undo point for a move that does not
// happen.
TEST_F(EditingTest, PostposeAtIndexOneAndPreposeOnTheLastChangeNothing)
{
    Select(1, model::SelectedMarks);
    view->OnCommandRange(ID_SEND_BACK);
    // Big has to be deselected by hand, or two widgets would be selected for the second command.
    Select(1, model::NotSelected);
    Select(3, model::SelectedMarks);
    view->OnCommandRange(ID_BRING_FRONT);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Home", "Big", "Over", "Far"}));
    EXPECT_EQ(view->History().UndoCount(), 0);
}

TEST_F(EditingTest, FrontAndBackPushAnUndoPointAndUndoRestoresTheOrderAcrossClasses)
{
    // A widget of another class is added so that undo meets different classes at the same index:
    // after Big goes to the front, index 4 holds a button where a progress bar stood before.
    auto progress = model::CDFCControl::CreateByType(model::TypeProgress);
    progress->SetName("Bar");
    // The form is set before AppendControl takes over ownership and leaves the local pointer null.
    progress->SetForm(view->PageControl());
    progress->SetRect(10, 200, 110, 220);
    view->AppendControl(std::move(progress));
    Select(1, model::SelectedMarks);
    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->Action(ID_BRING_FRONT)->isEnabled());
    view->OnCommandRange(ID_BRING_FRONT);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Home", "Over", "Far", "Bar", "Big"}));
    ASSERT_TRUE(view->CanUndo());
    view->OnUndo();
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Home", "Big", "Over", "Far", "Bar"}));
    EXPECT_EQ(Control(4).GetType(), "DFCProgress");
    // Checks the real class besides the type text. An undo that merely copied values into the
    // objects standing at each index would leave a button here.
    EXPECT_NE(dynamic_cast<model::CDFCProgress*>(&Control(4)), nullptr);
    EXPECT_EQ(Control(3).GetType(), "DFCButton");
    EXPECT_EQ(Control(4).GetRect(), R(10, 200, 110, 220));
    // Redo has to give the changed order again, which shows that undo saved the state it replaced.
    view->OnRedo();
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Home", "Over", "Far", "Bar", "Big"}));
}

// ---- undo and redo ----

TEST_F(EditingTest, ElevenMovesLeaveTenUndoable)
{
    // Each push stores the state before its move, so the eleven stored left edges are 300 to 310.
    // The history keeps ten, which drops 300 and leaves 301 as the oldest.
    for (int i = 1; i <= 11; ++i) {
        view->PushUndo();
        Control(3).SetRect(300 + i, 180, 360 + i, 240);
    }
    int undone = 0;
    // Counted by running CanUndo down to false, so the test checks the steps that can really be
    // taken and not just a stored count.
    while (view->CanUndo()) {
        view->OnUndo();
        ++undone;
    }
    EXPECT_EQ(undone, 10);
    // The state before the first move is lost: the oldest kept is after the first move.
    EXPECT_EQ(Control(3).GetRect(), R(301, 180, 361, 240));
    EXPECT_TRUE(view->CanRedo());
}

// PushUndo itself has to drop the redo entries: they belong to a line of changes that the new move
// leaves behind.
TEST_F(EditingTest, ANewMoveAfterUndoDisablesRedo)
{
    view->PushUndo();
    Control(3).SetRect(310, 180, 370, 240);
    view->OnUndo();
    // The one pushed state has been used up by the undo and now lies on the redo side.
    EXPECT_TRUE(view->CanRedo());
    EXPECT_FALSE(view->CanUndo());
    view->PushUndo();
    Control(3).SetRect(320, 180, 380, 240);
    EXPECT_FALSE(view->CanRedo());
    // Action states are refreshed by UpdateCommandUI, so without this call the actions would be
    // checked in their old state.
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->Action(ID_REDO)->isEnabled());
    EXPECT_TRUE(frame->Action(ID_UNDO)->isEnabled());
}

TEST_F(EditingTest, UndoOfAToolDropRemovesTheWidgetAndRedoBringsItBackAtTheEnd)
{
    // Choosing the tool by its field takes the place of a toolbar click. The point (400, 20) lies
    // beside the three fixture buttons, so the click drops a new button and selects none.
    frame->m_nCurrentTool = ToolButton;
    Click(view, 400, 20);
    ASSERT_EQ(view->ControlCount(), 5);
    // Name and rectangle are copied out, because undo takes the widget itself away.
    const std::string name = Control(4).GetName();
    const model::Rect rect = Control(4).GetRect();
    view->OnUndo();
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Home", "Big", "Over", "Far"}));
    ASSERT_TRUE(view->CanRedo());
    view->OnRedo();
    ASSERT_EQ(view->ControlCount(), 5);
    EXPECT_EQ(Control(4).GetName(), name);
    EXPECT_EQ(Control(4).GetRect(), rect);
}

TEST_F(EditingTest, UndoOfADeletionMakesTheWidgetsAgainAtTheirPlacesAndRedoRemovesThemByName)
{
    // Two states are used so that undo can be checked to bring back which widget was the primary,
    // besides the mere fact of being selected.
    Select(1, model::SelectedHandles);
    Select(3, model::SelectedMarks);
    Control(3).SetText("far text");
    // Deleting asks first; the answer has to be queued before the call.
    boxes.Answer(platform::ui::IdOk);
    view->OnEditDelete();
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Home", "Over"}));
    view->OnUndo();
    // Big returns to index 1 and Far to index 3, on both sides of Over, so places are restored and
    // not just the number of widgets.
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Home", "Big", "Over", "Far"}));
    EXPECT_EQ(Control(3).GetText(), "far text");
    EXPECT_EQ(Control(3).IsSelected(), model::SelectedMarks);
    EXPECT_EQ(Control(1).IsSelected(), model::SelectedHandles);
    EXPECT_EQ(view->GetPrimaryIndex(), 3);
    // The deleted widgets are made again by undo, so redo cannot find them by their old addresses
    // and goes by name.
    view->OnRedo();
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Home", "Over"}));
}

TEST_F(EditingTest, SaveAllDisablesUndoAndRedo)
{
    // Two pushes and one undo leave one step on each side, so the save has something to clear in
    // both directions.
    view->PushUndo();
    view->PushUndo();
    view->OnUndo();
    ASSERT_TRUE(view->CanUndo());
    ASSERT_TRUE(view->CanRedo());
    ASSERT_TRUE(frame->SaveAll());
    EXPECT_FALSE(view->CanUndo());
    EXPECT_FALSE(view->CanRedo());
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->Action(ID_UNDO)->isEnabled());
    EXPECT_FALSE(frame->Action(ID_REDO)->isEnabled());
}

// Four places are made to refer to Over before it is deleted: the format brush, the clipboard, the
// right-button menu and the property pane. A reference left behind would point at a destroyed
// widget once the deletion has run.
TEST_F(EditingTest, UndoOfADeletedWidgetHeldByClipboardBrushAndMenuLeavesNoHolderBehind)
{
    Select(2, model::SelectedMarks);
    view->SetActiveIndex(2);
    view->OnCommandRange(ID_FORMAT_BRUSH);
    ASSERT_EQ(Edits().brushSource, &Control(2));
    ASSERT_TRUE(model::Designer().m_formatBrush);
    // Puts out the mode flag alone. The brush source is a separate field, and the deletion is what
    // has to clear it.
    model::Designer().m_formatBrush = false;
    Select(2, model::SelectedMarks);
    view->OnEditCopy();
    ASSERT_TRUE(Clipboard().Holds(&Control(2)));
    RightMenu().SetContext(Document(0), {&Control(2)}, 5, 5);
    frame->ShowProperties(&Control(2));
    boxes.Answer(platform::ui::IdOk);
    view->OnEditDelete();
    EXPECT_FALSE(Clipboard().m_hasContent);
    EXPECT_TRUE(Clipboard().m_controls.empty());
    EXPECT_EQ(Edits().brushSource, nullptr);
    EXPECT_TRUE(RightMenu().m_selection.empty());
    EXPECT_NE(frame->ShownControl(), &Control(1));
    // Undo makes Over anew, so the old address must not come back into use through any of the
    // holders.
    view->OnUndo();
    ASSERT_EQ(view->ControlCount(), 4);
    // The brush and the clipboard have nothing to act on: a paste does nothing.
    view->OnEditPaste();
    EXPECT_EQ(view->ControlCount(), 4);
    // Undoing the brush pick's step and redoing it again keeps everything sound.
    while (view->CanUndo()) {
        // Runs the whole history back and then forward, so the deletion is made again with the
        // holders empty. The deletion is the last step redone, which is why Over is missing from
        // the final list.
        view->OnUndo();
    }
    while (view->CanRedo()) {
        view->OnRedo();
    }
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Home", "Big", "Far"}));
}

// ---- clipboard ----

TEST_F(EditingTest, ACopiedButtonPastesAsSourceNamePlusIdWithJoinNumberZeroAndItsLockGroup)
{
    auto& source = dynamic_cast<model::CDFCButton&>(Control(1));
    // The copy's name is the source's name, a P and the new ID, so a short known name makes the
    // result easy to state.
    source.SetName("Button");
    source.SetJoinNumber(7);
    ASSERT_TRUE(model::BtnLock().AddGroup("G1"));
    model::BtnLock().AddButton("G1", &source);
    Select(1, model::SelectedMarks);
    view->OnEditCopy();
    // The next ID is the counter plus one: 12 gives ID 13 and the name ButtonP13.
    model::Project().controlIdCounter = 12;
    PasteWidgets(Document(0), 20, 20);
    ASSERT_EQ(view->ControlCount(), 5);
    auto& copy = dynamic_cast<model::CDFCButton&>(Control(4));
    EXPECT_EQ(copy.GetName(), "ButtonP13");
    EXPECT_EQ(copy.GetID(), "13");
    EXPECT_EQ(copy.GetJoinNumber(), 0);
    // The group is recorded in two places, the button and the lock-group table, and the copy has
    // to be entered in both. The join number, by contrast, is not copied: 7 becomes 0.
    EXPECT_EQ(copy.GetMutualLockGroup(), "G1");
    EXPECT_EQ(model::BtnLock().GroupOf(&copy), "G1");
    EXPECT_EQ(copy.IsSelected(), model::SelectedMarks);
    EXPECT_EQ(copy.GetRect().left, 20);
    EXPECT_EQ(copy.GetRect().top, 20);
    // A copy stays in the clipboard.
    EXPECT_TRUE(Clipboard().m_hasContent);
}

TEST_F(EditingTest, SixEditMenuPastesOnAPage100WideStepTheOffsetBy5AndWrap)
{
    // The first project has to go before another is opened, and the view held by the fixture goes
    // with it; it is fetched again below.
    frame->CloseProject();
    OpenFixture(
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
        "<Project Name=\"Narrow\" Version=\"1\" StartForm=\"N\" DeviceIndex=\"0\">\r\n"
        "    <Object Name=\"N\" Type=\"DFCForm\" ID=\"1\" X=\"0\" Y=\"0\" Width=\"167\" Height=\"300\">\r\n"
        "        <Control Name=\"Dot\" Type=\"DFCButton\" ID=\"2\" X=\"0\" Y=\"0\" Width=\"10\" Height=\"10\"/>\r\n"
        "        <Style Visible=\"True\" Enable=\"True\" BackColor=\"#ffffff\" BkImage=\"\"/>\r\n"
        "        <Appearance Grid=\"False\" Border=\"False\" HomePage=\"True\"/>\r\n"
        "    </Object>\r\n"
        "</Project>\r\n");
    view = Activate(0);
    // The page is 167 wide in the file and 167 * 0.6 = 100.2 at the zoom, which is cut to 100.
    ASSERT_EQ(view->PageControl()->GetZoomedRect().Width(), 100);
    Select(1, model::SelectedMarks);
    view->OnEditCopy();
    std::vector<int> lefts;
    // The offset runs 0, 5, 10, 15, 20 and then starts at 0 again, so the sixth copy lies on the
    // first. Dot is 6 wide here, so even the copy at 40 ends well before the page edge and is not
    // shifted.
    for (int i = 0; i < 6; ++i) {
        view->OnEditPaste();
        lefts.push_back(view->Controls().back()->GetRect().left);
    }
    // x = 100 * 0.1 + 10 + offset.
    EXPECT_EQ(lefts, (std::vector<int>{20, 25, 30, 35, 40, 20}));
}

// The widgets named in a cut leave their page when the paste succeeds. That makes the paste a
// change to two pages, and the page cut from needs an undo point of its own to get them back.
TEST_F(EditingTest, CutInOnePagePastedInAnotherLeavesTheFirstWithoutThemAndOneUndoPointThere)
{
    Select(1, model::SelectedHandles);
    Select(3, model::SelectedMarks);
    view->OnEditCut();
    CPaldrinView* second = Activate(1);
    second->OnEditPaste();
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Home", "Over"}));
    ASSERT_EQ(second->ControlCount(), 4);
    // A prefix check: rfind with position 0 finds the text at the very start or not at all. The ID
    // behind the P is left open.
    EXPECT_EQ(second->Controls()[2]->GetName().rfind("BigP", 0), 0u);
    EXPECT_EQ(second->Controls()[3]->GetName().rfind("FarP", 0), 0u);
    EXPECT_EQ(view->History().UndoCount(), 1);
    // Unlike a copy, a cut can be pasted once; the clipboard is then empty and Paste goes off.
    EXPECT_FALSE(Clipboard().m_hasContent);
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->Action(ID_PASTE)->isEnabled());
    // The first page's undo brings the cut widgets back.
    view->OnUndo();
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Home", "Big", "Over", "Far"}));
}

// The cut positions are 1 and 3. Copies put in at 1 and then at 3, with the originals still there,
// give Home, BigP, Big, FarP, Over, Far; when Big and Far then go, FarP stands ahead of Over. That
// is why Far's copy does not end up last.
TEST_F(EditingTest, ACutPastedIntoItsOwnPageTakesTheCutPositions)
{
    Select(1, model::SelectedMarks);
    Select(3, model::SelectedHandles);
    view->OnEditCut();
    view->OnEditPaste();
    const std::vector<std::string> names = Names(view);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1].rfind("BigP", 0), 0u);
    EXPECT_EQ(names[2].rfind("FarP", 0), 0u);
    EXPECT_EQ(names[3], "Over");
}

TEST_F(EditingTest, BeyondScreenPasteOkDeletesOnlyThePastedCutWidgetsAndCancelKeepsAll)
{
    // Cancel first: nothing changes, so the same set-up serves the OK that follows.
    for (int answer : {platform::ui::IdCancel, platform::ui::IdOk}) {
        SCOPED_TRACE(answer);
        // Big is wider than the page: its copy would start left of it.
        Control(1).SetRect(0, 0, 600, 50);
        // The pair spans 0 to 600 and the page is 480 wide, so the group is shifted to start at
        // 480 - 600 = -120. Big would begin there, off the page, while Far lands at 500 - 120 =
        // 380, which fits.
        Control(3).SetRect(500, 100, 550, 150);
        view->DeselectAll();
        Select(1, model::SelectedMarks);
        Select(3, model::SelectedHandles);
        view->OnEditCut();
        boxes.Answer(answer);
        PasteWidgets(Document(0), 10, 10);
        // The box script is shared by both rounds and each paste asks once, so the second round
        // sees two calls.
        ASSERT_EQ(boxes.Calls().size(), answer == platform::ui::IdCancel ? 1u : 2u);
        EXPECT_EQ(
            boxes.Calls().back().text,
            "Some controls beyond the screen area,may be missing!!!\r\nContinue Or Not?\r\nYes:Continue\r\nNo:Cancel");
        // The cut is used up by either answer, so after Cancel the widgets have to be cut again.
        EXPECT_FALSE(Clipboard().m_hasContent);
        const std::vector<std::string> names = Names(view);
        if (answer == platform::ui::IdCancel) {
            // Big comes first and is refused at once: nothing pasted, nothing deleted.
            EXPECT_EQ(names, (std::vector<std::string>{"Home", "Big", "Over", "Far"}));
        } else {
            // Far's copy takes the first cut position; Far goes, the skipped Big stays.
            ASSERT_EQ(names.size(), 4u);
            EXPECT_EQ(names[1].rfind("FarP", 0), 0u);
            EXPECT_EQ(view->Controls()[1]->GetRect().left, 380);
            EXPECT_EQ(names[2], "Big");
            EXPECT_EQ(names[3], "Over");
        }
    }
}

TEST_F(EditingTest, DeletingAWidgetHeldByTheClipboardEmptiesIt)
{
    Select(2, model::SelectedMarks);
    view->OnEditCopy();
    ASSERT_TRUE(Clipboard().m_hasContent);
    // Removed through the view directly, without the delete command and its question, so emptying
    // the clipboard has to hang on the removal itself.
    EXPECT_TRUE(view->RemoveControl(&Control(2)));
    EXPECT_FALSE(Clipboard().m_hasContent);
    EXPECT_TRUE(Clipboard().m_controls.empty());
}

TEST_F(EditingTest, DeleteAsks62033AndCancelKeepsEverything)
{
    Select(2, model::SelectedMarks);
    boxes.Answer(platform::ui::IdCancel);
    view->OnEditDelete();
    // One box, and after Cancel neither the list nor the history has changed: the undo point may
    // not be pushed before the answer is known.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Delete Or Not?\r\nYes:Delete \r\nCancel:Return");
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOkCancel | platform::ui::MbIconQuestion);
    EXPECT_EQ(view->ControlCount(), 4);
    EXPECT_EQ(view->History().UndoCount(), 0);
}

TEST_F(EditingTest, RightButtonMenuEnableRules)
{
    auto& label = dynamic_cast<model::CDFCButton&>(Control(2));
    // Turns Over into a text button, which shows that one such widget in a selection takes the
    // lock commands away from the plain buttons selected with it.
    label.SetLabel(true);
    auto progress = model::CDFCControl::CreateByType(model::TypeProgress);
    // The raw pointer is taken before ownership moves into the view, as the unique_ptr is null
    // afterwards.
    CDFCControl* bar = progress.get();
    view->AppendControl(std::move(progress));
    struct Case {
        std::vector<CDFCControl*> selection;
        bool clipboard;
        bool shown;
        std::vector<int> enabled;
    };
    const std::vector<int> all{ID_POP_COPY,        ID_POP_CUT,       ID_POP_PASTE,   ID_POP_DELETE,
                               ID_POP_MUTUAL_LOCK, ID_POP_AUTO_LOCK, ID_POP_PREPOSE, ID_POP_POSTPOSE};
    // Paste hangs on the clipboard, moving forward or back on exactly one widget being selected,
    // and the two lock commands on the selection being plain buttons. With no selection and an
    // empty clipboard the menu does not show.
    const Case cases[] = {
        {{}, false, false, {}},
        {{}, true, true, {ID_POP_PASTE}},
        {{&Control(1)},
         false,
         true,
         {ID_POP_COPY, ID_POP_CUT, ID_POP_DELETE, ID_POP_MUTUAL_LOCK, ID_POP_AUTO_LOCK, ID_POP_PREPOSE,
          ID_POP_POSTPOSE}},
        {{&Control(1), &Control(3)},
         true,
         true,
         {ID_POP_COPY, ID_POP_CUT, ID_POP_PASTE, ID_POP_DELETE, ID_POP_MUTUAL_LOCK, ID_POP_AUTO_LOCK}},
        {{&Control(1), &Control(2)}, false, true, {ID_POP_COPY, ID_POP_CUT, ID_POP_DELETE}},
        {{bar}, false, true, {ID_POP_COPY, ID_POP_CUT, ID_POP_DELETE, ID_POP_PREPOSE, ID_POP_POSTPOSE}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // Cleared per case, so that a copy made for one case does not enable Paste in the next.
        Clipboard().Clear();
        if (c.clipboard) {
            CopyWidgets({&Control(3)}, Document(0));
        }
        RightMenu().SetContext(Document(0), c.selection, 0, 0);
        EXPECT_EQ(RightMenu().ShouldShow(), c.shown);
        for (int id : all) {
            // Commands missing from the list are expected to be disabled, so one enabled by
            // mistake fails as well.
            const bool expected = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
            EXPECT_EQ(RightMenu().IsEnabled(id), expected) << id;
        }
    }
}

TEST_F(EditingTest, RightClickMenuRunsTheChosenCommandOnTheRecordedSelection)
{
    Click(view, 310, 190);
    ASSERT_EQ(view->GetPrimaryIndex(), 3);
    int shownItems = 0;
    // The hook takes the place of the popup: it is handed the finished menu and returns the ID of
    // the command to run, so nothing waits for a real choice. The counter is a local variable, and
    // the hook is replaced below before it could outlive it.
    EditDialogs().rightMenu = [&shownItems](QMenu& menu) {
        shownItems = static_cast<int>(menu.actions().size());
        return static_cast<int>(ID_POP_AUTO_LOCK);
    };
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(310, 190));
    EXPECT_EQ(shownItems, 6);
    EXPECT_TRUE(dynamic_cast<model::CDFCButton&>(Control(3)).GetAutolock());
    EXPECT_EQ(view->History().UndoCount(), 1);
    // The menu's paste lands at the click point.
    EditDialogs().rightMenu = [](QMenu&) { return static_cast<int>(ID_POP_COPY); };
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(310, 190));
    EditDialogs().rightMenu = [](QMenu&) { return static_cast<int>(ID_POP_PASTE); };
    // The point (20, 30) is empty page, yet the menu still shows because the clipboard has
    // content.
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(20, 30));
    ASSERT_EQ(view->ControlCount(), 5);
    EXPECT_EQ(Control(4).GetRect().left, 20);
    EXPECT_EQ(Control(4).GetRect().top, 30);
}

// ---- modes ----

TEST_F(EditingTest, JoinNumberModeCountsFrom65535To1AndAnEqualNumberPushesNothing)
{
    // Big gets 65535, the highest number, and the next click wraps to 1 and not to 0. The
    // following number is then 2, which the second half of the test relies on.
    Edits().joinNumberStart = 65535;
    model::Designer().m_joinNumberSetting = true;
    Click(view, 70, 70);
    Click(view, 310, 190);
    EXPECT_EQ(Control(1).GetJoinNumber(), 65535);
    EXPECT_EQ(Control(3).GetJoinNumber(), 1);
    EXPECT_EQ(view->History().UndoCount(), 2);
    EXPECT_TRUE(model::Designer().m_joinNumberSetting);

    // Over is given 2 ahead of its click, the very number whose turn it is. No undo point is
    // pushed, but the number counts as used and the next is 3.
    dynamic_cast<model::CDFCButton&>(Control(2)).SetJoinNumber(2);
    Click(view, 230, 140);
    EXPECT_EQ(Control(2).GetJoinNumber(), 2);
    EXPECT_EQ(view->History().UndoCount(), 2);
    EXPECT_EQ(Edits().joinNumberStart, 3u);

    // A press beside any button ends the mode.
    Click(view, 450, 20);
    EXPECT_FALSE(model::Designer().m_joinNumberSetting);
}

TEST_F(EditingTest, TheJoinNumberCommandOpensItsDialogAndTurnsOnTheForegroundPreview)
{
    // The text stamp is put on first to show that entering join-number mode ends it, as a click
    // can serve one mode at a time.
    model::Designer().m_textStamp = true;
    EditDialogs().joinNumber = [](QWidget*) {
        Edits().joinNumberStart = 40;
        return true;
    };
    frame->Action(ID_JOINNUMBER_SETTING)->trigger();
    EXPECT_TRUE(model::Designer().m_joinNumberSetting);
    EXPECT_TRUE(model::Designer().m_joinNumberView);
    EXPECT_FALSE(model::Designer().m_textStamp);
    // The same command works as a switch: triggered while the mode is on, it turns the mode off.
    frame->Action(ID_JOINNUMBER_SETTING)->trigger();
    EXPECT_FALSE(model::Designer().m_joinNumberSetting);
}

TEST_F(EditingTest, TextStampGivesRoom8Room9Room10)
{
    // The mark $*$ is replaced by the serial, and the serial goes up by one per stamped button.
    // Starting at 8 takes it across the step from one digit to two.
    Edits().stampPattern = "Room $*$";
    Edits().stampSerial = 8;
    model::Designer().m_textStamp = true;
    Click(view, 70, 70);
    // Big and Over overlap; (230, 140) lies right of Big's edge at 180, so the click reaches Over
    // alone.
    Click(view, 230, 140);
    Click(view, 310, 190);
    EXPECT_EQ(Control(1).GetText(), "Room 8");
    EXPECT_EQ(Control(2).GetText(), "Room 9");
    EXPECT_EQ(Control(3).GetText(), "Room 10");
    EXPECT_EQ(view->History().UndoCount(), 3);
    // A text button ends the stamp.
    dynamic_cast<model::CDFCButton&>(Control(1)).SetLabel(true);
    Click(view, 70, 70);
    EXPECT_FALSE(model::Designer().m_textStamp);
    EXPECT_EQ(Control(1).GetText(), "Room 8");
}

TEST_F(EditingTest, FormatBrushAppliesBetweenPlainButtonsOnly)
{
    // Far is made 30 x 20 so that the brush has a size to change. Big is 120 x 60, and Far keeps
    // its top left corner: (300 + 120, 180 + 60) gives (420, 240).
    Control(3).SetRect(300, 180, 330, 200);
    Select(1, model::SelectedMarks);
    view->OnCommandRange(ID_FORMAT_BRUSH);
    ASSERT_TRUE(model::Designer().m_formatBrush);
    Click(view, 305, 185);
    EXPECT_EQ(Control(3).GetRect(), R(300, 180, 420, 240));
    // The brush stays on after use, so several buttons can be done in a row.
    EXPECT_TRUE(model::Designer().m_formatBrush);
    // A click on the page ends the brush.
    Click(view, 450, 20);
    EXPECT_FALSE(model::Designer().m_formatBrush);
    EXPECT_EQ(Edits().brushSource, nullptr);
}

// Source and target have to be of the same sort. A mismatch ends the mode without touching the
// target, and therefore without an undo point.
TEST_F(EditingTest, FormatBrushFromATextButtonDoesNotApplyToAPlainButtonAndGoesOff)
{
    dynamic_cast<model::CDFCButton&>(Control(1)).SetLabel(true);
    Control(3).SetRect(300, 180, 330, 200);
    Select(1, model::SelectedMarks);
    view->OnCommandRange(ID_FORMAT_BRUSH);
    Click(view, 305, 185);
    EXPECT_EQ(Control(3).GetRect(), R(300, 180, 330, 200));
    EXPECT_FALSE(model::Designer().m_formatBrush);
    EXPECT_EQ(view->History().UndoCount(), 0);
}

TEST_F(EditingTest, FormatBrushWithoutAPrimaryShows62034)
{
    boxes.Answer(platform::ui::IdOk);
    // Called directly, with nothing selected: the method reports the missing primary in a box and
    // must not start the mode.
    view->PickFormatBrush();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Please select the control to copy");
    EXPECT_FALSE(model::Designer().m_formatBrush);
}

TEST_F(EditingTest, EscapeEndsEveryModeAndThePreviews)
{
    // Flags and tool are set directly, without going through their commands, so one key press can
    // be checked against several at once.
    model::Designer().m_joinNumberSetting = true;
    model::Designer().m_joinNumberView = true;
    model::Designer().m_backgroundPreview = true;
    frame->m_nCurrentTool = ToolButton;
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(model::Designer().m_joinNumberSetting);
    EXPECT_FALSE(model::Designer().m_joinNumberView);
    EXPECT_FALSE(model::Designer().m_backgroundPreview);
    EXPECT_EQ(frame->m_nCurrentTool, ToolPointer);
}

TEST_F(EditingTest, DoubleClickOnAButtonSetsItsTextAndColourFromTheDialog)
{
    // The hook fills in text and colour through its reference parameters; returning true stands
    // for OK and lets the view apply them.
    EditDialogs().buttonText = [](QWidget*, model::CDFCButton&, std::string& text, platform::ui::WinColor& color) {
        text = "Line 1\nLine 2";
        color = 0x0000FF;
        return true;
    };
    // The point lies inside Far, which spans (300, 180) to (360, 240).
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(310, 190));
    EXPECT_EQ(Control(3).GetText(), "Line 1\nLine 2");
    EXPECT_EQ(Control(3).GetTextColor(), 0x0000FFu);
}

TEST_F(EditingTest, TheDoubleClickTextDialogLeavesNoDragBehind)
{
    EditDialogs().buttonText = [](QWidget*, model::CDFCButton&, std::string& text, platform::ui::WinColor&) {
        text = "Typed";
        return true;
    };
    const model::Rect before = Control(3).GetRect();  // Far (300, 180, 360, 240)
    Click(view, 310, 190);
    // The second press comes as a double click; its release goes to the dialog, not the canvas.
    const QPointF at(310, 190);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    // Built and sent by hand, because the test needs a double-click press without the release that
    // would follow it on the canvas.
    QApplication::sendEvent(view, &second);
    EXPECT_EQ(Control(3).GetText(), "Typed");
    EXPECT_EQ(view->GetDragMode(), DragNone);
    // The pointer moves with no button held: no outline follows it, and a click elsewhere on
    // the page moves nothing.
    const QPointF away(420, 100);
    QMouseEvent move(QEvent::MouseMove, away, view->mapToGlobal(away), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    // Had the dialog left a move drag running, this move would have carried Far along and the
    // click below would have dropped it there.
    EXPECT_EQ(view->GetDragMode(), DragNone);
    Click(view, 420, 100);
    EXPECT_EQ(Control(3).GetRect(), before);
}

TEST_F(EditingTest, AMoveWithNoButtonHeldEndsADragWhoseReleaseWentElsewhere)
{
    const model::Rect before = Control(3).GetRect();
    Press(view, 310, 190);
    // Makes sure a drag is really under way, or the checks below would pass without testing
    // anything.
    ASSERT_EQ(view->GetDragMode(), DragMove);
    // A modal window opened meanwhile took the release.
    const QPointF at(340, 220);
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    EXPECT_EQ(view->GetDragMode(), DragNone);
    // The late release must not finish the drag either: it finds no drag and Far keeps its
    // rectangle.
    Release(view, 340, 220);
    EXPECT_EQ(Control(3).GetRect(), before);
}

// ---- stamp texts and dialogs ----

TEST(StampTextTest, FormatNextAndMarks)
{
    testsupport::MessageBoxScript boxes;
    // Each mark in the text is replaced, and a text without one comes back unchanged.
    EXPECT_EQ(FormatStampText(7, "A$*$B$*$"), "A7B7");
    EXPECT_EQ(FormatStampText(7, "Button"), "Button");
    Edits().stampPattern = "S$*$";
    Edits().stampSerial = 99999;
    // Returns the text for the current serial and then steps on. After 99999 the serial starts at
    // 1 again, so the next text is S1.
    EXPECT_EQ(NextStampText(), "S99999");
    EXPECT_EQ(Edits().stampSerial, 1u);
    EXPECT_EQ(NextStampText(), "S1");
    EXPECT_EQ(RemoveSerialMark("a$*$b$*$"), "ab");
    EXPECT_EQ(RemoveSerialMark(""), "");
    boxes.Answer(platform::ui::IdOk);
    EXPECT_EQ(RemoveSerialMark("plain"), "plain");
    // One box in all: the empty text before it came back in silence, and only the text without a
    // mark was reported.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "not found the serial code \r\nerror code:mk_157");
    ResetEditState();
}

TEST_F(EditingTest, TextStampDialogTogglesTheMarkChecksItsInputAndStartsAt1)
{
    // A serial other than 1 is stored first, so the 1 found after the constructor shows that
    // opening the dialog starts the count afresh.
    Edits().stampSerial = 40;
    Edits().stampPattern = "Room";
    CTxtstamp dialog(frame.get());
    EXPECT_EQ(Edits().stampSerial, 1u);
    EXPECT_EQ(dialog.NumberEdit()->text(), QStringLiteral("1"));
    // The number field is tied to the mark: the pattern Room has none, so there is no number to
    // set until the button inserts it.
    EXPECT_FALSE(dialog.NumberEdit()->isEnabled());
    EXPECT_EQ(dialog.SerialButton()->text(), QString::fromUtf8("插入序列号"));
    dialog.OnInsertSerial();
    EXPECT_EQ(dialog.PatternEdit()->text(), QStringLiteral("Room$*$"));
    EXPECT_TRUE(dialog.NumberEdit()->isEnabled());
    EXPECT_EQ(dialog.SerialButton()->text(), QString::fromUtf8("取消序列化"));
    EXPECT_EQ(dialog.Preview()->text(), QStringLiteral("Preview:\r\n\tRoom1"));
    boxes.Answer(platform::ui::IdOk);
    dialog.NumberEdit()->setText(QStringLiteral("0"));
    dialog.OnNumberChange();
    EXPECT_EQ(dialog.NumberEdit()->text(), QStringLiteral("1"));
    dialog.NumberEdit()->setText(QStringLiteral("12"));
    dialog.OnNumberChange();
    // The same button takes the mark out again. The 12 entered before is kept through this and is
    // what OK stores in the end.
    dialog.OnInsertSerial();
    EXPECT_EQ(dialog.PatternEdit()->text(), QStringLiteral("Room"));
    dialog.PatternEdit()->setText(QString());
    boxes.Answer(platform::ui::IdOk);
    // A refused OK returns false and reports in a box, so the pattern can be corrected in the same
    // dialog.
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(boxes.Calls().back().text, " 文本输入不能为空\r\n error code: mk_144");
    dialog.PatternEdit()->setText(QStringLiteral("Room $*$"));
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(Edits().stampPattern, "Room $*$");
    EXPECT_EQ(Edits().stampSerial, 12u);
}

TEST_F(EditingTest, ButtonTextDialogPushesAnUndoPointOnlyForARealChangeAndKeepsAFontAfterCancel)
{
    auto& button = dynamic_cast<model::CDFCButton&>(Control(3));
    {
        CButtonTextDlg dialog(button, frame.get());
        // The font and colour the button already has: no change, so no undo point.
        dialog.ApplyFontChoice(button.GetLogFont(), button.GetTextColor());
        EXPECT_EQ(view->History().UndoCount(), 0);
        model::LogFont bigger = button.GetLogFont();
        bigger.height -= 10;
        dialog.ApplyFontChoice(bigger, 0x00FF00);
        EXPECT_EQ(view->History().UndoCount(), 1);
        EXPECT_EQ(button.GetLogFont().height, bigger.height);
        // Cancel does not carry the chosen colour over to the button, but the undo point pushed
        // for the font stays, which is why the next dialog starts from a count of 1.
        dialog.reject();
    }
    EXPECT_NE(button.GetTextColor(), 0x00FF00u);
    {
        CButtonTextDlg dialog(button, frame.get());
        // OK with untouched text leaves the count at 1; the new text further down raises it to 2.
        dialog.OnOK();
        EXPECT_EQ(view->History().UndoCount(), 1);
    }
    {
        CButtonTextDlg dialog(button, frame.get());
        dialog.Edit()->setPlainText(QStringLiteral("new"));
        dialog.OnOK();
        EXPECT_EQ(view->History().UndoCount(), 2);
        EXPECT_EQ(dialog.Text(), "new");
    }
}

TEST_F(EditingTest, RenameWarningTickedStopsTheWarningForTheRun)
{
    bool show = true;
    // The dialog writes its answer through the bool it is given, so that variable has to outlive
    // the dialog.
    Renawarming dialog(show, frame.get());
    dialog.DontShow()->setChecked(true);
    dialog.OnOK();
    EXPECT_FALSE(show);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace pages::designer::testing

namespace pages::designer::testing {

namespace {

// A shell whose lock-group dialog ends with OK on the group it is given.
class LockGroupShell : public model::IDesignerShell {
public:
    explicit LockGroupShell(model::IDesignerShell* inner) : m_inner(inner) {}
    model::IControlView* ActiveView() override { return m_inner->ActiveView(); }
    void ShowProperties(model::CDFCControl* control) override { m_inner->ShowProperties(control); }
    std::vector<model::DocumentEntry> Documents() const override { return m_inner->Documents(); }
    std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&) override { return {}; }
    // With answer false the group is not even selected, because the second half of the condition
    // is not run; this is the cancelled dialog.
    bool RunLockGroupDialog() override { return answer && model::BtnLock().OnSelectGroup(std::string("G2")); }
    bool answer = true;

private:
    // Not owned: the frame passed in has to outlive this shell.
    model::IDesignerShell* m_inner;
};

}  // namespace

TEST_F(EditingTest, MutualLockJoinsTheChosenGroupOnlyWhenTheDialogEndsWithOk)
{
    ASSERT_TRUE(model::BtnLock().AddGroup("G2"));
    auto& big = dynamic_cast<model::CDFCButton&>(Control(1));
    auto& far = dynamic_cast<model::CDFCButton&>(Control(3));
    // Each button starts with a setting that joining a group has to clear: a delay on Big,
    // auto-lock on Far.
    big.SetDelayTime(300);
    far.SetAutolock(true);
    LockGroupShell shell(frame.get());
    // The shell is a local variable, so the frame has to be put back before the test ends; the
    // checks in between are ones that do not leave the function.
    model::SetDesignerShell(&shell);
    shell.answer = false;
    RightMenu().SetContext(Document(0), {&big, &far}, 0, 0);
    view->OnMenuCommand(ID_POP_MUTUAL_LOCK);
    EXPECT_EQ(big.GetMutualLockGroup(), "");
    shell.answer = true;
    view->OnMenuCommand(ID_POP_MUTUAL_LOCK);
    model::SetDesignerShell(frame.get());
    for (model::CDFCButton* button : {&big, &far}) {
        EXPECT_EQ(button->GetMutualLockGroup(), "G2");
        EXPECT_EQ(model::BtnLock().GroupOf(button), "G2");
        EXPECT_EQ(button->GetDelayTime(), 0);
        EXPECT_FALSE(button->GetAutolock());
    }
    // Joining a group pushes no undo point, so it cannot be taken back with Undo.
    EXPECT_EQ(view->History().UndoCount(), 0);
}

TEST_F(EditingTest, APushWithNothingSelectedRestoresAndRemovesNothingByName)
{
    // With nothing selected the undo point names no widgets. Undo and redo then have to exchange
    // the rectangles and leave the list alone, though redo of a deletion removes by name.
    view->PushUndo();
    Control(2).SetRect(0, 0, 10, 10);
    view->OnUndo();
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Home", "Big", "Over", "Far"}));
    EXPECT_EQ(Control(2).GetRect(), R(120, 90, 240, 150));
    view->OnRedo();
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Home", "Big", "Over", "Far"}));
    EXPECT_EQ(Control(2).GetRect(), R(0, 0, 10, 10));
}

TEST_F(EditingTest, ASecondCutReplacesTheCutPositionsOfTheFirst)
{
    Select(1, model::SelectedMarks);
    view->OnEditCut();
    view->DeselectAll();
    Select(3, model::SelectedMarks);
    view->OnEditCut();
    // The first cut recorded position 1. Had it been kept, Far's copy would go in ahead of Big and
    // not take its own old place.
    EXPECT_EQ(view->History().m_cutPositions, (std::vector<int>{3}));
    view->OnEditPaste();
    const std::vector<std::string> names = Names(view);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1], "Big");
    EXPECT_EQ(names[2], "Over");
    EXPECT_EQ(names[3].rfind("FarP", 0), 0u);
}

TEST_F(EditingTest, AGroupPastPageEdgesIsShiftedToEndAtThem)
{
    Select(3, model::SelectedMarks);
    view->OnEditCopy();
    // Far is 60 x 60; the page 480 x 288 at the zoom.
    PasteWidgets(Document(0), 450, 270);
    // At (450, 270) the copy would end at (510, 330), 30 too far right and 42 too low. Moved back
    // by that much it starts at (420, 228) and ends exactly at the page's corner.
    ASSERT_EQ(view->ControlCount(), 5);
    EXPECT_EQ(Control(4).GetRect(), R(420, 228, 480, 288));
}

TEST_F(EditingTest, JoinNumberDialogStoresOnEnterAndKeepsTheStartOnEscape)
{
    Edits().joinNumberStart = 9;
    {
        CJoinnumber dialog(frame.get());
        EXPECT_EQ(dialog.Edit()->text(), QStringLiteral("9"));
        dialog.Edit()->setText(QStringLiteral("120"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // Escape ends the dialog with Accepted just as Enter does, so the result does not tell
        // them apart; the difference is whether the number was stored.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Edits().joinNumberStart, 9u);
    }
    {
        CJoinnumber dialog(frame.get());
        dialog.Edit()->setText(QStringLiteral("120"));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Edits().joinNumberStart, 120u);
    }
}

TEST_F(EditingTest, ClosingTheProjectStartsTheModeValuesAfresh)
{
    Edits().joinNumberStart = 77;
    Edits().stampPattern = "X$*$";
    Edits().stampSerial = 5;
    // The rename warning holds for the run and not for the project, so it is the one value here
    // that closing must leave as it is.
    Edits().showRenameWarning = false;
    Select(1, model::SelectedMarks);
    view->OnEditCopy();
    ASSERT_TRUE(frame->CloseProject());
    EXPECT_EQ(Edits().joinNumberStart, 1u);
    EXPECT_EQ(Edits().stampPattern, "Button");
    EXPECT_EQ(Edits().stampSerial, 1u);
    EXPECT_FALSE(Edits().showRenameWarning);
    EXPECT_FALSE(Clipboard().m_hasContent);
    // Closing does not bring the flag back, so it is set by hand for the tests that follow.
    Edits().showRenameWarning = true;
}

}  // namespace pages::designer::testing
