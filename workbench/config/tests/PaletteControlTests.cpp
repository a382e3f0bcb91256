// The palette page control: which pages it lists and which is active, and the layout of the
// active page's buttons.

#include "workbench/config/PaletteControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

std::unique_ptr<TPalettePage> PageWithButtons(int count)
{
    auto page = std::make_unique<TPalettePage>("Page");
    for (int i = 0; i < count; ++i) {
        page->Box.Buttons.push_back(std::make_unique<TPaletteButton>());
    }
    return page;
}

TEST(PaletteControl, LayoutFillsColumnsOf65AndLeavesRoomForAScrollBar)
{
    const struct {
        int width, buttons, boxHeight, heightSlack;
        int expectedWidth;
    } cases[] = {
        // 200 wide: 3 columns, width 205; 7 buttons make 2 rows beyond the first.
        {200, 7, 130, 0, 205},
        {200, 7, 129, 0, 221},
        {200, 7, 140, 10, 205},
        {200, 7, 139, 10, 221},
        // Less than one cell still gives one column.
        {30, 3, 0, 0, 75 + 16},
        {30, 1, 0, 0, 75},
        // An empty page keeps columns x 65 + 10.
        {200, 0, 0, 0, 205},
        {205, 3, 0, 0, 205},
        {400, 12, 65, 0, 400},
        {400, 13, 65, 0, 416},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.buttons << " buttons, box " << c.boxHeight
                                        << " high, slack " << c.heightSlack);
        TPaletteControl control;
        control.Width = c.width;
        auto page = PageWithButtons(c.buttons);
        page->Box.Height = c.boxHeight;
        page->SetPageControl(&control);
        LayOutPalette(control, c.heightSlack);
        EXPECT_EQ(control.Width, c.expectedWidth);
    }
}

TEST(PaletteControl, LayoutPlacesTheActivePagesButtonsRowByRow)
{
    TPaletteControl control;
    control.Width = 200;
    auto first = PageWithButtons(7);
    auto second = PageWithButtons(2);
    first->SetPageControl(&control);
    second->SetPageControl(&control);
    int changes = 0;
    control.OnChanged = [&changes] { ++changes; };
    LayOutPalette(control);
    EXPECT_EQ(changes, 1);
    const std::vector<std::pair<int, int>> expected = {{1, 1},   {66, 1},   {131, 1}, {1, 66},
                                                       {66, 66}, {131, 66}, {1, 131}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(first->Box.Buttons[i]->Left, expected[i].first) << i;
        EXPECT_EQ(first->Box.Buttons[i]->Top, expected[i].second) << i;
    }
    // The other page is not touched.
    EXPECT_EQ(second->Box.Buttons[1]->Left, 0);
    control.SetActivePageIndex(1);
    LayOutPalette(control);
    EXPECT_EQ(second->Box.Buttons[1]->Left, 66);
}

TEST(PaletteControl, PagesComeAndGoWithTheActivePageKeptValid)
{
    TPaletteControl control;
    EXPECT_EQ(control.ActivePage(), nullptr);
    auto a = PageWithButtons(0);
    auto b = PageWithButtons(0);
    auto c = PageWithButtons(0);
    a->SetPageControl(&control);
    EXPECT_EQ(control.ActivePage(), a.get());
    b->SetPageControl(&control);
    c->SetPageControl(&control);
    EXPECT_EQ(control.Pages(), (std::vector<TPalettePage*>{a.get(), b.get(), c.get()}));

    control.SetActivePageIndex(2);
    control.SetActivePageIndex(7);  // out of range: ignored
    EXPECT_EQ(control.ActivePage(), c.get());
    a.reset();  // a page before the active one goes
    EXPECT_EQ(control.ActivePage(), c.get());
    EXPECT_EQ(control.ActivePageIndex(), 1);
    c.reset();  // the active page goes: the first remaining one is active
    EXPECT_EQ(control.ActivePage(), b.get());
    b.reset();
    EXPECT_EQ(control.ActivePageIndex(), -1);
    EXPECT_EQ(control.PageCount(), 0);
}

TEST(PaletteControl, PagesOutliveTheirControlSafely)
{
    auto page = PageWithButtons(1);
    {
        TPaletteControl control;
        page->SetPageControl(&control);
        EXPECT_EQ(page->PageControl(), &control);
    }
    EXPECT_EQ(page->PageControl(), nullptr);
    page.reset();
}

}  // namespace
