/*
 * Runs pages and subpages against a fake canvas that records frame moves, undo points and modified
 * marks. The tests size or place a page, then either fit its frame, draw it into an image and read
 * pixels back, or edit it by property row id as the property pane would. Rows are checked for the
 * resulting geometry, the undo points taken and the message boxes shown. The last test drives the
 * start page row and builds its own shell and project state instead of using the fixture.
 */
#include "pages/model/CDFCForm.h"
#include "pages/model/CDFCSubpage.h"
#include "pages/model/XmlValueForms.h"
#include "pages/model/tests/WidgetFixture.h"
#include "tests/support/MessageBoxScript.h"

#include <gtest/gtest.h>

#include <string>

namespace pages::model::testing {
namespace {

// Turns the position and size it receives into edges, so a frame can be compared directly with a
// Rect. The start value of -1 tells a frame that was not moved from one placed at the origin.
class FrameView : public FakeView {
public:
    void MoveFrame(int x, int y, int width, int height) override { frame = {x, y, x + width, y + height}; }
    Rect frame{-1, -1, -1, -1};
};

class PageWidgetTest : public WidgetTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first so that the active canvas and the screen size assigned here
        // are the ones that stand.
        WidgetTest::SetUp();
        shell.activeView = &frames;
        Project().screenRect = {0, 0, 800, 480};
    }
    FrameView frames;
};

TEST_F(PageWidgetTest, PageFrameAtHalfZoom)
{
    frames.zoom = 0.5;
    CDFCForm page;
    page.SetView(&frames);
    page.SetRect(0, 0, 800, 480);
    const Rect result = page.FitFrame();
    EXPECT_EQ(page.GetStoredZoomedRect(), (Rect{0, 0, 400, 240}));
    // The page scales to 400 by 240, then the frame adds 13 to the width and 40 to the height.
    // These margins do not shrink with the zoom.
    EXPECT_EQ(frames.frame, (Rect{0, 0, 413, 280}));
    EXPECT_EQ(result, (Rect{0, 0, 413, 280}));
}

TEST_F(PageWidgetTest, SubpageFrameStandsAtItsPlacement)
{
    frames.zoom = 0.5;
    CDFCSubpage sub;
    sub.SetView(&frames);
    sub.SetRect(0, 0, 400, 200);
    sub.SetPlacement({100, 60, 500, 260});
    sub.FitFrame();
    // The placement's corner is scaled too: 100 and 60 become 50 and 30. The right edge is 50 +
    // 200 + 13 = 263 and the bottom 30 + 100 + 40 = 170.
    EXPECT_EQ(frames.frame, (Rect{50, 30, 263, 170}));
}

TEST_F(PageWidgetTest, FrameWithoutViewShowsTheMessageAndReturns)
{
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    CDFCForm page;
    // The page was given no view of its own, and the shell's active canvas does not stand in for
    // it. The caller gets an empty rectangle after the message.
    EXPECT_EQ(page.FitFrame(), (Rect{}));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "parameter could not be null\r\nerror code: mk_117");
}

TEST_F(PageWidgetTest, GridDotsOfA95By35Page)
{
    CDFCForm page;
    page.SetView(&frames);
    page.SetRect(0, 0, 95, 35);
    page.UpdateZoomedRect();
    page.SetGrid(true);
    page.SetBackColor(0x00FFFFFF);
    platform::ui::QtCanvas canvas(image);
    page.Draw(canvas);
    std::vector<int> xs;
    std::vector<int> ys;
    // The scan starts 2 pixels in and stops 2 pixels short of the far edge, leaving the page's rim
    // out. Row 5 and column 5 both carry dots, because the grid starts at 5 and steps by 10; the
    // next steps, 95 and 35, already lie outside the page.
    for (int x = 2; x < 93; ++x) {
        if (At(x, 5) == 0u) {
            xs.push_back(x);
        }
    }
    for (int y = 2; y < 33; ++y) {
        if (At(5, y) == 0u) {
            ys.push_back(y);
        }
    }
    EXPECT_EQ(xs, (std::vector<int>{5, 15, 25, 35, 45, 55, 65, 75, 85}));
    EXPECT_EQ(ys, (std::vector<int>{5, 15, 25}));
}

