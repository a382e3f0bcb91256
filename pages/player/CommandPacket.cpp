/*
 * Turns a button edge into a nine-byte datagram and sends it over UDP. MakeButtonEvent fills a
 * record from the button, and SendButtonEvent checks the settings mode and hands the record to a
 * Network_transferdata, which builds the bytes and sends them through a socket opened for that one
 * record. Host, port and panel ID are taken from GetSettings() at the time of sending, not stored
 * in the record. A successful send resets SendFailureLatch, so the next failure may be shown
 * again.
 */
#include "pages/player/CommandPacket.h"

#include "pages/player/CDFCButton.h"
#include "pages/player/PlayerSettings.h"

#include <Poco/Exception.h>
#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

namespace pages::player {

namespace {

std::function<int()>& MaskGenerator()
{
    static std::function<int()> generator;
    return generator;
}

}  // namespace

ButtonEvent& GetButtonEventRecord()
{
    static ButtonEvent record;
    return record;
}

void SetMaskGenerator(std::function<int()> generator)
{
    MaskGenerator() = std::move(generator);
}

std::uint8_t DrawMask()
{
    // The function is tested before the call because calling an empty std::function throws
    // std::bad_function_call.
    const int value = MaskGenerator() ? MaskGenerator()() : std::rand();
    return static_cast<std::uint8_t>(value & 0xFF);
}

bool MakeButtonEvent(const CDFCButton& button, ButtonEvent& record, std::uint8_t on)
{
    std::uint8_t code = 1;
    if (button.GetAutolock()) {
        code = 3;
    } else if (!button.GetMutualLockGroup().empty()) {
        code = 5;
    }
    if (on == 0) {
        ++code;
    }
    // The mask is drawn before the join number is checked, so a refused event also uses up one
    // value of the generator.
    const std::uint8_t mask = DrawMask();
    // The cast makes a negative join number a huge unsigned one: -1 becomes 4294967295 and is
    // refused by the same test.
    if (static_cast<std::uint32_t>(button.GetJoinNumber()) > MaxEventJoinNumber) {
        // No event: the record must not go out again with an earlier edge's contents.
        record.valid = 0;
        return false;
    }
    record.valid = 1;
    record.code = code;
    record.join = button.GetJoinNumber();
    record.mask = mask;
    return true;
}

// Bytes 4 to 6 are XORed with the mask, which itself travels in byte 3, and the sum is taken over
// the masked values. With code 1, join 300 (0x012C), mask 0x5A and panel 0x20 the packet is AA 09
// 01 5A 7A 5B 76 AF 55: bytes 1 to 6 add up to 0x1AF, of which the low byte AF is kept.
bool BuildPacket(CommandPacket& buffer, std::uint8_t code, std::int32_t join, std::uint8_t mask, std::uint8_t panelId)
{
    if (static_cast<std::uint32_t>(join) > MaxPacketJoinNumber) {
        buffer.fill(0);
        return false;
    }
    buffer[0] = 0xAA;
    buffer[1] = 0x09;
    buffer[2] = code;
    buffer[3] = mask;
    buffer[4] = static_cast<std::uint8_t>(panelId ^ mask);
    buffer[5] = static_cast<std::uint8_t>(((join >> 8) & 0xFF) ^ mask);
    buffer[6] = static_cast<std::uint8_t>((join & 0xFF) ^ mask);
    unsigned sum = 0;
    for (int i = 1; i <= 6; ++i) {
        sum += buffer[static_cast<std::size_t>(i)];
    }
    buffer[7] = static_cast<std::uint8_t>(sum & 0xFF);
    buffer[8] = 0x55;
    return true;
}

// The socket is opened when the first record is sent, so that a failure to open it is caught
// with the send's own failures.
Network_transferdata::Network_transferdata() = default;
Network_transferdata::~Network_transferdata() = default;

bool Network_transferdata::BuildPacket(CommandPacket& buffer, const ButtonEvent& record)
{
    return pages::player::BuildPacket(buffer, record.code, record.join, record.mask, GetSettings().panelId);
}

SendOutcome Network_transferdata::Send(const ButtonEvent& record)
{
    if (record.valid == 0) {
        return {SendStatus::NotSent, {}};
    }
    CommandPacket packet{};
    if (!BuildPacket(packet, record)) {
        return {SendStatus::JoinTooLarge, {}};
    }
    const PlayerSettings& settings = GetSettings();
    const auto port = static_cast<Poco::UInt16>(static_cast<unsigned>(settings.port) & 0xFFFF);
    try {
        // The address is made inside the try block because resolving the host name can throw.
        const Poco::Net::SocketAddress destination(settings.host, port);
        Poco::Net::DatagramSocket socket(Poco::Net::SocketAddress::IPv4);
        const int sent = socket.sendTo(packet.data(), static_cast<int>(packet.size()), destination, 0);
        socket.close();
        if (sent != static_cast<int>(packet.size())) {
            return {SendStatus::Failed, "only " + std::to_string(sent) + " of 9 bytes were sent"};
        }
    } catch (const Poco::Exception& error) {
        // Poco::Exception derives from std::exception, so it has to be caught first for
        // displayText() to supply the reason.
        return {SendStatus::Failed, error.displayText()};
    } catch (const std::exception& error) {
        return {SendStatus::Failed, error.what()};
    }
    return {SendStatus::Sent, {}};
}

SendOutcome SendButtonEvent(const ButtonEvent& record)
{
    if (GetSettings().mode != 1) {
        return {SendStatus::NotSent, {}};
    }
    Network_transferdata sender;
    SendOutcome outcome = sender.Send(record);
    // JoinTooLarge passes through without a log line and without touching the latch; the caller
    // has to act on the returned status.
    if (outcome.status == SendStatus::Failed) {
        std::fprintf(stderr, "%s\n",
                     SendFailureMessage(GetSettings().host, GetSettings().port, outcome.reason).c_str());
    } else if (outcome.status == SendStatus::Sent) {
        SendFailureLatch::Instance().Reset();
    }
    return outcome;
}

std::string SendFailureMessage(const std::string& host, int port, const std::string& reason)
{
    return "Cannot send to the controller " + host + ":" + std::to_string(port) + ":\r\n" + reason;
}

SendFailureLatch& SendFailureLatch::Instance()
{
    static SendFailureLatch latch;
    return latch;
}

bool SendFailureLatch::ShouldShow()
{
    if (m_shown) {
        return false;
    }
    m_shown = true;
    return true;
}

}  // namespace pages::player
