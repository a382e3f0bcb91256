/*
 * Does the rectangle arithmetic of a widget: painting and hitting its handles, moving, resizing,
 * and converting between canvas and panel pixels. Mouse work changes the display rectangle and
 * ends in UpdateDesignRect, while ApplyZoom goes the other way and derives the display rectangle
 * from the design one. The stored zoomed rectangle follows neither of them and is renewed only by
 * UpdateZoomedRect. All conversions take their factor from GetZoom.
 */
#include "pages/model/CDFCControl.h"

#include <array>

namespace pages::model {

namespace {

constexpr platform::ui::WinColor MarkColor = platform::ui::RgbColor(0, 0, 80);
constexpr platform::ui::WinColor HandleColor = platform::ui::RgbColor(0, 0, 70);
constexpr int MarkSize = 6;
// Larger than the painted marks, so a handle can also be caught slightly beside its mark.
constexpr int HitSize = 8;
constexpr int MinimumSpan = 6;

bool Contains(const Rect& r, Point p)
{
    // Half-open: a rectangle from 0 to 10 contains 0 to 9, so two rectangles that touch never
    // share a point.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The squares of size s at the edge middles and the corners, in the order of the handle
// numbers: left, top, right, bottom middle, then top-left, top-right, bottom-right,
// bottom-left corner. A middle square runs from T + (H - s) / 2 to B - (H - s) / 2.
std::array<Rect, 8> Squares(const Rect& r, int s)
{
    // The same inset is taken from both ends, so an odd difference makes the middle square one
    // pixel longer: height 101 and size 6 give inset 47 and a length of 7. A height of 4 gives
    // inset -1, and the square then reaches past the rectangle.
    const int insetY = (r.Height() - s) / 2;
    const int insetX = (r.Width() - s) / 2;
    return {{
        {r.left, r.top + insetY, r.left + s, r.bottom - insetY},
        {r.left + insetX, r.top, r.right - insetX, r.top + s},
        {r.right - s, r.top + insetY, r.right, r.bottom - insetY},
        {r.left + insetX, r.bottom - s, r.right - insetX, r.bottom},
        {r.left, r.top, r.left + s, r.top + s},
        {r.right - s, r.top, r.right, r.top + s},
        {r.right - s, r.bottom - s, r.right, r.bottom},
        {r.left, r.bottom - s, r.left + s, r.bottom},
    }};
}

int Round(double value)
{
    // The cast cuts off the fraction, so for values from zero up this gives the nearest whole
    // number: 2.4 becomes 2 and 2.5 becomes 3.
    return static_cast<int>(value + 0.5);
}

}  // namespace

void CDFCControl::DrawSelection(platform::ui::Canvas& canvas) const
{
    const platform::ui::CanvasBrush saved = canvas.Brush();
    canvas.Brush() = {MarkColor, platform::ui::BrushStyle::Solid};
    for (const Rect& square : Squares(m_rect, MarkSize)) {
        canvas.FillRect(square);
    }
    canvas.Brush() = saved;
}

void CDFCControl::DrawSizeHandles(platform::ui::Canvas& canvas) const
{
    const platform::ui::CanvasPen saved = canvas.Pen();
    canvas.Pen() = {HandleColor, 1};
    for (const Rect& square : Squares(m_rect, MarkSize)) {
        canvas.Rectangle(square);
    }
    canvas.Pen() = saved;
}

bool CDFCControl::HitTest(Point point) const
{
    return Contains(m_rect, point);
}

bool CDFCControl::HitTestBorder(Point point) const
{
    // With a width or height of 4 or less the inner rectangle is empty, and the whole widget
    // counts as border.
    const Rect inner{m_rect.left + 2, m_rect.top + 2, m_rect.right - 2, m_rect.bottom - 2};
    return Contains(m_rect, point) && !Contains(inner, point);
}

int CDFCControl::HitTestHandle(Point point) const
{
    const std::array<Rect, 8> squares = Squares(m_rect, HitSize);
    // The first match wins, so edge middles beat corners where they overlap. In a 20 x 20 widget
    // at 0, 0 the point (3, 7) lies in both the left and the top-left square and gives 0.
    for (size_t i = 0; i < squares.size(); ++i) {
        if (Contains(squares[i], point)) {
            return static_cast<int>(i);
        }
    }
    // Reached only after every square has missed. On a widget narrower than 8 pixels the squares
    // stick out, so a point just outside can still give a handle.
    return Contains(m_rect, point) ? 8 : -1;
}

void CDFCControl::ResizeTo(Point point, int handle)
{
    const bool left = handle == 0 || handle == 4 || handle == 7;
    const bool top = handle == 1 || handle == 4 || handle == 5;
    const bool right = handle == 2 || handle == 5 || handle == 6;
    const bool bottom = handle == 3 || handle == 6 || handle == 7;
    // Each edge is judged on its own, so a corner drag may move one edge and leave the other. With
    // right at 100, a left edge goes to 94 but a drag to 95 is ignored.
    if (left && m_rect.right - point.x >= MinimumSpan) {
        m_rect.left = point.x;
    }
    if (top && m_rect.bottom - point.y >= MinimumSpan) {
        m_rect.top = point.y;
    }
    if (right && point.x - m_rect.left >= MinimumSpan) {
        m_rect.right = point.x;
    }
    if (bottom && point.y - m_rect.top >= MinimumSpan) {
        m_rect.bottom = point.y;
    }
    UpdateDesignRect();
}

void CDFCControl::MoveBy(Point from, Point to)
{
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    m_rect = {m_rect.left + dx, m_rect.top + dy, m_rect.right + dx, m_rect.bottom + dy};
    UpdateDesignRect();
}

void CDFCControl::SetRect(int left, int top, int right, int bottom)
{
    m_rect = {left, top, right, bottom};
    UpdateDesignRect();
}

void CDFCControl::SetDesignRect(int left, int top, int right, int bottom)
{
    // The display rectangle is not touched; ApplyZoom brings it in line.
    m_designRect = {left, top, right, bottom};
}

void CDFCControl::UpdateDesignRect()
{
    const double z = GetZoom();
    if (z == 1.0) {
        m_designRect = m_rect;
        return;
    }
    // Each edge is rounded by itself, so a plain move can change the design width. At zoom 0.8 the
    // edges 1 and 4 give 1 and 5, one pixel further right 2 and 5 give 3 and 6.
    m_designRect = {Round(m_rect.left / z), Round(m_rect.top / z), Round(m_rect.right / z), Round(m_rect.bottom / z)};
}

Rect CDFCControl::GetZoomedRect() const
{
    const double z = GetZoom();
    if (z < 1.0) {
        return {m_rect.left, m_rect.top, m_rect.left + static_cast<int>(z * m_rect.Width()),
                m_rect.top + static_cast<int>(z * m_rect.Height())};
    }
    return m_rect;
}

void CDFCControl::MoveTo(int x, int y)
{
    SetRect(x, y, x + m_rect.Width(), y + m_rect.Height());
}

void CDFCControl::MoveDesignTo(int x, int y)
{
    SetDesignRect(x, y, x + m_designRect.Width(), y + m_designRect.Height());
}

void CDFCControl::SetSize(int width, int height)
{
    SetRect(m_rect.left, m_rect.top, m_rect.left + width, m_rect.top + height);
}

void CDFCControl::SetDesignSize(int width, int height)
{
    SetDesignRect(m_designRect.left, m_designRect.top, m_designRect.left + width, m_designRect.top + height);
}

void CDFCControl::ApplyZoom()
{
    const double z = GetZoom();
    if (z < 1.0) {
        // UpdateDesignRect must not follow here, since the way back is not exact: at zoom 0.5 a
        // design edge of 101 becomes 51 and would return as 102.
        m_rect = {Round(z * m_designRect.left), Round(z * m_designRect.top), Round(z * m_designRect.right),
                  Round(z * m_designRect.bottom)};
    } else {
        m_rect = m_designRect;
    }
}

void CDFCControl::UpdateZoomedRect()
{
    // The designer's zoom decides whether to scale, but the factor is that of the widget's own
    // canvas. A widget without a canvas has factor 1 and keeps its size.
    if (Designer().m_zoom < 1.0) {
        const double z = GetZoom();
        m_zoomedRect = {m_rect.left, m_rect.top, m_rect.left + static_cast<int>(z * m_rect.Width()),
                        m_rect.top + static_cast<int>(z * m_rect.Height())};
    } else {
        m_zoomedRect = m_rect;
    }
}

double CDFCControl::GetZoom() const
{
    if (m_view == nullptr) {
        return 1.0;
    }
    const double z = m_view->Zoom();
    // A canvas keeps its zoom between 0.2 and 1; anything else would divide by nothing.
    return z > 0.0 ? z : 1.0;
}

double CDFCControl::DrawingZoom() const
{
    return Designer().m_exportMode ? 1.0 : GetZoom();
}

}  // namespace pages::model
