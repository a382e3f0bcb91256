/*
 * Checks the store that ties buttons to named lock groups. The store keeps the groups and their
 * members and tells a button its group name through SetMutualLockGroupName, so the tests compare
 * both sides: GroupOf and the name held by the button. Refusals appear as message boxes, whose
 * answers are queued beforehand in a script that also records the texts. Most operations exist as
 * a plain call and as a dialog handler that takes an optional selection or a name prompt.
 */
#include "pages/model/GUIbtnlock.h"

#include "PageModelFixture.h"
#include "tests/support/MessageBoxScript.h"

#include <gtest/gtest.h>

#include <memory>

namespace pages::model {
namespace {

// A button as the lock groups see it; like the real one it leaves the store when destroyed.
class FakeButton : public ILockGroupMember {
public:
    explicit FakeButton(GUIbtnlock& store) : m_store(store) {}
    // Leaving the store here keeps it from calling a destroyed button on a later rename or delete.
    ~FakeButton() override { m_store.ForgetButton(this); }
    void SetMutualLockGroupName(const std::string& name) override
    {
        group = name;
        // Counts calls and not different names, so a needless repeat of the same name would be
        // noticed.
        ++changes;
    }

    // Starts with a text that is no group name, so "told the empty name" differs from "not told at
    // all".
    std::string group = "untouched";
    int changes = 0;

private:
    GUIbtnlock& m_store;
};

class LockGroupTest : public testing::PageModelTest {
protected:
    // The buttons are locals of the test bodies and die before this member, so their destructors
    // still reach a living store.
    GUIbtnlock lock;
    testsupport::MessageBoxScript boxes;

    // The texts of the boxes shown so far.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const auto& call : boxes.Calls()) {
            texts.push_back(call.text);
        }
        return texts;
    }

    static GUIbtnlock::NamePrompt Typing(std::optional<std::string> name)
    {
        // Stands in for the name dialog: it ignores its argument and returns the fixed name, or
        // nullopt for a cancelled prompt.
        return [name](const std::string&) { return name; };
    }
};

TEST_F(LockGroupTest, FirstOpeningOfAnEmptySetShowsFourDefaults)
{
    lock.OpenDialog();
    EXPECT_EQ(lock.GetGroupNames(), (std::vector<std::string>{"Group1", "Group2", "Group3", "Group4"}));

    // Queued before the call, because OnRemoveAll asks for confirmation.
    boxes.Answer(platform::ui::IdOk);
    lock.OnRemoveAll();
    EXPECT_TRUE(lock.GetGroupNames().empty());
    // The defaults return whenever the dialog opens on an empty set, not just the first time.
    lock.OpenDialog();
    EXPECT_EQ(lock.GetGroupNames().size(), 4u);
}

TEST_F(LockGroupTest, ReadingAProjectRebuildsOnlyItsGroups)
{
    FakeButton a(lock);
    FakeButton b(lock);
    lock.AddButtonCreatingGroup("B", &b);
    lock.AddButtonCreatingGroup("A", &a);
    lock.AddButtonCreatingGroup("", &a);  // no group: nothing
    // The set already holds two groups, so opening adds no defaults. The names come back sorted
    // although "B" was added first.
    lock.OpenDialog();
    EXPECT_EQ(lock.GetGroupNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(a.group, "A");
    EXPECT_EQ(b.group, "B");
    // An existing entry stays.
    lock.AddButtonCreatingGroup("C", &a);
    EXPECT_EQ(lock.GroupOf(&a), "A");
    EXPECT_TRUE(Shown().empty());
}

// A button is in at most one group: joining another moves it. Unlike AddButtonCreatingGroup, this
// call refuses a group that does not exist, and a refusal leaves the button where it was.
TEST_F(LockGroupTest, AddButtonJoinsOrMovesAndRefusesUnknownGroups)
{
    lock.OpenDialog();
    FakeButton button(lock);
    lock.AddButton("Group1", &button);
    EXPECT_EQ(button.group, "Group1");
    lock.AddButton("Group1", &button);  // already there: left alone
    EXPECT_EQ(button.changes, 1);
    lock.AddButton("Group3", &button);
    EXPECT_EQ(button.group, "Group3");
    EXPECT_EQ(lock.GroupOf(&button), "Group3");

    // One answer for each of the three refused calls below.
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk, platform::ui::IdOk});
    lock.AddButton("Nowhere", &button);
    lock.AddButton("", &button);
    lock.AddButton("Group1", nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "paramter illegal in button remvoe\r\n loacation: buttonlock",
                           "paramter illegal in button remvoe\r\n loacation: buttonlock",
                           "parameter could not be null\r\n loacation: buttonlock",
                       }));
    EXPECT_EQ(lock.GroupOf(&button), "Group3");
}

