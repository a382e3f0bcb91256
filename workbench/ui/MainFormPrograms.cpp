// Transfer and the companion programs.

#include "workbench/ui/MainForm.h"

#include "workbench/config/CHostBase.h"
#include "workbench/config/CProject.h"

std::optional<int> TMainForm::CurrentHostId() const
{
    const CRHost_T* host = g_pProject != nullptr ? g_pProject->GetHost() : nullptr;
    if (host == nullptr || !m_HostIdReader) {
        return std::nullopt;
    }
    return m_HostIdReader(*host);
}

void TMainForm::mTransferExecute()
{
    if (m_CompiledFile.empty()) {
        return;
    }
    StartCompanionProgram(m_ProgramStarter, kSeldrunProgram, TransferArguments(m_CompiledFile, CurrentHostId()));
}

void TMainForm::mSeldrunExecute()
{
    StartCompanionProgram(m_ProgramStarter, kSeldrunProgram, {});
}

void TMainForm::mGorvathExecute()
{
    StartCompanionProgram(m_ProgramStarter, kGorvathProgram, {});
}
