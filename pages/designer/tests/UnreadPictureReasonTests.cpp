// Ctrl+S of a project whose picture the save cannot read: the box that names the pictures not read
// gives each one's reason in plain words (too large to draw, not a regular file, not a picture, a
// damaged picture), and a line longer than the box is read whole there, wrapped, without scrolling
// sideways.

#include "pages/designer/tests/DesignerFixture.h"
#include "platform/ui/MessageBoxQt.h"
#include "tests/support/BlankPng.h"
#include "tests/support/PressWhenEnabled.h"
#include "tests/support/ShownMessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QTimer>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace pages::designer::testing {
namespace {

using platform::ui::IdOk;

constexpr const char* kUnreadHead =
    "These pictures could not be read; the pictures saved for their widgets before are kept:";

class UnreadPictureReasonTest : public DesignerTest {
protected:
    // Opens the project file through the project pane, as File > Open does, the box that says the
    // file is of the older version answered.
    void OpenThroughThePane(const std::string& path)
    {
        boxes.Answer(IdOk);
        frame->FileView()->chooseProjectFile = [path] { return std::optional<std::string>(path); };
        ASSERT_TRUE(frame->FileView()->OnOpenProject());
        QApplication::processEvents();
    }

    // Ctrl+S on the active page's canvas, the frame active as under the user's hands.
    void PressCtrlS()
    {
        CPaldrinView* canvas = frame->ActiveCanvas();
        ASSERT_NE(canvas, nullptr);
        canvas->setFocus();
        // Ctrl+S is matched against the active window: the frame is made the active one first.
        ASSERT_NO_FATAL_FAILURE(
            testsupport::PressWhenEnabled(*frame->Action(ID_FILE_SAVE), canvas, Qt::Key_S, Qt::ControlModifier));
        QApplication::processEvents();
    }

    // The fixture project, in the folder `where`, with `style` given to the button "Big" (its
    // Style element) or, when `onThePage`, as the page "Home"'s picture; returns the file's path.
    std::string WriteProject(const std::string& where, const std::string& style, bool onThePage) const
    {
        std::string text = FixtureProject;
        if (onThePage) {
            const std::string none = "BkImage=\"\"/>";
            text.replace(text.find(none), none.size(), style + "/>");
        } else {
            const std::string big = "Height=\"100\"/>";
            text.replace(text.find(big), big.size(), "Height=\"100\"><Style " + style + "/></Control>");
        }
        return folder.WriteFile(where + "/Project.xml", text);
    }

    testsupport::MessageBoxScript boxes;
};

// A button's face, a button's icon or the page's picture that the save cannot read: the box names
// it with its widget and the reason. Each project is saved all the same, still naming the picture.
TEST_F(UnreadPictureReasonTest, EachPictureNotReadIsListedWithItsReason)
{
    const std::string huge = testsupport::BlankPng(16000, 16000);
    struct Case {
        const char* what;
        const char* style;  // how the widget names the picture "pick.png"
        bool onThePage;
        const std::string* bytes;  // the picture's bytes; null: a named pipe
        const char* widget;
        std::string reason;
        size_t lines;  // the icon is drawn, and named, for each of the button's two states
    };
    const std::string notAPicture = "chapter one";
    const std::string cut = testsupport::BlankPng(200, 100, true);
    const char* const face = "NormalImage=\".\\pick.png\"";
    const char* const icon = "IconImage=\".\\pick.png\"";
    const char* const background = "BkImage=\".\\pick.png\"";
    const Case cases[] = {
        {"a face too large to draw", face, false, &huge, "Big", "Too large to draw (16000 x 16000 pixels)", 1},
        {"a face that is a named pipe", face, false, nullptr, "Big", "Not a regular file", 1},
        {"a face that is no picture", face, false, &notAPicture, "Big", "Not a picture", 1},
        {"a face cut short", face, false, &cut, "Big", "The picture is damaged or incomplete", 1},
        {"an icon that is a named pipe", icon, false, nullptr, "Big", "Not a regular file", 2},
        {"an icon too large to draw", icon, false, &huge, "Big", "Too large to draw (16000 x 16000 pixels)", 2},
        {"an icon that is no picture", icon, false, &notAPicture, "Big", "Not a picture", 2},
        {"the page's picture too large to draw", background, true, &huge, "Home",
         "Too large to draw (16000 x 16000 pixels)", 1},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string where = "project" + std::to_string(++round);
        const std::string project = WriteProject(where, c.style, c.onThePage);
        const std::string pick = folder.MakeFolder(where + "/Resouce_img") + "/pick.png";
        if (c.bytes != nullptr) {
            folder.WriteFile(where + "/Resouce_img/pick.png", *c.bytes);
        } else {
            ASSERT_EQ(::mkfifo(pick.c_str(), 0600), 0) << std::strerror(errno);
        }
        OpenThroughThePane(project);
        const size_t asked = boxes.Calls().size();
        boxes.Answer(IdOk);  // the box that names the picture not read
        PressCtrlS();

        EXPECT_FALSE(frame->AnyPageModified());
        ASSERT_EQ(boxes.Calls().size(), asked + 1);
        const std::vector<std::string> lines(c.lines, pick + " (" + c.widget + "): " + c.reason);
        EXPECT_EQ(boxes.Calls().back().text, platform::ui::JoinMessageBoxList(kUnreadHead, lines, ""));
        // The widget keeps the picture: the saved project names it as it did.
        EXPECT_NE(folder.ReadFile(where + "/Project.xml").find(c.style), std::string::npos);
        ASSERT_TRUE(frame->CloseProject());
    }
    boxes.ExpectAllAnswersUsed();
}

// The project in a folder of a long name: the line of its picture too large to draw is wider than
// the box may grow. The box shown by Ctrl+S holds the line whole, wrapped: nothing to scroll
// sideways or up and down, and the box and its OK button in sight.
TEST_F(UnreadPictureReasonTest, ALongLineIsReadInTheShownBoxWithoutScrollingSideways)
{
    const std::string where = "projects/" + std::string(40, 'x') + "/the-hall-panels-of-the-north-wing-second-floor";
    const std::string project = WriteProject(where, "NormalImage=\".\\pick.png\"", false);
    const std::string pick = folder.WriteFile(where + "/Resouce_img/pick.png", testsupport::BlankPng(16000, 16000));
    const std::string line = pick + " (Big): Too large to draw (16000 x 16000 pixels)";
    ASSERT_GT(QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromStdString(line)),
              QApplication::primaryScreen()->availableGeometry().width() / 2)
        << "the line is not wider than the box may grow";
    OpenThroughThePane(project);

    testsupport::SeenMessageBox seen;
    {
        const auto qtBoxes =
            platform::ui::InstallMessageBoxHandler(std::make_shared<platform::ui::QtMessageBoxHandler>());
        QTimer look;
        testsupport::ClickOkOnTheShownBox(look, seen, QString());
        PressCtrlS();
    }

    ASSERT_TRUE(seen.found);
    // At most the first line or two: a box that shows the lines as its text is told short.
    EXPECT_EQ(seen.head.left(200).toStdString(), kUnreadHead);
    EXPECT_EQ(seen.lines.join(QLatin1Char('\n')).toStdString(), line);
    EXPECT_FALSE(seen.listScrollsSideways);
    EXPECT_FALSE(seen.listScrolls);
    testsupport::ExpectTheBoxInSight(seen, false);
    EXPECT_FALSE(frame->AnyPageModified());
    boxes.ExpectAllAnswersUsed();
}

}  // namespace
}  // namespace pages::designer::testing
