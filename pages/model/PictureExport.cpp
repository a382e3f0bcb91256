/*
 * Turns areas of a drawn page into PNG files and hands back the name to record for them. While
 * export mode is on, drawing code notes where private pictures landed; ExportArea then copies an
 * area, checks it against those notes and passes the result to SaveExportPicture, which encodes,
 * writes and collects failures. The state is shared through Designer(): the mode flag, the held
 * folder, the private areas and the lists of written files and failures. Drawing must therefore
 * come before exporting. The name builders also serve the length check made when a widget is
 * named.
 */
#include "pages/model/PictureExport.h"

#include "pages/model/CDFCControl.h"
#include "pages/model/PageStrings.h"
#include "pages/model/ProjectState.h"
#include "platform/file/AtomicWriter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cstdio>

namespace pages::model {

// Replaces byte for byte, so the length never changes: "..\a:b" becomes "_._a_b", where the second
// dot stays because only a leading one is replaced.
std::string SanitizeExportComponent(const std::string& component)
{
    std::string safe = component;
    for (size_t i = 0; i < safe.size(); ++i) {
        // Without the unsigned cast, bytes of 0x80 and above could be negative where char is
        // signed, pass the test for control characters, and turn UTF-8 names into underscores.
        const auto c = static_cast<unsigned char>(safe[i]);
        const bool reserved = c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
                              c == '"' || c == '<' || c == '>' || c == '|';
        if (reserved || (i == 0 && c == '.')) {
            safe[i] = '_';
        }
    }
    return safe;
}

std::string ControlPictureName(const std::string& type, const std::string& name, const std::string& id)
{
    return SanitizeExportComponent(type) + "_" + SanitizeExportComponent(name) + "_" + SanitizeExportComponent(id) +
           ".png";
}

std::string ButtonPictureName(const std::string& name, const std::string& id, bool pressed)
{
    return SanitizeExportComponent(name) + "_" + SanitizeExportComponent(id) + (pressed ? "_press.png" : "_normal.png");
}

std::string ProgressPictureName(const std::string& type, const std::string& name, const std::string& id,
                                bool foreground)
{
    return SanitizeExportComponent(type) + "_" + SanitizeExportComponent(name) + "_" + SanitizeExportComponent(id) +
           (foreground ? "_foreground.png" : "_bkground.png");
}

std::string PagePictureName(const std::string& type, const std::string& id)
{
    return SanitizeExportComponent(type) + "_" + SanitizeExportComponent(id) + ".png";
}

// These names have to come from the same builders the export uses, or the length check would
// measure names other than those written.
std::vector<std::string> ExportPictureNames(const CDFCControl& control, const std::string& name, const std::string& id)
{
    const std::string& type = control.GetType();
    switch (control.GetTypeCode()) {
        case TypeButton:
            return {ButtonPictureName(name, id, false), ButtonPictureName(name, id, true)};
        case TypeProgress:
            return {ProgressPictureName(type, name, id, true), ProgressPictureName(type, name, id, false)};
        case TypeForm:
        case TypeSubpage:
            return {PagePictureName(type, id)};
        default:
            return {};
    }
}

// Lengths are bytes, not characters, and include the ID and suffix. For a button with the ID "12",
// "_12_normal.png" takes 14 of the 241 bytes, which leaves 227 for the name. A class without
// listed pictures accepts any length.
bool PictureNamesFit(const CDFCControl& control, const std::string& name, const std::string& id)
{
    for (const std::string& fileName : ExportPictureNames(control, name, id)) {
        if (fileName.size() > MaxPictureNameBytes) {
            return false;
        }
    }
    return true;
}

bool AcceptWidgetName(const CDFCControl& control, const std::string& name, const std::string& id)
{
    if (PictureNamesFit(control, name, id)) {
        return true;
    }
    platform::ui::ShowMessageBox("The name \"" + name +
                                     "\" is too long: the pictures of the widget could not be saved under it.\r\n"
                                     "Please choose a shorter name.",
                                 platform::ui::AppStrings().Get(IdsAppName),
                                 platform::ui::MbOk | platform::ui::MbIconExclamation);
    return false;
}

std::string RecordedPictureName(const std::string& fileName)
{
    return ".\\" + fileName;
}

std::optional<std::string> SaveExportPicture(const QImage& picture, const std::string& fileName, bool onlyTheUsers)
{
    if (fileName.size() > MaxPictureNameBytes) {
        std::fprintf(stderr, "picture not saved: its name is too long: %s\n", fileName.c_str());
        return std::nullopt;
    }
    // With a held folder the file is written relative to that open folder, and the path serves
    // just the failure messages. Without one the path itself is written to; it is joined without a
    // separator, so widgetImagePath has to end in one.
    const platform::file::HeldFolder* const folder = Designer().m_exportFolder;
    const std::string path = folder != nullptr ? folder->PathOf(fileName) : Project().widgetImagePath + fileName;
    std::string reason;
    // The PNG is encoded in memory first, so a picture that can't be encoded never touches a file
    // already in the folder.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (picture.isNull() || !picture.save(&buffer, "PNG")) {
            reason = "the picture could not be encoded as PNG";
        }
    }
    if (reason.empty()) {
        // The picture is the program's own file: a link of its name (a project folder received
        // as an archive may hold one) is replaced, never written through.
        const std::string_view data(bytes.constData(), static_cast<size_t>(bytes.size()));
        platform::file::WriteOptions options;
        options.replaceLink = true;
        if (onlyTheUsers) {
            options.permissions = 0600;
        }
        // The held-folder call receives the permissions alone; replaceLink is passed on by the
        // path variant. Both report through the same result.
        const platform::file::FileResult written =
            folder != nullptr ? platform::file::WriteFileReplacingIn(*folder, fileName, data, options.permissions)
                              : platform::file::WriteFileReplacing(path, data, options);
        if (!written) {
            reason = written.reason;
        } else if (folder != nullptr) {
            // Recorded after a successful write into the held folder, so the list never names a
            // file that failed.
            Designer().m_exportedPictures.push_back(fileName);
        }
    }
    if (!reason.empty()) {
        Designer().m_exportFailures.push_back(path + ": " + reason);
        std::fprintf(stderr, "picture not saved: %s: %s\n", path.c_str(), reason.c_str());
        return std::nullopt;
    }
    return RecordedPictureName(fileName);
}

