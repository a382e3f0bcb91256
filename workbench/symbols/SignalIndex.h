#pragma once

#include "workbench/symbols/SymbolLists.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// The project's signals by name: a signal is found in constant time through its name with the
// letters a-z taken in upper case, as the names are compared. The index follows the signal list:
// additions and removals through the project, renames through the signal itself (SetName); a list
// changed behind its back (its length differs) is indexed again at the next lookup.
//
// It also remembers whether the signals' nodes under "Signal List" are known to be in name order,
// so that a new signal can take its place there without the list being sorted again.
class CSignalIndex_T {
public:
    CSignalIndex_T() = default;
    CSignalIndex_T(const CSignalIndex_T&) = delete;
    CSignalIndex_T& operator=(const CSignalIndex_T&) = delete;
    ~CSignalIndex_T();

    // The first signal of the list whose name equals `name` without regard to the case of a-z.
    CSignal_T* Find(const std::string& name, const Signal_vector& list);

    // The signal was appended to the list; it was removed from it (or is going).
    void Added(CSignal_T* signal);
    void Removed(CSignal_T* signal);
    // The signal's name changed from `oldName` to its Name.
    void Renamed(CSignal_T* signal, const std::string& oldName);
    // The list was emptied; every signal left it.
    void Forget();

    // The nodes under "Signal List" are in name order while the list has `count` of them and no
    // signal was renamed since; SetNodesInOrder records that they are.
    bool NodesInOrder(int count) const { return m_NodesInOrder == count; }
    void SetNodesInOrder(int count) { m_NodesInOrder = count; }

    // The key a name is found by.
    static std::string Key(const std::string& name);

private:
    void Rebuild(const Signal_vector& list);
    void Insert(CSignal_T* signal, const Signal_vector* order);
    void Erase(CSignal_T* signal, const std::string& key);

    std::unordered_map<std::string, std::vector<CSignal_T*>> m_ByKey;  // each in list order
    std::size_t m_Count = 0;
    const Signal_vector* m_List = nullptr;  // the list last indexed
    int m_NodesInOrder = -1;
};
