#pragma once

// The pictures of the programs' toolbar commands, all made by one engine. Each program keeps a
// table of its commands: the freedesktop name of the command's picture in the user's icon
// theme (none for the program's own commands) and a drawing of the picture on a 24 x 24 grid.
//
// - A drawn picture is drawn again for every size and screen density it is shown at (sharp on
//   high-density screens), with its outlines in the palette's button text colour of that moment
//   (so it reads on a dark palette too).
// - A command whose name the user's icon theme has takes the theme's picture when that picture
//   really shows something at the toolbars' size; any other falls back to its drawing, one icon
//   at a time. At every size the icon is shown at, a theme picture that shows nothing there (a
//   file that cannot be read) gives way to the drawing too. The theme the desktop chose is never
//   changed.
// - The disabled look is the engine's own for both kinds: the picture in grey at a quarter of
//   its strength, so that an enabled button never looks like a disabled one, whatever the
//   theme's picture looks like.

#include <QColor>
#include <QIcon>
#include <QImage>

#include <functional>

class QPainter;

namespace platform::app {

// The side of the toolbars' pictures, in pixels.
inline constexpr int kToolBarIconSize = 24;

// Draws a picture on a 24 x 24 grid (the painter is scaled to the size asked for); `ink` is
// the colour of outlines and dark marks.
using IconDrawing = std::function<void(QPainter& painter, const QColor& ink)>;

// One command's entry in a program's table.
struct ToolPicture {
    const char* themeName = nullptr;  // the freedesktop name; nullptr: always drawn
    IconDrawing draw;
};

// The drawn picture.
QIcon DrawnIcon(IconDrawing draw);

// The command's icon: the user's theme's picture when the theme has `themeName` and its picture
// shows something at kToolBarIconSize, else the drawing. The icon's name() is the theme name
// when the theme's picture is used, else empty.
QIcon ToolIcon(const ToolPicture& picture);

// How every icon of the engine looks disabled: each pixel grey, at a quarter of its opacity.
QImage DisabledLook(const QImage& picture);

}  // namespace platform::app
