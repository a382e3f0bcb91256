// The design canvas on the real window: a fixture page of 800 x 480 at zoom 0.6 opened
// through LoadPage, driven with mouse and key events.

#include "pages/designer/CChildFrame.h"
#include "pages/designer/tests/DesignerFixture.h"

#include <QKeyEvent>

namespace pages::designer::testing {
namespace {

using model::NotSelected;
using model::SelectedHandles;
using model::SelectedMarks;

// Checks what mouse gestures, keys and commands do to the list of controls on the design canvas.
// Each test starts with the fixture's pages open and the view of the first one active: index 0 is
// the page, then Big, Over and Far. Points and the rectangles of GetRect are display pixels, that
// is, panel pixels times the zoom, given as left, top, right, bottom. SelectedMarks stands for the
// primary widget and SelectedHandles for the others selected with it. A gesture is a press, one or
// more drags and a release, and the drag mode can be checked in between.
class CanvasTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        OpenFixture();
        view = Activate(0);
    }

    // One entry for each control in list order, page included, so a comparison also catches a
    // widget that should not be selected.
    std::vector<int> States() const
    {
        std::vector<int> states;
        for (const auto& control : view->Controls()) {
            states.push_back(control->IsSelected());
        }
        return states;
    }

    // The key goes straight to the view, as a press and a release, without relying on the window
    // focus.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view, Qt::Key(key), modifiers);
    }

    CPaldrinView* view = nullptr;
    // Scripted answers for message boxes: an answer is queued before the step that opens the box,
    // and Calls keeps the boxes of the whole test in order.
    testsupport::MessageBoxScript boxes;
};

TEST_F(CanvasTest, LoadPagePutsThePageFirstAndTheWidgetsInFileOrderAtTheZoom)
{
    ASSERT_EQ(frame->DocumentList().size(), 2u);
    EXPECT_EQ(Document(0)->GetTitle(), "Home");
    EXPECT_EQ(Document(0)->GetFrame()->windowTitle(), QStringLiteral("Home"));
    ASSERT_EQ(view->ControlCount(), 4);
    EXPECT_EQ(Control(0).GetType(), "DFCForm");
    EXPECT_EQ(Control(1).GetName(), "Big");
    EXPECT_EQ(Control(2).GetName(), "Over");
    EXPECT_EQ(Control(3).GetName(), "Far");
    EXPECT_DOUBLE_EQ(view->Zoom(), 0.6);
    // 800 x 0.6 = 480 and 480 x 0.6 = 288.
    EXPECT_EQ(Control(0).GetZoomedRect(), R(0, 0, 480, 288));
    EXPECT_EQ(Control(1).GetRect(), R(60, 60, 180, 120));
    EXPECT_EQ(Control(3).GetRect(), R(300, 180, 360, 240));
    // The page window holds the zoomed page.
    EXPECT_EQ(view->size(), QSize(480, 288));
    EXPECT_EQ(frame->CurrentMenuId(), 130);
}

TEST_F(CanvasTest, APressOnOverlappingWidgetsSelectsTheLastInListOrder)
{
    Click(view, 150, 100);  // inside Big and Over
    EXPECT_EQ(States(), (std::vector<int>{NotSelected, NotSelected, SelectedMarks, NotSelected}));
    // Big covers 60 to 180 across and Over 120 to 240, so the point is in both; Over wins with
    // index 2 against 1.
    EXPECT_EQ(view->GetPrimaryIndex(), 2);
}

TEST_F(CanvasTest, CtrlClickAddsAndADragMovesThePrimaryAndTheOthersWithIt)
{
    Click(view, 70, 70);                         // Big
    Click(view, 330, 210, Qt::ControlModifier);  // Far joins and becomes the primary
    EXPECT_EQ(States(), (std::vector<int>{NotSelected, SelectedHandles, NotSelected, SelectedMarks}));
    // A plain press on a widget that is already selected keeps the whole selection, otherwise Big
    // would be left behind.
    Press(view, 330, 210);
    // Two drag steps, of (5, 2) and then (10, 5) from the press. The result is a move by (10, 5),
    // so the steps do not add up.
    DragTo(view, 335, 212);
    DragTo(view, 340, 215);
    Release(view, 340, 215);
    EXPECT_EQ(Control(3).GetRect(), R(310, 185, 370, 245));
    EXPECT_EQ(Control(1).GetRect(), R(70, 65, 190, 125));
    // Over is not selected and stays where it was, although Big moves beneath it.
    EXPECT_EQ(Control(2).GetRect(), R(120, 90, 240, 150));
    // The design rectangle follows the display rectangle back to panel pixels.
    EXPECT_EQ(Control(3).GetDesignRect(), R(517, 308, 617, 408));
    EXPECT_TRUE(view->IsPageModified());
    EXPECT_EQ(view->GetDragMode(), DragNone);
}

