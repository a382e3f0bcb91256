#pragma once

#include "platform/file/FileStamp.h"

#include <string>
#include <thread>
#include <vector>

class CProject_T;
class TCompileProgress;
class TErrors;

// The worker of one compile run. It compiles the project that is current when it is made, shows
// its progress through the dialog (which carries every update over to the GUI thread) and, as its
// last action, calls the dialog's CompileFinished. The diagnostics and the saved file's path are
// kept here for the GUI thread, which takes them after WaitFor: the worker never writes anything
// the GUI thread reads while the run is on.
class CompileThread {
public:
    // Created running unless suspended; the thread starts only after the object is complete.
    CompileThread(bool CreateSuspended, TCompileProgress* pForm);
    CompileThread(const CompileThread&) = delete;
    CompileThread& operator=(const CompileThread&) = delete;
    // Waits for the thread to end, then frees the diagnostics nobody took.
    ~CompileThread();

    // Starts a thread made suspended (nothing when it runs or ran).
    void Start();
    // Waits until the thread has ended (at once when it never started).
    void WaitFor();

    // After WaitFor: the diagnostics of the run, in the order raised; the caller owns them.
    std::vector<TErrors*> TakeErrors();
    // After WaitFor: the program file the run saved; empty when none was saved.
    const std::string& CompiledFile() const { return m_CompiledFile; }
    // After WaitFor: that file as the run wrote it and put it in place (Compile_T::SavedStamp),
    // whatever another member gave its name to since.
    const platform::file::FileStamp& CompiledStamp() const { return m_CompiledStamp; }
    // The project's change count (CProject_T::GetChangeCount) when the run was made: the program
    // is of the project as it was then, whatever changed it later.
    unsigned long long ProjectChanges() const { return m_ProjectChanges; }

private:
    void Execute();

    TCompileProgress* m_pForm;  // not owned
    CProject_T* m_pProject;     // the project current at creation
    unsigned long long m_ProjectChanges = 0;
    std::vector<TErrors*> m_Errors;  // owned until TakeErrors hands them over
    std::string m_CompiledFile;
    platform::file::FileStamp m_CompiledStamp;
    std::thread m_Thread;
    bool m_Started = false;
};
