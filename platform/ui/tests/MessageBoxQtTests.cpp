#include "platform/ui/MessageBoxQt.h"

#include "tests/support/GuiApplication.h"
#include "tests/support/ShownMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace platform::ui {
namespace {

// While it lives, a box shown without a handler is shown as the programs show it, not reported
// as a box the test did not script.
class ProgramsBoxes {
public:
    ProgramsBoxes() : m_previous(SetUnscriptedMessageBoxReporter({})) {}
    ~ProgramsBoxes() { SetUnscriptedMessageBoxReporter(m_previous); }
    ProgramsBoxes(const ProgramsBoxes&) = delete;
    ProgramsBoxes& operator=(const ProgramsBoxes&) = delete;

private:
    UnscriptedBoxReporter m_previous;
};

TEST(QtMessageBoxSetupTest, FlagsMapToQtButtonsDefaultEscapeAndIcon)
{
    using B = QMessageBox;
    struct Case {
        unsigned flags;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton escapeButton;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {MbOk | MbIconError, B::Ok, B::Ok, B::Ok, B::Critical},
        {MbOkCancel | MbIconQuestion, B::Ok | B::Cancel, B::Ok, B::Cancel, B::Question},
        {MbAbortRetryIgnore, B::Abort | B::Retry | B::Ignore, B::Abort, B::Abort, B::NoIcon},
        {MbYesNoCancel | MbIconInformation, B::Yes | B::No | B::Cancel, B::Yes, B::Cancel, B::Information},
        {MbYesNo | MbIconWarning, B::Yes | B::No, B::Yes, B::No, B::Warning},
        {MbYesNo | MbDefButton2, B::Yes | B::No, B::No, B::No, B::NoIcon},
        {MbRetryCancel | MbDefButton2, B::Retry | B::Cancel, B::Cancel, B::Cancel, B::NoIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        const QtMessageBoxSetup setup = QtMessageBoxSetupFor(c.flags);
        EXPECT_EQ(setup.buttons, c.buttons);
        EXPECT_EQ(setup.defaultButton, c.defaultButton);
        EXPECT_EQ(setup.escapeButton, c.escapeButton);
        EXPECT_EQ(setup.icon, c.icon);
    }
}

TEST(QtMessageBoxSetupTest, ResultCodesRoundTripThroughQtButtons)
{
    for (int id : {IdOk, IdCancel, IdAbort, IdRetry, IdIgnore, IdYes, IdNo})
        EXPECT_EQ(FromQtButton(ToQtButton(id)), id);
    EXPECT_EQ(ToQtButton(0), QMessageBox::NoButton);
    EXPECT_EQ(ToQtButton(8), QMessageBox::NoButton);
    EXPECT_EQ(FromQtButton(QMessageBox::Save), 0);
}

// What the box on screen looked like when the answering timer found it.
struct SeenBox {
    bool found = false;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Polls on the GUI thread for the modal message box, records it and lets `act` answer it.
// Gives up (and rejects any box still open) after a few seconds so a fault cannot hang.
void AnswerNextBox(SeenBox& seen, std::function<void(QMessageBox&)> act)
{
    auto* timer = new QTimer;
    auto* elapsed = new QElapsedTimer;
    elapsed->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, &seen, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr && elapsed->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        delete elapsed;
        if (box == nullptr)
            return;
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        act(*box);
    });
    timer->start();
}

void PressKey(QMessageBox& box, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
}

TEST(QtMessageBoxHandlerTest, KeysAndClicksGiveTheWindowsResults)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    struct Case {
        unsigned flags;
        std::function<void(QMessageBox&)> act;
        int expected;
    };
    const auto escape = [](QMessageBox& box) { PressKey(box, Qt::Key_Escape); };
    const auto enter = [](QMessageBox& box) { PressKey(box, Qt::Key_Return); };
    const auto click = [](QMessageBox::StandardButton which) {
        return [which](QMessageBox& box) { box.button(which)->click(); };
    };
    const Case cases[] = {
        {MbYesNo | MbIconQuestion, escape, IdNo},
        {MbYesNoCancel | MbIconInformation, escape, IdCancel},
        {MbOk | MbIconError, escape, IdOk},
        {MbOkCancel, escape, IdCancel},
        {MbYesNo, enter, IdYes},
        {MbYesNo | MbDefButton2, enter, IdNo},
        {MbYesNoCancel, click(QMessageBox::No), IdNo},
        {MbRetryCancel, click(QMessageBox::Retry), IdRetry},
        {MbAbortRetryIgnore, click(QMessageBox::Ignore), IdIgnore},
        // Closed without a button: as Escape.
        {MbYesNoCancel, [](QMessageBox& box) { box.reject(); }, IdCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        SeenBox seen;
        AnswerNextBox(seen, c.act);
        QtMessageBoxHandler handler;
        EXPECT_EQ(handler.Show("text", "caption", c.flags), c.expected);
        EXPECT_TRUE(seen.found);
        EXPECT_EQ(seen.buttons, QtMessageBoxSetupFor(c.flags).buttons);
        EXPECT_EQ(seen.icon, QtMessageBoxSetupFor(c.flags).icon);
    }
}

TEST(QtMessageBoxHandlerTest, IsTheDefaultAndShowsUtf8PlainText)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    SeenBox seen;
    AnswerNextBox(seen, [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });

