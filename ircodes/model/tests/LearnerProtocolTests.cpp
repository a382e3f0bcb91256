/*
 * Checks the learner protocol on byte sequences written out by hand, without a serial port.
 * Received chunks are classified and taken apart, stored codes are packed into send frames, and
 * the limits are tried from both sides. The tables of cases pair an input with the result expected
 * for it, and `what` names the row in a failure message. Byte values are given literally, so the
 * tests also fix the byte order and the position of each field.
 */
#include "ircodes/model/LearnerConstants.h"
#include "ircodes/model/LearnerProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ircodes::model;
using Bytes = std::vector<uint8_t>;

LearnerReplyKind Classify(const Bytes& chunk)
{
    return ClassifyChunk(chunk.data(), chunk.size());
}

// Takes the characters only, without a terminating zero, as they would arrive on the line.
Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

TEST(LearnerProtocolTests, RequestsHoldTheirCommandWords)
{
    // The literal is split after \x1b because C is itself a hexadecimal digit and would otherwise
    // be read as part of the escape.
    EXPECT_EQ(Bytes(kLearnRequest.begin(), kLearnRequest.end()), Text("\x1b"
                                                                      "CIRLearn\r\n"));
    EXPECT_EQ(Bytes(kLongLearnRequest.begin(), kLongLearnRequest.end()), Text("\x1b"
                                                                              "CIRLong\r\n"));
    EXPECT_EQ(Bytes(kTestSendRequest.begin(), kTestSendRequest.end()), Text("\x1b"
                                                                            "CEMULSEND\r\n"));
    EXPECT_EQ(Bytes(kGoAhead.begin(), kGoAhead.end()), Text("EMULOK\r\n"));
}

struct ClassifyCase {
    const char* what;
    Bytes chunk;
    LearnerReplyKind kind;
};

TEST(LearnerProtocolTests, ChunksAreRecognisedByTheFirstMatchingReply)
{
    // The cut replies show that a prefix must be there in full. A chunk of 4096 bytes 0F is not
    // Connected, which needs exactly one byte; it matches nothing, and one byte more makes it
    // Overflow. The empty chunk passes because every test looks at the size before it reads a
    // byte.
    const ClassifyCase cases[] = {
        {"connected", {0x0F}, LearnerReplyKind::Connected},
        {"0F inside a longer chunk", {0x0F, 0x00}, LearnerReplyKind::None},
        {"failed test send", {kTestSendFailedByte}, LearnerReplyKind::OtherSingleByte},
        {"any other single byte", {0x00}, LearnerReplyKind::OtherSingleByte},
        {"learning", Text("Learning"), LearnerReplyKind::Learning},
        {"learning and more", Text("Learning...\r\n"), LearnerReplyKind::Learning},
        {"cut learning", Text("Learnin"), LearnerReplyKind::None},
        {"can't learn", Text("CAN'T LEARN\r\n"), LearnerReplyKind::CantLearn},
        {"go-ahead", Text("EMULOK\r\n"), LearnerReplyKind::GoAhead},
        {"cut go-ahead", Text("EMULOK\r"), LearnerReplyKind::None},
        {"learned code", {0x1B, 0x43, 0x00, 0x00, 0x00, 0x00}, LearnerReplyKind::LearnedCode},
        {"ESC C alone", {0x1B, 0x43}, LearnerReplyKind::LearnedCode},
        {"empty", {}, LearnerReplyKind::None},
        {"at the buffer size", Bytes(4096, 0x0F), LearnerReplyKind::None},
        {"over the buffer size", Bytes(4097, 0x0F), LearnerReplyKind::Overflow},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Classify(c.chunk), c.kind) << c.what;
    }
}

// `count` is expected even for a frame that is not verified, since the header's n is reported
// whether or not the words are there.
struct FrameCase {
    const char* what;
    Bytes chunk;
    bool verified;
    int32_t count;
    std::string data;
};

TEST(LearnerProtocolTests, LearnedFrameIsProvedByItsWordSumFromItsOwnChunk)
{
    // 07FD is 2045, and 6 + 2 * 2045 = 4096 bytes fills the receive buffer exactly.
    Bytes longest = {0x1B, 0x43, 0xFD, 0x07, 0x00, 0x00};  // n = 2045 zero words
    longest.resize(6 + 2 * 2045, 0);
    // One word more would need 4098 bytes, which no chunk within the buffer can hold.
    Bytes tooMany = {0x1B, 0x43, 0xFE, 0x07, 0x00, 0x00};  // n = 2046
    tooMany.resize(4096, 0);
    // A complete frame with a wrong sum still delivers its data, while an incomplete one delivers
    // none. An odd last byte does not count as a word, so that frame is one word short. A frame of
    // no words is verified, because its sum of 0 equals the verify value it carries.
    const FrameCase cases[] = {
        {"two words", {0x1B, 0x43, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x02, 0x00}, true, 2, "00010002"},
        {"wrong verify", {0x1B, 0x43, 0x01, 0x00, 0x05, 0x00, 0x04, 0x00}, false, 1, "0004"},
        {"sum wraps", {0x1B, 0x43, 0x02, 0x00, 0x05, 0x00, 0xFF, 0xFF, 0x06, 0x00}, true, 2, "FFFF0006"},
        {"no words", {0x1B, 0x43, 0x00, 0x00, 0x00, 0x00}, true, 0, ""},
        {"one word short", {0x1B, 0x43, 0x03, 0x00, 0x03, 0x00, 0x01, 0x00, 0x02, 0x00}, false, 3, ""},
        {"odd trailing byte", {0x1B, 0x43, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x02}, false, 2, ""},
        {"header cut", {0x1B, 0x43, 0x00, 0x00, 0x00}, false, 0, ""},
        {"ESC C alone", {0x1B, 0x43}, false, 0, ""},
        {"longest", longest, true, 2045, std::string(4 * 2045, '0')},
        {"too many words", tooMany, false, 2046, ""},
    };
    for (const auto& c : cases) {
        const LearnedFrame frame = ChkSumOfIR(c.chunk.data(), c.chunk.size());
        EXPECT_EQ(frame.Verified(), c.verified) << c.what;
        EXPECT_EQ(frame.Count, c.count) << c.what;
        EXPECT_EQ(frame.Data, c.data) << c.what;
    }
    const Bytes wraps = {0x1B, 0x43, 0x02, 0x00, 0x05, 0x00, 0xFF, 0xFF, 0x06, 0x00};
    // FFFF + 0006 = 10005, of which 16 bits keep 0005.
    EXPECT_EQ(ChkSumOfIR(wraps.data(), wraps.size()).Sum, 0x0005);
}

