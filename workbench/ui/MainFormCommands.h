#pragma once

// The main window's command table: every action with its caption, shortcut, menu and tool-bar
// button. Live commands get their handler from the window; inert ones carry their caption and
// shortcut only and do nothing when chosen.

#include <span>

enum class TCommandMenu { None, File, Edit, View, Project, Tools, Window, Help };

struct TCommandSpec {
    const char* Name;  // the action's object name
    const char* Caption;
    const char* Shortcut;    // key sequence in portable text form; "" for none
    TCommandMenu Menu;       // None: the action lives on the window only (its shortcut still works)
    const char* ButtonName;  // its tool-bar button, or nullptr
    bool Checkable;
    bool Inert;
};

std::span<const TCommandSpec> MainFormCommands();

// The action names of the main tool bar in order; nullptr marks a separator.
std::span<const char* const> MainToolBarLayout();
