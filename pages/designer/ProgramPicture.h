#pragma once

// A picture from the program folder's "image/" folder shown in a dialog: a label of a fixed
// size with the picture stretched into it, left empty when the file is missing.

#include <QLabel>
#include <QSize>

namespace pages::designer {

// The label is named `controlName` (the dialog's control id) so that tests find it.
QLabel* ProgramPictureLabel(const char* fileName, QSize size, const char* controlName, QWidget* parent);

}  // namespace pages::designer
