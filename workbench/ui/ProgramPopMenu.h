#pragma once

// The program view's popup menu ProgramPopMenu (shown over the program inspector) and the bar
// button DisplaySignalList1. Which items a selected program-tree node enables is a plain function
// of the node (EnabledProgramMenuItems); the menu applies it to its actions.

#include <QMenu>

#include <span>
#include <string>
#include <vector>

class QAction;

namespace platform::ui {
class TreeNode;
}

// An item's keys work while the focus is in the program inspector (the detail windows use some of
// the same keys for their own menu). Del is not among them: the main window's one Delete action
// hands it to the place that has the focus.
struct TProgramMenuItemEntry {
    const char* Name;  // the item's object name
    const char* Caption;
    const char* Shortcut;  // "" for none
};

// The items of ProgramPopMenu, in menu order.
std::span<const TProgramMenuItemEntry> ProgramPopMenuItems();

// The names of the items, among those the selection decides on, that a selected node enables
// (DisplaySignalList1 included); none for a null node or a node of no listed kind. SignalsList1 is
// not decided by the selection: it is always enabled.
std::vector<std::string> EnabledProgramMenuItems(const platform::ui::TreeNode* node);

class TProgramPopMenu final : public QMenu {
    Q_OBJECT

public:
    // `keyScope` is the widget whose focus the items' keys need (null: no keys).
    explicit TProgramPopMenu(QWidget* parent = nullptr, QWidget* keyScope = nullptr);

    // The item of that name (DisplaySignalList1 included); null for an unknown name.
    QAction* Item(const char* name) const;
    // The bar button that shows the signal list; it is not an item of the menu itself.
    QAction* DisplaySignalList1 = nullptr;

    // Every item the selection decides on is disabled, then those the node enables are enabled.
    void EnableFor(const platform::ui::TreeNode* node);

private:
    std::vector<QAction*> m_Items;  // not owned: the menu's
};
