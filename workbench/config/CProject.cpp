#include "workbench/config/CProject.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/DeviceRows.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ModelListener.h"
#include "workbench/config/ProgramViewsBatch.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/QuendralStrings.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

CProject_T* g_pProject = nullptr;

namespace {

// Deletes the children of `list` that are the nodes (or rows) of the signals, last first, and
// lets their signals forget them.
template <class Item>
void DeleteSignalItems(Item* list, const Signal_vector& allSignals, Item* CSignal_T::*member)
{
    if (list == nullptr) {
        return;
    }
    // The signals by the address of their item, in one block: found by halving.
    using TOwner = std::pair<const Item*, CSignal_T*>;
    const auto byItem = [](const TOwner& left, const TOwner& right) {
        return std::less<const Item*>()(left.first, right.first);
    };
    std::vector<TOwner> owners;
    owners.reserve(allSignals.size());
    for (CSignal_T* signal : allSignals) {
        if (signal->*member != nullptr) {
            owners.emplace_back(signal->*member, signal);
        }
    }
    std::sort(owners.begin(), owners.end(), byItem);
    for (int i = list->Count() - 1; i >= 0; --i) {
        Item* child = list->Child(i);
        const TOwner wanted(child, nullptr);
        const auto owner = std::lower_bound(owners.begin(), owners.end(), wanted, byItem);
        if (owner != owners.end() && owner->first == child) {
            owner->second->*member = nullptr;
            child->Delete();
        }
    }
}

}  // namespace

CProject_T::CProject_T()
{
    const std::string& caption = platform::ui::AppStrings().Get(kStrSignalList);
    if (g_pProgramTreeMgr != nullptr) {
        m_SignalListNode = g_pProgramTreeMgr->AddNode(nullptr, caption);
        if (m_SignalListNode != nullptr) {
            m_SignalListNode->SetImageIndex(0);
            m_SignalListNode->SetSelectedIndex(1);
        }
    }
    if (g_pProgramInspectorMgr != nullptr) {
        m_SignalListRow = g_pProgramInspectorMgr->InsertTopRow(nullptr, caption);
    }
    ModelEvents().ProjectOpened();
}

CProject_T::~CProject_T()
{
    // Diagnostics point into this project's symbols and signals: they go first.
    if (g_pProMgr != nullptr) {
        g_pProMgr->ClearErrors();
    }
    ModelEvents().ProjectAboutToClose();
    Clear();
    ModelEvents().ProjectClosed(m_FileName);
    if (m_SignalListNode != nullptr) {
        m_SignalListNode->Delete();
        m_SignalListNode = nullptr;
    }
    if (m_SignalListRow != nullptr) {
        m_SignalListRow->Delete();
        m_SignalListRow = nullptr;
    }
}

void CProject_T::SetModified(bool modified)
{
    m_Modified = modified;
    if (modified) {
        ++m_ChangeCount;
    }
    ModelEvents().ProjectModifiedChanged(modified);
}

bool CProject_T::IsModified() const
{
    return m_Modified;
}

void CProject_T::SetFileName(const std::string& path)
{
    if (path == m_FileName) {
        return;
    }
    m_FileName = path;
    ModelEvents().ProjectFileNameChanged(m_FileName);
}

const std::string& CProject_T::GetFileName() const
{
    return m_FileName;
}

void CProject_T::EditHeader()
{
    if (MainForm == nullptr || MainForm->HeaderDialog == nullptr) {
        return;
    }
    THeaderFormValues values{Header.SysName, Header.Dealer, Header.Programmer, Header.Comment};
    if (MainForm->HeaderDialog->ShowModal(values) == 1) {
        Header.SysName = values.LblSysName;
        Header.Dealer = values.LblDealer;
        Header.Programmer = values.LblProg;
        Header.Comment = values.MemoComment;
        SetModified(true);
    }
}

// ---- host ----

CRHost_T* CProject_T::GetHost() const
{
    return m_pHost.get();
}

void CProject_T::SetHost(std::unique_ptr<CRHost_T> host)
{
    if (m_pHost != nullptr || host == nullptr) {
        Clear();
    }
    m_pHost = std::move(host);
}

platform::ui::TreeNode* CProject_T::GetLogicNode() const
{
    return m_pHost != nullptr ? m_pHost->GetLogicNode() : nullptr;
}

platform::ui::InspectorRow* CProject_T::GetLogicRow() const
{
    return m_pHost != nullptr ? m_pHost->GetLogicRow() : nullptr;
}

// ---- signals ----

CSignal_T* CProject_T::FindSignal(const std::string& name) const
{
    return m_SignalIndex.Find(name, Signals);
}

