#pragma once

// A compiled program file taken apart for tests: the header text with its length word, the
// preamble of the hosts that have one, the two number lists, the group records and the module
// records. A module record's length follows from its type code's body, which the compiler knows
// and the file does not say, so the record starts come from the compile that wrote the file; the
// frame around them is read from the bytes themselves. A golden comparison through it names the
// part, record and field where two files first differ instead of a bare file offset.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Where a record starts, as the compile wrote it: group records (0x11) first, then the module
// records in file order. `name` is what the message shows for the record (the symbol's name).
struct ProgramRecordStart {
    std::size_t offset = 0;
    bool group = false;
    std::string name;
};

enum class ProgramPartKind { Header, Preamble, NumberLists, GroupRecord, ModuleRecord, Closing, Trailing };

// One part of the file: its bytes are [offset, offset + length). Records carry their index (from 0,
// counted within their kind) and their type code (the record byte; 0x11 for a group record).
struct ProgramPart {
    ProgramPartKind kind = ProgramPartKind::Header;
    std::size_t offset = 0;
    std::size_t length = 0;
    int index = -1;
    int typeCode = -1;
    std::string name;
};

// The parts of the file in order. Bytes the frame or the record starts cannot account for (a
// record start past the end, a file cut short) end up in a Trailing part, so the parts always
// cover the whole file.
std::vector<ProgramPart> SplitProgramFile(std::string_view bytes, const std::vector<ProgramRecordStart>& records);

// The part that holds the offset; the last part when the offset is past the end.
const ProgramPart& PartAt(const std::vector<ProgramPart>& parts, std::size_t offset);

// "header", "preamble", "number lists", "group record 2 (type 0x11, Receiver)",
// "module record 17 (type 0x51, Timer1)", "closing byte", "trailing bytes".
std::string DescribePart(const ProgramPart& part);

// The field of the part at the offset inside it: "length word", "text byte 12", "count of the
// first list", "entry 3 of the first list", "module count", "record byte", "body byte 5" ...
std::string DescribeField(const ProgramPart& part, std::size_t offsetInPart);

// Succeeds when both files hold the same bytes. Otherwise the message names the part and field of
// the first difference (the expected file split with the record starts of the compile that wrote
// `actual`, which agree up to that difference), the offset inside that part and in the file, both
// values, and a hex dump of the part in both files.
::testing::AssertionResult ProgramFilesEqual(std::string_view expected, std::string_view actual,
                                             const std::vector<ProgramRecordStart>& records);

}  // namespace testsupport
