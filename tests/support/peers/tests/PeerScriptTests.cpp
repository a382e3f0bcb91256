#include "tests/support/peers/PeerScript.h"
#include "tests/support/peers/ScriptEngine.h"

#include <gtest/gtest.h>

#include <stdexcept>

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

    engine.Received(HexBytes("1B 43"), 9600);
    EXPECT_TRUE(sent.empty());
    engine.Received(HexBytes("F0 0D 0A"), 9600);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], HexBytes("0F"));

    engine.Received(HexBytes("1B 43 F0 0D 0A"), 19200);
    EXPECT_EQ(sent.size(), 1u) << "answered at the wrong rate";

    engine.Received(HexBytes("00 41 42 00"), 9600);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], HexBytes("61 62"));
    EXPECT_EQ(sent[2], HexBytes("63"));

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
    engine.Received(HexBytes("00 00 00 00 00"), 0);
    EXPECT_EQ(closes, 1);
    engine.Received(HexBytes("00"), 0);
    EXPECT_EQ(closes, 2);
    engine.ClearReceived();
    EXPECT_TRUE(engine.AllReceived().empty());
}
