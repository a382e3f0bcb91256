#pragma once

// Bounds of what a symbol definition may declare. A definition beyond them is refused like an
// unreadable one: its numbers size the position lists.

// Every StartPos (of an input or output section, or of a parameter section) lies below this.
inline constexpr int kMaxDefinitionPosition = 1024;
// MaxCount of a section or a parameter description lies in 0 .. this.
inline constexpr int kMaxDefinitionCount = 1024;
