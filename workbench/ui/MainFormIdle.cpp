// The main window's idle pass (the edit commands' enabling) and how it follows the model's
// notifications (caption, project actions, Save, status bar, recent files, auto-save timer).

#include "workbench/ui/MainForm.h"
#include "workbench/ui/ProgramEditCommands.h"

#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/symbols/CClipboard.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/ui/DetailWindow.h"
#include "workbench/ui/UiStrings.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>

TIdleInput TMainForm::GatherIdleInput() const
{
    TIdleInput input;
    input.EditFocus = m_EditFocus;
    input.HasActiveDetailForm = ActiveDetailIsListed();
    if (input.HasActiveDetailForm) {
        const auto* widget = dynamic_cast<const TDetailWindowWidget*>(m_pActiveDetailForm);
        const QMdiSubWindow* window = widget != nullptr ? widget->FrameWindow() : nullptr;
        input.ActiveDetailIsActiveWindow = window != nullptr && window->mdiArea() != nullptr &&
                                           window->mdiArea()->activeSubWindow() == window && isActiveWindow();
        if (const CLogicModule_T* symbol = SymbolOfDetailForm(m_pActiveDetailForm)) {
            input.DetailHasCurrentIO = symbol->CurrentIO != nullptr;
            input.DetailHasCurrentParameter = symbol->CurrentParameter != nullptr;
        }
    }
    input.SelectedNode = ClassifyProgramNode(SelectedProgramNode());
    input.ClipboardKind = g_pClipboard != nullptr ? g_pClipboard->Kind : CClipboard_T::KindNothing;
    input.ProjectOpen = g_pProject != nullptr;
    return input;
}

void TMainForm::ApplicationIdle()
{
    if (m_Closed) {
        return;
    }
    // Only the edit commands follow the state on every pass; the rest follows the model's
    // notifications.
    const TIdleResult enabling = ComputeIdleEnabling(GatherIdleInput());
    Action("mCut")->setEnabled(enabling.CutCopy);
    Action("mCopy")->setEnabled(enabling.CutCopy);
    Action("mPaste")->setEnabled(enabling.Paste);
    Action("HeaderForm")->setEnabled(enabling.EditProgramHead && HeaderForm.Enabled);
    // A value typed since the last pass makes Save available; one stored or dropped, no longer.
    ShowSaveState();
}

bool TMainForm::ShowsModel() const
{
    return m_Built && !m_Closed;
}

void TMainForm::SyncWithModel()
{
    if (!ShowsModel()) {
        return;
    }
    ShowProjectState();
    ShowStatusBar();
    SyncRecentFiles();
    SyncAutoSaveTimer();
}

void TMainForm::ProjectStateChanged()
{
    if (ShowsModel()) {
        ShowProjectState();
    }
}

void TMainForm::RecentFilesChanged()
{
    if (ShowsModel()) {
        SyncRecentFiles();
    }
}

void TMainForm::AutoSaveTimerChanged()
{
    if (ShowsModel()) {
        SyncAutoSaveTimer();
    }
}

void TMainForm::StatusBarChanged()
{
    if (ShowsModel()) {
        ShowStatusBar();
    }
}

void TMainForm::ShowProjectState()
{
    const bool projectOpen = ProjectOpen();
    const std::string& path = ProjectFileName();
    Caption = path.empty() ? std::string(kNoNameCaption) : AppText(kStrCaptionPrefix) + path;
    const QString title = QString::fromUtf8(Caption.data(), static_cast<qsizetype>(Caption.size()));
    if (windowTitle() != title) {
        setWindowTitle(title);
    }

    // Commands that need a project are off while there is none, whatever opened one before.
    Action("HeaderForm")->setEnabled(projectOpen && HeaderForm.Enabled);
    Action("mConfigureSystem")->setEnabled(projectOpen && mConfigureSystem.Enabled);
    Action("mProgramsystem")->setEnabled(projectOpen && mProgramsystem.Enabled);
    Action("mCompileForm")->setEnabled(projectOpen && mCompileForm.Enabled);
    Action("mSaveAS")->setEnabled(projectOpen);
    m_SaveForChange = projectOpen && mSave.Enabled;
    m_SaveForEdit = projectOpen;
    ShowSaveState();
}

