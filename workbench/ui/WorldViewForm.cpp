/*
 * Keeps a small map of the detail area in step with its scroll bars, in both directions. A press
 * or drag sets m_View, redraws the bitmap and then scrolls the area; a scroll made elsewhere comes
 * in through DetailAreaScrolled and sets m_View from the bars. m_bDragging keeps the two from
 * chasing each other: while it is set, the mouse alone decides m_View. Positions are divided by
 * kScale on the way in and multiplied by it on the way out.
 */
#include "workbench/ui/WorldViewForm.h"

#include "platform/ui/QtCanvas.h"
#include "workbench/ui/DetailWindow.h"
#include "workbench/ui/MainForm.h"
#include "workbench/ui/TFrame5.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TWorldViewForm* WorldViewForm = nullptr;

namespace {

constexpr platform::ui::WinColor kSkyBlue = 0xF0CAA6;

}  // namespace

// With size 40 and client 121, position 10 gives {0, 40}, 60 gives {40, 80} and 110 gives {81,
// 121}. An odd size loses a pixel away from the edges: 41 at 60 also gives {40, 80}.
std::pair<int, int> CentredSpan(int position, int size, int client)
{
    const int half = size / 2;
    if (position - half < 0) {
        return {0, size};
    }
    if (position + half <= client) {
        return {position - half, position + half};
    }
    return {client - size, client};
}

TWorldViewForm::TWorldViewForm(TMainForm& mainForm)
    : QWidget(&mainForm, Qt::Tool | Qt::WindowStaysOnTopHint), m_MainForm(mainForm)
{
    setObjectName(QStringLiteral("WorldViewForm"));
    setWindowTitle(QStringLiteral("WorldView"));
    setFixedSize(kClientSize, kClientSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, platform::ui::ToQColor(kSkyBlue));
    setPalette(colours);

    m_bDragging = false;
    m_Bitmap = QImage(kClientSize, kClientSize, QImage::Format_RGB32);
    m_Bitmap.fill(platform::ui::ToQColor(kSkyBlue));
    const TFrame5* area = m_MainForm.Frame51;
    // Reads the frame's size, so the main form must have made Frame51 before this window.
    m_View = {0, 0, area->ClientWidth() / kScale, area->ClientHeight() / kScale};
    // The first window made takes the global pointer; a later one leaves it alone.
    if (WorldViewForm == nullptr) {
        WorldViewForm = this;
    }
}

TWorldViewForm::~TWorldViewForm()
{
    // Clears the pointer only if it is this window's, so that another registered overview stays
    // reachable.
    if (WorldViewForm == this) {
        WorldViewForm = nullptr;
    }
}

void TWorldViewForm::MoveViewTo(int x, int y)
{
    const TFrame5* area = m_MainForm.Frame51;
    const auto [left, right] = CentredSpan(x, area->ClientWidth() / kScale, width());
    const auto [top, bottom] = CentredSpan(y, area->ClientHeight() / kScale, height());
    m_View = {left, top, right, bottom};
}

// The bitmap is current as soon as this returns; the screen follows with the next paint event.
void TWorldViewForm::FormPaint()
{
    DrawBitmap();
    update();
}

void TWorldViewForm::DrawBitmap()
{
    using namespace platform::ui;
    const TFrame5* area = m_MainForm.Frame51;
    const int width = m_Bitmap.width();
    const int height = m_Bitmap.height();
    {
        QtCanvas canvas(m_Bitmap);
        canvas.Brush() = {clTeal, BrushStyle::Solid};
        canvas.FillRect(canvas.ClipRect());
        canvas.Pen() = {clBlack, 1};
        canvas.Rectangle(0, 0, width, height);
        // For a height of 121 this gives twelve lines, at 10 to 120, each step standing for 200
        // pixels of the detail area.
        for (int i = 0; i < height / 10; ++i) {
            canvas.MoveTo(0, 10 * i + 10);
            canvas.LineTo(width, 10 * i + 10);
        }
        for (int i = 0; i < width / 10; ++i) {
            canvas.MoveTo(10 * i + 10, 0);
            canvas.LineTo(10 * i + 10, height);
        }
        // From here on rectangles are outlines only, so the grid and the windows beneath stay
        // visible.
        canvas.Brush().style = BrushStyle::Clear;

        const auto outline = [&canvas, area](QMdiSubWindow* window, WinColor colour) {
            const QPoint at = window->mapTo(area->Panel(), QPoint(0, 0));
            canvas.Pen().color = colour;
            // A window at (400, 200) sized 600 x 300 becomes the rectangle 20, 10, 50, 25.
            canvas.Rectangle(at.x() / kScale, at.y() / kScale, (at.x() + window->width()) / kScale,
                             (at.y() + window->height()) / kScale);
        };
        QMdiSubWindow* active = nullptr;
        for (TDetailFormHandle* form : m_MainForm.m_DetailForms) {
            const auto* widget = dynamic_cast<const TDetailWindowWidget*>(form);
            QMdiSubWindow* window = widget != nullptr ? widget->FrameWindow() : nullptr;
            if (window == nullptr || window->isHidden()) {
                continue;
            }
            // The active window is held back and drawn last, so no blue outline covers its lime
            // one.
            if (form == m_MainForm.m_pActiveDetailForm) {
                active = window;
            } else {
                outline(window, clBlue);
            }
        }
        if (active != nullptr) {
            outline(active, clLime);
        }

        canvas.Pen().color = clRed;
        // Only the left and top edges are kept between draws; the far edges are taken anew from
        // the frame's present size, which also makes up for CentredSpan's rounding.
        m_View.right = m_View.left + area->ClientWidth() / kScale;
        m_View.bottom = m_View.top + area->ClientHeight() / kScale;
        canvas.Rectangle(m_View.left, m_View.top, m_View.right, m_View.bottom);
    }
}

