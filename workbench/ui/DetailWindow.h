#pragma once

// What the main window needs of a symbol detail window beyond the model's TDetailFormHandle: its
// framed window inside the detail area (for the overview, the activation and the maximised
// state), and the shared edit keys. Detail windows of the window layer implement these next to
// TDetailFormHandle; a handle that does not is left out of the overview and gets no keys.

#include "workbench/config/MainFormModel.h"
#include "workbench/ui/EditRouting.h"

class QMdiSubWindow;

class TDetailWindowWidget {
public:
    virtual ~TDetailWindowWidget() = default;
    // The framed window in the detail area's panel; null once it is gone.
    virtual QMdiSubWindow* FrameWindow() const = 0;
    // The window covers the visible part of the detail area (maximised within it).
    virtual bool IsMaximized() const = 0;
};

class TDetailEditKeys {
public:
    virtual ~TDetailEditKeys() = default;
    // Cut, Copy, Paste or Delete for the window's symbol.
    virtual void EditKey(TEditKey key) = 0;
};
