#pragma once

// What the Quendral model needs of the main window, without any window: the program tree, the
// program inspector, the system tree, the list of open symbol detail windows, the Save action's
// state, the node tests and the numbering of program items. The Qt main window builds on it; tests
// use it as it stands. The model reaches it through the global MainForm.

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CLogicModule_T;

// A symbol's detail window as the model sees it. The window layer implements it; the symbol owns
// its window.
class TDetailFormHandle {
public:
    virtual ~TDetailFormHandle() = default;

    virtual void SetCaption(const std::string& caption) = 0;
    virtual void Show() = 0;
    // Back to the normal window state (from minimised or maximised).
    virtual void RestoreNormal() = 0;
    // Places the window inside the detail area.
    virtual void MoveTo(int left, int top) = 0;
    virtual void Close() = 0;
    // The display mode of the paged window (0, 1 or 2); 0 for the plain window.
    virtual int DisplayMode() const = 0;
    // Hides tool button 1, 2 or 3 of the paged window.
    virtual void HideToolButton(int button) = 0;
};

// Plain: the ordinary detail window. Paged: the window of device symbols whose fields are shown
// page by page (its display mode starts at 0).
enum class TDetailFormKind { Plain, Paged };

class TMainFormModel {
public:
    using DetailFormFactory =
        std::function<std::unique_ptr<TDetailFormHandle>(CLogicModule_T& symbol, TDetailFormKind kind)>;

    // The program tree gets its fixed first node, the program inspector its first row
    // (dxInspectorProViewRow1), a category captioned string 140.
    TMainFormModel();
    TMainFormModel(const TMainFormModel&) = delete;
    TMainFormModel& operator=(const TMainFormModel&) = delete;
    virtual ~TMainFormModel();

    platform::ui::Tree ProViewTree;
    platform::ui::Inspector dxInspectorProView;
    platform::ui::InspectorRow* dxInspectorProViewRow1 = nullptr;
    platform::ui::Tree SysTree;

    // Open symbol detail windows, in the order they were made (not owned: each symbol owns its own).
    std::vector<TDetailFormHandle*> m_DetailForms;

    // The Save action, enabled while the project is modified.
    struct ActionState {
        bool Enabled = false;
    } mSave;

    // The window layer installs the maker of detail windows; without one no window is made.
    void SetDetailFormFactory(DetailFormFactory factory);
    // Makes a detail window for the symbol and lists it in m_DetailForms; null without a factory.
    std::unique_ptr<TDetailFormHandle> CreateDetailForm(CLogicModule_T& symbol, TDetailFormKind kind);
    // Takes a window out of m_DetailForms (nothing when it is not listed).
    void RemoveDetailForm(TDetailFormHandle* form);

    // The "Logic" node of the program tree (the root of the program) and its inspector row; null
    // when there is none.
    platform::ui::TreeNode* LogicRootNode() const;
    platform::ui::InspectorRow* LogicRootRow() const;

    // Refreshes a symbol's caption, or a group's ("<number>:<name>") on the node and the row and
    // then its children with the row's children, position by position. Other nodes: nothing.
    void RenumberNode(platform::ui::TreeNode* node, platform::ui::InspectorRow* row);
    // Renumbers the program items (the children of "Logic") from the 0-based index to the last.
    void RenumberProgramItems(int index);

private:
    DetailFormFactory m_DetailFormFactory;
};

// The main window's model, 0 when there is none.
extern TMainFormModel* MainForm;

// ---- program-tree node tests and numbering (plain functions over the tree) ----

// A program sub-group: the node carries the group marker.
bool IsGroupNode(const platform::ui::TreeNode* node);
// The program root: a node without data captioned string 1011 "Logic".
bool IsLogicRootNode(const platform::ui::TreeNode* node);
// A program symbol node: it carries a symbol, has children, its parent is "Logic" or a sub-group,
// and its first child is captioned string 1001 "Inputs".
bool IsSymbolNode(const platform::ui::TreeNode* node);
// The hierarchical number of a program symbol or group: "i" directly under "Logic", the parent's
// number, "." and i inside a group (i counted from 1 among the siblings); "" for a null node and
// for every other node.
std::string GetNodeNumber(const platform::ui::TreeNode* node);
