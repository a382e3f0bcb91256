#pragma once

#include <array>
#include <cstdint>

// The byte values the code manager and the serial infrared learner share; the fake learner of
// the tests uses the same ones.
namespace ircodes::model {

// ESC "C" "IRLearn" CR LF
inline constexpr std::array<uint8_t, 11> kLearnRequest = {0x1B, 0x43, 0x49, 0x52, 0x4C, 0x65,
                                                          0x61, 0x72, 0x6E, 0x0D, 0x0A};
// ESC "C" "IRLong" CR LF
inline constexpr std::array<uint8_t, 10> kLongLearnRequest = {0x1B, 0x43, 0x49, 0x52, 0x4C,
                                                              0x6F, 0x6E, 0x67, 0x0D, 0x0A};
// ESC "C" "EMULSEND" CR LF: asks the learner to take a test-send frame.
inline constexpr std::array<uint8_t, 12> kTestSendRequest = {0x1B, 0x43, 0x45, 0x4D, 0x55, 0x4C,
                                                             0x53, 0x45, 0x4E, 0x44, 0x0D, 0x0A};
// "EMUL" "OK" CR LF: the learner accepts a test-send frame.
inline constexpr std::array<uint8_t, 8> kGoAhead = {0x45, 0x4D, 0x55, 0x4C, 0x4F, 0x4B, 0x0D, 0x0A};

// The learner is present.
inline constexpr uint8_t kConnectedByte = 0x0F;
// The learner could not send the test frame (any other single byte does the same).
inline constexpr uint8_t kTestSendFailedByte = 0xF0;

inline constexpr char kLearningReply[] = "Learning";
inline constexpr char kCantLearnReply[] = "CAN'T LEARN";

// A received chunk and a test-send frame are at most this long.
inline constexpr int kSerialBufferSize = 4096;
// The most words a learned-code frame can carry in one chunk (6 + 2n <= 4096).
inline constexpr int kMaxLearnedWords = 2045;
// The most words a test-send frame can carry (2n + 9 <= 4096).
inline constexpr int kMaxSendWords = 2043;

}  // namespace ircodes::model
