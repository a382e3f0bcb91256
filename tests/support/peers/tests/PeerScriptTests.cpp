/*
 * Checks the script text that drives a fake peer, first as parsed data and then as behaviour.
 * PeerScript::Parse turns lines into rules, a greeting and a byte limit, or throws
 * std::invalid_argument. A ScriptEngine built from the result is fed chunks by hand through
 * Received, with two lambdas in place of the wire, so no pseudo-terminal or socket is needed.
 */
#include "platform/serial/Event.h"
#include "tests/support/peers/PeerScript.h"
#include "tests/support/peers/ScriptEngine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

using namespace testsupport;

TEST(PeerScript, ParsesEveryKindOfLine)
{
    const PeerScript script = PeerScript::Parse(
        "# probe\n"
        "on 1B 43 F0 0D 0A reply 0F rate 9600\n"
        "on 01 02 reply 41 42 43 delay 20 split 1 gap 5   # slowly\n"
        "on ff close\n"
        "greet 48 49\n"
        "after 4096 close\n"
        "\n");
    ASSERT_EQ(script.rules.size(), 3u);
    EXPECT_EQ(script.rules[0].pattern, HexBytes("1B 43 F0 0D 0A"));
    EXPECT_EQ(script.rules[0].reply, HexBytes("0F"));
    EXPECT_EQ(script.rules[0].onlyAtRate, 9600u);
    EXPECT_EQ(script.rules[1].delayMs, 20);
    EXPECT_EQ(script.rules[1].split, 1);
    EXPECT_EQ(script.rules[1].gapMs, 5);
    EXPECT_TRUE(script.rules[2].close);
    EXPECT_EQ(script.greeting, HexBytes("48 49"));
    EXPECT_EQ(script.closeAfter, 4096u);
}

TEST(PeerScript, RefusesBadLines)
{
    // Each line breaks the grammar in its own way: no pattern before reply, delay without its
    // number, an unknown action, an unknown first word, a count that is no number, an unknown
    // option, and half a byte of hex.
    for (const char* line : {"on reply 0F", "on 1B reply 0F delay", "on 1B shout", "hello", "after x close",
                             "on 1B reply 0F speed 3", "greet 4"}) {
        EXPECT_THROW(PeerScript::Parse(line), std::invalid_argument) << line;
    }
}

TEST(ScriptEngine, RepliesToPatternsSplitAcrossChunksAndOnlyAtTheirRate)
{
    PeerScript script = PeerScript::Parse("on 1B 43 F0 0D 0A reply 0F rate 9600\non 41 42 reply 61 62 63 split 2\n");
    ScriptEngine engine(script);
    std::vector<Bytes> sent;
    int closes = 0;
    engine.Attach([&](const Bytes& bytes) { sent.push_back(bytes); }, [&] { ++closes; });

    // The pattern comes in two chunks: 1B 43 alone gets nothing and F0 0D 0A completes it, so the
    // engine has to keep earlier bytes between calls.
    engine.Received(HexBytes("1B 43"), 9600);
    EXPECT_TRUE(sent.empty());
    engine.Received(HexBytes("F0 0D 0A"), 9600);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], HexBytes("0F"));

    engine.Received(HexBytes("1B 43 F0 0D 0A"), 19200);
    EXPECT_EQ(sent.size(), 1u) << "answered at the wrong rate";

    // 41 42 is found between two other bytes, and split 2 writes the three-byte reply as 61 62 and
    // then 63.
    engine.Received(HexBytes("00 41 42 00"), 9600);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], HexBytes("61 62"));
    EXPECT_EQ(sent[2], HexBytes("63"));

    // 2 + 3 + 5 + 4 bytes in four chunks: the chunk left unanswered at 19200 is kept as well.
    EXPECT_EQ(engine.AllReceived().size(), 14u);
    ASSERT_EQ(engine.Log().size(), 4u);
    EXPECT_EQ(engine.Log()[2].rate, 19200u);
    EXPECT_EQ(closes, 0);
}

TEST(ScriptEngine, ClosesByRuleAndAfterACount)
{
    ScriptEngine engine(PeerScript::Parse("on AA close\nafter 6 close\ngreet 01\n"));
    std::vector<Bytes> sent;
    int closes = 0;
    engine.Attach([&](const Bytes& bytes) { sent.push_back(bytes); }, [&] { ++closes; });
    engine.Connected();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], HexBytes("01"));
    engine.Received(HexBytes("00 AA"), 0);
    EXPECT_EQ(closes, 1);
    engine.Connected();
    // The count starts again with the connection: the 2 earlier bytes and these 5 would make 7,
    // past the limit of 6, yet nothing closes until the sixth byte since Connected.
    engine.Received(HexBytes("00 00 00 00 00"), 0);
    EXPECT_EQ(closes, 1);
    engine.Received(HexBytes("00"), 0);
    EXPECT_EQ(closes, 2);
    engine.ClearReceived();
    EXPECT_TRUE(engine.AllReceived().empty());
}

TEST(PeerScript, FurtherRepliesFollowTheFirstWithTheirOwnTiming)
{
    const PeerScript script = PeerScript::Parse(
        "on 01 reply 41 split 1 then reply 42 43 44 delay 30 split 2 gap 40 then reply 45 rate 9600\n");
    ASSERT_EQ(script.rules.size(), 1u);
    const PeerRule& rule = script.rules[0];
    EXPECT_EQ(rule.reply, HexBytes("41"));
    EXPECT_EQ(rule.split, 1);
    EXPECT_EQ(rule.delayMs, 0);
    // The rate written after the last reply holds for the whole rule, while split, delay and gap
    // belong to the reply they follow.
    EXPECT_EQ(rule.onlyAtRate, 9600u);
    ASSERT_EQ(rule.then.size(), 2u);
    EXPECT_EQ(rule.then[0].bytes, HexBytes("42 43 44"));
    EXPECT_EQ(rule.then[0].delayMs, 30);
    EXPECT_EQ(rule.then[0].split, 2);
    EXPECT_EQ(rule.then[0].gapMs, 40);
    EXPECT_EQ(rule.then[1].bytes, HexBytes("45"));
    EXPECT_EQ(rule.then[1].delayMs, 0);

    for (const char* line :
         {"on 01 reply 41 then 42", "on 01 reply 41 then reply", "on 01 reply 41 then reply delay 5"}) {
        EXPECT_THROW(PeerScript::Parse(line), std::invalid_argument) << line;
    }
}

TEST(ScriptEngine, FurtherRepliesAreWrittenInOrderAfterTheirDelays)
{
    ScriptEngine engine(PeerScript::Parse("on 01 reply 41 then reply 42 43 44 delay 60 split 2 gap 40\n"));
    std::vector<std::pair<long long, Bytes>> sent;
    engine.Attach([&](const Bytes& bytes) { sent.emplace_back(platform::serial::MonotonicMs(), bytes); }, [] {});
    const long long start = platform::serial::MonotonicMs();
    // Received returns after the last piece is written, waits included, so sent can be checked at
    // once. The times are lower bounds because a busy machine can only lengthen the waits.
    engine.Received(HexBytes("01"), 0);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].second, HexBytes("41"));
    EXPECT_EQ(sent[1].second, HexBytes("42 43"));
    EXPECT_EQ(sent[2].second, HexBytes("44"));
    EXPECT_GE(sent[1].first - start, 60);
    EXPECT_GE(sent[2].first - sent[1].first, 40);
}
