#pragma once

// What the project file needs of a symbol's detail window besides TDetailFormHandle: whether the
// window is shown, and its place. A window that does not offer it is saved as not visible.

// The place of a detail window as the project file keeps it. Top and Left are the window's top and
// left edges in the client coordinates of the main window's panel that holds the detail area, plus
// the detail frame's vertical (horizontal) scroll position, minus 3; Width and Height are the
// window's outer size.
struct TDetailFormBounds {
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
};

class TDetailFormPlacement {
public:
    virtual ~TDetailFormPlacement() = default;

    // The window is shown.
    virtual bool IsShowing() const = 0;
    // The window's place in the form the project file keeps (see TDetailFormBounds).
    virtual TDetailFormBounds SavedBounds() const = 0;
    // Sets the width, the height, the top and the left edge, in that order and as they stand, and
    // then makes the window a child of the main window's frame of detail windows.
    virtual void ApplySavedBounds(const TDetailFormBounds& bounds) = 0;
};
