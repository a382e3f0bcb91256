// The compile driver, its diagnostics and the save of the program file.

#include "workbench/compiler/Compile.h"

#include "platform/file/AtomicWriter.h"
#include "platform/file/FolderWalk.h"
#include "platform/ui/StringTable.h"
#include "workbench/compiler/CompileExceptions.h"
#include "workbench/compiler/CompilerStrings.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/compiler/ErrorsU.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"

namespace {

std::vector<TErrors*>* ManagerErrorList()
{
    return g_pProMgr != nullptr ? &g_pProMgr->m_ErrorList : nullptr;
}

// The extension of the program file for a host type; empty for a type without one.
std::string ProgramFileExtension(int hostType)
{
    if (hostType == 0 || hostType == 1) {
        return ".pgu";
    }
    if (hostType >= 2 && hostType <= 4) {
        return ".pcs";
    }
    return {};
}

// Writes the program file through the atomic writer: the target is either the old file or the
// whole new one. A failure names the file and the system's reason. Gives the file written as it
// stood once in place, stamped through the writer's own descriptor: in a team's folder another
// member may give the program's name to any file of his choice right after the rename, and what
// Transfer Program sends is only ever the file this run wrote.
platform::file::FileStamp WriteProgramFile(const std::string& path, const std::string& bytes)
{
    platform::file::WriteOptions options;
    options.stampWritten = true;
    const platform::file::WriteResult written = platform::file::WriteFileReplacing(path, bytes, options);
    if (!written) {
        const char* verb = written.created ? "Cannot write file \"" : "Cannot create file \"";
        throw EProgramFileError(verb + path + "\". " + written.reason);
    }
    return written.written;
}

}  // namespace

Compile_T::Compile_T(TCompileProgress* pForm) : Compile_T(pForm, g_pProject, ManagerErrorList()) {}

Compile_T::Compile_T(TCompileProgress* pForm, CProject_T* project, std::vector<TErrors*>* errorList)
    : m_pForm(pForm),
      m_pStream(std::make_unique<TMemoryStream>()),
      m_SpecialTypes{1, 2, 8, 3, 16, 18, 19, 5, 21, 22, 15, 28, 29, 54, 55, 57, 25, 24, 87, 12, 14, 26, 27},
      m_pProject(project),
      m_pErrorList(errorList),
      m_HostReader(ReadProjectHostView)
{}

Compile_T::~Compile_T() = default;

void Compile_T::Show(TCompileLabel label, const std::string& text)
{
    if (m_pForm != nullptr) {
        m_pForm->ShowLabel(label, text);
    }
}

void Compile_T::ShowStatus(const std::string& text)
{
    m_StatusNumber = -1;
    Show(TCompileLabel::StatusShow, text);
}

void Compile_T::ShowStatus(int stringNumber, const std::string& item)
{
    // A new step is shown, and so is its first item; the items after it only once the last
    // status has stood for a while.
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    const bool sameStep = stringNumber == m_StatusNumber && m_StatusItemShown;
    if (sameStep && now - m_StatusShownAt < kStatusInterval) {
        return;
    }
    ShowStatus(platform::ui::AppStrings().Get(stringNumber) + item);
    m_StatusNumber = stringNumber;
    m_StatusItemShown = !item.empty();
    m_StatusShownAt = now;
}

void Compile_T::RaiseDiagnostic(int code, CLogicModule_T* module, CSignal_T* signal, int position,
                                const std::string& subject, const CBase_T* device)
{
    std::unique_ptr<TErrors> record = MakeDiagnostic(code, module, signal, position);
    record->Subject = subject;
    record->Device = device;
    if (m_pErrorList != nullptr) {
        m_pErrorList->push_back(record.release());
    }
    switch (SeverityOf(code)) {
        case TDiagnosticSeverity::Hint:
            Show(TCompileLabel::Hints, std::to_string(++m_nHints));
            break;
        case TDiagnosticSeverity::Warning:
            Show(TCompileLabel::Warnings, std::to_string(++m_nWarnings));
            break;
        case TDiagnosticSeverity::Error:
            Show(TCompileLabel::Errors, std::to_string(++m_nErrors));
            break;
        case TDiagnosticSeverity::None:
            break;
    }
}

void Compile_T::InternalError(const std::string& message, const std::string& subject)
{
    // The record and its count come first: once the button is enabled the user may close the
    // dialog, and everything the list will show must be there by then.
    RaiseDiagnostic(kDiagInternalError, nullptr, nullptr, -1, subject);
    ShowStatus(kInternalErrorStatus + message);
    if (m_pForm != nullptr) {
        m_pForm->EnableButton();
    }
}

void Compile_T::Compile()
{
    try {
        if (m_pProject == nullptr) {
            return;
        }
        std::optional<TCompileHostView> host = m_HostReader(*m_pProject);
        if (!host) {
            // Nothing can be compiled; the run says so instead of ending as if it had succeeded.
            RaiseDiagnostic(kDiagNoHost, nullptr, nullptr, -1);
            return;
        }
        m_HostView = std::move(*host);

        Show(TCompileLabel::ProjectName, m_pProject->GetFileName());
        Show(TCompileLabel::Hints, "0");
        Show(TCompileLabel::Warnings, "0");
        Show(TCompileLabel::Errors, "0");

        CheckMissingDevices();
        CheckSignals();
        SelectInterModules();
        SelectNetModules();
        SelectLogicModules();
        OrderModules();
        m_Modules.insert(m_Modules.end(), m_LateModules.begin(), m_LateModules.end());
        NumberModules();

        WriteProgram();

        ShowStatus(kStrWriteCompiledFile, ChangeFileExt(m_pProject->GetFileName(), ".dat"));
        if (m_nErrors <= 0) {
            SaveProgram();
        }
        ShowStatus(kStrDone, std::string());
    } catch (const EProgramFileError& failure) {
        // The program file was not written: the list's line names the file and the writer's reason
        // as well, which the narrow status line cannot show whole.
        InternalError(failure.what(), failure.what());
    } catch (const std::exception& failure) {
        InternalError(failure.what());
    } catch (...) {
        InternalError(std::string());
    }
}

void Compile_T::SaveProgram()
{
    const std::string extension = ProgramFileExtension(m_HostView.ID);
    if (extension.empty()) {
        RaiseDiagnostic(kDiagNoProgramFileType, nullptr, nullptr, -1);
        return;
    }
    const std::string path = ChangeFileExt(m_pProject->GetFileName(), extension);
    if (platform::file::LeadToTheSameFile(path, m_pProject->GetFileName())) {
        // A project saved under the program file's extension would be replaced by the program.
        RaiseDiagnostic(kDiagProgramIsProject, nullptr, nullptr, -1);
        return;
    }
    m_SavedStamp = WriteProgramFile(path, m_pStream->Bytes());
    m_SavedFile = path;
}