void NotePrivatePictureDrawn(const platform::ui::Canvas& canvas, const platform::ui::CanvasRect& drawn)
{
    if (!Designer().m_exportMode) {
        return;
    }
    // A rectangle given with its edges swapped is put in order first; otherwise its width or
    // height would be negative and the area would be dropped as empty below.
    platform::ui::CanvasRect area{std::min(drawn.left, drawn.right), std::min(drawn.top, drawn.bottom),
                                  std::max(drawn.left, drawn.right), std::max(drawn.top, drawn.bottom)};
    // Nothing is drawn beyond the canvas's clip; a canvas that tells no clip has the whole area noted.
    const platform::ui::CanvasRect clip = canvas.ClipRect();
    // For example, {-20, 10, 50, 60} under a clip of {0, 0, 800, 600} is noted as {0, 10, 50, 60}.
    // One wholly outside the clip ends with no positive width or height and is not noted.
    if (clip.Width() > 0 && clip.Height() > 0) {
        area = {std::max(area.left, clip.left), std::max(area.top, clip.top), std::min(area.right, clip.right),
                std::min(area.bottom, clip.bottom)};
    }
    if (area.Width() > 0 && area.Height() > 0) {
        Designer().m_privateAreas.push_back(area);
    }
}

bool TakesInPrivatePicture(const platform::ui::CanvasRect& area)
{
    // The comparison is strict, so areas that merely share an edge do not overlap: one ending at x
    // = 100 and one starting there give 100 < 100, which is false.
    const auto overlaps = [&area](const platform::ui::CanvasRect& drawn) {
        return std::max(area.left, drawn.left) < std::min(area.right, drawn.right) &&
               std::max(area.top, drawn.top) < std::min(area.bottom, drawn.bottom);
    };
    const std::vector<platform::ui::CanvasRect>& drawn = Designer().m_privateAreas;
    return std::any_of(drawn.begin(), drawn.end(), overlaps);
}

std::optional<std::string> ExportArea(const platform::ui::Canvas& canvas, const platform::ui::CanvasRect& area,
                                      const std::string& fileName)
{
    if (!Designer().m_exportMode) {
        return std::nullopt;
    }
    // The same rectangle is used for the copy and for the privacy check, so the file's mode
    // matches what its pixels can show. A private picture noted after this call would not change a
    // file already written.
    return SaveExportPicture(canvas.CopyArea(area), fileName, TakesInPrivatePicture(area));
}

void CDFCControl::ExportImages(const platform::ui::Canvas& canvas)
{
    // When nothing was exported or the save failed, the widget's target image stays as it was.
    if (const auto recorded = ExportArea(canvas, m_designRect, ControlPictureName(m_type, m_name, m_id))) {
        SetTargetImage(*recorded);
    }
}

// Scales the three colour bytes of each pixel by its alpha, in place and rounding down: 200 at
// alpha 128 becomes 25600 / 255 = 100. Run it once per image, since a second pass would darken
// that 100 to 50.
void CDFCControl::PremultiplyAlpha(QImage& image)
{
    // The loop steps four bytes per pixel and takes the fourth as alpha, so images of another
    // depth are left untouched.
    if (image.depth() != 32 || image.width() <= 0) {
        return;
    }
    const int rowBytes = image.width() * 4;
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < rowBytes; x += 4) {
            const unsigned alpha = row[x + 3];
            row[x] = static_cast<uchar>(row[x] * alpha / 255);
            row[x + 1] = static_cast<uchar>(row[x + 1] * alpha / 255);
            row[x + 2] = static_cast<uchar>(row[x + 2] * alpha / 255);
        }
    }
}

}  // namespace pages::model
