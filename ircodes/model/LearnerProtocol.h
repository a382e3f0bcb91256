#pragma once

#include "ircodes/model/IRRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ircodes::model {

// The text form of a code of 16-bit words: IRLength, IRData and VerifyCode of a function.
struct IRCodeText {
    int32_t IRLength = 0;
    std::string IRData;
    std::string VerifyCode;
};
IRCodeText MakeCodeText(const std::vector<uint16_t>& words);

// Four upper-case hexadecimal digits.
std::string HexWord(uint16_t word);

// What one received chunk is, by the first matching reply in this order.
enum class LearnerReplyKind {
    None,             // matches no reply: ignored
    Overflow,         // longer than the receive buffer
    Connected,        // exactly the one byte kConnectedByte
    Learning,         // begins with "Learning"
    CantLearn,        // begins with "CAN'T LEARN"
    GoAhead,          // begins with kGoAhead
    LearnedCode,      // begins with ESC "C"
    OtherSingleByte,  // one byte other than kConnectedByte: a failed test send
};
LearnerReplyKind ClassifyChunk(const uint8_t* data, std::size_t size);

// A learned-code frame: ESC "C", n and verify (16-bit little-endian), then n words. The words
// come from this chunk only; a frame whose n exceeds kMaxLearnedWords or that holds fewer than n
// words is not Complete and counts as a verify error.
struct LearnedFrame {
    int32_t Count = 0;      // n
    uint16_t Verify = 0;    // the carried sum
    uint16_t Sum = 0;       // the sum of the words received
    std::string Data;       // the words received in IRData form
    bool Complete = false;  // the chunk holds all n words
    bool Verified() const { return Complete && Sum == Verify; }
};
// The chunk must be a LearnedCode reply (at least ESC "C").
LearnedFrame ChkSumOfIR(const uint8_t* data, std::size_t size);

// Why a function's test-send frame cannot be built; nothing is sent then.
enum class TestSendError {
    None,
    BadLength,  // IRLength outside 0 to kMaxSendWords, or not the number of words in IRData
    BadDigits,  // VerifyCode or IRData holds something else than hexadecimal digits
};
inline constexpr const char* kBadCodeMessage = "The IR code of this function is damaged; nothing was sent.";

// The test-send frame of a function: 2n + 4 (32-bit), n, verify and the words (16-bit), all
// little-endian, then the XOR of the bytes from offset 4 on. Upper- and lower-case digits are
// accepted.
TestSendError BuildTestSendFrame(const IRRecord& function, std::vector<uint8_t>& frame);

}  // namespace ircodes::model
