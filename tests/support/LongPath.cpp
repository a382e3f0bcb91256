/*
 * Builds long folder trees under a temporary folder. One function reaches an exact path length by
 * cutting it into names and has the whole chain made by path. The class goes deeper than a path
 * can name, so it makes and opens each folder relative to the one above. It keeps a descriptor for
 * each level, and its destructor climbs back up through them.
 */
#include "tests/support/LongPath.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
        // One or two characters would remain, too few for a '/' and a two-letter name, so three
        // are passed on. With 203 left, a name of 200 would leave 2; it becomes 197, and the 5
        // then left make a name of 4.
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

DeepFolder::DeepFolder(const TempDataFolder& temp, std::size_t longerThan) : m_path(temp.Root().string())
{
    const int root = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        ADD_FAILURE() << "cannot open " << m_path << ": " << std::strerror(errno);
        return;
    }
    m_fds.push_back(root);
    // Each step adds 201 characters, so the path may overshoot: a root of 20 and a bound of 4096
    // give 21 steps and a path of 4241.
    while (m_path.size() <= longerThan) {
        const std::string name(200, static_cast<char>('a' + m_names.size() % 26));
        if (::mkdirat(m_fds.back(), name.c_str(), 0755) != 0) {
            ADD_FAILURE() << "cannot make a folder in " << m_path << ": " << std::strerror(errno);
            return;
        }
        m_names.push_back(name);
        const int inner = ::openat(m_fds.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) {
            ADD_FAILURE() << "cannot open a folder in " << m_path << ": " << std::strerror(errno);
            return;
        }
        m_fds.push_back(inner);
        m_path += "/" + name;
    }
}

DeepFolder::~DeepFolder()
{
    // From the deepest folder up, each emptied of what a test left in it and removed from the
    // folder above it.
    for (std::size_t level = m_fds.size(); level-- > 1;) {
        // closedir also closes the descriptor behind the listing, so it gets a duplicate; the held
        // one is still needed for the removals.
        if (DIR* listing = ::fdopendir(::dup(m_fds[level]))) {
            std::vector<std::string> names;
            while (const dirent* entry = ::readdir(listing)) {
                const std::string name = entry->d_name;
                if (name != "." && name != ".." && (level >= m_names.size() || name != m_names[level])) {
                    names.push_back(name);
                }
            }
            ::closedir(listing);
            for (const std::string& name : names) {
                if (::unlinkat(m_fds[level], name.c_str(), 0) != 0) {
                    ::unlinkat(m_fds[level], name.c_str(), AT_REMOVEDIR);
                }
            }
        }
        ::unlinkat(m_fds[level - 1], m_names[level - 1].c_str(), AT_REMOVEDIR);
    }
    // Closed last, because each folder is removed through the descriptor of the one above it.
    for (const int fd : m_fds) {
        ::close(fd);
    }
}

}  // namespace testsupport
