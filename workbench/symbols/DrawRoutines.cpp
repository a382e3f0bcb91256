/*
 * Paints the small pieces of a detail sheet: text cells, two-coloured frames, pointers and
 * parameter values. The routines set pen, brush or font on the caller's canvas and mostly leave
 * them changed, so callers must set their own before drawing on.
 */
#include "workbench/symbols/DrawRoutines.h"

#include "platform/ui/Canvas.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"

using platform::ui::Canvas;
using platform::ui::WinColor;

void DrawTextCell(Canvas& canvas, int left, int top, int right, int bottom, const std::string& text,
                  WinColor brushColor, int offset)
{
    canvas.Brush().color = brushColor;
    canvas.Brush().style = platform::ui::BrushStyle::Solid;
    // Offset 0 centres the text: a cell from 10 to 110 with text 40 wide starts at 40.
    const int x = offset != 0 ? left + offset : left + (right - left) / 2 - canvas.TextWidth(text) / 2;
    canvas.TextRect(platform::ui::CanvasRect{left, top, right, bottom}, x, top + 2, text);
}

// Height comes before width; first colours the left and top edges, second the right and bottom.
void DrawFrameRect(Canvas& canvas, int x, int y, int height, int width, WinColor first, WinColor second)
{
    const int right = x + width - 1;
    const int bottom = y + height - 1;
    canvas.Pen().width = 1;
    canvas.Pen().color = first;
    canvas.MoveTo(x, bottom);
    canvas.LineTo(x, y);
    canvas.LineTo(right, y);
    canvas.Pen().color = second;
    canvas.LineTo(right, bottom);
    canvas.LineTo(x - 1, bottom);
}

void DrawPointer(int x, int y, Canvas& canvas, WinColor fill)
{
    const WinColor penColor = canvas.Pen().color;
    canvas.Pen().color = platform::ui::clBlack;
    canvas.Pen().width = 1;
    canvas.Brush().color = fill;
    canvas.Brush().style = platform::ui::BrushStyle::Solid;
    canvas.Polygon({{x, y - 5}, {x, y + 5}, {x + 10, y}});
    // Only the pen colour is put back; pen width and brush stay changed.
    canvas.Pen().color = penColor;
}

// The cell lies in the middle column: w = 100 gives 106 to 194. An empty, unselected parameter
// paints nothing.
void DrawParameterValueCell(platform::ui::Canvas& canvas, int w, int t, int h, const CData_T& parameter)
{
    using namespace platform::ui;
    canvas.Font().color = parameter.IsSelected ? clWhite : clBlack;
    if (!parameter.Value.empty()) {
        const std::string unit = parameter.Description != nullptr ? parameter.Description->Unit : std::string();
        DrawTextCell(canvas, w + 6, t + 1, 2 * w - 6, t + h - 1, parameter.Value + unit,
                     parameter.IsSelected ? clHotLight : clBtnFace, 2);
    } else if (parameter.IsSelected) {
        DrawTextCell(canvas, w + 6, t + 1, 2 * w - 6, t + h - 1, std::string(), clHotLight, 2);
    }
}
