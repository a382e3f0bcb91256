/*
 * Evaluates diagnostic records for a result list: the colour that sums them up, the project object
 * a record leads to and the tree node of a device. A record may outlive the objects it points to,
 * so their addresses are looked up in the project's lists or in the tree and handed out only when
 * found there.
 */
#include "workbench/ui/CompileResultList.h"

#include "platform/ui/TreeNodes.h"
#include "workbench/compiler/ErrorsU.h"
#include "workbench/config/CBase.h"
#include "workbench/config/CProject.h"
#include "workbench/config/TErrors.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

#include <algorithm>
#include <cstddef>

namespace {

// Compares addresses only. A null object would match a null entry, so callers test for null first.
template <class T>
bool Holds(const std::vector<T*>& list, const T* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

}  // namespace

platform::ui::WinColor CompileResultColor(const std::vector<TErrors*>& records)
{
    TDiagnosticSeverity worst = TDiagnosticSeverity::None;
    for (const TErrors* record : records) {
        if (record != nullptr) {
            // std::max needs the enumerators to rise from None through Hint and Warning to Error.
            // Two hints and one warning give Warning, hence olive.
            worst = std::max(worst, SeverityOf(record->Code));
        }
    }
    switch (worst) {
        case TDiagnosticSeverity::Warning:
            return platform::ui::clOlive;
        case TDiagnosticSeverity::Error:
            return platform::ui::clRed;
        case TDiagnosticSeverity::None:
        case TDiagnosticSeverity::Hint:
            break;
    }
    return platform::ui::clBlack;
}

TCompileResultTarget ResolveCompileResultTarget(const TErrors& record, const CProject_T* project)
{
    TCompileResultTarget target;
    if (project == nullptr) {
        return target;
    }
    if (record.Module != nullptr) {
        if (Holds(project->LogicModules, record.Module) || Holds(project->DeviceModules, record.Module)) {
            target.Module = record.Module;
        }
        return target;
    }
    if (record.Signal != nullptr && Holds(project->Signals, record.Signal)) {
        target.Signal = record.Signal;
    }
    return target;
}

namespace {

// Searches depth first: a node, then everything below it, then its next sibling. A null start
// returns null, which ends the recursion below a leaf.
platform::ui::TreeNode* FindDeviceNodeFrom(platform::ui::TreeNode* node, const CBase_T* device)
{
    for (; node != nullptr; node = node->NextSibling()) {
        if (node->DataAs<CBase_T>() == device) {
            return node;
        }
        if (platform::ui::TreeNode* found = FindDeviceNodeFrom(node->FirstChild(), device)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

platform::ui::TreeNode* FindDeviceNode(const platform::ui::Tree& tree, const CBase_T* device)
{
    // Without this test, a node whose data is null would count as a match.
    if (device == nullptr) {
        return nullptr;
    }
    return FindDeviceNodeFrom(tree.First(), device);
}
