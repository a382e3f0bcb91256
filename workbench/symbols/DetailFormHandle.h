#pragma once

#include <string>

// A symbol's detail window as the model sees it. The window layer implements it; the symbol owns
// its window.
class TDetailFormHandle {
public:
    virtual ~TDetailFormHandle() = default;

    virtual void SetCaption(const std::string& caption) = 0;
    virtual void Show() = 0;
    // Back to the normal window state (from minimised or maximised).
    virtual void RestoreNormal() = 0;
    // Places the window inside the detail area.
    virtual void MoveTo(int left, int top) = 0;
    virtual void Close() = 0;
    // The display mode of the paged window (0, 1 or 2); 0 for the plain window.
    virtual int DisplayMode() const = 0;
    // Hides tool button 1, 2 or 3 of the paged window.
    virtual void HideToolButton(int button) = 0;
};

// Plain: the ordinary detail window. Paged: the window of device symbols whose fields are shown
// page by page (its display mode starts at 0).
enum class TDetailFormKind { Plain, Paged };