TEST_F(CanvasTest, AMoveIsHeldWhereTheWholeSelectionStaysOnThePage)
{
    // Far spans 300 to 360 and 180 to 240, so the press is 30 pixels from each of its edges.
    Click(view, 330, 210);
    Press(view, 330, 210);
    DragTo(view, 470, 280);  // the pointer is held at (449, 257): Far ends at the page's corner
    Release(view, 470, 280);
    // The drag asks for 140 to the right, which would put the right edge at 500. It is held at
    // 119, so the edge ends at 479, one pixel inside the page's 480; likewise 47 down gives 287 of
    // 288.
    EXPECT_EQ(Control(3).GetRect(), R(419, 227, 479, 287));
}

TEST_F(CanvasTest, AMoveReleasedOutsideThePageMovesNothing)
{
    Click(view, 330, 210);
    Press(view, 330, 210);
    DragTo(view, 400, 260);
    // The place of the release decides: the page is 288 high, so 300 is outside and the whole move
    // is dropped, while in the previous test a release inside the page keeps the limited move.
    Release(view, 400, 300);  // below the page
    EXPECT_EQ(Control(3).GetRect(), R(300, 180, 360, 240));
}

TEST_F(CanvasTest, AHandleDragResizesAndStopsAtSixPixels)
{
    Click(view, 330, 210);
    Press(view, 358, 238);  // the bottom-right handle
    EXPECT_EQ(view->GetDragMode(), DragResize);
    DragTo(view, 320, 200);
    // The edges go to the pointer itself. The press was 2 pixels inside the corner, yet the edge
    // is at 320 and not at 322.
    EXPECT_EQ(Control(3).GetRect(), R(300, 180, 320, 200));
    DragTo(view, 303, 183);  // 3 pixels: the edges stay
    // 303 - 300 = 3 is under the minimum of 6, so the last accepted size remains and the drag goes
    // on.
    EXPECT_EQ(Control(3).GetRect(), R(300, 180, 320, 200));
    DragTo(view, 306, 186);  // 6 pixels: allowed
    Release(view, 306, 186);
    EXPECT_EQ(Control(3).GetRect(), R(300, 180, 306, 186));
    // 306 / 0.6 = 510 and 186 / 0.6 = 310, so the smallest widget here is 10 panel pixels wide.
    EXPECT_EQ(Control(3).GetDesignRect(), R(500, 300, 510, 310));
}

TEST_F(CanvasTest, ARubberBandThatTouchesAWidgetSelectsIt)
{
    // The page lies under this point, but a press on it starts a band instead of picking the page.
    Press(view, 20, 20);  // page background
    EXPECT_EQ(view->GetDragMode(), DragRubberBand);
    DragTo(view, 70, 70);  // reaches into Big only
    Release(view, 70, 70);
    // The band ends at (70, 70) and so covers just a corner of Big, which starts at (60, 60).
    // Touching is enough, and the one widget found becomes the primary.
    EXPECT_EQ(States(), (std::vector<int>{NotSelected, SelectedMarks, NotSelected, NotSelected}));
    EXPECT_EQ(view->GetPrimaryIndex(), 1);
}

TEST_F(CanvasTest, AnEmptyRubberBandDeselectsWithOrWithoutCtrl)
{
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        // Selected anew in both passes, so that the second one also has something to clear.
        view->SelectAll();
        Press(view, 400, 20, modifiers);
        DragTo(view, 450, 50, modifiers);
        Release(view, 450, 50, modifiers);
        EXPECT_EQ(States(), (std::vector<int>{NotSelected, NotSelected, NotSelected, NotSelected}));
        // An active index of -1 means that there is no primary.
        EXPECT_EQ(view->ActiveIndex(), -1);
    }
}

TEST_F(CanvasTest, APressOutsideThePageDoesNothing)
{
    // A page window larger than its page (the user cannot resize it; the window is given the size).
    static_cast<CChildFrame*>(Document(0)->GetFrame())->FixSize(QSize(1000, 700));
    // The new size has to reach the view before its width is read.
    QApplication::processEvents();
    // Without a view this wide the press at 850 would miss the view, and the test would not show
    // what a press beside the page does.
    ASSERT_GT(view->width(), 850);
    Click(view, 330, 210);
    Press(view, 850, 550);
    EXPECT_EQ(view->GetDragMode(), DragNone);
    DragTo(view, 300, 200);
    Release(view, 300, 200);
    // The press neither starts a band nor clears the selection, and the drag across Far does not
    // move it.
    EXPECT_EQ(States(), (std::vector<int>{NotSelected, NotSelected, NotSelected, SelectedMarks}));
    EXPECT_EQ(Control(3).GetRect(), R(300, 180, 360, 240));
}

