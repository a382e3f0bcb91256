#pragma once

#include "workbench/config/ObjectMessage.h"

#include <cstdint>
#include <string>

namespace platform::ui {
class Canvas;
class TreeNode;
class InspectorRow;
}  // namespace platform::ui

class TDeviceRowValues;

namespace platform::xml {
class XmlDocument;
class XmlOutput;
}  // namespace platform::xml

// The place of a device object in the window that draws it: four signed values in client
// coordinates. A point hits the rectangle when it lies inside or on any of its four edges.
struct TDeviceRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool Contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    friend bool operator==(const TDeviceRect&, const TDeviceRect&) = default;
};

// Kinds of device objects (CBase_T::GetKind).
inline constexpr int kKindHost = 1;
inline constexpr int kKindSlotCard = 2;
inline constexpr int kKindNetObject = 3;
inline constexpr int kKindPort = 5;
inline constexpr int kKindRelay = 6;

// The common base of the device objects of the system tree: the host, the slot cards, their
// ports and relays, and the network objects. They are made by the factories from a type number,
// read themselves from an XML element, draw themselves, answer the messages of the system panel
// and of their module window, fill the device inspector and take its edits back.
class CBase_T {
public:
    CBase_T(const CBase_T&) = delete;
    CBase_T& operator=(const CBase_T&) = delete;
    virtual ~CBase_T() = default;

    // Reads the object from the element the document stands on and sets the kind; false only
    // where a class says so (no document, a host whose picture is missing).
    virtual bool Load(platform::xml::XmlDocument* doc);

    // A message of the system panel; true when this object handled it. A hit-testing object
    // answers false for a point outside its rectangle, so that the next object is tried.
    virtual bool HandleMessage(ObjectMessage_T& message);
    // Draws the object on its own surface (the host on the system panel, a card or network
    // object in its module window).
    virtual void Paint();
    // A message of the object's own module window; true when handled.
    virtual bool HandleFormMessage(ObjectMessage_T& message);
    // Shows the object's values in the device inspector's rows (ShowDeviceRows).
    virtual void ShowProperties();
    // A drag message: Data becomes OM_ACCEPT when the object accepts the dragged item.
    virtual void CheckAccept(ObjectMessage_T& message);
    // Opens the detail window of the object's own symbol.
    virtual void ShowSymbolDetail();
    // Takes the texts of the device inspector's rows back into the object after an edit.
    virtual void ApplyProperties(const TDeviceRowValues& values);

    int GetKind() const { return m_Kind; }

    // A one-pixel frame: the top and left edges in the light colour, the bottom and right edges in
    // the dark one, the corners ending one pixel inside (right - 2, bottom - 2). A raised look
    // passes (button highlight, button shadow), a sunken look the reverse.
    // The colours are colour values (platform::ui::WinColor).
    static void DrawFrame(platform::ui::Canvas& canvas, int left, int top, int right, int bottom, std::uint32_t light,
                          std::uint32_t dark);
    // Two frames (3D light / 3D dark shadow, then button highlight / button shadow one pixel
    // inside) around a button-face fill.
    static void DrawRaisedPanel(platform::ui::Canvas& canvas, const TDeviceRect& rect);
    // The text in the canvas's font and brush, clipped to the rectangle, with its origin at
    // (left + offset, top + 2).
    static void DrawText(platform::ui::Canvas& canvas, const TDeviceRect& rect, const std::string& text, int offset);

protected:
    CBase_T() = default;

    void SetKind(int kind) { m_Kind = kind; }

private:
    std::int32_t m_Kind = 0;
};

// ---- helpers shared by the device objects ----

// A numeric attribute of the document's current element, read leniently (leading blanks, sign,
// digits up to the first other character; absent or empty gives 0).
int DeviceAttribInt(const platform::xml::XmlDocument& doc, const char* name);

// The number as upper-case hexadecimal with at least two digits ("0A", "FD", "100").
std::string HexCaptionNumber(int value);

// The tree captions of cards and network objects begin with a prefix ("Slot-", "NetID-") and the
// number in hexadecimal. When the number changes, the old prefix and number are searched in the
// node's caption and replaced in place; then the node's siblings are sorted by caption and the
// row takes the node's caption. Nothing changes when the old text is not in the caption (or the
// node is null).
void RenumberHexCaption(platform::ui::TreeNode* node, platform::ui::InspectorRow* row, const std::string& prefix,
                        int oldNumber, int newNumber);

// Sorts the children of the program-tree node by caption (Tree::SortChildren) and puts the
// children of the program view's row in the same order, so that the view shows a new card, port
// or network object where the tree and a reopened project have it. Either may be null.
void SortProgramChildren(platform::ui::TreeNode* parentNode, platform::ui::InspectorRow* parentRow);

// System-tree nodes carry the device object they show, stored as CBase_T so that every reader
// finds it whatever the object's class.
void SetNodeObject(platform::ui::TreeNode* node, CBase_T* object);
CBase_T* NodeObject(const platform::ui::TreeNode* node);
