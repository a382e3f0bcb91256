#pragma once

#include <string>
#include <vector>

class QMenuBar;
class QString;
class QTimer;

namespace testsupport {

// Chooses from the next popup menu that opens while it lives, as a user would: a right-click's
// menu runs its own event loop, so the choice is made from inside it. Once a menu is up, the
// captions of its visible items are kept, and the item captioned `caption` is clicked with the
// mouse (a press and a release on it); a menu without that item is closed with Escape.
//
//   testsupport::PopupMenuPick pick("Delete");
//   ... the right-click that pops the menu up ...
//   EXPECT_EQ(pick.Items(), (std::vector<std::string>{"Delete"}));
//   EXPECT_TRUE(pick.Chosen());
class PopupMenuPick {
public:
    explicit PopupMenuPick(std::string caption);
    ~PopupMenuPick();
    PopupMenuPick(const PopupMenuPick&) = delete;
    PopupMenuPick& operator=(const PopupMenuPick&) = delete;

    // A menu came up (once one did, later menus are left alone).
    bool Shown() const { return m_Shown; }
    // The captions of its visible items, in order.
    const std::vector<std::string>& Items() const { return m_Items; }
    // The item was there and was clicked.
    bool Chosen() const { return m_Chosen; }

private:
    void Poll();

    std::string m_Caption;
    QTimer* m_Timer;
    bool m_Shown = false;
    bool m_Chosen = false;
    std::vector<std::string> m_Items;
};

// Chooses the item `item` in the menu-bar menu titled `title` as a user does: the title is clicked
// in the menu bar, then the item in the menu that opens. Titles are matched without their '&'
// marks, items exactly or without them. Fails the test when the menu or the item is missing, the
// item is disabled or the menu does not open.
void ChooseFromMenuBar(QMenuBar* bar, const QString& title, const QString& item);

}  // namespace testsupport
