#pragma once

// The pictures of Seldrun's command bar, from the suite's icon engine (platform/app/IconTheme.h):
// the user's icon theme's icon for a button whose command has a freedesktop name, our own
// drawing for the others and wherever the theme has none.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace monitor::ui {

// The icon of a command-bar button by its control number at creation; never null.
QIcon CommandBarIcon(int controlId);

// The freedesktop name the button's icon is taken by from the theme; empty for the buttons
// that have none and are always drawn.
QString CommandBarThemeName(int controlId);

// The button's two-image strip (28 x 28 each): the icon, then its disabled look; drawn for a
// screen of the given density (device pixels per pixel).
QPixmap CommandBarStrip(int controlId, qreal ratio = 1.0);

}  // namespace monitor::ui
