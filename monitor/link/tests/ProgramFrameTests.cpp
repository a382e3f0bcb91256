// The program frame, the rate a network controller reports, and reading a transfer file.
#include "monitor/link/ProgramFrame.h"
#include "monitor/link/RateTable.h"
#include "monitor/link/TransferCodes.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/peers/PeerScript.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace monitor::link;
using testsupport::HexBytes;
using testsupport::HexText;

// Checks the parts a transfer is built from, without a link: the frame around a program, the
// reading of its file, the progress code and the choice of a rate. A frame is a four-byte length,
// the file, a trailer byte and a checksum. A program file can also be held open between the moment
// it is chosen and the moment it is read, and the tests change it in that gap to see that the read
// is refused. Failed reads must give a reason and no bytes.
TEST(ProgramFrame, CarriesLengthBytesTrailerAndXor)
{
    struct Case {
        const char* file;
        int isSystem;
        int yes;
        const char* frame;
    };
    // The length counts the file and the trailer but not the checksum, so three bytes give 04. The
    // checksum is the XOR of file and trailer only: an empty file with trailer 88 ends in 88,
    // where including the length byte 01 would give 89. A system program has trailer 00 whether
    // yes is 0 or 1.
    const Case cases[] = {
        {"01 02 04", 0, 1, "04 00 00 00 01 02 04 88 8F"},
        {"01 02 03", 0, 0, "04 00 00 00 01 02 03 99 99"},
        {"", 0, 1, "01 00 00 00 88 88"},
        {"", 0, 0, "01 00 00 00 99 99"},
        {"01 02 03", 1, 1, "04 00 00 00 01 02 03 00 00"},
        {"FF", 1, 0, "02 00 00 00 FF 00 FF"},
    };
    for (const Case& c : cases) {
        const auto frame = BuildFrame(HexBytes(c.file), FrameTrailer(c.isSystem, c.yes));
        EXPECT_EQ(HexText(frame), c.frame) << c.file << " system " << c.isSystem << " yes " << c.yes;
    }
}

TEST(ProgramFrame, LengthIsLittleEndianForLongFiles)
{
    // The length becomes 0x10204 with the trailer. Its low three bytes all differ, so a wrong byte
    // order cannot pass.
    std::vector<std::uint8_t> file(0x10203, 0x5A);
    const auto frame = BuildFrame(file, kTrailerYes);
    // Six bytes are added: four of length, the trailer and the checksum.
    ASSERT_EQ(frame.size(), file.size() + 6);
    EXPECT_EQ(HexText({frame.begin(), frame.begin() + 4}), "04 02 01 00");
    // An odd count of 5A leaves 5A; with the trailer 88 the XOR is D2.
    EXPECT_EQ(frame[frame.size() - 2], 0x88);
    EXPECT_EQ(frame.back(), 0x5A ^ 0x88);
}

TEST(ProgramFrame, OnlyLengthsWhoseFrameFitsIn32BitsTravel)
{
    EXPECT_TRUE(FitsInFrame(0));
    // The six added bytes bring this length to 0xFFFFFFFF, the largest 32-bit number; one more
    // byte of file would make 0x100000000.
    EXPECT_TRUE(FitsInFrame(0xFFFFFFF9ull));
    EXPECT_FALSE(FitsInFrame(0xFFFFFFFAull));
    EXPECT_FALSE(FitsInFrame(0x100000000ull));
}

TEST(ProgramFrame, ReadingRefusesMissingFoldersAndHugeFiles)
{
    testsupport::TempDataFolder folder;
    std::vector<std::uint8_t> bytes;
    std::string reason;
    const std::string path = folder.WriteFile("a.bin", std::string("\x01\x02\x03", 3));
    ASSERT_TRUE(ReadTransferFile(path, bytes, reason));
    EXPECT_EQ(HexText(bytes), "01 02 03");
    EXPECT_EQ(reason, "");

    EXPECT_FALSE(ReadTransferFile(folder.PathOf("missing.bin"), bytes, reason));
    EXPECT_EQ(reason, std::strerror(ENOENT));
    // An empty name gives the path of the folder itself, which must be refused as a directory.
    EXPECT_FALSE(ReadTransferFile(folder.PathOf(""), bytes, reason));
    EXPECT_EQ(reason, std::strerror(EISDIR));

    const std::string huge = folder.PathOf("huge.bin");
    // Extending an empty file with truncate gives it a size of 4 GiB without writing that much
    // data.
    ASSERT_EQ(::truncate(folder.WriteFile("huge.bin", "").c_str(), 0x100000000ll), 0);
    EXPECT_FALSE(ReadTransferFile(huge, bytes, reason));
    EXPECT_EQ(reason, std::strerror(EFBIG));
    // The first read left three bytes in this vector, so a refused read has to clear it.
    EXPECT_TRUE(bytes.empty());
}

