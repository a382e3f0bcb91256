/*
 * Tests the program view first, so its focus wins over a current detail window.
 */
#include "workbench/ui/EditRouting.h"

TEditTarget RouteEditKey(const TIdleInput& state)
{
    if (state.EditFocus == 1) {
        return TEditTarget::ProgramView;
    }
    if (DetailWindowIsCurrent(state)) {
        return TEditTarget::DetailWindow;
    }
    return TEditTarget::None;
}