void CProject_T::AddSignal(CSignal_T* signal)
{
    if (signal == nullptr) {
        return;
    }
    Signals.push_back(signal);
    m_SignalIndex.Added(signal);
}

bool CProject_T::RemoveSignal(CSignal_T* signal)
{
    if (m_Clearing) {
        // Every signal goes at the end of the clear, from the end of the list: none is taken out
        // of the middle of the list and the views on the way.
        return false;
    }
    const auto it = std::find(Signals.begin(), Signals.end(), signal);
    if (signal == nullptr || it == Signals.end()) {
        return false;
    }
    Signals.erase(it);
    m_SignalIndex.Removed(signal);
    delete signal;
    return true;
}

platform::ui::TreeNode* CProject_T::GetSignalListNode() const
{
    return m_SignalListNode;
}

platform::ui::InspectorRow* CProject_T::GetSignalListRow() const
{
    if (MainForm != nullptr) {
        const std::string& caption = platform::ui::AppStrings().Get(kStrSignalList);
        for (int i = 0; i < MainForm->dxInspectorProView.TopLevelCount(); ++i) {
            platform::ui::InspectorRow* row = MainForm->dxInspectorProView.TopLevel(i);
            if (row->Caption() == caption) {
                return row;
            }
        }
    }
    return m_SignalListRow;
}

// ---- selected device object ----

void CProject_T::SetSelectedObject(CBase_T* object)
{
    const bool changed = m_pSelectedObject != object;
    if (m_pSelectedObject != nullptr && changed) {
        ModelEvents().SelectedObjectLeaving(true);
    }
    if (object == nullptr) {
        HidePropertyRows();
    }
    m_pSelectedObject = object;
    if (changed) {
        ModelEvents().SelectedObjectChanged(m_pSelectedObject);
    }
}

CBase_T* CProject_T::GetSelectedObject() const
{
    return m_pSelectedObject;
}

void CProject_T::HidePropertyRows()
{
    ShowDeviceRows(TDeviceRowChanges().HideAll());
}

// ---- clearing ----

void CProject_T::UnbindAllFields()
{
    // Device symbols stay with their devices, but their fields must not point at signals that
    // are about to go.
    for (CLogicModule_T* symbol : LogicModule_vector(DeviceModules)) {
        if (symbol == nullptr) {
            continue;
        }
        for (IO_vector* fields : {&symbol->Inputs, &symbol->Outputs}) {
            for (CIO_T* field : *fields) {
                if (field != nullptr) {
                    field->DisconnectSignal();
                }
            }
        }
    }
    // Whatever else still references a signal (a symbol kept outside the project, such as a copy
    // on the clipboard) lets go of it here.
    for (CSignal_T* signal : Signals) {
        for (IO_vector* fields : {&signal->Drivers, &signal->Targets, &signal->CommentedFields}) {
            for (CIO_T* field : *fields) {
                if (field != nullptr && field->Signal == signal) {
                    field->Signal = nullptr;
                }
            }
            fields->clear();
        }
        signal->KeptBindings.clear();
    }
}

void CProject_T::Clear()
{
    // The selected object may be one of those about to go: its pending edit is dropped, not
    // applied.
    ModelEvents().SelectedObjectLeaving(false);
    if (m_pSelectedObject != nullptr) {
        m_pSelectedObject = nullptr;
        ModelEvents().SelectedObjectChanged(nullptr);
    }

    // The views follow the whole clear as one change.
    const TProgramViewsBatch batch;
    // The bindings go first, so that no symbol looks for its signals on its way out. Symbols and
    // signals then leave from the end of their lists, which takes nothing out of the middle of a
    // list or of a tree level.
    m_Clearing = true;
    UnbindAllFields();
    while (!LogicModules.empty()) {
        CLogicModule_T* symbol = LogicModules.back();
        LogicModules.pop_back();
        m_Listed.erase(symbol);
        delete symbol;
    }
    m_Listed.clear();
    // The signals' nodes stand in name order, their rows in the order of creation: both go from
    // the end of their lists first, so that neither is taken out of the middle of a long list.
    DeleteSignalItems(GetSignalListNode(), Signals, &CSignal_T::TreeNode);
    DeleteSignalItems(GetSignalListRow(), Signals, &CSignal_T::InspectorRow);
    while (!Signals.empty()) {
        CSignal_T* signal = Signals.back();
        Signals.pop_back();
        m_SignalIndex.Removed(signal);
        delete signal;
    }
    m_SignalIndex.Forget();
    m_Clearing = false;
    m_pHost.reset();
    HidePropertyRows();
}
