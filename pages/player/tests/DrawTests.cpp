/*
 * Paints controls into an image and checks single pixels or counts of one colour. Each control is
 * read from an XML text, painted by the fixture and sampled as a colour value with red in the low
 * byte, so "#0000FF" in the XML shows as red. Rectangles leave out their right and bottom edges.
 * Painting adds to what the image already holds, so tests fill it with white again where earlier
 * pixels could disturb a check.
 */
#include "pages/player/CDFCForm.h"
#include "pages/player/CDFCProgress.h"
#include "pages/player/CDFCVideo.h"
#include "pages/player/tests/PlayerFixture.h"
#include "tests/support/AsNobody.h"

#include <QColor>

#include <sys/stat.h>
#include <unistd.h>

namespace pages::player::testing {
namespace {

using platform::ui::WinColor;

constexpr WinColor White = 0xFFFFFF;
constexpr WinColor Black = 0x000000;
// These two have the same digits as the colours written in Bar: a colour text is read as plain
// hexadecimal, so no bytes need swapping here.
constexpr WinColor Filled = 0x48D846;
constexpr WinColor Empty = 0xFDF7F3;

class DrawTest : public PlayerTest {
protected:
    // The percent goes in unchecked, so tests can pass values below 0 or above 100. The maximum
    // stays at 100.
    std::shared_ptr<CDFCProgress> Bar(int width, int height, int percent, bool vertical)
    {
        return Read<CDFCProgress>("<Control Name=\"P\" Type=\"DFCProgress\" X=\"10\" Y=\"10\" Width=\"" +
                                  std::to_string(width) + "\" Height=\"" + std::to_string(height) +
                                  "\"><Appearance Visible=\"True\" Border=\"True\" BorderColor=\"#0000FF\"/>"
                                  "<Style IsVertical=\"" +
                                  (vertical ? "True" : "False") +
                                  "\" BackgrundColor=\"#FDF7F3\" ElapsedColor=\"#48D846\" MaxValue=\"100\" "
                                  "Percent=\"" +
                                  std::to_string(percent) + "\"/></Control>");
    }

    std::shared_ptr<CDFCButton> Button(const std::string& appearance, const std::string& style)
    {
        return Read<CDFCButton>(
            "<Control Name=\"B\" Type=\"DFCButton\" X=\"10\" Y=\"10\" Width=\"100\" "
            "Height=\"40\"><Appearance Visible=\"True\" " +
            appearance + "/><Style " + style + "/><Event JoinNumber=\"1\"/></Control>");
    }

