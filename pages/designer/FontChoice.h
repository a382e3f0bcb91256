#pragma once

// A button's font record and the font dialogs that edit it. The dialogs show the record as a
// Qt font, which the machine may resolve to another face (a face it lacks shows as its
// substitute) and another size unit (points); only what the user changed in the dialog goes
// back into the record, so an OK that changes nothing keeps every byte of it.

#include "pages/model/LogFont.h"

#include <QFont>

namespace pages::designer {

// The font a dialog starts from: the record's face, weight, italic, underline and strike-out,
// and the size of a character `pixelHeight` pixels high, in points of a 96-dot-per-inch screen.
QFont DialogStartFont(const model::LogFont& record, int pixelHeight);

// The record after a font dialog: `shown` is the font the dialog showed at its start (as the
// dialog resolved it), `chosen` the one it was closed with. Each field the user changed (face,
// size, bold, italic, underline, strike-out) takes the chosen value; the others stay.
model::LogFont ApplyDialogFont(const model::LogFont& record, const QFont& shown, const QFont& chosen);

}  // namespace pages::designer
