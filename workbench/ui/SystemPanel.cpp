/*
 * Paints a picture drawn elsewhere and turns Qt mouse and drag events into calls of function
 * hooks, with whole-pixel points in the widget's own coordinates. Library drags take one route for
 * both classes: the helpers below read the item from the mime data, call the hook and settle the
 * event. The panel reaches them through its event handlers, the drop target through an event
 * filter on another widget. An unset hook is skipped, or refuses the drag, so hooks can be set
 * after construction.
 */
#include "workbench/ui/SystemPanel.h"

#include "platform/ui/Colors.h"
#include "workbench/config/PaintSurface.h"
#include "workbench/ui/LibraryDragData.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Accepts or refuses a drag enter or move at its point, by the hook.
void AnswerDragMove(QDragMoveEvent& event, const std::function<bool(const TLibraryDragData&, int, int)>& hook)
{
    const TLibraryDragData* drag = LibraryDragOf(event.mimeData());
    const QPoint point = event.position().toPoint();
    if (drag != nullptr && hook && hook(*drag, point.x(), point.y())) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
}

// Takes a library drag that enters the widget wherever it enters: the widget then hears of every
// move, and each move answers for its own point. (Refusing the entry would keep the moves away,
// so a drag that enters over a spot that refuses it could never reach one that takes it.)
void AnswerDragEnter(QDragEnterEvent& event, const std::function<bool(const TLibraryDragData&, int, int)>& hook)
{
    if (LibraryDragOf(event.mimeData()) == nullptr || !hook) {
        event.ignore();
        return;
    }
    // Names copy as the action whatever the drag source proposed; accept() alone would leave the
    // action as it was.
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

// Does not ask the over hook again, so the drop hook must cope with whatever point the drop names.
void Drop(QDropEvent& event, const std::function<void(const TLibraryDragData&, int, int)>& hook)
{
    const TLibraryDragData* drag = LibraryDragOf(event.mimeData());
    if (drag == nullptr || !hook) {
        event.ignore();
        return;
    }
    const QPoint point = event.position().toPoint();
    event.setDropAction(Qt::CopyAction);
    // Settled before the hook runs: the hook returns nothing, so it has no say in what the drag
    // source is told.
    event.accept();
    hook(*drag, point.x(), point.y());
}

}  // namespace

// Leaves result untouched when it returns false, so callers must test the return value before
// using it.
bool ModelMouseButton(Qt::MouseButton button, TMouseButton& result)
{
    switch (button) {
        case Qt::LeftButton:
            result = TMouseButton::Left;
            return true;
        case Qt::RightButton:
            result = TMouseButton::Right;
            return true;
        case Qt::MiddleButton:
            result = TMouseButton::Middle;
            return true;
        default:
            return false;
    }
}

TSystemPanel::TSystemPanel(TPaintSurface& surface, QWidget* parent) : QWidget(parent), m_Surface(surface)
{
    // Qt no longer erases the background, so paintEvent must cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setAcceptDrops(true);
}

void TSystemPanel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The picture may be smaller than the widget; the fill covers what it leaves bare.
    painter.fillRect(rect(), platform::ui::ToQColor(platform::ui::clBtnFace));
    painter.drawImage(0, 0, m_Surface.Image());
}

void TSystemPanel::mousePressEvent(QMouseEvent* event)
{
    TMouseButton button = TMouseButton::Left;
    if (ModelMouseButton(event->button(), button) && OnMouseDown) {
        const QPoint point = event->position().toPoint();
        OnMouseDown(point.x(), point.y(), button);
    }
    QWidget::mousePressEvent(event);
}

void TSystemPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove) {
        const QPoint point = event->position().toPoint();
        OnMouseMove(point.x(), point.y());
    }
    QWidget::mouseMoveEvent(event);
}

void TSystemPanel::leaveEvent(QEvent* event)
{
    if (OnMouseMove) {
        OnMouseMove(-1, -1);
    }
    QWidget::leaveEvent(event);
}

void TSystemPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OnDblClick) {
        OnDblClick();
    }
    // QWidget's handler calls mousePressEvent, so a double click runs OnDblClick first and then
    // OnMouseDown for the same point.
    QWidget::mouseDoubleClickEvent(event);
}

void TSystemPanel::dragEnterEvent(QDragEnterEvent* event)
{
    AnswerDragEnter(*event, OnDragOver);
}

void TSystemPanel::dragMoveEvent(QDragMoveEvent* event)
{
    AnswerDragMove(*event, OnDragOver);
}

void TSystemPanel::dropEvent(QDropEvent* event)
{
    Drop(*event, OnDragDrop);
}

TLibraryDropTarget::TLibraryDropTarget(QWidget& widget) : QObject(&widget), m_Widget(widget)
{
    widget.setAcceptDrops(true);
    widget.installEventFilter(this);
}

bool TLibraryDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_Widget) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::DragEnter:
            AnswerDragEnter(*static_cast<QDragEnterEvent*>(event), OnDragOver);
            // True keeps the event from the widget's own handlers, also when the drag was refused;
            // the answer is already in the event.
            return true;
        case QEvent::DragMove:
            AnswerDragMove(*static_cast<QDragMoveEvent*>(event), OnDragOver);
            return true;
        case QEvent::Drop:
            Drop(*static_cast<QDropEvent*>(event), OnDragDrop);
            return true;
        default:
            return QObject::eventFilter(watched, event);
    }
}
