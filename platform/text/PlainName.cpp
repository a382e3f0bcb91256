#include "platform/text/PlainName.h"

#include <algorithm>

namespace platform::text {

bool IsPlainIRUID(const std::string& irid)
{
    // Long enough for any identifier the code manager makes, short enough for a file name.
    constexpr std::size_t kMaxLength = 200;
    return !irid.empty() && irid.size() <= kMaxLength && std::all_of(irid.begin(), irid.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

}  // namespace platform::text
