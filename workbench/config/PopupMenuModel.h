#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// A popup menu of the main window as the model sees it: items with caption, tag and visibility,
// each with the click handler the model installs before it pops the menu up. The window layer
// shows the menu when told (OnPopup) and reports the chosen item (Click).
struct TMenuItem {
    using ClickHandler = std::function<void(const TMenuItem& sender)>;

    std::string Caption;
    int Tag = 0;
    bool Visible = true;
    ClickHandler OnClick;
};

class TPopupMenu {
public:
    std::vector<TMenuItem> Items;

    // Shows the menu at a point in client coordinates of the window that owns it (the window
    // layer converts it to the screen).
    std::function<void(int x, int y)> OnPopup;

    // Pops the menu up at (x, y).
    void Popup(int x, int y)
    {
        if (OnPopup) {
            OnPopup(x, y);
        }
    }

    // The user chose the item at `index`: its handler runs with the item as sender. The menu has
    // closed with that: every item forgets its handler, so that a handler bound to an object that
    // the command deleted is never called again; the next popup installs new ones. An index out
    // of range or a hidden item does nothing.
    void Click(std::size_t index)
    {
        if (index >= Items.size() || !Items[index].Visible) {
            return;
        }
        const TMenuItem sender = Items[index];
        for (TMenuItem& item : Items) {
            item.OnClick = nullptr;
        }
        if (sender.OnClick) {
            sender.OnClick(sender);
        }
    }
};
