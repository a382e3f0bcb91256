#include "tests/support/BlankPng.h"

#include <array>
#include <cstdint>

namespace testsupport {

namespace {

// The CRC of a chunk's type and data (ISO 3309, as the PNG format names it).
std::uint32_t Crc32(const std::string& bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> made{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            made[n] = c;
        }
        return made;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian(out, Crc32(typed));
}

// Bits into bytes, the first bit into the lowest bit of a byte, as deflate packs them.
class BitWriter {
public:
    // `count` bits of a Huffman code, its highest bit first.
    void Code(std::uint32_t code, int count)
    {
        for (int bit = count - 1; bit >= 0; --bit) {
            Bit((code >> bit) & 1);
        }
    }
    // `count` bits of a value, its lowest bit first.
    void Value(std::uint32_t value, int count)
    {
        for (int bit = 0; bit < count; ++bit) {
            Bit((value >> bit) & 1);
        }
    }
    std::string Done()
    {
        if (m_used > 0) {
            m_bytes.push_back(static_cast<char>(m_byte));
        }
        return m_bytes;
    }

private:
    void Bit(std::uint32_t bit)
    {
        m_byte |= bit << m_used;
        if (++m_used == 8) {
            m_bytes.push_back(static_cast<char>(m_byte));
            m_byte = 0;
            m_used = 0;
        }
    }
    std::string m_bytes;
    std::uint32_t m_byte = 0;
    int m_used = 0;
};

// A zlib stream of `count` zero bytes: one block of the fixed codes, a literal zero, then copies
// of 258 bytes from one byte back, the rest as literals.
std::string ZlibZeros(unsigned long long count)
{
    std::string out("\x78\x01", 2);
    BitWriter bits;
    bits.Value(1, 1);  // the last block
    bits.Value(1, 2);  // of the fixed codes
    unsigned long long left = count;
    if (left > 0) {
        bits.Code(0x30, 8);  // literal 0
        --left;
    }
    for (; left >= 258; left -= 258) {
        bits.Code(0xC5, 8);  // length 258 (code 285)
        bits.Code(0, 5);     // distance 1
    }
    for (; left > 0; --left) {
        bits.Code(0x30, 8);
    }
    bits.Code(0, 7);  // end of the block
    out += bits.Done();
    // Adler-32 of zeros: the first sum stays 1, the second adds 1 a byte.
    PutBigEndian(out, static_cast<std::uint32_t>((count % 65521) << 16 | 1));
    return out;
}

}  // namespace

std::string BlankPng(int width, int height, bool cutShort)
{
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter set, no interlace
    PutChunk(out, "IHDR", header);
    // Each row: its filter byte (none) and four zero bytes a pixel.
    const unsigned long long rowBytes = 1 + 4ull * static_cast<unsigned long long>(width);
    const std::string data = ZlibZeros(rowBytes * static_cast<unsigned long long>(height));
    if (cutShort) {
        PutChunk(out, "IDAT", data.substr(0, data.size() / 2));
        return out;
    }
    PutChunk(out, "IDAT", data);
    PutChunk(out, "IEND", "");
    return out;
}

}  // namespace testsupport
