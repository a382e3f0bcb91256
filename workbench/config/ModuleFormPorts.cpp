/*
 * Holds the steps that devices with ports share: loading, saving and releasing their own symbol
 * and sub-objects, opening the module window, and passing messages and drawing on to the ports.
 * The device keeps the state and passes in its list, symbol, nodes and window, which these
 * functions fill or clear. Loading walks the project's XML in element order, and that order also
 * sets the place of each port.
 */
#include "workbench/config/ModuleFormPorts.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/CHostTreeMgr.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/COptionMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/DeviceFactories.h"
#include "workbench/config/ModuleForm.h"
#include "workbench/symbols/CLogicModule.h"

void LoadSubObjects(platform::xml::XmlDocument& doc, TSubObjectList& subObjects, platform::ui::TreeNode* sysParent,
                    CInterObject_T* ownerCard, CNetObject_T* ownerNetObject, platform::ui::TreeNode* programParent,
                    platform::ui::InspectorRow* programRow)
{
    // The rectangle of the port being loaded. Left and right stay as they are; after each element
    // the top moves to the old bottom plus the gap, and the bottom to one port height below that.
    TDeviceRect rect = CRIOPort_T::kFirstPortRect;
    doc.ResetLevelPos();
    while (doc.FindElem("SubObject")) {
        std::unique_ptr<CInterSubObject_T> made = g_pInterSubObjectFactory != nullptr
                                                      ? g_pInterSubObjectFactory->Create(DeviceAttribInt(doc, "ID"))
                                                      : nullptr;
        if (made != nullptr) {
            CInterSubObject_T* subObject = made.get();
            // The list owns the sub-object from here on; `subObject` stays valid because moving
            // the unique_ptr does not move the object.
            subObjects.push_back(std::move(made));
            subObject->SetRect(rect.left, rect.top, rect.right, rect.bottom);
            // The rectangle is set before Load, the owners and the system tree node after it, so
            // Load cannot count on the latter.
            subObject->Load(&doc);
            subObject->SetOwnerCard(ownerCard);
            subObject->SetOwnerNetObject(ownerNetObject);
            if (g_pHostTreeMgr != nullptr) {
                subObject->SetSysTreeNode(g_pHostTreeMgr->AddBlankChildNode(sysParent));
            }
            // Only a sub-object whose ID is 1 gets its symbols attached to the program tree here;
            // it is asked after Load and once the owners are set.
            if (subObject->GetID() == 1) {
                subObject->AttachSymbols(programParent, programRow);
            }
        }
        // An element no factory knows still takes its port position.
        rect.top = rect.bottom + CRIOPort_T::kPortGap;
        rect.bottom = rect.top + CRIOPort_T::kPortHeight;
    }
}

CLogicModule_T* LoadOwnSymbol(platform::xml::XmlDocument& doc, CBase_T& owner, platform::ui::TreeNode* programNode,
                              platform::ui::InspectorRow* programRow)
{
    // FindElem leaves `doc` on the element it found, and both the ID and the saved state are read
    // from there. Null means the device has no symbol of its own, which callers have to allow for.
    if (!doc.FindElem("Moudle") || g_pProject == nullptr) {
        return nullptr;
    }
    CLogicModule_T* symbol = g_pProject->CreateDeviceModule(doc.GetAttrib("ID"));
    if (symbol == nullptr) {
        return nullptr;
    }
    symbol->OwnerDevice = &owner;
    // Saved state is read only while a project is loading; otherwise the symbol stays as
    // CreateDeviceModule made it.
    if (g_pOptionMgr != nullptr && g_pOptionMgr->IsLoading()) {
        symbol->LoadFromProject(doc);
    }
    symbol->AttachToTree(programNode, programRow);
    return symbol;
}

void SaveOwnSymbolAndSubObjects(platform::xml::XmlOutput& doc, const CLogicModule_T* ownSymbol,
                                const TSubObjectList& subObjects)
{
    // With nothing to write, no child level is opened in the device's element.
    if (ownSymbol == nullptr && subObjects.empty()) {
        return;
    }
    doc.IntoElem();
    if (ownSymbol != nullptr) {
        ownSymbol->SaveToProject(doc);
    }
    // Written in list order, because LoadSubObjects gives out port places by element order; a
    // different order would move the ports on the next load.
    for (const std::unique_ptr<CInterSubObject_T>& subObject : subObjects) {
        subObject->Save(&doc);
    }
    doc.OutOfElem();
}

