// The main window's file commands and the forms it opens by action name.

#include "workbench/ui/MainForm.h"

#include "platform/ui/MessageBox.h"
#include "workbench/config/COptionMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/ui/PlaceholderForm.h"
#include "workbench/ui/UiStrings.h"
#include "workbench/ui/WorldViewForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>

bool TMainForm::mNewExecute()
{
    if (g_pProMgr == nullptr || !g_pProMgr->NewProject()) {
        SyncWithModel();
        return false;
    }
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
    if (!chosen.has_value() || chosen->empty() || g_pProject == nullptr) {
        SyncWithModel();
        return false;
    }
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

void TMainForm::FileStartClick(const std::string& actionName)
{
    const QString name = QString::fromStdString(actionName);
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

void TMainForm::RunPlaceholderForm(const char* formName, const char* caption)
{
    TPlaceholderForm form(QString::fromLatin1(formName), QString::fromUtf8(caption), this);
    RunModal(form);
}

void TMainForm::RegisterFormOpeners()
{
    if (g_pProMgr == nullptr) {
        return;
    }
    // The dialogs whose own windows are built elsewhere stand in as placeholders until then.
    const struct {
        const char* name;
        const char* caption;
    } placeholders[] = {
        {"StartForm", "Start"},
        {"ImportIRForm", "Rebuild User And Project DataBases"},
        {"FindInProgramForm", "Find Symbol in Program"},
        {"FindInLibForm", "Find Symbol In Library"},
        {"CommentOutForm", "Show Commited Out Symbol"},
        {"SignListForm", "Display Signal List"},
        {"AboutForm", "About"},
        {"AddSuffixForm", "Add Suffix"},
    };
    for (const auto& form : placeholders) {
        g_pProMgr->SetFormOpener(form.name, [this, form] { RunPlaceholderForm(form.name, form.caption); });
    }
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
