/*
 * Keeps group membership in two places: the store's map from button to group, and the name each
 * button holds, set through SetMutualLockGroupName. AddButton, RemoveButton, RenameGroup and
 * DeleteGroup change both, while ForgetButton and RemoveAll change only the store. OnAdd, OnModify
 * and OnDelete are dialog steps that get a name or check the selection, then pass on to AddGroup,
 * RenameGroup or DeleteGroup. Errors are shown in a message box, not thrown.
 */
#include "pages/model/GUIbtnlock.h"

#include "pages/model/Iexception.h"
#include "pages/model/PageStrings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

namespace pages::model {

namespace {

// Returns the id of the button pressed, which only OnRemoveAll uses, to tell OK from Cancel.
int Message(int id, unsigned flags = platform::ui::MbOk)
{
    return platform::ui::ShowMessageBox(platform::ui::AppStrings().Get(id), platform::ui::AppStrings().Get(IdsAppName),
                                        flags);
}

void ShowIllegal()
{
    Iexception("paramter illegal in button remvoe", "buttonlock").Show();
}

}  // namespace

void GUIbtnlock::AddButton(const std::string& group, ILockGroupMember* button)
{
    if (group.empty() || !m_groups.contains(group)) {
        ShowIllegal();
        return;
    }
    if (button == nullptr) {
        Iexception("parameter could not be null", "buttonlock").Show();
        return;
    }
    const auto found = m_buttons.find(button);
    // A button already in this group is left alone, so its setter does not run again; one in
    // another group is moved by overwriting its entry.
    if (found != m_buttons.end() && found->second == group) {
        return;
    }
    m_buttons[button] = group;
    button->SetMutualLockGroupName(group);
}

void GUIbtnlock::RemoveButton(ILockGroupMember* button)
{
    if (button == nullptr) {
        ShowIllegal();
        return;
    }
    const auto found = m_buttons.find(button);
    if (found == m_buttons.end()) {
        Iexception("not the find the button in the list", "button remove").Show();
        return;
    }
    m_buttons.erase(found);
    button->SetMutualLockGroupName("");
}

void GUIbtnlock::ForgetButton(const ILockGroupMember* button)
{
    // The map's transparent std::less<> lets a const pointer be looked up among non-const keys.
    // The button itself is not dereferenced, which matters while it is being destroyed.
    const auto found = m_buttons.find(button);
    if (found != m_buttons.end()) {
        m_buttons.erase(found);
    }
}

void GUIbtnlock::AddButtonCreatingGroup(const std::string& group, ILockGroupMember* button)
{
    if (group.empty()) {
        return;
    }
    if (button == nullptr) {
        Iexception("parameter could not be null", "buttonlock").Show();
        return;
    }
    m_groups.insert(group);
    m_buttons.emplace(button, group);
    button->SetMutualLockGroupName(group);
}

std::vector<std::string> GUIbtnlock::GetGroupNames() const
{
    // Names come out in the set's sorted order, compared as text, so Group10 precedes Group2.
    return {m_groups.begin(), m_groups.end()};
}

std::string GUIbtnlock::GroupOf(const ILockGroupMember* button) const
{
    const auto found = m_buttons.find(button);
    return found != m_buttons.end() ? found->second : std::string();
}

void GUIbtnlock::RemoveAll()
{
    m_buttons.clear();
    m_groups.clear();
    m_currentGroup.clear();
}

bool GUIbtnlock::AddGroup(const std::string& name)
{
    if (name.empty()) {
        Message(62013);
        return false;
    }
    if (m_groups.contains(name)) {
        Message(62014);
        return false;
    }
    m_groups.insert(name);
    return true;
}

bool GUIbtnlock::HasGroup(const std::string& name) const
{
    if (name.empty()) {
        Message(62013);
        return false;
    }
    return m_groups.contains(name);
}

bool GUIbtnlock::RenameGroup(const std::string& oldName, const std::string& newName)
{
    if (oldName.empty() || newName.empty()) {
        Message(62015);
        return false;
    }
    if (!m_groups.contains(oldName)) {
        Message(62016);
        return false;
    }
    // Equal names must be refused: the insert below would add nothing, and the erase at the end
    // would then remove the group while its buttons still named it.
    if (newName == oldName) {
        Message(62013);
        return false;
    }
    m_groups.insert(newName);
    // The setter must not take buttons out of this store, as the loop is still walking the map.
    for (auto& [button, group] : m_buttons) {
        if (group == oldName) {
            group = newName;
            button->SetMutualLockGroupName(newName);
        }
    }
    m_groups.erase(oldName);
    return true;
}

void GUIbtnlock::DeleteGroup(const std::string& name)
{
    if (!m_groups.contains(name)) {
        ShowIllegal();
        return;
    }
    for (auto it = m_buttons.begin(); it != m_buttons.end();) {
        if (it->second == name) {
            // The button is told before its entry is erased, since the iterator is invalid
            // afterwards; erase returns the next one to go on from.
            it->first->SetMutualLockGroupName("");
            it = m_buttons.erase(it);
        } else {
            ++it;
        }
    }
    m_groups.erase(name);
}

void GUIbtnlock::OpenDialog()
{
    if (m_groups.empty()) {
        m_groups.insert({"Group1", "Group2", "Group3", "Group4"});
    }
}

void GUIbtnlock::OnAdd(const NamePrompt& prompt)
{
    // An empty prompt function counts as cancelled, because calling an empty std::function throws.
    if (const auto name = prompt ? prompt("") : std::nullopt) {
        AddGroup(*name);
    }
}

void GUIbtnlock::OnModify(const std::optional<std::string>& selected, const NamePrompt& prompt)
{
    if (!selected) {
        Message(62022);
        return;
    }
    if (const auto name = prompt ? prompt(*selected) : std::nullopt) {
        RenameGroup(*selected, *name);
    }
}

void GUIbtnlock::OnDelete(const std::optional<std::string>& selected)
{
    if (!selected) {
        Message(62017);
        return;
    }
    DeleteGroup(*selected);
}

void GUIbtnlock::OnRemoveAll()
{
    if (Message(62018, platform::ui::MbOkCancel | platform::ui::MbIconQuestion) != platform::ui::IdOk) {
        return;
    }
    // The names are emptied while the map still lists the buttons; after the clear the store could
    // no longer reach them.
    for (const auto& [button, group] : m_buttons) {
        button->SetMutualLockGroupName("");
    }
    m_buttons.clear();
    m_groups.clear();
}

bool GUIbtnlock::OnSelectGroup(const std::optional<std::string>& selected)
{
    if (!selected) {
        Message(62019);
        return false;
    }
    m_currentGroup = *selected;
    return true;
}

// Only checks the name and adds nothing; AddGroup repeats the same two tests with its own
// messages.
bool GUIbtnlock::AcceptGroupName(const std::string& name) const
{
    if (name.empty()) {
        Message(62020, platform::ui::MbOk | platform::ui::MbIconExclamation);
        return false;
    }
    if (m_groups.contains(name)) {
        Message(62021);
        return false;
    }
    return true;
}

GUIbtnlock& BtnLock()
{
    static GUIbtnlock store;
    return store;
}

}  // namespace pages::model
