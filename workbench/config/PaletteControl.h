#pragma once

// The library palettes as data: a page control (DevLibPageControl, SymLibPageControl) shows
// pages, each page a scroll box of picture buttons, one button per library item. The library
// tree's manager (CTreeMgr_T) makes and owns the pages; the page control only lists them. The
// window layer shows the pages and buttons and keeps the sizes it lays out in step.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace platform::ui {
class TreeNode;
}

class TPaletteControl;

void LayOutPalette(TPaletteControl& control, int heightSlack);

// One picture button of a palette page.
struct TPaletteButton {
    int Left = 0;
    int Top = 1;
    int Width = 64;
    int Height = 64;
    std::string Caption;
    std::string Hint;
    // Where the picture was looked for, and the picture itself (null when the file is missing or
    // unreadable).
    std::string PicturePath;
    std::shared_ptr<const QImage> Picture;
    // Pixels of this colour (0x00RRGGBB) are shown transparent.
    std::uint32_t TransparentColor = 0x646464;
    // Where the caption is drawn inside the button; a place outside the button hides it.
    int CaptionLeft = 200;
    int CaptionTop = 200;
    // The button can be dragged at once (no drag start of its own).
    bool DragAutomatic = true;
    // The library tree node made from the same record (not owned; it lives as long as the button).
    platform::ui::TreeNode* Node = nullptr;
};

// The scroll box that fills a page and holds its buttons.
struct TPaletteBox {
    bool SingleBorder = true;
    // The box's client height, kept by the window layer.
    int Height = 0;
    std::vector<std::unique_ptr<TPaletteButton>> Buttons;
};

// One page (tab sheet) of a palette. While it lives it is listed by the page control it was
// added to.
class TPalettePage {
public:
    explicit TPalettePage(std::string caption);
    TPalettePage(const TPalettePage&) = delete;
    TPalettePage& operator=(const TPalettePage&) = delete;
    // Takes the page out of its page control.
    ~TPalettePage();

    std::string Caption;
    int ImageIndex = 0;
    TPaletteBox Box;

    // The page control that lists the page; null when none.
    TPaletteControl* PageControl() const { return m_PageControl; }
    // Moves the page to the end of that control's pages (null: to none).
    void SetPageControl(TPaletteControl* control);

private:
    friend class TPaletteControl;
    TPaletteControl* m_PageControl = nullptr;
};

// A palette page control: the pages it shows (not owned) and which one is active.
class TPaletteControl {
public:
    TPaletteControl() = default;
    TPaletteControl(const TPaletteControl&) = delete;
    TPaletteControl& operator=(const TPaletteControl&) = delete;
    // The pages that still live forget the control.
    ~TPaletteControl();

    // The control's width in pixels (the main window makes both palettes 205 wide).
    int Width = 205;

    const std::vector<TPalettePage*>& Pages() const { return m_Pages; }
    int PageCount() const { return static_cast<int>(m_Pages.size()); }
    // -1 when there is no page. The first page added becomes active; when the active page goes,
    // the first remaining one does.
    int ActivePageIndex() const { return m_ActivePage; }
    TPalettePage* ActivePage() const;
    // An index out of range is ignored.
    void SetActivePageIndex(int index);

    // Told after pages came or went, the active page changed or the buttons were laid out.
    std::function<void()> OnChanged;

private:
    friend class TPalettePage;
    friend void LayOutPalette(TPaletteControl& control, int heightSlack);
    void Attach(TPalettePage& page);
    void Detach(TPalettePage& page);
    void Changed();

    std::vector<TPalettePage*> m_Pages;  // not owned: each page attaches and detaches itself
    int m_ActivePage = -1;
};

// Lays out the buttons of the active page in cells 65 pixels square: columns = width / 65 (at
// least 1), the width becomes columns x 65 + 10, plus 16 for a scroll bar when the box is lower
// than rows x 65 + `heightSlack` (rows = (buttons - 1) / columns); button i goes to
// ((i mod columns) x 65 + 1, (i div columns) x 65 + 1).
void LayOutPalette(TPaletteControl& control, int heightSlack = 0);
