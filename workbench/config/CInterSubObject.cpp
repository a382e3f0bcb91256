/*
 * Loads, shows, saves and removes the sub-objects of a card or network object: relays, and ports
 * that hold symbols. A port's Load makes a symbol for each listed device through CreateSymbol; a
 * device whose symbol cannot be made is kept as a copy of its element in m_MissingDevices.
 * AttachSymbols gives both sorts their tree nodes, BindKeptSignals ties the copies to signals, and
 * Save merges both lists back into one sequence. CreateSymbol and RemoveSymbol keep the symbol
 * list and the project's registration in step.
 */
#include "workbench/config/CInterSubObject.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlElement.h"
#include "workbench/config/AcceptString.h"
#include "workbench/config/CInterObject.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/COptionMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/DeviceLoadReport.h"
#include "workbench/config/DeviceStrings.h"
#include "workbench/config/ModuleFiles.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

#include <algorithm>
#include <memory>

namespace {

// A new child of the parent node with an empty caption; null without a parent.
platform::ui::TreeNode* NewChildNode(platform::ui::TreeNode* parent)
{
    return parent != nullptr ? parent->OwnerTree().AddChild(parent, std::string()) : nullptr;
}

// A new empty category row under the parent; null without a parent.
platform::ui::InspectorRow* NewCategoryRow(platform::ui::InspectorRow* parent)
{
    if (parent == nullptr) {
        return nullptr;
    }
    platform::ui::InspectorRow* row = parent->OwnerInspector().AddRow(parent, std::string());
    row->SetCategory(true);
    return row;
}

// Writes the element and everything inside it as the current level's next element.
void WriteElement(platform::xml::XmlOutput& doc, const platform::xml::XmlElement& element)
{
    doc.AddElem(element.name);
    // Attributes go out while the new element is still the current one. The child level is entered
    // only when there are children and is left again, so the caller's level is unchanged on
    // return.
    for (const platform::xml::XmlAttribute& attribute : element.attributes) {
        doc.SetAttrib(attribute.name, attribute.value);
    }
    if (element.children.empty()) {
        return;
    }
    doc.IntoElem();
    for (const auto& child : element.children) {
        WriteElement(doc, *child);
    }
    doc.OutOfElem();
}

// A saved signal name that a load binds a field to: a name beginning with "_" or a letter, a
// constant ("0", "1"), or a name saved in a multi-byte code page.
bool IsBindableSignalName(const std::string& name)
{
    if (name.empty()) {
        return false;
    }
    // Where char is signed, a byte such as 0xC4 would be negative and fail the >= 0x80 test
    // without this cast. The constants are compared as whole texts, so "10" does not bind.
    const auto first = static_cast<unsigned char>(name.front());
    return name == "0" || name == "1" || first == '_' || (first >= 'a' && first <= 'z') ||
           (first >= 'A' && first <= 'Z') || first >= 0x80;
}

// The "Signal" values of the record's inputs and outputs ("IOS", then "Input" and "Output", then
// "IO") that name a signal.
std::vector<std::string*> SignalTextsOf(platform::xml::XmlElement& record)
{
    // The pointers aim into the record itself, not at copies, so they hold only while the record
    // and its attribute lists stay in place.
    std::vector<std::string*> texts;
    for (const auto& ios : record.children) {
        if (ios->name != "IOS") {
            continue;
        }
        for (const auto& section : ios->children) {
            if (section->name != "Input" && section->name != "Output") {
                continue;
            }
            for (const auto& io : section->children) {
                if (io->name != "IO") {
                    continue;
                }
                for (platform::xml::XmlAttribute& attribute : io->attributes) {
                    if (attribute.name == "Signal" && IsBindableSignalName(attribute.value)) {
                        texts.push_back(&attribute.value);
                        break;
                    }
                }
            }
        }
    }
    return texts;
}

}  // namespace

// ---- CInterSubObject_T ----

CInterSubObject_T::~CInterSubObject_T()
{
    if (m_pSysTreeNode != nullptr) {
        m_pSysTreeNode->Delete();
    }
}

