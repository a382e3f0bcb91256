/*
 * Follows an exported picture from its file name to the file on disk and the path recorded on the
 * control. Names are built from cleaned parts, the control's area is taken from the canvas and
 * saved in the project's widget folder, and the control is told the relative path once the save
 * has worked. Export mode in the shared designer state switches this on, and failed saves are
 * collected there as well. The remaining tests cover the drawing zoom during export and the alpha
 * conversion of pictures.
 */
#include "pages/model/CDFCControl.h"
#include "pages/model/PictureExport.h"
#include "pages/model/ProjectPaths.h"

#include "PageModelFixture.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/RecordingCanvas.h"
#include "tests/support/AsNobody.h"
#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace pages::model {
namespace {

// A widget that keeps what it is told to record.
class RecordingControl : public CDFCControl {
public:
    // The start value "unchanged" lets a test tell that no path was recorded at all.
    void SetTargetImage(const std::string& path) override { target = path; }
    std::string target = "unchanged";
};

class PictureExportTest : public testing::PageModelTest {
protected:
    void SetUp() override
    {
        // The base set-up resets the project state, so the project path has to be set after it.
        // The tests rely on SetProjectPath to fill widgetImagePath and to leave that folder on
        // disk, as they change its rights or remove it without creating it.
        testing::PageModelTest::SetUp();
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        ASSERT_TRUE(dir.isValid());
        SetProjectPath(dir.path().toStdString());
    }

    std::string WidgetFolder() const { return Project().widgetImagePath; }

