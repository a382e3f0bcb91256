#pragma once

#include "monitor/link/Clock.h"
#include "monitor/link/CommDCB.h"
#include "monitor/link/LinkSink.h"
#include "platform/serial/Event.h"
#include "platform/serial/SerialPort.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace monitor::link {

class HeldProgramFile;

// Seldrun's connection to the controller over a serial port: the port, a receive thread that
// tells the view when bytes arrive, byte reads and writes with their time-outs, the sixteen
// controller commands and the probe that checks the controller answers before a command.
//
// Threads: the view's thread calls every operation; the receive thread only posts. No thread is
// ever suspended or killed: the receive gate (SuspendReceiver/ResumeReceiver) keeps the
// receive thread from posting while a reply is read, and every wait of a thread also ends on
// its stop or abort event, so every join ends.
class CCommLink {
public:
    // Neither is owned; without a clock the machine's local time is used.
    explicit CCommLink(LinkSink* sink = nullptr, const Clock* clock = nullptr);
    virtual ~CCommLink();
    CCommLink(const CCommLink&) = delete;
    CCommLink& operator=(const CCommLink&) = delete;

    virtual int IsBaudSearching();
    // 1 when the port is open (also when it already was), 0 on failure (reported).
    virtual int OpenComPort(int startReceiver);
    // Always 1.
    virtual int CloseComPort(int stopTransfer);
    // Reads what waits in the input queue, at most maximum bytes.
    virtual int ReadAvailable(char* buffer, int maximum);
    virtual int BytesInQueue();
    // Probes the controller, then sends command `index`; 1 when it was sent. With
    // suspendReceiver the receive gate stays closed; the caller calls ResumeReceiver.
    virtual int SendCommand(int index, int suspendReceiver);
    // Reads count bytes one by one, each within its time-out; stops at a time-out, at the abort
    // event or at an error. Returns the bytes read; 0 when another ReadBytes runs.
    virtual int ReadBytes(char* buffer, int count, const platform::serial::Event* abort);
    // 1 when the controller answers the probe with 0F.
    virtual int ProbeController(int askSearch);
    // Closes the port and starts the search thread, which tries the table's rates with the
    // probe; 0 when a search runs already or the thread cannot be made. A running transfer is
    // aborted and joined first.
    virtual int StartBaudSearch(int resendAfter);
    // Stops the search thread and waits for it; the thread posts its end (7) itself.
    virtual void StopBaudSearch();
    // Stops a running search for a disconnect: the thread ends without opening the line again
    // and posts no end, and the record keeps the rate it had before the search.
    void EndBaudSearchLineClosed();
    // After a search asked for by the probe: sends the command the probe held back.
    virtual void ResendLastCommand();
    // Tells the controller to change to a table rate, follows it and probes; 1 when the
    // controller answers at the new rate.
    int ChangeBaud(std::uint32_t rate);

    // Frames the current transfer path, announces it with command 11 (12 for a system file)
    // and starts the transfer thread; 1 when it runs.
    virtual int DownloadProgram(int isSystem, int trailerYes);
    // A touch-panel base file with the boot-loader handshake (null: the remembered path); 1
    // when the thread runs.
    virtual int DownloadTouchFile(const char* path);
    // A file sent unchanged; 1 when the thread runs.
    virtual int SendRawFile(const char* path);
    // A user program: with `held` (its path the user path), the bytes of that file held open since
    // before the user was asked, and only while its name still leads to it unchanged; without,
    // the file the user path names now.
    int DownloadUserFile(int trailerYes, const HeldProgramFile* held = nullptr);
    int DownloadSystemFile();
    // The text a failed transfer wants shown with its failure post (empty: none).
    std::string TransferFailureText() const;
    // What the last transfer sent.
    enum class TransferKind { Program, TouchFile, RawFile };
    TransferKind LastTransferKind() const { return m_transferKind; }
    // Bytes of the last transfer that left the line or the socket, so that the far end can have
    // received them: those handed over less what the output queue still held when it ended.
    // Set before the transfer posts its end.
    std::uint32_t TransferDelivered() const { return m_delivered; }
    // True when the last start of a program download ended because the controller did not
    // answer the probe before the announcement (nothing of the program was sent).
    bool ProbeUnansweredAtStart() const { return m_probeUnanswered; }
    // True when the last start of a program download found the line not open (nothing was
    // sent).
    bool LineClosedAtStart() const { return m_lineClosedAtStart; }
    // True when the last start of a program download ended because the controller answered the
    // announcement with something else than the completion reply, or not at all (nothing of the
    // program was sent).
    bool AnnouncementRefusedAtStart() const { return m_announcementRefused; }
    // True when the last start of a download or transfer was refused because another exchange
    // with the controller was under way on the window's thread (nothing of it was sent).
    bool BusyAtStart() const { return m_busyAtStart; }
    // Why the last start of a download or transfer could not read its file (the system's text, or
    // the file layer's reason for not reading it); empty when it read it or ended before. Nothing
    // of it was sent; the view says so.
    const std::string& FileRefusedAtStart() const { return m_fileRefused; }
    // True while an exchange with the controller runs on the window's thread: a command with
    // its probe, the start of a download or a transfer, a rate change, a connect. The link lets
    // the window's events run while it waits for the network, and shows boxes meanwhile; what
    // else would use the line waits until the exchange has returned.
    bool ExchangeUnderWay() const { return m_exchanges > 0; }
    void LookupTimePerByte();
    // Writes in pieces of at most 512 bytes; returns the bytes written.
    virtual int WriteBytes(const void* data, int length);
    // Shows an errno value from opening or using the port (see the .cpp for which text).
    virtual void ReportError(int error);

