/*
 * Copies the surface's picture to the screen and reports presses and moves as signals in widget
 * coordinates.
 */
#include "workbench/ui/TPaintBox.h"

#include "platform/ui/Colors.h"
#include "workbench/config/PaintSurface.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

TPaintBox::TPaintBox(TPaintSurface& surface, QWidget* parent) : QWidget(parent), m_Surface(surface)
{
    // Qt skips erasing, so the fill in paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TPaintBox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::ui::ToQColor(platform::ui::clBtnFace));
    painter.drawImage(0, 0, m_Surface.Image());
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    // Sends any button unfiltered; the receiver picks those it wants.
    emit MouseDown(event->position().toPoint(), event->button());
    QWidget::mousePressEvent(event);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}
