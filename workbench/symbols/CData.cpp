/*
 * Keeps a parameter's tree node and inspector row in step with its value. Attaching and inserting
 * both make a new node and row and hand them to SetTreeNode, which takes them over, sets the image
 * and ends with GetCaption. GetCaption joins the value to the stem from CaptionStem, which depends
 * on whether the parameter and its field's section are expandable. A change to Value shows only
 * once GetCaption runs again.
 */
#include "workbench/symbols/CData.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/TreeHangIn.h"

int DataTypeImage(int dataType)
{
    switch (dataType) {
        case DataFloat:
            return 34;
        case DataInteger:
            return 32;
        case DataText:
        case DataDate:
            return 29;
        case DataTime:
            return 38;
        default:
            return -1;
    }
}

CData_T::CData_T(CIO_T* owner) : Owner(owner) {}

CData_T::~CData_T()
{
    DeleteNodeAndRow(TreeNode, InspectorRow);
}

void CData_T::SetTreeNode(platform::ui::TreeNode* node, platform::ui::InspectorRow* row)
{
    if (node == nullptr) {
        return;
    }
    ReplaceNodeAndRow(TreeNode, InspectorRow, node, row);
    const int image = Description != nullptr ? DataTypeImage(Description->DataType) : -1;
    // A negative image leaves the node's icon as it is.
    if (image >= 0) {
        node->SetImageIndex(image);
        node->SetSelectedIndex(image);
    }
    node->SetData(this);
    GetCaption();
}

bool CData_T::AttachToTree(platform::ui::TreeNode* parentNode, platform::ui::InspectorRow* parentRow)
{
    if (parentNode == nullptr) {
        return false;
    }
    platform::ui::InspectorRow* row = NewValueRowUnder(parentRow);
    platform::ui::TreeNode* node = NewNodeUnder(parentNode);
    SetTreeNode(node, row);
    return true;
}

bool CData_T::InsertIntoTree(platform::ui::TreeNode* node, platform::ui::InspectorRow* row)
{
    if (node == nullptr) {
        return false;
    }
    // The new node is placed before the next sibling, which puts it directly after the given one.
    // A last child has no next sibling, so the pair goes to the end of the parents.
    if (node->NextSibling() == nullptr) {
        return AttachToTree(node->Parent(), row != nullptr ? row->Parent() : nullptr);
    }
    platform::ui::InspectorRow* newRow = NewValueRowAfter(row);
    platform::ui::TreeNode* newNode = NewNodeBefore(node->NextSibling());
    SetTreeNode(newNode, newRow);
    return true;
}

std::string CData_T::CaptionStem() const
{
    if (Description == nullptr) {
        return std::string();
    }
    const CDataDescription_T& d = *Description;
    if (Owner == nullptr) {
        // A value of one of the symbol's own parameter sections.
        if (d.IsActiveParameter) {
            // Counts from 1 within the section: with StartPos 2, Index 3 gives number 2.
            return d.BaseStr + std::to_string(Index + 1 - d.StartPos);
        }
        return d.BaseStr;
    }
    const CIOSectionDescription_T* section = Owner->Section;
    const bool sectionActive = section != nullptr && section->IsActiveIO;
    if (!d.IsActiveParameter) {
        // A fixed value carries its field's number, not its own index.
        return sectionActive ? d.BaseStr + std::to_string(Owner->NumberInSection()) : d.BaseStr;
    }
    if (!sectionActive) {
        return d.BaseStr + std::to_string(Index + 1);
    }
    // Expandable parameter list of a field of an expandable section: the first value is named
    // after the field, the further ones count from 1.
    if (Index == 0) {
        // Uses the field's position in the symbol's whole list, not its number in the section: Pos
        // 2 gives "In3".
        return "In" + std::to_string(Owner->Pos + 1);
    }
    return d.BaseStr + std::to_string(Index);
}

std::string CData_T::GetCaption()
{
    if (TreeNode == nullptr) {
        return std::string();
    }
    const std::string stem = CaptionStem();
    std::string caption = stem + "::" + Value;
    TreeNode->SetCaption(caption);
    if (InspectorRow != nullptr) {
        InspectorRow->SetCaption(stem);
        InspectorRow->SetValue(Value);
    }
    return caption;
}
