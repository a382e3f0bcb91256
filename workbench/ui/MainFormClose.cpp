// Closing the main window and shutting the workbench down.

#include "workbench/ui/MainForm.h"

#include "workbench/config/CProjectMgr.h"
#include "workbench/symbols/CClipboard.h"
#include "workbench/ui/WorldViewForm.h"

#include <QCloseEvent>

void TMainForm::closeEvent(QCloseEvent* event)
{
    // An edit still open in the program view or a detail window is stored first, so that the
    // question below counts it and a save keeps it. A modified project asks first; Cancel keeps
    // the window and everything in it.
    if (!m_Closed) {
        CommitOpenEditors();
    }
    if (!m_Closed && g_pProMgr != nullptr && g_pProMgr->QuerySave()) {
        event->ignore();
        SyncWithModel();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

void TMainForm::FormClose()
{
    if (m_Closed) {
        return;
    }
    m_Closed = true;
    AutoSaveQtTimer.stop();
    // The project goes first (its symbols free their detail windows), then the rest of the
    // workbench, the detail-window list and the clipboard.
    if (g_pProMgr != nullptr) {
        g_pProMgr->Shutdown();
        delete g_pProMgr;
        g_pProMgr = nullptr;
    }
    m_DetailForms.clear();
    m_pActiveDetailForm = nullptr;
    delete g_pClipboard;
    g_pClipboard = nullptr;
    if (WorldViewForm != nullptr && WorldViewForm->parent() == this) {
        WorldViewForm->hide();
    }
}
