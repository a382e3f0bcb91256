// Drawing a symbol's detail sheet: the body with its caption, the inputs and outputs on their
// rows, and the symbol parameters below them. Every paint redraws the whole visible sheet from the
// model.

#include "platform/ui/Canvas.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/DetailSheetView.h"
#include "workbench/symbols/DrawRoutines.h"

using namespace platform::ui;

namespace {

// The label of a symbol parameter: the stem, numbered within an expandable section.
std::string LogicParameterLabel(const CData_T& parameter)
{
    const CDataDescription_T* description = parameter.Description;
    if (description == nullptr) {
        return std::string();
    }
    if (!description->IsActiveParameter) {
        return description->BaseStr;
    }
    return description->BaseStr + std::to_string(parameter.Index - description->StartPos + 1);
}

}  // namespace

void CLogicModule_T::DrawDetail()
{
    TDetailSheetView* sheet = DetailSheet();
    if (sheet == nullptr) {
        return;
    }
    Canvas& canvas = sheet->SheetCanvas();
    const int height = GetDetailHeight();
    sheet->SetSheetHeight(height + 10);

    canvas.Brush().color = clWhite;
    canvas.Brush().style = BrushStyle::Solid;
    canvas.FillRect(canvas.ClipRect());

    const int h = GetRowHeight();
    const int p = h + 5;
    const int w = sheet->SheetClientWidth() / 3;

    // The body and its caption.
    canvas.Brush().color = clBtnFace;
    canvas.Pen().color = clBlack;
    canvas.Pen().width = 1;
    canvas.Rectangle(w, 10, 2 * w, height + 10);
    DrawFrameRect(canvas, w + 5, 15, h, w - 10, clBtnShadow, clBtnHighlight);
    canvas.Font().color = clBlack;
    DrawTextCell(canvas, w + 6, 16, 2 * w - 6, h + 14, Caption, clBtnFace, 0);

    // The inputs and outputs on their rows.
    const std::vector<int> inputRows = GetInputSheetRows();
    for (std::size_t i = 0; i < inputRows.size(); ++i) {
        if (inputRows[i] >= 0) {
            Inputs[i]->Draw(5, p * (inputRows[i] + 1) + 20, w, h, canvas);
        }
    }
    const std::vector<int> outputRows = GetOutputSheetRows();
    for (std::size_t i = 0; i < outputRows.size(); ++i) {
        if (outputRows[i] >= 0) {
            Outputs[i]->Draw(2 * w, p * (outputRows[i] + 1) + 20, w, h, canvas);
        }
    }

    if (Parameters.empty()) {
        return;
    }
    // The symbol parameters under a separator; an empty slot leaves its row blank.
    const int y0 = (GetDetailRowCount() + 1) * p + 30;
    DrawFrameRect(canvas, w + 5, y0 - 5, 2, w - 10, clBtnShadow, clBtnHighlight);
    for (std::size_t i = 0; i < Parameters.size(); ++i) {
        CData_T* parameter = Parameters[i];
        if (parameter == nullptr) {
            continue;
        }
        const int t = y0 + 5 + p * static_cast<int>(i);
        const std::string label = LogicParameterLabel(*parameter);
        DrawFrameRect(canvas, w + 5, t, h, w - 10, clBtnShadow, clBtnHighlight);
        canvas.Font().color = clRed;
        DrawTextCell(canvas, w - (canvas.TextWidth(label) + 2), t + 2, w - 2, t + h - 1, label, clWhite, 0);
        DrawParameterValueCell(canvas, w, t, h, *parameter);
        if (CurrentParameter == parameter) {
            canvas.DrawFocusRect(CanvasRect{w + 5, t - 1, 2 * w - 5, t + h});
        }
    }
}
