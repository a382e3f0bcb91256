/*
 * Keeps a process-wide list of callbacks and runs them after each successful mkdirat that the
 * linker sends to the wrapper. Constructor and destructor add and remove an entry under one lock,
 * while the wrapper calls a copy of the list.
 */
#include "tests/support/MadeFolderWatch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

namespace testsupport {

namespace {

std::mutex& WatchesLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::shared_ptr<MadeFolderWatch::Watch>>& Watches()
{
    static std::vector<std::shared_ptr<MadeFolderWatch::Watch>> watches;
    return watches;
}

// The watches alive now, taken under the lock and called outside it, so that a watch may make
// folders itself or end a watch.
std::vector<std::shared_ptr<MadeFolderWatch::Watch>> WatchesNow()
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    return Watches();
}

}  // namespace

MadeFolderWatch::MadeFolderWatch(Watch watch) : m_watch(std::make_shared<Watch>(std::move(watch)))
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    Watches().push_back(m_watch);
}

// A call already under way on another thread holds its own copy, so the callback may still run
// after this returns.
MadeFolderWatch::~MadeFolderWatch()
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    auto& watches = Watches();
    watches.erase(std::remove(watches.begin(), watches.end(), m_watch), watches.end());
}

}  // namespace testsupport

extern "C" int __real_mkdirat(int folder, const char* name, mode_t mode);
extern "C" int __wrap_mkdirat(int folder, const char* name, mode_t mode)
{
    const int made = __real_mkdirat(folder, name, mode);
    if (made != 0 || name == nullptr) {
        return made;
    }
    // The callbacks may change errno, so it is put back before the caller sees it.
    const int error = errno;
    for (const auto& watch : testsupport::WatchesNow()) {
        (*watch)(folder, name);
    }
    errno = error;
    return made;
}
