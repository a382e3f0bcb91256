#pragma once

// What the main window enables while it is idle: Cut and Copy (always together), Paste and
// "Edit Program Head..". A pure function of the window's state, so the table can be tested
// without a window; the window gathers the inputs and applies the result on every pass of its
// event loop.

#include "workbench/ui/ProgramNodeKinds.h"

struct TIdleInput {
    int EditFocus = 0;                 // 0 none, 1 the program view, 2 a symbol detail window
    bool HasActiveDetailForm = false;  // a detail window was activated and still exists
    bool ActiveDetailIsActiveWindow = false;
    TProgramNodeKind SelectedNode = TProgramNodeKind::None;
    int ClipboardKind = 0;  // CClipboard_T::KindCode
    bool ProjectOpen = false;
    bool DetailHasCurrentIO = false;         // the active detail window's symbol has a current field
    bool DetailHasCurrentParameter = false;  // ... a current parameter
};

struct TIdleResult {
    bool CutCopy = false;
    bool Paste = false;
    bool EditProgramHead = false;
    friend bool operator==(const TIdleResult&, const TIdleResult&) = default;
};

// The detail window counts as current when the edit focus is on a detail window and one was
// activated, or when the activated one is the active window.
bool DetailWindowIsCurrent(const TIdleInput& input);

TIdleResult ComputeIdleEnabling(const TIdleInput& input);
