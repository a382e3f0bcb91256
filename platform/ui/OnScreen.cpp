/*
 * Fits a window to its screen by size first and position second, because the position limits
 * depend on the final frame size.
 */
#include "platform/ui/OnScreen.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

void KeepFrameOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize margins = window.frameGeometry().size() - window.size();
    const QSize fits = window.size().boundedTo(available.size() - margins).expandedTo(window.minimumSize());
    if (fits != window.size()) {
        window.resize(fits);
    }
    const QRect frame = window.frameGeometry();
    QPoint place = frame.topLeft();
    // If the frame is still too wide, the outer max wins and the left edge stays in view. A 400
    // wide frame at 1700 on a 0 to 1919 area moves to 1520.
    place.setX(std::max(available.left(), std::min(place.x(), available.right() + 1 - frame.width())));
    place.setY(std::max(available.top(), std::min(place.y(), available.bottom() + 1 - frame.height())));
    if (place != frame.topLeft()) {
        window.move(place);
    }
}

}  // namespace platform::ui