TEST_F(PageWidgetTest, PageBorderIsAFivePixelPenLeftSelected)
{
    CDFCForm page;
    page.SetView(&frames);
    page.SetRect(0, 0, 200, 100);
    page.UpdateZoomedRect();
    page.SetBorder(true);
    platform::ui::QtCanvas canvas(image);
    page.Draw(canvas);
    EXPECT_EQ(At(1, 50), platform::ui::RgbColor(144, 153, 174));
    // Draw leaves its border pen selected on the canvas, so whatever is drawn next without
    // choosing a pen inherits it. A change that restores the old pen would break this expectation.
    EXPECT_EQ(canvas.Pen().width, 5);
    EXPECT_EQ(canvas.Pen().color, platform::ui::RgbColor(144, 153, 174));
}

TEST_F(PageWidgetTest, SubpageWidthAndLeftOnAnEightHundredScreen)
{
    struct Case {
        const char* what;
        int placementLeft;
        int id;
        const char* value;
        bool message;
        int width;
        int left;
        int undo;
    };
    // Row 8 edits the width and row 40 the left edge. A width of 900 exceeds the 800 screen, so it
    // is cut to 800 with a message and left moves to 0. A width of 600 at left 300 would end at
    // 900, so left slides back to 800 - 600 = 200 without a message. A left of 500 is held at 800
    // - 400 = 400, but -20 is kept, as there is no lower limit at 0. Values equal to the current
    // ones take no undo point.
    const Case cases[] = {
        {"too wide", 100, 8, "900", true, 800, 0, 1},          {"leaves the screen", 300, 8, "600", false, 600, 200, 1},
        {"fits", 100, 8, "500", false, 500, 100, 1},           {"unchanged", 100, 8, "400", false, 400, 100, 0},
        {"left beyond", 0, 40, "500", false, 400, 400, 1},     {"left again", 400, 40, "400", false, 400, 400, 0},
        {"left negative", 100, 40, "-20", false, 400, -20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::MessageBoxScript boxes;
        if (c.message) {
            boxes.Answer(platform::ui::IdOk);
        }
        frames.undoPoints = 0;
        CDFCSubpage sub;
        sub.SetView(&frames);
        sub.SetRect(0, 0, 400, 200);
        sub.SetPlacement({c.placementLeft, 0, c.placementLeft + 400, 200});
        sub.OnPropertyChanged(c.id, c.value);
        EXPECT_EQ(sub.GetRect().Width(), c.width);
        EXPECT_EQ(sub.GetPlacement().left, c.left);
        EXPECT_EQ(frames.undoPoints, c.undo);
        ASSERT_EQ(boxes.Calls().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(boxes.Calls()[0].text,
                      "Subpage \u7A97\u53E3\u5927\u5C0F\u4E0D\u80FD\u5927\u4E8E\u4E3B"
                      "\u7A97\u53E3\u5927\u5C0F\r\nerror code: mk_118");
        }
    }
}

TEST_F(PageWidgetTest, SubpageHeightAndTopOnAFourEightyScreen)
{
    struct Case {
        const char* what;
        int placementTop;
        int id;
        const char* value;
        bool message;
        int height;
        int top;
    };
    // The same rules apply vertically, with row 9 for the height and row 39 for the top. A height
    // of 300 at top 300 would end at 600, so the top moves to 480 - 300 = 180. A top of 400 is
    // held at 480 - 200 = 280.
    const Case cases[] = {
        {"too tall", 50, 9, "500", true, 480, 0},
        {"leaves the screen", 300, 9, "300", false, 300, 180},
        {"fits", 50, 9, "250", false, 250, 50},
        {"top beyond", 0, 39, "400", false, 200, 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::MessageBoxScript boxes;
        if (c.message) {
            boxes.Answer(platform::ui::IdOk);
        }
        CDFCSubpage sub;
        sub.SetView(&frames);
        sub.SetRect(0, 0, 400, 200);
        sub.SetPlacement({0, c.placementTop, 400, c.placementTop + 200});
        sub.OnPropertyChanged(c.id, c.value);
        EXPECT_EQ(sub.GetRect().Height(), c.height);
        EXPECT_EQ(sub.GetPlacement().top, c.top);
        EXPECT_EQ(boxes.Calls().size(), c.message ? 1u : 0u);
    }
}

TEST_F(PageWidgetTest, SubpageSizeAndPlacementRowsHoldHugeNumbers)
{
    struct Case {
        int id;
        const char* value;
        bool message;
        Rect rect;
        int left;
        int top;
    };
    // The values are the ends of the 32-bit range. The lowest one is held at -MaxFilePosition
    // before it is used, so row 8 puts the right edge at 100 + (-MaxFilePosition). Negative
    // numbers raise no message, since the message belongs to sizes larger than the screen.
    const Case cases[] = {
        {8, "2147483647", true, {100, 0, 800, 200}, 0, 0},
        {9, "2147483647", true, {100, 0, 500, 480}, 0, 0},
        {8, "-2147483648", false, {100, 0, 100 - MaxFilePosition, 200}, 0, 0},
        {40, "-2147483648", false, {100, 0, 500, 200}, -MaxFilePosition, 0},
        {39, "-2147483648", false, {100, 0, 500, 200}, 0, -MaxFilePosition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.value);
        testsupport::MessageBoxScript boxes;
        if (c.message) {
            boxes.Answer(platform::ui::IdOk);
        }
        CDFCSubpage sub;
        sub.SetView(&frames);
        sub.SetRect(100, 0, 500, 200);
        sub.SetPlacement({0, 0, 400, 200});
        sub.OnPropertyChanged(c.id, c.value);
        EXPECT_EQ(sub.GetRect(), c.rect);
        EXPECT_EQ(sub.GetPlacement().left, c.left);
        EXPECT_EQ(sub.GetPlacement().top, c.top);
        EXPECT_EQ(boxes.Calls().size(), c.message ? 1u : 0u);
    }
}

TEST_F(PageWidgetTest, SubpageFlagsTakeUndoPointsOnlyWhenTheyTurn)
{
    CDFCSubpage sub;
    sub.SetView(&frames);
    sub.OnPropertyChanged(12, "True");
    EXPECT_EQ(frames.undoPoints, 1);
    // Repeating the value already set must not add a point, or undo would step through states that
    // look the same.
    sub.OnPropertyChanged(12, "True");
    EXPECT_EQ(frames.undoPoints, 1);
    sub.OnPropertyChanged(38, "True");
    EXPECT_EQ(frames.undoPoints, 2);
    EXPECT_TRUE(sub.HasGrid());
    EXPECT_TRUE(sub.HasBorder());
}

TEST_F(PageWidgetTest, PageEditsAndSwipeChoices)
{
    shell.documents = {{"Home", true}, {"Menu", true}, {"Pop", false}};
    CDFCForm page;
    page.SetName("Home");
    page.SetView(&frames);
    // These two values equal what a new page starts with, so neither edit takes an undo point.
    // Later "Empty" counts as unchanged for the same reason: it stands for having no swipe target.
    page.OnPropertyChanged(38, "False");
    page.OnPropertyChanged(17, "#F0F0F0");
    EXPECT_EQ(frames.undoPoints, 0);
    page.OnPropertyChanged(38, "True");
    page.OnPropertyChanged(17, "#010203");
    EXPECT_EQ(frames.undoPoints, 2);
    page.OnPropertyChanged(30, "Empty");
    EXPECT_EQ(frames.undoPoints, 2);
    page.OnPropertyChanged(30, "Menu");
    EXPECT_EQ(page.GetLeftTouch(), "Menu");
    EXPECT_EQ(frames.undoPoints, 3);

    PropertySheet sheet;
    page.FillProperties(sheet);
    const PropertyItem* left = sheet.FindById(30);
    ASSERT_NE(left, nullptr);
    // "Home" is missing because a page does not offer itself, and "Pop" because its document is
    // not flagged as a page.
    EXPECT_EQ(left->choices, (std::vector<std::string>{"Empty", "Menu"}));

    shell.documents.clear();
    // With eight other pages open the row no longer lists them and offers "Other..." in their
    // place.
    for (int i = 0; i < 8; ++i) {
        shell.documents.push_back({"P" + std::to_string(i), true});
    }
    page.FillProperties(sheet);
    EXPECT_EQ(sheet.FindById(30)->choices, (std::vector<std::string>{"Empty", "Other..."}));
    // "Menu" is no longer open: the row forgot it.
    EXPECT_EQ(page.GetLeftTouch(), "");
}

TEST_F(PageWidgetTest, ExportWritesThePagePictureAtItsDisplaySize)
{
    CDFCForm page;
    page.SetView(&frames);
    page.SetRect(0, 0, 120, 80);
    page.SetID("3");
    // The mode must be on before DrawForExport, which then saves the picture and records its
    // relative path on the page. The file name is built from the class and the ID, without the
    // page's name.
    Designer().m_exportMode = true;
    platform::ui::QtCanvas canvas(image);
    page.DrawForExport(canvas);
    EXPECT_EQ(page.GetPageImg(), ".\\DFCForm_3.png");
    const QImage saved(QString::fromStdString(Project().widgetImagePath + "DFCForm_3.png"));
    EXPECT_EQ(saved.size(), QSize(120, 80));
}

}  // namespace
}  // namespace pages::model::testing

