#pragma once

#include <QIcon>

#include <functional>

class QPainter;

namespace platform::app {

// Outside a desktop session (also offscreen) the platform may name no theme with the standard
// freedesktop icon names, nor any icon folder: the names are then looked up in the theme the
// set-up installs (Adwaita), in the system's icon folders. Folders named by someone else are kept.
void FindStandardIcons();

// A picture drawn by `draw` on a transparent, antialiased 24 x 24 canvas.
QIcon DrawnIcon(const std::function<void(QPainter&)>& draw);

}  // namespace platform::app
