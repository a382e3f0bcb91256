/*
 * Paints three controls by hand from state kept in plain members. The button's mouse handlers set
 * the held, ticked and border fields and ask for a repaint, and painting turns those fields into a
 * strip image and an edge. The progress bar first works out its rectangles and text as data, then
 * paints them off screen. The status pane uses one shortened text for both drawing and tooltip, so
 * the two agree on whether anything was cut.
 */
#include "monitor/ui/OwnerDrawn.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

namespace monitor::ui {

using platform::ui::ToQColor;
using platform::ui::WinColor;

namespace {

// The low byte is a Windows system colour index (0x0F is 15, the button face) and the top bit
// marks it as an index, not a colour value, so these go through ToQColor before painting.
constexpr WinColor kBtnFace = 0x8000000F;
constexpr WinColor kBtnShadow = 0x80000010;
constexpr WinColor kBtnHighlight = 0x80000014;
constexpr WinColor kWindowFrame = 0x80000006;

}  // namespace

CBitmapButtonEx::CBitmapButtonEx(int controlId, QWidget* parent) : QAbstractButton(parent), m_controlId(controlId)
{
    // Without tracking, Qt reports moves only while a mouse button is down, and the raised border
    // under the pointer needs them at other times too.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(40, 36);
}

bool CBitmapButtonEx::SetBitmap(const QPixmap& strip, int imageCount)
{
    // The count must be above 0 because ImageRect divides by it.
    if (strip.isNull() || imageCount <= 0) {
        return false;
    }
    m_strip = strip;
    m_imageCount = imageCount;
    m_hasBitmap = true;
    update();
    return true;
}

// Qt's own enabled state is left alone, so mouse events still arrive and the handlers turn them
// away by m_disabled. Dropping m_held means that a press made before disabling cannot send the
// command after the button is enabled again.
void CBitmapButtonEx::EnableButton(int enable)
{
    m_disabled = enable == 0;
    if (m_disabled) {
        m_hot = false;
        m_held = false;
    }
    update();
}

void CBitmapButtonEx::SetCheck(int check)
{
    // Kept beside Qt's checked state, since setChecked does nothing on a button that is not
    // checkable. Readers of m_ticked therefore ask isCheckable() too.
    m_ticked = check != 0;
    setChecked(m_ticked);
    m_border = 0;
    update();
}

// The order decides: a ticked checkable button shows image 3 even while disabled or held.
int CBitmapButtonEx::ImageIndex() const
{
    if (isCheckable() && m_ticked) {
        return 3;
    }
    if (m_disabled) {
        return 1;
    }
    if (m_held) {
        return 2;
    }
    return 0;
}

QRect CBitmapButtonEx::ImageRect(int index) const
{
    if (!m_hasBitmap) {
        return {};
    }
    // In the strip's own pixels: a strip 160 wide with 4 images gives 40 each, so index 3 starts
    // at x = 120.
    const int width = m_strip.width() / m_imageCount;
    if (index >= m_imageCount) {
        index = 0;
    }
    return QRect(index * width, 0, width, m_strip.height());
}

void CBitmapButtonEx::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int border = m_border;
    if (isCheckable() && m_ticked) {
        border = 1;
    } else if (m_disabled) {
        border = 0;
    }
    QRect area = rect();
    painter.fillRect(area, ToQColor(kBtnFace));
    const QColor face = ToQColor(kBtnFace);
    const QColor topLeft = border == 1 ? ToQColor(kBtnShadow) : border == 2 ? ToQColor(kBtnHighlight) : face;
    const QColor bottomRight = border == 1 ? ToQColor(kBtnHighlight) : border == 2 ? ToQColor(kBtnShadow) : face;
    painter.setPen(topLeft);
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    // Drawn after the top and left edges, so the two corners they share take this colour.
    painter.setPen(bottomRight);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
    // Keeps picture and text off the edge: 40 by 36 leaves 30 by 32. The pressed image then moves
    // one pixel right and down with its text.
    area.adjust(5, 2, -5, -2);
    const int index = ImageIndex();
    if (index == 2) {
        area.translate(1, 1);
    }
    if (m_hasBitmap) {
        // The strip may be drawn for a high-density screen: its pixels are then smaller.
        const QRect source = ImageRect(index);
        // An 80 by 64 source at a pixel ratio of 2 is drawn 40 by 32.
        QRect target(QPoint(0, 0), (QSizeF(source.size()) / m_strip.devicePixelRatio()).toSize());
        target.moveCenter(area.center());
        // A bitwise AND with the face already painted: white strip pixels let the face through and
        // black ones stay black. The mode is set back before the text is drawn.
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawPixmap(target, m_strip, source);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (!text().isEmpty()) {
        // Disabled text is drawn twice, light and one pixel lower right, then dark on top, which
        // makes it look engraved.
        if (m_disabled) {
            painter.setPen(ToQColor(kBtnHighlight));
            painter.drawText(area.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine, text());
            painter.setPen(ToQColor(kBtnShadow));
        } else {
            painter.setPen(ToQColor(kWindowFrame));
        }
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text());
    }
}

