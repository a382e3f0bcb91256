/*
 * Checks a static label's drawing and property edits, and the font face mapping that building a
 * button sets up. Drawing is judged by one pixel inside the label.
 */
#include "pages/model/CDFCButton.h"
#include "pages/model/CDFCStatic.h"
#include "pages/model/tests/WidgetFixture.h"

#include <gtest/gtest.h>

#include <QFont>

namespace pages::model::testing {
namespace {

class StaticTest : public WidgetTest {};

TEST_F(StaticTest, HiddenDrawsNothingTransparentShowsTheCanvas)
{
    struct Case {
        bool visible;
        bool transparent;
        platform::ui::WinColor at;
    };
    // White is the colour the image was filled with, so it stands for "nothing painted" in the
    // hidden and the transparent case.
    const Case cases[] = {{true, false, 0x00123456}, {false, false, 0x00FFFFFF}, {true, true, 0x00FFFFFF}};
    for (const Case& c : cases) {
        image.fill(Qt::white);
        CDFCStatic label;
        label.SetRect(10, 10, 60, 40);
        label.SetBackColor(0x00123456);
        label.SetVisible(c.visible);
        label.SetBackTransparent(c.transparent);
        platform::ui::QtCanvas canvas(image);
        label.Draw(canvas);
        EXPECT_EQ(At(30, 20), c.at);
    }
}

TEST_F(StaticTest, AlignSetsTheCodeAndKeepsTheText)
{
    CDFCStatic label;
    label.OnPropertyChanged(37, "Middle");
    EXPECT_EQ(label.GetAlignCode(), 4);
    // The edit changes only the numeric code; the text still reads "Left", so the two can differ.
    EXPECT_EQ(label.GetAlign(), "Left");
    label.OnPropertyChanged(37, "middle");
    EXPECT_EQ(label.GetAlignCode(), 4);
    label.OnPropertyChanged(36, "True");
    EXPECT_TRUE(label.IsBackTransparent());
    label.OnPropertyChanged(17, "#102030");
    EXPECT_EQ(label.GetBackColor(), 0x00302010u);
}

TEST_F(StaticTest, DefaultFaceIsMappedToAnInstalledCjkFace)
{
    CDFCButton button;  // maps the face on first use
    // Substitutes are kept by QFont for the whole application, so the mapping can be read without
    // the button.
    const QStringList faces = QFont::substitutes(QString::fromUtf8("\xE5\xAE\x8B\xE4\xBD\x93"));
    EXPECT_TRUE(faces.contains(QStringLiteral("WenQuanYi Zen Hei"), Qt::CaseInsensitive))
        << faces.join(",").toStdString();
    // The canvas font keeps the face text of the record.
    EXPECT_EQ(button.MakeZoomedFont().name, "\xE5\xAE\x8B\xE4\xBD\x93");
}

}  // namespace
}  // namespace pages::model::testing
