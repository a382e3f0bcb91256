#pragma once

// The page tree of the project pane: the project item, the folders "Page" and "Subpage" and
// one item per page or sub-page. Its right-button menu 329 makes, copies, renames and deletes
// pages, opens the project folder and sets the start page; a double click brings a page to
// the front; labels are renamed in place, with the new name checked before it is applied.
// The start-page marker keeps the start page bold and the pages' HomePage flags consistent.

#include "platform/ui/TreeNodes.h"

#include <QTreeView>

#include <string>

class QMenu;

namespace pages::designer {

class CFileView;
class CPaldrinDoc;

// Commands of menu 329.
enum TreeCommandId : int {
    ID_TREE_NEW_PAGE = 32781,
    ID_TREE_NEW_SUBPAGE = 32782,
    ID_TREE_TOTAL_COPY = 32903,
    ID_TREE_RENAME = 32788,
    ID_TREE_DELETE = 32787,
    ID_TREE_OPEN_IN_EXPLORER = 32801,
    ID_TREE_SET_START_FORM = 32891,
};

// The start-page marker: which page is the start page, shown bold under the page folder.
class StartPage_manager {
public:
    // The page and its item become the current candidate (the former one the previous).
    void append(const std::string& name, platform::ui::TreeNode* item);
    // The page item of that name under the root item, or null.
    platform::ui::TreeNode* FindItem(const std::string& name) const;
    void SetBold(platform::ui::TreeNode* item, bool bold);
    void ClearAllBold();
    // The current candidate becomes the start page: StartForm, the bold item, the HomePage flags.
    void Update();
    // The page of that name becomes the start page through its tree item (FindItem, append,
    // Update): the HomePage choice of the property pane.
    void Mark(const std::string& name);
    // The page of that name is no longer the start page: its item loses the bold mark.
    void Unmark(const std::string& name);
    // A new project: the page folder, and no candidate.
    void SetRoot(platform::ui::TreeNode* root);

    CFileView* m_pane = nullptr;                      // not owned
    platform::ui::TreeNode* m_root = nullptr;         // not owned: the tree's page folder
    platform::ui::TreeNode* m_currentItem = nullptr;  // not owned: the tree's
    platform::ui::TreeNode* m_previousItem = nullptr;
    CPaldrinDoc* m_currentDoc = nullptr;  // not owned: the frame's
    CPaldrinDoc* m_previousDoc = nullptr;
};

class CViewTree : public QTreeView {
    Q_OBJECT
public:
    explicit CViewTree(CFileView& pane, QWidget* parent = nullptr);

    // Menu 329 for the item: its actions with their enabled states set; the caller shows it.
    // Null when no menu opens for it.
    QMenu* PrepareMenu(platform::ui::TreeNode* item);
    QAction* MenuAction(int id) const;
    // Runs a command of the menu on the item whose menu was prepared last.
    void RunCommand(int id);

    void OnDblClk(platform::ui::TreeNode* item);
    // Rename: whether the item's label may be edited at all, and the check of the new text
    // (true when it was applied).
    bool OnBeginLabelEdit(platform::ui::TreeNode* item);
    bool OnEndLabelEdit(const std::string& text);
    // A label editor still open (a rename typed and not yet confirmed) ends as Enter would end
    // it: the text goes through the check and, when accepted, renames the page.
    void EndLabelEdit();
    void OnRename();
    void OnDelete();
    void OnTotalCopy();
    void OnSetStartForm();
    void OnOpenInExplorer();

    platform::ui::TreeNode* SelectedItem() const;
    void SelectItem(platform::ui::TreeNode* item);

    std::string m_currentName;                        // the item whose menu was opened last
    platform::ui::TreeNode* m_currentItem = nullptr;  // not owned: the tree's
    platform::ui::TreeNode* m_editItem = nullptr;     // not owned: the item being renamed
    std::string m_oldLabel;
    int m_editState = 0;  // 1: a rename may be applied; 2: refused

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    bool IsFixedName(const std::string& text) const;

    CFileView& m_pane;
    QMenu* m_menu = nullptr;  // owned (Qt parent)
};

}  // namespace pages::designer
