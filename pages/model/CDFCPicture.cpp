/*
 * Draws and edits the picture widget and the video area, which share one drawing routine and one
 * helper for undo copies. In both, a flag chooses between a picture file and a plain fill in the
 * back colour. The picture gets its file and colour from the property sheet, while the video area
 * shows only the object rows and takes its picture from a path below the program folder.
 */
#include "pages/model/CDFCPicture.h"
#include "pages/model/CDFCVedio.h"

#include "pages/model/PictureCopy.h"
#include "pages/model/PictureExport.h"
#include "pages/model/PictureFile.h"
#include "pages/model/ProjectPaths.h"
#include "pages/model/WidgetRows.h"

namespace pages::model {

using rows::Label;

namespace {

// Steps of the video area's and the picture's drawing after the zoom: nothing while hidden;
// with the picture flag BkImage stretched into the rectangle inset by 1; else (or when it
// does not load) that inset rectangle in BackColor.
void DrawPictureArea(CDFCStatic& widget, platform::ui::Canvas& canvas, const Rect& r, bool flag,
                     const std::string& path, QImage& cache, platform::ui::WinColor back)
{
    if (!widget.IsVisible()) {
        return;
    }
    const Rect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (flag) {
        // A set flag with no path draws nothing at all, not even the back colour. Only a path that
        // fails to load falls through to the fill.
        if (path.empty()) {
            return;
        }
        bool onlyTheUsers = false;
        cache = ReadPictureFile(path, nullptr, nullptr, &onlyTheUsers);
        if (!cache.isNull()) {
            canvas.StretchBlend(inner, cache);
            if (onlyTheUsers) {
                NotePrivatePictureDrawn(canvas, inner);
            }
            return;
        }
    }
    // The canvas is shared with the caller, so its brush is put back after the fill.
    const platform::ui::CanvasBrush brush = canvas.Brush();
    canvas.Brush() = {back, platform::ui::BrushStyle::Solid};
    canvas.FillRect(inner);
    canvas.Brush() = brush;
}

}  // namespace

void CopyPictureFields(CDFCStatic& target, const CDFCStatic& source)
{
    // The qualified name calls the CDFCStatic copy directly, whatever override the target's class
    // has. Selection is set separately afterwards.
    target.CDFCStatic::CopyFrom(source, false);
    target.SetSelected(source.IsSelected());
}

CDFCVedio::CDFCVedio()
{
    m_typeCode = TypeVideo;
    m_type = "DFCVideo";
    m_name = "Video";
    m_backColor = 0;
    m_imageFlag = true;
    m_bkImage = GetAppPath() + "image/video.png";
}

void CDFCVedio::ResolveImagePath(const std::string& text)
{
    // Only text starting with a dot and a backslash is taken, and other text leaves m_bkImage
    // unchanged. For ".\image\video.png" the rest becomes "image/video.png" and is appended to the
    // program folder.
    if (text.rfind(".\\", 0) != 0) {
        return;
    }
    std::string rest = text.substr(2);
    for (char& c : rest) {
        if (c == '\\') {
            c = '/';
        }
    }
    // The added slashes let one search find a ".." step at the start, middle or end: "../a"
    // becomes "/../a/" and matches. A name such as "a..b" does not.
    if (("/" + rest + "/").find("/../") != std::string::npos) {
        return;
    }
    m_bkImage = GetAppPath() + rest;
}

void CDFCVedio::Draw(platform::ui::Canvas& canvas)
{
    // The zoom has to be applied before m_rect is passed on for drawing.
    ApplyZoom();
    DrawPictureArea(*this, canvas, m_rect, m_imageFlag, m_bkImage, m_cachedImage, m_backColor);
}

void CDFCVedio::OnPropertyChanged(int propertyId, const std::string& value)
{
    CDFCControl::OnPropertyChanged(propertyId, value);
}

void CDFCVedio::FillProperties(IPropertySheet& sheet)
{
    FillObjectGroup(sheet);
}

void CDFCVedio::CopyFrom(const CDFCControl& other, bool sizesOnly)
{
    CDFCStatic::CopyFrom(other, sizesOnly);
}

void CDFCVedio::CloneFrom(const CDFCControl& other)
{
    if (const auto* source = dynamic_cast<const CDFCVedio*>(&other)) {
        CopyPictureFields(*this, *source);
    }
}

CDFCPicture::CDFCPicture()
{
    m_typeCode = TypePicture;
    m_type = "DFCPictrue";
    m_name = "Picture";
    m_backColor = 0;
}

void CDFCPicture::Draw(platform::ui::Canvas& canvas)
{
    DrawPictureArea(*this, canvas, m_rect, m_imageFlag, m_bkImage, m_cachedImage, m_backColor);
}

void CDFCPicture::FillProperties(IPropertySheet& sheet)
{
    FillObjectGroup(sheet);
    PropertyItem style = rows::Group(Label(40001));
    style.children.push_back(rows::Color(Label(40033), 17, m_backColor));
    PropertyItem image = rows::Text(Label(40034), 18, m_bkImage);
    image.kind = PropertyKind::File;
    image.description = Label(40035);
    style.children.push_back(image);
    sheet.AddProperty(style);
}

void CDFCPicture::OnPropertyChanged(int propertyId, const std::string& value)
{
    CDFCControl::OnPropertyChanged(propertyId, value);
    if (propertyId == 17) {
        m_backColor = rows::ReadColor(value);
    } else if (propertyId == 18) {
        // Empty text removes the picture and returns the widget to its plain colour. Otherwise the
        // path stored is that of the copy in the picture folder, not the file the user chose, and
        // if no copy results, the previous picture and flag stay.
        if (value.empty()) {
            m_bkImage.clear();
            m_imageFlag = false;
        } else if (const std::optional<std::string> copy = CopyIntoPictureFolder(value)) {
            m_bkImage = *copy;
            m_imageFlag = true;
        }
    }
}

void CDFCPicture::CloneFrom(const CDFCControl& other)
{
    if (const auto* source = dynamic_cast<const CDFCPicture*>(&other)) {
        CopyPictureFields(*this, *source);
    }
}

}  // namespace pages::model
