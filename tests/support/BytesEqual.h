#pragma once

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A read-only view of bytes from any of the containers that file formats are held in.
// A plain C string stops at its first NUL: write literals with NULs as "..."sv.
class ByteView {
public:
    ByteView(std::string_view bytes) : m_bytes(bytes) {}
    ByteView(const std::string& bytes) : m_bytes(bytes) {}
    ByteView(const char* text) : m_bytes(text) {}
    ByteView(const std::vector<char>& bytes) : m_bytes(bytes.data(), bytes.size()) {}
    ByteView(const std::vector<std::uint8_t>& bytes)
        : m_bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size())
    {}
    ByteView(const QByteArray& bytes) : m_bytes(bytes.constData(), static_cast<std::size_t>(bytes.size())) {}

    std::string_view bytes() const { return m_bytes; }

private:
    std::string_view m_bytes;
};

// Succeeds when both hold the same bytes. Otherwise the message names the first differing
// offset, the two sizes, and shows a hex dump of both around that offset (16 bytes a line,
// hex and printable ASCII; lines that differ are marked with '>').
::testing::AssertionResult BytesEqual(ByteView expected, ByteView actual);

// Records a non-fatal failure at the caller's line when the bytes differ.
void ExpectBytesEqual(ByteView expected, ByteView actual, std::source_location where = std::source_location::current());

// The hex dump used above: the lines from `first` (rounded down to 16) covering `count`
// bytes, each "00000010  41 42 ... |AB..|"; bytes past the end are left blank.
std::string HexDump(std::string_view bytes, std::size_t first, std::size_t count);

}  // namespace testsupport
