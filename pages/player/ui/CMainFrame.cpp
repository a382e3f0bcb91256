/*
 * Builds a top-level window filled by one CTobrelView, and sizes, centres and raises it on
 * request. Its size is fixed anew for each page, so the user cannot change it. Closing only emits
 * closed(); ending the program is left to whoever is connected.
 */
#include "pages/player/ui/CMainFrame.h"

#include "pages/player/ui/CTobrelView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace pages::player::ui {

CMainFrame::CMainFrame()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_view(nullptr)
{
    setWindowTitle(QStringLiteral("Wispel Simulator"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new CTobrelView(this, this);
    layout->addWidget(m_view);
    setFixedSize(kDefaultWidth, kDefaultHeight);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::FitToPage(int width, int height)
{
    if (width > 0 && height > 0) {
        setFixedSize(width, height);
    }
    if (const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // With an available area of 1920 by 1080 at the origin and a 960 by 640 page, the centre
        // is (959, 539) and the window moves to (479, 219).
        move(available.center() - QPoint(this->width() / 2, this->height() / 2));
    }
    update();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit closed();
}

void CMainFrame::BringToFront()
{
    showNormal();
    raise();
    activateWindow();
}

}  // namespace pages::player::ui
