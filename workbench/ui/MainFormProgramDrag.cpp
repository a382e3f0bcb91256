// Drag and drop on the program inspector: logic symbols from the symbol palette, and program items
// moved inside the inspector. Both work on the program tree and keep the inspector's rows in the
// same order; Qt's own item moving stays off.

#include "workbench/ui/MainForm.h"

#include "platform/ui/InspectorView.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/ProgramNodes.h"
#include "workbench/ui/LibraryDragData.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int kLogicSymbolKind = 3;
const char* const kProgramRowMime = "application/x-quendral-program-row";

// A drag of the program inspector's own row: the row is the one pressed when it began.
class TProgramRowDragData final : public QMimeData {
public:
    TProgramRowDragData() { setData(QLatin1String(kProgramRowMime), QByteArray()); }
};

bool IsProgramItemOrRoot(const platform::ui::TreeNode* node)
{
    return IsSymbolNode(node) || IsGroupNode(node) || IsLogicRootNode(node);
}

}  // namespace

void TMainForm::SetProgramDragRunner(std::function<void(QDrag&)> runner)
{
    m_ProgramDragRunner = std::move(runner);
}

bool TMainForm::ProgramViewTakesDrag(const QMimeData* data) const
{
    if (data == nullptr || dxInspectorProViewView == nullptr) {
        return false;
    }
    if (const TLibraryDragData* drag = LibraryDragOf(data)) {
        if (drag->GetOrigin() != TLibraryDragData::Origin::PaletteButton || !drag->IsFromTree(SymLibTree)) {
            return false;
        }
        const _TREENODEDATA entry = drag->ChooseEntry();
        return g_pProject != nullptr && g_pProject->GetHost() != nullptr && entry.TypeID == kLogicSymbolKind;
    }
    if (data->hasFormat(QLatin1String(kProgramRowMime))) {
        return IsProgramItemOrRoot(SelectedProgramNode());
    }
    return false;
}

bool TMainForm::dxInspectorProViewDragOver(const QMimeData* data, QPoint point)
{
    if (!ProgramViewTakesDrag(data)) {
        return false;
    }
    return IsProgramItemOrRoot(FindNodeForRow(dxInspectorProViewView->RowAtPoint(point)));
}

void TMainForm::dxInspectorProViewDragDrop(const QMimeData* data, QPoint point)
{
    if (!dxInspectorProViewDragOver(data, point)) {
        return;
    }
    platform::ui::InspectorRow* targetRow = dxInspectorProViewView->RowAtPoint(point);
    platform::ui::TreeNode* target = FindNodeForRow(targetRow);

    if (const TLibraryDragData* drag = LibraryDragOf(data)) {
        const _TREENODEDATA entry = drag->ChooseEntry();
        if (IsSymbolNode(target)) {
            // Made after the items the target's group has, then put before the target.
            const std::size_t before = g_pProject->LogicModules.size();
            g_pProject->AddObject(kLogicSymbolKind, entry.ModueID, target->Parent(), nullptr, targetRow->Parent(),
                                  nullptr);
            if (g_pProject->LogicModules.size() == before + 1) {
                CLogicModule_T* made = g_pProject->LogicModules.back();
                if (made->TreeNode != nullptr && made->InspectorRow != nullptr) {
                    made->TreeNode->OwnerTree().MoveBefore(made->TreeNode, target);
                    made->InspectorRow->OwnerInspector().MoveBefore(made->InspectorRow, targetRow);
                    RenumberProgramItems(std::max(GetTopLevelIndex(made->TreeNode), 0));
                }
            }
        } else {
            g_pProject->AddObject(kLogicSymbolKind, entry.ModueID, target, nullptr, targetRow, nullptr);
        }
        SyncWithModel();
        return;
    }

    // The moved item is the one the press that began the drag selected.
    platform::ui::TreeNode* moved = SelectedProgramNode();
    platform::ui::InspectorRow* movedRow = FindRowForNode(moved);
    if (moved == nullptr || movedRow == nullptr || IsLogicRootNode(moved) || target->IsInside(moved)) {
        return;
    }
    const int p1 = GetTopLevelIndex(moved);
    bool done = false;
    if (IsGroupNode(target) || IsLogicRootNode(target)) {
        done = moved->OwnerTree().MoveToLastChild(moved, target) &&
               movedRow->OwnerInspector().MoveToLastChild(movedRow, targetRow);
    } else if (IsSymbolNode(target)) {
        done =
            moved->OwnerTree().MoveBefore(moved, target) && movedRow->OwnerInspector().MoveBefore(movedRow, targetRow);
    }
    if (!done) {
        return;
    }
    const int p2 = GetTopLevelIndex(moved);
    RenumberProgramItems(std::max(std::min(p1, p2), 0));
    SelectProgramTreeNode(moved);
    if (g_pProject != nullptr) {
        g_pProject->SetModified(true);
    }
    SyncWithModel();
}

void TMainForm::StartProgramRowDrag()
{
    auto* drag = new QDrag(dxInspectorProViewView);
    drag->setMimeData(new TProgramRowDragData);
    if (m_ProgramDragRunner) {
        m_ProgramDragRunner(*drag);
        delete drag;
        return;
    }
    drag->exec(Qt::MoveAction);
}

bool TMainForm::ProgramViewDragEvent(QEvent* event)
{
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            m_ProViewDragArmed = false;
            if (mouse->button() == Qt::LeftButton) {
                platform::ui::TreeNode* node =
                    FindNodeForRow(dxInspectorProViewView->RowAtPoint(mouse->position().toPoint()));
                m_ProViewDragArmed = IsSymbolNode(node) || IsGroupNode(node);
            }
            return false;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_ProViewDragArmed && (mouse->buttons() & Qt::LeftButton) != 0 &&
                (mouse->position().toPoint() - m_ProViewClickPos).manhattanLength() >=
                    QApplication::startDragDistance()) {
                m_ProViewDragArmed = false;
                StartProgramRowDrag();
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease:
            m_ProViewDragArmed = false;
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // The row decides the move; the enter is taken for any drag the view can take, over
            // whatever row it comes in, or Qt sends the view none of its moves and not its drop.
            const bool take = event->type() == QEvent::DragEnter
                                  ? ProgramViewTakesDrag(drag->mimeData())
                                  : dxInspectorProViewDragOver(drag->mimeData(), drag->position().toPoint());
            if (take) {
                drag->setDropAction(Qt::MoveAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QPoint at = drop->position().toPoint();
            const QMimeData* data = drop->mimeData();
            // A drop where nothing can land (a field's row) is refused, as the move over it was.
            if (!dxInspectorProViewDragOver(data, at)) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            dxInspectorProViewDragDrop(data, at);
            return true;
        }
        default:
            return false;
    }
}
