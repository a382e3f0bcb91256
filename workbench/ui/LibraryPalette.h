#pragma once

// A library palette (the device palette, the symbol palette) shown through Qt: the page selector
// above, and below it the button box of the active page with one picture button per library item,
// placed where the palette model's layout put them. The widget follows its palette model
// (TPaletteControl) whenever the model tells of a change, and takes the width the layout gives
// the model. A drag from a button carries the item (TLibraryDragData) of the library tree behind
// the palette.

#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;
class TLibraryDragData;
class TLibraryTreeView;
class TPageSelector;
class TPaletteButtonWidget;
class TPaletteControl;
class TPalettePage;
struct TPaletteButton;

class TLibraryPalette final : public QWidget {
    Q_OBJECT

public:
    using DragRunner = std::function<void(TLibraryDragData* data)>;

    // The palette model and the library tree must outlive the widget.
    TLibraryPalette(TPaletteControl& control, TLibraryTreeView& tree, QWidget* parent = nullptr);
    ~TLibraryPalette() override;

    TPaletteControl& Control() const { return m_Control; }
    TLibraryTreeView& Tree() const { return m_Tree; }
    TPageSelector* PageSelector() const { return m_PageSelector; }
    // The scroll box that holds the active page's buttons.
    QScrollArea* ButtonBox() const { return m_Box; }
    // The widgets of the active page's buttons, in the page's order.
    const std::vector<TPaletteButtonWidget*>& ButtonWidgets() const { return m_Buttons; }

    // Brings tabs, buttons, their places and the widget's width in line with the model.
    void SyncWithModel();
    // The model's box heights follow the button box's visible height.
    void TakeBoxHeight();

    // Starts dragging the button's item (the drag runner, or a Qt drag by default).
    void StartDrag(const TPaletteButton& button);
    // Runs a drag of the data (the runner takes it).
    void RunDrag(TLibraryDragData* data);
    // Replaces the way a drag runs (the data is the runner's to keep or delete).
    void SetDragRunner(DragRunner runner);

    // Told when the user chose another page (after the model's active page changed).
    std::function<void(TPaletteControl& control)> OnPageChange;
    // Told when the mouse moves over a button.
    std::function<void(const TPaletteButton& button)> OnButtonMouseMove;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RebuildButtons(TPalettePage* page);
    void FollowWidth();

    TPaletteControl& m_Control;
    TLibraryTreeView& m_Tree;
    TPageSelector* m_PageSelector;
    QScrollArea* m_Box;
    QWidget* m_BoxContent;
    std::vector<TPaletteButtonWidget*> m_Buttons;  // not owned: children of m_BoxContent
    TPalettePage* m_ShownPage = nullptr;
    std::vector<const TPaletteButton*> m_ShownButtons;  // not owned: m_ShownPage's
    DragRunner m_DragRunner;
    bool m_Syncing = false;
};
