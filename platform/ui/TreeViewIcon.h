#pragma once

#include <QIcon>

namespace platform::ui {

// One icon for a tree node that shows `normal` and, while the node is selected (the view
// draws it in QIcon::Selected mode), `selected`, as the tree's image and selected-image
// indexes ask. Each image is drawn as it is: the selected one is not tinted. A null
// `selected` shows `normal` in both states; a null `normal` gives a null icon.
QIcon TreeViewNodeIcon(const QIcon& normal, const QIcon& selected);

}  // namespace platform::ui
