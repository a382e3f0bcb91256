#pragma once

#include "workbench/symbols/SymbolLists.h"

#include <string>

namespace platform::ui {
class TreeNode;
class InspectorRow;
}  // namespace platform::ui

// One parameter value, either of the symbol itself (Owner null; Index is its position in the
// symbol's Parameters) or of one input or output (Owner is that field; Index is its position in
// the field's Parameters). The value is kept as the text the user typed, without the unit. The
// parameter owns its tree node and inspector row.
class CData_T {
public:
    explicit CData_T(CIO_T* owner);
    // Same Value, Index, Owner and Description; not selected; no node or row.
    CData_T(const CData_T& source);
    CData_T& operator=(const CData_T&) = delete;
    // Deletes the node and the row.
    virtual ~CData_T();

    bool IsSelected = false;
    std::string Value;
    int Index = 0;
    platform::ui::TreeNode* TreeNode = nullptr;          // owned
    platform::ui::InspectorRow* InspectorRow = nullptr;  // owned
    CIO_T* Owner;                                        // the field carrying it, or null
    CDataDescription_T* Description = nullptr;           // owned by the symbol or by the field's section

    // Gives the parameter its node and row (see CIO_T::SetTreeNode); the image follows the data
    // type: 0 image 34, 1 image 32, 2 and 3 image 29, 4 image 38, none for other types.
    void SetTreeNode(platform::ui::TreeNode* node, platform::ui::InspectorRow* row);
    // A new row under the parent row and a new node last under the parent node; false for a null
    // parent node.
    bool AttachToTree(platform::ui::TreeNode* parentNode, platform::ui::InspectorRow* parentRow);
    // A new node and row directly after the given ones (at the end of their parents when the node
    // is the last child); false for a null node.
    bool InsertIntoTree(platform::ui::TreeNode* node, platform::ui::InspectorRow* row);

    // Builds the caption, writes it to the node ("stem::value") and the row (caption "stem", value
    // Value) and returns it; the empty text without writing anything when there is no node.
    std::string GetCaption();

    // Checks the text against the description and stores it; see ParameterCheckResult. The text
    // equal to the stored value gives 6; an empty text gives 1 unless empty values are allowed;
    // then the range (only against the limits that are present) and, for dates and times, the
    // format. On 0 the value is stored and the caption refreshed.
    int CheckValue(const std::string& text);

    // Value = the description's default, caption refreshed; no check, no modified mark.
    void ResetToDefault();

    // The parameter's stem: the description's BaseStr with the number the section layout gives it.
    std::string CaptionStem() const;
};

// The program-tree image of a parameter data type; -1 (none) for other types.
int DataTypeImage(int dataType);
