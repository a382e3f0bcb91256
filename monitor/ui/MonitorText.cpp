#include "monitor/ui/MonitorText.h"

#include "monitor/link/RateTable.h"
#include "platform/text/CodePage.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace monitor::ui {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

bool EndsWithReplacement(const std::string& utf8)
{
    return utf8.size() >= 3 && utf8.compare(utf8.size() - 3, 3, kReplacement) == 0;
}

// The text of converted bytes, with its line breaks. Every character shows, U+FEFF too: the
// bytes EF BB BF are a character of the stream, not a signature to pass over where a batch
// happens to begin.
QString LineBreaks(const std::string& utf8)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.remove(QLatin1Char('\r'));
    return text;
}

}  // namespace

std::string WithFileAndReason(const std::string& text, const std::string& file, const std::string& reason)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? file : reason;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString FormatHex(const char* data, std::size_t length)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(static_cast<qsizetype>(length * 4));
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        text.append(QLatin1Char(digits[byte >> 4]));
        text.append(QLatin1Char(digits[byte & 0x0F]));
        text.append(QLatin1String("  "));
    }
    return text;
}

QString TextDecoder::Decode(const char* data, std::size_t length)
{
    const char* nul = length > 0 ? static_cast<const char*>(std::memchr(data, 0, length)) : nullptr;
    const std::size_t shown = nul != nullptr ? static_cast<std::size_t>(nul - data) : length;
    std::string bytes = m_pending;
    if (shown > 0) {
        bytes.append(data, shown);
    }
    m_pending.clear();
    std::string utf8 = platform::text::AnsiToUtf8(bytes);
    if (nul == nullptr && EndsWithReplacement(utf8)) {
        // Keep back the shortest tail (at most 5 bytes: the converter takes F8 to FD as the
        // starts of 5- and 6-byte UTF-8 sequences) that alone made the last replacement: the
        // start of a character whose other bytes come with the next batch. The rest is
        // converted as followed by a byte that continues no character (a line feed), as it is
        // in the stream, so that bytes before the tail that are no character show as they
        // would in one batch.
        const std::string rest = utf8.substr(0, utf8.size() - 3);
        for (std::size_t keep = 1; keep <= std::min<std::size_t>(5, bytes.size()); ++keep) {
            const std::string head = platform::text::AnsiToUtf8(bytes.substr(0, bytes.size() - keep) + '\n');
            if (head.size() == rest.size() + 1 && head.back() == '\n' && head.starts_with(rest)) {
                m_pending = bytes.substr(bytes.size() - keep);
                utf8 = rest;
                break;
            }
        }
    }
    return LineBreaks(utf8);
}

monitor::link::CommDCB RecordFromSettings(const std::vector<std::uint8_t>& bytes)
{
    monitor::link::CommDCB record;
    monitor::link::CommDCB stored;
    if (!stored.Decode(bytes.data(), bytes.size())) {
        return record;
    }
    const bool good =
        stored.DCBlength == monitor::link::CommDCB::kSize &&
        (stored.LinkType == monitor::link::kLinkSerial || stored.LinkType == monitor::link::kLinkNetwork) &&
        monitor::link::RateIndex(stored.BaudRate) >= 0 && stored.ByteSize >= 5 && stored.ByteSize <= 8 &&
        stored.Port >= 1;
    return good ? stored : record;
}

std::vector<std::uint8_t> RecordBytes(const monitor::link::CommDCB& record)
{
    const auto bytes = record.Encode();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace monitor::ui
