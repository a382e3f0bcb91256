/*
 * Works out which edit commands are enabled from a snapshot of the window's state, with no side
 * effects. Cut and Copy depend on focus and selection; Paste also depends on the kind of data on
 * the clipboard.
 */
#include "workbench/ui/IdleEnabling.h"

#include "workbench/symbols/CClipboard.h"

bool DetailWindowIsCurrent(const TIdleInput& input)
{
    return input.HasActiveDetailForm && (input.EditFocus == 2 || input.ActiveDetailIsActiveWindow);
}

TIdleResult ComputeIdleEnabling(const TIdleInput& input)
{
    const bool detailCurrent = DetailWindowIsCurrent(input);
    const bool ioSelected =
        input.SelectedNode == TProgramNodeKind::BoundIO || input.SelectedNode == TProgramNodeKind::UnboundIO;

    TIdleResult result;
    // Focus on the program view wins: with EditFocus 1 the selected node decides, even if
    // detailCurrent is true.
    if (input.EditFocus == 1) {
        result.CutCopy =
            input.SelectedNode == TProgramNodeKind::Symbol || input.SelectedNode == TProgramNodeKind::BoundIO;
    } else {
        result.CutCopy = detailCurrent;
    }

    if (input.ProjectOpen) {
        switch (input.ClipboardKind) {
            case CClipboard_T::KindSymbol:
                // A symbol needs only an open project, wherever the focus is.
                result.Paste = true;
                break;
            case CClipboard_T::KindSignalNames:
                // A current detail window decides alone; the program view's selection counts only
                // without one.
                result.Paste = detailCurrent ? input.DetailHasCurrentIO : input.EditFocus == 1 && ioSelected;
                break;
            case CClipboard_T::KindText:
                result.Paste = detailCurrent && input.DetailHasCurrentParameter;
                break;
            default:
                result.Paste = false;
                break;
        }
    }

    result.EditProgramHead = input.ProjectOpen;
    return result;
}
