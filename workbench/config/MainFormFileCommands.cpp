// The main window's file commands as far as the model takes part in them.

#include "platform/ui/Canvas.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/COptionMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/MainFormModel.h"

namespace {

TFileDialogRequest ProjectFileRequest(const char* filter)
{
    TFileDialogRequest request;
    request.DefaultExt = "QVZ";
    request.Filter = filter;
    request.InitialDir = g_pOptionMgr != nullptr ? g_pOptionMgr->GetProjectsFolder() : std::string();
    return request;
}

}  // namespace

std::optional<std::string> TMainFormModel::AskProjectSavePath()
{
    if (SaveDialog == nullptr) {
        return std::nullopt;
    }
    TFileDialogRequest request = ProjectFileRequest("Quendral files|*.QVZ");
    request.PromptOverwrite = true;
    std::optional<std::string> chosen = SaveDialog->Execute(request);
    if (!chosen.has_value() || chosen->empty()) {
        return std::nullopt;
    }
    return chosen;
}

void TMainFormModel::ShowAutoSaveStatus(const std::string& text)
{
    std::string& panel = StatusBar.Panels[1];
    // Only the auto-save's own text is taken away again; a note said since stays.
    if (panel == text || (text.empty() && panel != m_AutoSaveStatus)) {
        return;
    }
    panel = text;
    m_AutoSaveStatus = text;
    StatusBarChanged();
}

void TMainFormModel::ShowStatusNote(const std::string& text)
{
    StatusBar.Panels[1] = text;
    m_AutoSaveStatus.clear();
    StatusBarChanged();
}

bool TMainFormModel::mSaveExecute()
{
    if (g_pProject == nullptr) {
        return false;
    }
    if (g_pProject->GetFileName().empty()) {
        if (const std::optional<std::string> chosen = AskProjectSavePath()) {
            g_pProject->SetFileName(*chosen);
        }
    }
    const bool saved = g_pProMgr != nullptr && g_pProMgr->Save();
    if (saved) {
        ShowAutoSaveStatus(std::string());
    }
    return saved;
}

bool TMainFormModel::mOpenExecute()
{
    if (OpenDialog == nullptr) {
        return false;
    }
    TFileDialogRequest request = ProjectFileRequest("Quendral Files|*.QVZ");
    request.FileMustExist = true;
    const std::optional<std::string> chosen = OpenDialog->Execute(request);
    return chosen.has_value() && !chosen->empty() && OpenFile(*chosen);
}

bool TMainFormModel::RecentFileClick(std::size_t index)
{
    if (index >= RecentFiles.size()) {
        return false;
    }
    // Closing the current project changes the list, so the path is taken first.
    const std::string path = RecentFiles[index].Path;
    return OpenFile(path);
}

bool TMainFormModel::OpenFile(const std::string& path)
{
    if (g_pProMgr == nullptr || !g_pProMgr->OpenProject(path)) {
        return false;
    }
    EnableProjectActions();
    if (g_pProject != nullptr) {
        Caption = AppText(kStrCaptionPrefix) + g_pProject->GetFileName();
    }
    return true;
}

void TMainFormModel::AutoSaveTimerTimer()
{
    // A compile reads the project on its own thread; and a project without changes is not
    // written again (that would replace the backup of the previous version with a copy of this one).
    if (g_pProMgr == nullptr || g_pProMgr->IsCompiling()) {
        return;
    }
    if (g_pOptionMgr != nullptr && g_pOptionMgr->IsLoading()) {
        // A project being read is not one to write; the read lets the window paint meanwhile.
        return;
    }
    if (g_pProject != nullptr && !g_pProject->GetFileName().empty() && g_pProject->IsModified()) {
        switch (g_pProMgr->AutoSave()) {
            case CProjectMgr_T::TAutoSave::Saved:
                ShowAutoSaveStatus(std::string());
                break;
            case CProjectMgr_T::TAutoSave::ChangedOnDisk:
                // The change made elsewhere stays; the user decides at the next Save.
                ShowAutoSaveStatus(kAutoSaveSkippedText);
                break;
            case CProjectMgr_T::TAutoSave::Failed:
                // The first failure was shown in a box; every tick says it here until a save works.
                ShowAutoSaveStatus(
                    kAutoSaveFailedText + g_pProMgr->LastSaveFailure() +
                    (g_pProMgr->LastSaveReplacedFile() ? kAutoSaveFailedReplacedAfter : kAutoSaveFailedAfter));
                break;
        }
    }
}

void TMainFormModel::PaintBoxPaint()
{
    // The panel behind the system panel shows the button face wherever the host does not draw.
    platform::ui::Canvas& canvas = PaintBox.Canvas();
    canvas.Brush().color = platform::ui::clBtnFace;
    canvas.Brush().style = platform::ui::BrushStyle::Solid;
    canvas.FillRect({0, 0, PaintBox.Width(), PaintBox.Height()});
    if (g_pProject != nullptr && g_pProject->GetHost() != nullptr) {
        g_pProject->GetHost()->Paint();
    }
    if (OnPaintBoxPaint) {
        OnPaintBoxPaint();
    }
}
