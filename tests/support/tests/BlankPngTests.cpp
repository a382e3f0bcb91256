#include "tests/support/BlankPng.h"

#include "tests/support/GuiApplication.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

namespace testsupport {
namespace {

// The file is a picture an image reader reads whole: of the size asked for, every pixel
// transparent black; also where the compressed data runs past a copy's length of 258 bytes in
// odd ways. Cut short, it gives no picture.
TEST(BlankPng, IsAPictureOfTheSizeAskedForWithEveryPixelTransparentBlack)
{
    ASSERT_NE(EnsureGuiApplication(), nullptr);
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{64, 1}, std::pair{7, 300}, std::pair{257, 129}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const QImage read = QImage::fromData(QByteArray::fromStdString(BlankPng(width, height)), "PNG");
        ASSERT_EQ(read.size(), QSize(width, height));
        EXPECT_TRUE(read.hasAlphaChannel());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(read.pixel(x, y), 0u) << x << "," << y;
            }
        }
        EXPECT_TRUE(QImage::fromData(QByteArray::fromStdString(BlankPng(width, height, true)), "PNG").isNull());
    }
}

}  // namespace
}  // namespace testsupport
