#pragma once

// What the main window needs of a symbol detail window beyond the model's TDetailFormHandle: its
// framed window inside the detail area (for the overview, the activation and the maximised
// state), and the shared edit keys. Detail windows of the window layer implement these next to
// TDetailFormHandle; a handle that does not is left out of the overview and gets no keys.

#include "workbench/config/MainFormModel.h"
#include "workbench/symbols/DetailSheetView.h"
#include "workbench/ui/DetailSheetWidget.h"
#include "workbench/ui/EditRouting.h"

#include <QImage>
#include <QPointer>

#include <memory>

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

// The detail window the main window makes until the symbol's own detail view is built: a framed
// window in the detail area with the symbol's caption, showing the symbol's detail sheet. Closing
// hides it; it goes with its handle (the symbol owns the handle), or with the main window,
// whichever comes first.
class TDetailAreaWindow final : public TDetailFormHandle, public TDetailWindowWidget, public TDetailSheetView {
public:
    TDetailAreaWindow(TMainForm& form, CLogicModule_T& symbol, TDetailFormKind kind);
    // A window without a symbol: its sheet stays white.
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

    // The sheet, through the window's sheet widget (once the main window is gone: width 0 and a
    // canvas that only measures).
    int SheetClientWidth() const override;
    platform::ui::Canvas& SheetCanvas() override;
    void SetSheetHeight(int height) override;

    // The sheet widget in the window's content; null once it is gone.
    TDetailSheetWidget* Sheet() const { return m_Sheet.data(); }

private:
    QPointer<TMainForm> m_Form;
    QPointer<QMdiSubWindow> m_Window;
    QPointer<TDetailSheetWidget> m_Sheet;
    std::unique_ptr<QImage> m_FallbackImage;
    std::unique_ptr<platform::ui::Canvas> m_FallbackCanvas;
};