bool CInterSubObject_T::Load(platform::xml::XmlDocument* doc)
{
    if (doc == nullptr) {
        return false;
    }
    m_ID = DeviceAttribInt(*doc, "ID");
    m_Type = DeviceAttribInt(*doc, "type");
    m_ImageID = DeviceAttribInt(*doc, "ImageID");
    // The slot is kept as text, so a leading zero as in "02" survives into captions and the saved
    // file.
    m_Slot = doc->GetAttrib("slot");
    m_DeviceName = doc->GetAttrib("DeviceName");
    m_TreeImageID = DeviceAttribInt(*doc, "TreeImageID");
    return true;
}

void CInterSubObject_T::Draw(platform::ui::Canvas&) {}

void CInterSubObject_T::Save(platform::xml::XmlOutput* doc)
{
    if (doc == nullptr) {
        return;
    }
    doc->AddElem("SubObject");
    doc->SetAttrib("ID", m_ID);
    doc->SetAttrib("DeviceName", m_DeviceName);
    doc->SetAttrib("ImageID", m_ImageID);
    doc->SetAttrib("type", m_Type);
    doc->SetAttrib("slot", m_Slot);
    doc->SetAttrib("TreeImageID", m_TreeImageID);
}

void CInterSubObject_T::MenuCommand(const TMenuItem&) {}

void CInterSubObject_T::DeleteMissingDevices() {}

void CInterSubObject_T::SetSysTreeNode(platform::ui::TreeNode* node)
{
    // A null node is stored too: the object then forgets its node without deleting it.
    m_pSysTreeNode = node;
    if (node == nullptr) {
        return;
    }
    SetNodeObject(node, this);
    node->SetImageIndex(m_TreeImageID);
    node->SetSelectedIndex(m_TreeImageID);
    // With slot "03", ID 1 reads "ID 03:{Empty}"; other IDs show the device name.
    node->SetCaption(m_ID == 1 ? "ID " + m_Slot + ":{Empty}" : m_DeviceName);
}

void CInterSubObject_T::RedrawOnOwner()
{
    platform::ui::Canvas* canvas = nullptr;
    // A network object takes precedence over the card, even when it has no canvas to offer;
    // nothing is drawn then.
    if (m_pOwnerNetObject != nullptr) {
        canvas = m_pOwnerNetObject->GetFormCanvas();
    } else if (m_pOwnerCard != nullptr) {
        canvas = m_pOwnerCard->GetFormCanvas();
    }
    if (canvas != nullptr) {
        Draw(*canvas);
    }
}

// Gives each symbol that is not yet in the tree a "Port-<slot>" node and row of its own. Symbols
// with a node are skipped, so the call can be repeated. With several symbols the port's own
// pointers end up at the last node made.
void CInterSubObject_T::AttachSymbols(platform::ui::TreeNode* parentNode, platform::ui::InspectorRow* parentRow)
{
    for (CLogicModule_T* symbol : m_Symbols) {
        if (symbol == nullptr || symbol->TreeNode != nullptr) {
            continue;
        }
        platform::ui::TreeNode* node = NewChildNode(parentNode);
        if (node == nullptr) {
            return;
        }
        platform::ui::InspectorRow* row = NewCategoryRow(parentRow);
        SetNodeObject(node, this);
        node->SetImageIndex(m_TreeImageID);
        node->SetSelectedIndex(m_TreeImageID);
        const std::string caption = "Port-" + m_Slot;
        node->SetCaption(caption);
        if (row != nullptr) {
            row->SetCaption(caption);
        }
        symbol->AttachToTree(node, row);
        m_pProgramTreeNode = node;
        m_pInspectorRow = row;
    }
}

// ---- CSubObjectRelay_T ----

bool CSubObjectRelay_T::Load(platform::xml::XmlDocument* doc)
{
    if (doc == nullptr) {
        return false;
    }
    SetKind(kKindRelay);
    return CInterSubObject_T::Load(doc);
}

// ---- CInterSubCom_T ----

CInterSubCom_T::~CInterSubCom_T()
{
    // The kept devices let go of their signals first. Each symbol is then unregistered before it
    // is deleted, so that the project does not hold a pointer to freed memory.
    DropMissingDevices();
    for (CLogicModule_T* symbol : m_Symbols) {
        if (g_pProject != nullptr) {
            g_pProject->RemoveDeviceModule(symbol);
        }
        delete symbol;
    }
    m_Symbols.clear();
}

