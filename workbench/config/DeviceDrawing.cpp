// How the cards draw themselves in their slots, the network objects in their cells, and the ports
// and relays in their owner's module window.

#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/ImageList.h"
#include "workbench/symbols/CLogicModule.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace platform::ui;

namespace {

void FillDeviceRect(Canvas& canvas, const TDeviceRect& rect, WinColor colour)
{
    canvas.Brush().color = colour;
    canvas.Brush().style = BrushStyle::Solid;
    canvas.FillRect({rect.left, rect.top, rect.right, rect.bottom});
}

// The caption on one line when it fits the width, else its words joined greedily into lines that
// fit (a word wider than the width stands on a line of its own).
std::vector<std::string> CaptionLines(Canvas& canvas, const std::string& caption, int width)
{
    if (canvas.TextWidth(caption) <= width) {
        return {caption};
    }
    std::vector<std::string> lines;
    std::istringstream words(caption);
    std::string word;
    while (words >> word) {
        if (!lines.empty() && canvas.TextWidth(lines.back() + " " + word) <= width) {
            lines.back() += " " + word;
        } else {
            lines.push_back(word);
        }
    }
    if (lines.empty()) {
        lines.push_back(caption);
    }
    return lines;
}

// The mark of a device kept without its module, as long as the width takes it: the mark itself,
// without its brackets, or its last word.
std::string MissingMarkThatFits(Canvas& canvas, int width)
{
    const std::string mark = CInterSubCom_T::kMissingModuleMark;
    const std::string bare = mark.substr(1, mark.size() - 2);
    for (const std::string& text : {mark, bare}) {
        if (canvas.TextWidth(text) <= width) {
            return text;
        }
    }
    return bare.substr(bare.rfind(' ') + 1);
}

}  // namespace

void CRIOPort_T::Draw(Canvas& canvas)
{
    const WinColor fill = m_Highlighted ? WinColor{0xFF00FF} : clGradientInactiveCaption;
    FillDeviceRect(canvas, m_Rect, fill);
    if (m_Selected) {
        DrawFrame(canvas, m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom, clBtnShadow, clBtnHighlight);
        canvas.Font().color = ReadableTextColor(clWhite, fill);
    } else {
        DrawFrame(canvas, m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom, clBtnHighlight, clBtnShadow);
        canvas.Font().color = ReadableTextColor(clBlack, fill);
    }
    canvas.Brush().style = BrushStyle::Clear;
    canvas.TextOut(m_Rect.left + 1, m_Rect.top + 1, HexCaptionNumber(m_Slot));
    const int x = m_Rect.left + (m_Rect.right - m_Rect.left - canvas.TextWidth(m_Caption)) / 2;
    canvas.TextOut(x, m_Rect.top + 12, m_Caption);
    canvas.Brush().style = BrushStyle::Solid;
}

void CRSlotInterObject_T::Draw(Canvas& canvas)
{
    FillDeviceRect(canvas, m_Rect, clGradientInactiveCaption);
    DrawFrame(canvas, m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom, clBtnShadow, clBtnHighlight);
    // White as asked, unless the bay's colour is too light for it.
    canvas.Font().color = ReadableTextColor(clWhite, clGradientInactiveCaption);
    canvas.Brush().style = BrushStyle::Clear;
    canvas.TextOut(m_Rect.left + 1, m_Rect.top + 1, HexCaptionNumber(m_Slot));
    canvas.Brush().style = BrushStyle::Solid;
    if (m_pInterObject != nullptr) {
        m_pInterObject->Draw(canvas);
    }
}

