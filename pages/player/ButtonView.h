#pragma once

// What a run-time button needs of the player view: the view takes the button's edges (and
// turns them into packets), holds the lock groups of what it shows, and repaints. The view
// registers itself as the active one; without an active view edges go nowhere.

#include "pages/player/LockGroups.h"

#include <cstdint>

namespace pages::player {

class CDFCButton;

class IButtonView {
public:
    // One edge of the button: down 1 pressed or latched on, 0 released or latched off.
    virtual void OnButtonEvent(std::uint8_t down, CDFCButton& button) = 0;
    // The lock groups of the shown page and sub-pages.
    virtual LockGroupList& GetLockGroups() = 0;
    // Repaints the view without erasing its background.
    virtual void InvalidateView() = 0;

protected:
    ~IButtonView() = default;
};

// The view that receives edges; null when none.
IButtonView* GetActiveView();
void SetActiveView(IButtonView* view);

}  // namespace pages::player
