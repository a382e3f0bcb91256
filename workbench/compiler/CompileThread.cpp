#include "workbench/compiler/CompileThread.h"

#include "workbench/compiler/Compile.h"
#include "workbench/compiler/CompileProgress.h"
#include "workbench/compiler/CompilerStrings.h"
#include "workbench/config/CProject.h"
#include "workbench/config/TErrors.h"

CompileThread::CompileThread(bool CreateSuspended, TCompileProgress* pForm)
    : m_pForm(pForm), m_pProject(g_pProject), m_ProjectChanges(g_pProject != nullptr ? g_pProject->GetChangeCount() : 0)
{
    // The run reads the string table; it is filled here, before any thread reads it.
    LoadCompilerStrings();
    if (!CreateSuspended) {
        Start();
    }
}

CompileThread::~CompileThread()
{
    WaitFor();
    for (TErrors* record : m_Errors) {
        delete record;
    }
}

void CompileThread::Start()
{
    if (m_Started) {
        return;
    }
    m_Started = true;
    m_Thread = std::thread([this] { Execute(); });
}

void CompileThread::WaitFor()
{
    if (m_Thread.joinable()) {
        m_Thread.join();
    }
}

std::vector<TErrors*> CompileThread::TakeErrors()
{
    std::vector<TErrors*> errors;
    errors.swap(m_Errors);
    return errors;
}

void CompileThread::Execute()
{
    try {
        Compile_T compiler(m_pForm, m_pProject, &m_Errors);
        compiler.Compile();
        m_CompiledFile = compiler.SavedFile();
        // The file the run wrote, not whatever has its name now: another member may rename any
        // file to the program's name right after the write.
        m_CompiledStamp = compiler.SavedStamp();
    } catch (...) {
        // Compile reports its own failures; nothing may keep the dialog from becoming closable.
    }
    if (m_pForm != nullptr) {
        m_pForm->CompileFinished();
    }
}
