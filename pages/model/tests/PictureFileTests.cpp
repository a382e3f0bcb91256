#include "pages/model/PictureFile.h"

#include "tests/support/AsNobody.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/TempDataFolder.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace pages::model::testing {
namespace {

// A picture with three corners of their own colours, so that a turn or a mirror shows.
QImage Corners(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(QColor(200, 200, 200));
    picture.setPixelColor(0, 0, QColor(255, 0, 0));
    picture.setPixelColor(w - 1, 0, QColor(0, 255, 0));
    picture.setPixelColor(0, h - 1, QColor(0, 0, 255));
    return picture;
}

// The bytes of `picture` in `format`.
std::string Encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(picture)) << format;
    return bytes.toStdString();
}

QImage ReadByPath(const std::string& path, bool asStored)
{
    QImageReader reader(QString::fromStdString(path));
    if (asStored) {
        reader.setAutoTransform(false);
    }
    return reader.read();
}

// The picture read from the file's bytes is the one an image reader given the file's path reads:
// the suffix tried first (also in capitals), the content where the suffix names another format or
// none; read as stored or as the reader gives it by default.
TEST(PictureFile, ThePictureIsWhatAReaderGivenThePathReads)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    testsupport::TempDataFolder folder;
    const QImage picture = Corners(6, 4);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"plain.png", Encoded(picture, "png")},     {"capitals.PNG", Encoded(picture, "png")},
        {"photo.jpg", Encoded(picture, "jpeg")},    {"jpeg-named.png", Encoded(picture, "jpeg")},
        {"png-named.jpg", Encoded(picture, "png")}, {"no-suffix", Encoded(picture, "png")},
        {"old.bmp", Encoded(picture, "bmp")},       {"broken.png", "not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.WriteFile(c.name, c.bytes);
        for (const bool asStored : {false, true}) {
            std::string reason = "left over";
            const QImage read = asStored ? ReadPictureAsStored(path, &reason) : ReadPictureFile(path, &reason);
            const QImage expected = ReadByPath(path, asStored);
            EXPECT_EQ(read.isNull(), expected.isNull()) << asStored;
            EXPECT_TRUE(read == expected) << asStored;
            // Bytes that are no picture were read all the same: no reason of the file's.
            EXPECT_EQ(reason, "");
        }
    }
}

// A picture file that cannot be read is no picture, and the reason says why: missing, or a link
// another member made in the project folder the team may write (not followed, so that no file of
// the user's own is drawn in its place); the user's own link there is read through.
TEST(PictureFile, AFileThatCannotBeReadGivesItsReason)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    testsupport::TempDataFolder folder;
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string holiday = folder.WriteFile("private/holiday.png", Encoded(Corners(5, 5), "png"));
    ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);
    const std::string pictures = folder.MakeFolder("project/Resouce_img");
    ASSERT_TRUE(testsupport::MakeTeamFolder(pictures, 0775));

    std::string reason;
    EXPECT_TRUE(ReadPictureFile(pictures + "/gone.png", &reason).isNull());
    EXPECT_EQ(reason, std::strerror(ENOENT));

    ASSERT_EQ(::symlink(holiday.c_str(), (pictures + "/mine.png").c_str()), 0);
    EXPECT_EQ(ReadPictureAsStored(pictures + "/mine.png", &reason).size(), QSize(5, 5));
    EXPECT_EQ(reason, "");

    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(holiday, pictures + "/pick.png", testsupport::NobodyUid()));
    for (const bool asStored : {false, true}) {
        const QImage read = asStored ? ReadPictureAsStored(pictures + "/pick.png", &reason)
                                     : ReadPictureFile(pictures + "/pick.png", &reason);
        EXPECT_TRUE(read.isNull()) << asStored;
        EXPECT_NE(reason.find("is a link that another user made in a shared folder; it is not followed"),
                  std::string::npos)
            << reason;
    }
}

}  // namespace
}  // namespace pages::model::testing
