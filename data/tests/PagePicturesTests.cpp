// What the build lays out for Wispel and Tobrel in the program folder: each picture their
// dialogs and video area draw, in its size, and the user guide as a PDF file.

#include "data/authoring/PagePictures.h"
#include "pages/model/CDFCVedio.h"
#include "pages/model/ProjectState.h"
#include "platform/ui/QtCanvas.h"
#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// A picture's path relative to the program folder and its size in pixels. The order of the table
// counts too: one test compares it index by index with the list PagePictures() returns, so a new
// picture needs the same place in both.
struct Expected {
    const char* path;
    int width;
    int height;
};

// The pictures the programs load from their folder, in the sizes they are drawn in.
constexpr Expected kShipped[] = {
    {"image/Warning.png", 48, 48}, {"image/stamp.png", 64, 64},    {"image/WIFI.png", 48, 48},
    {"image/USB.png", 48, 48},     {"image/design.png", 160, 120}, {"image/panel.png", 200, 140},
    {"image/video.png", 320, 240},
};

// SUITE_BIN_DIR is fixed at compile time, so the tests look at what the build laid out there, not
// at a temporary copy.
fs::path ProgramFolder()
{
    return fs::path(SUITE_BIN_DIR);
}

TEST(PagePictures, EachShippedPictureLiesBesideTheProgramsInItsSize)
{
    for (const Expected& e : kShipped) {
        SCOPED_TRACE(e.path);
        const fs::path path = ProgramFolder() / e.path;
        // A failed assertion returns from the test, so the pictures after a missing one are not
        // looked at.
        ASSERT_TRUE(fs::is_regular_file(path));
        QImageReader reader(QString::fromStdString(path.string()));
        EXPECT_EQ(reader.format(), QByteArray("png"));
        EXPECT_EQ(reader.size(), QSize(e.width, e.height));
    }
}

TEST(PagePictures, EachPictureIsDrawnInItsSizeAndShowsSomething)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    const std::vector<qdata::Picture> pictures = qdata::PagePictures();
    // Checked first, because the loop uses one index for both lists.
    ASSERT_EQ(pictures.size(), std::size(kShipped));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(kShipped[i].path);
        EXPECT_EQ(pictures[i].path, kShipped[i].path);
        const QImage& image = pictures[i].image;
        EXPECT_EQ(image.size(), QSize(kShipped[i].width, kShipped[i].height));
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                colours.insert(image.pixel(x, y));
            }
        }
        // A blank picture holds one colour and a hard-edged shape on a plain ground two, so
        // neither passes.
        EXPECT_GE(colours.size(), 3u);
    }
}

TEST(PagePictures, TheUserGuideLiesBesideTheProgramsAsAPdfFile)
{
    const fs::path path = ProgramFolder() / qdata::kHelpDocument;
    ASSERT_TRUE(fs::is_regular_file(path));
    std::ifstream in(path, std::ios::binary);
    // Starts as five zero bytes: a shorter file leaves some of them in place and fails the
    // comparison.
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    EXPECT_GT(fs::file_size(path), 2000u);
}

TEST(PagePictures, WispelsVideoAreaDrawsTheShippedPicture)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    const pages::model::ProjectState saved = pages::model::Project();
    pages::model::Project().appPath = ProgramFolder().string() + "/";
    const QImage shipped(QString::fromStdString((ProgramFolder() / "image/video.png").string()));
    ASSERT_EQ(shipped.size(), QSize(320, 240));
    {
        pages::model::CDFCVedio video;  // a new area shows the placeholder of the program folder
        // Taken as left, top, right and bottom this is 322 by 242 pixels. A border of one pixel on
        // each side leaves 320 by 240 starting at (11, 11), the picture's own size, so the
        // comparison below needs no scaling.
        video.SetDesignRect(10, 10, 332, 252);
        QImage canvasImage(400, 300, QImage::Format_RGB32);
        canvasImage.fill(Qt::white);
        {
            platform::ui::QtCanvas canvas(canvasImage);
            video.Draw(canvas);
        }
        int differing = 0;
        // Every fifth pixel each way gives 64 by 48, or 3072, samples.
        for (int y = 0; y < shipped.height(); y += 5) {
            for (int x = 0; x < shipped.width(); x += 5) {
                // The mask drops the alpha byte, so only red, green and blue are compared.
                if ((canvasImage.pixel(11 + x, 11 + y) & 0xFFFFFFu) != (shipped.pixel(x, y) & 0xFFFFFFu)) {
                    ++differing;
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }
    pages::model::Project() = saved;
}

}  // namespace
