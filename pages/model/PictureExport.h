#pragma once

// The pictures a project save exports for the panel: their file names, how a widget's area
// of the canvas becomes a PNG file in the project's widget picture folder, and the name the
// widget records for it (".\" + file name).

#include "platform/ui/Canvas.h"

#include <QImage>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pages::model {

class CDFCControl;

// The longest picture file name that can be written: the 255-byte file-name limit less what
// the atomic writer adds for its temporary file beside the target ("." + name + "~" + eight
// hex digits + ".tmp").
inline constexpr std::size_t MaxPictureNameBytes = 255 - 14;

// A component of a file name (a widget's Type, Name or ID) made safe: "/", "\", ":", "*",
// "?", """, "<", ">", "|", control characters and a leading "." each become "_", so no name
// can reach outside the picture folder. Ordinary names stay as they are.
std::string SanitizeExportComponent(const std::string& component);

// "<Type>_<Name>_<ID>.png"
std::string ControlPictureName(const std::string& type, const std::string& name, const std::string& id);
// "<Name>_<ID>_normal.png" or "<Name>_<ID>_press.png"
std::string ButtonPictureName(const std::string& name, const std::string& id, bool pressed);
// "<Type>_<Name>_<ID>_foreground.png" or "<Type>_<Name>_<ID>_bkground.png"
std::string ProgressPictureName(const std::string& type, const std::string& name, const std::string& id,
                                bool foreground);
// "<Type>_<ID>.png" (pages and sub-pages)
std::string PagePictureName(const std::string& type, const std::string& id);

// The file names of the pictures a save exports for a widget of this one's class named `name`
// with the ID `id`: two for a button and for a progress bar, one for a page or sub-page, none
// for the classes that export nothing.
std::vector<std::string> ExportPictureNames(const CDFCControl& control, const std::string& name, const std::string& id);
// Whether every one of those names is short enough to be written.
bool PictureNamesFit(const CDFCControl& control, const std::string& name, const std::string& id);
// PictureNamesFit; when the name does not fit, a box refuses it and the result is false.
bool AcceptWidgetName(const CDFCControl& control, const std::string& name, const std::string& id);

// ".\" + file name: how the project file names an exported picture.
std::string RecordedPictureName(const std::string& fileName);

// Saves the picture as PNG under the file name in the widget picture folder. Returns the
// recorded name, or nullopt when it could not be saved; the failure ("file: reason") is then
// added to the designer's export failures for the save to report, and written to stderr. A
// file name longer than MaxPictureNameBytes is not tried and is no failure: the save finds
// such widgets with PictureNamesFit and names them itself. A picture drawn from one only the user
// may read (`onlyTheUsers`) is written for her alone (mode 0600), so that what the team may read
// of the project never shows it.
std::optional<std::string> SaveExportPicture(const QImage& picture, const std::string& fileName,
                                             bool onlyTheUsers = false);

// While the export flag is set: notes that a picture only the user may read was drawn on the canvas
// into the rectangle `drawn` of the page being exported (ReadPictureFile's `onlyTheUsers`): the
// area it really covered, as drawn (a picture drawn at its own size covers its own size, also past
// its control), within the part of the page the canvas draws on.
void NotePrivatePictureDrawn(const platform::ui::Canvas& canvas, const platform::ui::CanvasRect& drawn);

// Whether the area of the page being exported takes in any area NotePrivatePictureDrawn noted.
bool TakesInPrivatePicture(const platform::ui::CanvasRect& area);

// While the export flag is set: copies the area of the canvas into a picture of the area's
// size and saves it (SaveExportPicture), for the user alone when the area takes in a picture only
// she may read (TakesInPrivatePicture). nullopt when not exporting or not saved.
std::optional<std::string> ExportArea(const platform::ui::Canvas& canvas, const platform::ui::CanvasRect& area,
                                      const std::string& fileName);

}  // namespace pages::model
