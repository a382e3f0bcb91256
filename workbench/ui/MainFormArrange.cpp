// The Window menu's arrangement of the detail windows, Close All, and the detail font.

#include "workbench/ui/MainForm.h"

#include "workbench/config/CProject.h"
#include "workbench/ui/ChildForm.h"
#include "workbench/ui/DetailFontDialog.h"
#include "workbench/ui/DetailWindow.h"
#include "workbench/ui/TFrame5.h"

#include <QMdiSubWindow>

namespace {

void MarkProjectModified()
{
    if (g_pProject != nullptr) {
        g_pProject->SetModified(true);
    }
}

}  // namespace

// Counts cells until their total width passes the panel, so the result is the first count that no
// longer fits whole, and at least 1. With a cell of 300 and a panel of 1000, three cells take 900
// and four take 1200, so it returns 4. The cell size must be positive or the loop would not end.
int TMainForm::TileCells()
{
    int n = 1;
    while ((n - 1) * kArrangeCell + kArrangeCell <= TFrame5::kPanelSize) {
        ++n;
    }
    return n;
}

void TMainForm::mCloseAllSymbolDetailsExecute()
{
    // Walks a copy, so the loop stays valid even if closing a form changes m_DetailForms.
    for (TDetailFormHandle* form : std::vector<TDetailFormHandle*>(m_DetailForms)) {
        if (form == nullptr) {
            continue;
        }
        // A half-typed edit is stored into its field, as closing the window by itself does.
        if (auto* window = dynamic_cast<TChildForm*>(form); window != nullptr && window->IsEditorOpen()) {
            window->CloseEditor();
        }
        form->Close();
    }
    MarkProjectModified();
    SyncWithModel();
}

// Calls place with a running index from 0 and puts each shown window at the point it returns, in
// list order. With raise set, later windows end up on top of earlier ones.
void TMainForm::ArrangeDetailWindows(const std::function<QPoint(int)>& place, bool raise)
{
    if (m_pActiveDetailForm != nullptr && ActiveDetailIsListed()) {
        if (auto* window = dynamic_cast<TChildForm*>(m_pActiveDetailForm)) {
            window->Restore();
            // Only the active window is brought back from minimized before the layout.
            if (QMdiSubWindow* frame = window->FrameWindow(); frame != nullptr && frame->isMinimized()) {
                frame->showNormal();
            }
        }
        if (Frame51 != nullptr) {
            Frame51->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            Frame51->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
    }
    int k = 0;
    for (TDetailFormHandle* form : std::vector<TDetailFormHandle*>(m_DetailForms)) {
        // A null entry also casts to null, so it is skipped below together with hidden frames.
        const auto* window = dynamic_cast<const TDetailWindowWidget*>(form);
        QMdiSubWindow* frame = window != nullptr ? window->FrameWindow() : nullptr;
        if (frame == nullptr || frame->isHidden()) {
            continue;
        }
        // The index advances only for windows really placed, so hidden ones leave no gap in the
        // pattern.
        const QPoint at = place(k++);
        frame->setGeometry(at.x(), at.y(), kArrangeCell, kArrangeCell);
        if (raise) {
            frame->raise();
        }
    }
    MarkProjectModified();
    SyncWithModel();
}

void TMainForm::mCasCadeExecute()
{
    ArrangeDetailWindows([](int k) { return QPoint(20 * k, 20 * k); }, true);
}

void TMainForm::mTileVerticalExecute()
{
    const int n = TileCells();
    // Fills a column downwards before starting the next: with n = 4, window 6 lands one cell
    // across and two down.
    ArrangeDetailWindows([n](int k) { return QPoint(kArrangeCell * (k / n), kArrangeCell * (k % n)); }, false);
}

void TMainForm::mTileHorizontalExecute()
{
    const int n = TileCells();
    // Fills a row first: with n = 4, window 6 lands two cells across and one down.
    ArrangeDetailWindows([n](int k) { return QPoint(kArrangeCell * (k % n), kArrangeCell * (k / n)); }, false);
}

void TMainForm::RepaintDetailWindows()
{
    if (g_pProject == nullptr) {
        return;
    }
    // Iterates the live list, so FormPaint must not add or remove detail forms.
    for (TDetailFormHandle* form : m_DetailForms) {
        if (auto* window = dynamic_cast<TChildForm*>(form)) {
            window->FormPaint();
        }
    }
}

void TMainForm::mDetailFontExecute()
{
    if (g_pProject == nullptr) {
        return;
    }
    const TProjectFont kept = g_pProject->Font;
    // Read before the dialog opens, because Apply sets the mark and Cancel needs the earlier
    // value.
    const bool keptModified = g_pProject->IsModified();
    TDetailFontDialog dialog(this);
    dialog.SetProjectFont(kept);
    dialog.OnApply = [this, &dialog] {
        if (g_pProject != nullptr) {
            g_pProject->Font = dialog.ProjectFont();
            g_pProject->SetModified(true);
        }
        RepaintDetailWindows();
    };
    const int result = RunModal(dialog);
    // The pointer is tested again because the project is looked up afresh after the modal dialog
    // returns.
    if (g_pProject != nullptr) {
        if (result == QDialog::Accepted) {
            g_pProject->Font = dialog.ProjectFont();
            g_pProject->SetModified(true);
        } else {
            // Cancel takes back what Apply did: the font and the modified mark as they were.
            g_pProject->Font = kept;
            g_pProject->SetModified(keptModified);
        }
    }
    // Needed after Cancel too, since Apply may already have painted the windows in the other font.
    RepaintDetailWindows();
    SyncWithModel();
}