    void SetTargetFlag(int flag) { m_targetFlag = flag; }
    void SetTransferPath(const std::string& path) { m_transferPath = path; }
    const std::string& GetTransferPath() const { return m_transferPath; }
    int GetTargetFlag() const { return m_targetFlag; }
    void SetUserPath(const std::string& path) { m_userPath = path; }
    void SetSysPath(const std::string& path) { m_sysPath = path; }
    void SetTouchPath(const std::string& path) { m_touchPath = path; }
    const std::string& GetUserPath() const { return m_userPath; }
    const std::string& GetSysPath() const { return m_sysPath; }
    const std::string& GetTouchPath() const { return m_touchPath; }

    // Null is ignored. A connected link is closed first; a serial link looks up its per-byte
    // time for the new rate.
    void ApplySettings(const CommDCB* record);
    void CopySettings(CommDCB* record) const;
    void SetNotifyTarget(LinkSink* sink) { m_sink = sink; }

    // Sends an escape text (see WalkEscapedString); returns the bytes sent. Refused with
    // message 59409 while a transfer runs.
    int SendEscapedString(const char* text);
    int IsDownloading() const { return m_downloading; }
    // Aborts the transfer thread, waits for it and clears the downloading flag.
    void StopTransfer();
    // The view read the waiting bytes: the receive thread may post the next notification.
    void SignalReady();
    // A copy: the transfer thread rebuilds the text when it reopens the line at a transfer's end.
    std::string GetStatusText() const;
    virtual void BuildStatusText();

    // A port path typed by the user (beginning with "/"), used instead of the record's port
    // number when not empty.
    void SetPortPath(const std::string& path) { m_portPath = path; }
    const std::string& GetPortPath() const { return m_portPath; }
    // Where the machine's port list comes from (COMn is its n-th entry); tests give a fixed one.
    void SetPortList(std::function<std::vector<std::string>()> list) { m_portList = std::move(list); }
    // The device the link opens: the typed path, else the record's port number in the list.
    std::string ResolvePortPath() const;

    // The receive gate: while it is closed (count above 0) the receive thread posts nothing
    // and reads nothing.
    void SuspendReceiver();
    void ResumeReceiver();

    int IsConnected() const { return m_connected; }
    int TimePerByte() const { return m_iTimePerByte; }
    int LastCommand() const { return m_lastCommand; }
    const CommDCB& Settings() const { return m_dcb; }

protected:
    // Runs `body` as the transfer thread; the downloading flag stays set until it ends.
    void StartTransferThread(std::function<void()> body);
    // True on the transfer or the search thread, where a failed write must not reset the port.
    bool OnWorkerThread() const;
    void Post(unsigned wParam, std::intptr_t lParam);
    // A message with caption 59407 and the information icon.
    int ShowInfo(const std::string& text, unsigned buttons = 0);
    std::string SerialStatusText() const;
    // The date and time bytes after command 6, as an escape text.
    std::string DateTimeText() const;
    // Replaces the status text; callable from the window and the transfer thread.
    void SetStatusText(std::string text);
    // The serial line hung up (from any thread): the port is closed on the owner's thread and
    // the view hears that the status changed. `session` names the opening it belongs to.
    void ReportLineLost(unsigned session);

    // Lets work queued to the owner's thread see whether the link still exists.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    // Counts the openings of the serial port, so that news of a lost line is not applied to a
    // later opening.
    std::atomic<unsigned> m_portSession{0};

    LinkSink* m_sink = nullptr;      // not owned: the view's
    const Clock* m_clock = nullptr;  // not owned
    SystemClock m_systemClock;

    // The serial transfer thread and the search thread.
    static void DownloadThreadProc(CCommLink* link);
    static void SearchBaudThreadProc(CCommLink* link);
    // Reads the file of a start into `bytes`; when it cannot, notes why (FileRefusedAtStart) and
    // returns false.
    bool ReadStartFile(const std::string& path, std::vector<std::uint8_t>& bytes);
    // The same for the program of DownloadProgram: the held file of a user download when there
    // is one for the transfer path (HeldProgramFile::Read), else the file at the transfer path.
    bool ReadProgramFile(int isSystem, std::vector<std::uint8_t>& bytes);
    // The failure post of a transfer thread, with the text the view shows for it.
    void PostFailure(unsigned code, const std::string& text = {});
    // The view's message for a transfer that is already running.
    bool RefuseWhileTransferring();
    // A probe was sent and not answered.
    void NoteProbeUnanswered() { m_probeUnanswered = true; }

