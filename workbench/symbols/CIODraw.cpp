// Drawing one input or output into its symbol's detail window. The window is laid out in three
// columns of width w: inputs, the symbol body with the parameter cells, outputs.

#include "platform/ui/Canvas.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/DrawRoutines.h"

#include <algorithm>

using namespace platform::ui;

namespace {

WinColor SignalTypePenColor(int signalType)
{
    switch (signalType) {
        case SignalDigital:
            return clBlue;
        case SignalAnalog:
            return clRed;
        case SignalAny:
            return clGreen;
        default:
            return clBlack;
    }
}

// The field at the same position on the other side, or null.
const CIO_T* Partner(const CIO_T& field)
{
    if (field.Owner == nullptr || field.Pos < 0) {
        return nullptr;
    }
    const IO_vector& other = field.IsInput() ? field.Owner->Outputs : field.Owner->Inputs;
    const auto pos = static_cast<std::size_t>(field.Pos);
    return pos < other.size() ? other[pos] : nullptr;
}

// The text as it fits the width: whole, or cut at a character and ended with "...".
std::string ElidedText(const Canvas& canvas, const std::string& text, int width)
{
    if (canvas.TextWidth(text) <= width) {
        return text;
    }
    std::string shown = text;
    while (!shown.empty()) {
        // Back by one whole UTF-8 character: its continuation bytes, then its first byte.
        while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) {
            shown.pop_back();
        }
        if (!shown.empty()) {
            shown.pop_back();
        }
        if (canvas.TextWidth(shown + "...") <= width) {
            break;
        }
    }
    return shown + "...";
}

bool HasAnyField(const IO_vector& list)
{
    return std::any_of(list.begin(), list.end(), [](const CIO_T* f) { return f != nullptr; });
}

// The red label of a parameter row.
std::string ParameterLabel(const CIO_T& field, const CData_T& parameter)
{
    const CDataDescription_T* d = parameter.Description;
    if (d == nullptr) {
        return std::string();
    }
    const bool sectionActive = field.Section != nullptr && field.Section->IsActiveIO;
    if (!d->IsActiveParameter) {
        return sectionActive ? d->BaseStr + std::to_string(field.NumberInSection()) : d->BaseStr;
    }
    if (sectionActive && parameter.Index == 0) {
        return "In";
    }
    return d->BaseStr;
}

}  // namespace

void CIO_T::Draw(int x, int y, int w, int h, Canvas& canvas)
{
    const bool expandable = Section != nullptr && Section->IsActiveIO;
    canvas.Pen().color = SignalTypePenColor(Section != nullptr ? Section->SignalType : SignalSerial);

    // The signal's name in the name cell.
    // A selected field is white on the hot-light colour.
    if (Signal != nullptr) {
        const std::string text = IsComment ? "//" + Signal->Name : Signal->Name;
        canvas.Font().color = IsSelected ? clWhite : clBlack;
        DrawTextCell(canvas, x, y, x + w - 5, y + h - 2, text, IsSelected ? clHotLight : clWhite, 2);
    } else if (IsSelected) {
        canvas.Font().color = clWhite;
        DrawTextCell(canvas, x, y, x + w - 5, y + h - 2, std::string(), clHotLight, 2);
    }

    canvas.Pen().width = 2;
    canvas.MoveTo(x, y + h - 2);
    canvas.LineTo(x + w - 10, y + h - 2);

    if (Owner != nullptr && Owner->CurrentIO == this) {
        canvas.DrawFocusRect(CanvasRect{x, y, x + w - 5, y + h});
    }

    DrawPointer(x + w - 15, y + h - 2, canvas, expandable ? clWhite : clBlack);

    const CIO_T* partner = Partner(*this);

    if (!Parameters.empty()) {
        for (std::size_t k = 0; k < Parameters.size(); ++k) {
            const CData_T* parameter = Parameters[k];
            if (parameter == nullptr) {
                continue;
            }
            const int t = y + (h + 5) * static_cast<int>(k);
            DrawFrameRect(canvas, w + 5, t, h, w - 10, clBtnShadow, clBtnHighlight);

            DrawParameterValueCell(canvas, w, t, h, *parameter);

            // The label goes into the free column beside the parameter cells.
            const std::string label = ParameterLabel(*this, *parameter);
            canvas.Font().color = clRed;
            if (!IsInput() && partner == nullptr) {
                const int right = w - 2;
                DrawTextCell(canvas, right - canvas.TextWidth(label), t + 1, right, t + h - 1, label, clWhite, 0);
            } else if (IsInput() && partner == nullptr) {
                DrawTextCell(canvas, 2 * w + 2, t + 1, 3 * w - 5, t + h - 1, label, clWhite, 1);
            }

            if (Owner != nullptr && Owner->CurrentParameter == parameter) {
                canvas.DrawFocusRect(CanvasRect{w + 5, t - 1, 2 * w - 5, t + h});
            }
        }
        return;
    }

    // Without parameters the field's own label goes into the middle column. When the labels of an
    // input and an output on one row fit side by side, the output's may take more than half of it;
    // else each has half, its label shortened with "..." (the sheet's tooltip shows it whole).
    const std::string label = CaptionStem();
    const int textWidth = canvas.TextWidth(label);
    const int partnerWidth = partner != nullptr ? canvas.TextWidth(partner->CaptionStem()) : 0;
    const bool bothFit = partner == nullptr || (IsInput() ? textWidth + 5 + std::min(partnerWidth + 7, w - 2)
                                                          : partnerWidth + 5 + std::min(textWidth + 7, w - 2)) <= w - 7;
    canvas.Font().color = clRed;
    if (IsInput()) {
        int width = 0;
        if (partner != nullptr) {
            if (!partner->Parameters.empty()) {
                return;  // the output's parameter cells take the row
            }
            // Half the column, less what a longer output label beside it needs.
            width = bothFit ? std::min(w / 2 - 2, w - 7 - std::min(partnerWidth + 7, w - 2)) : w / 2 - 2;
        } else {
            width = textWidth + 5;
            if (width > w) {
                width = w - 2;
            }
        }
        DrawTextCell(canvas, w + 2, y + 1, w + 2 + width, y + h - 1, ElidedText(canvas, label, width - 3), clBtnFace,
                     2);
        return;
    }

    int width = std::min(textWidth + 7, w - 2);
    if (partner != nullptr) {
        if (!partner->Parameters.empty()) {
            return;  // the input's parameter cells take the row
        }
        if (!bothFit) {
            width = std::min(width, w / 2 - 2);
        }
    } else if (Owner != nullptr && HasAnyField(Owner->Inputs)) {
        // The parameter cells of input 0 may reach down to this row.
        const CIO_T* first = Owner->Inputs.front();
        if (first == nullptr || static_cast<int>(first->Parameters.size()) > Pos) {
            return;
        }
    }
    DrawTextCell(canvas, 2 * w - 5 - width, y + 1, 2 * w - 5, y + h - 1, ElidedText(canvas, label, width - 3),
                 clBtnFace, 2);
}
