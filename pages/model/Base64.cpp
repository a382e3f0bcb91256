/*
 * Turns bytes into padded base64 text and back, handing out the result's length beside the result.
 * Decoding checks the whole text before it builds a byte, so its last loop meets only alphabet
 * characters and closing '=' signs.
 */
#include "pages/model/Base64.h"

#include <cstdio>

namespace pages::model {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Sets the length to 0 on the way out, so a caller never sees a stale count; the empty optional
// tells a refusal from decoded bytes.
std::optional<std::vector<std::uint8_t>> Refuse(int& outLength, const char* why)
{
    outLength = 0;
    std::fprintf(stderr, "%s\n", why);
    return std::nullopt;
}

}  // namespace

std::string base64(int& outLength, const std::uint8_t* data, size_t size)
{
    std::string text;
    // A null pointer counts as no bytes whatever the size says, so nothing below reads through it.
    if (data == nullptr) {
        size = 0;
    }
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const unsigned group = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8) | data[i + 2];
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += Alphabet[(group >> 6) & 63];
        text += Alphabet[group & 63];
    }
    // One byte left over fills two characters, the second ending in four zero bits: 77 gives
    // "TQ==".
    if (size - i == 1) {
        const unsigned group = unsigned(data[i]) << 16;
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += "==";
    } else if (size - i == 2) {
        const unsigned group = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8);
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += Alphabet[(group >> 6) & 63];
        text += '=';
    }
    outLength = static_cast<int>(text.size());
    return text;
}

std::optional<std::vector<std::uint8_t>> unbase64(std::string_view text, int& outLength)
{
    if (text.size() < 2) {
        return Refuse(outLength, "ERROR: You passed an invalid base64 string (too short). You get NULL back.");
    }
    if (text.size() % 4 != 0) {
        return Refuse(outLength, "ERROR: base64 text whose length is not a multiple of 4. You get NULL back.");
    }
    size_t padding = 0;
    // Stops at two, so a third '=' fails the alphabet check below, as in "A===".
    while (padding < 2 && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    for (size_t i = 0; i + padding < text.size(); ++i) {
        if (ValueOf(text[i]) < 0) {
            return Refuse(outLength, "ERROR: base64 text with a character outside the alphabet. You get NULL back.");
        }
    }
    const size_t size = text.size() / 4 * 3 - padding;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    for (size_t i = 0; i < text.size(); i += 4) {
        unsigned group = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int v = ValueOf(text[i + k]);
            // Padding goes in as six zero bits, which keeps the real bits in their places.
            group = (group << 6) | static_cast<unsigned>(v < 0 ? 0 : v);
        }
        const std::uint8_t three[3] = {static_cast<std::uint8_t>(group >> 16), static_cast<std::uint8_t>(group >> 8),
                                       static_cast<std::uint8_t>(group)};
        for (const std::uint8_t b : three) {
            // Drops the bytes that padding made: "TQ==" yields 77, 0, 0, and a size of 1 keeps the
            // 77.
            if (bytes.size() < size) {
                bytes.push_back(b);
            }
        }
    }
    outLength = static_cast<int>(bytes.size());
    return bytes;
}

}  // namespace pages::model
