// The pure parts of the monitor: the bar and menu states of the link's flags, the reaction to
// each link notification, the display formats and the stored settings record.
#include "monitor/link/LinkSink.h"
#include "monitor/ui/LinkState.h"
#include "monitor/ui/MonitorText.h"

#include "platform/ini/SettingsStore.h"

#include <gtest/gtest.h>

using namespace monitor::ui;

// Each row sets the four link flags and lists the whole bar expected for them. Connecting alone
// swaps the connect command for the disconnect one, while the other parts also depend on what the
// link is doing.
TEST(LinkState, BarFollowsConnectedNetworkDownloadingSearching)
{
    struct Case {
        LinkState state;
        int connectId;
        bool checked, stop, downloads, touch, command3, resetProgress;
    };
    // Read down the columns, touch needs a connected serial link that is idle, and command3 stays
    // on during a search but not during a download. The last row, downloading without a
    // connection, enables nothing and still keeps the progress, because resetProgress follows the
    // downloading flag alone.
    const Case cases[] = {
        // connected, network, downloading, searching
        {{false, false, false, false}, kIdConnect, false, false, false, false, false, true},
        {{true, false, false, false}, kIdDisconnect, true, false, true, true, true, true},
        {{true, true, false, false}, kIdDisconnect, true, false, true, false, true, true},
        {{true, false, true, false}, kIdDisconnect, true, true, false, false, false, false},
        {{true, true, true, false}, kIdDisconnect, true, true, false, false, false, false},
        {{true, false, false, true}, kIdDisconnect, true, false, false, false, true, true},
        {{false, false, true, false}, kIdConnect, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The rows have no name, so a failure is identified by its four flags, printed one after
        // another.
        SCOPED_TRACE(::testing::Message()
                     << c.state.connected << c.state.network << c.state.downloading << c.state.searching);
        const BarState bar = BarStateFor(c.state);
        EXPECT_EQ(bar.connectId, c.connectId);
        EXPECT_EQ(bar.connectChecked, c.checked);
        EXPECT_EQ(bar.stop, c.stop);
        EXPECT_EQ(bar.downloads, c.downloads);
        EXPECT_EQ(bar.touch, c.touch);
        EXPECT_EQ(bar.command3, c.command3);
        EXPECT_EQ(bar.resetProgress, c.resetProgress);
    }
}

TEST(LinkState, MenuEnablingByIdleAndLinkType)
{
    // Only the first four flags are given. The members hex and statusBarVisible keep their
    // defaults, and the tick checks at the end rely on these being false and true.
    const LinkState idleSerial{true, false, false, false};
    const LinkState idleNetwork{true, true, false, false};
    const LinkState downloading{true, false, true, false};
    const LinkState searching{true, false, false, true};
    // These commands need a connected link with neither a download nor a search running. Whether
    // the link is serial or network makes no difference to them.
    for (const int id : {kCmdRawSend, kCmdCommand13, kCmdSettings, kCmdDateTime, kCmdCommand8, kCmdCommand9,
                         kCmdCommand2, kCmdCommand7, kCmdCommand3, kCmdCommand5, kCmdCommand0, kCmdCommand1}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(MenuItemStateFor(id, idleSerial)->enabled);
        EXPECT_TRUE(MenuItemStateFor(id, idleNetwork)->enabled);
        EXPECT_FALSE(MenuItemStateFor(id, downloading)->enabled);
        EXPECT_FALSE(MenuItemStateFor(id, searching)->enabled);
    }
    EXPECT_TRUE(MenuItemStateFor(kCmdSearch, idleSerial)->enabled);
    // Search is the exception among the commands that need an idle link: a network connection
    // disables it even when nothing is running.
    EXPECT_FALSE(MenuItemStateFor(kCmdSearch, idleNetwork)->enabled);
    EXPECT_FALSE(MenuItemStateFor(kCmdSearch, downloading)->enabled);
    EXPECT_FALSE(MenuItemStateFor(kCmdSearch, searching)->enabled);
    // During a transfer hex, clear and the language stay usable.
    for (const int id : {kCmdHex, kCmdClear, kCmdLanguage}) {
        // The result may be empty for a command whose state does not depend on the link, so it is
        // tested before use and an empty one counts as usable.
        const auto item = MenuItemStateFor(id, downloading);
        EXPECT_TRUE(!item || item->enabled) << id;
    }
    LinkState hex = idleSerial;
    hex.hex = true;
    EXPECT_TRUE(MenuItemStateFor(kCmdHex, hex)->checked);
    EXPECT_FALSE(MenuItemStateFor(kCmdHex, idleSerial)->checked);
    LinkState hiddenBar = idleSerial;
    hiddenBar.statusBarVisible = false;
    EXPECT_FALSE(MenuItemStateFor(kCmdStatusBar, hiddenBar)->checked);
    EXPECT_TRUE(MenuItemStateFor(kCmdStatusBar, idleSerial)->checked);
}

TEST(LinkState, CommandsAndTheirControllerCommand)
{
    // A bar button and a menu item may share one controller command, as both forms of command 3
    // do. The value -1 marks commands that have no controller command, so it must stay distinct
    // from 0, which is a real one.
    const std::pair<int, int> table[] = {
        {kIdCommand3, 3},    {kCmdCommand3, 3}, {kCmdCommand0, 0},     {kCmdCommand1, 1}, {kCmdCommand2, 2},
        {kCmdCommand5, 5},   {kCmdDateTime, 6}, {kCmdCommand7, 7},     {kCmdCommand8, 8}, {kCmdCommand9, 9},
        {kCmdCommand13, 13}, {kCmdHex, -1},     {kIdUserDownload, -1}, {kCmdSearch, -1},
    };
    for (const auto& [command, index] : table) {
        EXPECT_EQ(ControllerCommandFor(command), index) << command;
    }
    for (const int id : {kIdUserDownload, kIdUserDownloadFast, kIdSysDownload, kIdSysDownloadFast, kIdTouchDownload,
                         kIdConnect, kCmdRawSend, kCmdSearch, kCmdSettings, kIdCommand3, kCmdCommand0}) {
        EXPECT_TRUE(RefusedWhileTransferring(id)) << id;
    }
    // Stop has to get through during a transfer, the only state in which the bar enables it. The
    // others here change just the display.
    for (const int id : {kIdStop, kCmdHex, kCmdClear, kCmdLanguage, kCmdStatusBar}) {
        EXPECT_FALSE(RefusedWhileTransferring(id)) << id;
    }
}

TEST(LinkState, ReactionPerNotification)
{
    using monitor::link::kPostProgressBit;
    // Codes are matched exactly, so the neighbours of the known ones (0, 11, 254 and 256) must do
    // nothing. A progress message is recognised by its bit whatever position it carries, and the
    // bit alone means position 0, not an unknown code.
    const std::pair<unsigned, LinkReaction> table[] = {
        {1, LinkReaction::AppendBytes},
        {2, LinkReaction::SignalReady},
        {3, LinkReaction::SignalReady},
        {4, LinkReaction::TransferDone},
        {5, LinkReaction::SearchRate},
        {6, LinkReaction::StopSearch},
        {7, LinkReaction::SearchFailed},
        {8, LinkReaction::SearchFound},
        {9, LinkReaction::TransferBegins},
        {10, LinkReaction::Stage},
        {255, LinkReaction::TransferFailed},
        {0, LinkReaction::Nothing},
        {11, LinkReaction::Nothing},
        {254, LinkReaction::Nothing},
        {256, LinkReaction::Nothing},
        {kPostProgressBit | 500, LinkReaction::Progress},
        {kPostProgressBit, LinkReaction::Progress},
    };
    for (const auto& [wParam, reaction] : table) {
        EXPECT_EQ(ReactionFor(wParam), reaction) << wParam;
    }
    // The position is recovered by taking the bit off again, which works only while that bit is
    // not one of the position's own: 1000 goes in and 1000 comes out.
    EXPECT_EQ(ProgressPosition(kPostProgressBit | 1000), 1000);
}

TEST(MonitorText, HexGroupsHaveTwoSpacesAndNoLineBreaks)
{
    // Carriage return and line feed are printed as ordinary groups. The two spaces after the last
    // group as well keep consecutive batches apart when they are appended to each other.
    EXPECT_EQ(FormatHex("\x41\x0D\x0A", 3), QStringLiteral("41  0D  0A  "));
    // The explicit length carries the zero byte through, and 0xFF must give two digits, not a
    // sign-extended value.
    EXPECT_EQ(FormatHex("\x00\xFF", 2), QStringLiteral("00  FF  "));
    EXPECT_EQ(FormatHex("", 0), QString());
}

// A file's name or a reason that holds "%1" or "%2" itself is put in as it is, whichever order the
// table's text names them in.
TEST(MonitorText, FileAndReasonAreFilledInOnePass)
{
    struct Case {
        const char* text;
        const char* file;
        const char* reason;
        const char* expected;
    };
    // Replacing %1 first and %2 afterwards would break the second row: the name's own %2 would be
    // filled too, giving "100No such file.pgu". The third row catches the opposite order. In the
    // last row the percent sign is followed by neither 1 nor 2, so it stays.
    const Case cases[] = {
        {"Cannot open the file %1: %2", "a.pgu", "Not a regular file",
         "Cannot open the file a.pgu: Not a regular file"},
        {"Cannot open the file %1: %2", "100%2.pgu", "No such file", "Cannot open the file 100%2.pgu: No such file"},
        {"Cannot open the file %1: %2", "b.pgu", "/team/%1 is a link",
         "Cannot open the file b.pgu: /team/%1 is a link"},
        {"%2 (%1)", "c.pgu", "Busy %1", "Busy %1 (c.pgu)"},
        {"100% done", "d.pgu", "none", "100% done"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithFileAndReason(c.text, c.file, c.reason), c.expected) << c.text << " / " << c.file;
    }
}

TEST(MonitorText, TextStopsAtTheFirstZeroOfABatch)
{
    TextDecoder decoder;
    // The length covers all three bytes, so it is the zero that ends the text and B is dropped.
    EXPECT_EQ(decoder.Decode("A\0B", 3), QStringLiteral("A"));
    // Carriage returns are removed wherever they stand and line feeds are kept, so "\r\n" becomes
    // one line break and a lone "\r" vanishes.
    EXPECT_EQ(decoder.Decode("line\r\nnext\rx", 12), QStringLiteral("line\nnextx"));
    // An empty document (no storage at all) shows nothing.
    EXPECT_EQ(decoder.Decode(nullptr, 0), QString());
}

TEST(MonitorText, ACharacterSplitAcrossBatchesIsShownWhole)
{
    // The locale of the tests is C or UTF-8: both read as UTF-8.
    TextDecoder decoder;
    const std::string euro = "\xE2\x82\xAC";
    // The batch ends in E2, the first of the euro sign's three bytes. Only the letter is shown,
    // and the byte waits in the decoder for the next call.
    EXPECT_EQ(decoder.Decode(("a" + euro.substr(0, 1)).data(), 2), QStringLiteral("a"));
    EXPECT_EQ(decoder.Pending(), euro.substr(0, 1));
    // E2 82 is still incomplete, so this batch shows nothing and both bytes are held.
    EXPECT_EQ(decoder.Decode(euro.substr(1, 1).data(), 1), QString());
    // The expected literal is in two pieces because a "b" directly after \xAC would be read as a
    // further hex digit.
    EXPECT_EQ(decoder.Decode((euro.substr(2) + "b").data(), 2), QString::fromUtf8("\xE2\x82\xAC"
                                                                                  "b"));
    EXPECT_TRUE(decoder.Pending().empty());
    // A zero in the batch ends it: nothing is kept back.
    EXPECT_EQ(decoder.Decode("\xE2\x82\0", 3), QString::fromUtf8("\xEF\xBF\xBD"));
    EXPECT_TRUE(decoder.Pending().empty());
}

// Received bytes that hold invalid sequences, the bytes EF BB BF (U+FEFF) and characters that
// need more bytes show the same text whichever two batches they come in: the U+FEFF too, also
// when its first byte was kept back and it begins the next batch's conversion.
TEST(MonitorText, TextSplitIntoTwoBatchesAnywhereShowsAsInOne)
{
    // The pieces break wherever the next character is itself a hex digit, such as the "a" after
    // \xA7, since it would otherwise be drawn into the escape.
    const std::string stream =
        "ab-\xEF\xBF(f\xA7\xA7\xA7"
        "abf\x91"
        "abf\xE1"
        "aV-\xEF\xBB\xBF(f\xA7\xA7\xA7"
        "abf\x91"
        "abf\xE1\xF7"
        "c\n\xF7"
        "c\n";
    TextDecoder whole;
    const QString all = whole.Decode(stream.data(), stream.size());
    // The stream ends in a line feed, so no byte may be left waiting. A sequence cut off at the
    // end would make the comparisons below incomplete.
    EXPECT_TRUE(whole.Pending().empty());
    // Without this check the test would also pass if U+FEFF were dropped both from the whole text
    // and from every split one.
    EXPECT_TRUE(all.contains(QChar(0xFEFF))) << all.toStdString();
    // Both ends are included, so an empty first batch and an empty second batch are covered too.
    for (std::size_t at = 0; at <= stream.size(); ++at) {
        SCOPED_TRACE("split after " + std::to_string(at) + " bytes");
        TextDecoder split;
        QString shown = split.Decode(stream.data(), at);
        shown += split.Decode(stream.data() + at, stream.size() - at);
        EXPECT_TRUE(split.Pending().empty());
        EXPECT_EQ(shown, all);
    }
}

TEST(MonitorText, StoredRecordIsTakenOnlyWhenSound)
{
    const std::vector<std::uint8_t> defaults = RecordBytes(monitor::link::CommDCB{});
    // Fixes the stored layout of 28 bytes, low byte first: 1C is the size 28, and 80 25 at offset
    // 4 is 0x2580, the rate 9600. Offset 13 holds the port and offset 14 the data bits.
    EXPECT_EQ(platform::ini::BytesToHex(defaults), "1C000000802500000000000000010800000000003930000000000000");
    std::vector<std::uint8_t> good = defaults;
    // With the low byte first, 00 96 reads as 0x9600, which is 38400.
    good[4] = 0x00;
    good[5] = 0x96;  // 38400
    good[13] = 3;
    good[17] = 1;
    // The unchanged record has to be accepted, and with values unlike the defaults. Otherwise the
    // refusals below would prove nothing.
    EXPECT_EQ(RecordFromSettings(good).BaudRate, 38400u);
    EXPECT_EQ(RecordFromSettings(good).Port, 3);
    EXPECT_EQ(RecordFromSettings(good).LinkType, 1);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Works on a copy of the good record, so each case differs from an accepted one in a single
    // byte.
    auto changed = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // The shorter and longer records keep 28 in their size field, so the real number of bytes has
    // to be checked as well as the field.
    std::vector<std::uint8_t> shorter(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    const Case cases[] = {
        {"27 bytes", shorter},
        {"29 bytes", longer},
        {"size field 27", changed(0, 27)},
        {"link type 2", changed(17, 2)},
        {"rate 1000", changed(5, 0x03)},
        {"4 data bits", changed(14, 4)},
        {"9 data bits", changed(14, 9)},
        {"port 0", changed(13, 0)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        const auto record = RecordFromSettings(c.bytes);
        // One bad value discards the whole record. A refused record that kept its good rate of
        // 38400 or port 3 would differ from the defaults here.
        EXPECT_EQ(RecordBytes(record), defaults) << c.name;
    }
}