bool CInterSubCom_T::Load(platform::xml::XmlDocument* doc)
{
    if (doc == nullptr) {
        return false;
    }
    SetKind(kKindPort);
    // This has to run before the loop below: it sets m_Type, which picks the identifier attribute
    // here and the folder and file name in CreateSymbol.
    CInterSubObject_T::Load(doc);
    m_AcceptStr = doc->GetAttrib("AcceptStr");
    m_Band = doc->GetAttrib("Band");
    m_Data = doc->GetAttrib("Data");
    m_Stop = doc->GetAttrib("Stop");
    m_Parity = doc->GetAttrib("Parity");
    m_CommStd = doc->GetAttrib("CommStd");
    m_HW = doc->GetAttrib("HW");
    m_SW = doc->GetAttrib("SW");
    m_RF = doc->GetAttrib("RF");

    doc->IntoElem();
    while (doc->FindElem("Moudle")) {
        const std::string id = doc->GetAttrib(m_Type == 1 ? "IRUID" : "ID");
        CLogicModule_T* symbol = CreateSymbol(id);
        // A kept device records how many symbols were made before it. For the devices A, X, B with
        // X missing, X gets position 1 and m_Symbols becomes A, B.
        if (symbol == nullptr) {
            // The device stays as the file has it (its bindings too) until the user deletes it:
            // a save must not drop what the user did not delete.
            m_MissingDevices.push_back({m_Symbols.size(), doc->GetAttrib("Name"), id, doc->CopyCurrentElem(), {}});
        } else if (g_pOptionMgr != nullptr && g_pOptionMgr->IsLoading()) {
            // The saved settings are applied only while a project is being opened.
            symbol->LoadFromProject(*doc);
        }
    }
    doc->OutOfElem();
    return true;
}

// Adds one shared node and row for all kept devices after the symbols' own nodes. m_pMissingNode
// marks this as done, so a repeated call adds no second node.
void CInterSubCom_T::AttachSymbols(platform::ui::TreeNode* parentNode, platform::ui::InspectorRow* parentRow)
{
    CInterSubObject_T::AttachSymbols(parentNode, parentRow);
    if (m_MissingDevices.empty() || m_pMissingNode != nullptr) {
        return;
    }
    std::string caption = "Port-" + m_Slot;
    // For slot "02" and kept devices X and Y the caption is "Port-02 : X", the mark, " : Y" and
    // the mark again.
    for (const TMissingDevice& device : m_MissingDevices) {
        caption += " : " + MissingDeviceCaption(device);
    }
    m_pMissingNode = NewChildNode(parentNode);
    if (m_pMissingNode == nullptr) {
        return;
    }
    SetNodeObject(m_pMissingNode, this);
    m_pMissingNode->SetImageIndex(m_TreeImageID);
    m_pMissingNode->SetSelectedIndex(m_TreeImageID);
    m_pMissingNode->SetCaption(caption);
    m_pMissingRow = NewCategoryRow(parentRow);
    if (m_pMissingRow != nullptr) {
        m_pMissingRow->SetCaption(caption);
    }
}

// Ties the signal names inside the kept elements to the project's signals, which are made if
// needed. A device that already has entries in BoundSignals is skipped, so that no text is
// registered twice.
void CInterSubCom_T::BindKeptSignals()
{
    if (g_pProject == nullptr) {
        return;
    }
    for (TMissingDevice& device : m_MissingDevices) {
        if (device.Element == nullptr || !device.BoundSignals.empty()) {
            continue;
        }
        for (std::string* text : SignalTextsOf(*device.Element)) {
            CSignal_T* signal = FindOrMakeSignal(*g_pProject, *text, SignalAny);
            if (signal != nullptr) {
                // Signal and device store the same address, by which DropMissingDevices finds this
                // very entry again.
                signal->KeptBindings.push_back(text);
                device.BoundSignals.push_back(text);
            }
        }
    }
}

