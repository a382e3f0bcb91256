// Binding inputs and outputs to the project's signals by name.

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/EditResultCodes.h"

namespace {

bool IsConstantSignalName(const std::string& name)
{
    return name == "0" || name == "1";
}

bool IsValidFirstCharacter(char c)
{
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A new signal of the project: a node last under "Signal List" (the list is then sorted by name)
// and a row under the "Signal List" row; appended to the project's signals.
CSignal_T* NewProjectSignal(CProject_T& project, const std::string& name, int type)
{
    auto* signal = new CSignal_T(name, type);
    platform::ui::TreeNode* listNode = project.GetSignalListNode();
    platform::ui::InspectorRow* listRow = project.GetSignalListRow();
    platform::ui::TreeNode* node = nullptr;
    platform::ui::InspectorRow* row = nullptr;
    if (listNode != nullptr && g_pProgramTreeMgr != nullptr) {
        node = g_pProgramTreeMgr->AddNode(listNode, std::string());
    }
    if (node != nullptr && listRow != nullptr && g_pProgramInspectorMgr != nullptr) {
        row = g_pProgramInspectorMgr->AddCategoryRow(listRow, std::string());
    }
    signal->AttachToTree(node, row);
    if (node != nullptr) {
        node->OwnerTree().SortChildren(listNode);
    }
    project.Signals.push_back(signal);
    return signal;
}

}  // namespace

int CLogicModule_T::ConnectSignal(CIO_T* field, const std::string& name)
{
    if (field == nullptr || name.empty() || Project == nullptr) {
        return ConnectNothingToDo;
    }
    if (!IsValidFirstCharacter(name.front()) && !IsConstantSignalName(name)) {
        return ConnectBadFirstChar;
    }
    CSignal_T* signal = Project->FindSignal(name);
    bool created = false;
    if (signal == nullptr) {
        const int type = field->Section != nullptr ? field->Section->SignalType : SignalDigital;
        signal = NewProjectSignal(*Project, name, type);
        created = true;
    }
    if (field->Signal == signal) {
        return ConnectBound;
    }
    if (!field->CanConnect(signal)) {
        // A signal made for this call and used by nobody does not stay behind.
        if (created && signal->IsUnused()) {
            Project->RemoveSignal(signal);
        }
        return ConnectTypeMismatch;
    }
    GetTreeCaption();
    Project->SetModified(true);
    return ConnectBound;
}

bool CIO_T::CanConnect(CSignal_T* signal)
{
    if (signal == nullptr) {
        return true;
    }
    const int type = Section != nullptr ? Section->SignalType : SignalDigital;
    const bool compatible =
        type == signal->Type || type == SignalAny || signal->Type == SignalAny || IsConstantSignalName(signal->Name);
    if (!compatible) {
        return false;
    }
    if (Signal != signal) {
        if (Signal != nullptr) {
            DisconnectSignal();
        }
        Signal = signal;
    }
    signal->AddUser(this);
    GetCaption();
    return true;
}
