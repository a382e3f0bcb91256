/*
 * Translates between the learner's serial bytes and the hexadecimal text kept for a function. A
 * received chunk goes first through ClassifyChunk; one that is a LearnedCode goes on to
 * ChkSumOfIR, which takes it apart and adds up its words. In the other direction,
 * BuildTestSendFrame parses the stored text back into words and packs them for sending. No state
 * is kept between calls, so a reply split over two chunks is not joined here.
 */
#include "ircodes/model/LearnerProtocol.h"
#include "platform/text/NumberConversion.h"

#include "ircodes/model/LearnerConstants.h"

#include <cstring>

namespace ircodes::model {

namespace {

bool StartsWith(const uint8_t* data, std::size_t size, const void* prefix, std::size_t length)
{
    // The size test comes first, so memcmp cannot read past a chunk shorter than the prefix.
    return size >= length && std::memcmp(data, prefix, length) == 0;
}

// Four hexadecimal digits at `text[pos]`, most significant first.
bool ParseWord(const std::string& text, std::size_t pos, uint16_t& word)
{
    if (pos + 4 > text.size()) {
        return false;
    }
    unsigned value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int digit = platform::text::HexDigitValue(text[pos + i]);
        if (digit < 0) {
            return false;
        }
        value = value * 16 + static_cast<unsigned>(digit);
    }
    word = static_cast<uint16_t>(value);
    return true;
}

void PutWord(std::vector<uint8_t>& frame, uint16_t word)
{
    frame.push_back(static_cast<uint8_t>(word & 0xFF));
    frame.push_back(static_cast<uint8_t>(word >> 8));
}

}  // namespace

std::string HexWord(uint16_t word)
{
    static const char digits[] = "0123456789ABCDEF";
    return {digits[(word >> 12) & 0xF], digits[(word >> 8) & 0xF], digits[(word >> 4) & 0xF], digits[word & 0xF]};
}

IRCodeText MakeCodeText(const std::vector<uint16_t>& words)
{
    IRCodeText text;
    uint16_t sum = 0;
    for (uint16_t word : words) {
        // The sum wraps at 16 bits: FFFF + 0006 gives 0005. ChkSumOfIR must wrap the same way for
        // the two to agree.
        sum = static_cast<uint16_t>(sum + word);
        text.IRData += HexWord(word);
    }
    text.IRLength = static_cast<int32_t>(words.size());
    text.VerifyCode = HexWord(sum);
    return text;
}

LearnerReplyKind ClassifyChunk(const uint8_t* data, std::size_t size)
{
    // Tested before the prefixes, so an oversized chunk is Overflow even if it begins like a known
    // reply.
    if (size > static_cast<std::size_t>(kSerialBufferSize)) {
        return LearnerReplyKind::Overflow;
    }
    // Must precede the general single-byte test below, which would otherwise claim this byte.
    if (size == 1 && data[0] == kConnectedByte) {
        return LearnerReplyKind::Connected;
    }
    // The - 1 leaves out the literal's terminating zero, which the prefix must not include.
    if (StartsWith(data, size, kLearningReply, sizeof kLearningReply - 1)) {
        return LearnerReplyKind::Learning;
    }
    if (StartsWith(data, size, kCantLearnReply, sizeof kCantLearnReply - 1)) {
        return LearnerReplyKind::CantLearn;
    }
    if (StartsWith(data, size, kGoAhead.data(), kGoAhead.size())) {
        return LearnerReplyKind::GoAhead;
    }
    static const uint8_t kFrameStart[] = {0x1B, 0x43};
    if (StartsWith(data, size, kFrameStart, sizeof kFrameStart)) {
        return LearnerReplyKind::LearnedCode;
    }
    if (size == 1) {
        return LearnerReplyKind::OtherSingleByte;
    }
    return LearnerReplyKind::None;
}

LearnedFrame ChkSumOfIR(const uint8_t* data, std::size_t size)
{
    LearnedFrame frame;
    if (size < 6) {
        // Too short even for its count and verify value: nothing that could be proved.
        frame.Count = size >= 4 ? data[2] + 256 * data[3] : 0;
        return frame;
    }
    frame.Count = data[2] + 256 * data[3];
    frame.Verify = static_cast<uint16_t>(data[4] + 256 * data[5]);
    // Six bytes of header come before the words. The division drops an odd last byte: 9 bytes hold
    // one whole word.
    const std::size_t available = (size - 6) / 2;
    frame.Complete = frame.Count <= kMaxLearnedWords && available >= static_cast<std::size_t>(frame.Count);
    if (!frame.Complete) {
        return frame;
    }
    for (int32_t i = 0; i < frame.Count; ++i) {
        const auto word = static_cast<uint16_t>(data[6 + 2 * i] + 256 * data[7 + 2 * i]);
        frame.Sum = static_cast<uint16_t>(frame.Sum + word);
        frame.Data += HexWord(word);
    }
    return frame;
}

TestSendError BuildTestSendFrame(const IRRecord& function, std::vector<uint8_t>& frame)
{
    frame.clear();
    const int32_t n = function.IRLength;
    // The negative test comes first because n is converted to an unsigned size right after it.
    if (n < 0 || n > kMaxSendWords || function.IRData.size() != static_cast<std::size_t>(n) * 4) {
        return TestSendError::BadLength;
    }
    uint16_t verify = 0;
    if (!ParseWord(function.VerifyCode, 0, verify)) {
        return TestSendError::BadDigits;
    }
    // All words are parsed before the first byte is appended, so a bad digit leaves the frame
    // empty.
    std::vector<uint16_t> words(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        if (!ParseWord(function.IRData, static_cast<std::size_t>(i) * 4, words[static_cast<std::size_t>(i)])) {
            return TestSendError::BadDigits;
        }
    }
    // Counts n, verify and the words, but neither these four bytes nor the closing XOR: two words
    // give 8.
    const uint32_t length = 2u * static_cast<uint32_t>(n) + 4u;
    for (int shift = 0; shift < 32; shift += 8) {
        frame.push_back(static_cast<uint8_t>(length >> shift));
    }
    PutWord(frame, static_cast<uint16_t>(n));
    PutWord(frame, verify);
    for (uint16_t word : words) {
        PutWord(frame, word);
    }
    // For n = 2, verify 0003 and words 0001 0002 the XOR is 02 ^ 03 ^ 01 ^ 02 = 02; zero bytes
    // change nothing.
    uint8_t x = 0;
    for (std::size_t i = 4; i < frame.size(); ++i) {
        x ^= frame[i];
    }
    frame.push_back(x);
    return TestSendError::None;
}

}  // namespace ircodes::model
