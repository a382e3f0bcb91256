#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// What a fake controller does, as rules checked against the bytes it receives:
//
//   # a comment
//   on 1B 43 F0 0D 0A reply 0F             answer the probe
//   on 1B 43 F0 0D 0A reply 0F rate 9600   ... only while the line runs at 9600
//   on 1B 43 D4 BB 0D 0A reply 41 42 43 delay 200 split 1 gap 50
//                                          wait 200 ms, then send one byte every 50 ms
//   on 1B 43 D9 B6 0D 0A close             end the connection (TCP) or stop answering
//   on 01 reply 41 then reply 42 43 delay 300 split 1 gap 100
//                                          answer 41, then 300 ms later 42 and 100 ms later 43;
//                                          delay, split and gap belong to the reply before them
//   greet 48 49                            sent to every new connection
//   after 4096 close                       close once this many bytes came in
//   after 4096 hangup                      ... and on a pty close the master too, as a
//                                          pulled cable (TCP: the connection is reset)
//   pace                                   read no faster than the line rate allows
//                                          (10 bit times a byte; a pty only)
//
// Every received byte is matched at most once: the earliest match of any rule consumes the
// bytes up to its end. Bytes no rule matches are only logged.
// A further reply of a rule, sent after the ones before it.
struct PeerReply {
    Bytes bytes;
    int delayMs = 0;
    int split = 0;
    int gapMs = 0;
};

struct PeerRule {
    Bytes pattern;
    bool close = false;
    Bytes reply;
    int delayMs = 0;
    int split = 0;  // 0: the reply in one piece
    int gapMs = 0;
    unsigned onlyAtRate = 0;      // 0: at any rate
    std::vector<PeerReply> then;  // sent in order after `reply`
};

struct PeerScript {
    std::vector<PeerRule> rules;
    Bytes greeting;
    std::size_t closeAfter = 0;  // 0: never
    bool hangUp = false;         // closing after closeAfter bytes closes the pty master
    bool pace = false;

    // Parses the text form above; throws std::invalid_argument naming the bad line.
    static PeerScript Parse(const std::string& text);
    static PeerScript FromFile(const std::string& path);

    // The common case: answer the probe with 0F.
    static PeerScript AnsweringProbe();
};

Bytes HexBytes(const std::string& text);  // "1B 43 F0" -> {0x1B, 0x43, 0xF0}
std::string HexText(const Bytes& bytes);  // {0x1B, 0x43} -> "1B 43"

}  // namespace testsupport