void TWorldViewForm::DetailAreaScrolled(bool horizontal)
{
    // ScrollToView moves the bars during a drag; taking their clamped values back would pull the
    // rectangle away from the mouse.
    if (m_bDragging) {
        return;
    }
    const TFrame5* area = m_MainForm.Frame51;
    if (horizontal) {
        m_View.left = area->HorzScrollPos() / kScale;
        m_View.right = m_View.left + area->ClientWidth() / kScale;
    } else {
        m_View.top = area->VertScrollPos() / kScale;
        m_View.bottom = m_View.top + area->ClientHeight() / kScale;
    }
    // m_View is already updated, so a hidden overview is right when it is next shown.
    if (isVisible()) {
        FormPaint();
    }
}

void TWorldViewForm::DetailAreaChanged()
{
    if (!isVisible()) {
        return;
    }
    // Done even during a drag, unlike the redraw.
    KeepClearOfMaximizedTitle();
    if (!m_bDragging) {
        FormPaint();
    }
}

void TWorldViewForm::KeepClearOfMaximizedTitle()
{
    const TFrame5* area = m_MainForm.Frame51;
    QMdiArea* panel = area != nullptr ? area->Panel() : nullptr;
    if (panel == nullptr) {
        return;
    }
    for (QMdiSubWindow* frame : panel->subWindowList()) {
        if (frame == nullptr || !frame->isVisible() || !frame->isMaximized()) {
            continue;
        }
        QStyleOptionTitleBar option;
        option.initFrom(frame);
        const int titleHeight = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
        // In screen coordinates, because the overview is a window of its own and is compared by
        // its frame geometry.
        const QRect title(frame->mapToGlobal(QPoint(0, 0)), QSize(frame->width(), titleHeight));
        // QRect's bottom is its last row: a title at 100 that is 30 high ends at 129, and the
        // overview moves to 130.
        if (frameGeometry().intersects(title)) {
            // Just below the title bar, where its restore and close buttons stay in reach.
            move(frameGeometry().x(), title.bottom() + 1);
        }
    }
}

bool TWorldViewForm::ActiveDetailMaximized() const
{
    const auto* widget = dynamic_cast<const TDetailWindowWidget*>(m_MainForm.m_pActiveDetailForm);
    return widget != nullptr && widget->IsMaximized();
}

void TWorldViewForm::ScrollToView()
{
    TFrame5* area = m_MainForm.Frame51;
    // The map is slightly larger than the panel (121 x 20 = 2420), so the bar's clamping matters:
    // with 800 pixels visible, left 81 asks for 1620 and the bar stops at 1600.
    area->SetHorzScrollPos(m_View.left * kScale);
    area->SetVertScrollPos(m_View.top * kScale);
}

void TWorldViewForm::FormMouseDown(int x, int y)
{
    // Set before scrolling, so that DetailAreaScrolled ignores the scroll this causes. With a
    // maximised active window the press still counts as a drag, but nothing moves.
    m_bDragging = true;
    if (ActiveDetailMaximized()) {
        return;
    }
    MoveViewTo(x, y);
    FormPaint();
    ScrollToView();
}

void TWorldViewForm::FormMouseMove(int x, int y)
{
    // A drag is a repeated press at each new point; moves without a press do nothing.
    if (m_bDragging) {
        FormMouseDown(x, y);
    }
}

void TWorldViewForm::FormMouseUp()
{
    m_bDragging = false;
}

void TWorldViewForm::paintEvent(QPaintEvent* /*event*/)
{
    // Draws afresh, so window changes that nobody reported still show at the next repaint.
    DrawBitmap();
    QPainter painter(this);
    painter.drawImage(0, 0, m_Bitmap);
}

// The View menu's check follows the window, however it was shown (at start-up or from the menu).
void TWorldViewForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_MainForm.WorldViewShown();
}

void TWorldViewForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_MainForm.WorldViewHidden();
}

void TWorldViewForm::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // Any button starts a drag, and any release ends it.
    FormMouseDown(point.x(), point.y());
}

void TWorldViewForm::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    FormMouseMove(point.x(), point.y());
}

void TWorldViewForm::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    FormMouseUp();
}
