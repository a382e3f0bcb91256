/*
 * Turns arbitrary bytes into a single-instance record, encodes it into a second buffer and decodes
 * that again, ending the run if a field changed on the way.
 */
#include "fuzz/harness/FuzzCheck.h"
#include "fuzz/harness/Harnesses.h"

#include "platform/instance/SingleInstance.h"

#include <algorithm>
#include <cstring>

namespace fuzzharness {

void HandOverRecordInput(const std::uint8_t* data, std::size_t size)
{
    using platform::instance::HandOverRecord;
    // What a second copy sends is read as a whole record; a short one is filled with zeros.
    std::array<std::uint8_t, HandOverRecord::kSize> bytes{};
    // Input beyond the record's size is cut off here.
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    const HandOverRecord record = HandOverRecord::Decode(bytes);
    FUZZ_CHECK(record.path.size() <= 520);
    FUZZ_CHECK(record.path.find('\0') == std::string::npos);

    std::array<std::uint8_t, HandOverRecord::kSize> again{};
    // Decoding accepts paths that encoding may refuse, but excess length is the only excuse for a
    // refusal.
    if (!record.Encode(again)) {
        FUZZ_CHECK(record.path.size() > HandOverRecord::kMaxPath);
        return;
    }
    const HandOverRecord back = HandOverRecord::Decode(again);
    FUZZ_CHECK(back.path == record.path);
    FUZZ_CHECK(back.flag == record.flag);
    FUZZ_CHECK(back.identified == record.identified);
    FUZZ_CHECK(back.device == record.device);
    FUZZ_CHECK(back.inode == record.inode);
    // A record that is not identified must carry zero for both numbers.
    FUZZ_CHECK(record.identified || (record.device == 0 && record.inode == 0));
}

}  // namespace fuzzharness
