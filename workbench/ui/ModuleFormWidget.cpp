/*
 * Puts module forms on screen as child windows of an MDI area and carries events both ways.
 * Install sets the handler that finds or makes a form's widget and brings its frame up. Changes in
 * the form call Sync, which pulls the form's state into the widget, while mouse, drag and list
 * events go to the form. Form and widget can each go first: the one that leaves cuts the links, so
 * m_pForm is tested before it is used.
 */
#include "workbench/ui/ModuleFormWidget.h"

#include "platform/ui/Colors.h"
#include "workbench/config/ModuleForm.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/LibraryDragData.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <map>

namespace {

// The widget of each module window that has one.
std::map<TModuleForm*, QPointer<TModuleFormWidget>>& Widgets()
{
    // The QPointer values turn null when a widget is deleted, so an entry cannot dangle on the
    // widget's side. The key is a bare pointer and has to be erased when the form goes.
    static std::map<TModuleForm*, QPointer<TModuleFormWidget>> widgets;
    return widgets;
}

int MouseButton(Qt::MouseButton button)
{
    switch (button) {
        case Qt::RightButton:
            return OM_RIGHT_BUTTON;
        case Qt::MiddleButton:
            return OM_MIDDLE_BUTTON;
        // Any other button counts as the left one.
        default:
            return OM_LEFT_BUTTON;
    }
}

}  // namespace

TModuleFormWidget::TModuleFormWidget(TModuleForm& form) : m_pForm(&form), m_pListBox(new QListWidget(this))
{
    // Qt no longer clears the background with this set, so paintEvent has to fill the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    m_pListBox->hide();
    m_pListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_pForm != nullptr) {
            m_pForm->ListBoxClick(row);
        }
    });
    connect(m_pListBox, &QListWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        if (m_pForm != nullptr) {
            // The form works in its own coordinates: with the list box at (20, 30), a point (5, 5)
            // in it becomes (25, 35).
            const QPoint inForm = m_pListBox->mapTo(this, point);
            m_pForm->ListBoxPopup(inForm.x(), inForm.y());
        }
    });
    form.PopupMenu.OnPopup = [this](int x, int y) { PopupAt(x, y); };
    form.OnChanged = [this] { Sync(); };
    form.OnDestroyed = [this] {
        // Erased before m_pForm is cleared, since it is the key. A stale entry could hand this
        // widget to a later form created at the same address.
        Widgets().erase(m_pForm);
        m_pForm = nullptr;
        if (m_pWindow != nullptr) {
            // The frame owns the widget and takes it along. Deletion is deferred because the call
            // may arrive while an event of this widget is still being handled.
            m_pWindow->deleteLater();
        } else {
            deleteLater();
        }
    };
    Sync();
}

TModuleFormWidget::~TModuleFormWidget()
{
    // Non-null here means the widget goes before its form, so the callbacks that capture this are
    // removed; otherwise the form would call into a deleted widget.
    if (m_pForm != nullptr) {
        m_pForm->OnChanged = nullptr;
        m_pForm->OnDestroyed = nullptr;
        m_pForm->PopupMenu.OnPopup = nullptr;
        Widgets().erase(m_pForm);
    }
}

void TModuleFormWidget::Install(QMdiArea* area)
{
    // The handler can outlive the area; the QPointer then turns null and showing a form does
    // nothing.
    QPointer<QMdiArea> target(area);
    SetModuleFormShowHandler([target](TModuleForm& form) {
        if (target == nullptr) {
            return;
        }
        // The first show inserts an empty entry, which the next lines fill. The reference stays
        // good because std::map does not move its elements on insertion.
        QPointer<TModuleFormWidget>& widget = Widgets()[&form];
        if (widget == nullptr) {
            widget = new TModuleFormWidget(form);
            // A close button only (shown with the system menu, as on every child window): the
            // window keeps the size its device gives it.
            widget->m_pWindow =
                target->addSubWindow(widget, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            // Closing only hides the frame, so the same widget and frame serve the next show. The
            // event filter below lets the widget see that close.
            widget->m_pWindow->setAttribute(Qt::WA_DeleteOnClose, false);
            widget->m_pWindow->installEventFilter(widget);
        }
        widget->Sync();
        if (widget->m_pWindow != nullptr) {
            widget->m_pWindow->move(form.Left, form.Top);
            widget->m_pWindow->show();
            target->setActiveSubWindow(widget->m_pWindow);
        }
    });
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* window) {
        // Qt sends a null window when no sub-window is active, and the cast gives null for windows
        // of other kinds in the area.
        auto* widget = window != nullptr ? qobject_cast<TModuleFormWidget*>(window->widget()) : nullptr;
        if (widget != nullptr && widget->Form() != nullptr) {
            widget->Form()->FormActivate();
        }
    });
}

bool TModuleFormWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the frame closes the module window too, so the next press on its card opens it.
    if (event->type() == QEvent::Close && watched == m_pWindow.get() && m_pForm != nullptr && m_pForm->Visible()) {
        m_pForm->Close();
    }
    // The event is passed on and not swallowed, so the frame itself still closes.
    return QWidget::eventFilter(watched, event);
}

