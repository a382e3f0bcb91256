// The program frame, the rate a network controller reports, and reading a transfer file.
#include "monitor/link/ProgramFrame.h"
#include "monitor/link/RateTable.h"
#include "monitor/link/TransferCodes.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/peers/PeerScript.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace monitor::link;
using testsupport::HexBytes;
using testsupport::HexText;

TEST(ProgramFrame, CarriesLengthBytesTrailerAndXor)
{
    struct Case {
        const char* file;
        int isSystem;
        int yes;
        const char* frame;
    };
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
    std::vector<std::uint8_t> file(0x10203, 0x5A);
    const auto frame = BuildFrame(file, kTrailerYes);
    ASSERT_EQ(frame.size(), file.size() + 6);
    EXPECT_EQ(HexText({frame.begin(), frame.begin() + 4}), "04 02 01 00");
    // An odd count of 5A leaves 5A; with the trailer 88 the XOR is D2.
    EXPECT_EQ(frame[frame.size() - 2], 0x88);
    EXPECT_EQ(frame.back(), 0x5A ^ 0x88);
}

TEST(ProgramFrame, OnlyLengthsWhoseFrameFitsIn32BitsTravel)
{
    EXPECT_TRUE(FitsInFrame(0));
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
    EXPECT_FALSE(ReadTransferFile(folder.PathOf(""), bytes, reason));
    EXPECT_EQ(reason, std::strerror(EISDIR));

    const std::string huge = folder.PathOf("huge.bin");
    ASSERT_EQ(::truncate(folder.WriteFile("huge.bin", "").c_str(), 0x100000000ll), 0);
    EXPECT_FALSE(ReadTransferFile(huge, bytes, reason));
    EXPECT_EQ(reason, std::strerror(EFBIG));
    EXPECT_TRUE(bytes.empty());
}

TEST(ProgramFrame, ProgressIsInThousandthsWithTheTopBit)
{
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
    const Case cases[] = {
        {115200, 10}, {57600, 9}, {57000, 9}, {0, -1},    {0xFFFFFFFFu, -1},
        {200000, -1}, {300, 0},   {9600, 5},  {12000, 5},  // 2400 from 9600 and from 14400: the lower index
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestRateIndex(c.reported), c.index) << c.reported;
    }
}
