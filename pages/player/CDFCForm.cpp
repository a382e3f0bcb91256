/*
 * Reads and paints pages and sub-pages, and chooses the screen scale as a page is read. That scale
 * is shared state: the page sets it from its larger side, and sub-pages and widgets read
 * afterwards are scaled by it. Both kinds draw a background first, then a frame, with an optional
 * border and dot grid on top.
 */
#include "pages/player/CDFCForm.h"

#include "pages/player/PlayerState.h"
#include "pages/player/ReadForms.h"

#include <algorithm>

namespace pages::player {

namespace {

using platform::xml::XmlElement;

constexpr platform::ui::WinColor PageBorderColor = 0xAE9990;

// Works on the common base, so pages and sub-pages read their style alike. The image flag follows
// the path, not the file: a path whose picture cannot be read still sets it, and DrawBackground
// then falls back to the colour.
void ReadPageStyle(CDFCStatic& page, const XmlElement& style)
{
    page.SetVisible(ReadFlagValue(style, "Visible"));
    page.SetEnable(ReadFlagValue(style, "Enable"));
    page.SetBackColor(ReadColorValue(style, "BackColor"));
    const std::string image = ReadBytes(style, "BkImage");
    page.SetImageFlag(image.empty() ? 0 : 1);
    if (!image.empty()) {
        page.SetBkImage(ProjectPicturePath(image));
    }
}

// Frame, border and grid of a page or sub-page whose frame and grid start at `origin`.
void DrawPageFrame(platform::ui::Canvas& canvas, const Rect& rect, platform::ui::CanvasPoint origin, bool border,
                   bool grid)
{
    const int width = rect.Width();
    const int height = rect.Height();
    canvas.Draw3dRect({origin.x, origin.y, origin.x + width, origin.y + height}, platform::ui::cl3DLight,
                      platform::ui::cl3DDkShadow);
    if (border) {
        const platform::ui::CanvasPen pen = canvas.Pen();
        canvas.Pen() = platform::ui::CanvasPen{PageBorderColor, 5};
        canvas.MoveTo(rect.left, rect.top);
        canvas.LineTo(rect.left, rect.bottom);
        canvas.LineTo(rect.right, rect.bottom);
        canvas.LineTo(rect.right, rect.top);
        canvas.LineTo(rect.left, rect.top);
        canvas.Pen() = pen;
    }
    if (grid) {
        // Only whole cells of 10 get a dot, at their middle: an 80 by 40 page has 8 by 4 dots,
        // from (5, 5) to (75, 35), and a width of 85 adds none.
        const int cols = width / 10;
        const int rows = height / 10;
        for (int i = 0; i < cols; ++i) {
            for (int j = 0; j < rows; ++j) {
                canvas.SetPixel(origin.x + 5 + 10 * i, origin.y + 5 + 10 * j, platform::ui::clBlack);
            }
        }
    }
}

}  // namespace

double ScaleForPageSide(int largerSide, double current)
{
    if (largerSide <= 0) {
        return current;
    }
    if (largerSide > 1200 || largerSide < 640) {
        return 960.0 / largerSide;
    }
    return current;
}

CDFCForm::CDFCForm()
{
    m_type = u"DFCForm";
    m_name = u"Page";
    m_border = 0;
}

CDFCForm::~CDFCForm() = default;

int CDFCForm::ReadXml(const XmlElement* element)
{
    if (element == nullptr) {
        return -1;
    }
    SetName(ReadText16(*element, "Name"));
    m_rightTouch = ReadText16(*element, "RightTouch");
    m_leftTouch = ReadText16(*element, "LeftTouch");
    m_type = ReadText16(*element, "Type");
    m_id = ReadNumber(*element, "ID");
    // The position is multiplied by the scale in force before this page; the size below uses the
    // one chosen for it.
    MoveToScaled(ReadNumber(*element, "X"), ReadNumber(*element, "Y"));
    const int width = ReadNumber(*element, "Width");
    const int height = ReadNumber(*element, "Height");
    const int largerSide = std::max(width, height);
    if (largerSide <= 0) {
        // No usable size: the scale stays for the pages after it, the page gets no area.
        SetRect(m_rect.left, m_rect.top, m_rect.left, m_rect.top);
    } else {
        SetScreenScale(ScaleForPageSide(largerSide, GetScreenScale()));
        SetSizeScaled(width, height);
    }
    // Values of an absent Style or Appearance element stay as they were.
    for (const auto& child : element->children) {
        if (child->name == "Style") {
            ReadPageStyle(*this, *child);
        } else if (child->name == "Appearance") {
            m_grid = ReadFlagValue(*child, "Grid");
            m_border = ReadFlagValue(*child, "Border");
            m_homePage = ReadFlagValue(*child, "HomePage");
        }
    }
    return 0;
}

void CDFCForm::Draw(platform::ui::Canvas& canvas)
{
    // Background and border follow the page's rectangle, while frame and grid start at the canvas
    // origin. Visibility is not tested here.
    DrawBackground(canvas, true);
    DrawPageFrame(canvas, m_rect, {0, 0}, m_border != 0, m_grid != 0);
}

CDFCSubpage::CDFCSubpage()
{
    m_type = u"DFCSubpage";
    m_name = u"Subpage";
    m_rect = {0, 0, 0, 0};
    m_border = 0;
}

CDFCSubpage::~CDFCSubpage() = default;

// Unlike a page, a sub-page leaves the screen scale alone and is placed by the one already set.
// Its position is not made relative to an owning page.
int CDFCSubpage::ReadXml(const XmlElement* element)
{
    if (element == nullptr) {
        return -1;
    }
    SetName(ReadText16(*element, "Name"));
    m_type = ReadText16(*element, "Type");
    m_id = ReadNumber(*element, "ID");
    MoveToScaled(ReadNumber(*element, "X"), ReadNumber(*element, "Y"));
    SetSizeScaled(ReadNumber(*element, "Width"), ReadNumber(*element, "Height"));
    for (const auto& child : element->children) {
        if (child->name == "Style") {
            ReadPageStyle(*this, *child);
        } else if (child->name == "Appearance") {
            m_grid = ReadFlagValue(*child, "Grid");
            m_border = ReadFlagValue(*child, "Border");
        }
    }
    return 0;
}

void CDFCSubpage::Draw(platform::ui::Canvas& canvas)
{
    DrawBackground(canvas, true);
    DrawPageFrame(canvas, m_rect, {m_rect.left, m_rect.top}, m_border != 0, m_grid != 0);
}

}  // namespace pages::player