// Copies the form's whole state, so it can be repeated freely. The constructor calls it while
// m_pWindow is still null, and the show handler calls it again once there is a frame.
void TModuleFormWidget::Sync()
{
    if (m_pForm == nullptr) {
        return;
    }
    setFixedSize(m_pForm->Width(), m_pForm->Height());
    const QString caption = QString::fromStdString(m_pForm->Caption());
    setWindowTitle(caption);
    if (m_pWindow != nullptr) {
        m_pWindow->setWindowTitle(caption);
        // The device's picture, as the detail windows show their symbol's.
        const QIcon icon = DeviceImageIcon(m_pForm->IconIndex);
        if (!icon.isNull()) {
            m_pWindow->setWindowIcon(icon);
        }
        // Only hiding is done here; bringing the frame up is left to the show handler.
        if (!m_pForm->Visible()) {
            m_pWindow->hide();
        }
    }
    const TModuleListBox& list = m_pForm->ListBox;
    QStringList items;
    for (const std::string& item : list.Items) {
        items.push_back(QString::fromStdString(item));
    }
    QStringList shown;
    for (int i = 0; i < m_pListBox->count(); ++i) {
        shown.push_back(m_pListBox->item(i)->text());
    }
    // The list is refilled only if the texts differ, so an unrelated change in the form does not
    // reset it.
    if (shown != items) {
        // clear and setCurrentRow emit currentRowChanged, which would reach the form as a user's
        // pick through ListBoxClick.
        const QSignalBlocker blocker(m_pListBox);
        m_pListBox->clear();
        m_pListBox->addItems(items);
    }
    // Must follow the refill, because clear drops the current row.
    if (m_pListBox->currentRow() != list.ItemIndex) {
        const QSignalBlocker blocker(m_pListBox);
        m_pListBox->setCurrentRow(list.ItemIndex);
    }
    m_pListBox->move(list.Left, list.Top);
    m_pListBox->setVisible(list.Visible);
    update();
}

void TModuleFormWidget::PopupAt(int x, int y)
{
    if (m_pForm == nullptr) {
        return;
    }
    QMenu menu(this);
    const std::vector<TMenuItem>& items = m_pForm->PopupMenu.Items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].Visible) {
            // Keeps the index into Items, as hidden items shift the positions in the menu.
            menu.addAction(QString::fromStdString(items[i].Caption))->setData(static_cast<int>(i));
        }
    }
    QPointer<TModuleFormWidget> self(this);
    QAction* chosen = menu.exec(mapToGlobal(QPoint(x, y)));
    if (chosen != nullptr && self != nullptr && m_pForm != nullptr) {
        m_pForm->PopupMenu.Click(static_cast<std::size_t>(chosen->data().toInt()));
    }
}

void TModuleFormWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::ui::ToQColor(platform::ui::clBtnFace));
    if (m_pForm != nullptr) {
        // The image is drawn unscaled at the origin, so mouse and drop positions in the widget
        // serve as form coordinates without conversion.
        painter.drawImage(0, 0, m_pForm->Surface().Image());
    }
}

void TModuleFormWidget::mousePressEvent(QMouseEvent* event)
{
    if (m_pForm != nullptr) {
        const QPoint point = event->position().toPoint();
        m_pForm->FormMouseDown(MouseButton(event->button()), point.x(), point.y());
    }
    QWidget::mousePressEvent(event);
}

void TModuleFormWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_pForm != nullptr) {
        m_pForm->FormDblClick();
    }
    // Qt's base handler calls mousePressEvent, so the form also gets a FormMouseDown after its
    // FormDblClick.
    QWidget::mouseDoubleClickEvent(event);
}

void TModuleFormWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // The entry is taken for every library drag, wherever it comes in: Qt sends the moves and the
    // drop only to a widget that took the entry, and each move answers for the port under it. (A
    // drag that came in over the window's empty area could otherwise never reach a port.)
    if (m_pForm != nullptr && LibraryDragOf(event->mimeData()) != nullptr) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TModuleFormWidget::dragMoveEvent(QDragMoveEvent* event)
{
    const TLibraryDragData* drag = LibraryDragOf(event->mimeData());
    const QPoint point = event->position().toPoint();
    // The answer is asked anew for each move, as it depends on the point. The drag is tested
    // first, because foreign data gives a null one.
    if (m_pForm != nullptr && drag != nullptr &&
        m_pForm->FormDragOver(drag->Record().TypeID, drag->Record().ModueID, point.x(), point.y())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TModuleFormWidget::dropEvent(QDropEvent* event)
{
    const TLibraryDragData* drag = LibraryDragOf(event->mimeData());
    const QPoint point = event->position().toPoint();
    // A drop lands only where a move could: on a port that takes the dragged item.
    if (m_pForm == nullptr || drag == nullptr ||
        !m_pForm->FormDragOver(drag->Record().TypeID, drag->Record().ModueID, point.x(), point.y())) {
        event->ignore();
        return;
    }
    // Chosen only once the drop is certain to be taken; the drag-over test reads the plain record
    // instead.
    const _TREENODEDATA entry = drag->ChooseEntry();
    m_pForm->FormDragDrop(entry.TypeID, entry.ModueID, point.x(), point.y());
    event->acceptProposedAction();
}
