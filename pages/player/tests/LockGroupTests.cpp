/*
 * Checks how buttons that share a lock group name release one another, from the registry filled
 * while a project loads to the edges a click sends to the view. A test loads a project, has
 * UpdateLockGroups turn a page's registry entries into group objects in view.groups, then clicks
 * buttons and compares view.edges. A page's groups must be in that list before the click, because
 * the peer walk goes through it. With true as its last argument UpdateLockGroups replaces the
 * list; with false it appends.
 */
#include "pages/player/tests/PlayerFixture.h"

namespace pages::player::testing {
namespace {

using Edge = FakeView::Edge;
using Edges = std::vector<Edge>;

class LockGroupTest : public PlayerTest {
protected:
    // The join numbers of the view's groups, group by group.
    std::vector<std::vector<int>> Groups() const
    {
        std::vector<std::vector<int>> result;
        for (const auto& group : view.groups) {
            std::vector<int> joins;
            for (const auto& button : group->GetButtons()) {
                joins.push_back(button->GetJoinNumber());
            }
            result.push_back(joins);
        }
        return result;
    }

    // The shared pointer keeps the button alive while a test uses it. A missing join is recorded
    // with ADD_FAILURE, since the ASSERT macros need a void function, and a fresh button is
    // returned so that callers can dereference the result.
    std::shared_ptr<CDFCButton> ButtonOf(const std::u16string& page, int join) const
    {
        for (const auto& control : GetControls(GetProject(), page)) {
            auto button = std::dynamic_pointer_cast<CDFCButton>(control);
            if (button && button->GetJoinNumber() == join) {
                return button;
            }
        }
        ADD_FAILURE() << "no button " << join;
        return std::make_shared<CDFCButton>();
    }

