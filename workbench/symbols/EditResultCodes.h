#pragma once

// Result codes of the editing operations of a symbol. The model reports refusals only by these
// codes; the window layer turns them into warnings.

// CLogicModule_T::SetParameterText, CLogicModule_T::RestoreParameterText, CData_T::CheckValue.
enum ParameterCheckResult : int {
    ParameterStored = 0,
    ParameterEmptyNotAllowed = 1,  // string 1005
    ParameterOutOfRange = 2,       // string 1006
    ParameterInvalid = 3,          // string 1007
    ParameterBadDate = 4,          // string 7003
    ParameterBadTime = 5,          // string 7004
    ParameterUnchanged = 6,        // the same text again, or no parameter: nothing to do
};

// CLogicModule_T::ConnectSignal.
enum ConnectResult : int {
    ConnectBound = 0,         // bound, or already bound to that signal
    ConnectBadFirstChar = 1,  // string 1008
    ConnectTypeMismatch = 2,  // string 1009
    ConnectNothingToDo = 4,   // no field, no name or no project
};
