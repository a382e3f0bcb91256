/*
 * Turns text typed for a parameter or a field into a change of the symbol, with a warning when the
 * text is refused. The commit functions find the symbol, handle empty text themselves and pass
 * other text to the matching apply function. On the empty path they refresh the symbol's caption
 * and mark the project, but only after a real change. Both finish by overwriting the text with the
 * current caption, so a refused entry gives way to what is still stored.
 */
#include "workbench/symbols/ApplyTypedValues.h"

#include "platform/ui/TreeNodes.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/EditResultCodes.h"
#include "workbench/symbols/QuendralMessages.h"
#include "workbench/symbols/SymbolOwner.h"

namespace {

// Accepts a missing symbol or project, so callers can pass on whatever they found.
void MarkModified(CLogicModule_T* symbol)
{
    if (symbol != nullptr && symbol->Project != nullptr) {
        symbol->Project->SetModified(true);
    }
}

}  // namespace

void ApplyParameterText(CLogicModule_T* symbol, CData_T* parameter, const std::string& text)
{
    if (symbol == nullptr || parameter == nullptr) {
        return;
    }
    switch (symbol->SetParameterText(parameter, text)) {
        case ParameterEmptyNotAllowed:
            ShowQuendralWarning(1005);
            break;
        case ParameterOutOfRange:
            ShowQuendralWarning(1006);
            break;
        case ParameterInvalid:
            ShowQuendralWarning(1007);
            break;
        case ParameterBadDate:
            ShowQuendralWarning(7003);
            break;
        case ParameterBadTime:
            ShowQuendralWarning(7004);
            break;
        default:
            break;
    }
}

void ApplySignalName(CLogicModule_T* symbol, CIO_T* io, const std::string& name)
{
    if (symbol == nullptr || io == nullptr) {
        return;
    }
    switch (symbol->ConnectSignal(io, name)) {
        case ConnectBadFirstChar:
            ShowQuendralWarning(1008);
            break;
        case ConnectTypeMismatch:
            ShowQuendralWarning(1009);
            break;
        default:
            break;
    }
}

CLogicModule_T* CommitFieldEdit(CIO_T& field, std::string& text)
{
    CLogicModule_T* symbol = field.Owner;
    if (text.empty()) {
        if (field.Signal != nullptr) {
            field.DisconnectSignal();
            // The symbol's mark of a complete field may change, and the program did.
            if (symbol != nullptr) {
                symbol->GetTreeCaption();
            }
            MarkModified(symbol);
        }
    } else {
        ApplySignalName(symbol, &field, text);
    }
    // Read after the edit, since the caption is built from the signal bound now; without a tree
    // node it is empty.
    text = field.GetCaption();
    return symbol;
}

CLogicModule_T* CommitParameterEdit(const platform::ui::TreeNode& node, CData_T& parameter, std::string& text)
{
    const platform::ui::TreeNode* heading = node.Parent();
    // A parameter's node hangs two levels below its symbol's, under a heading. The tree is asked
    // because a symbol's own parameter has a null Owner.
    CLogicModule_T* symbol =
        heading != nullptr && heading->Parent() != nullptr ? heading->Parent()->DataAs<CLogicModule_T>() : nullptr;
    if (text.empty()) {
        // Kept for comparison: clearing a value that already equals its default must not mark the
        // project modified.
        const std::string before = parameter.Value;
        parameter.ResetToDefault();
        if (parameter.Value != before) {
            if (symbol != nullptr) {
                symbol->GetTreeCaption();
            }
            MarkModified(symbol);
        }
    } else {
        ApplyParameterText(symbol, &parameter, text);
    }
    text = parameter.GetCaption();
    return symbol;
}
