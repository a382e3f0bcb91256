/*
 * Builds the program view's popup menu from one table and decides which of its items the selected
 * node enables. The table's names become the actions' object names, and both the lookup by name
 * and the enabling work through these names. The constructor fills the action list first;
 * EnableFor then maps a node to a set of names and switches every action in the list on or off.
 */
#include "workbench/ui/ProgramPopMenu.h"

#include "platform/ui/TreeNodes.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/ui/ProgramNodeKinds.h"

#include <QAction>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The names must match those in EnabledProgramMenuItems and those callers pass to Item. The size
// must equal the number of entries: a spare entry would hold null pointers, and the constructor
// reads the first character of Shortcut.
constexpr std::array<TProgramMenuItemEntry, 15> kItems{{
    {"ShowDetail1", "Show Detail", "Ctrl+D"},
    {"FindDetail1", "Find Detail", "F5"},
    {"CommentOutSymbol1", "Comment Out Symbol/Signal", "Alt+F1"},
    {"DeleteSymbol1", "Delete Symbol/Clear Signal or Data", ""},
    {"InsertGroup1", "Insert Sub Group", ""},
    {"InsertSignalParameterField1", "Insert Signal/Parameter Field", "Alt+Ins"},
    {"InsertMultipleSignalParameterField1", "Insert Multiple Signal/Parameter Fields", "Shift+Alt+Ins"},
    {"RemoveSignalParameterField1", "Remove Signal/Parameter Field", "Alt+Del"},
    {"EditParameter1", "Edit Signal/Parameter", "F8"},
    {"RenameSignalGlobally1", "Rename Signal Globally", "Alt+R"},
    {"mViewEditDevName", "View/Edit Device Name", "Ctrl+R"},
    {"SearchAndReplace1", "Search And Replace", "F9"},
    {"ShowRoutings1", "Show Routings", "F2"},
    {"PrintSymbols1", "&Print Symbols", ""},
    {"SignalsList1", "Display Signal List", ""},
}};

constexpr const char* kSignalListButton = "DisplaySignalList1";
constexpr const char* kAlwaysEnabled = "SignalsList1";

}  // namespace

std::span<const TProgramMenuItemEntry> ProgramPopMenuItems()
{
    return kItems;
}

// The tests run in order and the first match decides. A program symbol gets the seven module items
// plus two, nine in all; a module node that is no program symbol gets only the seven, without
// inserting a group or deleting.
std::vector<std::string> EnabledProgramMenuItems(const platform::ui::TreeNode* node)
{
    if (IsModuleNode(node)) {
        std::vector<std::string> items{"mViewEditDevName",  "ShowDetail1",   "FindDetail1",    "SearchAndReplace1",
                                       "CommentOutSymbol1", "PrintSymbols1", kSignalListButton};
        if (IsSymbolNode(node)) {
            items.insert(items.end(), {"InsertGroup1", "DeleteSymbol1"});
        }
        return items;
    }
    if (IsIONode(node)) {
        return {"FindDetail1",
                "CommentOutSymbol1",
                "DeleteSymbol1",
                "InsertSignalParameterField1",
                "InsertMultipleSignalParameterField1",
                "RemoveSignalParameterField1",
                "EditParameter1",
                "RenameSignalGlobally1",
                kSignalListButton,
                "ShowRoutings1"};
    }
    if (IsParameterNode(node)) {
        return {"FindDetail1",
                "DeleteSymbol1",
                "InsertSignalParameterField1",
                "InsertMultipleSignalParameterField1",
                "RemoveSignalParameterField1",
                "EditParameter1",
                kSignalListButton};
    }
    if (IsGroupNode(node)) {
        return {"mViewEditDevName", kSignalListButton, "InsertGroup1", "DeleteSymbol1"};
    }
    if (IsLogicRootNode(node)) {
        return {"InsertGroup1"};
    }
    return {};
}

TProgramPopMenu::TProgramPopMenu(QWidget* parent, QWidget* keyScope) : QMenu(parent)
{
    setObjectName(QStringLiteral("ProgramPopMenu"));
    for (const TProgramMenuItemEntry& entry : kItems) {
        QAction* action = addAction(QString::fromUtf8(entry.Caption));
        action->setObjectName(QLatin1String(entry.Name));
        if (keyScope != nullptr && entry.Shortcut[0] != '\0') {
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.Shortcut)));
            // Adding the action to the key scope as well lets its key work while the menu is
            // closed, but only with the focus in that widget or a child of it.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            keyScope->addAction(action);
        }
        m_Items.push_back(action);
    }
    // Created as a child of the menu but not added to it, so it never shows there; being in
    // m_Items, it is still found by Item and switched by EnableFor.
    DisplaySignalList1 = new QAction(QStringLiteral("Display Signal List"), this);
    DisplaySignalList1->setObjectName(QLatin1String(kSignalListButton));
    m_Items.push_back(DisplaySignalList1);
    // Until a node is selected only SignalsList1 is enabled.
    EnableFor(nullptr);
}

QAction* TProgramPopMenu::Item(const char* name) const
{
    const auto it = std::find_if(m_Items.begin(), m_Items.end(),
                                 [name](const QAction* action) { return action->objectName() == QLatin1String(name); });
    return it != m_Items.end() ? *it : nullptr;
}

// Disabling an action also silences its shortcut, so this must run for the current node before a
// key is relied on, not just before the menu opens.
void TProgramPopMenu::EnableFor(const platform::ui::TreeNode* node)
{
    const std::vector<std::string> enabled = EnabledProgramMenuItems(node);
    for (QAction* action : m_Items) {
        const std::string name = action->objectName().toStdString();
        const bool on = name == kAlwaysEnabled || std::find(enabled.begin(), enabled.end(), name) != enabled.end();
        action->setEnabled(on);
    }
}
