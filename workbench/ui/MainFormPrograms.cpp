// Transfer and the companion programs.

#include "workbench/ui/MainForm.h"

#include "platform/ui/MessageBox.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/symbols/QuendralMessages.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kNothingToTransfer =
    "There is no compiled program of this project to transfer: compile the project first.";
constexpr const char* kCompileBeforeTransfer =
    "The project has changed since it was compiled. Compile it now and transfer the new program?";
constexpr const char* kCompiledFileChanged = "The compiled program\n";
constexpr const char* kCompiledFileChangedQuestion =
    "\nwas changed on disk since this window compiled it (by another program, or by Quendral in another "
    "window). Compile the project now and transfer the new program?";

// Whether the file at the compiled program's name, stamped as `now`, is still the file the compile
// wrote (`compiled`): that very file, also when its file system was mounted again since and shows
// it under another device number (a share, a stick), with its inode and the bytes written, by the
// rule the saves judge a change by (ChangedSince). Another file at the name is not the program,
// whatever it holds: in a team's folder another member may rename any file there.
bool IsTheCompiledFile(const platform::file::FileStamp& now, const platform::file::FileStamp& compiled)
{
    return now.exists && compiled.exists && now.inode == compiled.inode && !platform::file::ChangedSince(now, compiled);
}

}  // namespace

std::optional<int> TMainForm::CurrentHostId() const
{
    const CRHost_T* host = g_pProject != nullptr ? g_pProject->GetHost() : nullptr;
    if (host == nullptr || !m_HostIdReader) {
        return std::nullopt;
    }
    return m_HostIdReader(*host);
}

void TMainForm::SetCompiledFile(const std::string& path, const platform::file::FileStamp& stamp,
                                unsigned long long changes)
{
    m_CompiledFile = path;
    m_CompiledProject = g_pProject != nullptr ? g_pProject->GetSerial() : 0;
    m_CompiledChanges = changes;
    m_CompiledStamp = stamp;
}

void TMainForm::SetCompiledFile(const std::string& path, const platform::file::FileStamp& stamp)
{
    SetCompiledFile(path, stamp, g_pProject != nullptr ? g_pProject->GetChangeCount() : 0);
}

void TMainForm::SetCompiledFile(const std::string& path)
{
    SetCompiledFile(path, platform::file::FileStamp::Of(path));
}

void TMainForm::CompilingChanged(bool compiling)
{
    TMainFormModel::CompilingChanged(compiling);
    if (compiling) {
        ForgetCompiledFile();
    }
}

void TMainForm::ForgetCompiledFile()
{
    m_CompiledFile.clear();
    m_CompiledProject = 0;
    m_CompiledChanges = 0;
    m_CompiledStamp = {};
}

std::optional<platform::file::FileStamp> TMainForm::CurrentCompiledFile() const
{
    if (m_CompiledFile.empty() || g_pProject == nullptr || g_pProject->GetSerial() != m_CompiledProject ||
        g_pProject->GetChangeCount() != m_CompiledChanges) {
        return std::nullopt;
    }
    const platform::file::FileStamp now = platform::file::FileStamp::Against(m_CompiledFile, m_CompiledStamp);
    if (!IsTheCompiledFile(now, m_CompiledStamp)) {
        return std::nullopt;
    }
    return now;
}

bool TMainForm::CompiledFileIsCurrent() const
{
    return CurrentCompiledFile().has_value();
}

std::optional<platform::file::FileStamp> TMainForm::CompiledFileReadyToSend()
{
    std::error_code error;
    const bool fileThere = !m_CompiledFile.empty() && std::filesystem::is_regular_file(m_CompiledFile, error);
    const bool ofThisProject = g_pProject != nullptr && g_pProject->GetSerial() == m_CompiledProject;
    if (!fileThere || !ofThisProject) {
        // Only a program compiled from the project now open may go to its controller.
        ForgetCompiledFile();
        platform::ui::ShowMessageBox(kNothingToTransfer, kWarningCaption,
                                     platform::ui::MbOk | platform::ui::MbIconWarning);
        return std::nullopt;
    }
    if (std::optional<platform::file::FileStamp> current = CurrentCompiledFile()) {
        return current;
    }
    // The program on disk no longer is what the project says (the project changed since, or
    // another program or window wrote the file since): compiled again, or not sent.
    const bool projectChanged = g_pProject->GetChangeCount() != m_CompiledChanges;
    const std::string question = projectChanged ? std::string(kCompileBeforeTransfer)
                                                : kCompiledFileChanged + m_CompiledFile + kCompiledFileChangedQuestion;
    const int answer = platform::ui::ShowMessageBox(question, AppText(kStrConfirmation),
                                                    platform::ui::MbYesNo | platform::ui::MbIconInformation);
    if (answer != platform::ui::IdYes || g_pProMgr == nullptr) {
        return std::nullopt;
    }
    g_pProMgr->Compile();
    SyncWithModel();
    // A compile that failed left nothing to send; its result list says why. Nor is anything sent
    // when another file took the program's name right after the compile wrote it.
    return CurrentCompiledFile();
}

void TMainForm::mTransferExecute()
{
    const std::optional<platform::file::FileStamp> ready = CompiledFileReadyToSend();
    if (!ready) {
        return;
    }
    // The file checked above is named by its identity as it stands now (its device number may be
    // another than at the compile's, its file system mounted again since): Seldrun opens it later,
    // and sends nothing when another file took its name meanwhile.
    StartCompanionProgram(m_ProgramStarter, kSeldrunProgram,
                          TransferArguments(m_CompiledFile, CurrentHostId(), ProgramIdentityText(*ready)));
}

void TMainForm::mSeldrunExecute()
{
    StartCompanionProgram(m_ProgramStarter, kSeldrunProgram, {});
}

void TMainForm::mGorvathExecute()
{
    StartCompanionProgram(m_ProgramStarter, kGorvathProgram, {});
}
