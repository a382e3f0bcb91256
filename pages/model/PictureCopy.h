#pragma once

// Copying a picture the user chose into the project's picture folder ("Resouce_img/"), the
// one way every widget does it:
// - a file chosen from the picture folder itself is used where it is, not copied;
// - a file of the chosen name with the same bytes is reused;
// - a file of that name with other bytes is left alone and the copy gets a free name
//   ("name_1.png", "name_2.png", ...);
// - a picture folder that is a link (to another folder, or to nowhere) takes no copy: the copy
//   is refused, as one that cannot be made;
// - the chosen file is read by the file layer's reader (platform/file/FileReader.h), at most
//   MaxPictureFileBytes: another member's link in a folder the team may write is not followed,
//   and a named pipe, a device or a file larger than any picture is not read; the box then
//   gives the reader's reason;
// - a picture only the user may read (platform::file::OnlyTheUserMayReadOpened, judged on the file
//   opened; one that only its road keeps from others counts only where others may reach the
//   picture folder) is copied for her alone (0600); any other takes the ordinary mode;
// - a copy that cannot be made is reported in a message box and gives nullopt, so the
//   widget keeps its old reference.

#include <optional>
#include <string>

namespace pages::model {

// The path in the picture folder the widget then names; nullopt when nothing could be copied.
std::optional<std::string> CopyIntoPictureFolder(const std::string& chosenPath);

}  // namespace pages::model