TEST_F(CanvasTest, CtrlDragOfFifteenPixelsCopiesNothingAndSixteenCopiesTheSelection)
{
    Click(view, 330, 210);
    // The next widget takes the number after the counter, so the copy below gets 21.
    model::Project().controlIdCounter = 20;
    Press(view, 330, 210);
    // Ctrl is held from the drag onwards and not at the press; the drag is what turns the gesture
    // into a copy.
    DragTo(view, 345, 225, Qt::ControlModifier);
    EXPECT_EQ(view->GetDragMode(), DragCopy);
    Release(view, 345, 225, Qt::ControlModifier);
    // 15 pixels both ways is more than 16 in a straight line, yet nothing is copied: the distance
    // counts for each axis by itself.
    EXPECT_EQ(view->ControlCount(), 4);
    EXPECT_EQ(Control(3).GetRect(), R(300, 180, 360, 240));

    Press(view, 330, 210);
    // 16 pixels along one axis is enough, with none along the other.
    DragTo(view, 346, 210, Qt::ControlModifier);
    Release(view, 346, 210, Qt::ControlModifier);
    ASSERT_EQ(view->ControlCount(), 5);
    EXPECT_EQ(Control(3).GetRect(), R(300, 180, 360, 240));
    // The original stays in place and loses its selection to the copy, which joins the end of the
    // list as the primary.
    EXPECT_EQ(Control(3).IsSelected(), NotSelected);
    EXPECT_EQ(Control(4).GetRect(), R(316, 180, 376, 240));
    EXPECT_EQ(Control(4).IsSelected(), SelectedMarks);
    EXPECT_EQ(Control(4).GetID(), "21");
    // The name is built from the source's name, a "P" and the new id.
    EXPECT_EQ(Control(4).GetName(), "FarP21");
    EXPECT_EQ(view->GetPrimaryIndex(), 4);
}

TEST_F(CanvasTest, AClickWithTheTextToolMakesTheTextButtonPreset)
{
    frame->Action(ID_TOOL_TEXT)->trigger();
    EXPECT_EQ(frame->m_nCurrentTool, ToolText);
    // Read before the click, because making the widget moves the counter on by one.
    const int before = model::Project().controlIdCounter;
    Click(view, 10, 200);
    ASSERT_EQ(view->ControlCount(), 5);
    // The pointer form of the cast gives null for another type, so the next line reports it as a
    // test failure.
    auto* button = dynamic_cast<model::CDFCButton*>(&Control(4));
    ASSERT_NE(button, nullptr);
    const std::string id = std::to_string(before + 1);
    EXPECT_EQ(button->GetID(), id);
    EXPECT_EQ(button->GetName(), "Lable" + id);
    EXPECT_EQ(button->GetText(), "文本编辑");
    EXPECT_EQ(button->GetNormalColor(), 0xF5E9DFu);
    // The same colour as in the normal state.
    EXPECT_EQ(button->GetPressColor(), 0xF5E9DFu);
    EXPECT_EQ(button->GetBorderType(), "2D");
    EXPECT_TRUE(button->IsLabel());
    // The clicked point becomes the top-left corner, and a plain click gives 80 by 60 display
    // pixels.
    EXPECT_EQ(button->GetRect(), R(10, 200, 90, 260));
    EXPECT_EQ(button->GetForm(), &Control(0));
    // A tool serves for one widget, then the pointer comes back.
    EXPECT_EQ(frame->m_nCurrentTool, ToolPointer);
    EXPECT_TRUE(Document(0)->IsModified());
}

TEST_F(CanvasTest, ANewWidgetNearTheEdgeIsShiftedInsideTheClient)
{
    frame->Action(ID_TOOL_BUTTON)->trigger();
    Click(view, 450, 270);
    ASSERT_EQ(view->ControlCount(), 5);
    // At the clicked point the widget would reach 530 and 330. It is moved, not shrunk: 480 - 80 =
    // 400 and 288 - 60 = 228.
    EXPECT_EQ(Control(4).GetRect(), R(400, 228, 480, 288));
}

TEST_F(CanvasTest, AToolDragStartingOutsideThePageMakesNothing)
{
    frame->Action(ID_TOOL_BUTTON)->trigger();
    Press(view, 500, 100);
    DragTo(view, 300, 150);
    Release(view, 300, 150);
    EXPECT_EQ(view->ControlCount(), 4);
    // The failed gesture also uses up the tool.
    EXPECT_EQ(frame->m_nCurrentTool, ToolPointer);
}

