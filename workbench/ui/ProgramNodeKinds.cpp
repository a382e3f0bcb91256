/*
 * Recognises program tree nodes by their shape: whether they carry data, what children they have
 * and how the neighbouring headings are captioned. The leaf tests share one helper, and
 * ClassifyProgramNode combines the tests into a single kind, looking into the field's data only
 * once IsIONode has accepted the node.
 */
#include "workbench/ui/ProgramNodeKinds.h"

#include "platform/ui/StringTable.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/QuendralStrings.h"

namespace {

bool CaptionIs(const platform::ui::TreeNode* node, int stringNumber)
{
    // The match is exact, so a heading counts only while its caption equals the string table's
    // text.
    return node != nullptr && node->Caption() == platform::ui::AppStrings().Get(stringNumber);
}

bool IsDataLeafUnder(const platform::ui::TreeNode* node, int firstParent, int secondParent)
{
    if (node == nullptr || !node->HasData() || node->HasChildren()) {
        return false;
    }
    const platform::ui::TreeNode* parent = node->Parent();
    return CaptionIs(parent, firstParent) || CaptionIs(parent, secondParent);
}

}  // namespace

bool IsModuleNode(const platform::ui::TreeNode* node)
{
    // Two children must exist before Child(0) and Child(1) are read below.
    if (node == nullptr || !node->HasData() || node->Count() < 2) {
        return false;
    }
    return CaptionIs(node->Child(0), kStrInputs) && CaptionIs(node->Child(1), kStrOutputs);
}

bool IsIONode(const platform::ui::TreeNode* node)
{
    return IsDataLeafUnder(node, kStrInputs, kStrOutputs);
}

bool IsParameterNode(const platform::ui::TreeNode* node)
{
    // Parameters have a single heading, so it fills both parent places.
    return IsDataLeafUnder(node, kStrParameters, kStrParameters);
}

TProgramNodeKind ClassifyProgramNode(const platform::ui::TreeNode* node)
{
    if (node == nullptr) {
        return TProgramNodeKind::None;
    }
    if (IsSymbolNode(node)) {
        return TProgramNodeKind::Symbol;
    }
    if (IsIONode(node)) {
        const CIO_T* field = node->DataAs<CIO_T>();
        return field != nullptr && field->Signal != nullptr ? TProgramNodeKind::BoundIO : TProgramNodeKind::UnboundIO;
    }
    return TProgramNodeKind::Other;
}
