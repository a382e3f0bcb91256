#pragma once

// The pictures of Quendral's lists that no library, definition or device names: drawn in the
// style of the palette pictures (48 x 48 on the transparent grey).

#include <QImage>

namespace qdata {

// Image 5: the routing view's marker on the row of the input or output it was opened from.
inline constexpr int kRoutingOriginImage = 5;
QImage RoutingOriginMarker();

}  // namespace qdata
