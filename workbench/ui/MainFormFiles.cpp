// The main window's file commands and the forms it opens by action name.

#include "workbench/ui/MainForm.h"

#include "platform/ui/MessageBox.h"
#include "workbench/config/COptionMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/IRLibForm.h"
#include "workbench/config/ProgramViewsBatch.h"
#include "workbench/symbols/QuendralMessages.h"
#include "workbench/ui/AboutForm.h"
#include "workbench/ui/AddSuffixForm.h"
#include "workbench/ui/CommentOutForm.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/FindInLibForm.h"
#include "workbench/ui/FindInProgramForm.h"
#include "workbench/ui/IRLibWindow.h"
#include "workbench/ui/ImportIRWindow.h"
#include "workbench/ui/SignListForm.h"
#include "workbench/ui/StartForm.h"
#include "workbench/ui/UiStrings.h"
#include "workbench/ui/WorldViewForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>

// The result tells whether a new project was made, not whether its hardware was configured:
// answering No below still returns true.
bool TMainForm::mNewExecute()
{
    if (g_pProMgr == nullptr || !g_pProMgr->NewProject()) {
        SyncWithModel();
        return false;
    }
    // The commands and the title are brought up to date before the question, because the message
    // box keeps the window on screen until it is answered.
    EnableProjectActions();
    SyncWithModel();
    const int answer = platform::ui::ShowMessageBox(AppText(kStrAskConfigureHardware), AppText(kStrConfigure),
                                                    platform::ui::MbYesNo | platform::ui::MbIconInformation);
    if (answer == platform::ui::IdYes) {
        ShowConfigurePage(true);
    }
    PaintBoxPaint();
    SyncWithModel();
    return true;
}

// The qualified call runs the model's own version; without the qualifier this method would call
// itself. The window is synchronized whether or not the open succeeded, as in the save and
// recent-file commands below.
bool TMainForm::mOpenExecute()
{
    const bool opened = TMainFormModel::mOpenExecute();
    SyncWithModel();
    return opened;
}

bool TMainForm::mSaveExecute()
{
    const bool saved = TMainFormModel::mSaveExecute();
    SyncWithModel();
    return saved;
}

bool TMainForm::mSaveASExecute()
{
    if (g_pProject == nullptr || g_pProMgr == nullptr || SaveDialog == nullptr) {
        return false;
    }
    TFileDialogRequest request;
    request.DefaultExt = "QVZ";
    request.Filter = "Quendral files|*.QVZ";
    request.InitialDir = g_pOptionMgr != nullptr ? g_pOptionMgr->GetProjectsFolder() : std::string();
    request.PromptOverwrite = true;
    const std::optional<std::string> chosen = SaveDialog->Execute(request);
    // No value and an empty name both count as no choice. The project is tested again because the
    // dialog ran between the first test and this one.
    if (!chosen.has_value() || chosen->empty() || g_pProject == nullptr) {
        SyncWithModel();
        return false;
    }
    // Save() takes no path, so the chosen name must be on the project before the call. The old
    // name is kept for the case that the save fails.
    const std::string previous = g_pProject->GetFileName();
    g_pProject->SetFileName(*chosen);
    const bool saved = g_pProMgr->Save();
    if (!saved && g_pProject != nullptr) {
        // The project was not written there; it stays the file it was.
        g_pProject->SetFileName(previous);
    }
    SyncWithModel();
    return saved;
}

// The index is a position in the current RecentFiles, which the menu entry looks up by path at the
// moment of the click. The sync afterwards may rebuild that menu.
bool TMainForm::RecentFileClick(std::size_t index)
{
    const bool opened = TMainFormModel::RecentFileClick(index);
    SyncWithModel();
    return opened;
}

bool TMainForm::OpenFile(const std::string& path)
{
    const bool opened = TMainFormModel::OpenFile(path);
    SyncWithModel();
    return opened;
}

void TMainForm::dxEditProgramHeadClick()
{
    if (g_pProject != nullptr) {
        g_pProject->EditHeader();
    }
    SyncWithModel();
}

