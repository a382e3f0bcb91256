/*
 * Compares two byte sequences and explains a mismatch with hex dumps. BytesEqual finds the first
 * differing offset and has DumpAround print the lines near it once for each side. DumpAround and
 * HexDump both build their output from FormatLine, so the layout is the same in both.
 * ExpectBytesEqual turns a failed result into a test failure at the caller's place.
 */
#include "tests/support/BytesEqual.h"

#include <algorithm>
#include <cstdio>

namespace testsupport {

namespace {

constexpr std::size_t kLine = 16;
constexpr std::size_t kContextLines = 2;  // lines shown before and after the differing one

std::string FormatLine(std::string_view bytes, std::size_t start, char marker)
{
    std::string line;
    char buffer[16];
    line += marker;
    std::snprintf(buffer, sizeof buffer, " %08zx ", start);
    line += buffer;
    for (std::size_t i = 0; i < kLine; ++i) {
        // A wider gap after the eighth byte splits the line into halves.
        if (i == kLine / 2)
            line += ' ';
        const std::size_t at = start + i;
        if (at < bytes.size()) {
            // Without the cast, a byte such as 0xff could be sign-extended and print as ffffffff.
            std::snprintf(buffer, sizeof buffer, " %02x", static_cast<unsigned char>(bytes[at]));
            line += buffer;
        } else {
            // As wide as one printed byte, so the text column stays aligned on a short last line.
            line += "   ";
        }
    }
    line += "  |";
    for (std::size_t i = 0; i < kLine && start + i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[start + i]);
        line += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
    }
    line += "|\n";
    return line;
}

bool LineDiffers(std::string_view a, std::string_view b, std::size_t start)
{
    // substr throws when the start lies past the end, hence the check. A line that only one side
    // has compares with an empty view and so differs.
    const std::string_view lineA = start < a.size() ? a.substr(start, kLine) : std::string_view();
    const std::string_view lineB = start < b.size() ? b.substr(start, kLine) : std::string_view();
    return lineA != lineB;
}

std::string DumpAround(std::string_view bytes, std::string_view other, std::size_t offset)
{
    const std::size_t lineOfOffset = offset / kLine;
    const std::size_t firstLine = lineOfOffset > kContextLines ? lineOfOffset - kContextLines : 0;
    const std::size_t longest = std::max(bytes.size(), other.size());
    const std::size_t lastLine = std::min(lineOfOffset + kContextLines, longest == 0 ? 0 : (longest - 1) / kLine);
    std::string dump;
    for (std::size_t line = firstLine; line <= lastLine; ++line) {
        const std::size_t start = line * kLine;
        dump += FormatLine(bytes, start, LineDiffers(bytes, other, start) ? '>' : ' ');
    }
    return dump;
}

}  // namespace

std::string HexDump(std::string_view bytes, std::size_t first, std::size_t count)
{
    std::string dump;
    const std::size_t end = first + count;
    // First 20 and count 10 start at 16 and end before 30, which gives one line.
    for (std::size_t start = first - first % kLine; start < end; start += kLine)
        dump += FormatLine(bytes, start, ' ');
    return dump;
}

::testing::AssertionResult BytesEqual(ByteView expectedView, ByteView actualView)
{
    const std::string_view expected = expectedView.bytes();
    const std::string_view actual = actualView.bytes();
    if (expected == actual)
        return ::testing::AssertionSuccess();

    const std::size_t common = std::min(expected.size(), actual.size());
    // The search stops at the shorter length; when one side is a prefix of the other, the offset
    // equals that length.
    const std::size_t offset = static_cast<std::size_t>(
        std::mismatch(expected.begin(), expected.begin() + common, actual.begin()).first - expected.begin());

    char where[128];
    std::snprintf(where, sizeof where, "bytes differ at offset %zu (0x%zx)", offset, offset);
    auto result = ::testing::AssertionFailure();
    result << where;
    if (offset < common) {
        std::snprintf(where, sizeof where, ": expected 0x%02x, actual 0x%02x",
                      static_cast<unsigned char>(expected[offset]), static_cast<unsigned char>(actual[offset]));
        result << where;
    } else {
        result << (offset == expected.size() ? ": actual has more bytes" : ": actual ends early");
    }
    result << "\nexpected size " << expected.size() << ", actual size " << actual.size() << "\nexpected:\n"
           << DumpAround(expected, actual, offset) << "actual:\n"
           << DumpAround(actual, expected, offset);
    return result;
}

void ExpectBytesEqual(ByteView expected, ByteView actual, std::source_location where)
{
    const ::testing::AssertionResult result = BytesEqual(expected, actual);
    if (!result)
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << result.message();
}

}  // namespace testsupport
