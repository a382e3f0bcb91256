// Resave All of a project whose folder the team may write (2775, no sticky bit): the project file
// on disk is the team's to edit, so it alone cannot tell which files in "Widget_img" the program
// put there. Only the pictures named both by that file and by the one the window last read or
// wrote are removed when the project no longer exports them.

#include "pages/designer/tests/TeamFolderFixture.h"
#include "pages/model/ProjectFile.h"

#include <filesystem>
#include <set>
#include <string>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::IdOk;
using platform::ui::IdYes;

using TeamResaveAllTest = TeamFolderTest;

// After a first Resave All, the user keeps two files of hers in "Widget_img" ("holiday.png", and
// "Poster_9_normal.png", named as an exported picture is). Another member edits the team's
// "Project.xml" so that a TargetImg element names both, and the user deletes the button "Far".
// Resave All (the file changed on disk: overwrite) keeps both files of hers with their bytes,
// removes the pictures of "Far" that both project files named, and leaves every picture the new
// file names.
TEST_F(TeamResaveAllTest, RemovesOnlyThePicturesBothProjectFilesName)
{
    const std::string proj = OpenProjectIn("team", 02775);
    ResaveAllThroughTheMenu();
    ASSERT_FALSE(frame->AnyPageModified());
    for (const char* name : {"Far_4_normal.png", "Far_4_press.png"}) {
        ASSERT_TRUE(fs::is_regular_file(proj + "/Widget_img/" + name)) << name;
    }
    folder.WriteFile("team/Proj/Widget_img/holiday.png", "the beach");
    folder.WriteFile("team/Proj/Widget_img/Poster_9_normal.png", "a poster she drew");
    std::string text = folder.ReadFile("team/Proj/Project.xml");
    const size_t target = text.find("<TargetImg ");
    ASSERT_NE(target, std::string::npos);
    text.insert(target + 11, "Holiday=\".\\holiday.png\" Poster=\".\\Poster_9_normal.png\" ");
    folder.WriteFile("team/Proj/Project.xml", text);

    ASSERT_NO_FATAL_FAILURE(DeleteFar());
    const size_t asked = boxes.Calls().size();
    boxes.Answer(IdYes);  // the project file was changed on disk: overwrite it
    ResaveAllThroughTheMenu();

    ASSERT_EQ(boxes.Calls().size(), asked + 1);
    EXPECT_TRUE(boxes.Calls().back().text.starts_with(
        "The project file was changed on disk since it was opened or saved here:\r\n" + proj + "/Project.xml\r\n"))
        << boxes.Calls().back().text;
    EXPECT_FALSE(frame->AnyPageModified());
    EXPECT_EQ(folder.ReadFile("team/Proj/Widget_img/holiday.png"), "the beach");
    EXPECT_EQ(folder.ReadFile("team/Proj/Widget_img/Poster_9_normal.png"), "a poster she drew");
    EXPECT_FALSE(fs::exists(proj + "/Widget_img/Far_4_normal.png"));
    EXPECT_FALSE(fs::exists(proj + "/Widget_img/Far_4_press.png"));
    const std::string saved = folder.ReadFile("team/Proj/Project.xml");
    EXPECT_EQ(saved.find("holiday.png"), std::string::npos);
    EXPECT_EQ(saved.find("Far_4_"), std::string::npos);
    const std::set<std::string> named = model::ExportedPicturesNamed(saved);
    EXPECT_NE(named.count("Big_2_normal.png"), 0u);
    for (const std::string& name : named) {
        EXPECT_TRUE(fs::is_regular_file(proj + "/Widget_img/" + name)) << name;
    }
    boxes.ExpectAllAnswersUsed();
}

}  // namespace
}  // namespace pages::designer::testing