// The name serves two lookups: first as the object name of an existing dialog, then as the key
// given to the project manager, such as "AboutForm".
void TMainForm::FileStartClick(const std::string& actionName)
{
    const QString name = QString::fromStdString(actionName);
    // Qt lists hidden top-level widgets too, so a dialog that was built earlier and is not showing
    // is found and reused.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog != nullptr && dialog->objectName() == name) {
            RunModal(*dialog);
            SyncWithModel();
            return;
        }
    }
    if (g_pProMgr != nullptr) {
        g_pProMgr->ShowFormByName(actionName);
    }
    SyncWithModel();
}

// The manager must exist by now, otherwise nothing is registered. The lambdas hold a bare pointer
// to this window, so they must not be called after it is gone; FormClose deletes the manager that
// received them.
void TMainForm::RegisterFormOpeners()
{
    if (g_pProMgr == nullptr) {
        return;
    }
    g_pProMgr->SetFormOpener("StartForm", [this] { TStartForm::Execute(this); });
    g_pProMgr->SetFormOpener("ImportIRForm", [this] { TImportIRWindow::Execute(this); });
    g_pProMgr->SetFormOpener("FindInProgramForm", [this] {
        // Opened by its name the kept find window waits like any other form.
        RunModal(*TFindInProgramForm::Instance(this));
    });
    g_pProMgr->SetFormOpener("FindInLibForm", [this] {
        TFindInLibForm form(this);
        RunModal(form);
    });
    g_pProMgr->SetFormOpener("CommentOutForm", [this] { TCommentOutForm::Execute(this); });
    g_pProMgr->SetFormOpener("SignListForm", [this] { TSignListForm::Execute(this); });
    g_pProMgr->SetFormOpener("AboutForm", [this] {
        TAboutForm form(this);
        RunModal(form);
    });
    g_pProMgr->SetFormOpener("AddSuffixForm", [this] {
        TAddSuffixForm form(this);
        RunModal(form);
    });
    // This window is kept and shown without waiting. Its action is checked by hand because opening
    // by name does not go through the action's own toggle.
    g_pProMgr->SetFormOpener("mWorldViewForm", [this] {
        if (WorldViewForm != nullptr) {
            WorldViewForm->show();
            WorldViewForm->raise();
            WorldViewForm->FormPaint();
            Action("mWorldViewForm")->setChecked(true);
        }
    });
    g_pProMgr->SetCompileRunner([this] { RunCompile(); });
}

// Uses the same kept instance as the "FindInProgramForm" opener, but with show() instead of
// RunModal, so the main window stays usable while searching.
void TMainForm::ShowFindInProgram()
{
    TFindInProgramForm* find = TFindInProgramForm::Instance(this);
    find->show();
    find->raise();
    find->activateWindow();
}

void TMainForm::ShowRouting(CSignal_T* signal, CIO_T* io)
{
    if (m_RoutingViewOpener) {
        m_RoutingViewOpener(signal, io);
    }
    SyncWithModel();
}

// With a project open, the library opens only after a Yes and a completed save question; any other
// outcome leaves the project as it is.
void TMainForm::dxIRLibClick()
{
    if (g_pProject != nullptr) {
        const int answer = platform::ui::ShowMessageBox(LibraryText(kStrLibraryCloseProject), kWarningCaption,
                                                        platform::ui::MbYesCancel | platform::ui::MbIconWarning);
        if (answer != platform::ui::IdYes) {
            return;
        }
        // QuerySave returns true when the user cancels, so true means stop here. A missing manager
        // stops it as well.
        if (g_pProMgr == nullptr || g_pProMgr->QuerySave()) {
            SyncWithModel();
            return;
        }
        // The placed symbols may name the modules being edited: the project goes; its file keeps
        // what was last saved.
        {
            // The braces end the batch after the pointer is cleared, so its destructor does not
            // meet a pointer to the deleted project.
            const TProgramViewsBatch batch;
            delete g_pProject;
            g_pProject = nullptr;
        }
        PaintBoxPaint();
        SyncWithModel();
    }
    // The library is declared outside the inner block because the window works on it by reference.
    // The block destroys the window first, and the library is still there to ask about its
    // changes.
    TIRLibForm library;
    {
        TIRLibWindow window(this, library);
        RunModal(window);
    }
    library.AskAndSaveChanges();
    SyncWithModel();
}