void CRNetObjectWithSlot_T::Draw(Canvas& canvas)
{
    const int l = m_Rect.left;
    const int t = m_Rect.top;
    const int r = m_Rect.right;
    const TImageList* images = g_pProMgr != nullptr ? g_pProMgr->HostImageList() : nullptr;
    if (images != nullptr) {
        images->Draw(canvas, l + (r - l - 32) / 2, t, m_ImageID);
    }
    const WinColor oldText = canvas.Font().color;
    canvas.Brush().style = BrushStyle::Solid;
    if (m_Selected) {
        canvas.Brush().color = clActiveCaption;
        canvas.Font().color = clWindow;
    } else {
        canvas.Brush().color = clWindow;
        canvas.Font().color = clBlack;
    }
    const std::string netId = HexCaptionNumber(m_NetID);
    const int netIdWidth = canvas.TextWidth(netId);
    if (netIdWidth <= r - l) {
        canvas.TextOut(l + (r - l - netIdWidth) / 2, t + 32, netId);
    }
    const int h = canvas.TextHeight("A");
    // A caption wider than the object goes onto lines of whole words below each other, so that
    // it does not run into its neighbours' captions; a single word wider than that is cut.
    int y = t + 32 + h;
    for (const std::string& line : CaptionLines(canvas, m_Caption, r - l)) {
        const int x = l + (r - l - canvas.TextWidth(line)) / 2;
        canvas.TextRect({l, y, r, y + h}, x, y, line);
        y += h;
    }
    canvas.Font().color = oldText;
}

int CRNetObjectWithSlot_T::DrawnBottom(Canvas& canvas) const
{
    const int h = canvas.TextHeight("A");
    const int lines = static_cast<int>(CaptionLines(canvas, m_Caption, m_Rect.right - m_Rect.left).size());
    return std::max(m_Rect.bottom, m_Rect.top + 32 + h * (1 + lines));
}

void CInterSubCom_T::Draw(Canvas& canvas)
{
    const int l = m_Rect.left;
    const int t = m_Rect.top;
    const int r = m_Rect.right;
    const int b = m_Rect.bottom;
    const CanvasBrush oldBrush = canvas.Brush();
    const WinColor oldText = canvas.Font().color;
    canvas.Brush().color = clBtnFace;
    canvas.Brush().style = BrushStyle::Solid;
    canvas.TextOut(l - canvas.TextWidth(m_Slot) - 3, t + 10, m_Slot);
    const TImageList* images = g_pProMgr != nullptr ? g_pProMgr->HostImageList() : nullptr;
    if (images != nullptr) {
        images->Draw(canvas, l - 56, t, m_ImageID);
    }
    canvas.Pen().color = clRed;
    canvas.MoveTo(l, b);
    canvas.LineTo(r, b);
    if (m_Selected) {
        canvas.Brush().color = clHighlight;
        canvas.Font().color = clWhite;
    } else {
        canvas.Brush().color = clWhite;
        canvas.Font().color = clBlack;
    }
    std::string text;
    for (const CLogicModule_T* symbol : m_Symbols) {
        text += symbol->Caption + " ";
    }
    if (m_MissingDevices.empty()) {
        canvas.TextRect({l + 4, t, r - 4, b}, l + 5, t, text);
    } else {
        // The names of the kept devices follow, and the mark goes on a line of its own below
        // them: after the names it would be cut off by the port's edge.
        for (const TMissingDevice& device : m_MissingDevices) {
            text += MissingDeviceName(device) + " ";
        }
        const int h = canvas.TextHeight("A");
        canvas.TextRect({l + 4, t, r - 4, t + h}, l + 5, t, text);
        canvas.TextRect({l + 4, t + h, r - 4, b}, l + 5, t + h, MissingMarkThatFits(canvas, r - 4 - (l + 5)));
    }
    canvas.Brush() = oldBrush;
    canvas.Font().color = oldText;
}

void CSubObjectRelay_T::Draw(Canvas& canvas)
{
    const TImageList* images = g_pProMgr != nullptr ? g_pProMgr->HostImageList() : nullptr;
    if (images != nullptr) {
        images->Draw(canvas, m_Rect.left - 52, m_Rect.top, m_ImageID);
    }
    canvas.Pen().color = clRed;
    canvas.MoveTo(m_Rect.left, m_Rect.bottom - 10);
    canvas.LineTo(m_Rect.right, m_Rect.bottom - 10);
}
