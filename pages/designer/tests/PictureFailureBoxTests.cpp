// The box of a save whose pictures fail one by one, as the user sees it: shown by the real Qt
// dialog, with one line a picture, over a picture folder that refuses writes.

#include "pages/designer/tests/DesignerFixture.h"
#include "platform/ui/MessageBoxQt.h"
#include "tests/support/AsNobody.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::IdOk;

// The fixture project with that many more buttons on "Home", 40 x 40 in rows of eight right of
// "Big": every one of them is two pictures of the page.
std::string ProjectWithButtons(int count)
{
    std::string controls;
    for (int i = 0; i < count; ++i) {
        controls += "        <Control Name=\"Extra" + std::to_string(i) + "\" Type=\"DFCButton\" ID=\"" +
                    std::to_string(100 + i) + "\" X=\"" + std::to_string(320 + (i % 8) * 55) + "\" Y=\"" +
                    std::to_string(20 + (i / 8) * 55) + "\" Width=\"40\" Height=\"40\"/>\r\n";
    }
    std::string text = FixtureProject;
    const std::string homeStyle = "        <Style Visible=\"True\"";
    text.insert(text.find(homeStyle), controls);
    return text;
}

// The widget's rectangle on the screen.
QRect GlobalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// What the box of failed pictures looked like on the screen when it was found.
struct SeenBox {
    bool found = false;
    QRect available;  // the screen's available geometry
    QRect frame;      // the box's frame
    QString head;     // the box's text
    QStringList lines;
    QRect tail;  // the visible label that ends with the box's last sentence, empty if none
    QRect ok;    // the OK button, when visible
};

class PictureFailureBoxTest : public DesignerTest {
protected:
    fs::path WidgetFolder() const { return folder.PathOf("project/Widget_img"); }

    // Writes the project as "project/Project.xml" and opens it through the project pane, as File >
    // Open does, the box that says the file is of the older version answered; returns its path.
    std::string OpenThroughThePane(const std::string& text)
    {
        const std::string path = folder.WriteFile("project/Project.xml", text);
        frame->FileView()->chooseProjectFile = [path] { return std::optional<std::string>(path); };
        testsupport::MessageBoxScript opening;
        opening.Answer(IdOk);  // the fixture's file is of the older version
        EXPECT_TRUE(frame->FileView()->OnOpenProject());
        QApplication::processEvents();
        return path;
    }

    // The button "Big" of the page "Home" moves one step right: the page is modified.
    void MoveBig()
    {
        CPaldrinView* home = Activate(0);
        Click(home, 70, 70);
        ASSERT_EQ(home->GetPrimaryIndex(), 1);
        home->setFocus();
        QTest::keyClick(home, Qt::Key_Right);
        ASSERT_TRUE(home->IsPageModified());
    }

    // Ctrl+S on the canvas of the active frame, as the user presses it, without the rights of the
    // superuser, so that a folder that refuses the save really refuses it.
    void PressCtrlSAsNobody()
    {
        CPaldrinView* canvas = frame->ActiveCanvas();
        ASSERT_NE(canvas, nullptr);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == frame.get(); }, 5000));
        canvas->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return frame->Action(ID_FILE_SAVE)->isEnabled(); }, 5000));
        const testsupport::EffectivelyNobody nobody;
        ASSERT_TRUE(nobody.Dropped());
        QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }

    // Through `look`, looks for the message box once it is up, records it and clicks its OK
    // button. Gives up after a few seconds (closing any box still open) so that a fault cannot
    // hang the test.
    static void ClickOkOnTheBox(QTimer& look, SeenBox& seen, const QString& lastSentence)
    {
        auto elapsed = std::make_shared<QElapsedTimer>();
        elapsed->start();
        look.setInterval(5);
        QObject::connect(&look, &QTimer::timeout, [&look, elapsed, &seen, lastSentence] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if ((box == nullptr || !box->isVisible()) && elapsed->elapsed() < 10000) {
                return;
            }
            look.stop();
            if (box == nullptr) {
                return;
            }
            seen.found = true;
            seen.available = box->screen()->availableGeometry();
            seen.frame = box->frameGeometry();
            seen.head = box->text();
            if (auto* list = box->findChild<QPlainTextEdit*>(); list != nullptr && list->isVisible()) {
                seen.lines = list->toPlainText().split(QLatin1Char('\n'));
            }
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->isVisible() && label->text().endsWith(lastSentence)) {
                    seen.tail = GlobalRect(*label);
                }
            }
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (ok != nullptr && ok->isVisible()) {
                seen.ok = GlobalRect(*ok);
                QTest::mouseClick(ok, Qt::LeftButton);
            } else {
                box->reject();
            }
        });
        look.start();
    }
};

// "Widget_img" read-only, "Home" with some sixty pictures changed, Ctrl+S: the real box lists every
// picture that could not be written in a scrolling area, and stays within the screen with its
// last sentence and its OK button in sight; the click on OK leaves the file and the page's
// modified mark as they were.
TEST_F(PictureFailureBoxTest, ManyPicturesThatCouldNotBeSavedAreListedInABoxThatFitsTheScreen)
{
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    // The project folder takes any file: only the picture folder refuses.
    ASSERT_EQ(::chmod(folder.MakeFolder("project").c_str(), 0777), 0);
    OpenThroughThePane(ProjectWithButtons(28));
    ASSERT_TRUE(frame->SaveAll());
    ASSERT_TRUE(QTest::qWaitFor([] { return !model::Designer().m_progressWindowUp; }, 5000));
    ASSERT_NO_FATAL_FAILURE(MoveBig());
    const std::string file = ProjectXml();
    ASSERT_EQ(::chmod(WidgetFolder().c_str(), 0555), 0);

    const QString lastSentence = QStringLiteral("save again once the pictures can be written.");
    SeenBox seen;
    {
        const auto qtBoxes =
            platform::ui::InstallMessageBoxHandler(std::make_shared<platform::ui::QtMessageBoxHandler>());
        QTimer look;
        ClickOkOnTheBox(look, seen, lastSentence);
        PressCtrlSAsNobody();
    }
    ::chmod(WidgetFolder().c_str(), 0755);

    ASSERT_TRUE(seen.found);
    // At most the first line or two: a box that shows the lines as its text is told short.
    EXPECT_EQ(seen.head.left(200).toStdString(), "Some pictures could not be saved:");
    EXPECT_GE(seen.lines.size(), 25);
    for (const QString& line : seen.lines) {
        EXPECT_TRUE(line.startsWith(QString::fromStdString(WidgetFolder().string() + "/"))) << line.toStdString();
    }
    EXPECT_TRUE(seen.available.contains(seen.frame))
        << "box " << seen.frame.x() << "," << seen.frame.y() << " " << seen.frame.width() << "x" << seen.frame.height()
        << ", screen " << seen.available.x() << "," << seen.available.y() << " " << seen.available.width() << "x"
        << seen.available.height();
    EXPECT_FALSE(seen.tail.isEmpty());
    EXPECT_TRUE(seen.available.contains(seen.tail));
    EXPECT_TRUE(seen.frame.contains(seen.tail));
    EXPECT_FALSE(seen.ok.isEmpty());
    EXPECT_TRUE(seen.available.contains(seen.ok));
    EXPECT_TRUE(seen.frame.contains(seen.ok));
    EXPECT_EQ(ProjectXml(), file);
    EXPECT_TRUE(frame->AnyPageModified());
}

}  // namespace
}  // namespace pages::designer::testing