// The pointers are taken by reference and set to null as their objects go, so the caller keeps
// none that dangle and a second call does nothing.
void ReleaseOwnSymbolAndNodes(CLogicModule_T*& ownSymbol, platform::ui::TreeNode*& sysNode,
                              platform::ui::TreeNode*& programNode, platform::ui::InspectorRow*& programRow)
{
    if (ownSymbol != nullptr) {
        if (ownSymbol->TreeNode == programNode) {
            // The symbol hangs in the device's own node and row and deletes them with itself.
            programNode = nullptr;
            programRow = nullptr;
        }
        if (g_pProject != nullptr) {
            // Taken out of the project before the delete, so the project is not left listing a
            // symbol that is gone.
            g_pProject->RemoveDeviceModule(ownSymbol);
        }
        delete ownSymbol;
        ownSymbol = nullptr;
    }
    // The system tree keeps no node that names a deleted object.
    if (sysNode != nullptr) {
        sysNode->Delete();
        sysNode = nullptr;
    }
    if (programNode != nullptr) {
        programNode->Delete();
        programNode = nullptr;
    }
    if (programRow != nullptr) {
        programRow->Delete();
        programRow = nullptr;
    }
}

TModuleForm& OpenModuleForm(std::unique_ptr<TModuleForm>& form, CBase_T& device, int iconIndex, int height,
                            const std::string& caption)
{
    // Icon and height count only when the window is made; a later call reuses the window and
    // ignores them, but sets place and caption again.
    if (form == nullptr) {
        form = std::make_unique<TModuleForm>(device);
        form->IconIndex = iconIndex;
        form->SetHeight(height);
    }
    form->Left = 0;
    form->Top = 2;
    form->SetCaption(caption);
    form->Show();
    return *form;
}

int ModuleFormHeightFor(int portCount)
{
    // The 60 is added once, whatever the count: no ports give 60, and each port adds one gap and
    // one port height.
    return (CRIOPort_T::kPortGap + CRIOPort_T::kPortHeight) * portCount + 60;
}

bool OfferToSubObjects(const TSubObjectList& subObjects, ObjectMessage_T& message)
{
    for (const std::unique_ptr<CInterSubObject_T>& subObject : subObjects) {
        // The first sub-object that handles the message ends the search; those after it are not
        // asked.
        if (subObject->HandleMessage(message)) {
            return true;
        }
    }
    return false;
}

CInterSubObject_T* SelectHitSubObject(const TSubObjectList& subObjects, ObjectMessage_T& message)
{
    CInterSubObject_T* hit = nullptr;
    for (const std::unique_ptr<CInterSubObject_T>& subObject : subObjects) {
        // `hit` is tested first, so nobody is asked after a hit. If the second of three ports
        // takes the message, the first was asked and is deselected, the second is selected, and
        // the third is deselected unasked. Without a hit all end up deselected and the result is
        // null.
        if (hit == nullptr && subObject->HandleMessage(message)) {
            hit = subObject.get();
            subObject->SetSelected(true);
        } else {
            subObject->SetSelected(false);
        }
    }
    return hit;
}

void PopupPortMenu(TModuleForm* form, CInterSubObject_T& port, const ObjectMessage_T& message)
{
    // A device kept without its module is held as a symbol is: the menu deletes it.
    const auto* com = dynamic_cast<const CInterSubCom_T*>(&port);
    const bool holdsDevice = !port.GetSymbols().empty() || (com != nullptr && !com->GetMissingDevices().empty());
    if (form != nullptr && message.Param == OM_RIGHT_BUTTON && port.GetID() != 0 && holdsDevice) {
        CInterSubObject_T* target = &port;
        // The handler holds a plain pointer, which does not keep the port alive: the port has to
        // exist for as long as the menu can call it.
        form->PopupObjectMenu(message.X, message.Y, [target](const TMenuItem& sender) { target->MenuCommand(sender); });
    }
}

void MakePortSelected(CInterSubObject_T& port)
{
    if (g_pProject != nullptr) {
        g_pProject->SetSelectedObject(&port);
    }
    port.ShowProperties();
}

void DrawSubObjects(const TSubObjectList& subObjects, platform::ui::Canvas& canvas)
{
    // Drawn in list order, so where two overlap the later one lies on top.
    for (const std::unique_ptr<CInterSubObject_T>& subObject : subObjects) {
        subObject->Draw(canvas);
    }
}
