/*
 * Ties one input or output of a symbol to its signal and to its node and row. The section decides
 * direction, numbering and image. The signal lists the fields that use it, so those lists and the
 * field's Signal pointer have to change together. Commenting out moves the field between the lists
 * and keeps the pointer, while unbinding clears it and may make the project drop the signal.
 * GetCaption carries the resulting state to the node and row.
 */
#include "workbench/symbols/CIO.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/SymbolOwner.h"
#include "workbench/symbols/TreeHangIn.h"

CIO_T::CIO_T(CLogicModule_T* owner, int pos, CIOSectionDescription_T* section)
    : Owner(owner), Section(section), Pos(pos)
{}

CIO_T::~CIO_T()
{
    DeleteNodeAndRow(TreeNode, InspectorRow);
    // Unbinding reads the section for the direction and the owner for its project, so both must
    // still be alive when a bound field is deleted.
    DisconnectSignal();
    for (CData_T* parameter : Parameters) {
        delete parameter;
    }
    Parameters.clear();
}

bool CIO_T::IsInput() const
{
    return Section != nullptr && Section->IsInput;
}

int CIO_T::NumberInSection() const
{
    // With StartPos 2, Pos 3 is number 2.
    return Pos + 1 - (Section != nullptr ? Section->StartPos : 0);
}

void CIO_T::SetTreeNode(platform::ui::TreeNode* node, platform::ui::InspectorRow* row)
{
    if (node == nullptr) {
        return;
    }
    ReplaceNodeAndRow(TreeNode, InspectorRow, node, row);
    const int image = Section != nullptr ? SignalTypeImage(Section->SignalType) : -1;
    if (image >= 0) {
        node->SetImageIndex(image);
        node->SetSelectedIndex(image);
    }
    node->SetData(this);
    GetCaption();
}

bool CIO_T::AttachToTree(platform::ui::TreeNode* parentNode, platform::ui::InspectorRow* parentRow)
{
    if (parentNode == nullptr) {
        return false;
    }
    platform::ui::InspectorRow* row = NewValueRowUnder(parentRow);
    platform::ui::TreeNode* node = NewNodeUnder(parentNode);
    SetTreeNode(node, row);
    // Parameters hang under the symbol's own heading, not under this field, so that node must
    // exist first; while it is null, they get no nodes.
    if (Owner != nullptr) {
        for (CData_T* parameter : Parameters) {
            if (parameter != nullptr) {
                parameter->AttachToTree(Owner->ParametersNode, Owner->ParametersRow);
            }
        }
    }
    return true;
}

bool CIO_T::InsertIntoTree(platform::ui::TreeNode* node, platform::ui::InspectorRow* row)
{
    if (node == nullptr) {
        return false;
    }
    // Behind the last child the new node and row go to the end of their parents. Either way the
    // parameters are left alone: hanging them here again would move an inserted field's values
    // behind the symbol's own parameters.
    platform::ui::TreeNode* next = node->NextSibling();
    platform::ui::TreeNode* newNode = next != nullptr ? NewNodeBefore(next) : NewNodeUnder(node->Parent());
    // Checked before the row is made, so a failure leaves no row without a node.
    if (newNode == nullptr) {
        return false;
    }
    platform::ui::InspectorRow* newRow = NewValueRowAfter(row);
    SetTreeNode(newNode, newRow);
    return true;
}

bool CIO_T::IsComplete() const
{
    if (Signal == nullptr) {
        return false;
    }
    for (const CData_T* parameter : Parameters) {
        if (parameter != nullptr && parameter->Value.empty()) {
            return false;
        }
    }
    return true;
}

void CIO_T::DisconnectSignal()
{
    if (Signal == nullptr) {
        return;
    }
    CSignal_T* signal = Signal;
    if (IsInput()) {
        signal->RemoveTarget(this);
    } else {
        signal->RemoveDriver(this);
    }
    // A commented-out field stands among the signal's commented fields instead.
    const bool unused = signal->RemoveCommented(this);
    // Cleared before the project drops the signal, because GetCaption below reads the name through
    // this pointer.
    Signal = nullptr;
    if (unused && Owner != nullptr && Owner->Project != nullptr) {
        Owner->Project->RemoveSignal(signal);
    }
    GetCaption();
}

void CIO_T::SetCommentOut(bool comment)
{
    // A repeated call must not move the field in the signal's lists again or mark the project
    // modified.
    if (comment == IsComment) {
        return;
    }
    IsComment = comment;
    GetCaption();
    if (Owner != nullptr && Owner->Project != nullptr) {
        Owner->Project->SetModified(true);
    }
    if (Signal != nullptr) {
        Signal->MoveCommented(this, comment);
    }
}

std::string CIO_T::CaptionStem() const
{
    if (Section == nullptr) {
        return std::string();
    }
    if (Section->IsActiveIO) {
        return Section->BaseStr + std::to_string(NumberInSection());
    }
    return Section->BaseStr;
}

std::string CIO_T::GetCaption()
{
    if (TreeNode == nullptr) {
        return std::string();
    }
    std::string caption = CaptionStem();
    std::string rowCaption = caption;
    std::string value;
    caption += "::";
    if (Signal != nullptr) {
        caption += Signal->Name;
        value = Signal->Name;
    }
    // With stem "In2" and signal "Pump", the node shows "//In2::Pump", the row "//In2" with the
    // plain value "Pump".
    if (IsComment) {
        caption = "//" + caption;
        rowCaption = "//" + rowCaption;
    }
    TreeNode->SetCaption(caption);
    if (InspectorRow != nullptr) {
        InspectorRow->SetCaption(rowCaption);
        InspectorRow->SetValue(value);
    }
    return caption;
}

int CIO_T::GetRowCount() const
{
    // Null entries count too: Draw places a parameter by its index, so a null one still takes up
    // its row.
    const int count = static_cast<int>(Parameters.size());
    return count > 0 ? count : 1;
}

// Neither pointer may be null. Equal positions, such as an input and an output both at Pos 1,
// compare as equivalent.
bool CompareIOByPos(const CIO_T* a, const CIO_T* b)
{
    return a->Pos < b->Pos;
}
