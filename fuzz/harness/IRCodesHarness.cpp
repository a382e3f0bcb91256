// Gorvath: its infrared device file and the chunks its learner sends.

#include "fuzz/harness/FuzzCheck.h"
#include "fuzz/harness/Harnesses.h"
#include "fuzz/harness/QuietPrograms.h"

#include "ircodes/model/IRDeviceFile.h"
#include "ircodes/model/LearnerConstants.h"
#include "ircodes/model/LearnerProtocol.h"

#include <string>

namespace fuzzharness {

// Only the two saves are compared, never the input, so the reader is free to accept a file that a
// save would lay out differently. Whatever could be read must also be savable.
void IRDeviceInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& folder = ScratchFolder();
    const std::string path = folder + "Device.cir";
    PutFile(path, data, size);
    ircodes::model::IRDevice device;
    if (ircodes::model::ReadIRDevice(path, device) != ircodes::model::IRReadResult::Read) {
        return;
    }
    FUZZ_CHECK(ircodes::model::SaveIRDevice(folder + "Saved.cir", device));
    ircodes::model::IRDevice again;
    FUZZ_CHECK(ircodes::model::ReadIRDevice(folder + "Saved.cir", again) == ircodes::model::IRReadResult::Read);
    FUZZ_CHECK(ircodes::model::SaveIRDevice(folder + "SavedAgain.cir", again));
    FUZZ_CHECK(GetFile(folder + "Saved.cir") == GetFile(folder + "SavedAgain.cir"));
}

void LearnerChunkInput(const std::uint8_t* data, std::size_t size)
{
    using ircodes::model::LearnerReplyKind;
    const LearnerReplyKind kind = ircodes::model::ClassifyChunk(data, size);
    // The size is tested before the first byte is touched, so an empty chunk reads nothing.
    if (size == 1) {
        FUZZ_CHECK(kind == (data[0] == ircodes::model::kConnectedByte ? LearnerReplyKind::Connected
                                                                      : LearnerReplyKind::OtherSingleByte));
    }
    if (kind != LearnerReplyKind::LearnedCode) {
        return;
    }
    // The size comes first in the condition to keep both byte reads inside the chunk.
    FUZZ_CHECK(size >= 2 && data[0] == 0x1B && data[1] == 'C');
    const ircodes::model::LearnedFrame frame = ircodes::model::ChkSumOfIR(data, size);
    // Four digits a word, never more words than the chunk holds.
    FUZZ_CHECK(frame.Data.size() % 4 == 0);
    // Four digits stand for a word of two bytes: a chunk of 6 bytes allows at most 12 digits, as
    // 12 / 4 * 2 = 6.
    FUZZ_CHECK(frame.Data.size() / 4 * 2 <= size);
    if (frame.Complete) {
        FUZZ_CHECK(frame.Count >= 0 && frame.Count <= ircodes::model::kMaxLearnedWords);
        // A count of 3 needs exactly 12 digits. The check above has already ruled out a negative
        // count, which the cast would turn into a huge one.
        FUZZ_CHECK(frame.Data.size() == static_cast<std::size_t>(frame.Count) * 4);
    }
}

}  // namespace fuzzharness
