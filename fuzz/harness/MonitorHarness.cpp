// Seldrun: the text it shows of what it receives, its stored link settings record and its
// settings file.

#include "fuzz/harness/FuzzCheck.h"
#include "fuzz/harness/Harnesses.h"
#include "fuzz/harness/QuietPrograms.h"

#include "monitor/link/CommDCB.h"
#include "monitor/ui/CSeldrunApp.h"
#include "monitor/ui/MonitorText.h"
#include "platform/ini/SettingsStore.h"
#include "platform/text/CodePage.h"

#include <cstring>
#include <string>
#include <vector>

namespace fuzzharness {

namespace {

// The values the monitor reads at start-up, in its order and with its defaults.
struct SeldrunValues {
    std::string userPath, sysPath, touchPath, remoteHost, portPath;
    std::vector<std::uint8_t> record;
    std::uint32_t maxLine = 0, changePgmBaud = 0, language = 0;

    bool operator==(const SeldrunValues&) const = default;

    static SeldrunValues Read(platform::ini::SettingsStore& store)
    {
        SeldrunValues values;
        values.language = store.ReadDword("Language", 0);
        values.userPath = store.ReadString("UserProgPath", "");
        values.sysPath = store.ReadString("SysProgPath", "");
        values.touchPath = store.ReadString("TouchProgPath", "");
        values.record = store.ReadBytes("CommDCB", monitor::ui::RecordBytes(monitor::link::CommDCB{}));
        values.remoteHost = store.ReadString("RemoteHost", "192.168.0.1");
        values.maxLine = store.ReadDword("MAXLINE", 1000);
        values.changePgmBaud = store.ReadDword("ChangePGMBaud", 1);
        values.portPath = store.ReadString("PortPath", "");
        return values;
    }
};

bool Quoted(const std::string& text)
{
    return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
}

}  // namespace

void SeldrunTextInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return;
    }
    const std::size_t batch = data[0] % 16 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    (void)monitor::ui::FormatHex(bytes, length);
    FUZZ_CHECK(monitor::ui::FormatHex(bytes, length).size() == static_cast<qsizetype>(length * 4));

    monitor::ui::TextDecoder whole;
    const QString all = whole.Decode(bytes, length);
    monitor::ui::TextDecoder split;
    QString pieces;
    for (std::size_t at = 0; at < length; at += batch) {
        pieces += split.Decode(bytes + at, std::min(batch, length - at));
        FUZZ_CHECK(split.Pending().size() <= 5);
    }
    FUZZ_CHECK(!all.contains(QLatin1Char('\r')));
    // A character or a line break split between two batches shows as it does in one, once the
    // bytes still kept back (the start of a character) are shown too.
    if (std::memchr(bytes, 0, length) == nullptr) {
        auto shown = [](QString text, const std::string& pending) {
            text += QString::fromStdString(platform::text::AnsiToUtf8(pending));
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            text.remove(QLatin1Char('\r'));
            return text;
        };
        FUZZ_CHECK(shown(pieces, split.Pending()) == shown(all, whole.Pending()));
    }
}

void SeldrunRecordInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    const monitor::link::CommDCB record = monitor::ui::RecordFromSettings(bytes);
    const std::vector<std::uint8_t> stored = monitor::ui::RecordBytes(record);
    FUZZ_CHECK(stored.size() == 28);
    FUZZ_CHECK(monitor::ui::RecordBytes(monitor::ui::RecordFromSettings(stored)) == stored);
    if (stored != bytes) {
        // Not taken: the default record.
        FUZZ_CHECK(stored == monitor::ui::RecordBytes(monitor::link::CommDCB{}));
    }
}

void SeldrunIniInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = ScratchFolder() + "Seldrun.ini";
    PutFile(path, data, size);
    platform::ini::SettingsStore store(path, monitor::ui::kSettingsSection);
    const SeldrunValues first = SeldrunValues::Read(store);
    (void)monitor::ui::RecordFromSettings(first.record);
    // A value that was missing was written with its default: the next start reads the same.
    FUZZ_CHECK(SeldrunValues::Read(store) == first);

    // Written back as the monitor writes them at the end, and read again.
    bool written =
        store.WriteString("UserProgPath", first.userPath) && store.WriteString("SysProgPath", first.sysPath) &&
        store.WriteString("TouchProgPath", first.touchPath) && store.WriteString("RemoteHost", first.remoteHost) &&
        store.WriteBytes("CommDCB", first.record) && store.WriteDword("MAXLINE", first.maxLine) &&
        store.WriteDword("ChangePGMBaud", first.changePgmBaud) && store.WriteString("PortPath", first.portPath);
    if (!written) {
        return;
    }
    SeldrunValues second = SeldrunValues::Read(store);
    // A text read with one pair of quotes around it loses them on every read (as the profile
    // functions do); only such a text may differ.
    for (auto [before, after] : {std::pair{&first.userPath, &second.userPath},
                                 {&first.sysPath, &second.sysPath},
                                 {&first.touchPath, &second.touchPath},
                                 {&first.remoteHost, &second.remoteHost},
                                 {&first.portPath, &second.portPath}}) {
        if (Quoted(*before)) {
            *after = *before;
        }
    }
    FUZZ_CHECK(second == first);
}

}  // namespace fuzzharness