// Deletes without asking, so the user commands ask first. Afterwards the node and row pointers are
// null, and AttachSymbols can build a new shared node.
void CInterSubCom_T::DropMissingDevices()
{
    // The bindings go first: a signal that only these devices used goes, as a signal does when
    // its last field lets go of it.
    for (TMissingDevice& device : m_MissingDevices) {
        for (std::string* text : device.BoundSignals) {
            CSignal_T* signal = g_pProject != nullptr ? g_pProject->FindSignal(*text) : nullptr;
            if (signal == nullptr) {
                continue;
            }
            std::vector<std::string*>& kept = signal->KeptBindings;
            // The search is by address, not by text, since several kept inputs or outputs may name
            // the same signal and each has its own entry.
            const auto found = std::find(kept.begin(), kept.end(), text);
            if (found == kept.end()) {
                continue;
            }
            kept.erase(found);
            if (signal->IsUnused()) {
                g_pProject->RemoveSignal(signal);
            }
        }
        device.BoundSignals.clear();
    }
    // The texts live inside the kept elements, so this may run only after the signals have dropped
    // their pointers to them.
    m_MissingDevices.clear();
    if (m_pMissingRow != nullptr) {
        m_pMissingRow->Delete();
        m_pMissingRow = nullptr;
    }
    if (m_pMissingNode != nullptr) {
        m_pMissingNode->Delete();
        m_pMissingNode = nullptr;
    }
}

std::string CInterSubCom_T::MissingDeviceCaption(const TMissingDevice& device)
{
    return MissingDeviceName(device) + " " + kMissingModuleMark;
}

std::string CInterSubCom_T::MissingDeviceName(const TMissingDevice& device)
{
    // A device saved without a name is shown by its identifier.
    return device.Name.empty() ? device.Identifier : device.Name;
}

void CInterSubCom_T::Save(platform::xml::XmlOutput* doc)
{
    if (doc == nullptr) {
        return;
    }
    // The base opens the "SubObject" element, so it comes before the attributes here, and these
    // come before IntoElem moves on to the child level.
    CInterSubObject_T::Save(doc);
    doc->SetAttrib("AcceptStr", m_AcceptStr);
    doc->SetAttrib("Band", m_Band);
    doc->SetAttrib("Data", m_Data);
    doc->SetAttrib("Stop", m_Stop);
    doc->SetAttrib("Parity", m_Parity);
    doc->SetAttrib("CommStd", m_CommStd);
    doc->SetAttrib("HW", m_HW);
    doc->SetAttrib("SW", m_SW);
    doc->SetAttrib("RF", m_RF);
    if (m_Symbols.empty() && m_MissingDevices.empty()) {
        return;
    }
    doc->IntoElem();
    // A kept device is written ahead of the symbol whose index equals its Position. With symbols
    // A, B and X at 1, i = 0 writes A, and i = 1 writes X and then B. The extra step past the last
    // symbol places devices that stood at the end.
    auto missing = m_MissingDevices.begin();
    for (std::size_t i = 0; i <= m_Symbols.size(); ++i) {
        for (; missing != m_MissingDevices.end() && missing->Position <= i; ++missing) {
            if (missing->Element != nullptr) {
                WriteElement(*doc, *missing->Element);
            }
        }
        if (i < m_Symbols.size()) {
            m_Symbols[i]->SaveToProject(*doc);
        }
    }
    // MoveToRF takes a symbol out without changing positions, so a Position can exceed the number
    // of symbols. Such devices are written here instead of being lost.
    for (; missing != m_MissingDevices.end(); ++missing) {
        if (missing->Element != nullptr) {
            WriteElement(*doc, *missing->Element);
        }
    }
    doc->OutOfElem();
}

void CInterSubCom_T::CheckAccept(ObjectMessage_T& message)
{
    ApplyAcceptString(m_AcceptStr, message);
}

int CInterSubCom_T::GetAcceptKind() const
{
    return AcceptStringKind(m_AcceptStr);
}

bool CInterSubCom_T::IsPlainSymbolId(const std::string& id)
{
    if (id.empty()) {
        return false;
    }
    // "12" and "a_b-3" pass, while "a/b" and "x.y" fail, so the identifier cannot carry a path or
    // an extension of its own into the file name.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
    });
}

