#include "pages/designer/CChildFrame.h"

#include "pages/model/ProjectState.h"

#include <QCloseEvent>

namespace pages::designer {

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // The first size, before the page fits the window to itself: a sub-page being made is
    // 500 square at the zoom, a page the project's screen at the zoom, plus the frame.
    const model::ProjectState& project = model::Project();
    const double zoom = model::Designer().m_zoom;
    int width = 0;
    int height = 0;
    if (project.newSubpage) {
        width = zoom < 1 ? static_cast<int>(500 * zoom) + 10 : 510;
        height = zoom < 1 ? static_cast<int>(500 * zoom) + 35 : 535;
    } else {
        width = static_cast<int>(project.screenRect.Width() * zoom) + 10;
        height = static_cast<int>(project.screenRect.Height() * zoom) + 35;
    }
    FixSize(QSize(width, height));
}

void CChildFrame::FixSize(const QSize& size)
{
    // No sizing border: the window takes only the sizes the page gives it.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
    setFixedSize(size);
}

void CChildFrame::FitToContent()
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    setFixedSize(size());
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

}  // namespace pages::designer
