#pragma once

// The two ways a typed text reaches a placed symbol's field: a parameter value and the signal name
// of an input or output. Both hand the text to the symbol and, when it refuses, tell the user why
// in a warning box; the field keeps its old value. Null arguments do nothing.

#include <string>

namespace platform::ui {
class TreeNode;
}  // namespace platform::ui

class CData_T;
class CIO_T;
class CLogicModule_T;

// SetParameterText, then the warning of its result: 1 -> 1005, 2 -> 1006, 3 -> 1007, 4 -> 7003,
// 5 -> 7004; 0 (stored), 6 (no parameter) and any other code are silent.
void ApplyParameterText(CLogicModule_T* symbol, CData_T* parameter, const std::string& text);

// ConnectSignal, then the warning of its result: 1 -> 1008, 2 -> 1009; 0, 4 and any other code are
// silent.
void ApplySignalName(CLogicModule_T* symbol, CIO_T* io, const std::string& name);

// ---- in-place edits in the program tree ----
// Both return the symbol whose field or value was edited (null when none is found), so that the
// caller can draw its detail window again, and leave in `text` the caption the node shows now.

// An input/output's edit: an empty text unbinds a bound field (the symbol's caption is refreshed
// and its project marked modified); any other text binds or rebinds (ApplySignalName).
CLogicModule_T* CommitFieldEdit(CIO_T& field, std::string& text);

// A parameter's edit: an empty text restores the default (when that changes the value, the
// symbol's caption is refreshed and its project marked modified); any other text is checked and
// stored (ApplyParameterText). The parameter's symbol is the one of the node's grandparent.
CLogicModule_T* CommitParameterEdit(const platform::ui::TreeNode& node, CData_T& parameter, std::string& text);
