#pragma once

#include "monitor/link/CCommLink.h"
#include "monitor/link/CLinkSocket.h"

#include <memory>
#include <string>

namespace monitor::link {

// The controller link over TCP. With the record's link type 0 every operation is the serial
// one of CCommLink; with 1 it uses a TCP connection to the remote host and the record's TCP
// port. The socket is made at the first connect, kept closed after Disconnect and reused.
class CNetCommLink : public CCommLink {
public:
    explicit CNetCommLink(LinkSink* sink = nullptr, const Clock* clock = nullptr);
    ~CNetCommLink() override;

    int IsBaudSearching() override;
    int OpenComPort(int startReceiver) override;
    int CloseComPort(int stopTransfer) override;
    int ReadAvailable(char* buffer, int maximum) override;
    int BytesInQueue() override;
    int SendCommand(int index, int suspendReceiver) override;
    int ProbeController(int askSearch) override;
    int StartBaudSearch(int resendAfter) override;
    int WriteBytes(const void* data, int length) override;
    void BuildStatusText() override;
    int DownloadProgram(int isSystem, int trailerYes) override;
    int DownloadTouchFile(const char* path) override;
    int SendRawFile(const char* path) override;
    int PauseBetweenPieces() const { return m_pause; }

    // Polls every 10 ms, at most count × 50 times, until count bytes wait, then reads them.
    // Returns count, or 0. Clears the reply-wait flag. A set abort event ends it early.
    virtual int ReadTimeout(char* buffer, int count, int timeout, const platform::serial::Event* abort);
    // Closes the connection (the socket object stays); always 1.
    virtual int Disconnect();

    void SetRemoteHost(const std::string& host) { m_remoteHost = host; }
    const std::string& GetRemoteHost() const { return m_remoteHost; }
    // Bytes arrived on the socket (on the owner's thread, through the sink's queue).
    void OnSocketReceive();
    // The peer closed the connection (on the owner's thread).
    void OnSocketClosed(int error);
    // After a transfer: make the socket report bytes that still wait, so that they reach the
    // view.
    void RearmSocketRead();
    // Runs a socket notice on the owner's thread (through the sink; at once without one).
    void RunOnOwner(std::function<void()> work);
    // Lets the owner's window work while the owner's thread waits for the network.
    void PumpOwner();
    // Drops every byte the socket holds.
    void DrainSocket();

    bool IsNetwork() const { return m_dcb.LinkType == kLinkNetwork; }
    // True while the connection of a stopped or failed transfer is closed and the link waits for
    // the next command to open a new one.
    bool ReconnectPending() const { return m_reconnect; }
    int ReplyWait() const { return m_replyWait; }
    const CLinkSocket* Socket() const { return m_socket.get(); }

protected:
    std::atomic<int> m_pause{100};  // between pieces of a network transfer, ms
    std::string m_remoteHost = "192.168.0.1";
    std::unique_ptr<CLinkSocket> m_socket;  // owned
    std::atomic<bool> m_peerClosed{false};  // the controller closed or reset the connection
    // A transfer stopped or failed with part of its data handed to the connection: that
    // connection was reset so that no rest of the frame reaches the controller, and the next
    // command opens a new one. The link stays connected meanwhile.
    std::atomic<bool> m_reconnect{false};
    int m_reserved = 0;

    static void NetDownloadThreadProc(CNetCommLink* link);

private:
    // Waits ms milliseconds, ending early when abort is set (true then). On the owner's thread
    // the window keeps working meanwhile.
    bool Pause(int ms, const platform::serial::Event* abort = nullptr);
    int ConnectNetwork();
    // On the owner's thread: opens the new connection a dropped transfer left pending; false when
    // that fails (shown by the connect).
    bool ReconnectIfDropped();
    // Sends one piece of a transfer; `handed` gets what went to the connection, also on failure.
    int SendPiece(const std::uint8_t* data, int length, int& handed);
    // Asks the controller for its line rate and sets the pause between pieces from it.
    bool QueryRateAndPause();
    int StartNetTransfer();
    unsigned RunNetTransfer(std::uint32_t& sent);
    std::string NetworkStatusText() const;
};

}  // namespace monitor::link
