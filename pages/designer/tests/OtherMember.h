#pragma once

// Another member of the user's team, as the tests play him: the user "nobody", who makes links and
// folders of his own in a folder the team may write. Handing them to him needs the superuser's
// rights.

#include "tests/support/AsNobody.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace pages::designer::testing {

// The link `link` to `target`, made as another member of the team makes it: owned by "nobody".
inline void PlantLinkOfAnotherMember(const std::filesystem::path& target, const std::filesystem::path& link)
{
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(target.string(), link.string(), testsupport::NobodyUid()));
}

// Another member renames the user's folder `path` away ("<path>.hers") and puts a folder of his own
// of the mode `mode` in its place, as `mv Proj Proj.hers; mkdir Proj` does in a folder the team may
// write: a folder owned by "nobody".
inline void PutFolderOfAnotherMemberInPlace(const std::filesystem::path& path, mode_t mode)
{
    ASSERT_TRUE(testsupport::PutFolderOfAnotherMemberInPlace(path.string(), mode)) << std::strerror(errno);
}

// How another member makes a folder of his own: for himself, or for the team's group (setgid).
inline constexpr mode_t kMembersFolderModes[] = {0755, 02775};

// A folder's mode as `ls` users write it ("0755").
inline std::string ModeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
    return text;
}

}  // namespace pages::designer::testing
