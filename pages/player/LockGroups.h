#pragma once

// Mutual-lock (interlock) groups: buttons that carry the same MutualLockGroup text on a page
// or sub-page. The registry, filled while a project is read, keeps which buttons belong to
// which group on which page; the view builds CButtonGroupLock objects from it for what it
// shows. Registry and group objects only observe the buttons (weak pointers): a button of a
// project that is gone is skipped, never reached.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pages::player {

class CDFCButton;

// The buttons of one group in the order they were read, each once.
using LockGroupButtons = std::vector<std::weak_ptr<CDFCButton>>;
// Group name -> its buttons, in ascending order of the UTF-16 name.
using LockGroupMap = std::map<std::u16string, LockGroupButtons>;

// The groups of one page or sub-page.
class PageLockGroups {
public:
    explicit PageLockGroups(std::u16string pageName) : m_pageName(std::move(pageName)) {}

    const std::u16string& GetPageName() const { return m_pageName; }
    const LockGroupMap& GetGroups() const { return m_groups; }

    // Adds the button to the group when the page name is this record's own: appended unless
    // it is listed already; a new group starts with it.
    void AddButton(const std::u16string& pageName, const std::u16string& groupName,
                   const std::shared_ptr<CDFCButton>& button);

private:
    std::u16string m_pageName;
    LockGroupMap m_groups;
};

// Page or sub-page name -> its groups; one for the whole program.
class LockGroupRegistry {
public:
    static LockGroupRegistry& Instance();

    PageLockGroups* Find(const std::u16string& pageName);
    PageLockGroups& FindOrAdd(const std::u16string& pageName);
    bool IsEmpty() const { return m_pages.empty(); }
    // Forgets every page (a project is loaded anew).
    void Clear() { m_pages.clear(); }

private:
    std::map<std::u16string, PageLockGroups> m_pages;
};

// One group as the view uses it.
class CButtonGroupLock {
public:
    void AddButton(const std::weak_ptr<CDFCButton>& button) { m_buttons.push_back(button); }
    // The members that still exist, in order.
    std::vector<std::shared_ptr<CDFCButton>> GetButtons() const;
    std::size_t GetCount() const { return m_buttons.size(); }

private:
    LockGroupButtons m_buttons;
};

// The view's group objects (owned by the view).
using LockGroupList = std::vector<std::unique_ptr<CButtonGroupLock>>;

// Registers the button of a page under a group. Nothing for an empty page or group name, for
// no button, or for a button that no project holds (it is observed, never owned).
void RegisterLockGroupButton(const std::u16string& pageName, const std::u16string& groupName, CDFCButton* button);
// The record of the page; null for an empty or unknown name.
const PageLockGroups* FindPageLockGroups(const std::u16string& pageName);
// A copy of the page's groups with the buttons that still exist; a group without any is left
// out, and the map is empty when the page has none.
LockGroupMap GetPageLockGroups(const std::u16string& pageName);

// One CButtonGroupLock per group of the map that still has a member, in ascending group
// order, appended to the view's list.
void BuildLockGroups(LockGroupList& viewGroups, const LockGroupMap& groups);

// The view's groups for a page just shown (replace set: the page's groups take the place of
// those held) or a sub-page just opened (replace cleared: its groups are added). A name
// without groups leaves the list as it is.
void UpdateLockGroups(LockGroupList& viewGroups, const std::u16string& name, bool replace);

}  // namespace pages::player
