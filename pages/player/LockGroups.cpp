/*
 * Keeps the interlock groups of each page by name and turns them into the group objects a view
 * holds. Registration files a weak pointer under page and group name in the one registry;
 * UpdateLockGroups later copies the live entries of a page out of it and builds one
 * CButtonGroupLock per group. The view's objects have their own lists, so clearing the registry
 * does not change groups already built.
 */
#include "pages/player/LockGroups.h"

#include "pages/player/CDFCButton.h"

#include <algorithm>
#include <iterator>

namespace pages::player {

void PageLockGroups::AddButton(const std::u16string& pageName, const std::u16string& groupName,
                               const std::shared_ptr<CDFCButton>& button)
{
    if (pageName != m_pageName || !button) {
        return;
    }
    // Indexing creates an empty group when the name is new, so the first button needs no separate
    // step.
    LockGroupButtons& members = m_groups[groupName];
    // An expired entry locks to null and never equals the button, which was checked to be non-null
    // above.
    const bool listed = std::any_of(members.begin(), members.end(),
                                    [&](const std::weak_ptr<CDFCButton>& member) { return member.lock() == button; });
    if (!listed) {
        members.push_back(button);
    }
}

LockGroupRegistry& LockGroupRegistry::Instance()
{
    static LockGroupRegistry registry;
    return registry;
}

PageLockGroups* LockGroupRegistry::Find(const std::u16string& pageName)
{
    const auto found = m_pages.find(pageName);
    return found == m_pages.end() ? nullptr : &found->second;
}

PageLockGroups& LockGroupRegistry::FindOrAdd(const std::u16string& pageName)
{
    // The page name is passed twice: once as the map key and once as the constructor argument of
    // the record. A page already present is returned unchanged, and std::map keeps the reference
    // valid while other pages are added.
    return m_pages.try_emplace(pageName, pageName).first->second;
}

std::vector<std::shared_ptr<CDFCButton>> CButtonGroupLock::GetButtons() const
{
    std::vector<std::shared_ptr<CDFCButton>> buttons;
    for (const std::weak_ptr<CDFCButton>& member : m_buttons) {
        if (auto button = member.lock()) {
            buttons.push_back(std::move(button));
        }
    }
    return buttons;
}

void RegisterLockGroupButton(const std::u16string& pageName, const std::u16string& groupName, CDFCButton* button)
{
    if (pageName.empty() || groupName.empty() || button == nullptr) {
        return;
    }
    // weak_from_this() gives an empty pointer when no shared_ptr owns the button, where
    // shared_from_this() would throw. The cast back to CDFCButton below holds because the argument
    // was a CDFCButton already.
    std::shared_ptr<CDFCControl> held = button->weak_from_this().lock();
    if (!held) {
        return;
    }
    LockGroupRegistry::Instance().FindOrAdd(pageName).AddButton(pageName, groupName,
                                                                std::static_pointer_cast<CDFCButton>(held));
}

const PageLockGroups* FindPageLockGroups(const std::u16string& pageName)
{
    if (pageName.empty()) {
        return nullptr;
    }
    return LockGroupRegistry::Instance().Find(pageName);
}

LockGroupMap GetPageLockGroups(const std::u16string& pageName)
{
    LockGroupMap groups;
    const PageLockGroups* record = FindPageLockGroups(pageName);
    if (record == nullptr) {
        return groups;
    }
    // Only buttons that still exist (those of a later page with the same name are gone).
    for (const auto& [name, members] : record->GetGroups()) {
        LockGroupButtons live;
        std::copy_if(members.begin(), members.end(), std::back_inserter(live),
                     [](const std::weak_ptr<CDFCButton>& member) { return !member.expired(); });
        if (!live.empty()) {
            groups.emplace(name, std::move(live));
        }
    }
    return groups;
}

void BuildLockGroups(LockGroupList& viewGroups, const LockGroupMap& groups)
{
    for (const auto& [name, members] : groups) {
        auto group = std::make_unique<CButtonGroupLock>();
        for (const std::weak_ptr<CDFCButton>& member : members) {
            if (!member.expired()) {
                group->AddButton(member);
            }
        }
        // The count includes entries that expire later, so it only says that the group had a
        // member when it was built; GetButtons filters again at each call.
        if (group->GetCount() > 0) {
            viewGroups.push_back(std::move(group));
        }
    }
}

void UpdateLockGroups(LockGroupList& viewGroups, const std::u16string& name, bool replace)
{
    if (name.empty()) {
        return;
    }
    const LockGroupMap groups = GetPageLockGroups(name);
    if (groups.empty()) {
        return;
    }
    if (replace) {
        // Clearing comes after the test for groups, so the old list is dropped only when there is
        // something to put in its place.
        viewGroups.clear();
    }
    BuildLockGroups(viewGroups, groups);
}

}  // namespace pages::player
