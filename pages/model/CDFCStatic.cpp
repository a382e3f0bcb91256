/*
 * Draws the plain static widget and supplies the steps that page-like widgets share: background,
 * page painting, frame placement and picture export. DrawPage paints background, frame, border and
 * grid, then calls DrawPicture, which may copy the finished pixels from the canvas. m_imageFlag
 * and m_bkImage together decide between picture and plain colour. FitZoomedPageRect sets
 * m_zoomedRect, from which MoveChildFrame sizes the window, so it has to run first.
 */
#include "pages/model/CDFCStatic.h"

#include "pages/model/PageStrings.h"
#include "pages/model/PictureCopy.h"
#include "pages/model/PictureExport.h"
#include "pages/model/PictureFile.h"
#include "pages/model/WidgetRows.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QPainter>

namespace pages::model {

using rows::Label;

CDFCStatic::CDFCStatic()
{
    m_typeCode = TypeStatic;
    m_type = "DFCStatic";
    m_name = "IDC_TEXT";
    m_text = "Text";
}

void CDFCStatic::Draw(platform::ui::Canvas& canvas)
{
    if (!m_visible) {
        return;
    }
    if (!m_backTransparent) {
        const platform::ui::CanvasBrush brush = canvas.Brush();
        canvas.Brush() = {m_backColor, platform::ui::BrushStyle::Solid};
        canvas.FillRect(m_rect);
        canvas.Brush() = brush;
    }
    // No text is drawn here; the colour stays set on the canvas after the return, unlike the
    // brush.
    canvas.Font().color = m_textColor;
}

bool CDFCStatic::LoadCachedPicture(bool* onlyTheUsers)
{
    // Cleared before anything can fail, so an empty name or an unreadable file leaves a null image
    // and not the previous picture.
    m_cachedImage = QImage();
    if (onlyTheUsers != nullptr) {
        *onlyTheUsers = false;
    }
    if (m_bkImage.empty()) {
        return false;
    }
    m_cachedImage = ReadPictureAsStored(m_bkImage, nullptr, nullptr, onlyTheUsers);
    return !m_cachedImage.isNull();
}

void CDFCStatic::DrawBackground(platform::ui::Canvas& canvas, const Rect& r, bool premultiply)
{
    const Rect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    bool onlyTheUsers = false;
    // The tests run from cheap to costly, and the file is decoded only once the others pass. A
    // failure in one of them leads to the colour fill below.
    if (m_imageFlag && !m_bkImage.empty() && FileExists(m_bkImage) && LoadCachedPicture(&onlyTheUsers)) {
        // This changes m_cachedImage in place, so it needs a freshly loaded picture. Done twice, a
        // channel of 200 at alpha 128 would fall to about 100 and then to 50.
        if (premultiply) {
            PremultiplyAlpha(m_cachedImage);
        }
        canvas.StretchBlend(inner, m_cachedImage);
        if (onlyTheUsers) {
            NotePrivatePictureDrawn(canvas, inner);
        }
        return;
    }
    const platform::ui::CanvasBrush brush = canvas.Brush();
    canvas.Brush() = {m_backColor, platform::ui::BrushStyle::Solid};
    canvas.FillRect(inner);
    canvas.Brush() = brush;
}

void CDFCStatic::DrawPicture(platform::ui::Canvas& canvas)
{
    if (!Designer().m_exportMode) {
        return;
    }
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    QImage picture;
    bool onlyTheUsers = false;
    if (!m_imageFlag) {
        // Copies what is already on the canvas, so the widget must be drawn before this runs. The
        // picture branch below reads the file again instead, which leaves out border and grid.
        picture = canvas.CopyAreaStretched(m_rect, {m_designRect.Width(), m_designRect.Height()}, {w, h});
        onlyTheUsers = TakesInPrivatePicture(m_rect);
    } else {
        std::string reason;
        std::string pictureReason;
        const QImage loaded =
            m_bkImage.empty() ? QImage() : ReadPictureFile(m_bkImage, &reason, &pictureReason, &onlyTheUsers);
        if (loaded.isNull()) {
            // Exported without its picture the page would be a plain colour: the picture saved
            // before stays, and the save names the picture that could not be read, with the
            // reason: the file's or the picture's.
            Designer().NoteUnreadablePicture(m_bkImage, m_name, reason, pictureReason);
            return;
        }
        // A new QImage has undefined pixels and RGB32 carries no alpha, so the black fill decides
        // how transparent parts of the picture come out.
        picture = QImage(w, h, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, w, h), loaded);
    }
    if (const auto recorded = SaveExportPicture(picture, PagePictureName(m_type, m_id), onlyTheUsers)) {
        SetTargetImage(*recorded);
    }
}

void CDFCStatic::FillProperties(IPropertySheet& sheet)
{
    FillObjectGroup(sheet);
    PropertyItem style = rows::Group(Label(40001));
    style.children.push_back(rows::Text(Label(40005), 15, m_text));
    style.children.push_back(rows::Color(Label(40006), 16, m_textColor));
    style.children.push_back(rows::Bool(Label(40036), 36, m_backTransparent));
    style.children.push_back(rows::Color(Label(40033), 17, m_backColor));
    style.children.push_back(rows::List(Label(40037), 37, m_align, {"Left", "Top", "Right", "Bottom", "Middle"}));
    sheet.AddProperty(style);
}

