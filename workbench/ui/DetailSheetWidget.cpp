/*
 * Scrollable surface on which a logic symbol draws its detail sheet. During paintEvent the symbol
 * gets the screen canvas through m_PaintCanvas; at other times SheetCanvas gives it a canvas over
 * a one-pixel image. SetSheetHeight and the viewport's height set the scroll range. The scroll
 * position is subtracted when drawing and added to mouse positions, so the symbol works in sheet
 * coordinates throughout.
 */
#include "workbench/ui/DetailSheetWidget.h"

#include "platform/ui/QtCanvas.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

using platform::ui::Canvas;
using platform::ui::CanvasFont;

namespace {

constexpr int kScrollStep = 20;  // until the sheet's row height is known

}  // namespace

TDetailSheetWidget::TDetailSheetWidget(CLogicModule_T* symbol, QWidget* parent)
    : QAbstractScrollArea(parent), m_Symbol(symbol), m_MeasureImage(1, 1, QImage::Format_RGB32)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt does not clear an opaque viewport, so paintEvent has to fill the whole clip area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);  // a click focuses the sheet, which activates its window
    m_MeasureCanvas = std::make_unique<platform::ui::QtCanvas>(m_MeasureImage);
}

TDetailSheetWidget::~TDetailSheetWidget() = default;

CanvasFont TDetailSheetWidget::DetailFont(const CLogicModule_T* symbol)
{
    CanvasFont font;
    font.color = platform::ui::clBlack;
    font.name = QApplication::font().family().toStdString();
    // Gives null when the symbol has no project or it is of another type; the application's family
    // and CanvasFont's own defaults then stay.
    const auto* project = symbol != nullptr ? dynamic_cast<const CProject_T*>(symbol->Project) : nullptr;
    if (project != nullptr) {
        if (!project->Font.Name.empty()) {
            font.name = project->Font.Name;
        }
        font.size = project->Font.Size;
        font.bold = project->Font.Bold;
        font.italic = project->Font.Italic;
    }
    return font;
}

int TDetailSheetWidget::SheetClientWidth() const
{
    return viewport()->width();
}

Canvas& TDetailSheetWidget::SheetCanvas()
{
    if (m_PaintCanvas != nullptr) {
        return *m_PaintCanvas;
    }
    // Set on every call, so a changed project font, or a font changed by an earlier user of the
    // canvas, does not spoil the next measurement.
    m_MeasureCanvas->Font() = DetailFont(m_Symbol);
    return *m_MeasureCanvas;
}

void TDetailSheetWidget::SetSheetHeight(int height)
{
    if (height != m_SheetHeight) {
        m_SheetHeight = height;
        UpdateScrollRange();
    }
}

int TDetailSheetWidget::ScrollPosition() const
{
    return verticalScrollBar()->value();
}

void TDetailSheetWidget::UpdateScrollRange()
{
    const int page = viewport()->height();
    // One step scrolls one row pitch of the sheet.
    const int pitch = m_Symbol != nullptr ? m_Symbol->GetRowHeight() + 5 : 0;
    // A row height of 17 gives a step of 22. A row height of 0 gives a pitch of 5, which means no
    // rows are known yet, and the step falls back to 20, as it does without a symbol.
    verticalScrollBar()->setSingleStep(pitch > 5 ? pitch : kScrollStep);
    verticalScrollBar()->setPageStep(std::max(1, page));
    // A sheet 500 high in a viewport of 300 scrolls from 0 to 200; one that fits gets the range 0
    // to 0, which hides the bar and moves the position back to 0.
    verticalScrollBar()->setRange(0, std::max(0, m_SheetHeight - page));
}

void TDetailSheetWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(viewport());
    platform::ui::QtCanvas canvas(painter);
    // The window's own part of the surface, in case the symbol draws nothing.
    canvas.Brush().color = platform::ui::clWhite;
    canvas.FillRect(canvas.ClipRect());
    canvas.SetOrigin({0, -ScrollPosition()});
    canvas.Font() = DetailFont(m_Symbol);
    if (m_Symbol != nullptr) {
        // SheetCanvas returns this canvas while DrawDetail runs. It is a local object, so the
        // pointer must be null again before paintEvent returns.
        m_PaintCanvas = &canvas;
        m_Symbol->DrawDetail();
        m_PaintCanvas = nullptr;
        if (m_OverlayPainter) {
            // Drawing the sheet may have changed the font, so the overlay starts from the detail
            // font again.
            canvas.Font() = DetailFont(m_Symbol);
            m_OverlayPainter(canvas);
        }
    }
}

void TDetailSheetWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (m_Symbol != nullptr) {
        // A click at y 10 with the sheet scrolled by 40 is passed on as y 50.
        m_Symbol->SelectAtPoint(at.x(), at.y() + ScrollPosition(), (modifiers & Qt::ShiftModifier) != 0,
                                (modifiers & Qt::ControlModifier) != 0);
    }
    viewport()->update();
    event->accept();
}

bool TDetailSheetWidget::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_Symbol != nullptr) {
        // A label the middle column shows shortened is shown whole here.
        auto* help = static_cast<QHelpEvent*>(event);
        const CIO_T* field = m_Symbol->GetLabelAtPoint(help->pos().x(), help->pos().y() + ScrollPosition());
        if (field != nullptr) {
            QToolTip::showText(help->globalPos(), QString::fromStdString(field->CaptionStem()), viewport());
        } else {
            QToolTip::hideText();
            // An ignored help event lets Qt offer the tooltip to the parent widget.
            event->ignore();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TDetailSheetWidget::resizeEvent(QResizeEvent* event)
{
    // The viewport's height is the page size, so a resize changes how far the sheet can scroll.
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}
