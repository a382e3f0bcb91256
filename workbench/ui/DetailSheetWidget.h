#pragma once

// The sheet of a symbol's detail window: it paints the symbol's detail sheet (inputs, body,
// outputs, symbol parameters) in the project's detail font, scrolls over it vertically and turns a
// mouse press into a selection of the field under the pointer.

#include "platform/ui/Canvas.h"
#include "workbench/symbols/DetailSheetView.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <functional>
#include <memory>

class CLogicModule_T;

namespace platform::ui {
class QtCanvas;
}

class TDetailSheetWidget final : public QAbstractScrollArea, public TDetailSheetView {
    Q_OBJECT

public:
    // The symbol went before the window: the sheet draws nothing of it from now on.
    void ForgetSymbol() { m_Symbol = nullptr; }
    // Without a symbol the sheet stays white.
    explicit TDetailSheetWidget(CLogicModule_T* symbol, QWidget* parent = nullptr);
    ~TDetailSheetWidget() override;

    // The font the symbol's sheet is drawn in: the project's detail font; an empty font name means
    // the application's default font family.
    static platform::ui::CanvasFont DetailFont(const CLogicModule_T* symbol);

    int SheetClientWidth() const override;
    // While painting the painter's canvas; otherwise a canvas that measures in the detail font.
    platform::ui::Canvas& SheetCanvas() override;
    void SetSheetHeight(int height) override;

    // The sheet height the last paint reported, and the sheet's row at the top of the view.
    int SheetHeight() const { return m_SheetHeight; }
    int ScrollPosition() const;

    // Drawn over the sheet after the symbol, on the same canvas in sheet coordinates (the detail
    // window's drop highlight).
    void SetOverlayPainter(std::function<void(platform::ui::Canvas&)> painter)
    {
        m_OverlayPainter = std::move(painter);
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A tooltip over the middle column shows the whole label of the input or output there.
    bool viewportEvent(QEvent* event) override;

private:
    void UpdateScrollRange();

    CLogicModule_T* m_Symbol;                       // not owned: the symbol owns this sheet's window
    platform::ui::Canvas* m_PaintCanvas = nullptr;  // set only inside paintEvent
    QImage m_MeasureImage;
    std::unique_ptr<platform::ui::QtCanvas> m_MeasureCanvas;
    int m_SheetHeight = 0;
    std::function<void(platform::ui::Canvas&)> m_OverlayPainter;
};
