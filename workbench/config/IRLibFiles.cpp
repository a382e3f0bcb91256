#include "workbench/config/IRLibFiles.h"

#include "workbench/config/ProgramFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

std::string IRModulePath(const std::string& irid)
{
    if (!IsPlainIRUID(irid)) {
        return std::string();
    }
    return ProgramFolder() + "IRModules/IRModule" + irid + ".irc";
}

namespace {

// How many locks this program holds now: only the outermost takes and frees the folder's lock.
int g_LockDepth = 0;

}  // namespace

TIRLibraryLock::TIRLibraryLock()
{
    if (g_LockDepth++ > 0) {
        return;
    }
    m_Fd = ::open(DataFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_Fd < 0) {
        return;
    }
    while (::flock(m_Fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

TIRLibraryLock::~TIRLibraryLock()
{
    --g_LockDepth;
    if (m_Fd >= 0) {
        ::close(m_Fd);  // frees the lock
    }
}
