/*
 * Drives menus from a test with mouse and key events. For a popup, a timer polls from inside the
 * menu's own event loop, notes the captions and sends the click or Escape straight to the menu.
 * For a menu bar, the title and then the item are looked up by caption and clicked through QTest.
 */
#include "tests/support/PopupMenuPick.h"

#include "tests/support/SpinUntil.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>

namespace testsupport {

PopupMenuPick::PopupMenuPick(std::string caption) : m_Caption(std::move(caption)), m_Timer(new QTimer)
{
    m_Timer->setInterval(5);
    QObject::connect(m_Timer, &QTimer::timeout, [this] { Poll(); });
    m_Timer->start();
}

PopupMenuPick::~PopupMenuPick()
{
    delete m_Timer;
}

void PopupMenuPick::Poll()
{
    // The cast gives null when no popup is open or the popup is no QMenu; polling then simply goes
    // on.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !menu->isVisible()) {
        return;
    }
    // Stopped before the menu is answered, so m_Items holds the captions of one menu only.
    m_Timer->stop();
    m_Shown = true;
    QAction* target = nullptr;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator()) {
            continue;
        }
        m_Items.push_back(action->text().toStdString());
        // The first match wins, and '&' marks count here: "&Delete" does not match "Delete".
        if (target == nullptr && action->text().toStdString() == m_Caption) {
            target = action;
        }
    }
    if (target == nullptr) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(menu, &escape);
        return;
    }
    m_Chosen = true;
    const QPoint point = menu->actionGeometry(target).center();
    const QPoint global = menu->mapToGlobal(point);
    QMouseEvent move(QEvent::MouseMove, point, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &move);
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &press);
    // The buttons still held are none by now, since the left one has just come up.
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &release);
}

void ChooseFromMenuBar(QMenuBar* bar, const QString& title, const QString& item)
{
    QMenu* menu = nullptr;
    for (QAction* action : bar->actions()) {
        // text() returns a copy, so taking the marks out leaves the action's own caption
        // unchanged.
        if (action->menu() != nullptr && action->text().remove(QLatin1Char('&')) == title) {
            menu = action->menu();
        }
    }
    ASSERT_NE(menu, nullptr) << title.toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(SpinUntil([menu] { return menu->isVisible(); }, 5000));
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == item || action->text().remove(QLatin1Char('&')) == item) {
            chosen = action;
        }
    }
    // A failed ASSERT returns from this function only; the calling test goes on unless it checks
    // for the failure.
    ASSERT_NE(chosen, nullptr) << item.toStdString();
    ASSERT_TRUE(chosen->isEnabled()) << item.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
    QApplication::processEvents();
}

}  // namespace testsupport