    // Counts exact matches only, with the right and bottom edges left out, so {10, 10, 110, 50}
    // covers 100 x 40 pixels.
    int CountColor(const Rect& area, WinColor color) const
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                count += At(x, y) == color ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(DrawTest, SquareIconWithoutCaptionIsCentredByItsHeight)
{
    WritePicture("Resouce_img/icon.png", 16, 16, QColor(255, 0, 0));
    const auto button = Button("Border=\"False\"", "Text=\"\" NormalColor=\"#FFFFFF\" IconImage=\".\\icon.png\"");
    Paint(*button);
    // The height 40 less 4 pixels above and below leaves 32, so the icon is 32 x 32, twice the
    // picture's size. The remaining width 100 - 32 = 68 gives 34 pixels on each side, and the icon
    // covers (44, 14) to (76, 46).
    EXPECT_EQ(button->GetIconRect(), (Rect{10 + 34, 10 + 4, 110 - 34, 50 - 4}));
    EXPECT_EQ(At(45, 15), 0x0000FFu);
    EXPECT_EQ(At(75, 45), 0x0000FFu);
    // The columns 43 and 76 are the first ones outside the icon on either side.
    EXPECT_EQ(At(43, 30), White);
    EXPECT_EQ(At(76, 30), White);
}

TEST_F(DrawTest, IconThatCannotBeReadIsLeftOut)
{
    folder.WriteFile("Resouce_img/broken.png", "not a picture");
    const auto button = Button("Border=\"False\"", "Text=\"\" NormalColor=\"#FFFFFF\" IconImage=\".\\broken.png\"");
    Paint(*button);
    EXPECT_EQ(CountColor({10, 10, 110, 50}, White), 100 * 40);
}

TEST_F(DrawTest, HorizontalBarFillsPercentOfItsWidth)
{
    // The filled length is d = 204 x 50 / 100 = 102. The fill runs from left + 2 = 12 up to, but
    // not including, left + d - 2 = 110.
    const auto bar = Bar(204, 40, 50, false);  // (10, 10, 214, 50)
    Paint(*bar);
    EXPECT_EQ(At(12, 30), Filled);
    EXPECT_EQ(At(109, 30), Filled);  // left + 100 is the first pixel not filled
    EXPECT_EQ(At(110, 30), Empty);
    EXPECT_EQ(At(211, 30), Empty);               // right - 2 is where the empty part ends
    EXPECT_EQ(At(10, 10), platform::ui::clRed);  // "#0000FF": the frame is red, drawn over the dark edge
}

TEST_F(DrawTest, PercentIsNotLimitedToTheBar)
{
    // Here d = 120, so the fill ends before 10 + 120 - 2 = 128, well past the bar's own right edge
    // at 110.
    const auto bar = Bar(100, 40, 120, false);  // (10, 10, 110, 50)
    Paint(*bar);
    EXPECT_EQ(At(127, 30), Filled);  // left + 118 is the first pixel past the fill
    EXPECT_EQ(At(128, 30), White);
}

TEST_F(DrawTest, FillOfFourPixelsOrLessLeavesTheBarEmpty)
{
    // With d = 4 the fill would start at 10 + 2 = 12 and end before 10 + 4 - 2 = 12, so it has no
    // width. Smaller and negative values put the end before the start, and nothing may be drawn
    // then either.
    for (const int percent : {4, 2, 0, -50}) {
        SCOPED_TRACE(percent);
        const auto bar = Bar(100, 40, percent, false);  // d = percent
        image.fill(Qt::white);
        Paint(*bar);
        // The area lies inside the 2-pixel frame, 96 x 36 pixels, so frame colours cannot disturb
        // the counts.
        EXPECT_EQ(CountColor({12, 12, 108, 48}, Filled), 0);
        EXPECT_EQ(CountColor({12, 12, 108, 48}, Empty), 96 * 36);
    }
    const auto bar = Bar(100, 40, 5, false);
    image.fill(Qt::white);
    Paint(*bar);
    // With d = 5 the fill ends before 13, which leaves the single column 12 with its 36 rows.
    EXPECT_EQ(CountColor({12, 12, 108, 48}, Filled), 1 * 36);
}

TEST_F(DrawTest, VerticalBarAtHundredFillsFromTopToBottom)
{
    // A vertical bar grows upwards from its bottom edge. With d = 100 the first filled row is 110
    // - 100 + 2 = 12, directly below the frame.
    const auto bar = Bar(40, 100, 100, true);  // (10, 10, 50, 110)
    Paint(*bar);
    EXPECT_EQ(At(30, 12), Filled);
    EXPECT_EQ(At(30, 107), Filled);
    EXPECT_EQ(CountColor({12, 12, 48, 108}, Empty), 0);
    const auto half = Bar(40, 100, 50, true);
    image.fill(Qt::white);
    Paint(*half);
    EXPECT_EQ(At(30, 61), Empty);  // bottom - d + 2 = 62 is the first filled row
    EXPECT_EQ(At(30, 62), Filled);
}

TEST_F(DrawTest, ProgressValueFromThePointGuardsItsDivisor)
{
    // The divisor is the width less 4, and the distance is measured from left - 2 = 8. So x = 108
    // gives 100 x 100 / 200 = 50.
    const auto bar = Bar(204, 40, 20, false);  // (10, 10, 214, 50), divisor 200
    struct Case {
        int x;
        int percent;
    };
    // Points beyond the bar give values outside 0 to 100. For x = -91 the result is -99 x 100 /
    // 200 = -49.5, cut toward zero to -49.
    for (const Case c : {Case{108, 50}, Case{8, 0}, Case{-92, -50}, Case{-91, -49}, Case{410, 201}}) {
        ASSERT_TRUE(bar->SetPercentFromPoint(c.x, 20));
        EXPECT_EQ(bar->GetPercent(), c.percent) << c.x;
    }
    const auto vertical = Bar(40, 104, 20, true);  // (10, 10, 50, 114), divisor 100
    // The vertical bar measures upwards from bottom + 2 = 116, so y = 64 gives 116 - 64 = 52 of
    // 100.
    EXPECT_EQ(vertical->PercentAt(30, 64), 52);
    // These widths make the divisor 0, -1 and -4. The point is refused and the percent read from
    // the XML stays as it was.
    for (const int extent : {4, 3, 0}) {
        const auto flat = Bar(extent, 40, 33, false);
        EXPECT_FALSE(flat->SetPercentFromPoint(12, 20));
        EXPECT_EQ(flat->GetPercent(), 33);
    }
}

TEST_F(DrawTest, SubPageGridShowsOneDotPerTenPixels)
{
    const auto sub = Read<CDFCSubpage>(
        "<SubObject Name=\"S\" Type=\"DFCSubpage\" X=\"100\" Y=\"100\" "
        "Width=\"200\" Height=\"100\"><Style BackColor=\"#FFFFFF\"/>"
        "<Appearance Grid=\"True\" Border=\"False\"/></SubObject>");
    Paint(*sub);
    // The dots stand at 105, 115 and so on up to x = 295 and y = 195, which makes 20 columns and
    // 10 rows. The counted area leaves out the outer pixel ring.
    EXPECT_EQ(CountColor({101, 101, 299, 199}, Black), 20 * 10);
    EXPECT_EQ(At(105, 105), Black);
    EXPECT_EQ(At(295, 195), Black);
    EXPECT_EQ(At(104, 105), White);
    // The edge is drawn in a system colour even though Border is "False".
    EXPECT_EQ(At(100, 150), platform::ui::SystemColorRgb(platform::ui::Color3DLight));
}

TEST_F(DrawTest, PageBackgroundPictureOrColour)
{
    WritePicture("Resouce_img/back.png", 8, 8, QColor(0, 0, 255));
    const auto pictured = Read<CDFCForm>(
        "<Object Name=\"A\" Type=\"DFCForm\" Width=\"800\" Height=\"480\">"
        "<Style BackColor=\"#00FF00\" BkImage=\".\\back.png\"/></Object>");
    Paint(*pictured);
    EXPECT_EQ(At(200, 150), 0xFF0000u);
    const auto missing = Read<CDFCForm>(
        "<Object Name=\"A\" Type=\"DFCForm\" Width=\"800\" Height=\"480\">"
        "<Style BackColor=\"#00FF00\" BkImage=\".\\gone.png\"/></Object>");
    Paint(*missing);
    EXPECT_EQ(At(200, 150), 0x00FF00u);
}

// In a project folder the whole team may write, another member replaces the page's picture by his
// link to a picture only the user may read: the page is drawn in its colour, as when the picture
// is missing, and the private picture is never shown. A link of the user's own there is drawn
// through, as before.
TEST_F(DrawTest, APagePictureReplacedByAnotherMembersLinkIsDrawnAsMissing)
{
    // Only the superuser may give a link to another owner, so other users skip the test instead of
    // failing it.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    // Others may enter the root folder but not write there, so the picture folder is the only one
    // made writable for the team.
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string holiday = WritePicture("private/holiday.png", 8, 8, QColor(0, 0, 255));
    ASSERT_EQ(::chmod(holiday.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);
    folder.MakeFolder("Resouce_img");
    ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf("Resouce_img"), 0775));
    struct Case {
        const char* name;
        uid_t linkOwner;
        WinColor drawn;
    };
    // Both cases run as the superuser, whom file modes do not stop from reading the private
    // picture. The link's owner is all that differs, so it alone decides between the page colour
    // (green) and the picture (blue).
    const Case cases[] = {
        {"another member's link", testsupport::NobodyUid(), 0x00FF00u},
        {"the user's own link", ::geteuid(), 0xFF0000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The link of the previous case has to go first, because a symbolic link cannot be created
        // under a name in use. In the first pass there is nothing to remove, and the result is
        // ignored.
        const std::string link = folder.PathOf("Resouce_img/back.png");
        ::unlink(link.c_str());
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(holiday, link, c.linkOwner));
        const auto page = Read<CDFCForm>(
            "<Object Name=\"A\" Type=\"DFCForm\" Width=\"800\" Height=\"480\">"
            "<Style BackColor=\"#00FF00\" BkImage=\".\\back.png\"/></Object>");
        Paint(*page);
        EXPECT_EQ(At(200, 150), c.drawn);
    }
}

TEST_F(DrawTest, PagePicturesArePremultipliedBeforeTheyAreBlended)
{
    // Red 50, green 100, blue 200 at alpha 128 over white: each channel becomes
    // value * 128 / 255 + white * (1 - 128 / 255).
    WritePicture("Resouce_img/glass.png", 8, 8, QColor(50, 100, 200, 128));
    const auto page = Read<CDFCForm>(
        "<Object Name=\"A\" Type=\"DFCForm\" Width=\"800\" Height=\"480\">"
        "<Style BackColor=\"#000000\" BkImage=\".\\glass.png\"/></Object>");
    Paint(*page);
    const QColor blended = QColor::fromRgb(image.pixel(200, 150));
    // Red is 50 x 128 / 255 = 25 plus 127 from the white image, about 152. The page's black
    // BackColor must not be painted under the picture, or only the 25 would be left. The tolerance
    // of 3 allows for rounding.
    EXPECT_NEAR(blended.red(), 25 + 127, 3);
    EXPECT_NEAR(blended.green(), 50 + 127, 3);
    EXPECT_NEAR(blended.blue(), 100 + 127, 3);
}

TEST_F(DrawTest, BorderColourIsReadWithRedInTheLowByte)
{
    const auto button =
        Button("Border=\"True\" BorderColor=\"#000080\" BorderType=\"2D\"", "Text=\"\" NormalColor=\"#FFFFFF\"");
    Paint(*button);
    EXPECT_EQ(At(10, 30), 0x000080u);
    // Row 49 is the last one of the button, so the frame lies on the outermost pixels.
    EXPECT_EQ(At(60, 49), 0x000080u);
    EXPECT_EQ(At(60, 30), White);
}

TEST_F(DrawTest, ThreeDimensionalLookHasAShadowUpAndAPressFaceDown)
{
    const auto button = Button("Border=\"True\" BorderType=\"3D\"",
                               "Text=\"\" NormalColor=\"#00FF00\" PressColor=\"#FF0000\"");  // (10, 10, 110, 50)
    Paint(*button);
    EXPECT_EQ(At(107, 47), 0xCD6633u);  // the shadow shows 5 pixels right and below the face
    EXPECT_EQ(At(60, 30), 0x00FF00u);
    // The face stops 5 pixels short of the right and bottom edges, at 105 and 45, so (104, 44) is
    // its last pixel.
    EXPECT_EQ(At(104, 44), 0x00FF00u);
    button->OnPress(0, 20, 20);
    // The down face covers the sunken frames, all but the outer pixel ring.
    image.fill(Qt::white);
    Paint(*button);
    EXPECT_EQ(At(11, 11), 0xFF0000u);
    EXPECT_EQ(At(108, 48), 0xFF0000u);
    EXPECT_EQ(At(10, 30), White);
    EXPECT_EQ(At(109, 30), White);
}

TEST_F(DrawTest, TransparentButtonShowsThePageUpAndDarkensItDown)
{
    const auto button = Button("Border=\"True\" BorderType=\"Transparent\"", "Text=\"\"");
    Paint(*button);
    // Although Border is "True", the look when up draws no frame: all 4000 pixels keep the white
    // of the image.
    EXPECT_EQ(CountColor({10, 10, 110, 50}, White), 100 * 40);
    button->OnPress(0, 20, 20);
    // The image is not refilled, because the darkening needs the white page beneath it.
    Paint(*button);
    const QColor down = QColor::fromRgb(image.pixel(60, 30));
    // Black at alpha 80 over white leaves 255 - 80 = 175 in each channel.
    EXPECT_NEAR(down.red(), 255 * (255 - 80) / 255, 2);
    EXPECT_EQ(down.red(), down.blue());
    // The first and the last pixel are alike, so the darkening has no frame of its own.
    EXPECT_EQ(At(10, 10), At(109, 49));
}

TEST_F(DrawTest, MissingDownPictureShowsTheFrameWithTheNormalFace)
{
    const auto button = Button("Border=\"True\" BorderType=\"2D\" BorderColor=\"#000000\"",
                               "Text=\"\" NormalColor=\"#00FF00\" PressColor=\"#0000FF\" PressImage=\".\\gone.png\"");
    button->OnPress(0, 20, 20);
    Paint(*button);
    EXPECT_EQ(At(10, 10), Black);
    // The face is the normal green, not the red that PressColor would give: a press picture that
    // is named but missing does not fall back to the press colour.
    EXPECT_EQ(At(60, 30), 0x00FF00u);
}

TEST_F(DrawTest, VideoAreaShowsItsPictureFromTheProgramFolderOrItsColour)
{
    WritePicture("program/image/video.png", 8, 8, QColor(255, 0, 0));
    const auto video = Read<CDFCVideo>(
        "<Control Name=\"V\" Type=\"DFCVideo\" X=\"10\" Y=\"10\" Width=\"100\" "
        "Height=\"50\"><Appearance Visible=\"True\"/><Style BackgrundColor=\"#00FF00\" "
        "BackgroundImage=\".\\..\\image\\video.png\"/></Control>");
    // Only "video.png" is kept of the value; the folders written in front of it do not count.
    EXPECT_EQ(video->GetBkImage(), GetProgramFolder() + "image/video.png");
    Paint(*video);
    EXPECT_EQ(At(60, 30), 0x0000FFu);
    EXPECT_EQ(At(10, 30), White);  // the outer pixel is left
    // The empty value and ".\.." name no file at all, while "gone.png" names one that does not
    // exist. All three end with the background colour.
    for (const char* value : {"", ".\\image\\gone.png", ".\\.."}) {
        SCOPED_TRACE(value);
        const auto plain = Read<CDFCVideo>(
            "<Control Name=\"V\" Type=\"DFCVideo\" X=\"10\" Y=\"10\" Width=\"100\" "
            "Height=\"50\"><Appearance Visible=\"True\"/><Style "
            "BackgrundColor=\"#00FF00\" BackgroundImage=\"" +
            std::string(value) + "\"/></Control>");
        image.fill(Qt::white);
        Paint(*plain);
        EXPECT_EQ(At(60, 30), 0x00FF00u);
    }
}

TEST_F(DrawTest, CaptionIsDrawnInTheTextColour)
{
    const auto button = Button("Border=\"False\"", "Text=\"WWWW\" TextColor=\"#0000FF\" NormalColor=\"#FFFFFF\"");
    Paint(*button);
    int reddish = 0;
    for (int y = 13; y < 47; ++y) {
        for (int x = 13; x < 107; ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            // Smoothed letter edges mix the red text with the white face, so a range of reds is
            // counted and not the exact colour.
            reddish += c.red() > 150 && c.green() < 120 && c.blue() < 120 ? 1 : 0;
        }
    }
    // How many pixels the letters cover depends on the font in use, so one is enough.
    EXPECT_GT(reddish, 0);
    // Nothing of it reaches the 3-pixel margin.
    EXPECT_EQ(CountColor({10, 10, 110, 13}, White), 100 * 3);
}

}  // namespace
}  // namespace pages::player::testing
