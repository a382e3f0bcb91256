#pragma once

// Cut, Copy and Paste of a detail window's fields and of whole symbols through the symbol clipboard
// g_pClipboard. Plain functions over the model, shared by the main window (program view) and the
// detail windows.

class CLogicModule_T;

// Copy (or Cut) in a detail window: without a current input/output but with a current parameter,
// the parameter's value text (kind 3; never changed by Cut); with a current input/output the
// selected inputs/outputs' signal names in position order ("" for an unbound one; kind 2), each
// unbound after its name was taken when cutting (captions refreshed, project marked modified).
// False when nothing was stored.
bool CopyDetailFields(CLogicModule_T& symbol, bool cut);

// Paste in a detail window: signal names (kind 2) from the current input/output forward in its own
// list, skipping empty places, one name per field until the names or the list end (an empty name
// leaves its field as it is); a text (kind 3) into the current parameter through the value check.
// Other kinds, or no current field of the needed sort: nothing. True when something was applied.
bool PasteIntoDetail(CLogicModule_T& symbol);

// A new copy of the clipboard's symbol (kind 1) last in the current project's program, its detail
// window opened and the project marked modified. Null without a stored symbol or a project.
CLogicModule_T* PasteSymbolIntoProject();