void CBitmapButtonEx::mousePressEvent(QMouseEvent* event)
{
    if (m_disabled || event->button() != Qt::LeftButton) {
        return;
    }
    m_held = true;
    m_border = 1;
    update();
}

void CBitmapButtonEx::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_disabled || event->button() != Qt::LeftButton) {
        return;
    }
    const bool wasHeld = m_held;
    m_held = false;
    // Must come before m_border is set below, because SetCheck resets the border to flat.
    SetCheck(m_ticked ? 0 : 1);
    const bool inside = rect().contains(event->position().toPoint());
    m_hot = inside;
    m_border = inside ? 2 : 0;
    update();
    // Last, so the callback finds the button's state settled and nothing here overwrites what it
    // changes, such as a call to EnableButton.
    if (wasHeld && inside && onCommand) {
        onCommand(m_controlId);
    }
}

void CBitmapButtonEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a quick pair as a double click. Without this m_held would
    // stay false and the second release would send no command.
    mousePressEvent(event);
}

void CBitmapButtonEx::mouseMoveEvent(QMouseEvent* event)
{
    if (m_disabled) {
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    if (inside) {
        m_hot = true;
        // Dragging off a held button flattens it and dragging back sinks it again; m_held itself
        // lasts until the release.
        m_border = m_held ? 1 : 2;
    } else {
        m_hot = false;
        m_border = 0;
    }
    update();
}

void CBitmapButtonEx::leaveEvent(QEvent*)
{
    m_hot = false;
    if (!m_held) {
        m_border = 0;
    }
    update();
}

void CBitmapButtonEx::focusInEvent(QFocusEvent*)
{
    QWidget* target = focusTarget ? focusTarget() : nullptr;
    if (target != nullptr) {
        target->setFocus();
    }
}

void CBitmapButtonEx::focusOutEvent(QFocusEvent*)
{
    m_hot = false;
    m_border = 0;
    update();
}

void CBitmapButtonEx::keyPressEvent(QKeyEvent* event)
{
    // The buttons take no keys: a disabled one ignores them, an enabled one never has the focus.
    event->ignore();
}

void CBitmapButtonEx::keyReleaseEvent(QKeyEvent* event)
{
    event->ignore();
}

CTextProgressCtrl::CTextProgressCtrl(QWidget* parent) : QWidget(parent)
{
    // Promises Qt that each paint covers the whole widget, so it does not clear the background
    // first. The bands and the background rectangle together keep that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTextProgressCtrl::SetRange(int lower, int upper)
{
    // Bounds are held as signed 16-bit values, so pass only -32768 to 32767.
    m_lower = static_cast<std::int16_t>(lower);
    m_upper = static_cast<std::int16_t>(upper);
    m_position = m_lower;
    update();
}

void CTextProgressCtrl::SetPos(int position)
{
    m_position = position;
    update();
}

void CTextProgressCtrl::SetColors(WinColor start, WinColor end, WinColor background, WinColor text)
{
    m_start = start;
    m_end = end;
    m_background = background;
    m_text = text;
    update();
}

void CTextProgressCtrl::SetShowText(bool show)
{
    m_showText = show;
    update();
}

// The gradient is spread over the full width and cut at the position, so a half-full bar ends near
// the middle colour. With a largest channel difference of 10, width 100 and position 25 of 100,
// the bands are 0-10, 10-20 and 20-25, and the background takes the remaining 75 pixels.
ProgressPicture CTextProgressCtrl::Picture(const QSize& size) const
{
    using platform::ui::BlueOf;
    using platform::ui::GreenOf;
    using platform::ui::RedOf;
    using platform::ui::RgbColor;
    ProgressPicture picture;
    const int width = size.width();
    const int height = size.height();
    // A range whose upper bound is not above 0 shows nothing filled.
    const double part = m_upper > 0 ? std::clamp(static_cast<double>(m_position) / m_upper, 0.0, 1.0) : 0.0;
    const int filled = static_cast<int>(part * width);
    const int dr = RedOf(m_end) - RedOf(m_start);
    const int dg = GreenOf(m_end) - GreenOf(m_start);
    const int db = BlueOf(m_end) - BlueOf(m_start);
    const int steps = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
    int backgroundFrom = 0;
    if (steps > 0 && filled > 0) {
        const double stepWidth = static_cast<double>(width) / steps;
        for (int i = 0; i < steps; ++i) {
            const int left = static_cast<int>(i * stepWidth);
            int right = static_cast<int>((i + 1) * stepWidth);
            const bool last = right >= filled;
            right = std::min(right, filled);
            // With more colour steps than pixels many steps round to no width and are left out.
            if (right > left) {
                const WinColor color = RgbColor(RedOf(m_start) + dr * i / steps, GreenOf(m_start) + dg * i / steps,
                                                BlueOf(m_start) + db * i / steps);
                picture.steps.push_back({QRect(left, 0, right - left, height), color});
            }
            backgroundFrom = right;
            if (last) {
                break;
            }
        }
    }
    picture.background = QRect(backgroundFrom, 0, std::max(0, width - backgroundFrom), height);
    if (m_showText && m_upper != 0) {
        // The position is not clamped here as it is for the fill: 150 of 100 fills the bar and
        // reads "150%".
        picture.text = QString::asprintf("%.0f%%", m_position * 100.0 / m_upper);
    }
    return picture;
}

void CTextProgressCtrl::paintEvent(QPaintEvent*)
{
    // Drawn off screen first and copied in one piece.
    QPixmap canvas(size());
    {
        // The inner block ends this painter before the pixmap is copied to the widget.
        QPainter painter(&canvas);
        const ProgressPicture picture = Picture(size());
        for (const ProgressBand& band : picture.steps) {
            painter.fillRect(band.rect, ToQColor(band.color));
        }
        painter.fillRect(picture.background, ToQColor(m_background));
        if (!picture.text.isEmpty()) {
            painter.setPen(ToQColor(m_text));
            painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, picture.text);
        }
    }
    QPainter(this).drawPixmap(0, 0, canvas);
}

QString CStatusPane::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

QSize CStatusPane::minimumSizeHint() const
{
    // Width 0 keeps a long text from forcing the layout wider; the height still follows the font
    // through QLabel.
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize CStatusPane::sizeHint() const
{
    return QSize(0, QLabel::sizeHint().height());
}

void CStatusPane::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    // Replaces QLabel's own painting, which would draw the full text.
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                          foregroundRole());
}

bool CStatusPane::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QString shown = ShownText();
        // A difference means the text was shortened; otherwise a tip left from an earlier text is
        // taken down.
        if (shown != text()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QLabel::event(event);
}

}  // namespace monitor::ui