TEST_F(CanvasTest, ArrowKeysMoveTenOrOneAndStopAtTheClientEdges)
{
    Click(view, 330, 210);
    Key(Qt::Key_Right);
    EXPECT_EQ(Control(3).GetRect(), R(310, 180, 370, 240));
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Control(3).GetRect(), R(309, 180, 369, 240));
    // More steps than needed: from a right edge of 369 eleven steps reach 479, and the twelfth is
    // shortened to one pixel.
    for (int i = 0; i < 20; ++i) {
        Key(Qt::Key_Right);
    }
    EXPECT_EQ(Control(3).GetRect().right, 480);  // flush with the client's right edge
    for (int i = 0; i < 20; ++i) {
        Key(Qt::Key_Down);
    }
    // From 240 four steps reach 280 and the fifth is cut to 5. The bottom limit is thus 288 - 3,
    // unlike the right one.
    EXPECT_EQ(Control(3).GetRect().bottom, 285);  // 3 pixels above the client's bottom edge
    EXPECT_TRUE(view->IsPageModified());
}

TEST_F(CanvasTest, ArrowStepsShortenedByOneWidgetCarryOnToTheFollowingOnes)
{
    Click(view, 70, 70);                         // Big (left 60)
    Click(view, 330, 210, Qt::ControlModifier);  // Far
    // Big starts 60 from the left edge, so six full steps bring it exactly to 0 and Far from 300
    // to 240.
    for (int i = 0; i < 6; ++i) {
        Key(Qt::Key_Left);
    }
    EXPECT_EQ(Control(1).GetRect(), R(0, 60, 120, 120));
    EXPECT_EQ(Control(3).GetRect(), R(240, 180, 300, 240));
    Key(Qt::Key_Left);  // Big is at the edge: nothing moves
    // Big comes first in the list and has no room left; its step of 0 is then used for Far as
    // well, which keeps their distance.
    EXPECT_EQ(Control(3).GetRect(), R(240, 180, 300, 240));
}

TEST_F(CanvasTest, TabFromTheLastWidgetLeavesNoPrimary)
{
    Click(view, 150, 100);  // Over
    Key(Qt::Key_Tab);
    EXPECT_EQ(States(), (std::vector<int>{NotSelected, NotSelected, NotSelected, SelectedMarks}));
    Key(Qt::Key_Tab);
    // The last widget is not followed by the first: Tab leaves the list, and the next Tab has no
    // starting point.
    EXPECT_EQ(view->ActiveIndex(), -1);
    EXPECT_EQ(States(), (std::vector<int>{NotSelected, NotSelected, NotSelected, NotSelected}));
    Key(Qt::Key_Tab);  // no primary: nothing happens
    EXPECT_EQ(view->ActiveIndex(), -1);
}

TEST_F(CanvasTest, SelectAllMakesTheLastWidgetThePrimary)
{
    // The action is refreshed first, since triggering a disabled action does nothing.
    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->Action(ID_SELECT_ALL)->isEnabled());
    frame->Action(ID_SELECT_ALL)->trigger();
    // The page at index 0 is left out of the selection.
    EXPECT_EQ(States(), (std::vector<int>{NotSelected, SelectedHandles, SelectedHandles, SelectedMarks}));
    EXPECT_EQ(view->ActiveIndex(), 3);
}

TEST_F(CanvasTest, ZoomStepsStopAtTheirLimitsWithTheirMessages)
{
    for (int i = 0; i < 4; ++i) {
        view->OnZoomIn();
    }
    // The zoom is reached in steps of 0.1, so it is compared with a small tolerance; after a
    // refused step it is compared exactly.
    EXPECT_DOUBLE_EQ(view->Zoom(), 1.0);
    // At a zoom of 1.0 the display rectangle equals the one in panel pixels.
    EXPECT_EQ(Control(3).GetRect(), R(500, 300, 600, 400));
    boxes.Answer(platform::ui::IdOk);
    view->OnZoomIn();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "窗口已经达到最大化");
    EXPECT_EQ(view->Zoom(), 1.0);

    // Eight steps of 0.1 lead from 1.0 down to 0.2, so the ninth is the one refused.
    for (int i = 0; i < 8; ++i) {
        view->OnZoomOut();
    }
    EXPECT_DOUBLE_EQ(view->Zoom(), 0.2);
    boxes.Answer(platform::ui::IdOk);
    view->OnZoomOut();
    // The list still holds the box of the upper limit, so the new one is at index 1.
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text, "窗口已经达到最小化");
    EXPECT_EQ(view->Zoom(), 0.2);

    frame->Action(ID_ZOOM_FITFUL)->trigger();
    EXPECT_EQ(view->Zoom(), 0.6);
    EXPECT_EQ(view->size(), QSize(480, 288));
    EXPECT_EQ(Control(3).GetRect(), R(300, 180, 360, 240));
}