// The identity Quendral names a program by: two decimal numbers and a colon, nothing else.
TEST(ProgramFrame, AnIdentityIsDeviceColonInode)
{
    // The largest 64-bit number is accepted and the next one is refused rather than wrapped to 0.
    // Signs, leading spaces and trailing text are listed because the C library's number parsers
    // would let them through. A long run of leading zeros is refused even though its value is 1.
    const struct {
        const char* text;
        std::optional<ProgramIdentity> identity;
    } cases[] = {
        {"2049:1234", ProgramIdentity{2049, 1234}},
        {"0:0", ProgramIdentity{0, 0}},
        {"18446744073709551615:18446744073709551615",
         ProgramIdentity{18446744073709551615ull, 18446744073709551615ull}},
        {"18446744073709551616:1", std::nullopt},
        {"1:000000000000000000001", std::nullopt},
        {"", std::nullopt},
        {":", std::nullopt},
        {"2049:", std::nullopt},
        {":1234", std::nullopt},
        {"2049", std::nullopt},
        {"2049:12:34", std::nullopt},
        {"-1:5", std::nullopt},
        {"+1:5", std::nullopt},
        {" 1:5", std::nullopt},
        {"1:5 ", std::nullopt},
        {"0x10:5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseProgramIdentity(c.text), c.identity) << c.text;
    }
}

// A file held open is read while its name leads to it unchanged; another file at its name, a write
// since (of the same size, within the same clock tick), or a file removed since, is not read.
TEST(ProgramFrame, AHeldFileIsReadOnlyWhileItsNameLeadsToItUnchanged)
{
    testsupport::TempDataFolder folder;
    const std::string path = folder.PathOf("Demo.pgu");
    // Each action runs after the file is opened and before it is read. Renaming puts a different
    // file at the name while the held one stays open. Writing THE over the first three letters, in
    // a mode that does not truncate, keeps the size at 11 bytes, so comparing sizes would not
    // notice it.
    const struct {
        const char* name;
        std::function<void()> meanwhile;
        const char* reason;  // empty: read
    } cases[] = {
        {"left alone", [] {}, ""},
        {"another file renamed to its name",
         [&] { ASSERT_EQ(::rename(folder.WriteFile("notes.txt", "notes").c_str(), path.c_str()), 0); },
         kTextNoLongerConfirmedFile},
        {"removed", [&] { ASSERT_EQ(::unlink(path.c_str()), 0); }, kTextNoLongerConfirmedFile},
        {"written in place", [&] { std::ofstream(path, std::ios::in | std::ios::out) << "THE"; },
         kTextChangedSinceConfirmed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(path.c_str());
        // Written anew for each case, since the case before may have replaced, removed or altered
        // it.
        folder.WriteFile("Demo.pgu", "the program");
        const HeldProgramFile held(path);
        ASSERT_TRUE(held.IsOpen()) << held.Refusal();
        c.meanwhile();
        std::vector<std::uint8_t> bytes;
        std::string reason;
        const bool read = held.Read(bytes, reason);
        EXPECT_EQ(reason, c.reason);
        // An empty reason and a successful read must go together.
        EXPECT_EQ(read, *c.reason == '\0');
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), read ? "the program" : "");
    }
}

// A program named by its identity is held only when the file at its name is that file.
TEST(ProgramFrame, AFileOfAnotherIdentityIsNotHeld)
{
    testsupport::TempDataFolder folder;
    const std::string path = folder.WriteFile("Demo.pgu", "the program");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const ProgramIdentity identity{info.st_dev, info.st_ino};
    EXPECT_TRUE(HeldProgramFile(path, identity).IsOpen());
    // One differs only in the inode and the other only in the device, so a check of just one of
    // the two numbers would fail here.
    for (const ProgramIdentity other :
         {ProgramIdentity{info.st_dev, info.st_ino + 1}, ProgramIdentity{info.st_dev + 1, info.st_ino}}) {
        const HeldProgramFile held(path, other);
        EXPECT_FALSE(held.IsOpen());
        EXPECT_EQ(held.Refusal(), kTextNotTheFileNamed);
        std::vector<std::uint8_t> bytes;
        std::string reason;
        // Reading a file that was refused at opening gives that same refusal again, and no bytes.
        EXPECT_FALSE(held.Read(bytes, reason));
        EXPECT_EQ(reason, kTextNotTheFileNamed);
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(ProgramFrame, ProgressIsInThousandthsWithTheTopBit)
{
    // 512 * 1000 / 1300 is 393.8, cut to 393 or 0x189, with the top bit marking the code as
    // progress. Rounding down keeps 1000 for a finished transfer: the near-complete case below
    // gives 999.
    EXPECT_EQ(ProgressCode(512, 1300), 0x80000189u);
    EXPECT_EQ(ProgressCode(1024, 1300), 0x80000313u);
    EXPECT_EQ(ProgressCode(1300, 1300), 0x800003E8u);
    // 64-bit arithmetic: no overflow for a length near the limit.
    EXPECT_EQ(ProgressCode(0xFFFFFFF0ull, 0xFFFFFFF9ull), 0x800003E7u);
}

TEST(RateTable, NearestRateOfAReportedRate)
{
    struct Case {
        std::uint32_t reported;
        int index;
    };
    // An index of -1 means that no rate is close enough: 200000 is not taken for 115200, while
    // 57000 still counts as 57600.
    const Case cases[] = {
        {115200, 10}, {57600, 9}, {57000, 9}, {0, -1},    {0xFFFFFFFFu, -1},
        {200000, -1}, {300, 0},   {9600, 5},  {12000, 5},  // 2400 from 9600 and from 14400: the lower index
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestRateIndex(c.reported), c.index) << c.reported;
    }
}
