// The player's video area as a user sees it: the placeholder picture laid out beside the built
// program, drawn into the area on the real view.

#include "pages/player/ui/tests/ViewFixture.h"

#include <QImage>

#include <filesystem>

namespace pages::player::ui::testing {
namespace {

class VideoPictureTest : public PlayerWindowTest {
protected:
    void TearDown() override
    {
        SetProgramFolder("");
        PlayerWindowTest::TearDown();
    }
};

TEST_F(VideoPictureTest, TheVideoAreaShowsThePictureShippedBesideTheProgram)
{
    const std::string programFolder = std::filesystem::path(TOBREL_PROGRAM).parent_path().string() + "/";
    const QImage shipped(QString::fromStdString(programFolder + "image/video.png"));
    ASSERT_EQ(shipped.size(), QSize(320, 240));
    SetProgramFolder(programFolder);
    // The area is one pixel larger than the picture on every side: it is drawn unscaled.
    projectPath = folder.WriteFile(
        "project/Project.xml",
        "<Project Name=\"V\" StartForm=\"Main\"><Object Name=\"Main\" Type=\"DFCForm\" X=\"0\" Y=\"0\" "
        "Width=\"800\" Height=\"480\"><Style Visible=\"True\" Enable=\"True\" BackColor=\"#ffffff\" BkImage=\"\"/>"
        "<Control Name=\"Video\" Type=\"DFCVideo\" ID=\"2\" X=\"100\" Y=\"100\" Width=\"322\" Height=\"242\">"
        "<Appearance Visible=\"True\" Enable=\"True\"/><Style BackgrundColor=\"#000000\" "
        "BackgroundImage=\".\\image\\video.png\"/></Control></Object></Project>");
    ShowMain();
    const QImage shown = view->grab().toImage();
    int differing = 0;
    for (int y = 0; y < shipped.height(); y += 7) {
        for (int x = 0; x < shipped.width(); x += 7) {
            if ((shown.pixel(101 + x, 101 + y) & 0xFFFFFFu) != (shipped.pixel(x, y) & 0xFFFFFFu)) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(shown.pixel(100, 100) & 0xFFFFFFu, 0xFFFFFFu);  // the outer pixel shows the page
}

}  // namespace
}  // namespace pages::player::ui::testing
