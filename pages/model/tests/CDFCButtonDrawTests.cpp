/*
 * Draws buttons onto an in-memory image and compares single pixels, rectangles and font sizes with
 * worked-out values. The fixture supplies the image, the view with its zoom and the designer's
 * preview flags, and each test sets these before it draws. Layout and font tests call the button's
 * methods directly and need no canvas. Rectangles exclude their right and bottom edges, so a
 * button ending at 110 has its last column at 109.
 */
#include "pages/model/CDFCButton.h"
#include "pages/model/XmlValueForms.h"
#include "pages/model/tests/WidgetFixture.h"

#include <gtest/gtest.h>

#include <QColor>

#include <filesystem>
#include <fstream>
#include <string>

namespace pages::model::testing {
namespace {

using platform::ui::WinColor;

// Colour values hold red in the low byte: this one is red 0x33, green 0x66, blue 0xCD.
constexpr WinColor Shadow = 0x00CD6633;
constexpr WinColor Normal = 0x00D1A282;
constexpr WinColor Press = 0x00B86D3A;
constexpr WinColor White = 0x00FFFFFF;
constexpr WinColor Black = 0x00000000;

class ButtonDrawTest : public WidgetTest {
protected:
    // A 100 x 40 button at (10, 10) without text on the zoom-1 canvas.
    void Place(CDFCButton& button)
    {
        button.SetView(&view);
        button.SetDesignRect(10, 10, 110, 50);
        // An empty caption keeps text pixels away from the sampled points.
        button.SetText("");
        button.SetBorderColor(Black);
    }

    // Pixels in the area whose colour is close to red (the join-number overlay).
    int RedPixels(const Rect& area) const
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const QColor c = QColor::fromRgb(image.pixel(x, y));
                // The limits leave out white, whose green and blue are high, and black, whose red
                // is low, while still counting the softened edges of red digits.
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100) {
                    ++count;
                }
            }
        }
        return count;
    }

    // The first row of the area holding a pixel darker than mid-grey, or -1.
    int FirstDarkRow(const Rect& area) const
    {
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (QColor::fromRgb(image.pixel(x, y)).lightness() < 128) {
                    return y;
                }
            }
        }
        // Rows are never negative, so callers can test for "nothing dark" with a comparison
        // against 0.
        return -1;
    }
};

TEST_F(ButtonDrawTest, LooksOfEachBorderTypeReleasedAndPressed)
{
    struct Case {
        const char* type;
        bool pressed;
        WinColor corner;  // (10, 10)
        WinColor face;    // (50, 30)
        WinColor right;   // (107, 30): the 3D shadow band, else the face's right part
    };
    // Pressed 3D looks like pressed 2D: a black corner and no shadow band. A released transparent
    // button leaves the white image as it was.
    const Case cases[] = {
        {"3D", false, Normal, Normal, Shadow},       {"3D", true, Black, Press, Press},
        {"2D", false, Black, Normal, Normal},        {"2D", true, Black, Press, Press},
        {"Transparent", false, White, White, White},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.pressed ? " pressed" : " released"));
        // The cases share one image, so it is cleared each time; otherwise the transparent case
        // would show the previous button.
        image.fill(Qt::white);
        CDFCButton button;
        Place(button);
        button.SetBorderType(c.type);
        // The designer's background preview is what switches a button to its pressed look.
        Designer().m_backgroundPreview = c.pressed;
        platform::ui::QtCanvas canvas(image);
        button.Draw(canvas);
        EXPECT_EQ(At(10, 10), c.corner);
        EXPECT_EQ(At(50, 30), c.face);
        EXPECT_EQ(At(107, 30), c.right);
        EXPECT_EQ(At(110, 30), White);  // nothing right of the button
    }
}