// Makes a symbol from its definition file and enters it in the port and the project. On failure it
// reports the problem and returns null with m_Symbols unchanged; Load then keeps the device's
// element, and DropSymbol leaves the port alone.
CLogicModule_T* CInterSubCom_T::CreateSymbol(const std::string& id)
{
    const bool infrared = m_Type == 1;
    const std::string folder = ProgramFolder() + (infrared ? "IRModules/" : "LogicModules/");
    // Identifier "12" gives "IRModule12.irc" for an infrared port and "Logic12.CMX" for the
    // others.
    const std::string name = infrared ? "IRModule" + id + ".irc" : "Logic" + id + ".CMX";
    // An identifier read from a file or looked up in the library names a file only when it is a
    // plain identifier; an empty one would name "IRModule.irc". While a project is opened, the file
    // comes from the open's module files, read once for every port symbol of its type.
    std::unique_ptr<CLogicModule_T> symbol;
    if (IsPlainSymbolId(id)) {
        TReadResult failure;
        symbol = MakeModuleSymbol(g_pProject, g_pProject != nullptr ? g_pProject->OpenModuleFiles() : nullptr, folder,
                                  name, failure);
    }
    // A refused identifier also ends up here and is reported as a missing file.
    if (symbol == nullptr) {
        ReportDeviceLoadProblem(infrared ? kStrIRFileMissing : kStrLogicModuleFileMissing, TReadResult::TKind::Missing,
                                folder + name, "the definition of the port's symbol " + id);
        return nullptr;
    }
    symbol->OwnerDevice = this;
    if (infrared) {
        symbol->ImageID = 14;
    }
    // From here on the port owns the symbol through the raw pointer in m_Symbols, until
    // RemoveSymbol or the destructor deletes it or MoveToRF passes it on.
    CLogicModule_T* made = symbol.release();
    m_Symbols.push_back(made);
    if (g_pProject != nullptr) {
        g_pProject->AddDeviceModule(made);
    }
    return made;
}

// Takes the symbol out of the port and the project and deletes it; an index out of range is
// ignored. Asking the user, redrawing and marking the project as modified are left to the callers.
void CInterSubCom_T::RemoveSymbol(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Symbols.size())) {
        return;
    }
    CLogicModule_T* symbol = m_Symbols[static_cast<std::size_t>(index)];
    m_Symbols.erase(m_Symbols.begin() + index);
    // With A, X, B and X at position 1, removing A (index 0) lowers X to 0, still ahead of B.
    // Removing B (index 1) leaves X at 1.
    for (TMissingDevice& device : m_MissingDevices) {
        if (device.Position > static_cast<std::size_t>(index)) {
            --device.Position;
        }
    }
    // This must be read before the symbol is deleted. On a port with several symbols, removing one
    // that hangs on another node leaves the port's pointers alone.
    if (symbol->TreeNode == m_pProgramTreeNode) {
        // The node and row go with the symbol.
        m_pProgramTreeNode = nullptr;
        m_pInspectorRow = nullptr;
    }
    if (g_pProject != nullptr) {
        g_pProject->RemoveDeviceModule(symbol);
    }
    delete symbol;
}

// Takes over a symbol that CreateSymbol registered with the project earlier, so it is not
// registered again. The giving port must have dropped it from its list, or both would delete it.
void CInterSubCom_T::AdoptSymbol(CLogicModule_T* symbol)
{
    if (symbol == nullptr) {
        return;
    }
    symbol->OwnerDevice = this;
    m_Symbols.push_back(symbol);
}

// Makes a new node and row on each call and points the port at them; nodes of symbols that stay on
// the port are not touched. Without an owner both pointers become null.
void CInterSubCom_T::AttachPortNode()
{
    platform::ui::TreeNode* parentNode = nullptr;
    platform::ui::InspectorRow* parentRow = nullptr;
    if (m_pOwnerNetObject != nullptr) {
        parentNode = m_pOwnerNetObject->GetProgramTreeNode();
        parentRow = m_pOwnerNetObject->GetInspectorRow();
    } else if (m_pOwnerCard != nullptr) {
        parentNode = m_pOwnerCard->GetProgramTreeNode();
        parentRow = m_pOwnerCard->GetInspectorRow();
    }
    platform::ui::TreeNode* node = NewChildNode(parentNode);
    platform::ui::InspectorRow* row = NewCategoryRow(parentRow);
    const std::string caption = "Port-" + m_Slot + " : " + m_DeviceName;
    if (node != nullptr) {
        node->SetCaption(caption);
    }
    if (row != nullptr) {
        row->SetCaption(caption);
    }
    SortProgramChildren(parentNode, parentRow);
    m_pProgramTreeNode = node;
    m_pInspectorRow = row;
}
