// The main window's program inspector: the program tree's selection follows the inspector's current
// row (moved by the mouse, the keys or code) so that every command works on the row shown, committed
// edits reach the model, a double click opens a symbol's detail window, and the
// popup menu shows over it.

#include "workbench/ui/MainForm.h"

#include "platform/ui/InspectorView.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/ui/DetailWindow.h"
#include "workbench/ui/ProgramNodeKinds.h"
#include "workbench/ui/ProgramPopMenu.h"
#include "workbench/ui/TFrame5.h"

#include <QAction>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QToolBar>

#include <utility>

void TMainForm::BuildProgramView()
{
    ProgramPopMenu = new TProgramPopMenu(this, dxInspectorProViewView);
    const std::pair<const char*, void (TMainForm::*)()> handlers[] = {
        {"ShowDetail1", &TMainForm::ShowDetail1Click},
        {"FindDetail1", &TMainForm::FindDetail1Click},
        {"CommentOutSymbol1", &TMainForm::CommentOutSymbol1Click},
        {"DeleteSymbol1", &TMainForm::DeleteSymbol1Click},
        {"InsertGroup1", &TMainForm::InsertGroup1Click},
        {"InsertSignalParameterField1", &TMainForm::InsertSignalParameterField1Click},
        {"InsertMultipleSignalParameterField1", &TMainForm::InsertMultipleSignalParameterField1Click},
        {"RemoveSignalParameterField1", &TMainForm::RemoveSignalParameterField1Click},
        {"EditParameter1", &TMainForm::EditParameter1Click},
        {"RenameSignalGlobally1", &TMainForm::RenameSignalGlobally1Click},
        {"mViewEditDevName", &TMainForm::mViewEditDevNameClick},
        {"SearchAndReplace1", &TMainForm::SearchAndReplace1Click},
        {"ShowRoutings1", &TMainForm::ShowRoutings1Click},
    };
    for (const auto& [name, handler] : handlers) {
        connect(ProgramPopMenu->Item(name), &QAction::triggered, this, [this, handler] {
            // A key works on the node shown selected; its enabling is that of the node now.
            ProgramPopMenu->EnableFor(SelectedProgramNode());
            (this->*handler)();
        });
    }
    const auto showSignalList = [this] { mSignListFormExecute(); };
    connect(ProgramPopMenu->Item("SignalsList1"), &QAction::triggered, this, showSignalList);
    connect(ProgramPopMenu->DisplaySignalList1, &QAction::triggered, this, showSignalList);
    ToolBar->addAction(ProgramPopMenu->DisplaySignalList1);

    // The row the keyboard moves to is the one the commands work on, as a pressed row is.
    connect(dxInspectorProViewView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { ProgramViewCurrentChanged(current); });

    dxInspectorProView.SetEditedHandler([this](platform::ui::InspectorRow& row) {
        if (!m_Destroying) {
            dxInspectorProViewEdited(row);
        }
    });
    // A double click opens a symbol's detail window; it does not fold the symbol's rows as well.
    dxInspectorProViewView->setExpandsOnDoubleClick(false);
    dxInspectorProViewView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dxInspectorProViewView, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        // The selected node may have gone since it was selected.
        ProgramPopMenu->EnableFor(SelectedProgramNode());
        ProgramPopMenu->popup(dxInspectorProViewView->viewport()->mapToGlobal(point));
    });
}

void TMainForm::ProgramViewViewportEvent(QEvent* event)
{
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            dxInspectorProViewMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::MouseButtonDblClick:
            // The second press of a double click comes as this event alone.
            dxInspectorProViewMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
            dxInspectorProViewDblClick();
            break;
        default:
            break;
    }
}

void TMainForm::dxInspectorProViewMouseDown(QPoint point)
{
    m_ProViewClickPos = point;
    m_EditFocus = 1;
    // The row under the point is taken before the commit: a commit may add or remove rows.
    const QPersistentModelIndex pressed(dxInspectorProViewView->indexAt(point));
    // What was typed belongs to the row it was typed into: it is applied there before the
    // selection moves on.
    dxInspectorProView.CommitPendingEdit();
    platform::ui::InspectorRow* row = pressed.isValid() ? dxInspectorProViewView->RowAt(pressed) : nullptr;
    if (platform::ui::TreeNode* node = FindNodeForRow(row)) {
        // The view makes the pressed row current itself; moving it here first would count the
        // press as a click on a row already selected and open its editor.
        SelectProgramNode(node);
        ProViewTreeChange();
    }
}

void TMainForm::ProgramViewCurrentChanged(const QModelIndex& current)
{
    if (m_Destroying || !current.isValid()) {
        return;
    }
    // A row of no node (the "Ostrabel Modules" heading) leaves no node selected, so that no
    // command works on a row other than the one shown.
    platform::ui::TreeNode* node = FindNodeForRow(dxInspectorProViewView->RowAt(current));
    if (node != SelectedProgramNode()) {
        SelectProgramNode(node);
        ProViewTreeChange();
    }
}

void TMainForm::ShowProgramNodeRow(platform::ui::TreeNode* node)
{
    platform::ui::InspectorRow* row = FindRowForNode(node);
    if (row == nullptr || dxInspectorProViewView == nullptr ||
        dxInspectorProViewView->RowAt(dxInspectorProViewView->currentIndex()) == row) {
        return;
    }
    const QModelIndex index = dxInspectorProViewView->IndexOf(row);
    if (index.isValid()) {
        dxInspectorProViewView->setCurrentIndex(index);
    }
}

void TMainForm::dxInspectorProViewEdited(platform::ui::InspectorRow& row)
{
    platform::ui::TreeNode* node = FindNodeForRow(&row);
    if (node == nullptr) {
        return;
    }
    SelectProgramTreeNode(node);
    std::string text = row.Value();
    ProViewTreeEdited(node, text);
    SyncWithModel();
}

void TMainForm::dxInspectorProViewDblClick()
{
    platform::ui::InspectorRow* row = dxInspectorProViewView->RowAtPoint(m_ProViewClickPos);
    // Only the row's own node counts: a row of no node (the "Ostrabel Modules" heading) never
    // opens the window of whatever was selected before.
    platform::ui::TreeNode* node = FindNodeForRow(row);
    if (node == nullptr) {
        return;
    }
    SelectProgramTreeNode(node);
    if (!IsModuleNode(node)) {
        return;
    }
    CLogicModule_T* symbol = node->DataAs<CLogicModule_T>();
    if (symbol == nullptr) {
        return;
    }
    symbol->ShowDetailForm();
    BringDetailFormIntoView(*symbol);
    SyncWithModel();
}

void TMainForm::BringDetailFormIntoView(CLogicModule_T& symbol)
{
    const auto* window = dynamic_cast<const TDetailWindowWidget*>(symbol.DetailForm.get());
    QMdiSubWindow* frame = window != nullptr ? window->FrameWindow() : nullptr;
    if (frame == nullptr || Frame51 == nullptr) {
        return;
    }
    // The window's place inside the detail area's panel.
    const QPoint place = frame->pos();
    if (place.x() >= 0 && place.x() < TFrame5::kPanelSize && place.y() >= 0 && place.y() < TFrame5::kPanelSize) {
        Frame51->SetHorzScrollPos(place.x());
        Frame51->SetVertScrollPos(place.y());
        return;
    }
    // A window outside the panel comes to the top-left of the part of the panel in view.
    symbol.DetailForm->MoveTo(Frame51->HorzScrollPos(), Frame51->VertScrollPos());
}