namespace pages::model::testing {
namespace {

class StartPageShell : public FakeShell {
public:
    // Keeps the name read at the moment of the call rather than the pointer, so the record does
    // not depend on what happens to the page later.
    void MarkStartPage(CDFCControl* page) override { marked.push_back(page->GetName()); }
    void UnmarkStartPage(const std::string& name) override { unmarked.push_back(name); }
    std::vector<std::string> marked;
    std::vector<std::string> unmarked;
};

class ModifiedView : public FakeView {
public:
    void SetModified() override { ++modified; }
    int modified = 0;
};

TEST(PageHomeTest, HomePageRowSetsAndCancelsTheStartPage)
{
    Project() = ProjectState{};
    AddPageModelStrings(platform::ui::AppStrings());
    ModifiedView view;
    StartPageShell shell;
    shell.activeView = &view;
    SetDesignerShell(&shell);
    CDFCForm page;
    page.SetName("B");

    page.OnPropertyChanged(19, "False");  // not the start page: nothing at all
    EXPECT_EQ(view.modified, 0);
    page.OnPropertyChanged(19, "True");
    EXPECT_TRUE(page.IsHomePage());
    EXPECT_EQ(Project().startPageName, "B");
    EXPECT_EQ(shell.marked, std::vector<std::string>{"B"});
    EXPECT_EQ(view.modified, 1);

    {
        testsupport::MessageBoxScript boxes;
        // Cancel must leave both the page's flag and the project's start page name as they were;
        // the OK block below repeats the same edit and clears them.
        boxes.Answer(platform::ui::IdCancel);
        page.OnPropertyChanged(19, "False");
        EXPECT_TRUE(page.IsHomePage());
        EXPECT_EQ(Project().startPageName, "B");
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOkCancel | platform::ui::MbIconExclamation);
    }
    {
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        page.OnPropertyChanged(19, "False");
        EXPECT_FALSE(page.IsHomePage());
        EXPECT_EQ(Project().startPageName, "");
        EXPECT_EQ(shell.unmarked, std::vector<std::string>{"B"});
    }
    // One mark came from setting the start page, and the Cancel and OK blocks add two more between
    // them. This total does not tell how those two are split.
    EXPECT_EQ(view.modified, 3);
    // The shell is a local object, so the global pointer has to be cleared before it goes out of
    // scope.
    SetDesignerShell(nullptr);
    Project() = ProjectState{};
}

}  // namespace
}  // namespace pages::model::testing
