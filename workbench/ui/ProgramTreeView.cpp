// The main window's program tree: selection and the popup menu, committing an in-place edit of an
// input/output or a parameter, sub-groups.

#include "workbench/ui/MainForm.h"

#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/ApplyTypedValues.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/ui/DetailWindow.h"
#include "workbench/ui/ProgramNodeKinds.h"
#include "workbench/ui/ProgramPopMenu.h"

#include <QMdiSubWindow>
#include <QTreeView>

namespace {

// The symbol's detail window is drawn again when it is shown.
void RepaintVisibleDetailForm(const CLogicModule_T* symbol)
{
    const auto* window =
        symbol != nullptr ? dynamic_cast<const TDetailWindowWidget*>(symbol->DetailForm.get()) : nullptr;
    QMdiSubWindow* frame = window != nullptr ? window->FrameWindow() : nullptr;
    if (frame != nullptr && frame->isVisible()) {
        frame->update();
        if (QWidget* content = frame->widget()) {
            content->update();
        }
    }
}

}  // namespace

void TMainForm::SelectProgramTreeNode(platform::ui::TreeNode* node)
{
    SelectProgramNode(node);
    // The inspector shows the node selected by code (Find, the routing view, a drop) as its
    // current row.
    ShowProgramNodeRow(SelectedProgramNode());
    ProViewTreeChange();
}

void TMainForm::ProViewTreeChange()
{
    if (ProViewTreeView != nullptr) {
        ProViewTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    m_pEditingNode = nullptr;
    if (ProgramPopMenu != nullptr) {
        ProgramPopMenu->EnableFor(SelectedProgramNode());
    }
}

void TMainForm::ProViewTreeEdited(platform::ui::TreeNode* node, std::string& text)
{
    if (IsIONode(node)) {
        if (CIO_T* field = node->DataAs<CIO_T>()) {
            RepaintVisibleDetailForm(CommitFieldEdit(*field, text));
        }
    } else if (IsParameterNode(node)) {
        if (CData_T* parameter = node->DataAs<CData_T>()) {
            RepaintVisibleDetailForm(CommitParameterEdit(*node, *parameter, text));
        }
    }
    if (ProViewTreeView != nullptr) {
        ProViewTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    m_pEditingNode = nullptr;
}

void TMainForm::InsertGroup1Click()
{
    InsertProgramSubGroup(SelectedProgramNode());
    SyncWithModel();
}

int TMainForm::GetTopLevelIndex(const platform::ui::TreeNode* node) const
{
    return ::GetTopLevelIndex(node);
}

void TMainForm::DeleteGroupNode(platform::ui::TreeNode* node, platform::ui::InspectorRow* row)
{
    DeleteProgramGroup(node, row);
}

platform::ui::TreeNode* TMainForm::FindNodeForRow(const platform::ui::InspectorRow* row) const
{
    return ::FindNodeForRow(row);
}
