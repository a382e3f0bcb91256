// The panel's command frames and replies, and the reading of "adb devices".

#include "pages/designer/AdbDevices.h"
#include "pages/designer/PanelFrame.h"
#include "tests/support/MessageBoxScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pages::designer {
namespace {

// Checks byte and text conversions against literal values, with no socket opened and no adb run.
// The frame tests go from a type number or a raw command to ten bytes, which this helper widens to
// ints so they compare with a plain table. The reply tests go from received bytes to an optional
// verdict, and the device tests from adb's text to a name, with a scripted message box for the
// empty text.
std::vector<int> Bytes(const PanelFrame& frame)
{
    return {frame.bytes.begin(), frame.bytes.end()};
}

TEST(PanelFrameTest, TheFiveTypesGiveTheirTenBytes)
{
    // Rows are indexed by type. The ninth byte is the sum of those before it, as in 0x01 + 0x13 =
    // 0x14.
    const std::vector<std::vector<int>> expected = {
        {0x01, 0x0A, 0, 0, 0, 0, 0, 0, 0x0B, 0x03}, {0x01, 0x0F, 0, 0, 0, 0, 0, 0, 0x10, 0x03},
        {0x01, 0x10, 0, 0, 0, 0, 0, 0, 0x11, 0x03}, {0x01, 0x11, 0, 0, 0, 0, 0, 0, 0x12, 0x03},
        {0x01, 0x13, 0, 0, 0, 0, 0, 0, 0x14, 0x03},
    };
    // The table needs a row for each type below kPanelFrameTypes, or the lookup runs past its end.
    for (int type = 0; type < kPanelFrameTypes; ++type) {
        const auto frame = PanelFrame::OfType(type);
        ASSERT_TRUE(frame.has_value()) << type;
        EXPECT_EQ(Bytes(*frame), expected[static_cast<std::size_t>(type)]) << "type " << type;
    }
}

TEST(PanelFrameTest, TheChecksumKeepsOnlyTheLowByte)
{
    // 0x01 + 0xFF is 0x100, which leaves 0x00; 0x01 + 0xFE is 0xFF, the largest sum that still
    // fits.
    EXPECT_EQ(PanelFrame::ForCommand(0xFF).bytes[8], 0x00);
    EXPECT_EQ(PanelFrame::ForCommand(0xFE).bytes[8], 0xFF);
}

TEST(PanelFrameTest, TypesOutsideTheTableGiveNoFrame)
{
    EXPECT_FALSE(PanelFrame::OfType(-1).has_value());
    EXPECT_FALSE(PanelFrame::OfType(5).has_value());
}

TEST(PanelReplyTest, OnlyExactThreeByteRepliesCount)
{
    using namespace std::string_literals;
    // The s suffix keeps the trailing zero byte; a plain literal converted to a string would stop
    // before it.
    EXPECT_EQ(ParsePanelReply("\x01\x05\x00"s), PanelReply::Accepted);
    EXPECT_EQ(ParsePanelReply("\x01\x06\x00"s), PanelReply::Refused);
    // Wrong lengths come first, then three-byte replies with one byte changed, then a whole
    // ten-byte command frame.
    for (const std::string& other : {""s, "\x01\x05"s, "\x01\x05\x00\x00"s, "\x02\x05\x00"s, "\x01\x07\x00"s,
                                     "\x01\x05\x01"s, "\x01\x0A\x00\x00\x00\x00\x00\x00\x0B\x03"s}) {
        EXPECT_FALSE(ParsePanelReply(other).has_value()) << other.size();
    }
}

struct DevicesCase {
    const char* name;
    std::string answer;
    // The tab stays in the expected name, because the cut ends right at "device".
    std::string device;
};

TEST(ParseAdbDevicesTest, Table)
{
    // With CR LF and no device, "attached" and two line ends make exactly 12 characters, so the
    // start falls at the end of the text; with LF the text is two characters short of it.
    const std::vector<DevicesCase> cases = {
        // The name starts 12 characters after the first letter of "attached" and ends before
        // the next "device": two characters into the device line with CR LF, three with LF.
        {"CR LF, one device", "List of devices attached\r\nemulator-5554\tdevice\r\n\r\n", "ulator-5554\t"},
        {"LF, one device", "List of devices attached\nemulator-5554\tdevice\n\n", "lator-5554\t"},
        {"LF, serial number", "List of devices attached\n0123456789ABCDEF\tdevice\n\n", "3456789ABCDEF\t"},
        {"no device, LF", "List of devices attached\n\n", ""},
        {"no device, CR LF", "List of devices attached\r\n\r\n", ""},
        {"daemon start-up lines first",
         "* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"
         "List of devices attached\nR58M\tdevice\n\n",
         "M\t"},
        {"no heading", "adb: command not found\n", ""},
        {"device follows too soon", "attached device", ""},
        {"device right at the start position", "List of devices attached\r\n\r\ndevice", ""},
        {"text ends before the start position", "attached", ""},
        {"unauthorized device has no device word after the heading", "List of devices attached\nR58M\tunauthorized\n\n",
         ""},
    };
    for (const DevicesCase& c : cases) {
        EXPECT_EQ(ParseAdbDevices(c.answer), c.device) << c.name;
    }
}

TEST(ParseAdbDevicesTest, AnEmptyAnswerIsReported)
{
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    // The result equals that of a list without devices, so the box is checked too.
    EXPECT_EQ(ParseAdbDevices(""), "");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "parameter could not be null \r\nerror code: mk_127");
}

}  // namespace
}  // namespace pages::designer
