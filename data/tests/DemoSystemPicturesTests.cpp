// The Configure System page draws pictures: after start-up the main window's host image list holds
// a 32 x 32 picture for every ImageID that the shipped controllers, cards and network objects name,
// and the demo's network area shows its corner picture and each network object's picture.

#include "data/tests/DemoMainWindowFixture.h"
#include "platform/ui/Colors.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CNetObject.h"

#include <QColor>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Every "ImageID" (not "TreeImageID") of the shipped host, card and network-object files.
std::set<int> ShippedImageIds(const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> files = {root / "QuarvDB" / "NetObject.txt"};
    for (const char* folder : {"QuarvDB", "InterModules"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".hst" || extension == ".IMC") {
                files.push_back(entry.path());
            }
        }
    }
    std::set<int> ids = {0};  // the network area's corner
    const std::regex imageId(R"re(\sImageID="(\d+)")re");
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string content = text.str();
        for (std::sregex_iterator it(content.begin(), content.end(), imageId), end; it != end; ++it) {
            ids.insert(std::stoi((*it)[1]));
        }
    }
    return ids;
}

// True when the picture has a pixel that is neither transparent nor the background.
bool HasDrawing(const QImage& image, const QRect& area, QRgb background)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) != 0 && (pixel | 0xFF000000) != (background | 0xFF000000)) {
                return true;
            }
        }
    }
    return false;
}

class DemoSystemPictures : public datatest::DemoMainWindowTest {};

TEST_F(DemoSystemPictures, HostImageListHasAPictureForEveryShippedImageId)
{
    const std::set<int> ids = ShippedImageIds(folder.Root());
    ASSERT_GT(ids.size(), 20u);
    for (const int id : ids) {
        SCOPED_TRACE(id);
        const QImage* picture = form->Host32bmpImageList.Image(id);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), QSize(32, 32));
        EXPECT_TRUE(HasDrawing(*picture, picture->rect(), 0)) << "an empty picture";
    }
}

TEST_F(DemoSystemPictures, NetworkAreaAndEveryNetworkObjectShowTheirPictures)
{
    form->PaintBoxPaint();
    const QImage shown = form->PaintBoxView->grab().toImage();
    const QRgb window = platform::ui::ToQColor(platform::ui::clWindow).rgb();
    const CRHost_T* host = g_pProject->GetHost();
    const int left = host->GetNetworkAreaLeft();
    const int top = host->GetNetworkAreaTop();
    EXPECT_TRUE(HasDrawing(shown, QRect(left, top, 32, 32), window)) << "the network area's corner";
    ASSERT_FALSE(host->NetObjects().empty());
    for (const auto& netObject : host->NetObjects()) {
        SCOPED_TRACE(netObject->GetDeviceName());
        const TDeviceRect rect = netObject->GetRect();
        // The picture sits at the top of the object's cell, above its number and caption.
        EXPECT_TRUE(HasDrawing(shown, QRect(rect.left, rect.top, rect.right - rect.left, 32), window));
    }
}

}  // namespace
