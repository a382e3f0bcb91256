#pragma once

class QWidget;

namespace platform::ui {

// Keeps a shown top-level window's frame on its screen's available area: a window larger than
// the area leaves room for is made smaller (never below its minimum size), then the window is
// moved so that its frame lies inside. Placed by its client area only, a window near the
// screen's edge would have its frame stand over it.
void KeepFrameOnScreen(QWidget& window);

}  // namespace platform::ui
