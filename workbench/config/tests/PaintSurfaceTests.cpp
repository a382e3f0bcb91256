// The system panel's drawing surface: an image the model draws on at any time, whose size the
// model sets.

#include "workbench/config/PaintSurface.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using platform::ui::WinColor;

WinColor At(const QImage& image, int x, int y)
{
    // QColor::fromRgb ignores the alpha of the pixel, so the checks compare red, green and blue
    // only.
    return platform::ui::FromQColor(QColor::fromRgb(image.pixel(x, y)));
}

class PaintSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr); }
};

TEST_F(PaintSurfaceTest, CanvasStaysTheSameAcrossSizeChangesAndDrawingIsKept)
{
    TPaintSurface surface(40, 30);
    platform::ui::Canvas& canvas = surface.Canvas();
    canvas.Brush().color = platform::ui::clRed;
    canvas.FillRect({0, 0, 10, 10});
    EXPECT_EQ(At(surface.Image(), 9, 9), platform::ui::clRed);

    // One call widens the image from 40 to 80 and lowers it from 30 to 20. Pixel (9, 9) lies
    // within both sizes and must survive; (70, 5) exists only in the new size and must have the
    // background colour.
    surface.SetSize(80, 20);
    EXPECT_EQ(&surface.Canvas(), &canvas);
    const QImage& grown = surface.Image();
    EXPECT_EQ(grown.width(), 80);
    EXPECT_EQ(grown.height(), 20);
    EXPECT_EQ(At(grown, 9, 9), platform::ui::clRed);
    EXPECT_EQ(At(grown, 70, 5), platform::ui::ResolveColor(platform::ui::clBtnFace));

    // Pen, brush and origin of the one canvas reach the image after the change.
    canvas.SetOrigin({50, 0});
    canvas.Pen().color = platform::ui::clBlue;
    // With the origin at x = 50 the line runs from 50 towards 55. The end point is not drawn, so
    // 54 is the last blue pixel.
    canvas.MoveTo(0, 2);
    canvas.LineTo(5, 2);
    canvas.SetOrigin({0, 0});
    const QImage& drawn = surface.Image();
    EXPECT_EQ(At(drawn, 50, 2), platform::ui::clBlue);
    EXPECT_EQ(At(drawn, 54, 2), platform::ui::clBlue);
    EXPECT_NE(At(drawn, 55, 2), platform::ui::clBlue);
}

TEST_F(PaintSurfaceTest, SizeIsKeptAsSetWhileTheImageStaysWithinBounds)
{
    TPaintSurface surface(10, 10);
    int changes = 0;
    surface.SetChangedHandler([&changes] { ++changes; });
    // The negative width is stored as 0 and the height as given, while the image is held between 1
    // and kMaxImageSide.
    surface.SetSize(-5, 100000);
    EXPECT_EQ(surface.Width(), 0);
    EXPECT_EQ(surface.Height(), 100000);
    EXPECT_EQ(surface.Image().width(), 1);
    EXPECT_EQ(surface.Image().height(), TPaintSurface::kMaxImageSide);
    EXPECT_EQ(changes, 1);
    // Drawing calls the same handler as a size change, so the count goes from 1 to 2.
    surface.Canvas().FillRect({0, 0, 1, 1});
    EXPECT_EQ(changes, 2);
}

}  // namespace
