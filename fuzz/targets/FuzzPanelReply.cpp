// libFuzzer entry: see fuzz/harness/Harnesses.h.
#include "fuzz/harness/Harnesses.h"

// Returns 0 for every input; a broken property ends the process instead.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzharness::PanelReplyInput(data, size);
    return 0;
}
