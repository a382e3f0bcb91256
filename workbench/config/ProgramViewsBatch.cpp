/*
 * Groups changes to the main window's trees and inspectors, and holds back renumbering and signal
 * sorting until the outermost renumbering batch ends. While such a batch lives, the two Defer
 * methods collect requests in one shared record; the destructor that brings the depth to 0 carries
 * them out through RenumberDeferred. The form must outlive the batch, which keeps a plain pointer
 * to it.
 */
#include "workbench/config/ProgramViewsBatch.h"

#include "workbench/config/MainFormModel.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"

#include "workbench/symbols/SignalIndex.h"

#include <algorithm>

namespace {

// The renumbering calls taken by the running renumbering batch: the index each started from and
// the MadeSerial every node then had.
struct TDeferredRenumbering {
    // The number of living batches that renumber at their end; at 0 nothing is deferred.
    int depth = 0;
    std::vector<std::pair<int, unsigned long long>> calls;
    // The nodes are used only when the batch ends, so a list entered here must still exist then.
    std::vector<std::pair<platform::ui::TreeNode*, CSignalIndex_T*>> signalLists;
};

TDeferredRenumbering& Deferred()
{
    static TDeferredRenumbering deferred;
    return deferred;
}

}  // namespace

bool TProgramViewsBatch::DeferRenumbering(int index)
{
    TDeferredRenumbering& deferred = Deferred();
    if (deferred.depth == 0 || MainForm == nullptr) {
        return false;
    }
    if (MainForm->LogicRootNode() != nullptr) {
        // The count of nodes made so far is stored with the start index; RenumberDeferred later
        // compares it with each item's MadeSerial.
        deferred.calls.emplace_back(std::max(index, 0), MainForm->ProViewTree.NodesMade());
    }
    // Without a root there is nothing to renumber, yet the request counts as taken.
    return true;
}

bool TProgramViewsBatch::DeferSignalSort(platform::ui::TreeNode* list, CSignalIndex_T* index)
{
    TDeferredRenumbering& deferred = Deferred();
    if (deferred.depth == 0 || MainForm == nullptr || list == nullptr) {
        return false;
    }
    const auto entry = std::make_pair(list, index);
    if (std::find(deferred.signalLists.begin(), deferred.signalLists.end(), entry) == deferred.signalLists.end()) {
        deferred.signalLists.push_back(entry);
    }
    return true;
}

void TProgramViewsBatch::RenumberDeferred()
{
    // The shared list is emptied before the loop, so a request that arrives during sorting cannot
    // disturb the iteration.
    for (const auto& [list, index] : std::exchange(Deferred().signalLists, {})) {
        list->OwnerTree().SortChildren(list);
        if (index != nullptr) {
            index->SetNodesInOrder(list->Count());
        }
    }
    std::vector<std::pair<int, unsigned long long>> calls = std::move(Deferred().calls);
    Deferred().calls.clear();
    platform::ui::TreeNode* root = m_Form->LogicRootNode();
    if (calls.empty() || root == nullptr) {
        return;
    }
    platform::ui::InspectorRow* rootRow = m_Form->LogicRootRow();
    // reach[i]: the latest call that reached the item at position i (calls come in order, so the
    // latest is the one with the greatest serial among those starting at i or before).
    std::vector<unsigned long long> reach(static_cast<size_t>(root->Count()), 0);
    for (const auto& [from, made] : calls) {
        if (from < root->Count()) {
            reach[static_cast<size_t>(from)] = std::max(reach[static_cast<size_t>(from)], made);
        }
    }
    // Each position takes over the greatest serial from those before it. With four items and the
    // calls (3, 7) and (1, 10), reach goes from 0, 10, 0, 7 to 0, 10, 10, 10; item 0 was not
    // reached and stays as it is.
    for (size_t i = 1; i < reach.size(); ++i) {
        reach[i] = std::max(reach[i], reach[i - 1]);
    }
    for (int i = 0; i < root->Count(); ++i) {
        platform::ui::TreeNode* item = root->Child(i);
        const unsigned long long made = reach[static_cast<size_t>(i)];
        if (item->MadeSerial() < made) {
            // The row is found by position, so the root row's children must stand in the same
            // order as the root node's.
            m_Form->RenumberNode(item, rootRow != nullptr ? rootRow->Child(i) : nullptr, made);
        }
    }
}

// MainForm is read once, so the destructor closes the batches on the same form even if the global
// has changed.
TProgramViewsBatch::TProgramViewsBatch(bool renumberAtEnd) : m_Form(MainForm), m_RenumberAtEnd(renumberAtEnd)
{
    if (m_RenumberAtEnd && m_Form != nullptr) {
        ++Deferred().depth;
    }
    if (m_Form != nullptr) {
        m_Form->ProViewTree.BeginBatch();
        m_Form->dxInspectorProView.BeginBatch();
        m_Form->SysTree.BeginBatch();
        m_Form->dxInspector.BeginBatch();
    }
}

TProgramViewsBatch::~TProgramViewsBatch()
{
    // The order of the tests matters: only a batch that raised the depth may lower it. The
    // deferred work runs before the EndBatch calls, so its changes still belong to the view
    // batches, and with the depth at 0 nothing it triggers is deferred again.
    if (m_RenumberAtEnd && m_Form != nullptr && --Deferred().depth == 0) {
        RenumberDeferred();
    }
    if (m_Form != nullptr) {
        m_Form->dxInspector.EndBatch();
        m_Form->SysTree.EndBatch();
        m_Form->dxInspectorProView.EndBatch();
        m_Form->ProViewTree.EndBatch();
    }
}
