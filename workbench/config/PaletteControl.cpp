/*
 * Keeps pages and their page control linked in both directions and lays out the active page's
 * buttons. A page joins or leaves through SetPageControl, which calls the control's Attach and
 * Detach; these update the list, the page's back pointer and the active index together, then
 * report the change. Either side may be destroyed first, since each destructor undoes the link.
 */
#include "workbench/config/PaletteControl.h"

#include <algorithm>
#include <cstddef>
#include <utility>

TPalettePage::TPalettePage(std::string caption) : Caption(std::move(caption)) {}

TPalettePage::~TPalettePage()
{
    SetPageControl(nullptr);
}

// Leaving comes before joining, so passing the present control moves the page to the end of its
// list.
void TPalettePage::SetPageControl(TPaletteControl* control)
{
    if (m_PageControl != nullptr) {
        m_PageControl->Detach(*this);
    }
    if (control != nullptr) {
        control->Attach(*this);
    }
}

TPaletteControl::~TPaletteControl()
{
    // Without this a page destroyed later would call Detach on a control that is gone.
    for (TPalettePage* page : m_Pages) {
        page->m_PageControl = nullptr;
    }
}

TPalettePage* TPaletteControl::ActivePage() const
{
    return m_ActivePage >= 0 && m_ActivePage < PageCount() ? m_Pages[static_cast<std::size_t>(m_ActivePage)] : nullptr;
}

void TPaletteControl::SetActivePageIndex(int index)
{
    if (index < 0 || index >= PageCount() || index == m_ActivePage) {
        return;
    }
    m_ActivePage = index;
    Changed();
}

void TPaletteControl::Attach(TPalettePage& page)
{
    m_Pages.push_back(&page);
    page.m_PageControl = this;
    if (m_ActivePage < 0) {
        m_ActivePage = 0;
    }
    Changed();
}

void TPaletteControl::Detach(TPalettePage& page)
{
    const auto it = std::find(m_Pages.begin(), m_Pages.end(), &page);
    if (it == m_Pages.end()) {
        return;
    }
    const int index = static_cast<int>(it - m_Pages.begin());
    m_Pages.erase(it);
    page.m_PageControl = nullptr;
    if (m_Pages.empty()) {
        m_ActivePage = -1;
    } else if (index == m_ActivePage) {
        // With pages A, B, C and C active, removing A lowers the index from 2 to 1 and C stays
        // active; removing C makes A active.
        m_ActivePage = 0;
    } else if (index < m_ActivePage) {
        --m_ActivePage;
    }
    Changed();
}

void TPaletteControl::Changed()
{
    if (OnChanged) {
        OnChanged();
    }
}

void LayOutPalette(TPaletteControl& control, int heightSlack)
{
    constexpr int kCell = 65;
    constexpr int kScrollBarRoom = 16;
    // Width 205 gives 3 columns and 205 again; 221, with scroll bar room, also gives 3, so
    // repeated layouts do not widen the palette.
    const int columns = std::max(control.Width / kCell, 1);
    control.Width = columns * kCell + 10;
    if (TPalettePage* page = control.ActivePage()) {
        const std::vector<std::unique_ptr<TPaletteButton>>& buttons = page->Box.Buttons;
        const int count = static_cast<int>(buttons.size());
        const int rows = count <= 1 ? 0 : (count - 1) / columns;
        if (page->Box.Height < rows * kCell + heightSlack) {
            control.Width += kScrollBarRoom;
        }
        for (int i = 0; i < count; ++i) {
            TPaletteButton& button = *buttons[static_cast<std::size_t>(i)];
            button.Left = (i % columns) * kCell + 1;
            button.Top = (i / columns) * kCell + 1;
        }
    }
    control.Changed();
}
