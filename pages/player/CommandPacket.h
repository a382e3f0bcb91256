#pragma once

// The nine-byte packet that carries one button edge to the controller over UDP, the event
// record it is built from, and the sender. Nothing is ever read back from the controller.
//
//   AA 09 code r (ID^r) (joinHigh^r) (joinLow^r) sum(bytes 1..6) 55

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace pages::player {

class CDFCButton;

// One edge as it is sent.
struct ButtonEvent {
    std::uint8_t valid = 0;  // 1 once filled; a record with 0 is never sent
    std::uint8_t code = 0;   // 1/2 momentary press/release, 3/4 toggle on/off, 5/6 interlock on/off
    std::int32_t join = -1;
    std::uint8_t mask = 0;  // the random byte r
};

using CommandPacket = std::array<std::uint8_t, 9>;

// Largest join number a packet can carry; 65536 still makes an event but no packet.
inline constexpr std::uint32_t MaxPacketJoinNumber = 0xFFFF;
inline constexpr std::uint32_t MaxEventJoinNumber = 0x10000;

// The program's one record.
ButtonEvent& GetButtonEventRecord();

// The source of mask bytes: the C library's rand(), never seeded, unless a test puts its own
// in place (an empty function goes back to rand()). Only the low eight bits are used.
void SetMaskGenerator(std::function<int()> generator);
std::uint8_t DrawMask();

// Fills the record for the button's edge (on: 1 pressed or latched on, 0 released or off):
// code 3/4 for Autolock, else 5/6 with a MutualLockGroup, else 1/2, and a fresh mask. A join
// number above 65536 (unsigned) makes no event: the record is marked not valid and false is
// returned.
bool MakeButtonEvent(const CDFCButton& button, ButtonEvent& record, std::uint8_t on);

// Writes the nine bytes. A join number above 65535 (unsigned) gives nine zero bytes and
// false: such a packet is never sent.
bool BuildPacket(CommandPacket& buffer, std::uint8_t code, std::int32_t join, std::uint8_t mask, std::uint8_t panelId);

// How a send ended.
enum class SendStatus {
    Sent,
    NotSent,       // mode other than 1, or a record that is not valid
    JoinTooLarge,  // join 65536: the caller tells the user (mk_500); nothing sent
    Failed,        // the host did not resolve or the socket failed; reason says why
};

struct SendOutcome {
    SendStatus status = SendStatus::NotSent;
    std::string reason;
};

// The sender's interface: send a record; build its bytes.
class Interface_transferdata {
public:
    virtual ~Interface_transferdata() = default;
    virtual SendOutcome Send(const ButtonEvent& record) = 0;
    virtual bool BuildPacket(CommandPacket& buffer, const ButtonEvent& record) = 0;
};

// Sends one record to the configured host and port through a UDP socket of its own, opened
// when the object is made and closed with it.
class Network_transferdata : public Interface_transferdata {
public:
    Network_transferdata();
    ~Network_transferdata() override;

    SendOutcome Send(const ButtonEvent& record) override;
    bool BuildPacket(CommandPacket& buffer, const ButtonEvent& record) override;
};

// Sends the record when the settings mode is exactly 1: one socket opened, used and closed
// for this record. Failures of the network are caught and returned, never thrown.
SendOutcome SendButtonEvent(const ButtonEvent& record);

// "Cannot send to the controller <host>:<port>:\r\n<reason>"
std::string SendFailureMessage(const std::string& host, int port, const std::string& reason);

// Tells whether a send failure should be shown to the user: only the first one after start,
// after a successful send or after the settings changed.
class SendFailureLatch {
public:
    static SendFailureLatch& Instance();
    // True the first time after a reset.
    bool ShouldShow();
    void Reset() { m_shown = false; }

private:
    bool m_shown = false;
};

}  // namespace pages::player
