#pragma once

// The drawing surface of a symbol's detail sheet as the symbol sees it. The detail window
// implements it next to TDetailFormHandle; the symbol reaches it through its window and never
// through a widget. The page of a paged window is the handle's DisplayMode.

namespace platform::ui {
class Canvas;
}

class TDetailSheetView {
public:
    virtual ~TDetailSheetView() = default;

    // The width of the sheet's client area in pixels; the three columns share it.
    virtual int SheetClientWidth() const = 0;
    // The canvas in the detail font: the one the window paints on while it paints (its origin at
    // (0, -scroll position)), else one that only measures text.
    virtual platform::ui::Canvas& SheetCanvas() = 0;
    // The height the drawing needs (H + 10); the window scrolls over it.
    virtual void SetSheetHeight(int height) = 0;
};
