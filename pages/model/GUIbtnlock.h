#pragma once

// The button lock groups of the designer: the set of group names and which button is in
// which group (a button is in at most one). The group list itself is not saved: each button
// keeps its group's name as its MutualLockGroup, and reading a project rebuilds the groups.
// The dialog over it (the group manager and the name prompt) lives in pages/ui; its steps
// are here, so they run without a window.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pages::model {

// A button as the lock groups see it.
class ILockGroupMember {
public:
    virtual ~ILockGroupMember() = default;
    virtual void SetMutualLockGroupName(const std::string& group) = 0;
};

class GUIbtnlock {
public:
    // Runs the name prompt with a starting text; the typed name when it ends with OK.
    using NamePrompt = std::function<std::optional<std::string>(const std::string& startText)>;

    // Enters the button into an existing group (or moves it there) and sets its group name.
    // An empty or unknown group shows ("paramter illegal in button remvoe", "buttonlock"); a
    // null button ("parameter could not be null", "buttonlock").
    void AddButton(const std::string& group, ILockGroupMember* button);
    // Takes the button out of its group and empties its group name. A null button and one in
    // no group show their error records.
    void RemoveButton(ILockGroupMember* button);
    // Forgets a button that goes away, silently and without touching it: for its destructor.
    void ForgetButton(const ILockGroupMember* button);
    // Reading a project: the group is made when missing (silently) and the button entered
    // unless it has an entry already; its group name is set. An empty name does nothing.
    void AddButtonCreatingGroup(const std::string& group, ILockGroupMember* button);

    std::vector<std::string> GetGroupNames() const;
    const std::string& GetCurrentGroup() const { return m_currentGroup; }
    // The group of the button; empty when it is in none.
    std::string GroupOf(const ILockGroupMember* button) const;
    // Empties the button map and the group set and clears the current group; buttons are not
    // touched (closing a project).
    void RemoveAll();

    // 62013 for an empty name, 62014 for a known one; otherwise the group is added.
    bool AddGroup(const std::string& name);
    // Whether the group exists; an empty name shows 62013 and gives false.
    bool HasGroup(const std::string& name) const;
    // Renames the group and moves its buttons. Shows 62015 (a name empty), 62016 (old name
    // unknown) or 62013 (the same name) and gives false.
    bool RenameGroup(const std::string& oldName, const std::string& newName);
    // Empties the group name of its buttons, takes them out and removes the group. An unknown
    // name shows ("paramter illegal in button remvoe", "buttonlock").
    void DeleteGroup(const std::string& name);

    // The steps of the group manager dialog. `selected` is the list's selection.
    // Opening: an empty set gets "Group1" to "Group4".
    void OpenDialog();
    void OnAdd(const NamePrompt& prompt);
    void OnModify(const std::optional<std::string>& selected, const NamePrompt& prompt);
    void OnDelete(const std::optional<std::string>& selected);
    // 62018 with OK and Cancel; on OK every grouped button gets an empty group name and both
    // the map and the set are emptied.
    void OnRemoveAll();
    // True (the dialog ends with OK) when a name is selected: it becomes the current group.
    // Without a selection 62019 and false.
    bool OnSelectGroup(const std::optional<std::string>& selected);

    // The name prompt's OK: an empty name shows 62020 (exclamation), a known one 62021;
    // true when the prompt may end with OK.
    bool AcceptGroupName(const std::string& name) const;

private:
    std::set<std::string> m_groups;
    std::map<ILockGroupMember*, std::string, std::less<>> m_buttons;  // not owned: the pages' buttons
    std::string m_currentGroup;
};

// The designer's one lock-group store.
GUIbtnlock& BtnLock();

}  // namespace pages::model
