#pragma once

// The compile command's run: the modal compile dialog in front of the compile worker. The main
// window plugs it in as its compile dialog; it lists the diagnostics itself when this returns 1.

#include "platform/file/FileStamp.h"

#include <functional>
#include <string>

class TCompileForm;
class TMainForm;

struct TCompileDialogHooks {
    // Shows the dialog modally and returns its result (exec() unless replaced, e.g. by tests).
    std::function<int(TCompileForm&)> RunModal;
    // Told the path of the program file after a run that saved one (TMainForm::m_CompiledFile),
    // the file as the run left it and the project's change count the run compiled; not called
    // when nothing was saved.
    std::function<void(const std::string&, const platform::file::FileStamp&, unsigned long long)> CompiledFile;
};

// Creates the dialog (no owner widget), starts CompileThread over the current project and shows
// the dialog modally. When the dialog has closed, the worker is waited for, its diagnostics are
// appended to the project manager's error list and the saved file's path is handed on; then the
// thread object goes, then the dialog. Returns the dialog's result (1 when closed with OK).
int RunCompileDialog(const TCompileDialogHooks& hooks);

// Makes RunCompileDialog the main window's compile dialog, as the program runs it: the program
// file it saves becomes the window's compiled file. `runModal` replaces exec() (tests).
void InstallCompileDialog(TMainForm& form, std::function<int(TCompileForm&)> runModal = {});
