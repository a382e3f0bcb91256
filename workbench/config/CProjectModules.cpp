// The project's program symbols and device symbols: building them from their definition files,
// hanging them into the program tree and the inspector, deleting them.

#include "workbench/config/CProject.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/LocalClock.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ModuleFiles.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"

#include <algorithm>
#include <ctime>

namespace {

// Type codes are short decimal numbers; anything else never becomes part of a file name.
bool IsTypeCode(const std::string& type)
{
    // Nine digits keep the number below 1,000,000,000, and with digits alone no separator or dot
    // can steer the path to another folder. "87" passes; "", "-1" and a ten-digit code fail.
    constexpr std::size_t kMaxDigits = 9;
    return !type.empty() && type.size() <= kMaxDigits &&
           std::all_of(type.begin(), type.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string FormatLocal(const std::tm& time, const char* format)
{
    // Room for 31 characters and the terminator. strftime returns 0 when the text does not fit and
    // leaves the array unspecified, so that case gives an empty string instead of the array.
    char text[32] = {};
    return std::strftime(text, sizeof text, format, &time) > 0 ? std::string(text) : std::string();
}

// The clock's presets of a new date-and-time symbol (type 87): the date as the first value of
// output 5, the time as parameter 0.
void PresetDateAndTime(CLogicModule_T& symbol)
{
    const std::tm now = LocalNow();
    constexpr std::size_t kDateOutput = 5;
    // Index 5 is the sixth output, so a symbol with five or fewer keeps its values as loaded. The
    // date and the time are preset independently: lacking one does not stop the other.
    if (symbol.Outputs.size() > kDateOutput && symbol.Outputs[kDateOutput] != nullptr &&
        !symbol.Outputs[kDateOutput]->Parameters.empty() && symbol.Outputs[kDateOutput]->Parameters[0] != nullptr) {
        symbol.Outputs[kDateOutput]->Parameters[0]->Value = FormatLocal(now, "%y/%m/%d");
    }
    if (!symbol.Parameters.empty() && symbol.Parameters[0] != nullptr) {
        symbol.Parameters[0]->Value = FormatLocal(now, "%H:%M");
    }
}

}  // namespace

// Joins folder, prefix, type and ".CMX": prefix "Logic3" with type "87" gives "Logic387.CMX". A
// type that is no plain number ends here with a Missing failure, before any file name is built
// from it. The symbol comes back as a raw pointer, released from its unique_ptr, so the caller has
// to take care of it.
CLogicModule_T* CProject_T::LoadModule(const std::string& type, const std::string& filePrefix, TReadResult& failure)
{
    const std::string folder = ProgramFolder() + "LogicModules/";
    if (!IsTypeCode(type)) {
        failure = TReadResult::Failure(TReadResult::TKind::Missing, folder + filePrefix, "no type code: " + type);
        return nullptr;
    }
    return MakeModuleSymbol(this, m_OpenModules, folder, filePrefix + type + ".CMX", failure).release();
}

// Shows no message itself: a caller gets null and finds the reason in failure.
CLogicModule_T* CProject_T::ReadLogicModule(const std::string& type, TReadResult& failure)
{
    CLogicModule_T* symbol = LoadModule(type, "Logic3", failure);
    if (symbol != nullptr && type == "87") {
        PresetDateAndTime(*symbol);
    }
    return symbol;
}

// The variant for the user interface: a failed read is reported as one fixed text and the details
// in failure are dropped. It does not hang the symbol into the tree; AddLogicModule does that.
CLogicModule_T* CProject_T::CreateLogicModule(const std::string& type)
{
    TReadResult failure;
    CLogicModule_T* symbol = ReadLogicModule(type, failure);
    if (symbol == nullptr) {
        ShowErrorText(AppText(kStrLogicModuleFileMissing));
    }
    return symbol;
}

CLogicModule_T* CProject_T::CreateDeviceModule(const std::string& type)
{
    TReadResult failure;
    CLogicModule_T* symbol = LoadModule(type, "Logic", failure);
    if (symbol == nullptr) {
        ShowErrorText(AppText(kStrLogicModuleFileMissing));
    }
    // Reached after a failed load too, since AddDeviceModule ignores null.
    AddDeviceModule(symbol);
    return symbol;
}

platform::ui::InspectorRow* CProject_T::TargetGroupRow(platform::ui::TreeNode* group) const
{
    // The program tree and the inspector are kept in step: the group's row stands at the group's
    // place below the "Logic" row.
    platform::ui::InspectorRow* logicRow = GetLogicRow();
    // The group's index among its siblings picks the row: the third group below "Logic" has index
    // 2 and takes child row 2. Without such a row the "Logic" row itself serves, and the result is
    // null when that is missing as well.
    platform::ui::InspectorRow* row = logicRow != nullptr ? logicRow->Child(group->Index()) : nullptr;
    return row != nullptr ? row : logicRow;
}

// The place is chosen in this order: below parentNode, else beside siblingNode, else below the
// selected group or "Logic". A symbol that is listed already is not listed twice, but still gets a
// new node and row.
void CProject_T::AddLogicModule(CLogicModule_T* symbol, platform::ui::TreeNode* parentNode,
                                platform::ui::TreeNode* siblingNode, platform::ui::InspectorRow* parentRow,
                                platform::ui::InspectorRow* siblingRow)
{
    if (symbol == nullptr) {
        return;
    }
    // m_Listed mirrors LogicModules so that the duplicate test needs no search through the list.
    // Differing sizes show that the two have drifted apart.
    if (m_Listed.size() != LogicModules.size()) {
        // The list was changed behind the project's back: learn its members again.
        m_Listed = std::unordered_set<const CLogicModule_T*>(LogicModules.begin(), LogicModules.end());
    }
    if (m_Listed.insert(symbol).second) {
        LogicModules.push_back(symbol);
    }

    platform::ui::TreeNode* underNode = nullptr;
    platform::ui::InspectorRow* underRow = nullptr;
    if (parentNode != nullptr) {
        underNode = parentNode;
        underRow = parentRow;
    } else if (siblingNode != nullptr) {
        underNode = siblingNode->Parent();
        underRow = siblingRow != nullptr ? siblingRow->Parent() : nullptr;
    } else {
        underNode = GetLogicNode();
        underRow = GetLogicRow();
        platform::ui::TreeNode* selected = MainForm != nullptr ? MainForm->SelectedProgramNode() : nullptr;
        // Only a group directly below the "Logic" node counts, because TargetGroupRow looks among
        // the direct children of the "Logic" row.
        if (underNode != nullptr && IsGroupNode(selected) && selected->Parent() == underNode) {
            underRow = TargetGroupRow(selected);
            underNode = selected;
        }
    }

    platform::ui::TreeNode* node =
        g_pProgramTreeMgr != nullptr ? g_pProgramTreeMgr->AddNode(underNode, std::string()) : nullptr;
    platform::ui::InspectorRow* row =
        g_pProgramInspectorMgr != nullptr ? g_pProgramInspectorMgr->AddCategoryRow(underRow, std::string()) : nullptr;
    // Either pointer is null when its manager does not exist; the symbol stays listed all the
    // same.
    symbol->AttachToTree(node, row);
}

bool CProject_T::DeleteLogicModule(CLogicModule_T* symbol)
{
    // The search compares pointers only, so one that is not in the list is turned down without
    // being dereferenced.
    const auto it = std::find(LogicModules.begin(), LogicModules.end(), symbol);
    if (symbol == nullptr || it == LogicModules.end()) {
        return false;
    }
    // Both containers forget the symbol before it is deleted, so neither holds a dangling pointer
    // and their sizes stay equal for the check in AddLogicModule.
    LogicModules.erase(it);
    m_Listed.erase(symbol);
    delete symbol;
    SetModified(true);
    return true;
}

void CProject_T::AddDeviceModule(CLogicModule_T* symbol)
{
    if (symbol != nullptr && std::find(DeviceModules.begin(), DeviceModules.end(), symbol) == DeviceModules.end()) {
        DeviceModules.push_back(symbol);
    }
}

void CProject_T::RemoveDeviceModule(CLogicModule_T* symbol)
{
    // Takes the pointer out of the list without deleting the symbol; one that is not listed
    // changes nothing.
    DeviceModules.erase(std::remove(DeviceModules.begin(), DeviceModules.end(), symbol), DeviceModules.end());
}
