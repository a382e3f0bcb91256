/*
 * Gives widget painting tests a Qt application, a blank picture and a project folder on disk, set
 * up afresh for each test on top of the page-model fixture. A test paints into the picture and
 * reads pixels back as WinColor values, and the pictures it writes go into the folder, which is
 * deleted afterwards.
 */
#pragma once

#include "pages/model/ProjectPaths.h"
#include "pages/model/tests/PageModelFixture.h"
#include "platform/ui/QtCanvas.h"
#include "tests/support/GuiApplication.h"

#include <QColor>
#include <QImage>

#include <filesystem>
#include <string>

namespace pages::model::testing {

// A page-model test with a white picture to paint on and a private project folder.
class WidgetTest : public PageModelTest {
protected:
    void SetUp() override
    {
        PageModelTest::SetUp();
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        image = QImage(300, 200, QImage::Format_RGB32);
        // A new QImage holds undefined pixels until it is filled.
        image.fill(Qt::white);
        folder =
            std::filesystem::temp_directory_path() / ("pagewidgets_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run may have left a folder of this name when process ids repeat.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        SetProjectPath(folder.string());
    }

    void TearDown() override
    {
        std::error_code error;
        // Without owner rights on this sub-folder its files could not be deleted. The error is
        // ignored because a test need not create it.
        std::filesystem::permissions(folder / "Resouce_img", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(folder, error);
        PageModelTest::TearDown();
    }

    platform::ui::WinColor At(int x, int y) const
    {
        return platform::ui::FromQColor(QColor::fromRgb(image.pixel(x, y)));
    }

    // A picture file of the size in one colour (with alpha when the colour has it).
    std::string WritePicture(const std::string& name, int w, int h, QColor color) const
    {
        QImage picture(w, h, color.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        picture.fill(color);
        const std::string path = (folder / name).string();
        picture.save(QString::fromStdString(path), "PNG");
        return path;
    }

    QImage image;
    std::filesystem::path folder;
};

}  // namespace pages::model::testing