    // No handler installed: the service uses the Qt dialog because an application exists.
    ProgramsBoxes programs;
    const int answer = ShowMessageBox("Line <b>1</b>\r\nLine 2", "错误!", MbOk | MbIconWarning);

    EXPECT_EQ(answer, IdOk);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, QString::fromUtf8("错误!"));
    EXPECT_EQ(seen.text, QStringLiteral("Line <b>1</b>\nLine 2"));
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
}

TEST(QtMessageBoxHandlerTest, WorkerThreadBoxIsShownByTheGuiThread)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    SeenBox seen;
    AnswerNextBox(seen, [](QMessageBox& box) { box.button(QMessageBox::No)->click(); });

    ProgramsBoxes programs;
    std::atomic<bool> done{false};
    int answer = 0;
    std::thread worker([&] {
        answer = ShowMessageBox("Save to file before closing?", "Warning", MbYesNoCancel | MbIconQuestion);
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const bool finished = done;
    worker.join();

    ASSERT_TRUE(finished);
    EXPECT_EQ(answer, IdNo);
    EXPECT_TRUE(seen.found);
    EXPECT_EQ(seen.text, QStringLiteral("Save to file before closing?"));
}

// Which lines and tail a list box is asked for, whether the lines scroll in their area, and
// whether the box is shown over a window in the screen's bottom right corner (else over none).
struct ListBoxCase {
    int lines;
    std::string tail;
    bool scrolls;
    bool overWindowInTheCorner;
};

// A save whose pictures fail one by one lists one line a picture: however many there are, the
// box stays within the screen, with its tail and its OK button in sight, and the lines scroll.
TEST(QtMessageBoxHandlerTest, AListBoxStaysWithinTheScreenWithItsTailAndButtonInSight)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    const std::string tail =
        "The project file was not saved either, so it still matches the pictures on disk:\r\n"
        "/home/user/Projects/Fixture/Project.xml\r\n"
        "The changes are still open here; save again once the pictures can be written.";
    const ListBoxCase cases[] = {
        {3, "", false, false},
        {30, tail, true, false},
        {700, tail, true, false},
        {30, tail, true, true},
    };
    for (const ListBoxCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines" << (c.overWindowInTheCorner ? " over a window" : ""));
        QWidget window;
        if (c.overWindowInTheCorner) {
            const QRect screen = QApplication::primaryScreen()->availableGeometry();
            window.setGeometry(QRect(screen.bottomRight() - QPoint(299, 199), QSize(300, 200)));
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            ASSERT_EQ(QApplication::activeWindow(), &window);
        }
        std::vector<std::string> lines;
        QStringList shownLines;
        for (int i = 0; i < c.lines; ++i) {
            lines.push_back("/home/user/Projects/Fixture/Widget_img/DFCButton_Button" + std::to_string(i) +
                            "_1.png: Permission denied");
            shownLines.push_back(QString::fromStdString(lines.back()));
        }
        const QString tailEnd = QString::fromStdString(tail.substr(tail.rfind('\n') + 1));

        testsupport::SeenMessageBox seen;
        QTimer look;
        testsupport::ClickOkOnTheShownBox(look, seen, tailEnd);

        const auto guard = InstallMessageBoxHandler(std::make_shared<QtMessageBoxHandler>());
        const int answer = ShowMessageBoxWithList("Some pictures could not be saved:", lines, c.tail, "Wispel", MbOk);

        EXPECT_EQ(answer, IdOk);
        ASSERT_TRUE(seen.found);
        testsupport::ExpectTheBoxInSight(seen, !c.tail.empty());
        // At most the first line or two: a box that shows the lines as its text is told short.
        EXPECT_EQ(seen.head.left(200).toStdString(), "Some pictures could not be saved:");
        EXPECT_EQ(seen.lines.join(QLatin1Char('\n')).toStdString(), shownLines.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(seen.listScrolls, c.scrolls);
    }
}

// A box whose one text parts its list from its head and tail by blank lines shows those parts
// without them: the list's frame stands between them. The lines, blank ones among them, are
// shown as given, and so are the line breaks inside the head and the tail.
TEST(QtMessageBoxHandlerTest, AListBoxShowsNoBlankLineBetweenItsHeadItsListAndItsTail)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    SeenBox seen;
    QString list;
    QString tail;
    AnswerNextBox(seen, [&list, &tail](QMessageBox& box) {
        if (auto* area = box.findChild<QPlainTextEdit*>(QStringLiteral("messageBoxList"))) {
            list = area->toPlainText();
        }
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("messageBoxTail"))) {
            tail = label->text();
        }
        box.button(QMessageBox::Ok)->click();
    });

    const auto guard = InstallMessageBoxHandler(std::make_shared<QtMessageBoxHandler>());
    const int answer = ShowMessageBoxWithList("These have\nno function:\n", {"Port-1", "    input 4", "", "Port-2"},
                                              "\n\nThey are kept.\nThey are not compiled.", "Open", MbOk, "\n");

    EXPECT_EQ(answer, IdOk);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.text.toStdString(), "These have\nno function:");
    EXPECT_EQ(list.toStdString(), "Port-1\n    input 4\n\nPort-2");
    EXPECT_EQ(tail.toStdString(), "They are kept.\nThey are not compiled.");
}

}  // namespace
}  // namespace platform::ui
