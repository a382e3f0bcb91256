#include "tests/support/LongPath.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

std::string MakeFolderOfPathLength(const TempDataFolder& temp, std::size_t length)
{
    const std::size_t root = temp.Root().string().size();
    // Each name needs its '/', and one of at least two characters: no "." or "..".
    if (length < root + 3) {
        ADD_FAILURE() << "the temporary folder's path " << temp.Root() << " is longer than " << length - 3;
        return {};
    }
    std::string relative;
    std::size_t left = length - root;
    while (left > 0) {
        // One '/' and a name; a last piece too short for a name of its own is shared with this one.
        std::size_t name = std::min<std::size_t>(left - 1, 200);
        if (left - 1 - name > 0 && left - 1 - name < 3) {
            name -= 3;
        }
        relative += (relative.empty() ? "" : "/") + std::string(name, static_cast<char>('a' + relative.size() % 26));
        left -= name + 1;
    }
    const std::string made = temp.MakeFolder(relative);
    EXPECT_EQ(made.size(), length) << made;
    return made;
}

}  // namespace testsupport
