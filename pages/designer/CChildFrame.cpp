#include "pages/designer/CChildFrame.h"

#include <QCloseEvent>

namespace pages::designer {

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

}  // namespace pages::designer
