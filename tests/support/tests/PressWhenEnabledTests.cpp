#include "tests/support/PressWhenEnabled.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/GuiApplication.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testsupport {
namespace {

// A window with a Save command on Ctrl+S that its idle pass turns on once there is a change, as
// Quendral's main window does for a value typed: only when the event loop has nothing left to do.
class IdleEnabledSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(EnsureGuiApplication(), nullptr);
        window = std::make_unique<QWidget>();
        save = new QAction(QStringLiteral("&Save"), window.get());
        save->setObjectName(QStringLiteral("mSave"));
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        save->setEnabled(false);
        window->addAction(save);
        QObject::connect(save, &QAction::triggered, [this] { ++saved; });
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, save,
                         [this] { save->setEnabled(changed); });
        window->installEventFilter(&keys);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Counts the key presses that reach the window.
    struct KeyCount : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            presses += event->type() == QEvent::KeyPress ? 1 : 0;
            return QObject::eventFilter(watched, event);
        }
        int presses = 0;
    };

    KeyCount keys;
    std::unique_ptr<QWidget> window;
    QAction* save = nullptr;  // not owned: the window's
    bool changed = false;
    int saved = 0;
};

// The change is made behind the window's back and Ctrl+S follows at once: pressed right away the
// key would find Save still greyed; it is pressed once the idle pass turned Save on, and saves once.
TEST_F(IdleEnabledSave, TheKeyIsPressedOnceTheIdlePassTurnedTheCommandOn)
{
    changed = true;
    ASSERT_FALSE(save->isEnabled()) << "the fixture turns Save on in the idle pass only";
    ASSERT_NO_FATAL_FAILURE(PressWhenEnabled(*save, window.get(), Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(saved, 1);
}

// Without a change Save stays greyed: the wait fails the test fatally and sends no key.
TEST_F(IdleEnabledSave, ACommandThatStaysGreyedFailsTheTestAndNoKeyIsSent)
{
    const int before = keys.presses;
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        PressWhenEnabled(*save, window.get(), Qt::Key_S, Qt::ControlModifier, 200);
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.GetTestPartResult(0).fatally_failed());
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("mSave (&Save) stays greyed"),
              std::string::npos)
        << failures.GetTestPartResult(0).message();
    EXPECT_EQ(keys.presses, before);
    EXPECT_EQ(saved, 0);
}

// A dialog of the window's, shown and hidden again (as Quendral's progress window at the end of a
// long open), kept the activation: the application has no active window while the window itself
// counts as active. The key is pressed once the window is the active one again, and saves once.
TEST_F(IdleEnabledSave, TheKeyReachesTheCommandAfterAHiddenDialogKeptTheActivation)
{
    QDialog progress(window.get());
    progress.setObjectName(QStringLiteral("Progress"));
    progress.show();
    ASSERT_TRUE(QTest::qWaitFor([&progress] { return QApplication::activeWindow() == &progress; }, 30000));
    progress.hide();
    QApplication::processEvents();
    if (QApplication::activeWindow() == window.get()) {
        GTEST_SKIP() << "the platform hands the activation back itself: no hidden window keeps it";
    }
    ASSERT_TRUE(window->windowHandle()->isActive()) << DescribeActiveWindow();

    changed = true;
    ASSERT_NO_FATAL_FAILURE(PressWhenEnabled(*save, window.get(), Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(QApplication::activeWindow(), window.get());
}

// A field that takes Ctrl+S for itself: the key reaches the window, not the command. The test fails
// fatally, naming the command, instead of going on as if it had been given.
TEST_F(IdleEnabledSave, AKeyThatDoesNotReachTheCommandFailsTheTestNamingIt)
{
    struct KeepsCtrlS : QLineEdit {
        using QLineEdit::QLineEdit;
        bool event(QEvent* event) override
        {
            if (event->type() == QEvent::ShortcutOverride &&
                static_cast<QKeyEvent*>(event)->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_S)) {
                event->accept();
                return true;
            }
            return QLineEdit::event(event);
        }
    };
    auto* field = new KeepsCtrlS(window.get());
    field->show();
    field->setFocus();
    changed = true;
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        PressWhenEnabled(*save, field, Qt::Key_S, Qt::ControlModifier);
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.GetTestPartResult(0).fatally_failed());
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("did not reach the command mSave (&Save)"),
              std::string::npos)
        << failures.GetTestPartResult(0).message();
    EXPECT_EQ(saved, 0);
}

}  // namespace
}  // namespace testsupport
