/*
 * Checks the project-wide state that Project() hands out, through the code that reads and changes
 * it: the device size table, the ID counter, the list of IDs read from a project, the project
 * folders and the reset on closing. The tests set fields of that state directly, make one call and
 * then read the fields back, so they cover side effects as well as return values. Refusals arrive
 * as exceptions, and the tests compare their exact texts. Several cases also check that a refused
 * call leaves the state as it was.
 */
#include "pages/model/DeviceSize.h"
#include "pages/model/IdPool.h"
#include "pages/model/Iexception.h"
#include "pages/model/ProjectPaths.h"

#include "PageModelFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace pages::model {
namespace {

using ProjectStateTest = testing::PageModelTest;

// The message of the record the call throws; empty when it throws none.
template <class Call>
std::string Thrown(const Call& call)
{
    // Only Iexception is turned into text. An exception of another type passes through to the test
    // framework and fails the test, so it can't be mistaken for an expected refusal.
    try {
        call();
    } catch (const Iexception& e) {
        return e.Message();
    }
    return {};
}

TEST_F(ProjectStateTest, ScreenSizeTableHoldsTheNamesAndSizesAsGiven)
{
    CDeviceSize& sizes = CDeviceSize::get_instance();
    // The two brand entries, 16 and 17, carry the first name given. If the second call added as
    // well, the size checks would find more than 18 entries.
    sizes.AddBrandNames("Acme");
    sizes.AddBrandNames("Other");  // only the first call adds
    ASSERT_EQ(sizes.Names().size(), 18u);
    ASSERT_EQ(sizes.Rects().size(), 18u);
    // The literal is split after \x97 because a hex escape takes in every hex digit that follows,
    // so 640 would become part of the escape. The names are compared byte for byte, with their
    // tabs, runs of spaces and spelling.
    EXPECT_EQ(sizes.Names()[0],
              "iPhone4: 960\xC3\x97"
              "640,    3.5inch");
    EXPECT_EQ(sizes.Names()[1],
              "iPhone5\xEF\xBC\x9A"
              "1136\xC3\x97"
              "640,   4inch");
    EXPECT_EQ(sizes.Names()[2], "iPad Mini: 2048x1536,7.85inch");
    EXPECT_EQ(sizes.Names()[6], "FWVGA slider:\t854x480,  3.7inch");
    EXPECT_EQ(sizes.Names()[8], "WVGA:\t   800x480,     4.0inch");
    EXPECT_EQ(sizes.Names()[14], "WXGA(Tablet):  800x1208, 10.1inch");
    EXPECT_EQ(sizes.Names()[15], "andirod pad:   1920x1200 , ");
    EXPECT_EQ(sizes.Names()[16],
              "AcmeA: 800\xC3\x97"
              "480");
    EXPECT_EQ(sizes.Names()[17],
              "AcmeB: 800\xC3\x97"
              "480");

    // Names and rectangles share one index: entry 14 is named 800x1208 and its rectangle is {0, 0,
    // 800, 1208}. An entry added to or moved in one list needs the same change in the other.
    const std::vector<Rect> expected = {
        {0, 0, 960, 640},   {0, 0, 1136, 640}, {0, 0, 2048, 1536}, {0, 0, 1024, 768}, {0, 0, 2048, 1536},
        {0, 0, 432, 240},   {0, 0, 854, 480},  {0, 0, 800, 480},   {0, 0, 800, 480},  {0, 0, 1280, 720},
        {0, 0, 1280, 720},  {0, 0, 800, 480},  {0, 0, 854, 480},   {0, 0, 1024, 600}, {0, 0, 800, 1208},
        {0, 0, 1920, 1200}, {0, 0, 800, 480},  {0, 0, 800, 480},
    };
    EXPECT_EQ(sizes.Rects(), expected);
}

TEST_F(ProjectStateTest, UpdateScreenSizeTakesTheEntryOrRefusesTheIndex)
{
    CDeviceSize& sizes = CDeviceSize::get_instance();
    struct Case {
        int index;
        std::string error;
        Rect screen;
    };
    // Index 18 is the first one past the end, and -1 is the value that closing a project leaves in
    // DeviceIndex. The test doesn't call AddBrandNames itself, so entry 16 must be in the table
    // before it starts.
    const std::vector<Case> cases = {
        {16, "", {0, 0, 800, 480}},
        {14, "", {0, 0, 800, 1208}},
        {0, "", {0, 0, 960, 640}},
        {-1, "the valus is incorrect", {0, 0, 100, 100}},
        {18, "the valus is incorrect", {0, 0, 100, 100}},
        {1000, "the valus is incorrect", {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // No table entry measures 100 by 100, so finding this rectangle afterwards proves that the
        // refused call wrote nothing.
        Project().screenRect = {0, 0, 100, 100};
        Project().DeviceIndex = c.index;
        EXPECT_EQ(Thrown([&] { sizes.update_screensize(); }), c.error);
        EXPECT_EQ(Project().screenRect, c.screen);
    }
}

TEST_F(ProjectStateTest, CustomScreenSizeMustBePositive)
{
    CDeviceSize& sizes = CDeviceSize::get_instance();
    EXPECT_EQ(Thrown([&] { sizes.set_screensize(1024, 600); }), "");
    EXPECT_EQ(Project().screenRect, (Rect{0, 0, 1024, 600}));
    // One bad side is enough for a refusal, whether zero or negative. The rectangle must still be
    // the 1024 by 600 set by the accepted call above.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 480}, {800, 0}, {-5, 480}}) {
        EXPECT_EQ(Thrown([&] { sizes.set_screensize(w, h); }), "the enter key is illege");
        EXPECT_EQ(Project().screenRect, (Rect{0, 0, 1024, 600}));
    }
}

TEST_F(ProjectStateTest, IdPoolNeverGoesBack)
{
    Project().controlIdCounter = 7;
    EXPECT_EQ(Thrown([] { ID_manager::Set_IDpool(5); }),
              "the set value could not be smaller than the current id pool value");
    EXPECT_EQ(Project().controlIdCounter, 7);

    // A value equal to the counter is accepted; only a smaller one is refused.
    Project().controlIdCounter = 5;
    EXPECT_EQ(Thrown([] { ID_manager::Set_IDpool(5); }), "");
    EXPECT_EQ(Project().controlIdCounter, 5);

    // With the counter at 5, zero breaks both rules. The expected text is the one about 0, so that
    // check has to come before the comparison with the counter.
    EXPECT_EQ(Thrown([] { ID_manager::Set_IDpool(0); }), "the set value could not be smaller than the 0 ");
    EXPECT_EQ(Project().controlIdCounter, 5);
    EXPECT_EQ(Thrown([] { ID_manager::Set_IDpool(12); }), "");
    EXPECT_EQ(ID_manager::Get_IDpool(), 12);
}

TEST_F(ProjectStateTest, BiggestIdOfAProjectBeingRead)
{
    findbigelement& pool = findbigelement::get_instance();
    // An empty list has no biggest ID, so the call throws instead of returning a number. The list
    // must therefore be empty when this test starts.
    EXPECT_EQ(Thrown([&] { pool.GetBiggest(); }), " no element have been enter ");
    pool.append(3);
    pool.append(9);
    pool.append(4);
    pool.append(9);
    EXPECT_EQ(pool.GetBiggest(), 9);
    EXPECT_EQ(Thrown([&] { pool.append(-1); }), "the enter should not smaller than 0 ");
    // The list keeps the order of entry and the duplicate 9, and the refused -1 was not stored.
    EXPECT_EQ(Project().idList, (std::vector<int>{3, 9, 4, 9}));

    // A project of ID 0 only gives 0, which the pool refuses as a counter.
    pool.clear();
    pool.append(0);
    EXPECT_EQ(pool.GetBiggest(), 0);
    EXPECT_NE(Thrown([&] { ID_manager::Set_IDpool(pool.GetBiggest()); }), "");
}

TEST_F(ProjectStateTest, ProjectPathMakesBothPictureFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    // The folder is given once without and once with a trailing slash. Both must be stored with
    // exactly one, so root/P becomes root/P/ and root/Q/ stays as it is.
    for (const std::string& given : {root + "/P", root + "/Q/"}) {
        SCOPED_TRACE(given);
        std::filesystem::create_directory(given);
        SetProjectPath(given);
        const std::string folder = given.back() == '/' ? given : given + "/";
        EXPECT_EQ(GetProjectPath(), folder);
        EXPECT_EQ(Project().imagePath, folder + "Resouce_img/");
        EXPECT_EQ(Project().widgetImagePath, folder + "Widget_img/");
        EXPECT_TRUE(std::filesystem::is_directory(folder + "Resouce_img"));
        EXPECT_TRUE(std::filesystem::is_directory(folder + "Widget_img"));
    }
    // Existing folders stay as they are.
    std::ofstream(root + "/P/Widget_img/kept.png") << "x";
    // The temporary stream above closes at the end of its statement, so kept.png is on disk before
    // the path is set a second time.
    SetProjectPath(root + "/P");
    EXPECT_TRUE(std::filesystem::exists(root + "/P/Widget_img/kept.png"));
}

TEST_F(ProjectStateTest, EmptyProjectPathMakesNoFoldersAtTheRoot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SetProjectPath(dir.path().toStdString());
    // This is a copy, not a reference, so it keeps the old paths for comparison after the next
    // call.
    const ProjectState before = Project();
    // Adding a slash to an empty path would give "/", and both picture folders would then land at
    // the root of the file system.
    SetProjectPath("");
    EXPECT_EQ(Project().projectPath, before.projectPath);
    EXPECT_EQ(Project().imagePath, before.imagePath);
    EXPECT_EQ(Project().widgetImagePath, before.widgetImagePath);
    EXPECT_FALSE(std::filesystem::exists("/Resouce_img"));
    EXPECT_FALSE(std::filesystem::exists("/Widget_img"));
}

TEST_F(ProjectStateTest, ProjectPathDefaultsToTheProgramFolder)
{
    const std::string app = GetAppPath();
    ASSERT_FALSE(app.empty());
    EXPECT_EQ(app.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(app));
    EXPECT_EQ(GetProjectPath(), app);
    // The default must also stand in the state itself, not just in the value returned.
    EXPECT_EQ(Project().projectPath, app);
}

TEST_F(ProjectStateTest, ClosingReturnsToTheStartState)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int hookRuns = 0;
    // The hook refers to the local counter, so it must not run after this test has returned.
    Project().resetHooks.push_back([&] { ++hookRuns; });
    SetProjectPath(dir.path().toStdString());
    Project().projectName = "Hotel";
    Project().startPageName = "Main";
    Project().projectOpen = true;
    Project().DeviceIndex = 3;
    Project().screenRect = {0, 0, 1024, 768};
    Project().controlIdCounter = 40;
    Project().idList = {40};
    const std::string app = GetAppPath();

    ResetProjectOnClose();
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(Project().projectName.empty());
    EXPECT_TRUE(Project().projectPath.empty());
    EXPECT_TRUE(Project().startPageName.empty());
    EXPECT_TRUE(Project().imagePath.empty());
    EXPECT_TRUE(Project().widgetImagePath.empty());
    EXPECT_FALSE(Project().projectOpen);
    EXPECT_TRUE(Project().placeNextPageWindowTopLeft);
    EXPECT_EQ(Project().DeviceIndex, -1);
    EXPECT_EQ(Project().screenRect, (Rect{0, 0, 100, 100}));
    EXPECT_EQ(Project().controlIdCounter, 0);
    EXPECT_TRUE(Project().idList.empty());
    // The program folder is the one path that outlives closing; the project and picture paths are
    // emptied.
    EXPECT_EQ(Project().appPath, app);
}

}  // namespace
}  // namespace pages::model
