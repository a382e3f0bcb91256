/*
 * Gives the device objects their default behaviour, in which messages go unhandled and painting
 * and property calls do nothing, along with shared drawing and caption helpers. The caption
 * helpers keep two views in step: RenumberHexCaption rewrites the tree node, copies its caption to
 * the inspector row and hands the parents to SortProgramChildren. That function sorts the tree
 * first and then moves the rows. SetNodeObject and NodeObject are the matching writer and reader
 * of the object a node carries.
 */
#include "workbench/config/CBase.h"

#include "platform/text/NumberConversion.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "platform/xml/XmlDocument.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using platform::ui::Canvas;
using platform::ui::WinColor;

// The default reads nothing and leaves the kind at 0, so a class that needs a kind has to set it
// in its own Load.
bool CBase_T::Load(platform::xml::XmlDocument*)
{
    return true;
}

bool CBase_T::HandleMessage(ObjectMessage_T&)
{
    return false;
}

void CBase_T::Paint() {}

bool CBase_T::HandleFormMessage(ObjectMessage_T&)
{
    return false;
}

void CBase_T::ShowProperties() {}

void CBase_T::CheckAccept(ObjectMessage_T&) {}

void CBase_T::ShowSymbolDetail() {}

void CBase_T::ApplyProperties(const TDeviceRowValues&) {}

void CBase_T::DrawFrame(Canvas& canvas, int left, int top, int right, int bottom, WinColor light, WinColor dark)
{
    // The canvas's lines leave out their end pixel, as the frame's corners expect.
    canvas.Pen().width = 1;
    canvas.Pen().color = light;
    canvas.MoveTo(left, top);
    canvas.LineTo(left, bottom - 2);
    canvas.MoveTo(left, top);
    canvas.LineTo(right - 2, top);
    canvas.Pen().color = dark;
    // Goes on from (right - 2, top), where the light line stopped without drawing that pixel, so
    // the top right corner is dark. In a frame of 0, 0, 10, 10 the light edges cover 0 to 7, the
    // dark ones lie at 8, and the pixel (8, 8) stays untouched.
    canvas.LineTo(right - 2, bottom - 2);
    canvas.MoveTo(left, bottom - 2);
    canvas.LineTo(right - 2, bottom - 2);
}

void CBase_T::DrawRaisedPanel(Canvas& canvas, const TDeviceRect& rect)
{
    DrawFrame(canvas, rect.left, rect.top, rect.right, rect.bottom, platform::ui::cl3DLight,
              platform::ui::cl3DDkShadow);
    DrawFrame(canvas, rect.left + 1, rect.top + 1, rect.right - 2, rect.bottom - 2, platform::ui::clBtnHighlight,
              platform::ui::clBtnShadow);
    canvas.Brush().color = platform::ui::clBtnFace;
    canvas.Brush().style = platform::ui::BrushStyle::Solid;
    canvas.FillRect({rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2});
}

void CBase_T::DrawText(Canvas& canvas, const TDeviceRect& rect, const std::string& text, int offset)
{
    canvas.TextRect({rect.left, rect.top, rect.right, rect.bottom}, rect.left + offset, rect.top + 2, text);
}

int DeviceAttribInt(const platform::xml::XmlDocument& doc, const char* name)
{
    return platform::text::LenientToInt(doc.GetAttrib(name));
}

std::string HexCaptionNumber(int value)
{
    char digits[16] = {};
    // A negative number prints in its unsigned form, -1 as "FFFFFFFF", which still fits the
    // buffer.
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(value));
    return digits;
}

void RenumberHexCaption(platform::ui::TreeNode* node, platform::ui::InspectorRow* row, const std::string& prefix,
                        int oldNumber, int newNumber)
{
    if (node == nullptr) {
        return;
    }
    const std::string oldText = prefix + HexCaptionNumber(oldNumber);
    std::string caption = node->Caption();
    const std::size_t at = caption.find(oldText);
    if (at == std::string::npos) {
        return;
    }
    // The text around the number is kept, and the length may change: with the prefix "Slot-",
    // going from 255 to 256 turns "Slot-FF" into "Slot-100".
    caption.replace(at, oldText.size(), prefix + HexCaptionNumber(newNumber));
    node->SetCaption(caption);
    if (row != nullptr) {
        // The row needs its new caption before the sort below, which compares the rows by caption.
        row->SetCaption(node->Caption());
    }
    SortProgramChildren(node->Parent(), row != nullptr ? row->Parent() : nullptr);
}

void SortProgramChildren(platform::ui::TreeNode* parentNode, platform::ui::InspectorRow* parentRow)
{
    if (parentNode != nullptr) {
        parentNode->OwnerTree().SortChildren(parentNode);
    }
    if (parentRow == nullptr || parentRow->Count() < 2) {
        return;
    }
    // The rows are collected before anything moves, because moving a row changes the positions
    // Child(i) counts by.
    std::vector<platform::ui::InspectorRow*> rows;
    for (int i = 0; i < parentRow->Count(); ++i) {
        rows.push_back(parentRow->Child(i));
    }
    std::vector<platform::ui::InspectorRow*> sorted = rows;
    // Rows with equal captions keep their present order, so they do not change places on repeated
    // sorts.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const platform::ui::InspectorRow* a, const platform::ui::InspectorRow* b) {
                         return platform::ui::CompareCaptions(a->Caption(), b->Caption()) < 0;
                     });
    if (sorted == rows) {
        return;
    }
    // Putting the rows last one after another leaves them in sorted order. From C, A, B, moving A
    // gives C, B, A, moving B gives C, A, B, and moving C gives A, B, C.
    for (platform::ui::InspectorRow* row : sorted) {
        row->OwnerInspector().MoveToLastChild(row, parentRow);
    }
}

void SetNodeObject(platform::ui::TreeNode* node, CBase_T* object)
{
    if (node != nullptr) {
        // The stored type must stay the one NodeObject asks for, so a derived object is passed as
        // its CBase_T pointer.
        node->SetData<CBase_T>(object);
    }
}

CBase_T* NodeObject(const platform::ui::TreeNode* node)
{
    return node != nullptr ? node->DataAs<CBase_T>() : nullptr;
}
