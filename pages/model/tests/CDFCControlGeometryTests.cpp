/*
 * Pins down the base control's geometry, and with it copying, ids, picture paths and the drawing
 * of selection marks. A control keeps a display rectangle and a design rectangle. The display
 * setters update both through the view's zoom, while the design setters leave the display alone
 * until ApplyZoom is called. A third, stored zoomed rectangle changes when UpdateZoomedRect runs
 * and follows the designer's own zoom. The fixture attaches its view to the control before each
 * test, so changing view.zoom steers the conversions.
 */
#include "pages/model/CDFCControl.h"

#include "PageModelFixture.h"
#include "platform/ui/RecordingCanvas.h"
#include "tests/support/MessageBoxScript.h"

#include <gtest/gtest.h>

namespace pages::model {
namespace {

// Adds no behaviour; it supplies a second view that the copy test can tell from the fixture's.
class FakeOtherView : public testing::FakeView {};

class GeometryTest : public testing::PageModelTest {
protected:
    void SetUp() override
    {
        testing::PageModelTest::SetUp();
        control.SetView(&view);
    }

    CDFCControl control;
};

TEST_F(GeometryTest, StartsWithTheBaseDefaults)
{
    EXPECT_EQ(control.GetTypeCode(), 1);
    EXPECT_EQ(control.GetType(), "DFCControl");
    EXPECT_EQ(control.GetName(), "IDC_CONTROL");
    EXPECT_EQ(control.GetText(), "Control");
    EXPECT_EQ(control.GetID(), "");
    EXPECT_EQ(control.GetRect(), (Rect{0, 0, 100, 100}));
    EXPECT_EQ(control.GetDesignRect(), (Rect{0, 0, 100, 100}));
    EXPECT_TRUE(control.IsVisible());
    EXPECT_TRUE(control.IsEnable());
    EXPECT_TRUE(control.HasBorder());
    EXPECT_EQ(control.GetBorderColor(), 0u);
    EXPECT_EQ(control.GetBackColor(), 0xF0F0F0u);
    EXPECT_EQ(control.GetJoinNumber(), 0);
    EXPECT_FALSE(control.IsLabel());
}

TEST_F(GeometryTest, HandlesAndHitTests)
{
    struct Case {
        Point point;
        int handle;
    };
    // Codes 0 to 3 are the left, top, right and bottom handles, 4 to 7 the corners clockwise from
    // the top left, 8 the body and -1 outside. The zone reaches a little past the drawn six
    // pixels: 7,46 still hits the left handle, while 8,50 and 0,45 fall to the body. Right and
    // bottom edges are exclusive, so x = 100 is outside.
    const std::vector<Case> cases = {
        {{0, 50}, 0}, {{7, 46}, 0},    {{50, 0}, 1},    {{99, 50}, 2},  {{50, 99}, 3}, {{0, 0}, 4},
        {{99, 0}, 5}, {{99, 99}, 6},   {{0, 99}, 7},    {{50, 50}, 8},  {{20, 3}, 8},  {{8, 50}, 8},
        {{0, 45}, 8}, {{100, 50}, -1}, {{50, 100}, -1}, {{-1, 50}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(control.HitTestHandle(c.point), c.handle);
    }
    EXPECT_TRUE(control.HitTest({0, 0}));
    EXPECT_TRUE(control.HitTest({99, 99}));
    EXPECT_FALSE(control.HitTest({100, 99}));
    EXPECT_FALSE(control.HitTest({99, 100}));
    // The border is a band two pixels deep inside the rectangle: 1 and 98 hit, 2 does not.
    EXPECT_TRUE(control.HitTestBorder({1, 50}));
    EXPECT_TRUE(control.HitTestBorder({98, 50}));
    EXPECT_FALSE(control.HitTestBorder({2, 50}));
    EXPECT_FALSE(control.HitTestBorder({100, 50}));
}

TEST_F(GeometryTest, EveryPointOfASmallWidgetIsTheLeftHandle)
{
    // At 6 by 6 the handle zones overlap and the left one wins everywhere, so no point returns 8,
    // the code for the body.
    control.SetRect(10, 10, 16, 16);
    for (int y = 10; y < 16; ++y) {
        for (int x = 10; x < 16; ++x) {
            EXPECT_EQ(control.HitTestHandle({x, y}), 0) << x << "," << y;
        }
    }
}

TEST_F(GeometryTest, ResizeKeepsSixPixelsToTheOppositeEdge)
{
    struct Case {
        const char* name;
        Point to;
        int handle;
        Rect result;
    };
    // A dragged edge must stay at least 6 pixels from the opposite one, or that edge keeps its
    // place: left to 94 leaves 6 and is taken, 95 leaves 5 and is refused. Corners judge each axis
    // alone, so handle 7 dragged to 97,140 refuses the left edge but moves the bottom to 140.
    const std::vector<Case> cases = {
        {"left to 95 px from the right", {5, 50}, 0, {5, 0, 100, 100}},
        {"left to 5 px from the right", {95, 50}, 0, {0, 0, 100, 100}},
        {"left to exactly 6 px", {94, 50}, 0, {94, 0, 100, 100}},
        {"top", {50, 30}, 1, {0, 30, 100, 100}},
        {"right", {60, 50}, 2, {0, 0, 60, 100}},
        {"right too close", {5, 50}, 2, {0, 0, 100, 100}},
        {"bottom", {50, 70}, 3, {0, 0, 100, 70}},
        {"top-left", {10, 20}, 4, {10, 20, 100, 100}},
        {"top-right, right refused", {3, 20}, 5, {0, 20, 100, 100}},
        {"bottom-right", {120, 130}, 6, {0, 0, 120, 130}},
        {"bottom-left, both judged apart", {97, 140}, 7, {0, 0, 100, 140}},
        {"move handle resizes nothing", {10, 10}, 8, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same rectangle, so a refused edge can be recognised by its
        // old value.
        control.SetRect(0, 0, 100, 100);
        control.ResizeTo(c.to, c.handle);
        EXPECT_EQ(control.GetRect(), c.result);
        EXPECT_EQ(control.GetDesignRect(), c.result);  // zoom 1
    }
}

TEST_F(GeometryTest, ZoomRulesRoundOnlyWhereTheyShould)
{
    view.zoom = 0.6;
    control.SetRect(100, 50, 160, 110);
    // Display to design divides by the zoom and rounds: 100 / 0.6 = 166.67 becomes 167, and 50 /
    // 0.6 = 83.33 becomes 83.
    EXPECT_EQ(control.GetDesignRect(), (Rect{167, 83, 267, 183}));
    control.ApplyZoom();
    // The way back must round as well: 83 * 0.6 = 49.8 has to give 50, where truncating would
    // shift the control by a pixel.
    EXPECT_EQ(control.GetRect(), (Rect{100, 50, 160, 110}));

    // Scaled, truncated, from the display top-left.
    control.SetRect(10, 20, 111, 79);
    // Width 101 scales to 60.6 and height 59 to 35.4, cut to 60 and 35. The corner 10,20 is not
    // scaled.
    EXPECT_EQ(control.GetZoomedRect(), (Rect{10, 20, 10 + 60, 20 + 35}));

    // The stored zoomed rectangle follows the designer's zoom switch.
    Designer().m_zoom = 0.6;
    control.UpdateZoomedRect();
    EXPECT_EQ(control.GetStoredZoomedRect(), (Rect{10, 20, 70, 55}));
    // The view's zoom is still 0.6 here, yet the stored rectangle equals the display one, so only
    // the designer's value decides.
    Designer().m_zoom = 1.0;
    control.UpdateZoomedRect();
    EXPECT_EQ(control.GetStoredZoomedRect(), control.GetRect());

    view.zoom = 1.0;
    // Only the design rectangle changes here; the display follows with ApplyZoom.
    control.SetDesignRect(3, 4, 50, 60);
    control.ApplyZoom();
    EXPECT_EQ(control.GetRect(), (Rect{3, 4, 50, 60}));
    EXPECT_EQ(control.GetZoomedRect(), control.GetRect());
}

TEST_F(GeometryTest, MovesKeepTheSize)
{
    // The move is the second point less the first, here 5 and -3. A negative top is allowed;
    // nothing holds the control inside the page.
    control.MoveBy({10, 10}, {15, 7});
    EXPECT_EQ(control.GetRect(), (Rect{5, -3, 105, 97}));
    control.MoveTo(20, 30);
    EXPECT_EQ(control.GetRect(), (Rect{20, 30, 120, 130}));
    control.SetSize(40, 50);
    EXPECT_EQ(control.GetRect(), (Rect{20, 30, 60, 80}));
    EXPECT_EQ(control.GetDesignRect(), (Rect{20, 30, 60, 80}));
    control.MoveDesignTo(1, 2);
    // The design size of 40 by 50 is kept, so the far corner becomes 1 + 40 and 2 + 50.
    EXPECT_EQ(control.GetDesignRect(), (Rect{1, 2, 41, 52}));
    control.SetDesignSize(7, 8);
    EXPECT_EQ(control.GetDesignRect(), (Rect{1, 2, 8, 10}));
    EXPECT_EQ(control.GetRect(), (Rect{20, 30, 60, 80}));  // the design setters leave the display
}

TEST_F(GeometryTest, SelectionMarksAndHandles)
{
    control.SetRect(0, 0, 100, 50);
    platform::ui::RecordingCanvas canvas;
    // Unusual pen and brush settings, so that a failure to restore them after drawing would show.
    canvas.Pen() = {platform::ui::clRed, 3};
    canvas.Brush() = {platform::ui::clWhite, platform::ui::BrushStyle::Clear};
    control.DrawSelection(canvas);
    // Marks come in the order of the handle codes, each 6 by 6. The side marks are centred: half
    // of height 50 is 25, which gives 22 to 28.
    const std::vector<std::string> marks = {
        "FillRect 0,22,6,28 brush=0x500000",    "FillRect 47,0,53,6 brush=0x500000",
        "FillRect 94,22,100,28 brush=0x500000", "FillRect 47,44,53,50 brush=0x500000",
        "FillRect 0,0,6,6 brush=0x500000",      "FillRect 94,0,100,6 brush=0x500000",
        "FillRect 94,44,100,50 brush=0x500000", "FillRect 0,44,6,50 brush=0x500000",
    };
    EXPECT_EQ(canvas.Entries(), marks);

    canvas.ClearEntries();
    control.DrawSizeHandles(canvas);
    ASSERT_EQ(canvas.Entries().size(), 8u);
    EXPECT_EQ(canvas.Entries()[0], "Rectangle 0,22,6,28 pen=0x460000 w=1 brush=clear");
    EXPECT_EQ(canvas.Entries()[6], "Rectangle 94,44,100,50 pen=0x460000 w=1 brush=clear");
    // The canvas's pen and brush are back.
    EXPECT_EQ(canvas.Pen(), (platform::ui::CanvasPen{platform::ui::clRed, 3}));
    EXPECT_EQ(canvas.Brush().style, platform::ui::BrushStyle::Clear);
}

TEST_F(GeometryTest, CopyFromWholeOrSizesOnly)
{
    CDFCControl page;
    CDFCControl source;
    source.SetName("B1");
    source.SetText("Go");
    source.SetID("7");
    source.SetSelected(2);
    source.SetRect(10, 20, 60, 50);
    source.SetVisible(false);
    source.SetEnable(false);
    source.SetBorder(false);
    source.SetBorderColor(0x0000FF);
    source.SetTextColor(0x00FF00);
    source.SetBackColor(0xFF0000);
    source.SetBkImage(".\\a.png");
    source.SetForm(&page);
    source.SetChosenPageName("Lobby");
    FakeOtherView other;
    source.SetView(&other);

    CDFCControl target;
    target.SetView(&view);
    target.SetRect(5, 6, 25, 26);
    target.CopyFrom(source, true);
    // Sizes only: the source's 50 by 30 is applied at the target's own corner, so 5 + 50 = 55 and
    // 6 + 30 = 36. Name, id and chosen page stay the target's, while flags, colours, picture and
    // form are taken over.
    EXPECT_EQ(target.GetRect(), (Rect{5, 6, 55, 36}));
    EXPECT_EQ(target.GetDesignRect(), (Rect{5, 6, 55, 36}));
    EXPECT_EQ(target.GetName(), "IDC_CONTROL");
    EXPECT_EQ(target.GetID(), "");
    EXPECT_FALSE(target.IsVisible());
    EXPECT_FALSE(target.IsEnable());
    EXPECT_FALSE(target.HasBorder());
    EXPECT_EQ(target.GetBorderColor(), 0x0000FFu);
    EXPECT_EQ(target.GetTextColor(), 0x00FF00u);
    EXPECT_EQ(target.GetBackColor(), 0xFF0000u);
    EXPECT_EQ(target.GetBkImage(), ".\\a.png");
    EXPECT_EQ(target.GetForm(), &page);
    EXPECT_EQ(target.GetChosenPageName(), "");
    EXPECT_EQ(target.GetView(), &view);

    CDFCControl whole;
    whole.CopyFrom(source, false);
    EXPECT_EQ(whole.GetName(), "B1");
    EXPECT_EQ(whole.GetText(), "Go");
    EXPECT_EQ(whole.GetID(), "7");
    EXPECT_EQ(whole.IsSelected(), 2);
    EXPECT_EQ(whole.GetRect(), (Rect{10, 20, 60, 50}));
    // The view is not copied in either mode; a whole copy has none until SetView is called.
    EXPECT_EQ(whole.GetView(), nullptr);
}

TEST_F(GeometryTest, MakeIdWritesTheCounterWithoutRaisingIt)
{
    // MakeID uses the counter as it stands, so the caller must raise it before the next control or
    // two controls get the same id.
    Project().controlIdCounter = 41;
    EXPECT_EQ(control.MakeID(), "41");
    EXPECT_EQ(control.GetID(), "41");
    EXPECT_EQ(Project().controlIdCounter, 41);
}

TEST_F(GeometryTest, PicturePaths)
{
    Project().imagePath = "/p/Resouce_img/";
    struct Case {
        std::string path;
        std::string made;
        std::string changed;
    };
    const std::vector<Case> cases = {
        {"", "", ""},
        {"C:\\pics\\a.png", ".\\a.png", "C:\\pics\\a.png"},
        {".\\a.png", ".\\a.png", "/p/Resouce_img/a.png"},
        {"D:\\x.png", ".\\x.png", "D:\\x.png"},
        {"/home/u/pics/b.jpg", ".\\b.jpg", "/home/u/pics/b.jpg"},
        {"pics/c.png", ".\\c.png", "/p/Resouce_img/c.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CDFCControl::MakeImagePath(c.path), c.made);
        EXPECT_EQ(CDFCControl::ChangeImagePath(c.path), c.changed);
    }
}

TEST_F(GeometryTest, PictureNameWithoutFolderCannotBePlaced)
{
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    // A bare name has no separator. Making a relative path still works, but changing it returns an
    // empty string and raises the one warning counted below.
    EXPECT_EQ(CDFCControl::MakeImagePath("a.png"), ".\\a.png");
    EXPECT_EQ(CDFCControl::ChangeImagePath("a.png"), "");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "path change failed");
    EXPECT_EQ(boxes.Calls()[0].flags & platform::ui::MbIconMask, platform::ui::MbIconExclamation);
}

TEST_F(GeometryTest, ChooseImageFileFallsBackToTheCurrentPath)
{
    // The answers are used in order: a chosen file first, then a cancelled dialog, which must
    // return the path passed in.
    shell.chosenFiles = {std::string("/home/u/x.png"), std::nullopt};
    EXPECT_EQ(control.ChooseImageFile("/old.png"), "/home/u/x.png");
    EXPECT_EQ(control.ChooseImageFile("/old.png"), "/old.png");
    ASSERT_EQ(shell.chooserCalls.size(), 2u);
    EXPECT_EQ(shell.chooserCalls[0], "/old.png | Image Files(*.png;*.jpg)|*.png;*jpg|All Files(*.*)|*.*||");
}

}  // namespace
}  // namespace pages::model