void TMainForm::ShowSaveState()
{
    // A value typed into the program view or a detail window and not confirmed yet is a change the
    // user means to keep: Save stores it first (it reads the whole project), so it is offered
    // while such an edit is open, whatever the project's changed mark says.
    Action("mSave")->setEnabled(m_SaveForChange || (m_SaveForEdit && HasOpenEdit()));
}

void TMainForm::ShowStatusBar()
{
    // The first two status panels show what the model puts there (the library hints).
    for (int i = 0; i < 2; ++i) {
        const std::string& text = StatusBar.Panels[static_cast<std::size_t>(i)];
        const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        if (StatusPanels[i]->text() != shown) {
            StatusPanels[i]->setText(shown);
        }
    }
}

void TMainForm::SyncRecentFiles()
{
    std::vector<std::string> paths;
    paths.reserve(RecentFiles.size());
    for (const RecentFileItem& item : RecentFiles) {
        paths.push_back(item.Path);
    }
    if (paths == m_RecentShown) {
        return;
    }
    m_RecentShown = paths;
    // An entry may be the very action whose click got here: the old ones go once it has finished.
    for (QAction* old : RecentFilesMenu->actions()) {
        RecentFilesMenu->removeAction(old);
        old->deleteLater();
    }
    for (const RecentFileItem& item : RecentFiles) {
        QAction* entry = RecentFilesMenu->addAction(
            QString::fromUtf8(item.Caption.data(), static_cast<qsizetype>(item.Caption.size())));
        const std::string path = item.Path;
        connect(entry, &QAction::triggered, this, [this, path] {
            // Opening another project asks about this one: an edit still open is part of it.
            CommitOpenEditors();
            // The entry opens the path it shows, wherever that path stands in the list now.
            const auto found = std::find_if(RecentFiles.begin(), RecentFiles.end(),
                                            [&path](const RecentFileItem& entry) { return entry.Path == path; });
            if (found != RecentFiles.end()) {
                RecentFileClick(static_cast<std::size_t>(found - RecentFiles.begin()));
            } else {
                OpenFile(path);
            }
        });
    }
    RecentFilesMenu->setEnabled(!RecentFiles.empty());
}

void TMainForm::SyncAutoSaveTimer()
{
    // A timer of interval 0 never fires, and none fires while a compile reads the project.
    if (m_Closed || Compiling() || !AutoSaveTimer.Fires()) {
        if (AutoSaveQtTimer.isActive()) {
            AutoSaveQtTimer.stop();
        }
        return;
    }
    if (!AutoSaveQtTimer.isActive() || AutoSaveQtTimer.interval() != AutoSaveTimer.Interval) {
        AutoSaveQtTimer.start(AutoSaveTimer.Interval);
    }
}

// ---- edit keys ----

void TMainForm::RouteEditKey(TEditKey key)
{
    switch (::RouteEditKey(GatherIdleInput())) {
        case TEditTarget::ProgramView:
            if (m_ProgramViewEditKeys) {
                m_ProgramViewEditKeys(key);
            }
            break;
        case TEditTarget::DetailWindow:
            if (auto* keys = dynamic_cast<TDetailEditKeys*>(m_pActiveDetailForm)) {
                keys->EditKey(key);
            }
            break;
        case TEditTarget::None:
            // A copied symbol goes last into the program wherever the focus is.
            if (key == TEditKey::Paste && g_pClipboard != nullptr && g_pClipboard->Kind == CClipboard_T::KindSymbol) {
                PasteSymbolIntoProject();
            }
            break;
    }
    SyncWithModel();
}
