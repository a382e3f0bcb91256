/*
 * Checks how a compiled program file is cut into named parts and how two such files are compared.
 * A hand-built file and its list of record starts go to SplitProgramFile, whose parts are compared
 * field by field, and to ProgramFilesEqual, whose message must name the part and the field of a
 * difference. The record starts are passed in beside the bytes, so a change to the sample bytes
 * needs the same change in the starts and in the expected offsets.
 */
#include "tests/support/ProgramFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Takes ints so that character literals and values above 0x7F fit in one list; zero bytes are
// kept, as nothing here treats the text as a C string.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int v : values) {
        bytes.push_back(static_cast<char>(v));
    }
    return bytes;
}

// A small program file of a host with a preamble: header "AB", preamble, number lists (two
// entries, module count 3), one group record with one member, a record without body ("A"), a
// record with a two-byte body ("B") and the closing byte.
struct SmallFile {
    std::string bytes = Bytes({0x02, 0x00, 'A',  'B',                           // header, 0-3
                               0x00, 0x00, 0x00, 0x00, 0xFB, 0x39,              // preamble, 4-9
                               0x02, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00,  // number lists, 10-17
                               0x11, 0x30, 0x01, 0x05, 0x00, 0x00,              // group record, 18-23
                               0x03,                                            // module record A, 24
                               0x51, 0x0A, 0x00,                                // module record B, 25-27
                               0xFB});                                          // 28
    // Only starts are given; the lengths follow from the next start or the closing byte: 24 - 18 =
    // 6, 25 - 24 = 1 and 28 - 25 = 3.
    std::vector<ProgramRecordStart> records{{18, true, ""}, {24, false, "A"}, {25, false, "B"}};
};

TEST(ProgramFileTest, SplitsTheFrameAndTheRecords)
{
    const SmallFile file;
    const std::vector<ProgramPart> parts = SplitProgramFile(file.bytes, file.records);
    struct Expected {
        ProgramPartKind kind;
        std::size_t offset;
        std::size_t length;
        int index;
        int typeCode;
    };
    // The lengths add up to all 29 bytes, so no byte is left out or counted twice. Parts that are
    // not records have -1 as index and type code.
    const Expected expected[] = {
        {ProgramPartKind::Header, 0, 4, -1, -1},         {ProgramPartKind::Preamble, 4, 6, -1, -1},
        {ProgramPartKind::NumberLists, 10, 8, -1, -1},   {ProgramPartKind::GroupRecord, 18, 6, 0, 0x11},
        {ProgramPartKind::ModuleRecord, 24, 1, 0, 0x03}, {ProgramPartKind::ModuleRecord, 25, 3, 1, 0x51},
        {ProgramPartKind::Closing, 28, 1, -1, -1},
    };
    // Stops the test on a wrong count, since the loop indexes both lists.
    ASSERT_EQ(parts.size(), std::size(expected));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts[i].kind, expected[i].kind);
        EXPECT_EQ(parts[i].offset, expected[i].offset);
        EXPECT_EQ(parts[i].length, expected[i].length);
        EXPECT_EQ(parts[i].index, expected[i].index);
        EXPECT_EQ(parts[i].typeCode, expected[i].typeCode);
    }
    // Module records are numbered from 0 apart from the group records, so the sixth part is module
    // record 1.
    EXPECT_EQ(DescribePart(parts[5]), "module record 1 (type 0x51, B)");
}

TEST(ProgramFileTest, AFileWithoutPreambleOrRecordsIsFrameOnly)
{
    // No records: the number lists end where the closing byte stands.
    const std::string bytes = Bytes({0x01, 0x00, 'X', 0x00, 0x00, 0x00, 0x00, 0xFB});
    const std::vector<ProgramPart> parts = SplitProgramFile(bytes, {});
    // A missing preamble gives no part at all rather than an empty one, which leaves 3 + 4 + 1
    // bytes in three parts.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].kind, ProgramPartKind::Header);
    EXPECT_EQ(parts[1].kind, ProgramPartKind::NumberLists);
    EXPECT_EQ(parts[1].length, 4u);
    EXPECT_EQ(parts[2].kind, ProgramPartKind::Closing);
}

TEST(ProgramFileTest, AMismatchNamesThePartAndFieldWhereItIs)
{
    struct Case {
        std::size_t offset;
        const char* names;
    };
    // Positions in the messages count from 0: offset 27 is byte 2 of the record that starts at 25,
    // and body byte 1 because the record byte comes first. The blank that ends the shorter names
    // keeps "byte 1" from matching "byte 12".
    const Case cases[] = {
        {1, "header, length word (byte 1 of the 4 in this part, file offset 1)"},
        {3, "header, text byte 1 "},
        {9, "preamble, host byte "},
        {14, "number lists, entry 1 of the first list "},
        {16, "number lists, module count "},
        {19, "group record 0 (type 0x11), address "},
        {22, "group record 0 (type 0x11), member byte 1 "},
        {24, "module record 0 (type 0x03, A), record byte "},
        {27, "module record 1 (type 0x51, B), body byte 1 (byte 2 of the 3 in this part, file offset 27)"},
        {28, "closing byte, closing byte "},
    };
    const SmallFile file;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        std::string changed = file.bytes;
        // Flipping one bit always changes the byte and keeps the file size, so the only difference
        // is at this offset.
        changed[c.offset] = static_cast<char>(changed[c.offset] ^ 0x40);
        const ::testing::AssertionResult result = ProgramFilesEqual(file.bytes, changed, file.records);
        ASSERT_FALSE(result);
        const std::string message = result.message();
        EXPECT_NE(message.find(std::string("program files differ in ") + c.names), std::string::npos) << message;
    }
}

TEST(ProgramFileTest, AFileCutShortIsNamedAtItsEnd)
{
    const SmallFile file;
    // Keeps bytes 0 to 26, so the first one missing is the 0x00 at offset 27.
    const std::string cut = file.bytes.substr(0, 27);
    const ::testing::AssertionResult result = ProgramFilesEqual(file.bytes, cut, file.records);
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("expected 0x00, actual (end of file); sizes expected 29, actual 27"), std::string::npos)
        << message;
    EXPECT_TRUE(ProgramFilesEqual(file.bytes, file.bytes, file.records));
}

}  // namespace
