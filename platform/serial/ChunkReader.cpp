#include "platform/serial/ChunkReader.h"

#include <QMetaObject>

namespace platform::serial {

namespace {

// How long a write may wait for the line before the rest of a send is dropped.
constexpr int kWriteTimeoutMs = 5000;
// How long the reading thread waits for a first byte before it looks at the stop event again.
constexpr int kIdleWaitMs = 200;

}  // namespace

ChunkReader::ChunkReader(QObject* parent) : QObject(parent) {}

ChunkReader::~ChunkReader()
{
    Close();
}

int ChunkReader::Open(const std::string& path, unsigned rate)
{
    Close();
    int error = m_port.Open(path);
    if (error == 0) {
        error = m_port.Configure(rate, 8);
    }
    if (error == 0 && (!m_port.SetDtr(true) || !m_port.SetRts(false))) {
        error = m_port.LastError() != 0 ? m_port.LastError() : EIO;
    }
    if (error != 0) {
        m_port.Close();
        return error;
    }
    m_port.Purge(true, true);
    m_stop.Reset();
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_sendQueue.clear();
        m_stopWriting = false;
    }
    const unsigned generation = ++m_generation;
    m_reader = std::thread([this, generation] { ReadLoop(generation); });
    m_writer = std::thread([this] { WriteLoop(); });
    return 0;
}

void ChunkReader::Close()
{
    if (!m_reader.joinable() && !m_writer.joinable() && !m_port.IsOpen()) {
        return;
    }
    m_stop.Set();
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_stopWriting = true;
    }
    m_sendReady.notify_all();
    if (m_reader.joinable()) {
        m_reader.join();
    }
    if (m_writer.joinable()) {
        m_writer.join();
    }
    m_port.SetDtr(false);
    m_port.Close();
    ++m_generation;
}

int ChunkReader::SetRate(unsigned rate)
{
    if (!m_port.IsOpen()) {
        return 0;
    }
    return m_port.SetRate(rate);
}

void ChunkReader::Send(const uint8_t* data, std::size_t size)
{
    if (!m_port.IsOpen() || size == 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_sendQueue.emplace_back(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    m_sendReady.notify_one();
}

void ChunkReader::Send(const QByteArray& bytes)
{
    Send(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

void ChunkReader::ReadLoop(unsigned generation)
{
    char buffer[kChunkSize];
    while (!m_stop.IsSet()) {
        SerialPort::WaitEnd end = SerialPort::WaitEnd::Done;
        int got = m_port.Read(buffer, kChunkSize, kIdleWaitMs, &m_stop, &end);
        if (got <= 0) {
            if (end == SerialPort::WaitEnd::HungUp) {
                // Nothing more comes: the reader stops and the owner is told.
                DeliverLost(generation);
                return;
            }
            if (end == SerialPort::WaitEnd::Error) {
                // A line that failed (a device unplugged) is not read in a busy loop.
                m_stop.Wait(kIdleWaitMs);
            }
            continue;
        }
        // The chunk ends at its size or after more than kSilenceMs without a byte.
        while (got < kChunkSize && !m_stop.IsSet()) {
            const int more = m_port.Read(buffer + got, kChunkSize - got, kSilenceMs, &m_stop, &end);
            if (more <= 0) {
                break;
            }
            got += more;
        }
        Deliver(generation, QByteArray(buffer, got));
        if (end == SerialPort::WaitEnd::HungUp) {
            DeliverLost(generation);
            return;
        }
    }
}

void ChunkReader::DeliverLost(unsigned generation)
{
    // The line is closed on the owning thread (Close joins this thread), then the owner hears.
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation != m_generation) {
                return;
            }
            Close();
            if (m_lostHandler) {
                m_lostHandler();
            }
        },
        Qt::QueuedConnection);
}

void ChunkReader::Deliver(unsigned generation, QByteArray chunk)
{
    // Queued to the owning thread; dropped there when the object is gone or the line was closed
    // (or reopened) in between.
    QMetaObject::invokeMethod(
        this,
        [this, generation, chunk = std::move(chunk)] {
            if (generation == m_generation && m_handler) {
                m_handler(chunk);
            }
        },
        Qt::QueuedConnection);
}

void ChunkReader::WriteLoop()
{
    for (;;) {
        QByteArray bytes;
        {
            std::unique_lock<std::mutex> lock(m_sendMutex);
            m_sendReady.wait(lock, [this] { return m_stopWriting || !m_sendQueue.empty(); });
            if (m_stopWriting) {
                return;
            }
            bytes = std::move(m_sendQueue.front());
            m_sendQueue.pop_front();
        }
        SerialPort::WaitEnd end = SerialPort::WaitEnd::Done;
        m_port.Write(bytes.constData(), static_cast<int>(bytes.size()), kWriteTimeoutMs, &m_stop, &end);
        if (end == SerialPort::WaitEnd::HungUp) {
            // The reading thread reports the lost line; later sends go nowhere.
            std::unique_lock<std::mutex> lock(m_sendMutex);
            m_sendReady.wait(lock, [this] { return m_stopWriting; });
            return;
        }
    }
}

}  // namespace platform::serial
