#pragma once

// What the main window needs of a symbol detail window beyond the model's TDetailFormHandle: its
// framed window inside the detail area (for the overview, the activation and the maximised
// state), and the shared edit keys. Detail windows of the window layer implement these next to
// TDetailFormHandle; a handle that does not is left out of the overview and gets no keys.

#include "workbench/config/MainFormModel.h"
#include "workbench/ui/EditRouting.h"

#include <QPointer>

class QMdiSubWindow;
class TMainForm;

class TDetailWindowWidget {
public:
    virtual ~TDetailWindowWidget() = default;
    // The framed window in the detail area's panel; null once it is gone.
    virtual QMdiSubWindow* FrameWindow() const = 0;
};

class TDetailEditKeys {
public:
    virtual ~TDetailEditKeys() = default;
    // Cut, Copy, Paste or Delete for the window's symbol.
    virtual void EditKey(TEditKey key) = 0;
};

// The detail window the main window makes until the symbol's own detail view is built: a framed,
// empty window in the detail area with the symbol's caption. Closing hides it; it goes with its
// handle (the symbol owns the handle), or with the main window, whichever comes first.
class TDetailAreaWindow final : public TDetailFormHandle, public TDetailWindowWidget {
public:
    TDetailAreaWindow(TMainForm& form, TDetailFormKind kind);
    ~TDetailAreaWindow() override;

    void SetCaption(const std::string& caption) override;
    void Show() override;
    void RestoreNormal() override;
    void MoveTo(int left, int top) override;
    void Close() override;
    int DisplayMode() const override { return 0; }
    void HideToolButton(int button) override;

    QMdiSubWindow* FrameWindow() const override { return m_Window.data(); }

private:
    QPointer<TMainForm> m_Form;
    QPointer<QMdiSubWindow> m_Window;
};