TEST_F(CanvasTest, ThePageWindowHasThePageSizeAndNoSizingBorder)
{
    QMdiSubWindow* window = Document(0)->GetFrame();
    // The canvas takes the zoomed page (800 x 480 at 0.6); the window cannot be made larger or smaller.
    EXPECT_EQ(view->size(), QSize(480, 288));
    // Equal minimum and maximum sizes are what fixes the window; the resize below is cut back to
    // them.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const QSize fitted = window->size();
    window->resize(fitted.width() + 200, fitted.height() + 100);
    EXPECT_EQ(window->size(), fitted);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    // A zoom step fits the window to the new page size.
    view->OnZoomIn();
    QApplication::processEvents();
    // 800 x 0.7 = 560 and 480 x 0.7 = 336. The fixed size has moved on with the zoom.
    EXPECT_EQ(view->size(), QSize(560, 336));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_GT(window->width(), fitted.width());
}

TEST_F(CanvasTest, ZoomAllChangesTheDesignerFactorAndEveryView)
{
    frame->Action(ID_ZOOM_ALL)->trigger();
    ASSERT_TRUE(model::Designer().m_zoomAllPages);
    // One view is stepped, and the other has to follow through the shared factor.
    view->OnZoomIn();
    EXPECT_DOUBLE_EQ(model::Designer().m_zoom, 0.7);
    EXPECT_DOUBLE_EQ(View(0)->Zoom(), 0.7);
    EXPECT_DOUBLE_EQ(View(1)->Zoom(), 0.7);
}

TEST_F(CanvasTest, APageElementOfAnotherTypeOpensNoDocument)
{
    platform::xml::XmlElement element;
    element.name = "Object";
    // The type differs from "DFCForm", the type of a page.
    element.attributes = {{"Name", "Odd"}, {"Type", "DFCStatic"}};
    boxes.Answer(platform::ui::IdOk);
    EXPECT_EQ(frame->OpenPage(element), nullptr);
    EXPECT_EQ(frame->DocumentList().size(), 2u);
    // Neither a document nor an empty window may be left behind by the refused page.
    EXPECT_EQ(frame->MdiArea()->subWindowList().size(), 2);
    ASSERT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(CanvasTest, ARightClickCancelsAChosenTool)
{
    frame->Action(ID_TOOL_BUTTON)->trigger();
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(frame->m_nCurrentTool, ToolPointer);
    // A left click after the cancel has to select and not place a button, so the count stays at 4.
    Click(view, 20, 20);
    EXPECT_EQ(view->ControlCount(), 4);
}

}  // namespace
}  // namespace pages::designer::testing

namespace pages::designer::testing {
namespace {

TEST_F(CanvasTest, PaintingDrawsThePageTheWidgetsAndTheSelectionMarks)
{
    // Far is clicked first because the widget added last becomes the primary.
    Click(view, 330, 210);                     // Far: the primary, filled marks
    Click(view, 70, 70, Qt::ControlModifier);  // Big: primary now; Far keeps outlined handles
    const QImage shot = view->grab().toImage();
    // Big's top-left mark is filled in the mark colour; Far's top-left handle is only outlined.
    EXPECT_EQ(shot.pixelColor(62, 62), QColor(0, 0, 80));
    // The corner pixel belongs to the outline, while the pixel two further in has another colour.
    EXPECT_EQ(shot.pixelColor(300, 180), QColor(0, 0, 70));
    EXPECT_NE(shot.pixelColor(302, 182), QColor(0, 0, 70));
}

}  // namespace
}  // namespace pages::designer::testing

namespace pages::designer::testing {
namespace {

TEST_F(CanvasTest, AZoomFactorOutsideZeroToOneIsReportedAndKept)
{
    // SetZoom takes the value as it is; the range is checked at the next zoom step, which reports
    // it and leaves 1.5 in place.
    view->SetZoom(1.5);
    boxes.Answer(platform::ui::IdOk);
    view->OnZoomIn();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "输入参数不能操作允许最大值\r\nerror code: mk_119");
    EXPECT_EQ(view->Zoom(), 1.5);
}

}  // namespace
}  // namespace pages::designer::testing
