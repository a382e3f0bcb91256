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
constexpr const char* kTheCompiledProgram = "The compiled program\n";
constexpr const char* kCompiledFileChangedQuestion =
    "\nwas changed on disk since this window compiled it (by another program, or by Quendral in another "
    "window). Compile the project now and transfer the new program?";

// After the compile that Transfer's own question started.
constexpr const char* kCompiledFileTaken =
    "\nwas replaced or removed right after the compile wrote it (by another program, or by another user who may "
    "write its folder). Nothing was sent.";

// Whether the file at the compiled program's name, stamped as `now`, is still the file the compile
// wrote (`compiled`): judged as the saves judge a file (ChangedSince: its size, times and bytes),
// with the very times the compile left it with. The numbers the system shows it under are no sign
// of a change: a share or stick mounted again shows the file under another device number, and a
// FAT file system numbers its files anew at each mount. Another file put at the name is not the
// program: it holds other bytes, or times of its own (its change time is the moment it was made
// or took the name, which no program can set back).
bool IsTheCompiledFile(const platform::file::FileStamp& now, const platform::file::FileStamp& compiled)
{
    return now.exists && compiled.exists && now.modifiedNs == compiled.modifiedNs &&
           now.changedNs == compiled.changedNs && !platform::file::ChangedSince(now, compiled);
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

bool TMainForm::CompiledFromTheProjectAsItIs() const
{
    return !m_CompiledFile.empty() && g_pProject != nullptr && g_pProject->GetSerial() == m_CompiledProject &&
           g_pProject->GetChangeCount() == m_CompiledChanges;
}

std::optional<platform::file::FileStamp> TMainForm::CurrentCompiledFile() const
{
    if (!CompiledFromTheProjectAsItIs()) {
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
                                                : kTheCompiledProgram + m_CompiledFile + kCompiledFileChangedQuestion;
    const int answer = platform::ui::ShowMessageBox(question, AppText(kStrConfirmation),
                                                    platform::ui::MbYesNo | platform::ui::MbIconInformation);
    if (answer != platform::ui::IdYes || g_pProMgr == nullptr) {
        return std::nullopt;
    }
    g_pProMgr->Compile();
    SyncWithModel();
    if (std::optional<platform::file::FileStamp> compiled = CurrentCompiledFile()) {
        return compiled;
    }
    // A compile that failed left nothing to send; its result list says why. One that wrote the
    // program, whose name another file took right after, sends nothing either, and says so.
    if (CompiledFromTheProjectAsItIs()) {
        platform::ui::ShowMessageBox(kTheCompiledProgram + m_CompiledFile + kCompiledFileTaken, kWarningCaption,
                                     platform::ui::MbOk | platform::ui::MbIconWarning);
    }
    return std::nullopt;
}

void TMainForm::mTransferExecute()
{
    const std::optional<platform::file::FileStamp> ready = CompiledFileReadyToSend();
    if (!ready) {
        return;
    }
    // The file checked above is named by its identity as it stands now (its device and file numbers
    // may be others than at the compile's, its file system mounted again since): Seldrun opens it
    // later, and sends nothing when another file took its name meanwhile.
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
