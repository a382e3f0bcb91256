// A list box whose lines are wider than the box may grow: each line is read whole in the shown
// box, wrapped in its area, without scrolling sideways.

#include "platform/ui/MessageBoxQt.h"

#include "tests/support/GuiApplication.h"
#include "tests/support/ShownMessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui {
namespace {

// A picture that could not be read, named with its widget and the reason, as the save lists it.
std::string PictureLine(const std::string& folder, const std::string& name, const std::string& reason)
{
    return "/home/user/Projects/" + folder + "/Resouce_img/" + name + " (Big): " + reason;
}

// Lines of a list box wider than half the screen (the widest the list area grows): a path with its
// reason, with spaces to wrap at or none at all, among short lines. The box shows every line,
// wrapped in the area: nothing to scroll sideways, and, with this few lines, nothing up or down.
TEST(QtMessageBoxListWrapTest, ALineWiderThanTheBoxWrapsInsteadOfScrollingSideways)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    const std::string deepFolder(180, 'd');
    const std::string linkReason =
        "It is a link that another user made in a folder of another user's inside a shared folder; it is not "
        "followed, and the file was not read";
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a long reason", {PictureLine("Hall", "a.png", "Not a picture"), PictureLine("Hall", "pick.png", linkReason)}},
        {"a long path without a space",
         {PictureLine(deepFolder, "huge.png", "Too large to draw (16000 x 16000 pixels)"),
          PictureLine("Hall", "pipe.png", "Not a regular file"),
          PictureLine(deepFolder + deepFolder, "gone.png", "No such file or directory")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFontMetrics metrics(QApplication::font());
        const int halfScreen = QApplication::primaryScreen()->availableGeometry().width() / 2;
        int widest = 0;
        QStringList shownLines;
        for (const std::string& line : c.lines) {
            shownLines.push_back(QString::fromStdString(line));
            widest = std::max(widest, metrics.horizontalAdvance(shownLines.back()));
        }
        ASSERT_GT(widest, halfScreen) << "the case has no line wider than the box may grow";

        testsupport::SeenMessageBox seen;
        QTimer look;
        testsupport::ClickOkOnTheShownBox(look, seen, QString());
        const auto guard = InstallMessageBoxHandler(std::make_shared<QtMessageBoxHandler>());
        const int answer = ShowMessageBoxWithList(
            "These pictures could not be read; the pictures saved for their widgets before are kept:", c.lines, "",
            "Wispel", MbOk | MbIconExclamation);

        EXPECT_EQ(answer, IdOk);
        ASSERT_TRUE(seen.found);
        testsupport::ExpectTheBoxInSight(seen, false);
        EXPECT_EQ(seen.lines.join(QLatin1Char('\n')).toStdString(), shownLines.join(QLatin1Char('\n')).toStdString());
        EXPECT_FALSE(seen.listScrollsSideways);
        EXPECT_FALSE(seen.listScrolls);
    }
}

}  // namespace
}  // namespace platform::ui
