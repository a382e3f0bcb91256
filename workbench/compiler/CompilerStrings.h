#pragma once

// The compiler's texts in the program's string table: the status lines of the compile dialog and
// the diagnostics. LoadCompilerStrings adds them (the compile command does it before a run; the
// program's start-up may do it too); tests call it as well.

inline constexpr int kStrCheckSignal = 2000;
inline constexpr int kStrSelectInterModules = 2001;
inline constexpr int kStrSelectNetModules = 2002;
inline constexpr int kStrSelectLogicModules = 2003;
inline constexpr int kStrCompileModules = 2004;
inline constexpr int kStrWriteCompiledFile = 2005;
inline constexpr int kStrDone = 2006;

// Diagnostics: 5000-5999 hints, 6000-6999 warnings, 7000-7999 errors.
inline constexpr int kDiagNoDriver = 5000;
inline constexpr int kDiagNoTarget = 6000;
inline constexpr int kDiagNoSignal = 6001;
inline constexpr int kDiagParameterError = 7000;
inline constexpr int kDiagFieldParameterError = 7001;
inline constexpr int kDiagInternalError = 7002;
// A symbol on a wireless port that no receiver group can take.
inline constexpr int kDiagNoReceiverGroup = 7005;
// A compile without a host, and a host whose type has no program file.
inline constexpr int kDiagNoHost = 7006;
inline constexpr int kDiagNoProgramFileType = 7007;
// A symbol on a serial port whose Parity text is empty: there is no parity byte to send.
inline constexpr int kDiagNoParity = 7008;
// The program file's path resolves to the project file itself: saving would replace the project.
inline constexpr int kDiagProgramIsProject = 7009;
// A device the project keeps whose module file has left the library: it cannot be compiled.
inline constexpr int kDiagDeviceModuleMissing = 7010;

// Shown in the status line, followed by the failure's message, when a run fails.
inline constexpr const char* kInternalErrorStatus = "Compiler inter Error!  ";

void LoadCompilerStrings();
