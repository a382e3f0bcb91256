#pragma once

// Bounds-checked access to the position lists of a symbol (inputs, outputs, parameters).

#include <algorithm>
#include <cstddef>
#include <vector>

// The entry at position p, or null when p lies outside the list.
template <class T>
T* EntryAt(const std::vector<T*>& list, int p)
{
    return p >= 0 && static_cast<std::size_t>(p) < list.size() ? list[static_cast<std::size_t>(p)] : nullptr;
}

// Whether the list has an entry (a member or null) at p.
template <class T>
bool HasEntry(const std::vector<T*>& list, int p)
{
    return p >= 0 && static_cast<std::size_t>(p) < list.size();
}

// The nearest filled slot after (step 1) or before (step -1) position p, or null.
template <class T>
T* NextFilled(const std::vector<T*>& list, int p, int step)
{
    for (int i = p + step; HasEntry(list, i); i += step) {
        if (list[static_cast<std::size_t>(i)] != nullptr) {
            return list[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

// Inserts the entry at p, or appends it when p lies at or behind the end.
template <class T>
void InsertEntry(std::vector<T*>& list, int p, T* entry)
{
    const std::size_t at = p < 0 ? 0 : std::min(static_cast<std::size_t>(p), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), entry);
}

// Erases the entry at p; nothing when p lies outside the list.
template <class T>
void EraseEntry(std::vector<T*>& list, int p)
{
    if (HasEntry(list, p)) {
        list.erase(list.begin() + p);
    }
}

// Removes every occurrence of the member.
template <class T>
void EraseMember(std::vector<T*>& list, const T* member)
{
    list.erase(std::remove(list.begin(), list.end(), member), list.end());
}
