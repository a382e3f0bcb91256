/*
 * Reads, paints and updates a bar whose filled part shows a percentage of its length. A press or
 * release only changes the pressed flag; the percentage moves when SetPercentFromPoint is called
 * with a point. Painting works from the stored percentage alone, so the bar must be drawn again to
 * show a change.
 */
#include "pages/player/CDFCProgress.h"

#include "pages/player/ReadForms.h"

#include <algorithm>
#include <cstdint>

namespace pages::player {

CDFCProgress::CDFCProgress()
{
    m_type = u"DFCProgress";
    m_name = u"Process";
    m_text.clear();
    m_textColor = 0x48D846;
    m_backColor = 0xFDF7F3;
}

CDFCProgress::~CDFCProgress() = default;

int CDFCProgress::OnPress(unsigned /*flags*/, int /*x*/, int /*y*/)
{
    m_pressed = 1;
    return 1;
}

int CDFCProgress::OnRelease(unsigned /*flags*/, int /*x*/, int /*y*/)
{
    m_pressed = 0;
    return 1;
}

int CDFCProgress::ReadXml(const platform::xml::XmlElement* element)
{
    // The base refuses a null element, so the loop below can rely on having one.
    if (CDFCControl::ReadXml(element) != 0) {
        return -1;
    }
    for (const auto& child : element->children) {
        if (child->name == "Appearance") {
            m_visible = ReadFlagValue(*child, "Visible");
            m_enable = ReadFlagValue(*child, "Enable");
            m_border = ReadFlagValue(*child, "Border");
            m_borderColor = ReadColorValue(*child, "BorderColor");
        } else if (child->name == "Style") {
            m_isVertical = ReadFlagValue(*child, "IsVertical");
            // The attribute is matched exactly as spelled, so changing the spelling here would
            // lose the colour of files that carry it.
            m_backColor = ReadColorValue(*child, "BackgrundColor");
            m_textColor = ReadColorValue(*child, "ElapsedColor");
            m_maxValue = ReadNumber(*child, "MaxValue");
            m_minValue = ReadNumber(*child, "MinValue");
            m_percent = ReadNumber(*child, "Percent");
        } else if (child->name == "Event") {
            m_joinNumber = ReadNumber(*child, "JoinNumber");
        }
    }
    return 0;
}

void CDFCProgress::Draw(platform::ui::Canvas& canvas)
{
    if (!m_visible) {
        return;
    }
    FillColor(canvas, m_rect, m_textColor);
    const platform::ui::CanvasBrush brush = canvas.Brush();
    // With a clear brush the border rectangle is an outline only. FillColor sets its own solid
    // brush, so the later fills are not affected.
    canvas.Brush().style = platform::ui::BrushStyle::Clear;
    if (m_border) {
        canvas.Draw3dRect(m_rect, platform::ui::cl3DDkShadow, platform::ui::clBtnHighlight);
        const platform::ui::CanvasPen pen = canvas.Pen();
        canvas.Pen() = platform::ui::CanvasPen{m_borderColor, 5};
        canvas.Rectangle(m_rect);
        canvas.Pen() = pen;
    }
    FillColor(canvas, Inset(m_rect, 2), m_backColor);
    const int extent = m_isVertical ? m_rect.Height() : m_rect.Width();
    // Percent is not limited; the filled length is only held to what a canvas can take.
    const int d = static_cast<int>(std::clamp(m_percent * 0.01 * extent, -1000000.0, 1000000.0));
    // The fill keeps 2 clear at each end: 20 percent of a bar 80 wide gives d = 16 and a fill from
    // 2 to 14, and 100 percent fills 2 to 78, just as the background does.
    if (m_isVertical) {
        FillColor(canvas, {m_rect.left + 2, m_rect.bottom - d + 2, m_rect.right - 2, m_rect.bottom - 2}, m_textColor);
    } else {
        FillColor(canvas, {m_rect.left + 2, m_rect.top + 2, m_rect.left + d - 2, m_rect.bottom - 2}, m_textColor);
    }
    canvas.Brush() = brush;
}

// For a bar from 0 to 80 with a maximum of 100, x = 38 gives 100 * 40 / 76 = 52, and x = 80 gives
// 107. Swapped edges are put in order first, and a bar 4 or less long has no answer. A vertical
// bar counts up from its bottom edge.
std::optional<int> CDFCProgress::PercentAt(int x, int y) const
{
    const int left = std::min(m_rect.left, m_rect.right);
    const int right = std::max(m_rect.left, m_rect.right);
    const int top = std::min(m_rect.top, m_rect.bottom);
    const int bottom = std::max(m_rect.top, m_rect.bottom);
    const std::int64_t divisor = m_isVertical ? std::int64_t{bottom} - top - 4 : std::int64_t{right} - left - 4;
    if (divisor <= 0) {
        return std::nullopt;
    }
    const std::int64_t offset = m_isVertical ? std::int64_t{bottom} - y + 2 : std::int64_t{x} - left + 2;
    // The product wraps as 32-bit arithmetic does.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::int64_t{m_maxValue} * offset));
    return static_cast<int>(product / divisor);
}

bool CDFCProgress::SetPercentFromPoint(int x, int y)
{
    const std::optional<int> percent = PercentAt(x, y);
    if (!percent) {
        return false;
    }
    m_percent = *percent;
    return true;
}

}  // namespace pages::player
