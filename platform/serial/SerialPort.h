#pragma once

#include "platform/serial/Event.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/serial_port.hpp>

#include <atomic>
#include <string>

namespace platform::serial {

// One serial line (a real port or a pseudo-terminal) in raw 8-bit mode: no CR/LF
// translation, no XON/XOFF, no echo and no signal characters. Opened for exclusive use: a
// second open, also by root (who passes TIOCEXCL), fails as busy because of the flock lock.
// Reads and writes wait at most their deadline and end at once when the cancel event is set.
// Not thread-safe on its own: its owner serialises the calls.
class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the path (O_NOCTTY, non-blocking) and takes it for exclusive use. Returns 0 or an
    // errno value (EBUSY when another holder has it).
    int Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    const std::string& Path() const { return m_path; }

    // Raw mode with the rate and data bits (5 to 8; anything else is 8), no parity, one stop
    // bit, no flow control. Returns 0 or an errno value.
    int Configure(unsigned rate, int dataBits);
    int SetRate(unsigned rate);

    // Discards what waits in the chosen queues (tcflush).
    bool Purge(bool input, bool output);
    // Bytes received and not read yet (FIONREAD), and bytes not sent yet (TIOCOUTQ); 0 on error.
    int BytesWaiting() const;
    // True once the line has hung up (see WaitEnd::HungUp); looks without waiting.
    bool HungUp() const;
    int OutputQueue() const;

    // DTR and RTS. A line without modem lines (a pseudo-terminal) answers ENOTTY or EINVAL;
    // that counts as done.
    bool SetDtr(bool on);
    bool SetRts(bool on);
    // True when the line has modem-status lines (TIOCMGET works); `bits` gets TIOCM_* bits.
    bool ModemLines(int& bits) const;

    // HungUp: the line is gone for good (the device unplugged, a pseudo-terminal's far end
    // closed): the kernel reports a hang-up or EIO. Nothing more comes until it is reopened.
    enum class WaitEnd { Done, Timeout, Cancelled, Error, HungUp };

    // Waits up to timeoutMs for at least one byte, then reads what is there, at most count.
    // Returns the bytes read; `end` tells why fewer than count came.
    int Read(void* buffer, int count, int timeoutMs, const Event* cancel, WaitEnd* end = nullptr);
    // Writes all bytes unless the deadline passes, the cancel event is set or an error
    // occurs; returns the bytes written.
    int Write(const void* data, int count, int timeoutMs, const Event* cancel, WaitEnd* end = nullptr);

    // The errno value of the last failed call.
    int LastError() const { return m_lastError; }
    int NativeHandle() const;

private:
    // Waits until the descriptor is ready for `events`; Done, Timeout, Cancelled or Error.
    WaitEnd WaitFor(short events, const Deadline& deadline, const Event* cancel);
    bool SetModemLine(int line, bool on);

    boost::asio::io_context m_io;
    boost::asio::serial_port m_port;
    std::string m_path;
    std::atomic<int> m_lastError{0};  // written by the reading and the writing thread
};

// Text of an errno value (strerror).
std::string SystemErrorText(int error);

}  // namespace platform::serial
