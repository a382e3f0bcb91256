#pragma once

#include "monitor/link/CNetCommLink.h"
#include "monitor/link/SeldrunStrings.h"
#include "platform/ui/StringTable.h"
#include "tests/support/peers/PeerScript.h"

#include <time.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

// A link whose flags the tests may set, as a transfer or a search would.
class TestLink : public monitor::link::CNetCommLink {
public:
    using CNetCommLink::CNetCommLink;
    void SetDownloading(int value) { m_downloading = value; }
    void SetSearching(int value) { m_searching = value; }
    // The pause between the pieces of a network transfer, from now on.
    void SetPause(int ms) { m_pause = ms; }

    // Writes from a transfer thread, as a download does, and waits for it.
    int WriteOnTransferThread(const void* data, int length)
    {
        std::atomic<int> written{-1};
        StartTransferThread([&] { written = WriteBytes(data, length); });
        while (IsDownloading()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        StopTransfer();
        return written;
    }
};

// The transports a link test runs over.
enum class Transport { Serial, Network };

inline const char* TransportName(Transport transport)
{
    return transport == Transport::Serial ? "Serial" : "Network";
}

inline std::string Str(int number)
{
    return platform::ui::AppStrings().Get(number);
}

// Points the link at a pseudo-terminal's slave path or at a port on 127.0.0.1.
inline void AimLink(TestLink& link, Transport transport, const std::string& slavePath, unsigned tcpPort)
{
    monitor::link::CommDCB record;
    link.CopySettings(&record);
    if (transport == Transport::Serial) {
        record.LinkType = monitor::link::kLinkSerial;
        link.SetPortPath(slavePath);
    } else {
        record.LinkType = monitor::link::kLinkNetwork;
        record.TcpPort = tcpPort;
        link.SetRemoteHost("127.0.0.1");
    }
    link.ApplySettings(&record);
}

inline testsupport::Bytes ProbeBytes()
{
    return testsupport::HexBytes("1B 43 F0 0D 0A");
}

inline testsupport::Bytes Concat(testsupport::Bytes a, const testsupport::Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// CPU time this process has used so far, in milliseconds (all its threads).
inline long long ProcessCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
