/*
 * Holds what the player's widgets share: default look, hit test, scaled placement and the reading
 * of the common attributes. Positions and sizes from the project are multiplied by the current
 * screen scale as they are stored, so the rectangle is already in screen units when drawing and
 * hit testing use it. The scale and the owning page's rectangle must therefore be settled before a
 * widget is read.
 */
#include "pages/player/CDFCControl.h"

#include "pages/model/CDFCControl.h"
#include "pages/player/PlayerState.h"
#include "pages/player/ReadForms.h"

namespace pages::player {

model::LogFont DefaultGuiFont()
{
    // By the Windows font rules a negative height means character height rather than cell height,
    // and 400 is normal weight.
    model::LogFont font;
    font.height = -11;
    font.weight = 400;
    font.SetFaceName(u"MS Shell Dlg");
    return font;
}

CDFCControl::CDFCControl()
    : m_backColor(platform::ui::SystemColorRgb(platform::ui::ColorBtnFace)), m_font(DefaultGuiFont())
{}

CDFCControl::~CDFCControl() = default;

void CDFCControl::Draw(platform::ui::Canvas& canvas)
{
    if (!m_visible) {
        return;
    }
    if (m_border) {
        canvas.Rectangle(m_rect);
    } else {
        FillColor(canvas, m_rect, platform::ui::clBtnFace);
    }
}

// Visibility and the enable flag play no part here. The right and bottom edges are outside, so two
// widgets that share an edge never both claim a point.
int CDFCControl::HitTest(int x, int y) const
{
    return m_rect.left <= x && x < m_rect.right && m_rect.top <= y && y < m_rect.bottom ? 1 : 0;
}

// The base takes no part in pointer input and answers 0; widgets that handle a press override this
// and return 1.
int CDFCControl::OnPress(unsigned /*flags*/, int /*x*/, int /*y*/)
{
    return 0;
}

int CDFCControl::OnRelease(unsigned /*flags*/, int /*x*/, int /*y*/)
{
    return 0;
}

int CDFCControl::OnPointerReserved(unsigned /*flags*/, int /*x*/, int /*y*/)
{
    return 0;
}

void CDFCControl::SetRect(int left, int top, int right, int bottom)
{
    m_rect = {left, top, right, bottom};
}

void CDFCControl::MoveToScaled(int x, int y)
{
    const double s = GetScreenScale();
    const int left = ScalePosition(x, s);
    const int top = ScalePosition(y, s);
    SetRect(left, top, left + m_rect.Width(), top + m_rect.Height());
}

void CDFCControl::MoveToScaledInPage(int x, int y)
{
    if (m_form == nullptr) {
        return;
    }
    const double s = GetScreenScale();
    const int left = m_form->GetRect().left + ScalePosition(x, s);
    const int top = m_form->GetRect().top + ScalePosition(y, s);
    SetRect(left, top, left + m_rect.Width(), top + m_rect.Height());
}

void CDFCControl::SetSizeScaled(int width, int height)
{
    const double s = GetScreenScale();
    SetRect(m_rect.left, m_rect.top, m_rect.left + ScaleSize(width, s), m_rect.top + ScaleSize(height, s));
}

int CDFCControl::ReadXml(const platform::xml::XmlElement* element)
{
    if (element == nullptr) {
        return -1;
    }
    m_name = ReadText16(*element, "Name");
    SetSizeScaled(ReadNumber(*element, "Width"), ReadNumber(*element, "Height"));
    const int y = ReadNumber(*element, "Y");
    const int x = ReadNumber(*element, "X");
    MoveToScaled(x, y);
    // With an owning page the absolute position just set is replaced by one relative to it: page
    // left 10, scale 0.75 and X 100 give left 85.
    if (m_form != nullptr) {
        MoveToScaledInPage(x, y);
    }
    m_id = ReadNumber(*element, "ID");
    m_type = ReadText16(*element, "Type");
    return 0;
}

void CDFCControl::PremultiplyAlpha(QImage& image)
{
    model::CDFCControl::PremultiplyAlpha(image);
}

// Nothing stops the edges from crossing: a width of 3 inset by 2 becomes -1.
Rect Inset(const Rect& rect, int by)
{
    return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

void FillColor(platform::ui::Canvas& canvas, const Rect& rect, platform::ui::WinColor color)
{
    const platform::ui::CanvasBrush brush = canvas.Brush();
    canvas.Brush() = platform::ui::CanvasBrush{color, platform::ui::BrushStyle::Solid};
    canvas.FillRect(rect);
    canvas.Brush() = brush;
}

}  // namespace pages::player
