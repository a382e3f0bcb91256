#include "platform/ui/MessageBoxQt.h"

#include "tests/support/GuiApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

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

}  // namespace
}  // namespace platform::ui
