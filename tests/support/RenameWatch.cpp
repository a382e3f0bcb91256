/*
 * Keeps two process-wide lists of callbacks, one run before and one run after a rename that goes
 * through the wrapped renameat. A watch object adds its callback on construction and takes it out
 * on destruction. One mutex guards both lists, but each pass works on a copy, which lets callbacks
 * change the lists.
 */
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

std::vector<std::shared_ptr<RenameWatch::Before>>& Watches()
{
    static std::vector<std::shared_ptr<RenameWatch::Before>> watches;
    return watches;
}

std::vector<std::shared_ptr<AfterRenameWatch::After>>& AfterWatches()
{
    static std::vector<std::shared_ptr<AfterRenameWatch::After>> watches;
    return watches;
}

// The watches alive now, taken under the lock and called outside it, so that a watch may rename
// entries itself or end a watch.
std::vector<std::shared_ptr<RenameWatch::Before>> RenameWatchesNow()
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    return Watches();
}

std::vector<std::shared_ptr<AfterRenameWatch::After>> AfterRenameWatchesNow()
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    return AfterWatches();
}

// Finds the watch by pointer, so two watches made from equal functions stay apart and ending one
// leaves the other.
template <typename Watch>
void Forget(std::vector<std::shared_ptr<Watch>>& watches, const std::shared_ptr<Watch>& watch)
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    watches.erase(std::remove(watches.begin(), watches.end(), watch), watches.end());
}

}  // namespace

RenameWatch::RenameWatch(Before before) : m_before(std::make_shared<Before>(std::move(before)))
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    Watches().push_back(m_before);
}

RenameWatch::~RenameWatch()
{
    Forget(Watches(), m_before);
}

AfterRenameWatch::AfterRenameWatch(After after) : m_after(std::make_shared<After>(std::move(after)))
{
    const std::lock_guard<std::mutex> hold(WatchesLock());
    AfterWatches().push_back(m_after);
}

AfterRenameWatch::~AfterRenameWatch()
{
    Forget(AfterWatches(), m_after);
}

}  // namespace testsupport

extern "C" int __real_renameat(int oldFolder, const char* oldName, int newFolder, const char* newName);
extern "C" int __wrap_renameat(int oldFolder, const char* oldName, int newFolder, const char* newName)
{
    // The copied shared pointers keep a callback alive through this pass even if another one ends
    // its watch. A callback that renames through this wrapper enters it again and has to stop its
    // own recursion.
    for (const auto& watch : testsupport::RenameWatchesNow()) {
        (*watch)(oldFolder, oldName, newFolder, newName);
    }
    const int renamed = __real_renameat(oldFolder, oldName, newFolder, newName);
    if (renamed == 0) {
        // Callbacks may overwrite errno. A failed rename skips them, so its errno reaches the
        // caller untouched.
        const int error = errno;
        for (const auto& watch : testsupport::AfterRenameWatchesNow()) {
            (*watch)(oldFolder, oldName, newFolder, newName);
        }
        errno = error;
    }
    return renamed;
}