TEST_F(ButtonDrawTest, TransparentPressedDarkensWhatLiesBelow)
{
    CDFCButton button;
    Place(button);
    button.SetBorderType("Transparent");
    Designer().m_backgroundPreview = true;
    platform::ui::QtCanvas canvas(image);
    button.Draw(canvas);
    // White under black at alpha 0x50 keeps 175 of 255.
    const QColor c = QColor::fromRgb(image.pixel(50, 30));
    // The tolerance of 2 allows for rounding in the blend.
    EXPECT_NEAR(c.red(), 175, 2);
    EXPECT_NEAR(c.green(), 175, 2);
    EXPECT_NEAR(c.blue(), 175, 2);
    // The column just left of the button must stay untouched by the darkening.
    EXPECT_EQ(At(9, 30), White);
}

TEST_F(ButtonDrawTest, ShadowWidthFollowsTheZoomAndStaysWithTheBorderOff)
{
    // The shadow is 6 pixels wide at zoom 1, as the export test shows, so half the zoom gives 3:
    // columns 107 to 109 of a button ending at 110.
    view.zoom = 0.5;
    CDFCButton button;
    button.SetView(&view);
    button.SetDesignRect(20, 20, 220, 100);  // display (10, 10, 110, 50)
    button.SetText("");
    platform::ui::QtCanvas canvas(image);
    button.Draw(canvas);
    EXPECT_EQ(button.GetShadowWidth(), 3);
    EXPECT_EQ(At(107, 30), Shadow);
    EXPECT_EQ(At(106, 30), Normal);

    // Border off: no shadow drawn, the face still leaves the kept 3 pixels free.
    image.fill(Qt::white);
    // The same button is used again on purpose, since the width under test is the one kept from
    // its earlier 3D drawing.
    button.SetBorder(false);
    button.Draw(canvas);
    EXPECT_EQ(At(106, 30), Normal);
    EXPECT_EQ(At(107, 30), White);

    // A button that never drew a 3D border has nothing to leave free.
    image.fill(Qt::white);
    view.zoom = 1.0;
    CDFCButton fresh;
    Place(fresh);
    fresh.SetBorder(false);
    fresh.Draw(canvas);
    EXPECT_EQ(fresh.GetShadowWidth(), 0);
    // The last pixel inside the button has the face colour, so the face reaches both far edges.
    EXPECT_EQ(At(109, 49), Normal);
}

TEST_F(ButtonDrawTest, StatePicturesStretchedOrAtTheirOwnSize)
{
    // Both pictures are smaller than the button, so stretched and unstretched drawing differ at
    // the sampled points.
    const std::string red = WritePicture("red.png", 20, 10, QColor(255, 0, 0));
    const std::string blue = WritePicture("blue.png", 20, 10, QColor(0, 0, 255));
    CDFCButton button;
    Place(button);
    button.SetNormalImage(red);
    button.SetPressImage(blue);
    platform::ui::QtCanvas canvas(image);
    button.Draw(canvas);
    // With red in the low byte, 0x000000FF is pure red. Red near both opposite corners shows that
    // the picture fills the button, including the part where the 3D shadow would lie.
    EXPECT_EQ(At(11, 11), 0x000000FFu);
    EXPECT_EQ(At(108, 48), 0x000000FFu);
    // The face colour is not filled under a picture.
    EXPECT_NE(At(50, 30), Normal);

    image.fill(Qt::white);
    Designer().m_backgroundPreview = true;
    button.SetImageStretch(false);
    button.Draw(canvas);
    // Unstretched, the 20 x 10 picture starts at the button's corner and covers columns 10 to 29
    // and rows 10 to 19. The value is pure blue because blue is the high byte.
    EXPECT_EQ(At(10, 10), 0x00FF0000u);
    EXPECT_EQ(At(29, 19), 0x00FF0000u);
    EXPECT_NE(At(31, 21), 0x00FF0000u);

    // A picture that is gone draws nothing in its place, and no face colour either.
    image.fill(Qt::white);
    button.SetPressImage((folder / "missing.png").string());
    // With the border off as well, a white pixel means that neither picture nor face was painted.
    button.SetBorder(false);
    button.Draw(canvas);
    EXPECT_EQ(At(50, 30), White);
}

