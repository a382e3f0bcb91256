// Why a picture file gave no picture, in plain words: the file's reason when the file was not read
// (no regular file, larger than any picture), else the picture's (not one, too large to draw,
// damaged), so that the save can name each picture it could not read with its reason.

#include "pages/model/PictureFile.h"

#include "tests/support/BlankPng.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/TempDataFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace pages::model::testing {
namespace {

using Read = std::function<QImage(const std::string&, std::string*, std::string*)>;

// The three ways a picture file is read, by name.
struct Reader {
    const char* name;
    Read read;
};
const Reader kReaders[] = {
    {"by default", [](const std::string& p, std::string* r, std::string* w) { return ReadPictureFile(p, r, w); }},
    {"as stored", [](const std::string& p, std::string* r, std::string* w) { return ReadPictureAsStored(p, r, w); }},
    {"to draw", [](const std::string& p, std::string* r, std::string* w) { return ReadPictureToDraw(p, r, w); }},
};

// A file that is read but gives no picture: the file's reason stays empty and the picture's says
// why. A picture read gives neither.
TEST(PictureReason, BytesThatGiveNoPictureSayWhy)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    testsupport::TempDataFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;  // empty: the picture is read
    };
    const Case cases[] = {
        {"huge.png", testsupport::BlankPng(16000, 16000), "Too large to draw (16000 x 16000 pixels)"},
        {"thesis.png", "chapter one", "Not a picture"},
        {"no-suffix", "chapter one", "Not a picture"},
        {"empty.png", "", "Not a picture"},
        {"cut.png", testsupport::BlankPng(40, 30, true), "The picture is damaged or incomplete"},
        {"fine.png", testsupport::BlankPng(40, 30), ""},
    };
    for (const Case& c : cases) {
        const std::string path = folder.WriteFile(c.name, c.bytes);
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(std::string(c.name) + ", " + reader.name);
            std::string reason = "left over";
            std::string why = "left over";
            const QImage read = reader.read(path, &reason, &why);
            EXPECT_EQ(read.isNull(), *c.why != '\0');
            EXPECT_EQ(reason, "");
            EXPECT_EQ(why, c.why);
            // Without a place for the picture's reason the picture is read all the same.
            EXPECT_EQ(reader.read(path, nullptr, nullptr).isNull(), *c.why != '\0');
        }
    }
}

// A file that is not read at all gives the file's reason, and no picture's: a named pipe is not
// opened (the read would wait for a writer), and a file larger than any picture is not read (a
// sparse file: nothing of it is on the disk). A file of just the largest size is read.
TEST(PictureReason, AFileNotReadGivesTheFilesReason)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    testsupport::TempDataFolder folder;
    const std::string pipe = folder.PathOf("pipe.png");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    const auto sparse = [&](const char* name, std::size_t size) {
        const std::string path = folder.WriteFile(name, "");
        EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0) << std::strerror(errno);
        return path;
    };
    const std::string tooLarge = sparse("disk.png", MaxPictureFileBytes + 1);
    const std::string largest = sparse("largest.png", MaxPictureFileBytes);
    struct Case {
        const char* what;
        std::string path;
        std::string reason;
        std::string why;
    };
    const Case cases[] = {
        {"a named pipe", pipe, "Not a regular file", ""},
        {"a file larger than any picture", tooLarge, std::strerror(EFBIG), ""},
        {"a file of the largest size", largest, "", "Not a picture"},
    };
    for (const Case& c : cases) {
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(std::string(c.what) + ", " + reader.name);
            std::string reason = "left over";
            std::string why = "left over";
            EXPECT_TRUE(reader.read(c.path, &reason, &why).isNull());
            EXPECT_EQ(reason, c.reason);
            EXPECT_EQ(why, c.why);
        }
    }
}

}  // namespace
}  // namespace pages::model::testing
