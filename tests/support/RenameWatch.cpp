#include "tests/support/RenameWatch.h"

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

std::vector<std::shared_ptr<RenameWatch::Steps>>& Watches()
{
    static std::vector<std::shared_ptr<RenameWatch::Steps>> watches;
    return watches;
}

// The watches alive now, taken under the lock and called outside it, so that a watch may rename
// entries itself or end a watch.
std::vector<std::shared_ptr<RenameWatch::Steps>> RenameWatchesNow()
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    return Watches();
}

}  // namespace

RenameWatch::RenameWatch(Before before, After after)
    : m_steps(std::make_shared<Steps>(Steps{std::move(before), std::move(after)}))
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    Watches().push_back(m_steps);
}

RenameWatch::~RenameWatch()
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    auto& watches = Watches();
    watches.erase(std::remove(watches.begin(), watches.end(), m_steps), watches.end());
}

}  // namespace testsupport

extern "C" int __real_renameat(int oldFolder, const char* oldName, int newFolder, const char* newName);
extern "C" int __wrap_renameat(int oldFolder, const char* oldName, int newFolder, const char* newName)
{
    for (const auto& watch : testsupport::RenameWatchesNow()) {
        if (watch->before) {
            watch->before(oldFolder, oldName, newFolder, newName);
        }
    }
    const int renamed = __real_renameat(oldFolder, oldName, newFolder, newName);
    if (renamed == 0) {
        const int error = errno;
        for (const auto& watch : testsupport::RenameWatchesNow()) {
            if (watch->after) {
                watch->after(oldFolder, oldName, newFolder, newName);
            }
        }
        errno = error;
    }
    return renamed;
}