TEST_F(ButtonDrawTest, PictureWithAlphaIsBlended)
{
    const std::string half = WritePicture("half.png", 10, 10, QColor(0, 0, 0, 128));
    CDFCButton button;
    Place(button);
    // A transparent button paints no face, so the picture blends with the white image: 255 * (255
    // - 128) / 255 = 127.
    button.SetBorderType("Transparent");
    button.SetNormalImage(half);
    platform::ui::QtCanvas canvas(image);
    button.Draw(canvas);
    const QColor c = QColor::fromRgb(image.pixel(50, 30));
    EXPECT_NEAR(c.red(), 127, 3);
}

TEST_F(ButtonDrawTest, IconOnlyLayouts)
{
    struct Case {
        const char* what;
        int iw, ih;
        Rect rect;  // the button
        Rect icon;
    };
    // The side lengths follow from 80 % of the button's shorter side times the integer quotient of
    // icon width and height. Here 0.8 * 40 = 32, centred on (60, 30), gives 44 to 76 across and 14
    // to 46 down; for the portrait icon 16 / 32 is 0, hence the empty width.
    const Case cases[] = {
        // Square icon in a landscape button: 80 % of the height, centred.
        {"square", 16, 16, {10, 10, 110, 50}, {44, 14, 76, 46}},
        // 1.5 times as wide as tall counts as square (integer quotient 1).
        {"wide", 24, 16, {10, 10, 110, 50}, {44, 14, 76, 46}},
        // A portrait icon in a landscape button gets no width.
        {"portrait", 16, 32, {10, 10, 110, 50}, {60, 14, 60, 46}},
        // Twice as wide: 64, capped at 70 % of the width (70).
        {"twice", 32, 16, {10, 10, 110, 50}, {28, 14, 92, 46}},
        // Portrait button: 80 % of the width.
        {"tall button", 16, 16, {0, 0, 40, 100}, {4, 34, 36, 66}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDFCButton button;
        // The rectangle is set directly, so the layout is tested without a view or zoom.
        button.SetRect(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        button.LayoutIconOnly(c.iw, c.ih);
        EXPECT_EQ(button.GetIconRect(), c.icon);
    }
}

TEST_F(ButtonDrawTest, IconAndTextLayoutPutsTheTextBelowTheIcon)
{
    CDFCButton button;
    button.SetRect(0, 0, 100, 40);
    button.LayoutIconAndText(16, 16);
    // s = trunc(0.7 * 40) * 1 = 28; the icon from 5 % below the top to 25 % above the bottom.
    EXPECT_EQ(button.GetIconRect(), (Rect{36, 2, 64, 30}));
    // The text gets the full button width and whatever height is left under the icon, here 30 to
    // 40.
    EXPECT_EQ(button.GetTextRect(), (Rect{0, 30, 100, 40}));
}

TEST_F(ButtonDrawTest, IconWithoutSizeDrawsNoIconAndDividesByNothing)
{
    CDFCButton button;
    button.SetRect(0, 0, 100, 40);
    // Zero sizes would otherwise end up as divisors in the width-to-height quotient.
    button.LayoutIconOnly(0, 0);
    EXPECT_EQ(button.GetIconRect().Width(), 0);
    button.LayoutIconAndText(16, 0);
    EXPECT_EQ(button.GetIconRect().Width(), 0);
    // With no icon to make room for, the text keeps the whole button.
    EXPECT_EQ(button.GetTextRect(), (Rect{0, 0, 100, 40}));
}

TEST_F(ButtonDrawTest, IconIsDrawnIntoItsRectangleAndAFailedIconIsForgotten)
{
    const std::string green = WritePicture("green.png", 16, 16, QColor(0, 255, 0));
    CDFCButton button;
    Place(button);
    button.SetIconImage(green);
    platform::ui::QtCanvas canvas(image);
    button.Draw(canvas);
    // Draw computes the icon rectangle itself, with the same result as the square case of the
    // icon-only layouts.
    EXPECT_EQ(button.GetIconRect(), (Rect{44, 14, 76, 46}));
    EXPECT_EQ(At(60, 30), 0x0000FF00u);
    // This point lies inside the button but left of the icon, which starts at 44, so the face must
    // show.
    EXPECT_EQ(At(40, 30), Normal);

    button.SetIconImage((folder / "gone.png").string());
    button.Draw(canvas);
    // The path is cleared during the drawing, not by the setter, so Draw has to run before this
    // check.
    EXPECT_EQ(button.GetIconImage(), "");
}

// An icon whose file is there but gives no picture is kept (the save names it with the reason);
// the button is drawn without it, its caption standing as on a button without an icon.
TEST_F(ButtonDrawTest, AnIconThatIsNoPictureIsKeptAndTheCaptionIsStillDrawn)
{
    const std::filesystem::path notAPicture = folder / "notes.png";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // button reads it.
    std::ofstream(notAPicture) << "no picture at all";
    image.fill(Qt::white);
    CDFCButton button;
    button.SetView(&view);
    button.SetDesignRect(10, 10, 110, 150);
    // On a transparent button over white, the caption is the one thing that can give a dark pixel.
    button.SetBorderType("Transparent");
    button.SetText("A");
    button.SetIconImage(notAPicture.string());
    platform::ui::QtCanvas canvas(image);
    button.Draw(canvas);
    EXPECT_EQ(button.GetIconImage(), notAPicture.string());
    EXPECT_GE(FirstDarkRow({10, 10, 110, 150}), 0) << "the caption was not drawn";
}

TEST_F(ButtonDrawTest, ZoomedFontHeights)
{
    struct Case {
        double zoom;
        Rect design;
        int height;
    };
    // A new button's stored height is -24. At zoom 0.5 the factor is 0.5 + 0.2, and -16.8 is cut
    // towards zero to -16; at zoom 1 the height is used without the addition.
    const Case cases[] = {
        {1.0, {0, 0, 200, 80}, -24},
        {0.5, {0, 0, 200, 80}, -16},   // trunc(0.7 * -24)
        {1.0, {10, 10, 10, 50}, -24},  // no design width: the stored height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        view.zoom = c.zoom;
        CDFCButton button;
        button.SetView(&view);
        button.SetDesignRect(c.design.left, c.design.top, c.design.right, c.design.bottom);
        // The zoom is applied after the design rectangle is set and before the font is asked for.
        button.ApplyZoom();
        EXPECT_EQ(button.MakeZoomedFont().size, c.height);
    }
}

TEST_F(ButtonDrawTest, ZoomedFontHeightFromTheFileSaturatesAtTheIntRange)
{
    struct Case {
        int stored;
        int zoomed;
    };
    // At zoom 0.9, (0.9 + 0.2) times the stored height lies beyond the int range.
    const Case cases[] = {{-2147483647 - 1, -2147483647 - 1}, {2147483647, 2147483647}, {-24, -26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        view.zoom = 0.9;
        CDFCButton button;
        button.SetView(&view);
        LogFont font;
        // The height goes through the text form a file would hold, which also shows that both int
        // limits survive the parsing.
        ASSERT_TRUE(ReadFontText("Arial(" + std::to_string(c.stored) + ")", font));
        button.SetLogFont(font);
        button.SetDesignRect(0, 0, 50, 20);
        button.ApplyZoom();
        EXPECT_EQ(button.MakeZoomedFont().size, c.zoomed);
    }
}

TEST_F(ButtonDrawTest, ButtonWithoutDesignWidthDraws)
{
    CDFCButton button;
    button.SetView(&view);
    // Left and right are equal, so the design width is 0 and cannot serve as a divisor for
    // scaling.
    button.SetDesignRect(10, 10, 10, 50);
    Designer().m_joinNumberView = true;
    platform::ui::QtCanvas canvas(image);
    button.Draw(canvas);
    // Nothing may be painted to the right of the empty button, even with the join-number view
    // switched on.
    EXPECT_EQ(At(50, 30), White);
}

TEST_F(ButtonDrawTest, JoinNumberOverlayOnlyWithTheForegroundPreviewAndNeverOnALabel)
{
    struct Case {
        bool preview;
        bool label;
        bool shown;
    };
    // The label case has the preview on, so it is the label setting alone that suppresses the
    // number.
    const Case cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.preview) + std::to_string(c.label));
        image.fill(Qt::white);
        CDFCButton button;
        Place(button);
        // A transparent button leaves the background white, so any red found comes from the
        // number.
        button.SetBorderType("Transparent");
        button.SetLabel(c.label);
        button.SetJoinNumber(88);
        Designer().m_joinNumberView = c.preview;
        platform::ui::QtCanvas canvas(image);
        button.Draw(canvas);
        EXPECT_EQ(RedPixels({10, 10, 110, 50}) > 0, c.shown);
        if (c.shown) {
            // Right-aligned: the digits lie in the right half.
            EXPECT_EQ(RedPixels({10, 10, 60, 50}), 0);
        }
    }
}

