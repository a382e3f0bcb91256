#pragma once

// The pictures of Gorvath's toolbar, from the suite's icon engine (platform/app/IconTheme.h):
// the user's icon theme's icon for a command that has a freedesktop name, our own drawing for
// the others and wherever the theme has none.

#include <QIcon>
#include <QString>

namespace ircodes::ui {

// The icon of a toolbar command by its action's object name ("mNew", "mLearn", ...); never null.
QIcon ToolBarIcon(const QString& command);

// The freedesktop name the command's icon is taken by from the theme; empty for the commands
// that have none and are always drawn.
QString ToolBarThemeName(const QString& command);

}  // namespace ircodes::ui
