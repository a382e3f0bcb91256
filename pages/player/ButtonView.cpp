/*
 * Keeps one active view pointer, without owning it, in a function-local static that starts null.
 */
#include "pages/player/ButtonView.h"

namespace pages::player {

namespace {

IButtonView*& ActiveView()
{
    static IButtonView* view = nullptr;
    return view;
}

}  // namespace

IButtonView* GetActiveView()
{
    return ActiveView();
}

void SetActiveView(IButtonView* view)
{
    ActiveView() = view;
}

}  // namespace pages::player
