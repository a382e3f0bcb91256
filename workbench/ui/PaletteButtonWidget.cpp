/*
 * Draws one palette button from a TPaletteButton that it refers to but does not copy, and turns
 * mouse moves into hover and drag signals. The caption passes through a chain: CaptionRect gives
 * its place, CaptionWrap finds how it fits there, and ShownCaption gives the text to draw, which
 * the tooltip also depends on. After the button's place or caption changes, FollowButton brings
 * the geometry and the tooltip up to date.
 */
#include "workbench/ui/PaletteButtonWidget.h"

#include "platform/ui/Colors.h"
#include "workbench/config/PaletteControl.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

TPaletteButtonWidget::TPaletteButtonWidget(const TPaletteButton& button, QWidget* parent)
    : QWidget(parent), m_Button(button)
{
    // Without tracking, moves would arrive only while a mouse button is held, and Hovered would
    // not follow a plain pointer.
    setMouseTracking(true);
    // This holds because paintEvent fills the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (button.Picture != nullptr && !button.Picture->isNull()) {
        m_Picture = QPixmap::fromImage(*button.Picture);
        // The mask compares whole pixel values including alpha, so the colour is made opaque:
        // 0x00FF00FF becomes 0xFFFF00FF.
        const QRgb transparent = 0xFF000000u | (button.TransparentColor & 0x00FFFFFFu);
        m_Picture.setMask(QBitmap::fromImage(button.Picture->createMaskFromColor(transparent, Qt::MaskInColor)));
    }
    FollowButton();
}

void TPaletteButtonWidget::FollowButton()
{
    const QRect place(m_Button.Left, m_Button.Top, m_Button.Width, m_Button.Height);
    if (geometry() != place) {
        setGeometry(place);
    }
    // Comes after the resize, because the caption's room depends on the widget's size, and runs
    // even when the place is unchanged, as the caption may differ.
    UpdateToolTip();
}

// On a button of 60 by 50 with the caption at (0, 34), the result starts at (1, 34) and is 58 wide
// and 15 high.
QRect TPaletteButtonWidget::CaptionRect() const
{
    if (!rect().contains(m_Button.CaptionLeft, m_Button.CaptionTop)) {
        return {};
    }
    // Inside the raised edge, which takes one pixel on every side.
    return QRect(m_Button.CaptionLeft, m_Button.CaptionTop, width() - m_Button.CaptionLeft,
                 height() - m_Button.CaptionTop)
        .adjusted(1, 0, -1, -1);
}

int TPaletteButtonWidget::CaptionWrap() const
{
    const QString caption = QString::fromUtf8(m_Button.Caption.data(), static_cast<qsizetype>(m_Button.Caption.size()));
    const QRect place = CaptionRect();
    if (place.isEmpty() || caption.isEmpty()) {
        return Qt::TextWordWrap;
    }
    // Word-wrapped when every line fits. A word wider than the button would be cut on both sides
    // by the centring: it is broken inside when the lines then fit (so that "Maker[TV-42]" and
    // "Maker[MP-7]" still read differently), else the caption takes one line cut at its end.
    const QFontMetrics metrics = fontMetrics();
    for (const int wrap : {static_cast<int>(Qt::TextWordWrap), static_cast<int>(Qt::TextWrapAnywhere)}) {
        // The height of 0x3fff leaves the text room to wrap freely, so that its full wrapped
        // height can be compared with the place.
        const QRect wrapped =
            metrics.boundingRect(QRect(0, 0, place.width(), 0x3fff), Qt::AlignHCenter | Qt::AlignTop | wrap, caption);
        if (wrapped.width() <= place.width() && wrapped.height() <= place.height()) {
            return wrap;
        }
    }
    return 0;
}

QString TPaletteButtonWidget::ShownCaption() const
{
    const QString caption = QString::fromUtf8(m_Button.Caption.data(), static_cast<qsizetype>(m_Button.Caption.size()));
    // Any wrap mode other than 0 means the caption is shown whole; this includes the hidden and
    // the empty caption.
    if (CaptionWrap() != 0) {
        return caption;
    }
    return fontMetrics().elidedText(caption, Qt::ElideRight, CaptionRect().width());
}

void TPaletteButtonWidget::UpdateToolTip()
{
    const QString shown = ShownCaption();
    const QString caption = QString::fromUtf8(m_Button.Caption.data(), static_cast<qsizetype>(m_Button.Caption.size()));
    setToolTip(!CaptionRect().isEmpty() && shown != caption ? caption : QString());
}

void TPaletteButtonWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect face = rect();
    painter.fillRect(face, platform::ui::ToQColor(platform::ui::clBtnFace));
    const QRect captionPlace = CaptionRect();
    if (!m_Picture.isNull()) {
        // Centred on the button, or above a caption that is drawn inside it when it fits there.
        int top = (height() - m_Picture.height()) / 2;
        // With a height of 50 and the caption at 34, a picture 24 high is drawn at 5. One 36 high
        // does not fit above, so it is centred at 7 and the caption is drawn over it.
        if (!captionPlace.isEmpty() && m_Picture.height() <= captionPlace.top()) {
            top = (captionPlace.top() - m_Picture.height()) / 2;
        }
        painter.drawPixmap((width() - m_Picture.width()) / 2, top, m_Picture);
    }
    if (!captionPlace.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(captionPlace, Qt::AlignHCenter | Qt::AlignTop | CaptionWrap(), ShownCaption());
    }
    // The raised edge of a button.
    painter.setPen(platform::ui::ToQColor(platform::ui::clBtnHighlight));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    // Drawn after the highlight, so the shadow takes the two corners that both edges share.
    painter.setPen(platform::ui::ToQColor(platform::ui::clBtnShadow));
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void TPaletteButtonWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_LeftDown = true;
        m_PressPoint = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void TPaletteButtonWidget::mouseMoveEvent(QMouseEvent* event)
{
    emit Hovered(&m_Button);
    // Comparing with the press point keeps a move event without real movement from starting a
    // drag.
    if (m_LeftDown && (event->buttons() & Qt::LeftButton) && event->position().toPoint() != m_PressPoint) {
        // Cleared before the signal, so one press asks for at most one drag, even if the release
        // never reaches this widget.
        m_LeftDown = false;
        emit DragWanted(&m_Button);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TPaletteButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_LeftDown = false;
    }
    QWidget::mouseReleaseEvent(event);
}
