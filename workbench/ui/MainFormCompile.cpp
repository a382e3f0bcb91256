// The compile command's dialog and the compile result list.

#include "workbench/ui/MainForm.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/TErrors.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/ui/PlaceholderForm.h"

#include <QAction>
#include <QListWidget>
#include <QStringList>

namespace {

// The program-view row that shows the node: its own row, else the row of the same caption under
// its parent's row (the node of the devices a port keeps without their module is shown so).
platform::ui::InspectorRow* RowShowingNode(const platform::ui::TreeNode& node)
{
    if (platform::ui::InspectorRow* row = FindRowForNode(&node)) {
        return row;
    }
    platform::ui::InspectorRow* parentRow = FindRowForNode(node.Parent());
    if (parentRow == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < parentRow->Count(); ++i) {
        platform::ui::InspectorRow* row = parentRow->Child(i);
        if (row != nullptr && row->Caption() == node.Caption()) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace

void TMainForm::RunCompile()
{
    // The worker reads the project while the dialog runs: an edit still open would be stored by
    // its editor's loss of focus to the dialog, under the worker's feet. It is stored now.
    CommitOpenEditors();
    // The records of the previous run are gone; so are their lines. (The program file it wrote
    // was forgotten when the compile started, CompilingChanged.)
    CompileResult->clear();
    SyncWithModel();
    int result = 0;
    if (m_CompileDialog) {
        result = m_CompileDialog();
    } else {
        TPlaceholderForm dialog(QStringLiteral("TCompileForm"), QStringLiteral("Compile"), this);
        result = RunModal(dialog);
    }
    if (result == 1) {
        ShowCompileResult();
    }
}

void TMainForm::ClearCompileResult()
{
    if (CompileResult != nullptr) {
        CompileResult->clear();
    }
    m_CompileResultColor = platform::ui::clBlack;
}

void TMainForm::ProjectAboutToClose()
{
    ClearCompileResult();
    // The compiled program belongs to the project that goes.
    ForgetCompiledFile();
}

void TMainForm::ShowCompileResult()
{
    CompileResult->clear();
    const std::vector<TErrors*>& records = ErrorList();
    // The lines go in as one change, so the list lays itself out once.
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(records.size()));
    for (const TErrors* record : records) {
        const std::string line = record != nullptr ? m_CompileLineFormatter(*record) : std::string();
        lines.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    }
    CompileResult->addItems(lines);
    m_CompileResultColor = CompileResultColor(records);
    QPalette colours = CompileResult->palette();
    colours.setColor(QPalette::Text, platform::ui::ToQColor(m_CompileResultColor));
    CompileResult->setPalette(colours);
    CompileResult->show();
    Action("mCompileResult")->setChecked(true);
}

void TMainForm::CompileResultMouseDown(QPoint point)
{
    m_ResultClickPos = point;
}

void TMainForm::CompileResultDblClick()
{
    const QListWidgetItem* item = CompileResult->itemAt(m_ResultClickPos);
    if (item == nullptr || g_pProMgr == nullptr) {
        return;
    }
    const int line = CompileResult->row(item);
    const std::vector<TErrors*>& records = ErrorList();
    if (line < 0 || static_cast<std::size_t>(line) >= records.size() || records[line] == nullptr) {
        return;
    }
    const TCompileResultTarget target = ResolveCompileResultTarget(*records[line], g_pProject);
    if (target.Module != nullptr) {
        target.Module->ShowDetailForm();
    } else if (target.Signal != nullptr) {
        if (m_RoutingViewOpener) {
            m_RoutingViewOpener(target.Signal, nullptr);
        }
    } else if (platform::ui::TreeNode* node = FindDeviceNode(ProViewTree, records[line]->Device)) {
        // A line about a device object (a port whose device module is missing) leads to its row in
        // the program view, which takes the focus.
        SelectProgramTreeNode(node);
        if (platform::ui::InspectorRow* row = RowShowingNode(*node);
            row != nullptr && dxInspectorProViewView != nullptr) {
            const QModelIndex index = dxInspectorProViewView->IndexOf(row);
            if (index.isValid()) {
                dxInspectorProViewView->scrollTo(index);
                dxInspectorProViewView->setCurrentIndex(index);
            }
        }
        if (dxInspectorProViewView != nullptr && dxInspectorProViewView->isVisible()) {
            m_EditFocus = 1;
            dxInspectorProViewView->setFocus();
        }
    }
    SyncWithModel();
}

void TMainForm::mCompileResultClick(bool down)
{
    CompileResult->setVisible(down);
}
