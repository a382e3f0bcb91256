// Drawing on the system panel: the frame, panel and text routines every device object uses, and
// the host's picture, slot row and network area, checked pixel by pixel on the panel's image.

#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/Colors.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/RecordingCanvas.h"
#include "workbench/config/CProjectMgr.h"

#include <QImage>

#include <set>
#include <utility>

using namespace devicetest;
using platform::ui::WinColor;

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Gives the pixel as a plain RGB colour value, so expected colours have to be resolved before they
// are compared with it. The point must lie inside the image.
WinColor At(const QImage& image, int x, int y)
{
    return platform::ui::FromQColor(QColor::fromRgb(image.pixel(x, y)));
}

// The pixels of the image that have the colour.
PixelSet PixelsOf(const QImage& image, WinColor colour)
{
    PixelSet pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // System colours such as clBtnFace are names for a palette entry, while At returns
            // real RGB values, so the wanted colour is resolved first.
            if (At(image, x, y) == platform::ui::ResolveColor(colour)) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// Both ends are included, and with two different x and y values it is a filled rectangle: Line(2,
// 2, 13, 9) holds 12 x 8 = 96 pixels. An end before its start gives an empty set.
PixelSet Line(int x0, int y0, int x1, int y1)
{
    PixelSet pixels;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            pixels.insert({x, y});
        }
    }
    return pixels;
}

PixelSet Join(std::initializer_list<PixelSet> sets)
{
    PixelSet all;
    for (const PixelSet& set : sets) {
        all.insert(set.begin(), set.end());
    }
    return all;
}

class DrawRoutineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        image = QImage(20, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    QImage image;
};

// The far edges land two pixels inside the given right and bottom: 12 gives the dark column x 10,
// and 10 gives the dark row y 8. Comparing whole pixel sets also catches any stray pixel of either
// colour.
TEST_F(DrawRoutineTest, FrameLeavesOutTheLineEndsAndTheFarCorner)
{
    const WinColor light = platform::ui::clRed;
    const WinColor dark = platform::ui::clBlue;
    {
        // The block ends the canvas before the image is read back.
        platform::ui::QtCanvas canvas(image);
        CBase_T::DrawFrame(canvas, 2, 3, 12, 10, light, dark);
    }
    // Light: the left edge from y 3 to 7 and the top edge from x 2 to 9; dark: the right edge at
    // x 10 from y 3 to 7 and the bottom edge at y 8 from x 2 to 9. (10, 8) stays empty.
    EXPECT_EQ(PixelsOf(image, light), Join({Line(2, 3, 2, 7), Line(3, 3, 9, 3)}));
    EXPECT_EQ(PixelsOf(image, dark), Join({Line(10, 3, 10, 7), Line(2, 8, 9, 8)}));
}

// The outer frame has its dark edges at 16 - 2 = 14 and 12 - 2 = 10, the inner one at 12 and 8.
// The fill from (2, 2) to (13, 9) then runs over the inner dark edges, so only (12, 1) and (1, 8)
// still show clBtnShadow.
TEST_F(DrawRoutineTest, RaisedPanelIsTwoFramesAroundAButtonFaceFill)
{
    // Magenta equals clFuchsia, so the clFuchsia rows of the table stand for pixels the panel must
    // leave unpainted.
    image.fill(Qt::magenta);
    {
        platform::ui::QtCanvas canvas(image);
        CBase_T::DrawRaisedPanel(canvas, {0, 0, 16, 12});
    }
    using namespace platform::ui;
    const struct {
        int x, y;
        WinColor colour;
    } cases[] = {
        {0, 0, cl3DLight},      {13, 0, cl3DLight},    {0, 9, cl3DLight},      {14, 0, cl3DDkShadow},
        {14, 9, cl3DDkShadow},  {0, 10, cl3DDkShadow}, {1, 1, clBtnHighlight}, {11, 1, clBtnHighlight},
        {1, 7, clBtnHighlight}, {12, 1, clBtnShadow},  {1, 8, clBtnShadow},    {15, 11, clFuchsia},
        {14, 10, clFuchsia},    {15, 0, clFuchsia},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(At(image, c.x, c.y), ResolveColor(c.colour)) << c.x << "," << c.y;
    }
    // The fill covers the inner frame's dark edges but for their first pixels.
    EXPECT_EQ(PixelsOf(image, clBtnFace), Line(2, 2, 13, 9));
}

TEST(DeviceDrawText, ClipsToTheRectangleWithItsOriginInside)
{
    platform::ui::RecordingCanvas canvas;
    CBase_T::DrawText(canvas, {25, 10, 95, 26}, "Card", 3);
    ASSERT_EQ(canvas.Entries().size(), 1u);
    // Only the start of the entry is compared, so whatever follows the text is left open. The
    // origin is 3 right of the left edge 25 and 2 below the top 10.
    EXPECT_EQ(canvas.Entries()[0].rfind("TextRect 25,10,95,26 28,12 \"Card\"", 0), 0u) << canvas.Entries()[0];
}

class HostDrawTest : public DeviceTest {};

TEST_F(HostDrawTest, PanelShowsThePictureTheNetworkAreaAndTheButtonFaceAround)
{
    const QColor pictureColour(10, 120, 200);
    // The 8 x 8 marker shows up at the network area's corner, from (15, 168) to (22, 175); the
    // window colour starts right after it at x 23.
    QImage marker(8, 8, QImage::Format_RGB32);
    marker.fill(Qt::green);
    Form().Host32bmpImageList.Add(marker);
    LoadHost();
    int changes = 0;
    Form().PaintBox.SetChangedHandler([&changes] { ++changes; });
    Form().PaintBoxPaint();
    // The handler refers to a local counter, so it is removed before that counter goes out of
    // scope.
    Form().PaintBox.SetChangedHandler(nullptr);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(Form().HostPanel.HorzRange, 615);

    const QImage& panel = Form().PaintBox.Image();
    ASSERT_EQ(panel.width(), 671);
    ASSERT_EQ(panel.height(), 245);
    const WinColor picture = platform::ui::FromQColor(pictureColour);
    // Resolved here because the loop below compares with the table's colours as they stand.
    const WinColor face = platform::ui::ResolveColor(platform::ui::clBtnFace);
    const WinColor window = platform::ui::ResolveColor(platform::ui::clWindow);
    const struct {
        int x, y;
        WinColor colour;
    } cases[] = {
        {15, 8, picture},
        {614, 157, picture},
        {14, 8, face},
        {615, 100, face},
        {100, 7, face},
        {100, 158, face},
        {100, 167, face},
        {15, 168, platform::ui::clLime},
        {22, 175, platform::ui::clLime},
        {23, 168, window},
        {670, 244, window},
        {15, 244, window},
        {14, 200, face},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(At(panel, c.x, c.y), c.colour) << c.x << "," << c.y;
    }
}

// The first paint puts the picture on the panel, so the second one has to cover it. The count
// equals the panel's full area, which leaves no pixel of the old host.
TEST_F(HostDrawTest, PanelWithoutHostShowsTheButtonFace)
{
    LoadHost();
    Form().PaintBoxPaint();
    g_pProject->Clear();
    Form().PaintBoxPaint();
    const QImage& panel = Form().PaintBox.Image();
    EXPECT_EQ(PixelsOf(panel, platform::ui::clBtnFace).size(), static_cast<std::size_t>(671 * 245));
}

}  // namespace
