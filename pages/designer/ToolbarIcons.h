#pragma once

// The pictures of the designer's commands on the toolbars and in the menus, from the suite's
// icon engine (platform/app/IconTheme.h). The commands that every desktop knows (new, open,
// save, clipboard, undo, zoom, left and right alignment) take the picture of the user's icon
// theme; the designer's own commands (the widget tools, the click modes, the previews, the
// simulator, the other layout commands) have pictures drawn here. A command whose theme picture
// is missing gets a drawn one too, so every command with a toolbar button has a picture even
// where no icon theme is installed.

#include <QIcon>

namespace pages::designer {

// The freedesktop icon name the command takes from the theme; null for a drawn picture.
const char* CommandIconName(int id);
// The command's picture; a null icon for a command that has no toolbar button.
QIcon CommandIcon(int id);
// The drawn picture of the command (also the stand-in for a missing theme picture); a null
// icon for a command that has no toolbar button.
QIcon DrawnCommandIcon(int id);

}  // namespace pages::designer
