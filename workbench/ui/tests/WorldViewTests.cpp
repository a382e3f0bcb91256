// The overview window: its visible rectangle follows the detail area's scroll position at 1/20,
// pressing in it scrolls the area, and it draws the detail windows.

#include "UiTestFixture.h"

#include "platform/ui/Colors.h"
#include "workbench/ui/ChildForm.h"
#include "workbench/ui/TFrame5.h"
#include "workbench/ui/WorldViewForm.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

namespace uitest {
namespace {

TEST(CentredSpanTest, HeldInsideTheOverview)
{
    const struct {
        int position, size, client;
        std::pair<int, int> span;
    } cases[] = {
        {3, 20, 121, {0, 20}},                                // near the left edge: flush at 0
        {60, 20, 121, {50, 70}},    {60, 21, 121, {50, 70}},  // the half rounds toward zero on each side
        {111, 20, 121, {101, 121}},                           // just fits
        {115, 20, 121, {101, 121}},                           // near the right edge: flush against it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CentredSpan(c.position, c.size, c.client), c.span) << c.position;
    }
}

class WorldViewTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        MakeWindow();
        form->resize(1000, 700);
        form->show();
        QApplication::processEvents();
        overview = new TWorldViewForm(*form);
        overview->show();
        area = form->Frame51;
        ASSERT_GT(area->horizontalScrollBar()->maximum(), 400);
        ASSERT_GT(area->verticalScrollBar()->maximum(), 400);
    }

    // A detail window in the area, listed like the ones the model makes.
    std::unique_ptr<TChildForm> DetailWindow(int left, int top)
    {
        auto window = std::make_unique<TChildForm>(*form);
        form->m_DetailForms.push_back(window.get());
        window->MoveTo(left, top);
        window->Show();
        return window;
    }

    QColor Pixel(int x, int y) const { return overview->m_Bitmap.pixelColor(x, y); }

    TWorldViewForm* overview = nullptr;  // a child of the main window
    TFrame5* area = nullptr;
};

TEST_F(WorldViewTest, RectangleFollowsTheScrollPosition)
{
    const int vw = area->ClientWidth() / 20;
    const int vh = area->ClientHeight() / 20;
    area->SetHorzScrollPos(415);
    area->SetVertScrollPos(230);
    EXPECT_EQ(overview->m_View, (TViewRect{20, 11, 20 + vw, 11 + vh}));

    // While the user drags in the overview the rectangle is left alone.
    overview->FormMouseDown(60, 60);
    const TViewRect dragged = overview->m_View;
    area->SetHorzScrollPos(0);
    EXPECT_EQ(overview->m_View, dragged);
    overview->FormMouseUp();
    area->SetHorzScrollPos(100);
    EXPECT_EQ(overview->m_View.left, 5);
}

TEST_F(WorldViewTest, PressingCentresTheRectangleAndScrollsTheArea)
{
    const int vw = area->ClientWidth() / 20;
    const int vh = area->ClientHeight() / 20;
    overview->FormMouseDown(40, 45);
    overview->FormMouseUp();
    EXPECT_EQ(overview->m_View.left, 40 - vw / 2);
    EXPECT_EQ(overview->m_View.top, 45 - vh / 2);
    EXPECT_EQ(area->HorzScrollPos(), (40 - vw / 2) * 20);
    EXPECT_EQ(area->VertScrollPos(), (45 - vh / 2) * 20);

    // Near the left edge the rectangle sits at 0.
    overview->FormMouseDown(1, 1);
    overview->FormMouseUp();
    EXPECT_EQ(overview->m_View.left, 0);
    EXPECT_EQ(area->HorzScrollPos(), 0);
    EXPECT_EQ(area->VertScrollPos(), 0);

    // Dragging keeps scrolling; moving without a pressed button does nothing.
    overview->FormMouseDown(30, 30);
    overview->FormMouseMove(50, 50);
    overview->FormMouseUp();
    overview->FormMouseMove(90, 90);
    EXPECT_EQ(overview->m_View.left, 50 - vw / 2);
    EXPECT_EQ(area->HorzScrollPos(), (50 - vw / 2) * 20);
}

TEST_F(WorldViewTest, MaximisedActiveDetailWindowIsNotScrolledAway)
{
    auto window = DetailWindow(0, 0);
    form->SetActiveDetailForm(window.get());
    window->FrameWindow()->showMaximized();
    overview->FormMouseDown(60, 60);
    overview->FormMouseUp();
    EXPECT_EQ(area->HorzScrollPos(), 0);
    EXPECT_EQ(area->VertScrollPos(), 0);
}

TEST_F(WorldViewTest, KeepsClearOfAMaximisedDetailWindowsTitleButtons)
{
    auto window = DetailWindow(0, 0);
    form->SetActiveDetailForm(window.get());
    QMdiSubWindow* frame = window->FrameWindow();
    // The overview over the top-right corner of the detail area, where a maximised window's
    // restore and close buttons are.
    const QPoint corner = area->viewport()->mapToGlobal(QPoint(area->viewport()->width() - 60, 2));
    overview->move(corner);
    QApplication::processEvents();
    ASSERT_TRUE(overview->frameGeometry().contains(corner + QPoint(5, 5)));

    frame->showMaximized();
    QApplication::processEvents();
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    const int titleHeight = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
    const QRect title(frame->mapToGlobal(QPoint(0, 0)), QSize(frame->width(), titleHeight));
    EXPECT_FALSE(overview->frameGeometry().intersects(title))
        << "overview at " << overview->frameGeometry().top() << ", title bar to " << title.bottom();
    EXPECT_EQ(overview->frameGeometry().left(), corner.x()) << "it only moves down";
}

TEST_F(WorldViewTest, DrawsShownDetailWindowsAndTheVisibleRectangle)
{
    using platform::ui::ToQColor;
    auto shown = DetailWindow(1000, 1200);
    auto active = DetailWindow(1600, 1200);
    auto hidden = DetailWindow(400, 1800);
    hidden->Close();
    form->SetActiveDetailForm(active.get());
    overview->FormPaint();

    EXPECT_EQ(Pixel(51, 60), ToQColor(platform::ui::clBlue));  // top edge of (50, 60, 62, 72)
    EXPECT_EQ(Pixel(50, 71), ToQColor(platform::ui::clBlue));
    EXPECT_EQ(Pixel(81, 60), ToQColor(platform::ui::clLime));  // the active one
    EXPECT_NE(Pixel(21, 90), ToQColor(platform::ui::clBlue));  // the hidden one is not drawn
    EXPECT_EQ(Pixel(55, 65), ToQColor(platform::ui::clTeal));  // outlines only
    EXPECT_EQ(Pixel(1, 0), ToQColor(platform::ui::clRed));     // the visible part at the origin
    EXPECT_EQ(overview->m_View.right, area->ClientWidth() / 20);
}

TEST_F(WorldViewTest, MenuCheckFollowsTheWindowsVisibility)
{
    QAction* item = form->Action("mWorldViewForm");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isCheckable());
    // Shown at start-up, as the program shows it: the item is checked.
    EXPECT_TRUE(overview->isVisible());
    EXPECT_TRUE(item->isChecked());
    overview->hide();
    EXPECT_FALSE(item->isChecked());
    overview->show();
    EXPECT_TRUE(item->isChecked());
}

}  // namespace
}  // namespace uitest
