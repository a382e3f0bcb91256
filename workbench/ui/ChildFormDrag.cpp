/*
 * Carries signal names from one detail window to another by drag and drop. StartSignalDrag wraps
 * the source window, not the names, in the drag's data; the window under the mouse gets the events
 * in HandleDragEvent, highlights the field it would fill, and on the drop lets DropSignalNames
 * read the source's selection as it is at that moment. Library items dragged over the sheet are
 * handed to the main form instead.
 */
#include "workbench/ui/ChildForm.h"

#include "workbench/symbols/ApplyTypedValues.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/DetailSheetWidget.h"
#include "workbench/ui/LibraryDragData.h"
#include "workbench/ui/MainForm.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>

#include <utility>

namespace {

// The signal names of a detail window's selected inputs and outputs on their way to another
// field. The source window travels along in-process and is null once it is gone.
class TSignalDragData final : public QMimeData {
public:
    // The guarded pointer becomes null by itself when the source window is deleted during the
    // drag, so a receiver must test Source() before using it.
    explicit TSignalDragData(TChildForm& source) : m_Source(&source) {}
    TChildForm* Source() const { return m_Source.data(); }

private:
    QPointer<TChildForm> m_Source;
};

// The class itself marks a signal drag, as no MIME format is set; data of another class, or null,
// gives null.
const TSignalDragData* SignalDragOf(const QMimeData* data)
{
    return dynamic_cast<const TSignalDragData*>(data);
}

// One runner serves all detail windows. It is created empty on first use, and empty means that
// QDrag::exec runs the drag.
TChildForm::TDragRunner& DragRunner()
{
    static TChildForm::TDragRunner runner;
    return runner;
}

}  // namespace

void TChildForm::StartSignalDrag()
{
    if (m_Sheet == nullptr || m_pSymbol == nullptr) {
        return;
    }
    // The drag runs its own event loop, in which this window can be deleted. After it no member
    // may be touched until this pointer has been tested.
    QPointer<TChildForm> self(this);
    auto* drag = new QDrag(m_Sheet->viewport());
    drag->setMimeData(new TSignalDragData(*this));
    const bool several = m_pSymbol->SelectedIOs.size() > 1;
    drag->setDragCursor(QPixmap(), Qt::MoveAction);
    if (DragRunner()) {
        DragRunner()(*drag);
    } else {
        // With one selected field only a move is offered; with two or more, a copy as well.
        drag->exec(several ? Qt::MoveAction | Qt::CopyAction : Qt::MoveAction);
    }
    if (self == nullptr) {
        return;  // the window went during the drag (its symbol was deleted)
    }
    // End of the drag: a plain press inside a multiple selection keeps only the pressed field.
    if (m_bFieldHit && m_pSymbol->CurrentIO != nullptr && !m_bDragging && !m_bModifierPress) {
        ReduceToCurrentIO();
    }
    // The drag loop takes the button's release, so the state of the press is cleared here;
    // otherwise m_bLeftDown would stay set after the drag.
    m_bDragging = false;
    m_bModifierPress = false;
    m_bFieldHit = false;
    m_bLeftDown = false;
}

void TChildForm::SetDragRunner(TDragRunner runner)
{
    DragRunner() = std::move(runner);
}

void TChildForm::SetDropTarget(CIO_T* target)
{
    if (target != m_DropTarget) {
        m_DropTarget = target;
    }
    FormPaint();
}

bool TChildForm::HandleDragEvent(QEvent* event)
{
    // Event positions are relative to the visible part, fields to the whole sheet: at y 40 with
    // the sheet scrolled by 120, the field at sheet y 160 is meant.
    const int scroll = m_Sheet != nullptr ? m_Sheet->verticalScrollBar()->value() : 0;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const QPoint at = drag->position().toPoint();
            if (const TSignalDragData* signals_ = SignalDragOf(drag->mimeData())) {
                CIO_T* target = nullptr;
                if (signals_->Source() != nullptr && m_pSymbol != nullptr) {
                    target = m_pSymbol->GetIOAtPoint(at.x(), at.y() + scroll);
                }
                SetDropTarget(target);
                if (target != nullptr) {
                    drag->acceptProposedAction();
                } else {
                    drag->ignore();
                }
                // Enter must be accepted for the moves to follow.
                if (event->type() == QEvent::DragEnter && signals_->Source() != nullptr) {
                    drag->acceptProposedAction();
                }
                return true;
            }
            if (const TLibraryDragData* library = LibraryDragOf(drag->mimeData())) {
                // A library item is not bound to a field, so the main form alone decides and the
                // position is not passed on.
                if (m_Form != nullptr && m_Form->Frame51PanelDragOver(*library)) {
                    drag->acceptProposedAction();
                } else {
                    drag->ignore();
                }
                return true;
            }
            drag->ignore();
            return true;
        }
        case QEvent::DragLeave:
            SetDropTarget(nullptr);
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QPoint at = drop->position().toPoint();
            // A drop is not followed by a leave event, so the highlight has to be removed here
            // too.
            SetDropTarget(nullptr);
            if (const TSignalDragData* signals_ = SignalDragOf(drop->mimeData())) {
                if (TChildForm* source = signals_->Source()) {
                    DropSignalNames(*source, at.x(), at.y() + scroll);
                    drop->acceptProposedAction();
                } else {
                    drop->ignore();
                }
                return true;
            }
            if (const TLibraryDragData* library = LibraryDragOf(drop->mimeData())) {
                if (m_Form != nullptr) {
                    m_Form->Frame51PanelDragDrop(*library);
                }
                drop->acceptProposedAction();
                return true;
            }
            drop->ignore();
            return true;
        }
        default:
            return false;
    }
}

// Fills fields downwards from the one at the point, in the sorted order of the source's selection.
// With the names A, empty and C dropped at position 2 and slot 3 null, field 2 gets A, slot 3 is
// passed over, field 4 keeps its name and field 5 gets C. Names left over at the end of the list
// are dropped.
void TChildForm::DropSignalNames(TChildForm& source, int x, int y)
{
    CLogicModule_T* target = m_pSymbol;
    CLogicModule_T* from = source.Symbol();
    if (target == nullptr || from == nullptr) {
        FormPaint();
        return;
    }
    CIO_T* first = target->GetIOAtPoint(x, y);
    if (first == nullptr) {
        FormPaint();
        return;
    }
    from->SortIOSelection();
    // The names are copied before the first one is applied, because source and target can be the
    // same symbol and a write could otherwise change a name still to be read.
    std::vector<std::string> names;
    for (const CIO_T* io : from->SelectedIOs) {
        names.push_back(io != nullptr && io->Signal != nullptr ? io->Signal->Name : std::string());
    }
    const IO_vector& fields = first->IsInput() ? target->Inputs : target->Outputs;
    std::size_t next = 0;
    // A negative Pos starts at 0; converted to an unsigned index as it is, it would become huge
    // and the loop would not run.
    for (std::size_t pos = static_cast<std::size_t>(std::max(0, first->Pos));
         pos < fields.size() && next < names.size(); ++pos) {
        CIO_T* slot = fields[pos];
        if (slot == nullptr) {
            continue;  // an empty slot takes no name
        }
        // An empty name leaves its field as it was.
        if (!names[next].empty()) {
            ApplySignalName(target, slot, names[next]);
        }
        ++next;
    }
    FormPaint();
    source.FormPaint();
}
