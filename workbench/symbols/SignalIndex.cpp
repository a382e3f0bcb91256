/*
 * Finds signals by name regardless of ASCII case, through a map from upper-cased name to the
 * signals sharing it. Find rebuilds the map when the list's address or size differs from what was
 * indexed; Added, Removed and Renamed keep it in step in between. Each indexed signal points back
 * to the index through NameIndex.
 */
#include "workbench/symbols/SignalIndex.h"

#include "workbench/symbols/CSignal.h"

#include <algorithm>

CSignalIndex_T::~CSignalIndex_T()
{
    Forget();
}

std::string CSignalIndex_T::Key(const std::string& name)
{
    std::string key = name;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return key;
}

// Dereferences each indexed signal to clear its back pointer, so a signal must leave the index
// before it is destroyed.
void CSignalIndex_T::Forget()
{
    for (auto& [key, same] : m_ByKey) {
        for (CSignal_T* signal : same) {
            if (signal->NameIndex == this) {
                signal->NameIndex = nullptr;
            }
        }
    }
    m_ByKey.clear();
    m_Count = 0;
    m_NodesInOrder = -1;
}

void CSignalIndex_T::Rebuild(const Signal_vector& list)
{
    // Forget resets the node-order mark, but reindexing names does not change the tree, so the
    // mark is carried over.
    const int inOrder = m_NodesInOrder;
    Forget();
    m_NodesInOrder = inOrder;
    m_List = &list;
    for (CSignal_T* signal : list) {
        if (signal != nullptr) {
            signal->NameIndex = this;
            m_ByKey[Key(signal->Name)].push_back(signal);
        }
    }
    m_Count = list.size();
}

CSignal_T* CSignalIndex_T::Find(const std::string& name, const Signal_vector& list)
{
    // Only address and size are compared; a rename changes neither and has to be reported through
    // Renamed.
    if (m_List != &list || m_Count != list.size()) {
        Rebuild(list);
    }
    const auto found = m_ByKey.find(Key(name));
    return found != m_ByKey.end() && !found->second.empty() ? found->second.front() : nullptr;
}

void CSignalIndex_T::Insert(CSignal_T* signal, const Signal_vector* order)
{
    std::vector<CSignal_T*>& same = m_ByKey[Key(signal->Name)];
    if (same.empty() || order == nullptr) {
        same.push_back(signal);
        return;
    }
    // Names that differ only in case: the one earlier in the list is found first.
    auto position = [order](const CSignal_T* s) { return std::find(order->begin(), order->end(), s) - order->begin(); };
    // With entries at list positions 1 and 6, a signal at position 4 goes between them.
    const auto at = std::find_if(same.begin(), same.end(),
                                 [&](const CSignal_T* other) { return position(other) > position(signal); });
    same.insert(at, signal);
}

void CSignalIndex_T::Erase(CSignal_T* signal, const std::string& key)
{
    const auto found = m_ByKey.find(key);
    if (found == m_ByKey.end()) {
        return;
    }
    std::vector<CSignal_T*>& same = found->second;
    same.erase(std::remove(same.begin(), same.end(), signal), same.end());
    if (same.empty()) {
        m_ByKey.erase(found);
    }
}

void CSignalIndex_T::Added(CSignal_T* signal)
{
    // Expects the signal to be in the list already: with 4 indexed, the list must hold 5.
    if (signal == nullptr || m_List == nullptr || m_Count + 1 != m_List->size()) {
        // Not in step with the list: the next lookup indexes it again.
        m_Count = static_cast<std::size_t>(-1);
        return;
    }
    signal->NameIndex = this;
    Insert(signal, m_List);
    ++m_Count;
}

void CSignalIndex_T::Removed(CSignal_T* signal)
{
    if (signal == nullptr || signal->NameIndex != this) {
        return;
    }
    signal->NameIndex = nullptr;
    // Uses the current name, so an earlier rename must have been reported for the entry to be
    // found.
    Erase(signal, Key(signal->Name));
    --m_Count;
}

void CSignalIndex_T::Renamed(CSignal_T* signal, const std::string& oldName)
{
    m_NodesInOrder = -1;
    const std::string oldKey = Key(oldName);
    const std::string newKey = Key(signal->Name);
    // A change of case only, such as "abc" to "Abc", keeps the key and the entry's place.
    if (oldKey == newKey) {
        return;
    }
    Erase(signal, oldKey);
    Insert(signal, m_List);
}
