#include "workbench/config/CProject.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/QuendralStrings.h"

#include <algorithm>

CProject_T* g_pProject = nullptr;

namespace {

std::string UpperCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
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
}

CProject_T::~CProject_T()
{
    for (CSignal_T* signal : Signals) {
        delete signal;
    }
    Signals.clear();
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
    if (MainForm != nullptr) {
        MainForm->mSave.Enabled = modified;
    }
}

bool CProject_T::IsModified() const
{
    return m_Modified;
}

CSignal_T* CProject_T::FindSignal(const std::string& name) const
{
    const std::string wanted = UpperCase(name);
    for (CSignal_T* signal : Signals) {
        if (signal != nullptr && UpperCase(signal->Name) == wanted) {
            return signal;
        }
    }
    return nullptr;
}

bool CProject_T::RemoveSignal(CSignal_T* signal)
{
    const auto it = std::find(Signals.begin(), Signals.end(), signal);
    if (signal == nullptr || it == Signals.end()) {
        return false;
    }
    Signals.erase(it);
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