TEST_F(ButtonDrawTest, LabelTextStartsAtTheTopButtonTextIsCentred)
{
    for (bool label : {false, true}) {
        SCOPED_TRACE(label);
        image.fill(Qt::white);
        CDFCButton button;
        button.SetView(&view);
        // The button is 140 high with its middle at row 80, which leaves a wide gap between text
        // at the top (above row 30) and centred text (below row 60).
        button.SetDesignRect(10, 10, 110, 150);
        button.SetBorderType("Transparent");
        button.SetLabel(label);
        button.SetText(label ? "A\nB" : "A");
        platform::ui::QtCanvas canvas(image);
        button.Draw(canvas);
        const int top = FirstDarkRow({10, 10, 110, 150});
        // This has to stop the test, because a result of -1 would otherwise pass the label's "less
        // than 30" check.
        ASSERT_GE(top, 0);
        if (label) {
            EXPECT_LT(top, 30);
        } else {
            EXPECT_GT(top, 60);
        }
    }
}

TEST_F(ButtonDrawTest, ExportWritesBothStatesAtDesignSize)
{
    view.zoom = 0.6;
    CDFCButton button;
    button.SetView(&view);
    button.SetDesignRect(10, 10, 110, 50);
    button.SetName("Play");
    button.SetID("4");
    button.ApplyZoom();
    // The zoomed rectangle is saved to show that the export, which draws at design size, puts it
    // back.
    const Rect display = button.GetRect();
    Designer().m_exportMode = true;
    platform::ui::QtCanvas canvas(image);
    button.DrawForExport(canvas);
    EXPECT_EQ(button.GetRect(), display);
    // The shadow has its full width of 6 although the view is at 0.6, so the export draws at zoom
    // 1.
    EXPECT_EQ(button.GetShadowWidth(), 6);
    // File names are made of the button's name, its ID and the state; the button keeps them as
    // ".\" references, while the files lie in the project's widget image folder.
    EXPECT_EQ(button.GetBtnDownUpImage(), ".\\Play_4_normal.png");
    EXPECT_EQ(button.GetBtnDownImage(), ".\\Play_4_press.png");
    const QImage normal(QString::fromStdString(Project().widgetImagePath + "Play_4_normal.png"));
    const QImage press(QString::fromStdString(Project().widgetImagePath + "Play_4_press.png"));
    ASSERT_EQ(normal.size(), QSize(100, 40));
    ASSERT_EQ(press.size(), QSize(100, 40));
    // Exported pictures start at 0, so the shadow covers columns 94 to 99 and column 93 is the
    // last of the face. The pressed picture has no shadow, so its column 97 shows the press
    // colour.
    EXPECT_EQ(platform::ui::FromQColor(QColor::fromRgb(normal.pixel(97, 20))), Shadow);
    EXPECT_EQ(platform::ui::FromQColor(QColor::fromRgb(normal.pixel(93, 20))), Normal);
    EXPECT_EQ(platform::ui::FromQColor(QColor::fromRgb(press.pixel(97, 20))), Press);
}

}  // namespace
}  // namespace pages::model::testing
