/*
 * Puts a fixed-size MDI area inside a scroll area and passes scroll positions and the visible size
 * through in panel pixels.
 */
#include "workbench/ui/TFrame5.h"

#include "platform/ui/Colors.h"

#include <QMdiArea>
#include <QScrollBar>

TFrame5::TFrame5(QWidget* parent) : QScrollArea(parent), m_Panel(new QMdiArea)
{
    m_Panel->setObjectName(QStringLiteral("Panel"));
    m_Panel->setFixedSize(kPanelSize, kPanelSize);
    // Only the outer frame scrolls; bars of the panel's own would shift the child windows inside
    // it.
    m_Panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_Panel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_Panel->setFrameShape(QFrame::NoFrame);
    m_Panel->setBackground(platform::ui::ToQColor(platform::ui::clWindow));
    setWidgetResizable(false);
    // Hands the panel, made without a parent, to the scroll area, which then owns it.
    setWidget(m_Panel);
}

int TFrame5::HorzScrollPos() const
{
    return horizontalScrollBar()->value();
}

int TFrame5::VertScrollPos() const
{
    return verticalScrollBar()->value();
}

void TFrame5::SetHorzScrollPos(int position)
{
    // The scroll bar clamps the position to its range.
    horizontalScrollBar()->setValue(position);
}

void TFrame5::SetVertScrollPos(int position)
{
    verticalScrollBar()->setValue(position);
}

int TFrame5::ClientWidth() const
{
    return viewport()->width();
}

int TFrame5::ClientHeight() const
{
    return viewport()->height();
}

void TFrame5::resizeEvent(QResizeEvent* event)
{
    // Runs first so that the scroll ranges fit the new size when Resized is heard.
    QScrollArea::resizeEvent(event);
    emit Resized();
}