    // Marks an exchange with the controller on the window's thread for its lifetime. An
    // exchange that begins inside an event the link let run while it waited in another one is
    // refused: its bytes would go between the other's question and answer, and each would read
    // the other's answer.
    class ExchangeScope {
    public:
        explicit ExchangeScope(CCommLink& link);
        ~ExchangeScope();
        ExchangeScope(const ExchangeScope&) = delete;
        ExchangeScope& operator=(const ExchangeScope&) = delete;
        bool Refused() const { return m_refused; }

    private:
        CCommLink& m_link;
        bool m_counted;
        bool m_refused = false;
    };
    // Marks a stretch in which the window's events run inside an exchange (a network wait, a
    // message box).
    class EventsRunScope {
    public:
        explicit EventsRunScope(CCommLink& link);
        ~EventsRunScope();
        EventsRunScope(const EventsRunScope&) = delete;
        EventsRunScope& operator=(const EventsRunScope&) = delete;

    private:
        CCommLink& m_link;
        bool m_counted;
    };
    // A start refused because another exchange was under way.
    int RefuseBusyStart()
    {
        m_busyAtStart = true;
        return 0;
    }

    std::atomic<int> m_targetFlag{0};
    int m_transferTarget = 0;                    // the target flag of the running transfer
    std::vector<std::uint8_t> m_transferBuffer;  // the frame or file of the current transfer
    std::atomic<TransferKind> m_transferKind{TransferKind::Program};
    std::atomic<std::uint32_t> m_delivered{0};
    bool m_probeUnanswered = false;                  // window thread
    bool m_lineClosedAtStart = false;                // window thread
    bool m_announcementRefused = false;              // window thread
    bool m_busyAtStart = false;                      // window thread
    std::string m_fileRefused;                       // window thread: why a start's file was not read
    const HeldProgramFile* m_heldProgram = nullptr;  // window thread, during DownloadUserFile; not owned
    int m_exchanges = 0;                             // window thread: exchanges under way
    int m_eventsRun = 0;                             // window thread: events run inside an exchange
    bool m_startingDownload = false;                 // busy flags of the starting operations (window thread)
    bool m_startingTouch = false;
    bool m_startingRaw = false;
    std::atomic<int> m_iTimePerByte{1000};
    std::atomic<int> m_replyWait{0};
    int m_handshake = 0;
    CommDCB m_dcb;
    int m_resendAfterSearch = 0;
    int m_openError = 0;
    int m_lastCommand = -1;
    std::atomic<int> m_downloading{0};
    std::atomic<int> m_searching{0};
    std::string m_transferPath;
    std::string m_userPath;
    std::string m_sysPath;
    std::string m_touchPath;
    mutable std::mutex m_statusMutex;  // guards m_statusText
    std::string m_statusText;
    std::atomic<int> m_connected{0};
    int m_hardwareHandshake = 0;  // no setting turns it on
    std::string m_portPath;
    std::function<std::vector<std::string>()> m_portList;

    platform::serial::SerialPort m_port;
    platform::serial::Event m_abort;       // transfer abort
    platform::serial::Event m_searchStop;  // search stop

    std::thread m_transferThread;
    std::atomic<bool> m_transferEnded{true};
    std::atomic<std::thread::id> m_transferThreadId{};
    std::atomic<std::thread::id> m_searchThreadId{};

private:
    // Steps of the serial transfer thread; each answers 0 or a failure code.
    unsigned RunSerialTransfer(int unit, std::uint32_t& sent);
    unsigned RunHandshake(std::string& text);
    // `written` gets the bytes written to the line, `queued` what its output queue still held
    // when the piece failed.
    unsigned SendSerialPiece(const std::uint8_t* data, int length, int unit, int& written, int& queued);
    // Reads what arrived during the data phase; true when the event character came.
    bool ScanForEventChar();
    unsigned CheckCompletion(int unit);
    void RunSearch();
    int StartSerialTransfer(bool handshake);

    std::vector<std::uint8_t> m_dataPhaseBytes;  // transfer thread only
    mutable std::mutex m_failureMutex;
    std::string m_failureText;
    std::thread m_searchThread;
    std::atomic<bool> m_searchEnded{true};
    // How the running search ends: the thread posting its result, or a disconnect holding the
    // line closed; whichever comes first decides.
    enum SearchEnd : int { kSearchRunning, kSearchEndPosted, kSearchEndLineClosed };
    std::atomic<int> m_searchEnd{kSearchRunning};

    void StartReceiver();
    void StopReceiver();
    void ReceiveThreadProc();

    // Receive thread state, guarded by m_rxMutex.
    std::mutex m_rxMutex;
    std::condition_variable m_rxChanged;
    bool m_rxStop = false;
    bool m_ready = true;
    int m_gate = 0;
    platform::serial::Event m_rxWake;  // wakes the receive thread's poll at stop
    std::thread m_receiveThread;

    std::mutex m_readMutex;  // one ReadBytes at a time
};

}  // namespace monitor::link