TEST_F(LockGroupTest, RemoveButtonEmptiesItsGroupAndKnowsUnknownButtons)
{
    lock.OpenDialog();
    FakeButton button(lock);
    lock.AddButton("Group2", &button);
    lock.RemoveButton(&button);
    EXPECT_EQ(button.group, "");
    EXPECT_EQ(lock.GroupOf(&button), "");

    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk});
    // The button left its group above, so it is now unknown to the store and gets a message of its
    // own, different from the one for null.
    lock.RemoveButton(&button);
    lock.RemoveButton(nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "not the find the button in the list\r\n loacation: button remove",
                           "paramter illegal in button remvoe\r\n loacation: buttonlock",
                       }));
}

TEST_F(LockGroupTest, RenamingMovesTheGroupsButtons)
{
    lock.OpenDialog();
    FakeButton first(lock);
    FakeButton second(lock);
    FakeButton other(lock);
    lock.AddButton("Group2", &first);
    lock.AddButton("Group2", &second);
    lock.AddButton("Group3", &other);

    // Members move along with the name, and each is told the new one. "Lobby" sorts behind
    // "Group4", hence its place at the end of the list.
    lock.OnModify(std::string("Group2"), Typing("Lobby"));
    EXPECT_EQ(lock.GetGroupNames(), (std::vector<std::string>{"Group1", "Group3", "Group4", "Lobby"}));
    EXPECT_EQ(first.group, "Lobby");
    EXPECT_EQ(second.group, "Lobby");
    EXPECT_EQ(lock.GroupOf(&first), "Lobby");
    EXPECT_EQ(other.group, "Group3");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LockGroupTest, RefusedRenamesChangeNothing)
{
    lock.OpenDialog();
    struct Case {
        std::string from;
        std::string to;
        std::string message;
    };
    // Each kind of refusal has its own text: an empty name on either side, an unknown old name,
    // and a new name equal to the old one.
    const std::vector<Case> cases = {
        {"", "X", "The input can not be empty"},
        {"Group1", "", "The input can not be empty"},
        {"Nope", "X", "Can not find the specified group name"},
        {"Group1", "Group1", "Please input a new name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        boxes.Answer(platform::ui::IdOk);
        EXPECT_FALSE(lock.RenameGroup(c.from, c.to));
        EXPECT_EQ(boxes.Calls().back().text, c.message);
        EXPECT_EQ(lock.GetGroupNames().size(), 4u);
    }
}

TEST_F(LockGroupTest, NamePromptRefusesEmptyAndExistingNames)
{
    lock.OpenDialog();
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk});
    EXPECT_FALSE(lock.AcceptGroupName(""));
    EXPECT_FALSE(lock.AcceptGroupName("Group1"));
    // Accepting only checks the name. "Hall" is not added, so the count at the end is still four.
    EXPECT_TRUE(lock.AcceptGroupName("Hall"));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, "The group name can not be emty");
    // The mask keeps only the icon bits, so the button bits of the flags do not matter here.
    EXPECT_EQ(boxes.Calls()[0].flags & platform::ui::MbIconMask, platform::ui::MbIconExclamation);
    EXPECT_EQ(boxes.Calls()[1].text, "Please do not input the same group name");
    EXPECT_EQ(lock.GetGroupNames().size(), 4u);
}

TEST_F(LockGroupTest, AddingGroups)
{
    lock.OnAdd(Typing("Hall"));
    // A cancelled prompt adds nothing and shows no box, unlike an empty name.
    lock.OnAdd(Typing(std::nullopt));  // cancelled
    EXPECT_EQ(lock.GetGroupNames(), (std::vector<std::string>{"Hall"}));
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk, platform::ui::IdOk});
    EXPECT_FALSE(lock.AddGroup("Hall"));
    EXPECT_FALSE(lock.AddGroup(""));
    // Even this query shows a box for an empty name, which makes it the third message in the list
    // below.
    EXPECT_FALSE(lock.HasGroup(""));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Can not repeat the former group name", "Please input a new name",
                                                 "Please input a new name"}));
    EXPECT_TRUE(lock.HasGroup("Hall"));
    EXPECT_FALSE(lock.HasGroup("hall"));  // case counts
}

