#pragma once

// The pictures a page is drawn with (a button's faces and icon, a page's or a picture widget's
// background), read from the files the project names. A project folder is often one the whole
// team may write: there a picture may have been replaced by another member's link to a file only
// the user may read, which the save would then draw into the exported pictures, where the team
// can read it. So a picture file is read by the file layer's reader (platform/file/FileReader.h):
// such a link is not followed and the picture counts as missing, with the reason; the user's own
// files and links are read as before. The file is opened once and decoded as an image reader given
// the file's path decodes it (the format its suffix names first, then the one its content shows).

#include "platform/ui/Canvas.h"

#include <QImage>

#include <cstddef>
#include <string>

namespace pages::model {

// The largest picture file read, to be drawn or to be copied into the project: the largest picture
// a canvas draws (MaxPicturePixels at 32 bits a pixel) stored without compression, with room for
// the file's header and notes. Past it the file is not read at all ("File too large"), so that a
// file chosen by mistake (a disk image, a device's endless bytes) cannot fill the memory.
inline constexpr std::size_t MaxPictureFileBytes =
    static_cast<std::size_t>(platform::ui::MaxPicturePixels) * 4 + (std::size_t{1} << 20);

// The picture in the file `path`, as the image reader gives it by default; null when the file
// cannot be read (then `reason`, when given, says why) or its bytes give no picture (then `reason`
// is empty and `pictureReason`, when given, says why: not a picture, too large to draw, damaged).
// `onlyTheUsers`, when given, tells whether the file read is one only the user may read
// (platform::file::OnlyTheUserMayReadOpened: by the whole road of the file where it really stands,
// and hers alone where that road cannot be told): what is drawn from it must not
// become a picture others may read (an exported picture is then written for her alone).
QImage ReadPictureFile(const std::string& path, std::string* reason = nullptr, std::string* pictureReason = nullptr,
                       bool* onlyTheUsers = nullptr);

// The same, as the picture is stored: no turn by an orientation the file records.
QImage ReadPictureAsStored(const std::string& path, std::string* reason = nullptr, std::string* pictureReason = nullptr,
                           bool* onlyTheUsers = nullptr);

// A button's face or icon, or a page's picture, as it is drawn: read as stored (bit depth and alpha
// kept, a 32-bit picture with alpha in ARGB32); null for an empty path (both reasons empty) and as
// ReadPictureAsStored otherwise.
QImage ReadPictureToDraw(const std::string& path, std::string* reason = nullptr, std::string* pictureReason = nullptr,
                         bool* onlyTheUsers = nullptr);

}  // namespace pages::model
