#pragma once

// How received bytes become the monitor's text.

#include "monitor/link/CommDCB.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace monitor::ui {

// Each byte as two upper-case hexadecimal digits followed by two spaces.
QString FormatHex(const char* data, std::size_t length);

// Text mode: the bytes in the locale's code page, up to the first zero byte of the batch. A
// character whose bytes are split across two batches is kept back and shown whole with the
// next one. CR LF is one line break, a lone CR shows nothing.
class TextDecoder {
public:
    QString Decode(const char* data, std::size_t length);
    void Reset() { m_pending.clear(); }
    const std::string& Pending() const { return m_pending; }

private:
    std::string m_pending;
};

// A text of the string tables with a file's name in place of "%1" and a reason in place of "%2",
// filled in one pass, so that a name or a reason that holds "%1" or "%2" itself stays as it is.
std::string WithFileAndReason(const std::string& text, const std::string& file, const std::string& reason);

// The stored settings record: taken only when it has 28 bytes, size field 28, link type 0 or
// 1, a rate of the rate table, 5 to 8 data bits and a port from 1 to 255; else the default.
monitor::link::CommDCB RecordFromSettings(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> RecordBytes(const monitor::link::CommDCB& record);

}  // namespace monitor::ui