    QTemporaryDir dir;
};

TEST_F(PictureExportTest, FileNamesOfEveryClass)
{
    // Button names carry no class, page names carry no control name, and the other two kinds carry
    // class, name and ID. The recorded form puts ".\" in front and is what the control stores, not
    // a path for opening the file.
    EXPECT_EQ(ButtonPictureName("B1", "7", false), "B1_7_normal.png");
    EXPECT_EQ(ButtonPictureName("B1", "7", true), "B1_7_press.png");
    EXPECT_EQ(RecordedPictureName(ButtonPictureName("B1", "7", false)), ".\\B1_7_normal.png");
    EXPECT_EQ(ProgressPictureName("DFCProgress", "P", "3", true), "DFCProgress_P_3_foreground.png");
    EXPECT_EQ(ProgressPictureName("DFCProgress", "P", "3", false), "DFCProgress_P_3_bkground.png");
    EXPECT_EQ(PagePictureName("DFCForm", "12"), "DFCForm_12.png");
    EXPECT_EQ(ControlPictureName("DFCStatic", "L", "4"), "DFCStatic_L_4.png");
}

TEST_F(PictureExportTest, NamesCannotSteerThePath)
{
    struct Case {
        std::string component;
        std::string safe;
    };
    // Characters are replaced one for one, so "../x" becomes "_._x": the leading dot and the slash
    // turn into underscores while the second dot stays. A dot inside a name is kept, spaces and
    // UTF-8 bytes pass through, and control characters are replaced.
    const std::vector<Case> cases = {
        {"B1", "B1"},
        {"IDC_BUTTON 2", "IDC_BUTTON 2"},
        {"\xE6\x8C\x89\xE9\x92\xAE", "\xE6\x8C\x89\xE9\x92\xAE"},
        {"a.b", "a.b"},
        {"../x", "_._x"},
        {"..\\x", "_._x"},
        {"C:x", "C_x"},
        {"a*b?c\"d<e>f|g", "a_b_c_d_e_f_g"},
        {"line\nbreak\t", "line_break_"},
        {".hidden", "_hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        EXPECT_EQ(SanitizeExportComponent(c.component), c.safe);
    }
    EXPECT_EQ(ButtonPictureName("../x", "7", false), "_._x_7_normal.png");
    // Parts are cleaned before they are joined: "/" gives "_", ".." gives "_." and "." gives "_".
    // Cleaning the joined name instead would miss the dots that start the later parts.
    EXPECT_EQ(ProgressPictureName("/", "..", ".", true), "___.___foreground.png");
}

TEST_F(PictureExportTest, ExportImagesSavesTheDesignAreaOnlyWhileExporting)
{
    QImage surface(120, 80, QImage::Format_RGB32);
    surface.fill(Qt::white);
    platform::ui::QtCanvas canvas(surface);
    canvas.Brush() = {platform::ui::clBlue, platform::ui::BrushStyle::Solid};
    // The picture is taken from what the canvas already holds, so the painting has to come before
    // ExportImages. The filled area matches the control's rectangle exactly.
    canvas.FillRect({10, 20, 40, 50});

    RecordingControl control;
    control.SetName("L");
    control.SetID("4");
    control.SetRect(10, 20, 40, 50);
    control.ExportImages(canvas);
    EXPECT_EQ(control.target, "unchanged");
    EXPECT_FALSE(std::filesystem::exists(WidgetFolder() + "DFCControl_L_4.png"));

    Designer().m_exportMode = true;
    control.ExportImages(canvas);
    EXPECT_EQ(control.target, ".\\DFCControl_L_4.png");
    QImage saved(QString::fromStdString(WidgetFolder() + "DFCControl_L_4.png"));
    ASSERT_FALSE(saved.isNull());
    // Right and bottom are exclusive, so 10..40 by 20..50 gives 30 by 30 pixels and (29, 29) is
    // the last one. Blue in both corners shows that the cut starts at the control and not at the
    // surface's origin.
    EXPECT_EQ(saved.size(), QSize(30, 30));
    EXPECT_EQ(QColor(saved.pixel(0, 0)), QColor(Qt::blue));
    EXPECT_EQ(QColor(saved.pixel(29, 29)), QColor(Qt::blue));
}

TEST_F(PictureExportTest, AHostileNameWritesInsideTheWidgetFolder)
{
    Designer().m_exportMode = true;
    platform::ui::RecordingCanvas canvas;
    RecordingControl control;
    control.SetName("../x");
    control.SetID("5");
    control.SetRect(0, 0, 8, 8);
    control.ExportImages(canvas);
    EXPECT_EQ(control.target, ".\\DFCControl__._x_5.png");
    EXPECT_TRUE(std::filesystem::exists(WidgetFolder() + "DFCControl__._x_5.png"));
    // Nothing but that one file lies in the project folder's tree.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path().toStdString())) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path().toStdString() + "/x_5.png"));
}

TEST_F(PictureExportTest, AFailedSaveIsReportedAndRecordsNothing)
{
    Designer().m_exportMode = true;
    platform::ui::RecordingCanvas canvas;
    RecordingControl control;
    control.SetName("B");
    control.SetID("1");
    control.SetRect(0, 0, 8, 8);
    control.target = ".\\old.png";
    // With the folder gone the save cannot succeed, and the export does not create it again. The
    // old path must survive, otherwise the control would point to a picture that was not written.
    std::filesystem::remove_all(WidgetFolder());
    control.ExportImages(canvas);
    EXPECT_EQ(control.target, ".\\old.png");
    ASSERT_EQ(Designer().m_exportFailures.size(), 1u);
    EXPECT_NE(Designer().m_exportFailures[0].find("DFCControl_B_1.png"), std::string::npos);
}

TEST_F(PictureExportTest, AReadOnlyFolderRefusesTheSave)
{
    std::filesystem::permissions(WidgetFolder(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string folder = WidgetFolder();
    // Root ignores permission bits, so the save has to run without those rights for the folder to
    // refuse it. The check reports its outcome as a text, empty meaning success, which is compared
    // afterwards.
    const std::string problem = testsupport::RunWithoutRootRights([folder] {
        Project().widgetImagePath = folder;
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        if (SaveExportPicture(picture, "P_1.png").has_value()) {
            return std::string("the save was reported as done");
        }
        if (Designer().m_exportFailures.empty()) {
            return std::string("the failure was not kept");
        }
        return std::string();
    });
    // Write permission returns first, so that a file left by a wrongly accepted save can still be
    // deleted along with the temporary folder.
    std::filesystem::permissions(WidgetFolder(), std::filesystem::perms::owner_all);
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(std::filesystem::exists(WidgetFolder() + "P_1.png"));
}

// A project folder received as an archive (tar and zip keep links) whose Widget_img/ holds a link
// named like an exported picture, leading out of the project: the export puts its own picture in
// the link's place and leaves the file the link named alone.
TEST_F(PictureExportTest, ALinkInTheWidgetFolderIsReplacedNotWrittenThrough)
{
    const std::filesystem::path root(dir.path().toStdString());
    std::filesystem::create_directories(root / "victim");
    const std::string notes = (root / "victim" / "notes.txt").string();
    {
        std::ofstream(notes) << "private notes";
    }
    std::filesystem::create_directories(root / "received");
    SetProjectPath((root / "received").string());
    const std::string link = WidgetFolder() + "Plain_5_normal.png";
    // A relative link target is resolved from the link's own folder, so "../.." climbs from the
    // widget folder through "received" to the root, where "victim" lies.
    std::filesystem::create_symlink("../../victim/notes.txt", link);

    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    EXPECT_EQ(SaveExportPicture(picture, "Plain_5_normal.png"), std::optional<std::string>(".\\Plain_5_normal.png"));
    // is_symlink looks at the entry itself and not at its target, so this proves the link is gone;
    // the red pixel then shows that a real picture took its place.
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(QColor(QImage(QString::fromStdString(link)).pixel(0, 0)), QColor(Qt::red));
    std::ifstream in(notes, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "private notes");
}

TEST_F(PictureExportTest, DrawingZoomIsOneWhileExporting)
{
    view.zoom = 0.6;
    CDFCControl control;
    control.SetView(&view);
    EXPECT_DOUBLE_EQ(control.DrawingZoom(), 0.6);
    Designer().m_exportMode = true;
    // The canvas is still at 0.6, yet export ignores it, so pictures come out at design size
    // whatever the user's zoom.
    EXPECT_DOUBLE_EQ(control.DrawingZoom(), 1.0);
}

TEST_F(PictureExportTest, PremultiplyAlphaTruncatesAndLeavesOtherDepthsAlone)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(50, 100, 200, 128));  // red 50, green 100, blue 200
    picture.setPixel(1, 0, qRgba(255, 255, 255, 0));
    CDFCControl::PremultiplyAlpha(picture);
    // Colours are scaled by alpha / 255 and cut: 200 * 128 / 255 = 100.4 gives 100, and 50 gives
    // 25. The image keeps its plain ARGB32 format, so pixel() returns the stored values without
    // dividing the alpha out again.
    EXPECT_EQ(picture.pixel(0, 0), qRgba(25, 50, 100, 128));
    EXPECT_EQ(picture.pixel(1, 0), qRgba(0, 0, 0, 0));
    // The bytes in memory: blue, green, red, alpha.
    const uchar* bytes = picture.constScanLine(0);
    EXPECT_EQ(bytes[0], 100);
    EXPECT_EQ(bytes[1], 50);
    EXPECT_EQ(bytes[2], 25);
    EXPECT_EQ(bytes[3], 128);

    // Rounding would give 26 for 51 * 128 / 255 = 25.6; truncation gives 25.
    QImage odd(1, 1, QImage::Format_ARGB32);
    odd.setPixel(0, 0, qRgba(51, 0, 0, 128));
    CDFCControl::PremultiplyAlpha(odd);
    EXPECT_EQ(qRed(odd.pixel(0, 0)), 25);

    // A 24-bit picture has no alpha to multiply by and must come back unchanged; the null image
    // below must be accepted too.
    QImage rgb(2, 2, QImage::Format_RGB888);
    rgb.fill(QColor(50, 100, 200));
    const QImage before = rgb.copy();
    CDFCControl::PremultiplyAlpha(rgb);
    EXPECT_EQ(rgb, before);

    QImage empty;
    CDFCControl::PremultiplyAlpha(empty);
    EXPECT_TRUE(empty.isNull());
}

}  // namespace
}  // namespace pages::model