TEST(LearnerProtocolTests, CodeTextOfWords)
{
    const IRCodeText text = MakeCodeText({1, 2});
    EXPECT_EQ(text.IRLength, 2);
    EXPECT_EQ(text.IRData, "00010002");
    EXPECT_EQ(text.VerifyCode, "0003");
    // The sum wraps on the second word to 0005, and adding ABCD gives ABD2. An empty list gives
    // the verify code "0000", not the "None" of a reset function.
    const IRCodeText wrapped = MakeCodeText({0xFFFF, 0x0006, 0xABCD});
    EXPECT_EQ(wrapped.IRData, "FFFF0006ABCD");
    EXPECT_EQ(wrapped.VerifyCode, "ABD2");
    const IRCodeText none = MakeCodeText({});
    EXPECT_EQ(none.IRLength, 0);
    EXPECT_EQ(none.IRData, "");
    EXPECT_EQ(none.VerifyCode, "0000");
}

IRRecord Function(int32_t length, const std::string& verify, const std::string& data)
{
    return IRRecord{"F", length, verify, data, ""};
}

TEST(LearnerProtocolTests, TestSendFrameCarriesLengthWordsAndXorFromOffsetFour)
{
    Bytes frame;
    ASSERT_EQ(BuildTestSendFrame(Function(2, "0003", "00010002"), frame), TestSendError::None);
    // The length 8 is 2 * 2 + 4, followed by n, verify and both words, low byte first. The last
    // byte is the XOR of everything after the length.
    EXPECT_EQ(frame, (Bytes{0x08, 0x00, 0x00, 0x00, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02}));

    // Mixed-case digits must give the same bytes as upper-case ones. Three words make 4 + 2 + 2 +
    // 6 + 1 = 15 bytes.
    ASSERT_EQ(BuildTestSendFrame(Function(3, "abd2", "ffff0006AbCd"), frame), TestSendError::None);
    ASSERT_EQ(frame.size(), 15u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), (Bytes{0x0A, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Bytes(frame.begin() + 4, frame.end() - 1),
              (Bytes{0x03, 0x00, 0xD2, 0xAB, 0xFF, 0xFF, 0x06, 0x00, 0xCD, 0xAB}));
    uint8_t x = 0;
    // Stops before the last byte, which is the XOR itself.
    for (std::size_t i = 4; i + 1 < frame.size(); ++i) {
        x ^= frame[i];
    }
    EXPECT_EQ(frame.back(), x);

    Bytes longest;
    // The longest code that can be sent: 4 + 4 + 2 * 2043 + 1 = 4095 bytes.
    ASSERT_EQ(BuildTestSendFrame(Function(2043, "0000", std::string(4 * 2043, '0')), longest), TestSendError::None);
    EXPECT_EQ(longest.size(), 4095u);
}

struct RefusedSendCase {
    const char* what;
    IRRecord function;
    TestSendError error;
};

TEST(LearnerProtocolTests, DamagedCodesBuildNoFrame)
{
    // The length is checked before any digit is read, so a count that disagrees with the data is
    // BadLength in both directions. The "verify None" row is a function without code: its length
    // of 0 is allowed, and the text "None" is what stops it. A sign is refused like any other
    // character that is no digit.
    const RefusedSendCase cases[] = {
        {"length 2044", Function(2044, "0000", std::string(4 * 2044, '0')), TestSendError::BadLength},
        {"negative length", Function(-1, "0000", ""), TestSendError::BadLength},
        {"length over the data", Function(3, "0003", "00010002"), TestSendError::BadLength},
        {"length under the data", Function(1, "0003", "00010002"), TestSendError::BadLength},
        {"non-hex word", Function(2, "0003", "0001000G"), TestSendError::BadDigits},
        {"sign in a word", Function(2, "0003", "-0010002"), TestSendError::BadDigits},
        {"verify None", Function(0, "None", ""), TestSendError::BadDigits},
        {"short verify", Function(1, "01", "0001"), TestSendError::BadDigits},
    };
    for (const auto& c : cases) {
        // Starts with a byte in it, so the check below proves that a refusal empties the caller's
        // frame.
        Bytes frame = {0x55};
        EXPECT_EQ(BuildTestSendFrame(c.function, frame), c.error) << c.what;
        EXPECT_TRUE(frame.empty()) << c.what;
    }
}

}  // namespace
