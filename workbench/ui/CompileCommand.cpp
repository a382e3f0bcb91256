/*
 * Carries one compile through a modal dialog and passes its results on. RunCompileDialog makes the
 * form and the worker, blocks in the dialog, waits for the worker and only then takes its
 * diagnostics and the saved file. InstallCompileDialog wraps that run in a callback which the main
 * window keeps.
 */
#include "workbench/ui/CompileCommand.h"

#include "workbench/compiler/CompileThread.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/TErrors.h"
#include "workbench/ui/CompileDlg.h"
#include "workbench/ui/MainForm.h"

#include <memory>

int RunCompileDialog(const TCompileDialogHooks& hooks)
{
    auto form = std::make_unique<TCompileForm>();
    auto thread = std::make_unique<CompileThread>(false, form.get());
    const int result = hooks.RunModal ? hooks.RunModal(*form) : form->exec();

    // The dialog is closable only after the worker's last call, but the worker may still be
    // returning from it: the diagnostics are read once it has ended.
    thread->WaitFor();
    std::vector<TErrors*> errors = thread->TakeErrors();
    // The records taken from the worker are plain pointers that this function must dispose of:
    // they go to the project manager, or are deleted here when there is none.
    if (g_pProMgr != nullptr) {
        g_pProMgr->AddErrors(errors);
    } else {
        for (TErrors* record : errors) {
            delete record;
        }
    }
    if (!thread->CompiledFile().empty() && hooks.CompiledFile) {
        hooks.CompiledFile(thread->CompiledFile(), thread->CompiledStamp(), thread->ProjectChanges());
    }
    // The worker was given a plain pointer to the form, so it has to go first.
    thread.reset();
    form.reset();
    return result;
}

void InstallCompileDialog(TMainForm& form, std::function<int(TCompileForm&)> runModal)
{
    TMainForm* window = &form;
    form.SetCompileDialog([window, runModal = std::move(runModal)] {
        TCompileDialogHooks hooks;
        hooks.RunModal = runModal;
        hooks.CompiledFile = [window](const std::string& path, const platform::file::FileStamp& stamp,
                                      unsigned long long changes) { window->SetCompiledFile(path, stamp, changes); };
        return RunCompileDialog(hooks);
    });
}
