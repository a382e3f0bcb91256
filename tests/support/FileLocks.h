#pragma once

// Whole-file locks (flock) as another program holds them, and a look at the kernel's lock table,
// for tests in which two writers meet on one lock.

#include <string>

namespace testsupport {

// Holds an exclusive lock on a file or a folder until Release or the end of its life, as another
// program's write would; the lock is expected to be free when it is made.
class HeldLock {
public:
    explicit HeldLock(const std::string& path);
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock();
    void Release();

private:
    int m_fd = -1;
};

// Whether a lock request on the file (or folder) waits now: the kernel's lock table lists a waiting
// request as "-> FLOCK ... <device>:<inode> ...".
bool SomeoneWaitsToLock(const std::string& path);

// Whether another program holds an exclusive lock on the folder now (as a running save does): a
// lock request that may not wait is refused. A folder that cannot be opened counts as not held.
bool LockHeldByOther(const std::string& folder);

// The folder a run killed while it held a HeldTempFolder leaves behind: made, marked and then
// let go without being removed (a child process makes it and ends at once). `pattern` is a path
// ending in "XXXXXX"; the folder's path is returned.
std::string FolderAKilledRunLeft(const std::string& pattern);

}  // namespace testsupport
