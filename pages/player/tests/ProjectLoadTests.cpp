/*
 * Checks what LoadProject leaves in the program's project: names, page kinds, widget rectangles
 * and the screen scale, or the status and reason when a file is refused. Projects come from
 * fixtures or are written by the test into its own folder, and are read back through calls such as
 * GetControls and GetStartPageRect. The screen scale outlives a load and carries over from one
 * page to the next, so several tests set it first. An empty path or a missing file leaves the held
 * project alone, while a file over the size limit empties it.
 */
#include "pages/player/CDFCForm.h"
#include "pages/player/CDFCProgress.h"
#include "pages/player/CDFCVideo.h"
#include "pages/player/tests/PlayerFixture.h"
#include "tests/support/AsNobody.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

namespace pages::player::testing {
namespace {

using Rect = platform::ui::CanvasRect;

class ProjectLoadTest : public PlayerTest {};

std::vector<std::u16string> Names(const ControlList& controls)
{
    std::vector<std::u16string> names;
    for (const auto& control : controls) {
        names.push_back(control->GetName());
    }
    return names;
}

TEST_F(ProjectLoadTest, LargePageHalvesThePageAndItsWidgets)
{
    LoadFixture("scaled");
    const PlayerProject& project = GetProject();
    // The scale is 960 divided by the page's larger side, 1920 here. Rectangles are stored already
    // scaled, so the values below are screen pixels.
    EXPECT_DOUBLE_EQ(GetScreenScale(), 0.5);
    EXPECT_EQ(project.Name, u"Demo");
    EXPECT_EQ(GetStartForm(project), u"Main");

    const ControlList main = GetControls(project, u"Main");
    // Labels, pictures and sub-pages placed on a page make nothing.
    EXPECT_EQ(Names(main), (std::vector<std::u16string>{u"Main", u"Go", u"NoSize", u"Bar", u"Screen"}));
    // A page is the first control of its own list, and its widgets point back at it through
    // GetForm.
    EXPECT_EQ(main[0]->GetType(), u"DFCForm");
    EXPECT_EQ(main[0]->GetRect(), (Rect{0, 0, 960, 540}));
    EXPECT_EQ(GetStartPageRect(project), (Rect{0, 0, 960, 540}));
    EXPECT_EQ(Find(main, u"Go")->GetRect(), (Rect{50, 25, 100, 45}));
    EXPECT_EQ(Find(main, u"Go")->GetForm(), main[0].get());
    EXPECT_EQ(Find(main, u"Bar")->GetRect(), (Rect{200, 300, 404, 330}));
    EXPECT_EQ(Find(main, u"Screen")->GetRect(), (Rect{500, 50, 820, 230}));
    EXPECT_EQ(std::dynamic_pointer_cast<CDFCForm>(main[0])->GetLeftTouch(), u"Second");

    // The sub-page is read with the scale the page before it set.
    const ControlList popup = GetControls(project, u"Popup");
    ASSERT_EQ(Names(popup), (std::vector<std::u16string>{u"Popup", u"Close"}));
    EXPECT_EQ(popup[0]->GetType(), u"DFCSubpage");
    EXPECT_EQ(popup[0]->GetRect(), (Rect{100, 100, 300, 200}));
    EXPECT_EQ(popup[1]->GetRect(), (Rect{105, 105, 155, 125}));
    EXPECT_TRUE(IsSubPage(project, u"Popup"));
    EXPECT_FALSE(IsSubPage(project, u"Main"));
}

TEST_F(ProjectLoadTest, FirstOfTwoEqualNamesIsKeptAndWrongTypesGiveEmptyManagers)
{
    LoadFixture("scaled");
    const PlayerProject& project = GetProject();
    // The second "Main" (800 x 480) is read but not kept.
    EXPECT_EQ(GetControls(project, u"Main")[0]->GetRect(), (Rect{0, 0, 960, 540}));
    EXPECT_EQ(Find(GetControls(project, u"Main"), u"Other"), nullptr);
    // A sub-page element of page type is known by name and holds nothing.
    EXPECT_TRUE(ContainsPage(project, u"WrongType"));
    EXPECT_TRUE(IsSubPage(project, u"WrongType"));
    EXPECT_TRUE(GetControls(project, u"WrongType").empty());
    // Main, Popup, Second and WrongType: the repeated Main adds no entry, while WrongType counts
    // although it has no controls.
    EXPECT_EQ(project.kinds.size(), 4u);
    EXPECT_FALSE(ContainsPage(project, u""));
    EXPECT_TRUE(GetControls(project, u"").empty());
}

TEST_F(ProjectLoadTest, PageReadAfterALargerOneKeepsItsScale)
{
    LoadFixture("scaled");
    // 800 x 480 leaves the 0.5 of the first page; X 20, Y 10 are halved too.
    const ControlList second = GetControls(GetProject(), u"Second");
    // A larger side of 800 sets no scale of its own. Read first, at scale 1.0, this page would be
    // 800 x 480 instead of the 400 x 240 here.
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second[0]->GetRect(), (Rect{10, 5, 410, 245}));
    EXPECT_EQ(second[1]->GetRect(), (Rect{15, 10, 55, 30}));
}

TEST_F(ProjectLoadTest, WidgetWithoutSizeIsNeverHitAndEdgesHitOnlyLeftAndTop)
{
    LoadFixture("scaled");
    const ControlList main = GetControls(GetProject(), u"Main");
    const auto noSize = Find(main, u"NoSize");
    EXPECT_EQ(noSize->GetRect(), (Rect{150, 150, 150, 150}));
    EXPECT_FALSE(noSize->HitTest(150, 150));

    const auto go = Find(main, u"Go");  // (50, 25, 100, 45)
    struct Case {
        int x, y;
        bool hit;
    };
    // A point hits when left <= x < right and top <= y < bottom: (99, 44) is the last point
    // inside, while x = 100 or y = 45 misses. This is also why a rectangle without size has no
    // point to hit.
    for (const Case c : {Case{50, 25, true}, Case{99, 44, true}, Case{100, 30, false}, Case{60, 45, false},
                         Case{49, 30, false}, Case{60, 24, false}}) {
        EXPECT_EQ(go->HitTest(c.x, c.y) != 0, c.hit) << c.x << "," << c.y;
    }
}

// A project of one page of the size, with a 100 x 100 widget at (100, 100).
std::string OnePage(int width, int height)
{
    return "<Project Name=\"P\" StartForm=\"A\"><Object Name=\"A\" Type=\"DFCForm\" X=\"0\" Y=\"0\" Width=\"" +
           std::to_string(width) + "\" Height=\"" + std::to_string(height) +
           "\"><Control Name=\"W\" Type=\"DFCVideo\" X=\"100\" Y=\"100\" Width=\"100\" "
           "Height=\"100\"/></Object></Project>";
}

TEST_F(ProjectLoadTest, ScreenScaleFollowsTheLargerSideOfThePage)
{
    struct Case {
        int width, height;
        double before, after;
    };
    // A larger side from 640 to 1200, both ends included, leaves the scale as it was. Outside that
    // range it becomes 960 / side: 1201 gives about 0.799, 639 about 1.502, and 1080 x 1920 gives
    // 0.5 from its height. A side of zero or less gives no usable quotient, so the earlier scale
    // stays.
    const Case cases[] = {
        {1200, 700, 1.0, 1.0},        {640, 480, 1.0, 1.0}, {1201, 480, 1.0, 960.0 / 1201},
        {639, 400, 1.0, 960.0 / 639}, {800, 480, 0.5, 0.5}, {1080, 1920, 1.0, 0.5},
        {0, 0, 0.75, 0.75},           {-5, -3, 0.75, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SetScreenScale(c.before);
        const std::string path = folder.WriteFile("Project.xml", OnePage(c.width, c.height));
        ASSERT_TRUE(LoadProject(path, GetProject()).Loaded());
        EXPECT_DOUBLE_EQ(GetScreenScale(), c.after);
        const ControlList controls = GetControls(GetProject(), u"A");
        ASSERT_EQ(controls.size(), 2u);
        // Position and size are cut to whole pixels separately and then added. At 960 / 1201, 100
        // becomes 79.93 and so 79, and the right edge is 79 + 79 = 158, not the 159 that scaling
        // 200 in one step would give.
        const int side = static_cast<int>(100 * c.after);
        EXPECT_EQ(controls[1]->GetRect(), (Rect{side, side, 2 * side, 2 * side}));
        // Negative sizes count as zero, so the page is an empty rectangle and not one whose right
        // edge lies left of its left edge.
        if (std::max(c.width, c.height) <= 0) {
            EXPECT_EQ(controls[0]->GetRect(), (Rect{0, 0, 0, 0}));
            EXPECT_EQ(GetStartPageRect(GetProject()), (Rect{0, 0, 0, 0}));
        } else {
            EXPECT_EQ(controls[0]->GetRect(),
                      (Rect{0, 0, static_cast<int>(c.width * c.after), static_cast<int>(c.height * c.after)}));
        }
    }
}

TEST_F(ProjectLoadTest, PagePositionIsScaledBeforeItsOwnSizeIsLookedAt)
{
    SetScreenScale(1.0);
    const auto page = Read<CDFCForm>(
        "<Object Name=\"A\" Type=\"DFCForm\" X=\"100\" Y=\"50\" Width=\"1920\" "
        "Height=\"1080\"/>");
    // X and Y use the scale in force on entry, 1.0, and stay 100 and 50. The width 1920 then sets
    // the scale to 0.5, so the size is 960 x 540 and the far corner is (100 + 960, 50 + 540). With
    // the new scale the page would start at (50, 25).
    EXPECT_EQ(page->GetRect(), (Rect{100, 50, 1060, 590}));
}

TEST_F(ProjectLoadTest, StartPageRectanglesWithoutNameOrStartForm)
{
    folder.WriteFile("a/Project.xml",
                     "<Project StartForm=\"A\"><Object Name=\"A\" Type=\"DFCForm\" X=\"0\" Y=\"0\" "
                     "Width=\"800\" Height=\"480\"/></Project>");
    ASSERT_TRUE(LoadProject(folder.PathOf("a/Project.xml"), GetProject()).Loaded());
    EXPECT_EQ(GetStartPageRect(GetProject()), (Rect{0, 0, 800, 480}));

    folder.WriteFile("b/Project.xml",
                     "<Project Name=\"P\"><Object Name=\"A\" Type=\"DFCForm\" X=\"0\" Y=\"0\" "
                     "Width=\"800\" Height=\"480\"/></Project>");
    ASSERT_TRUE(LoadProject(folder.PathOf("b/Project.xml"), GetProject()).Loaded());
    // Without StartForm the first page is not taken in its place; the result is an empty
    // rectangle. The project above has no name, but its StartForm is enough.
    EXPECT_EQ(GetStartPageRect(GetProject()), (Rect{0, 0, 0, 0}));
}

TEST_F(ProjectLoadTest, EmptyPathAndMissingFileLeaveTheProject)
{
    LoadFixture("scaled");
    // Both calls return before the held project is cleared, which the name Demo and the five
    // controls of Main confirm at the end. Having no path is a status of its own and carries no
    // reason text.
    const LoadResult none = LoadProject("", GetProject());
    EXPECT_EQ(none.status, LoadStatus::NoPath);
    EXPECT_TRUE(none.reason.empty());
    const LoadResult missing = LoadProject(folder.PathOf("nowhere/Project.xml"), GetProject());
    EXPECT_EQ(missing.status, LoadStatus::Missing);
    EXPECT_EQ(LoadFailureMessage("/p/Project.xml", missing),
              "Cannot show the page project \"/p/Project.xml\":\r\nThe file does not exist.");
    EXPECT_EQ(GetProject().Name, u"Demo");
    EXPECT_EQ(GetControls(GetProject(), u"Main").size(), 5u);
}

TEST_F(ProjectLoadTest, FileAboveTheSizeLimitIsRefusedUnread)
{
    LoadFixture("scaled");
    const std::string path = folder.WriteFile("big/Project.xml", "<Project/>");
    // One byte past the limit is the smallest size that must be refused. The fixture loaded before
    // makes it visible that this refusal, unlike a missing file, drops the old project.
    std::filesystem::resize_file(path, platform::xml::kMaxXmlDocumentBytes + 1);
    const LoadResult result = LoadProject(path, GetProject());
    EXPECT_EQ(result.status, LoadStatus::TooLarge);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_TRUE(GetProject().kinds.empty());
}

TEST_F(ProjectLoadTest, FileThatCannotBeReadIsRefusedWithItsReason)
{
    const std::string path = folder.WriteFile("locked/Project.xml", OnePage(800, 480));
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // The user the load runs as needs execute permission on both folders to reach the file.
    // Without it the path itself would be blocked, and the test would not show how an unreadable
    // file is reported.
    std::filesystem::permissions(folder.PathOf(""), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    std::filesystem::permissions(folder.PathOf("locked"), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    // The superuser can read a file whatever its mode bits say, so the load has to run without
    // those rights. The lambda hands back a text describing a wrong result, and the check is made
    // outside it.
    const std::string outcome = testsupport::RunWithoutRootRights([&]() -> std::string {
        const LoadResult result = LoadProject(path, GetProject());
        if (result.status != LoadStatus::Unreadable || result.reason.empty()) {
            return "status " + std::to_string(static_cast<int>(result.status)) + ": " + result.reason;
        }
        return GetProject().kinds.empty() ? std::string() : std::string("the project was not emptied");
    });
    EXPECT_EQ(outcome, "");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// In a team folder the group may write, the project file is another member's link to a project
// only the user may read, straight in the team folder or in a folder of his own there: the private
// project is not loaded, and the message says why. The user's own link there loads as before.
TEST_F(ProjectLoadTest, AProjectFileThatIsAnotherMembersLinkToAPrivateProjectIsNotLoadedAndTheMessageSaysWhy)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    const std::string secret = folder.WriteFile("private/Project.xml", OnePage(800, 480));
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
    // The member's own folder in the team folder, as "mkdir Proj" by him leaves it.
    const std::string his = folder.MakeFolder("team/Proj");
    ASSERT_EQ(::chown(his.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
    struct Case {
        const char* name;
        std::string link;
        uid_t owner;
        std::string why;             // empty: loaded
        std::string startedIn = {};  // the player started in this folder with the link's own name
    };
    const std::string inHisFolder =
        "It is a link that another user made in a folder of another user's inside a shared folder; it is not "
        "followed, and the file was not read";
    // Link names differ within each folder so that the cases do not collide. The third case passes
    // only the file name, from inside the member's folder, and expects the same reason as a full
    // path: leaving out the folder must not change the outcome. The last link belongs to the user
    // and must load, which shows that being a link is not by itself a ground for refusal.
    const Case cases[] = {
        {"another member's link in the team folder", team + "/Project.xml", testsupport::NobodyUid(),
         "It is a link that another user made in a shared folder; it is not followed, and the file was not read"},
        {"another member's link in his folder in the team folder", his + "/Project.xml", testsupport::NobodyUid(),
         inHisFolder},
        {"another member's link in his folder, named from there", his + "/Here.xml", testsupport::NobodyUid(),
         inHisFolder, his},
        {"the user's own link in the team folder", team + "/Mine.xml", ::geteuid(), ""},
    };
    const std::filesystem::path startedIn = std::filesystem::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(secret, c.link, c.owner));
        // Each round starts with an empty project, so a name P found afterwards can only come from
        // its own load.
        ClearProject(GetProject());
        std::string given = c.link;
        if (!c.startedIn.empty()) {
            std::filesystem::current_path(c.startedIn);
            given = std::filesystem::path(c.link).filename().string();
        }
        const LoadResult result = LoadProject(given, GetProject());
        // The working directory belongs to the whole process, so it is put back before the checks
        // and the continue below; the next round and later tests then see the old one.
        std::filesystem::current_path(startedIn);
        if (c.why.empty()) {
            EXPECT_TRUE(result.Loaded()) << result.reason;
            EXPECT_EQ(GetProject().Name, u"P");
            continue;
        }
        EXPECT_EQ(result.status, LoadStatus::Unreadable);
        // The message quotes the path as it was passed in, so the third case shows just Here.xml.
        EXPECT_EQ(LoadFailureMessage(given, result),
                  "Cannot show the page project \"" + given + "\":\r\nThe file cannot be read.\r\n" + c.why);
        EXPECT_TRUE(GetProject().kinds.empty());
        EXPECT_TRUE(GetProject().Name.empty());
    }
}

// Bad files: each one either loads with safe values or is refused with its reason; the
// project is usable (or empty) afterwards and everything it holds can be drawn.
TEST_F(ProjectLoadTest, BadFilesLoadOrAreRefusedWithTheirReason)
{
    const std::string page = "<Object Name=\"A\" Type=\"DFCForm\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">";
    const std::string button = "<Control Name=\"B\" Type=\"DFCButton\" X=\"10\" Y=\"10\" Width=\"100\" Height=\"40\">";
    struct Case {
        const char* name;
        std::string text;
        LoadStatus status;
    };
    // The refusals tell apart text that is not XML, a root with another name, and a Project
    // without a page among its children. The remaining files are well-formed but carry odd values;
    // they must load, since a bad attribute may cost its own value but not the whole project.
    const Case cases[] = {
        {"not XML", "this is not xml <", LoadStatus::NotWellFormed},
        {"no Project", "<Other Name=\"P\"><Object Name=\"A\" Type=\"DFCForm\"/></Other>", LoadStatus::NoProject},
        {"root without children", "<Project Name=\"P\" StartForm=\"A\"/>", LoadStatus::NoPages},
        {"no page among the children", "<Project Name=\"P\"><Other/></Project>", LoadStatus::NoPages},
        {"short Font", "<Project>" + page + button + "<Style Font=\"A==\" Text=\"x\"/></Control></Object></Project>",
         LoadStatus::Loaded},
        {"empty page",
         "<Project><Object Name=\"A\" Type=\"DFCForm\" Width=\"0\" Height=\"0\">" + button +
             "</Control></Object></Project>",
         LoadStatus::Loaded},
        {"huge page",
         "<Project><Object Name=\"A\" Type=\"DFCForm\" Width=\"99999999\" Height=\"100\">" + button +
             "</Control></Object></Project>",
         LoadStatus::Loaded},
        {"huge widget",
         "<Project>" + page +
             "<Control Name=\"B\" Type=\"DFCButton\" X=\"2147483647\" Y=\"-2147483648\" "
             "Width=\"99999999\" Height=\"-5\"/></Object></Project>",
         LoadStatus::Loaded},
        {"escaping picture",
         "<Project><Object Name=\"A\" Type=\"DFCForm\" Width=\"800\" Height=\"480\"><Style "
         "BkImage=\".\\..\\..\\x.png\"/></Object></Project>",
         LoadStatus::Loaded},
        {"empty JumpPage",
         "<Project>" + page + button + "<Event JumpPage=\"\" JoinNumber=\"1\"/></Control></Object></Project>",
         LoadStatus::Loaded},
        {"unknown JumpPage",
         "<Project>" + page + button + "<Event JumpPage=\"Nowhere\" JoinNumber=\"1\"/></Control></Object></Project>",
         LoadStatus::Loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The huge page leaves a small scale behind. Without the reset, the 800 x 480 pages of
        // later cases would keep it and shrink, and their size checks would prove little.
        SetScreenScale(1.0);
        const std::string path = folder.WriteFile("bad/Project.xml", c.text);
        const LoadResult result = LoadProject(path, GetProject());
        EXPECT_EQ(result.status, c.status) << result.reason;
        EXPECT_EQ(result.reason.empty(), c.status == LoadStatus::Loaded) << result.reason;
        if (!result.Loaded()) {
            EXPECT_TRUE(GetProject().kinds.empty());
            EXPECT_TRUE(GetProject().Name.empty());
            continue;
        }
        // Guards the division 960 / side: the 0 x 0 page must not give an infinite scale, nor the
        // huge page a scale of zero.
        EXPECT_TRUE(std::isfinite(GetScreenScale()));
        EXPECT_GT(GetScreenScale(), 0.0);
        for (const auto& control : GetControls(GetProject(), u"A")) {
            const Rect r = control->GetRect();
            // The huge widget has X 2147483647, where adding one pixel already passes the range of
            // a 32-bit int. Its width must still come out between 0 and 8000, and its height of -5
            // must not stay negative.
            EXPECT_GE(r.Width(), 0);
            EXPECT_LE(r.Width(), 8000);
            EXPECT_GE(r.Height(), 0);
            EXPECT_LE(r.Height(), 8000);
            // Drawn once as loaded and once more after a click, so that odd values are met in both
            // states.
            Paint(*control);
            if (auto button = std::dynamic_pointer_cast<CDFCButton>(control)) {
                EXPECT_FALSE(IsSubPage(GetProject(), button->GetJumpPage()));
                button->OnPress(0, r.left, r.top);
                button->OnRelease(0, r.left, r.top);
                Paint(*control);
            }
        }
    }
}

TEST_F(ProjectLoadTest, BadValuesReadAsSafeValues)
{
    SetScreenScale(1.0);
    const auto empty =
        Read<CDFCForm>("<Object Name=\"A\" Type=\"DFCForm\" X=\"10\" Y=\"20\" Width=\"0\" Height=\"0\"/>");
    EXPECT_EQ(empty->GetRect(), (Rect{10, 20, 10, 20}));
    EXPECT_DOUBLE_EQ(GetScreenScale(), 1.0);

    const auto huge = Read<CDFCForm>("<Object Name=\"A\" Type=\"DFCForm\" Width=\"99999999\" Height=\"100\"/>");
    EXPECT_EQ(huge->GetRect().Width(), 960);
    // The page above left a scale far below 1, which would hide the limit. At 1.0 the width is cut
    // to 8000 and the negative height becomes 0.
    SetScreenScale(1.0);
    const auto wide = Read<CDFCButton>("<Control Name=\"B\" Type=\"DFCButton\" Width=\"99999999\" Height=\"-5\"/>");
    EXPECT_EQ(wide->GetRect(), (Rect{0, 0, 8000, 0}));

    // The file is empty, so HasImage cannot depend on decoding the picture. The style's path uses
    // backslashes and steps upwards with "..", yet comes out inside the project's Resouce_img
    // folder: the upward steps have no effect.
    folder.WriteFile("Resouce_img/x.png", "");
    const auto escaping = Read<CDFCForm>(
        "<Object Name=\"A\" Type=\"DFCForm\" Width=\"800\" Height=\"480\"><Style "
        "BkImage=\".\\..\\..\\x.png\"/></Object>");
    EXPECT_TRUE(escaping->HasImage());
    EXPECT_EQ(escaping->GetBkImage(), GetProjectFolder() + "Resouce_img/x.png");
}

TEST_F(ProjectLoadTest, UnknownOrEmptyJumpTargetsAreNoSubPages)
{
    LoadFixture("scaled");
    EXPECT_FALSE(IsSubPage(GetProject(), u""));
    EXPECT_FALSE(IsSubPage(GetProject(), u"Nowhere"));
    EXPECT_FALSE(ContainsPage(GetProject(), u"Nowhere"));
    EXPECT_TRUE(GetControls(GetProject(), u"Nowhere").empty());
}

TEST_F(ProjectLoadTest, SecondLoadLeavesNothingOfTheFirst)
{
    LoadFixture("groups");
    // Weak pointers watch the first project's controls without keeping them alive. The list in the
    // loop is local to each round, so its shared pointers are gone before the second load.
    std::vector<std::weak_ptr<CDFCControl>> first;
    for (const auto& [name, manager] : GetProject().managers) {
        ControlList controls;
        manager->GetControls(controls);
        first.insert(first.end(), controls.begin(), controls.end());
    }
    // An empty list would let the loop at the end pass without checking anything; the same goes
    // for view.groups below.
    ASSERT_FALSE(first.empty());
    UpdateLockGroups(view.groups, u"Panel", true);
    ASSERT_FALSE(view.groups.empty());
    // The view still shows the first project's page while the second one is loaded.
    ControlList shown = GetControls(GetProject(), u"Panel");
    const std::weak_ptr<CDFCControl> shownPage = shown.front();

    LoadFixture("second");
    EXPECT_EQ(FindPageLockGroups(u"Panel"), nullptr);
    EXPECT_EQ(FindPageLockGroups(u"Extra"), nullptr);
    EXPECT_NE(FindPageLockGroups(u"Home"), nullptr);
    EXPECT_EQ(GetProject().kinds.size(), 1u);

    // Shown controls stay until the view lets go of them; the rest of the first project is gone.
    EXPECT_FALSE(shownPage.expired());
    // From here on nothing may hold a control of the first project. Two objects that still owned
    // each other, such as a page and its widget, would show up as a pointer that has not expired.
    shown.clear();
    for (const auto& control : first) {
        EXPECT_TRUE(control.expired());
    }
    // Group objects kept from the first project reach none of its buttons.
    for (const auto& group : view.groups) {
        EXPECT_TRUE(group->GetButtons().empty());
    }
}

}  // namespace
}  // namespace pages::player::testing
