#pragma once

// What a port card and a network object share: their own symbol and tree nodes, saving their
// children, and the column of ports and relays in their module window (opening the window,
// offering its messages to the sub-objects, the mouse-down that selects a port, drawing the
// column).

#include "workbench/config/ObjectMessage.h"

#include <memory>
#include <string>
#include <vector>

class CBase_T;
class CInterObject_T;
class CInterSubObject_T;
class CNetObject_T;
class CLogicModule_T;
class TModuleForm;

namespace platform::ui {
class Canvas;
class InspectorRow;
class TreeNode;
}  // namespace platform::ui

namespace platform::xml {
class XmlDocument;
class XmlOutput;
}  // namespace platform::xml

using TSubObjectList = std::vector<std::unique_ptr<CInterSubObject_T>>;

// Reads the "SubObject" children of the element the document stands in (the caller has stepped
// in) into `subObjects`, giving each the next port rectangle of the column that starts at
// CRIOPort_T::kFirstPortRect (an element no factory knows still takes its position); each gets its
// owner and a system-tree node under `sysParent`, and a port hangs its symbols under the program
// tree's `programParent` and `programRow`.
void LoadSubObjects(platform::xml::XmlDocument& doc, TSubObjectList& subObjects, platform::ui::TreeNode* sysParent,
                    CInterObject_T* ownerCard, CNetObject_T* ownerNetObject, platform::ui::TreeNode* programParent,
                    platform::ui::InspectorRow* programRow);

// The own symbol of a card or network object of type 2, from the "Moudle" child of the element the
// document stands in (the caller has stepped in): made from its definition "Logic<ID>.CMX", owned
// by `owner`, its placed state read while a project loads, hung under the owner's program-tree
// node and row. Null without such a child, without a project or when the definition is missing.
CLogicModule_T* LoadOwnSymbol(platform::xml::XmlDocument& doc, CBase_T& owner, platform::ui::TreeNode* programNode,
                              platform::ui::InspectorRow* programRow);

// Writes the children of a card's or network object's element, which the document stands on: the
// own symbol (when given), then each sub-object's element. Nothing when there are none.
void SaveOwnSymbolAndSubObjects(platform::xml::XmlOutput& doc, const CLogicModule_T* ownSymbol,
                                const TSubObjectList& subObjects);

// Frees what a card or network object keeps besides its ports and window: the own symbol
// (unregistered from the project first; when it hangs in the device's own program-tree node and
// row, they go with it), the system-tree node, and the program-tree node and row. All four are
// null afterwards.
void ReleaseOwnSymbolAndNodes(CLogicModule_T*& ownSymbol, platform::ui::TreeNode*& sysNode,
                              platform::ui::TreeNode*& programNode, platform::ui::InspectorRow*& programRow);

// Opens the device's module window: the first time it is made with the icon (an image of the
// main window's DeviceImageList) and the height; every time it goes to (0, 2), takes the caption
// and is shown.
TModuleForm& OpenModuleForm(std::unique_ptr<TModuleForm>& form, CBase_T& device, int iconIndex, int height,
                            const std::string& caption);

// The height of a module window with this many port positions.
int ModuleFormHeightFor(int portCount);

// Offers the message to the sub-objects in list order; true at the first that handles it.
bool OfferToSubObjects(const TSubObjectList& subObjects, ObjectMessage_T& message);

// The mouse-down of a module window: the first sub-object whose handler takes the message is the
// hit one and is selected, every other one deselected. Null when none is hit (then all are
// deselected).
CInterSubObject_T* SelectHitSubObject(const TSubObjectList& subObjects, ObjectMessage_T& message);

// For a right-button mouse-down on a port that carries symbols (identifier not 0) and holds at
// least one, or a device kept without its module: the window pops up its menu with the port's
// commands.
void PopupPortMenu(TModuleForm* form, CInterSubObject_T& port, const ObjectMessage_T& message);

// The port becomes the project's selected object and shows its properties.
void MakePortSelected(CInterSubObject_T& port);

// Each sub-object draws itself on the canvas.
void DrawSubObjects(const TSubObjectList& subObjects, platform::ui::Canvas& canvas);
