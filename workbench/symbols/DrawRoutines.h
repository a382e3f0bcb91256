#pragma once

#include "platform/ui/Colors.h"

#include <string>

namespace platform::ui {
class Canvas;
}

class CData_T;

// Canvas routines of the symbol detail window.

// Fills left..right-1, top..bottom-1 with the brush colour and writes the text 2 pixels below the
// top, clipped to the cell: at left + offset when offset is not 0, else centred horizontally
// (left + (right - left) / 2 - text width / 2). The text is drawn in the canvas's current font.
void DrawTextCell(platform::ui::Canvas& canvas, int left, int top, int right, int bottom, const std::string& text,
                  platform::ui::WinColor brushColor, int offset);

// A one-pixel outline covering x..x+width-1 and y..y+height-1: the left and top edges in the first
// colour, the right and bottom edges in the second. The top-left corner is in the first colour;
// the other three corners are in the second.
void DrawFrameRect(platform::ui::Canvas& canvas, int x, int y, int height, int width, platform::ui::WinColor first,
                   platform::ui::WinColor second);

// A triangle through (x, y - 5), (x, y + 5), (x + 10, y), filled with the colour and outlined in
// black one pixel wide. The pen colour is restored afterwards.
void DrawPointer(int x, int y, platform::ui::Canvas& canvas, platform::ui::WinColor fill);

// The value cell of a parameter in the body column (w: column width, t: top of the row, h: row
// height): the value with its unit on the button face, white on the hot-light colour while the
// parameter is selected; an empty value leaves the cell undrawn unless it is selected.
void DrawParameterValueCell(platform::ui::Canvas& canvas, int w, int t, int h, const CData_T& parameter);