TEST_F(LockGroupTest, DeletingAGroupEmptiesItsButtons)
{
    lock.OpenDialog();
    FakeButton button(lock);
    FakeButton other(lock);
    lock.AddButton("Group1", &button);
    lock.AddButton("Group2", &other);
    lock.OnDelete(std::string("Group1"));
    EXPECT_EQ(button.group, "");
    EXPECT_EQ(lock.GroupOf(&button), "");
    EXPECT_EQ(other.group, "Group2");
    EXPECT_EQ(lock.GetGroupNames(), (std::vector<std::string>{"Group2", "Group3", "Group4"}));

    // One answer for the missing selection and one for "Group1", which is already gone.
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk});
    lock.OnDelete(std::nullopt);
    lock.DeleteGroup("Group1");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Please choose a item to delete",
                                                 "paramter illegal in button remvoe\r\n loacation: buttonlock"}));
}

TEST_F(LockGroupTest, DestroyedButtonLeavesTheStoreBeforeItsGroupIsRenamed)
{
    lock.OpenDialog();
    auto button = std::make_unique<FakeButton>(lock);
    FakeButton kept(lock);
    lock.AddButton("Group2", button.get());
    lock.AddButton("Group2", &kept);
    button.reset();  // deleted from its page
    // Renaming tells each member its new name; had the destroyed button stayed listed, this would
    // call into freed memory.
    EXPECT_TRUE(lock.RenameGroup("Group2", "Lobby"));
    EXPECT_EQ(kept.group, "Lobby");
    lock.DeleteGroup("Lobby");
    EXPECT_EQ(kept.group, "");
    // Forgetting a button never seen is harmless and silent.
    FakeButton stranger(lock);
    lock.ForgetButton(&stranger);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LockGroupTest, RemoveAllAsksAndEmptiesEverything)
{
    lock.OpenDialog();
    FakeButton button(lock);
    lock.AddButton("Group4", &button);

    // Cancel must leave both the groups and the button's name untouched.
    boxes.Answer(platform::ui::IdCancel);
    lock.OnRemoveAll();
    EXPECT_EQ(lock.GetGroupNames().size(), 4u);
    EXPECT_EQ(button.group, "Group4");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOkCancel | platform::ui::MbIconQuestion);

    boxes.Answer(platform::ui::IdOk);
    lock.OnRemoveAll();
    EXPECT_TRUE(lock.GetGroupNames().empty());
    EXPECT_EQ(button.group, "");
    EXPECT_EQ(lock.GroupOf(&button), "");
}

TEST_F(LockGroupTest, ClosingAProjectLeavesTheButtonsAlone)
{
    lock.OpenDialog();
    FakeButton button(lock);
    lock.AddButton("Group1", &button);
    lock.OnSelectGroup(std::string("Group1"));
    // In contrast to OnRemoveAll, this asks nothing and does not tell the buttons. It empties the
    // set and the current selection, while the button keeps "Group1".
    lock.RemoveAll();
    EXPECT_TRUE(lock.GetGroupNames().empty());
    EXPECT_EQ(lock.GetCurrentGroup(), "");
    EXPECT_EQ(button.group, "Group1");
}

TEST_F(LockGroupTest, SelectingAGroup)
{
    lock.OpenDialog();
    boxes.Answer(platform::ui::IdOk);
    // No selection gives a message and false, and the current group stays empty.
    EXPECT_FALSE(lock.OnSelectGroup(std::nullopt));
    EXPECT_EQ(boxes.Calls().back().text, "Please select a set of group name");
    EXPECT_EQ(lock.GetCurrentGroup(), "");
    EXPECT_TRUE(lock.OnSelectGroup(std::string("Group3")));
    EXPECT_EQ(lock.GetCurrentGroup(), "Group3");

    boxes.Answer(platform::ui::IdOk);
    // The missing selection is reported even though a usable name is at hand.
    lock.OnModify(std::nullopt, Typing("X"));
    EXPECT_EQ(boxes.Calls().back().text, "Please choose a item to modify");
}

}  // namespace
}  // namespace pages::model
