#include "tests/support/RenameWatch.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace testsupport {

namespace {

std::mutex& WatchesLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::shared_ptr<RenameWatch::Before>>& Watches()
{
    static std::vector<std::shared_ptr<RenameWatch::Before>> watches;
    return watches;
}

// The watches alive now, taken under the lock and called outside it, so that a watch may rename
// entries itself or end a watch.
std::vector<std::shared_ptr<RenameWatch::Before>> RenameWatchesNow()
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    return Watches();
}

}  // namespace

RenameWatch::RenameWatch(Before before) : m_before(std::make_shared<Before>(std::move(before)))
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    Watches().push_back(m_before);
}

RenameWatch::~RenameWatch()
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    auto& watches = Watches();
    watches.erase(std::remove(watches.begin(), watches.end(), m_before), watches.end());
}

}  // namespace testsupport

extern "C" int __real_renameat(int oldFolder, const char* oldName, int newFolder, const char* newName);
extern "C" int __wrap_renameat(int oldFolder, const char* oldName, int newFolder, const char* newName)
{
    for (const auto& watch : testsupport::RenameWatchesNow()) {
        (*watch)(oldFolder, oldName, newFolder, newName);
    }
    return __real_renameat(oldFolder, oldName, newFolder, newName);
}
