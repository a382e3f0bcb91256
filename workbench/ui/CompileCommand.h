#pragma once

// The compile command's run: the modal compile dialog in front of the compile worker. The main
// window plugs it in as its compile dialog; it lists the diagnostics itself when this returns 1.

#include <functional>
#include <string>

class TCompileForm;

struct TCompileDialogHooks {
    // Shows the dialog modally and returns its result (exec() unless replaced, e.g. by tests).
    std::function<int(TCompileForm&)> RunModal;
    // Told the path of the program file after a run that saved one (TMainForm::m_CompiledFile);
    // not called when nothing was saved.
    std::function<void(const std::string&)> CompiledFile;
};

// Creates the dialog (no owner widget), starts CompileThread over the current project and shows
// the dialog modally. When the dialog has closed, the worker is waited for, its diagnostics are
// appended to the project manager's error list and the saved file's path is handed on; then the
// thread object goes, then the dialog. Returns the dialog's result (1 when closed with OK).
int RunCompileDialog(const TCompileDialogHooks& hooks);