void CDFCStatic::OnPropertyChanged(int propertyId, const std::string& value)
{
    CDFCControl::OnPropertyChanged(propertyId, value);
    switch (propertyId) {
        case 15:
            SetText(value);
            break;
        case 16:
            m_textColor = rows::ReadColor(value);
            break;
        case 17:
            m_backColor = rows::ReadColor(value);
            break;
        case 36:
            m_backTransparent = value == "True";
            break;
        case 37: {
            static const char* const names[] = {"Left", "Top", "Right", "Bottom", "Middle"};
            // The code is the position in the list, so "Bottom" gives 3. The order must match the
            // row in FillProperties; an unknown text keeps the old code.
            for (int code = 0; code < 5; ++code) {
                if (value == names[code]) {
                    m_alignCode = code;
                }
            }
            break;
        }
        default:
            break;
    }
}

void CDFCStatic::CopyFrom(const CDFCControl& other, bool sizesOnly)
{
    CDFCControl::CopyFrom(other, sizesOnly);
    if (const auto* source = dynamic_cast<const CDFCStatic*>(&other)) {
        m_imageFlag = source->m_imageFlag;
        m_align = source->m_align;
        m_backTransparent = source->m_backTransparent;
        m_alignCode = source->m_alignCode;
    }
}

void CDFCStatic::ApplyBackgroundImageRow(const std::string& value)
{
    if (value == Label(62004)) {
        if (!m_bkImage.empty()) {
            PushUndoOnOwnView();
        }
        m_imageFlag = false;
        m_bkImage.clear();
    } else if (value == Label(62005)) {
        IDesignerShell* shell = DesignerShell();
        const std::optional<std::string> chosen =
            shell != nullptr
                ? shell->ChooseOpenFile(m_bkImage, "Image Files(*.png;*.jpg)|*.png;*jpg|All Files(*.*)|*.*||")
                : std::nullopt;
        if (chosen && !chosen->empty()) {
            if (const std::optional<std::string> copy = CopyIntoPictureFolder(*chosen)) {
                // The undo point holds the page as it was: its picture flag and file together.
                if (*copy != m_bkImage) {
                    PushUndoOnOwnView();
                }
                m_imageFlag = true;
                m_bkImage = *copy;
            }
        }
    }
    // Runs on every path, so the row shows the stored state again even after a cancelled dialog or
    // a failed copy.
    ShowProperties();
}

Rect CDFCStatic::MoveChildFrame(int x, int y)
{
    if (m_view == nullptr) {
        // A page always has its canvas; the message stays for a caller that forgot it, and the
        // frame is left as it is.
        platform::ui::ShowMessageBox("parameter could not be null\r\nerror code: mk_117",
                                     platform::ui::AppStrings().Get(IdsAppName), platform::ui::MbOk);
        return {};
    }
    // A zoomed page of 800 x 600 gets a frame of 813 x 640, and the same rectangle is returned to
    // the caller.
    const int width = m_zoomedRect.Width() + 13;
    const int height = m_zoomedRect.Height() + 40;
    m_view->MoveFrame(x, y, width, height);
    return {x, y, x + width, y + height};
}

void CDFCStatic::DrawPageAtDisplaySize(platform::ui::Canvas& canvas)
{
    UpdateZoomedRect();
    const Rect zoomed = m_zoomedRect;
    // Draw is virtual, and a page-like class such as CDFCSubpage paints into m_zoomedRect.
    // Swapping the member therefore exports the page at display size without a second drawing
    // routine.
    m_zoomedRect = m_rect;
    Draw(canvas);
    m_zoomedRect = zoomed;
}

double CDFCStatic::FitZoomedPageRect()
{
    const double z = GetZoom();
    // At zoom 0.5 a page of 1025 x 768 becomes 512 x 384, as the cast drops the fraction. The top
    // left corner is not scaled, and a zoom of 1 or more does not enlarge the page.
    if (z < 1.0) {
        m_zoomedRect = {m_rect.left, m_rect.top, m_rect.left + static_cast<int>(z * m_rect.Width()),
                        m_rect.top + static_cast<int>(z * m_rect.Height())};
    } else {
        m_zoomedRect = m_rect;
    }
    return z;
}

void CDFCStatic::DrawPage(platform::ui::Canvas& canvas, const Rect& r, int gridWidth, int gridHeight, bool grid)
{
    DrawBackground(canvas, r, true);
    // Releases the decoded picture as soon as it is on the canvas; the next drawing loads it
    // again.
    m_cachedImage = QImage();
    canvas.Draw3dRect({0, 0, r.Width(), r.Height()}, platform::ui::SystemColorRgb(platform::ui::Color3DLight),
                      platform::ui::SystemColorRgb(platform::ui::Color3DDkShadow));
    if (m_border) {
        // The 5-pixel pen stays selected, as the canvas's next drawing expects.
        canvas.Pen() = {platform::ui::RgbColor(144, 153, 174), 5};
        canvas.MoveTo(r.left, r.top);
        canvas.LineTo(r.left, r.bottom);
        canvas.LineTo(r.right, r.bottom);
        canvas.LineTo(r.right, r.top);
        canvas.LineTo(r.left, r.top);
    }
    if (grid) {
        // Dots stand 10 pixels apart, starting at 5. A width of 100 gives ten columns, at 5 to 95;
        // a width of 99 gives nine, the last at 85.
        for (int i = 0; i < gridWidth / 10; ++i) {
            for (int j = 0; j < gridHeight / 10; ++j) {
                canvas.SetPixel(5 + 10 * i, 5 + 10 * j, 0x00000000);
            }
        }
    }
    // Comes last because, without the picture flag, it copies the canvas, and the copy should hold
    // everything painted above.
    DrawPicture(canvas);
}

}  // namespace pages::model