    // The left top corner is a point of the button: a rectangle includes its left and top edges
    // but not its right and bottom ones.
    static void Click(CDFCButton& button)
    {
        button.OnPress(0, button.GetRect().left, button.GetRect().top);
        button.OnRelease(0, button.GetRect().left, button.GetRect().top);
    }
};

TEST_F(LockGroupTest, RegistryHoldsTheGroupsOfEachPageInAscendingOrder)
{
    LoadFixture("groups");
    const LockGroupMap panel = GetPageLockGroups(u"Panel");
    ASSERT_EQ(panel.size(), 2u);
    EXPECT_EQ(panel.begin()->first, u"Lights");  // before "Zones" although read after it
    EXPECT_EQ(panel.begin()->second.size(), 4u);
    EXPECT_EQ(GetPageLockGroups(u"Extra").size(), 1u);
    EXPECT_TRUE(GetPageLockGroups(u"Plain").empty());
    EXPECT_EQ(FindPageLockGroups(u""), nullptr);

    UpdateLockGroups(view.groups, u"Panel", true);
    EXPECT_EQ(Groups(), (std::vector<std::vector<int>>{{11, 12, 13, 14}, {10}}));
}

TEST_F(LockGroupTest, ButtonRegisteredTwiceIsListedOnceAndEmptyNamesAreIgnored)
{
    LoadFixture("groups");
    const auto button = ButtonOf(u"Panel", 12);
    RegisterLockGroupButton(u"Panel", u"Lights", button.get());
    RegisterLockGroupButton(u"Panel", u"Other", button.get());
    RegisterLockGroupButton(u"", u"Lights", button.get());
    RegisterLockGroupButton(u"Panel", u"", button.get());
    RegisterLockGroupButton(u"Panel", u"Lights", nullptr);
    const LockGroupMap panel = GetPageLockGroups(u"Panel");
    // Lights stays at four because the button was in it already, yet the same button may join a
    // second group: Lights, Zones and Other make three.
    EXPECT_EQ(panel.at(u"Lights").size(), 4u);
    EXPECT_EQ(panel.at(u"Other").size(), 1u);
    EXPECT_EQ(panel.size(), 3u);
    // A button no project holds is not registered.
    CDFCButton loose;
    RegisterLockGroupButton(u"Loose", u"Lights", &loose);
    EXPECT_EQ(FindPageLockGroups(u"Loose"), nullptr);
}

TEST_F(LockGroupTest, PageAndSubPageSharingAGroupNameActAsOne)
{
    LoadFixture("groups");
    UpdateLockGroups(view.groups, u"Panel", true);
    UpdateLockGroups(view.groups, u"Extra", false);
    EXPECT_EQ(Groups(), (std::vector<std::vector<int>>{{11, 12, 13, 14}, {10}, {20}}));
    const auto a = ButtonOf(u"Panel", 11);
    const auto c = ButtonOf(u"Extra", 20);
    Click(*a);
    Click(*c);
    // Two clicks are four calls but three edges: pressing A latches it with 1, its release sends
    // nothing, and pressing C first sends A's 0 and then its own 1.
    EXPECT_EQ(view.edges, (Edges{{u"A", 11, 1}, {u"A", 11, 0}, {u"C", 20, 1}}));
}

TEST_F(LockGroupTest, PageWithoutGroupsKeepsTheGroupsShownBefore)
{
    LoadFixture("groups");
    UpdateLockGroups(view.groups, u"Panel", true);
    UpdateLockGroups(view.groups, u"Plain", true);
    UpdateLockGroups(view.groups, u"", true);
    UpdateLockGroups(view.groups, u"Nowhere", true);
    EXPECT_EQ(view.groups.size(), 2u);
    // They still take part in the peer walk.
    const auto a = ButtonOf(u"Panel", 11);
    Click(*a);
    // Drops the press edge of A, so that the front edge below is the release caused by clicking
    // 12.
    view.edges.clear();
    Click(*ButtonOf(u"Panel", 12));
    EXPECT_EQ(view.edges.front(), (Edge{u"A", 11, 0}));
    // A page with groups replaces them; a sub-page adds its own again each time it opens.
    UpdateLockGroups(view.groups, u"Extra", true);
    UpdateLockGroups(view.groups, u"Extra", false);
    EXPECT_EQ(Groups(), (std::vector<std::vector<int>>{{20}, {20}}));
}

TEST_F(LockGroupTest, GroupsOfADroppedPageOfTheSameNameAreNotBuilt)
{
    const std::string member =
        "<Control Name=\"M\" Type=\"DFCButton\" Width=\"10\" Height=\"10\"><Event "
        "JoinNumber=\"1\" MutualLockGroup=\"G\"/></Control>";
    const std::string path = folder.WriteFile(
        "Project.xml",
        "<Project Name=\"P\"><Object Name=\"P\" Type=\"DFCForm\" Width=\"800\" Height=\"480\"/>"
        "<Object Name=\"P\" Type=\"DFCForm\" Width=\"800\" Height=\"480\">" +
            member + member + "</Object><Object Name=\"Q\" Type=\"DFCForm\" Width=\"800\" Height=\"480\">" + member +
            "</Object></Project>");
    ASSERT_TRUE(LoadProject(path, GetProject()).Loaded());
    EXPECT_TRUE(GetPageLockGroups(u"P").empty());
    UpdateLockGroups(view.groups, u"Q", true);
    UpdateLockGroups(view.groups, u"P", true);  // the kept "P" has no groups: Q's stay
    // P has two members and Q one, so groups built from the dropped P would show up as something
    // other than {{1}}.
    EXPECT_EQ(Groups(), (std::vector<std::vector<int>>{{1}}));
}

TEST_F(LockGroupTest, SecondProjectStartsWithAnEmptyRegistryAndItsOwnPeers)
{
    LoadFixture("groups");
    UpdateLockGroups(view.groups, u"Panel", true);
    Click(*ButtonOf(u"Panel", 11));  // latched A of the first project
    LoadFixture("second");
    EXPECT_EQ(FindPageLockGroups(u"Panel"), nullptr);
    // The view keeps its old groups until a page with groups replaces them; they reach nothing.
    view.edges.clear();
    // Appending leaves the old group objects in the list during the clicks, so a latched A that
    // could still be reached would add a release edge for join 11.
    UpdateLockGroups(view.groups, u"Home", false);
    Click(*ButtonOf(u"Home", 40));
    Click(*ButtonOf(u"Home", 41));
    EXPECT_EQ(view.edges, (Edges{{u"X", 40, 1}, {u"X", 40, 0}, {u"Y", 41, 1}}));
}

}  // namespace
}  // namespace pages::player::testing
