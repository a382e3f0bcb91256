#pragma once

// Text colours that read on the skin's background: a colour the project or a widget asks for is
// kept while it stands out from the background; on a background it does not stand out from (a
// black text on the dark skin) the skin's own text colour is used.

#include <QColor>
#include <QPalette>

namespace pages::designer {

// The contrast ratio of two colours (1 equal to 21 black on white), as contrast rules measure it.
double Contrast(const QColor& a, const QColor& b);

// `wanted` when it reads on the palette's base (the background of trees, lists and edits),
// otherwise the palette's text colour.
QColor ReadableTextColor(const QColor& wanted, const QPalette& palette);

}  // namespace pages::designer
