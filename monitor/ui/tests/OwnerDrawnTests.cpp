// The command bar's picture button and the status bar's progress bar.
#include "monitor/ui/OwnerDrawn.h"

#include "tests/support/GuiApplication.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

using namespace monitor::ui;

namespace {

// Sends one half of a click to the middle of the widget, so that a test can look at the button
// between the press and the release.
void Click(QWidget* widget, QEvent::Type type)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // The last button argument is what is still held after the event: the left button on a press,
    // none on a release.
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // Delivery is immediate, so the event can live on the stack and its effect is there when the
    // call returns.
    QApplication::sendEvent(widget, &event);
}

}  // namespace

TEST(TextProgress, HalfWayShowsFiftyPercentOverTheLeftHalf)
{
    testsupport::EnsureGuiApplication();
    CTextProgressCtrl progress(nullptr);
    progress.SetRange(0, 1000);
    // Colours carry red in the lowest byte, the reverse of qRgb: 0x0000FF is painted as pure red,
    // as the pixel check below shows.
    progress.SetColors(0x0000FF, 0xFF00C8, 0xC8C8C8, 0x00FFFF);
    progress.SetShowText(true);
    // 500 in a range of 0 to 1000 is half, so 200 of the 400 pixels are filled.
    progress.SetPos(500);
    const ProgressPicture picture = progress.Picture(QSize(400, 20));
    EXPECT_EQ(picture.text, "50%");
    // Steps: the largest component difference (blue 0 to 255).
    ASSERT_FALSE(picture.steps.empty());
    EXPECT_EQ(picture.steps.front().rect.left(), 0);
    EXPECT_EQ(picture.steps.front().color, 0x0000FFu);
    // QRect's right() is the last pixel inside the rectangle, hence the added 1 to get the edge
    // where the background begins.
    EXPECT_EQ(picture.steps.back().rect.right() + 1, 200);
    EXPECT_EQ(picture.background, QRect(200, 0, 200, 20));
    // Each step must start right where the one before it ends, without a gap or an overlap.
    for (std::size_t i = 1; i < picture.steps.size(); ++i) {
        EXPECT_EQ(picture.steps[i].rect.left(), picture.steps[i - 1].rect.right() + 1);
    }

    progress.SetPos(1000);
    EXPECT_EQ(progress.Picture(QSize(400, 20)).text, "100%");
    EXPECT_EQ(progress.Picture(QSize(400, 20)).background.width(), 0);
    progress.SetPos(0);
    EXPECT_TRUE(progress.Picture(QSize(400, 20)).steps.empty());
    EXPECT_EQ(progress.Picture(QSize(400, 20)).text, "0%");

    // The painted pixels: the gradient's start on the left, the background on the right.
    progress.SetPos(500);
    progress.resize(400, 20);
    QImage image(progress.size(), QImage::Format_RGB32);
    progress.render(&image);
    EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(398, 1), qRgb(200, 200, 200));
}

TEST(TextProgress, EqualColoursPaintNoSteps)
{
    testsupport::EnsureGuiApplication();
    CTextProgressCtrl progress(nullptr);
    progress.SetRange(0, 1000);
    progress.SetColors(0x123456, 0x123456, 0xC8C8C8, 0x00FFFF);
    progress.SetPos(700);
    const ProgressPicture picture = progress.Picture(QSize(300, 20));
    // The number of steps comes from the largest component difference, which is 0 here. The
    // background then takes the full width even at position 700, and the text stays empty because
    // it was not switched on.
    EXPECT_TRUE(picture.steps.empty());
    EXPECT_EQ(picture.background, QRect(0, 0, 300, 20));
    EXPECT_TRUE(picture.text.isEmpty());
}

TEST(BitmapButton, SendsOnReleaseFlipsTheTickAndIgnoresClicksWhenDisabled)
{
    testsupport::EnsureGuiApplication();
    QWidget parent;
    auto* button = new CBitmapButtonEx(1000, &parent);
    // Two images side by side, each 28 by 28.
    QPixmap strip(56, 28);
    strip.fill(Qt::white);
    ASSERT_TRUE(button->SetBitmap(strip, 2));
    // A null picture is refused and the strip set before stays in use, as the image rectangles
    // further down still show.
    EXPECT_FALSE(button->SetBitmap(QPixmap(), 2));
    std::vector<int> commands;
    button->onCommand = [&](int id) { commands.push_back(id); };
    parent.show();

    Click(button, QEvent::MouseButtonPress);
    EXPECT_TRUE(commands.empty());
    // The image index follows the state: 0 normal, 1 disabled, 2 pressed, 3 ticked. A press alone
    // changes the picture and sends nothing.
    EXPECT_EQ(button->ImageIndex(), 2);
    Click(button, QEvent::MouseButtonRelease);
    EXPECT_EQ(commands, std::vector<int>{1000});
    // Ticked, but only a push-like button shows it.
    EXPECT_TRUE(button->Ticked());
    EXPECT_EQ(button->ImageIndex(), 0);
    button->setCheckable(true);
    EXPECT_EQ(button->ImageIndex(), 3);
    button->setCheckable(false);

    button->EnableButton(0);
    // Disabled takes precedence over the tick, which is still set.
    EXPECT_EQ(button->ImageIndex(), 1);
    // Two-image strip: the pressed image falls back to the first.
    EXPECT_EQ(button->ImageRect(2), button->ImageRect(0));
    EXPECT_EQ(button->ImageRect(1), QRect(28, 0, 28, 28));
    Click(button, QEvent::MouseButtonPress);
    Click(button, QEvent::MouseButtonRelease);
    // Space would press an enabled Qt button, so the keyboard is tried as well as the mouse. The
    // count stays at the one earlier command and the tick is not flipped.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(button, &space);
    EXPECT_EQ(commands.size(), 1u);
    EXPECT_EQ(button->ImageIndex(), 1);
    EXPECT_TRUE(button->Ticked());
}

TEST(BitmapButton, AReleaseOutsideTheButtonSendsNothing)
{
    testsupport::EnsureGuiApplication();
    QWidget parent;
    auto* button = new CBitmapButtonEx(1003, &parent);
    std::vector<int> commands;
    button->onCommand = [&](int id) { commands.push_back(id); };
    parent.show();
    Click(button, QEvent::MouseButtonPress);
    // 20 pixels past the right edge. The event still goes to the button itself, as Qt does with a
    // release after a press on a widget, so the button has to judge the position.
    const QPointF outside(button->width() + 20.0, 5.0);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, button->mapToGlobal(outside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    EXPECT_TRUE(commands.empty());
}
