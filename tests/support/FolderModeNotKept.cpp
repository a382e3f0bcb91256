/*
 * Imitates file systems that drop modes by standing in for the program's fchmod and fstatfs at
 * link time. A living object publishes its State through a global pointer. The wrappers fetch that
 * state, turn the descriptor into a path and act only below the state's root; other calls go on to
 * the real function. New folders take another way: MadeFolderWatch calls back and the folder gets
 * the shown mode. FolderModeNotKept and FileModeNotKept have separate states, so one of each can
 * be active together.
 */
#include "tests/support/FolderModeNotKept.h"

#include "tests/support/MadeFolderWatch.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>

namespace testsupport {

struct FolderModeNotKept::State {
    std::string root;  // with a final '/'
    mode_t shown = 0775;
    bool chmodFails = false;
    bool chmodKept = false;
    // Atomic, because the counters are raised without holding g_lock.
    std::atomic<int> made{0};
    std::atomic<int> chmods{0};
};

struct FileModeNotKept::State {
    std::string root;  // with a final '/'
    int error = ENOSYS;
    std::atomic<int> refused{0};
};

namespace {

// Guards the two pointers below, not the states they point to.
std::mutex g_lock;
std::shared_ptr<FolderModeNotKept::State> g_active;
std::shared_ptr<FileModeNotKept::State> g_files;

// Returns a shared copy, so a call already under way keeps its state alive even if the object is
// destroyed meanwhile.
std::shared_ptr<FolderModeNotKept::State> Active()
{
    const std::lock_guard<std::mutex> hold(g_lock);
    return g_active;
}

std::shared_ptr<FileModeNotKept::State> ActiveForFiles()
{
    const std::lock_guard<std::mutex> hold(g_lock);
    return g_files;
}

// The path the descriptor `fd` (or, with `name`, the entry `name` in the folder `fd`) stands for.
std::string PathOf(int fd, const char* name = nullptr)
{
    std::error_code error;
    std::filesystem::path path = fd == AT_FDCWD
                                     ? std::filesystem::current_path(error)
                                     : std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    if (name != nullptr) {
        // An absolute name does not depend on the folder descriptor, just as in the *at system
        // calls.
        path = name[0] == '/' ? std::filesystem::path(name) : path / name;
    }
    return path.lexically_normal().string();
}

template <class State>
bool Below(const State& state, const std::string& path)
{
    // The final slash matters: root "/tmp/a/" matches "/tmp/a/x" but neither "/tmp/ab" nor
    // "/tmp/a" itself.
    return path.starts_with(state.root);
}

}  // namespace

FolderModeNotKept::FolderModeNotKept(std::filesystem::path root, mode_t shown, bool chmodFails, bool chmodKept)
    : m_state(std::make_shared<State>())
{
    // Joining with an empty path adds the final slash that Below relies on.
    m_state->root = (std::filesystem::absolute(root).lexically_normal() / "").string();
    m_state->shown = shown;
    m_state->chmodFails = chmodFails;
    m_state->chmodKept = chmodKept;
    {
        const std::lock_guard<std::mutex> hold(g_lock);
        g_active = m_state;
    }
    m_watch = std::make_unique<MadeFolderWatch>([](int folder, const char* name) {
        const auto state = Active();
        if (!state || !Below(*state, PathOf(folder, name))) {
            return;
        }
        // Reads the new folder's mode for its inherited set-group-ID bit: shown 0775 with that bit
        // set becomes 02775. The change uses fchmodat, which does not pass through the fchmod
        // wrapper and so is not counted.
        struct stat made {};
        if (::fstatat(folder, name, &made, AT_SYMLINK_NOFOLLOW) == 0) {
            ++state->made;
            ::fchmodat(folder, name, state->shown | (made.st_mode & S_ISGID), 0);
        }
    });
}

FolderModeNotKept::~FolderModeNotKept()
{
    // The watch goes first, while its callback can still find the state.
    m_watch.reset();
    const std::lock_guard<std::mutex> hold(g_lock);
    // Leaves the pointer alone if a later object has replaced it.
    if (g_active == m_state) {
        g_active = nullptr;
    }
}

int FolderModeNotKept::FoldersMade() const
{
    return m_state->made;
}

int FolderModeNotKept::ChmodsRefused() const
{
    return m_state->chmods;
}

FileModeNotKept::FileModeNotKept(std::filesystem::path root, int error) : m_state(std::make_shared<State>())
{
    m_state->root = (std::filesystem::absolute(root).lexically_normal() / "").string();
    m_state->error = error;
    const std::lock_guard<std::mutex> hold(g_lock);
    g_files = m_state;
}

FileModeNotKept::~FileModeNotKept()
{
    const std::lock_guard<std::mutex> hold(g_lock);
    if (g_files == m_state) {
        g_files = nullptr;
    }
}

int FileModeNotKept::ChmodsRefused() const
{
    return m_state->refused;
}

}  // namespace testsupport

extern "C" int __real_fchmod(int fd, mode_t mode);
// With the linker's wrap option, the program's calls to fchmod arrive here and __real_fchmod
// reaches the library's own.
extern "C" int __wrap_fchmod(int fd, mode_t mode)
{
    struct stat status {};
    if (const auto state = testsupport::Active(); state && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) &&
                                                  testsupport::Below(*state, testsupport::PathOf(fd))) {
        // Counted before the cases part, so a chmod that is carried out counts as well.
        ++state->chmods;
        if (state->chmodKept) {
            return __real_fchmod(fd, mode);
        }
        if (state->chmodFails) {
            errno = EPERM;
            return -1;
        }
        return 0;
    }
    if (const auto files = testsupport::ActiveForFiles(); files && ::fstat(fd, &status) == 0 &&
                                                          S_ISREG(status.st_mode) &&
                                                          testsupport::Below(*files, testsupport::PathOf(fd))) {
        ++files->refused;
        errno = files->error;
        return -1;
    }
    return __real_fchmod(fd, mode);
}

// Such a share is no local file system of Unix modes: a folder below `root` is shown on a FUSE mount
// (a bindfs view with "--perms"), so that the program judges the file system by a probe folder.
extern "C" int __real_fstatfs(int fd, struct statfs* status);
// The real call fills in everything and only the type is replaced. The added slash makes the root
// folder itself match, unlike in __wrap_fchmod.
extern "C" int __wrap_fstatfs(int fd, struct statfs* status)
{
    const int result = __real_fstatfs(fd, status);
    if (const auto state = testsupport::Active();
        result == 0 && state && testsupport::Below(*state, testsupport::PathOf(fd) + "/")) {
        status->f_type = FUSE_SUPER_MAGIC;
    }
    return result;
}
