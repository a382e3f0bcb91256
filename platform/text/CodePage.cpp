#include "platform/text/CodePage.h"

#include <iconv.h>
#include <langinfo.h>
#include <cerrno>
#include <cstdint>

namespace platform::text {

namespace {

// Every conversion decodes into UTF-32 first and encodes from there, so that an invalid
// input sequence (decoding) and a character the target lacks (encoding) are told apart.
constexpr const char* kPivot = "UTF-32LE";
constexpr const char* kUtf16 = "UTF-16LE";
constexpr const char* kUtf8 = "UTF-8";
constexpr char32_t kReplacement = 0xFFFD;

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [in, in + left) as it can, appending to out, and advances in and
    // left. Returns 0 when all was converted, otherwise the errno that stopped it. A null
    // in flushes the shift state of a stateful target.
    int Run(const char*& in, std::size_t& left, std::string& out)
    {
        char buffer[4096];
        for (;;) {
            char* source = const_cast<char*>(in);
            char* target = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t result = iconv(cd_, in ? &source : nullptr, &left, &target, &room);
            if (in) {
                in = source;
            }
            out.append(buffer, static_cast<std::size_t>(target - buffer));
            if (result != static_cast<std::size_t>(-1)) {
                return 0;
            }
            if (errno != E2BIG) {
                return errno;
            }
        }
    }

    void Flush(std::string& out)
    {
        const char* none = nullptr;
        std::size_t zero = 0;
        Run(none, zero, out);
    }

private:
    iconv_t cd_;
};

void AppendUtf32(std::string& bytes, char32_t c)
{
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((c >> shift) & 0xFF));
    }
}

// Decodes bytes of the given character set; unit is the size of one code unit, the step
// taken over an invalid sequence.
std::u32string Decode(std::string_view bytes, const char* charset, std::size_t unit)
{
    Converter converter(kPivot, charset);
    if (!converter.valid()) {
        return {};
    }
    std::string out;
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const int error = converter.Run(in, left, out);
        if (error == 0) {
            break;
        }
        AppendUtf32(out, kReplacement);
        if (error != EILSEQ) {
            break;  // cut off at the end (EINVAL) or broken: stop here
        }
        const std::size_t skip = left < unit ? left : unit;
        in += skip;
        left -= skip;
    }
    converter.Flush(out);

    std::u32string result;
    result.reserve(out.size() / 4);
    for (std::size_t i = 0; i + 4 <= out.size(); i += 4) {
        char32_t c = 0;
        for (int b = 3; b >= 0; --b) {
            c = (c << 8) | static_cast<unsigned char>(out[i + static_cast<std::size_t>(b)]);
        }
        result.push_back(c);
    }
    return result;
}

std::string Encode(std::u32string_view text, const char* charset)
{
    Converter converter(charset, kPivot);
    if (!converter.valid()) {
        return {};
    }
    std::string input;
    input.reserve(text.size() * 4);
    for (char32_t c : text) {
        AppendUtf32(input, c);
    }

    std::string out;
    const char* in = input.data();
    std::size_t left = input.size();
    while (left > 0) {
        const int error = converter.Run(in, left, out);
        if (error == 0) {
            break;
        }
        if (error != EILSEQ || left < 4) {
            break;
        }
        // The character at in has no form in the target: put the default character instead.
        static const char question[4] = {'?', 0, 0, 0};
        const char* q = question;
        std::size_t qLeft = sizeof question;
        converter.Run(q, qLeft, out);
        in += 4;
        left -= 4;
    }
    converter.Flush(out);
    return out;
}

std::u16string BytesToUtf16(const std::string& bytes)
{
    std::u16string result;
    result.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 2 <= bytes.size(); i += 2) {
        result.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                               (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return result;
}

std::string Utf16ToBytes(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

std::u32string DecodeUtf16(std::u16string_view text)
{
    return Decode(Utf16ToBytes(text), kUtf16, 2);
}

std::u16string EncodeUtf16(std::u32string_view text)
{
    return BytesToUtf16(Encode(text, kUtf16));
}

}  // namespace

std::string AnsiCodePage()
{
    const char* codeset = nl_langinfo(CODESET);
    const std::string name = codeset ? codeset : "";
    if (name.empty() || name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII") {
        return kUtf8;
    }
    return name;
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    return EncodeUtf16(Decode(utf8, kUtf8, 1));
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    return Encode(DecodeUtf16(utf16), kUtf8);
}

std::string AnsiToUtf8(std::string_view ansi)
{
    return Encode(Decode(ansi, AnsiCodePage().c_str(), 1), kUtf8);
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    return Encode(Decode(utf8, kUtf8, 1), AnsiCodePage().c_str());
}

std::u16string AnsiToUtf16(std::string_view ansi)
{
    return CharsetToUtf16(ansi, AnsiCodePage());
}

std::string Utf16ToAnsi(std::u16string_view utf16)
{
    return Utf16ToCharset(utf16, AnsiCodePage());
}

std::u16string CharsetToUtf16(std::string_view bytes, const std::string& charset)
{
    return EncodeUtf16(Decode(bytes, charset.c_str(), 1));
}

std::string Utf16ToCharset(std::u16string_view utf16, const std::string& charset)
{
    return Encode(DecodeUtf16(utf16), charset.c_str());
}

}  // namespace platform::text
