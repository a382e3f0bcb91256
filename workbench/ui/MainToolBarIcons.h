#pragma once

// The pictures of the main window's tool bar, from the suite's icon engine
// (platform/app/IconTheme.h): the user's icon theme's icon for a standard command (new, open,
// save, the clipboard, closing windows) where the theme really draws it, our own drawing for the
// program's own commands and wherever the theme cannot draw one.

#include <QIcon>
#include <QString>

// The icon of a tool-bar command by its action's name ("mNew", "mTransfer", ...); a null icon
// for a command that has no tool-bar button.
QIcon MainToolBarIcon(const char* command);

// The freedesktop name the command's icon is taken by from the theme; empty for the commands
// that are always drawn and for those without a tool-bar button.
QString MainToolBarThemeName(const char* command);
