#pragma once

#include "platform/serial/Event.h"
#include "platform/serial/SerialPort.h"

#include <QByteArray>
#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform::serial {

// A serial line that delivers what it receives in chunks, the way a device answering in bursts
// is read: a reading thread collects bytes until kChunkSize have come or the line has been
// silent for more than kSilenceMs, then hands the chunk to the thread that owns this object by a
// queued call. Chunks are never joined. Sending copies the bytes to a writing thread and returns
// at once; while the line is closed it does nothing.
//
// Opened as 8 data bits, no parity, one stop bit, no flow control, DTR on (a line without modem
// lines, as a pseudo-terminal, counts as done), RTS off. Every byte value, NUL included, passes.
class ChunkReader : public QObject {
public:
    static constexpr int kChunkSize = 4096;
    static constexpr int kSilenceMs = 50;

    using ChunkHandler = std::function<void(const QByteArray& chunk)>;
    using LostHandler = std::function<void()>;

    explicit ChunkReader(QObject* parent = nullptr);
    ~ChunkReader() override;

    // Called on the owning thread for every chunk received while the line is open.
    void SetChunkHandler(ChunkHandler handler) { m_handler = std::move(handler); }
    // Called on the owning thread, once, when the open line hangs up (the device is unplugged,
    // the far end of a pseudo-terminal closed). The line is closed by then; Open works again
    // once the device is back.
    void SetLostHandler(LostHandler handler) { m_lostHandler = std::move(handler); }

    // Opens the path at the rate; 0 or an errno value (the line then stays closed). An open line
    // is closed first.
    int Open(const std::string& path, unsigned rate);
    void Close();
    bool IsOpen() const { return m_port.IsOpen(); }
    const std::string& Path() const { return m_port.Path(); }
    // Takes effect at once on an open line; 0 or an errno value.
    int SetRate(unsigned rate);

    void Send(const uint8_t* data, std::size_t size);
    void Send(const QByteArray& bytes);

private:
    void ReadLoop(unsigned generation);
    void WriteLoop();
    void Deliver(unsigned generation, QByteArray chunk);
    void DeliverLost(unsigned generation);

    SerialPort m_port;
    ChunkHandler m_handler;
    LostHandler m_lostHandler;
    Event m_stop;
    std::thread m_reader;
    std::thread m_writer;
    std::mutex m_sendMutex;
    std::condition_variable m_sendReady;
    std::deque<QByteArray> m_sendQueue;  // guarded by m_sendMutex
    bool m_stopWriting = false;          // guarded by m_sendMutex
    // Chunks read before a Close are dropped when they arrive after it.
    unsigned m_generation = 0;
};

}  // namespace platform::serial
