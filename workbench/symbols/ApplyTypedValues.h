#pragma once

// The two ways a typed text reaches a placed symbol's field: a parameter value and the signal name
// of an input or output. Both hand the text to the symbol and, when it refuses, tell the user why
// in a warning box; the field keeps its old value. Null arguments do nothing.

#include <string>

class CData_T;
class CIO_T;
class CLogicModule_T;

// SetParameterText, then the warning of its result: 1 -> 1005, 2 -> 1006, 3 -> 1007, 4 -> 7003,
// 5 -> 7004; 0 (stored), 6 (no parameter) and any other code are silent.
void ApplyParameterText(CLogicModule_T* symbol, CData_T* parameter, const std::string& text);

// ConnectSignal, then the warning of its result: 1 -> 1008, 2 -> 1009; 0, 4 and any other code are
// silent.
void ApplySignalName(CLogicModule_T* symbol, CIO_T* io, const std::string& name);
