#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The bytes of a compiled program file, in write order. Every write appends at the end; words are
// written low byte first. A value is narrowed to its field by keeping its low bits, so callers
// hand over wide values (computed in 64 bits) and the field decides what is kept.
class TMemoryStream {
public:
    void WriteU8(std::int64_t value) { m_Bytes.push_back(static_cast<char>(value & 0xFF)); }
    void WriteU16(std::int64_t value)
    {
        WriteU8(value);
        WriteU8(value >> 8);
    }
    void WriteU32(std::int64_t value)
    {
        WriteU16(value);
        WriteU16(value >> 16);
    }
    void WriteBytes(std::string_view bytes) { m_Bytes.append(bytes); }

    const std::string& Bytes() const { return m_Bytes; }
    std::size_t Size() const { return m_Bytes.size(); }

private:
    std::string m_Bytes;
};
