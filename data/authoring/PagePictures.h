#pragma once

// What Wispel and Tobrel ship beside their programs: the pictures their dialogs and the video
// area draw from the program folder's "image/" folder, and the user guide that Help Document
// opens ("help.pdf"). The pictures are drawn here; the guide is printed from its HTML text.

#include "data/authoring/DataFiles.h"

#include <QSize>

#include <string>
#include <vector>

namespace qdata {

struct PagePictureSpec {
    const char* path;  // inside the program folder, e.g. "image/video.png"
    QSize size;
};

// Every picture with the size it is drawn in: the rename warning and the transfer dialog's
// WiFi and USB pictures 48 x 48, the stamp 64 x 64, the New Form picture 160 x 120, the New
// Project picture 200 x 140 and the video area's placeholder 320 x 240.
const std::vector<PagePictureSpec>& PagePictureSpecs();

// The pictures themselves, one per entry of PagePictureSpecs, in that order. Drawing text
// needs a Qt GUI application.
std::vector<Picture> PagePictures();

// The guide's file name inside the program folder.
inline constexpr const char* kHelpDocument = "help.pdf";

// Writes each picture as PNG below `folder` (making "image/"); false when one cannot be written.
bool WritePngPictures(const std::string& folder, const std::vector<Picture>& pictures);

// Prints the guide's HTML text to a PDF file at `path` (A4, our own layout); false on failure.
bool WriteGuidePdf(const std::string& html, const std::string& path);

}  // namespace qdata
