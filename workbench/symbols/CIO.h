#pragma once

#include "workbench/symbols/SymbolLists.h"

#include <string>

namespace platform::ui {
class TreeNode;
class InspectorRow;
class Canvas;
}  // namespace platform::ui

// One input or output of a placed symbol (a "field"). Pos is its index in the symbol's Inputs or
// Outputs. The field owns its parameters, its tree node and its inspector row; it references its
// signal without owning it.
class CIO_T {
public:
    CIO_T(CLogicModule_T* owner, int pos, CIOSectionDescription_T* section);
    // Same owner, section, position and comment flag; no node or row, not selected; bound to the
    // source's signal and listed by it like any field in that comment state (commented-out fields
    // stand among the signal's CommentedFields); copies of the parameters, owned by the copy.
    CIO_T(const CIO_T& source);
    CIO_T& operator=(const CIO_T&) = delete;
    // Deletes the node and row, unbinds the signal (the project drops a signal no field uses any
    // more) and deletes the parameters.
    virtual ~CIO_T();

    CLogicModule_T* Owner;
    CIOSectionDescription_T* Section;
    platform::ui::TreeNode* TreeNode = nullptr;          // owned, under "Inputs" or "Outputs"
    platform::ui::InspectorRow* InspectorRow = nullptr;  // owned
    int Pos;
    bool IsComment = false;
    CSignal_T* Signal = nullptr;  // the bound signal, not owned
    bool IsSelected = false;
    Paramete_vector Parameters;  // owned; Index 0, 1, 2 ...

    // The section decides: an input or an output.
    bool IsInput() const;
    // The field's number within its section, counted from 1: Pos + 1 - the section's StartPos.
    int NumberInSection() const;

    // Tree hang-in. SetTreeNode: a null node does nothing; otherwise node and row the field had are
    // deleted, the node gets the image of the section's signal type and the field as its data, and
    // the caption is refreshed. AttachToTree: a new row under the parent row and a node last under
    // the parent node, then the field's parameters are hung under the symbol's "Parameters"; false
    // for a null parent node. InsertIntoTree: a new node and row directly after the given ones (the
    // parameters are not hung then); when the node is the last child, AttachToTree under the
    // parents; false for a null node.
    void SetTreeNode(platform::ui::TreeNode* node, platform::ui::InspectorRow* row);
    bool AttachToTree(platform::ui::TreeNode* parentNode, platform::ui::InspectorRow* parentRow);
    bool InsertIntoTree(platform::ui::TreeNode* node, platform::ui::InspectorRow* row);

    // Bound to a signal and none of its parameter values empty.
    bool IsComplete() const;

    // Unbinds the field: it leaves its signal's lists, and when the signal is then used by no field
    // the project removes it. The field's Signal is cleared and its caption refreshed. The symbol's
    // caption is not refreshed and the project is not marked modified: callers do what they need.
    void DisconnectSignal();

    // Binds the field to the signal when the types fit (equal, either of them 3 "any", or the
    // constant signals "0" and "1"): an earlier binding to another signal is undone first, the
    // field joins the signal's lists and its caption is refreshed. False (nothing changed) when
    // the types do not fit; true without change for a null signal.
    bool CanConnect(CSignal_T* signal);

    // When the flag differs: stores it, refreshes the caption, marks the project modified; a bound
    // field leaves its signal's Drivers/Targets when commented out and comes back when commented
    // in. The field keeps its Signal either way, and the signal stays in the project.
    void SetCommentOut(bool comment);

    // The field's caption: stem (with the number in an expandable section), "::" and the signal's
    // name; "//" in front when commented out. Written to the node, and to the row as caption (the
    // stem) and value (the signal's name); returned. Empty and nothing written without a node.
    std::string GetCaption();
    // The caption stem: the section's BaseStr, with NumberInSection when the section is expandable.
    std::string CaptionStem() const;

    // Rows the field takes in the detail window: its number of parameters, at least 1.
    int GetRowCount() const;

    // Draws the field into the symbol's detail window: its name cell at (x, y), w the column width
    // and h the row height, in the canvas's coordinates.
    void Draw(int x, int y, int w, int h, platform::ui::Canvas& canvas);
};

// Order of fields by position (a.Pos < b.Pos); the window layer sorts the selected fields with it.
bool CompareIOByPos(const CIO_T* a, const CIO_T* b);
