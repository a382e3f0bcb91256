/*
 * Compares two program files byte by byte and explains the first difference in terms of the file's
 * layout. The expected file is split into consecutive parts (header, optional preamble, number
 * lists, records, closing byte, leftovers), using record starts given by the caller. The part that
 * holds the differing offset is then looked up, the field inside it named, and a window of both
 * files dumped. Lengths read from the bytes are cut to the file's size, so a damaged or short file
 * still gives a usable description.
 */
#include "tests/support/ProgramFile.h"

#include "tests/support/BytesEqual.h"

#include <algorithm>
#include <cstdio>

namespace testsupport {

namespace {

constexpr std::uint8_t kClosingByte = 0xFB;
constexpr std::size_t kPreambleLength = 6;
// The dump of a part shows at most this many bytes around the difference.
constexpr std::size_t kDumpWindow = 128;

// Reads a word with its low byte first: 34 12 (hex) gives 0x1234. A word that does not fit before
// the end reads as 0, so lengths worked out from a cut file stay small.
std::size_t WordAt(std::string_view bytes, std::size_t offset)
{
    if (offset + 2 > bytes.size()) {
        return 0;
    }
    return static_cast<unsigned char>(bytes[offset]) | (static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// The length of the number lists that start at the offset: the count word, its entries and the
// module count word.
std::size_t NumberListsLength(std::string_view bytes, std::size_t offset)
{
    // With a count of 3 this is 2 + 6 + 2 = 10 bytes.
    return 2 + 2 * WordAt(bytes, offset) + 2;
}

bool LooksLikePreamble(std::string_view bytes, std::size_t offset)
{
    if (offset + kPreambleLength > bytes.size()) {
        return false;
    }
    // The explicit length 4 is needed: built from the literal alone, the view would end at the
    // first zero byte and be empty. The preamble's sixth byte is not checked.
    return bytes.substr(offset, 4) == std::string_view("\0\0\0\0", 4) &&
           static_cast<unsigned char>(bytes[offset + 4]) == kClosingByte;
}

// Whether a preamble follows the header: the number lists must end where the first record starts;
// without records, the preamble's own pattern decides.
bool HasPreamble(std::string_view bytes, std::size_t offset, const std::vector<ProgramRecordStart>& records)
{
    // Example: the header ends at 10 and the count is 3. A first record at 20 means the lists
    // start right at 10, without a preamble. If the count is read at 16 instead and is 3, a first
    // record at 26 means a preamble lies between. When neither sum fits, the pattern decides as
    // well.
    if (!records.empty()) {
        const std::size_t first = records.front().offset;
        if (offset + NumberListsLength(bytes, offset) == first) {
            return false;
        }
        const std::size_t after = offset + kPreambleLength;
        if (after + NumberListsLength(bytes, after) == first) {
            return true;
        }
    }
    return LooksLikePreamble(bytes, offset);
}

std::string Hex(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
    return text;
}

std::string ByteText(std::string_view bytes, std::size_t offset)
{
    return offset < bytes.size() ? Hex(static_cast<unsigned char>(bytes[offset])) : std::string("(end of file)");
}

}  // namespace

// The records must be in file order, the first one starting where the number lists end. The parts
// follow each other without gap or overlap and cover the whole file; empty input gives no parts.
// They hold offsets and lengths, not the bytes themselves.
std::vector<ProgramPart> SplitProgramFile(std::string_view bytes, const std::vector<ProgramRecordStart>& records)
{
    std::vector<ProgramPart> parts;
    std::size_t at = 0;
    // Appends the part from `at` to `end` and moves `at` there. An end past the file is cut back,
    // and a part that would be empty is left out, so callers need not check either.
    const auto add = [&](ProgramPartKind kind, std::size_t end, int index = -1, int code = -1, std::string name = {}) {
        end = std::min(end, bytes.size());
        if (end <= at) {
            return;
        }
        parts.push_back(ProgramPart{kind, at, end - at, index, code, std::move(name)});
        at = end;
    };

    // The length word does not count itself, hence the 2.
    add(ProgramPartKind::Header, 2 + WordAt(bytes, 0));
    if (HasPreamble(bytes, at, records)) {
        add(ProgramPartKind::Preamble, at + kPreambleLength);
    }
    add(ProgramPartKind::NumberLists, at + NumberListsLength(bytes, at));

    // Only the value of the last byte is looked at here; whether it becomes a closing part depends
    // on the records reaching it.
    const bool closed = !bytes.empty() && static_cast<unsigned char>(bytes.back()) == kClosingByte;
    const std::size_t recordsEnd = closed ? bytes.size() - 1 : bytes.size();
    int groups = 0;
    int modules = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ProgramRecordStart& record = records[i];
        if (record.offset != at || record.offset >= recordsEnd) {
            break;  // a start that does not follow on: the rest is not accounted for
        }
        // A record has no length of its own here: it runs to the next start, the last one to
        // recordsEnd. Starts 26 and 40 in a closed file of 61 bytes give lengths 14 and 20.
        const std::size_t end = i + 1 < records.size() ? records[i + 1].offset : recordsEnd;
        if (end <= record.offset || end > recordsEnd) {
            break;
        }
        const int code = static_cast<unsigned char>(bytes[record.offset]);
        // Groups and modules are numbered apart, each from 0: group, module, group become group 0,
        // module 0, group 1.
        if (record.group) {
            add(ProgramPartKind::GroupRecord, end, groups++, code, record.name);
        } else {
            add(ProgramPartKind::ModuleRecord, end, modules++, code, record.name);
        }
    }
    // If the records stopped early, the last byte stays with the trailing bytes instead.
    if (closed && at == bytes.size() - 1) {
        add(ProgramPartKind::Closing, bytes.size());
    }
    add(ProgramPartKind::Trailing, bytes.size());
    return parts;
}

// The reference points into `parts`, or to a static placeholder when there are none, so `parts`
// must outlive its use.
const ProgramPart& PartAt(const std::vector<ProgramPart>& parts, std::size_t offset)
{
    static const ProgramPart none{ProgramPartKind::Trailing, 0, 0, -1, -1, {}};
    for (const ProgramPart& part : parts) {
        if (offset >= part.offset && offset < part.offset + part.length) {
            return part;
        }
    }
    // Reached for an offset at the end of the file, as when one file is the beginning of the
    // other: the last part is blamed.
    return parts.empty() ? none : parts.back();
}

std::string DescribePart(const ProgramPart& part)
{
    const auto record = [&](const char* kind) {
        std::string text = std::string(kind) + " " + std::to_string(part.index) + " (type " + Hex(part.typeCode);
        if (!part.name.empty()) {
            text += ", " + part.name;
        }
        return text + ")";
    };
    switch (part.kind) {
        case ProgramPartKind::Header:
            return "header";
        case ProgramPartKind::Preamble:
            return "preamble";
        case ProgramPartKind::NumberLists:
            return "number lists";
        case ProgramPartKind::GroupRecord:
            return record("group record");
        case ProgramPartKind::ModuleRecord:
            return record("module record");
        case ProgramPartKind::Closing:
            return "closing byte";
        case ProgramPartKind::Trailing:
            break;
    }
    return "trailing bytes";
}

std::string DescribeField(const ProgramPart& part, std::size_t offsetInPart)
{
    const std::string k = std::to_string(offsetInPart);
    switch (part.kind) {
        case ProgramPartKind::Header:
            return offsetInPart < 2 ? "length word" : "text byte " + std::to_string(offsetInPart - 2);
        case ProgramPartKind::Preamble:
            return offsetInPart < 4 ? "zero word" : offsetInPart == 4 ? "marker byte" : "host byte";
        case ProgramPartKind::NumberLists: {
            // The 4 bytes are the two count words. A part of 10 bytes has 3 entries: offset 5 is
            // in entry (5 - 2) / 2 = 1, and offset 8 starts the module count.
            const std::size_t entries = part.length >= 4 ? (part.length - 4) / 2 : 0;
            if (offsetInPart < 2) {
                return "count of the first list";
            }
            if (offsetInPart >= 2 + 2 * entries) {
                return "module count";
            }
            return "entry " + std::to_string((offsetInPart - 2) / 2) + " of the first list";
        }
        case ProgramPartKind::GroupRecord:
            switch (offsetInPart) {
                case 0:
                    return "record byte";
                case 1:
                    return "address";
                case 2:
                    return "member count";
                default:
                    // Three fixed bytes come before the members, so offset 3 is member byte 0.
                    return "member byte " + std::to_string(offsetInPart - 3);
            }
        case ProgramPartKind::ModuleRecord:
            return offsetInPart == 0 ? "record byte" : "body byte " + std::to_string(offsetInPart - 1);
        case ProgramPartKind::Closing:
            return "closing byte";
        case ProgramPartKind::Trailing:
            break;
    }
    return "byte " + k;
}

::testing::AssertionResult ProgramFilesEqual(std::string_view expected, std::string_view actual,
                                             const std::vector<ProgramRecordStart>& records)
{
    const std::size_t common = std::min(expected.size(), actual.size());
    std::size_t first = 0;
    // Stops at the shorter file's end when one file begins with the other; the sizes then tell
    // equal from different.
    while (first < common && expected[first] == actual[first]) {
        ++first;
    }
    if (first == common && expected.size() == actual.size()) {
        return ::testing::AssertionSuccess();
    }

    // The bytes before the first difference are the same in both files, so the record starts of the
    // compile that wrote `actual` hold for `expected` up to there; the expected file's frame is the
    // one to trust where the difference is in the frame itself (a length word).
    const std::vector<ProgramPart> parts = SplitProgramFile(expected, records);
    const ProgramPart& part = PartAt(parts, first);
    const std::size_t inPart = first >= part.offset ? first - part.offset : 0;
    // A difference more than 64 bytes into its part is dumped from 64 bytes before it, otherwise
    // from the part's start. At byte 200 of a 300-byte part, the dump covers bytes 136 to 263 of
    // that part.
    const std::size_t dumpFirst = inPart > kDumpWindow / 2 ? first - kDumpWindow / 2 : part.offset;
    // At least one byte is asked for, since the placeholder part of an empty expected file has
    // length 0.
    const std::size_t dumpCount = std::min<std::size_t>(std::max<std::size_t>(part.length, 1), kDumpWindow);

    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << "program files differ in " << DescribePart(part) << ", " << DescribeField(part, inPart) << " (byte "
           << inPart << " of the " << part.length << " in this part, file offset " << first << "): expected "
           << ByteText(expected, first) << ", actual " << ByteText(actual, first) << "; sizes expected "
           << expected.size() << ", actual " << actual.size() << "\nexpected:\n"
           << HexDump(expected, dumpFirst, dumpCount) << "actual:\n"
           << HexDump(actual, dumpFirst, dumpCount);
    return result;
}

}  // namespace testsupport
