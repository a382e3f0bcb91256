#include "workbench/config/IRLibFiles.h"

#include "workbench/config/ProgramFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace {

constexpr std::string_view kModulePrefix = "IRModule";
constexpr std::string_view kModuleExtension = ".irc";

}  // namespace

std::string IRModulePath(const std::string& irid)
{
    if (!IsPlainIRUID(irid)) {
        return std::string();
    }
    return IRModuleFolder() + std::string(kModulePrefix) + irid + std::string(kModuleExtension);
}

std::string IRModuleFolder()
{
    return ProgramFolder() + "IRModules/";
}

bool IsIRModuleFileName(std::string_view name)
{
    if (!name.starts_with(kModulePrefix) || !name.ends_with(kModuleExtension)) {
        return false;
    }
    name.remove_prefix(kModulePrefix.size());
    name.remove_suffix(kModuleExtension.size());
    return IsPlainIRUID(std::string(name));
}

namespace {

// How many locks this program holds now: only the outermost takes and frees the folder's lock.
int g_LockDepth = 0;

// Whether "maj:min:inode" (as the kernel's lock table writes a file: device numbers in hex, the
// inode in decimal) names the file.
bool NamesFile(const std::string& text, const struct stat& file)
{
    unsigned int major = 0;
    unsigned int minor = 0;
    unsigned long long inode = 0;
    char colon1 = 0;
    char colon2 = 0;
    std::istringstream in(text);
    in >> std::hex >> major >> colon1 >> minor >> colon2 >> std::dec >> inode;
    return in && colon1 == ':' && colon2 == ':' && major == ::major(file.st_dev) && minor == ::minor(file.st_dev) &&
           inode == static_cast<unsigned long long>(file.st_ino);
}

}  // namespace

std::string IRLibraryLockHolder(const std::string& folder)
{
    struct stat file {};
    if (::stat(folder.c_str(), &file) != 0) {
        return std::string();
    }
    // The kernel's table of the locks held now: "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF";
    // a request still waiting has "->" before its kind.
    std::ifstream locks("/proc/locks");
    if (!locks) {
        return "another Quendral";
    }
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number;
        std::string kind;
        std::string mode;
        std::string access;
        std::string pid;
        std::string where;
        fields >> number >> kind;
        if (kind != "FLOCK") {
            continue;  // a waiting request, or a lock of another kind
        }
        fields >> mode >> access >> pid >> where;
        if (fields && NamesFile(where, file)) {
            return pid.find_first_not_of("0123456789") == std::string::npos && pid != "0"
                       ? "another Quendral (process " + pid + ")"
                       : "another Quendral";
        }
    }
    return "another Quendral";
}

TIRLibraryLock::TIRLibraryLock(const TIRLibraryLockWaiter& waiter)
{
    if (g_LockDepth > 0) {
        ++g_LockDepth;
        m_Held = true;
        return;
    }
    const std::string folder = DataFolder();
    m_Fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_Fd >= 0) {
        const auto tryTake = [this] {
            int result = 0;
            while ((result = ::flock(m_Fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
            }
            return result == 0;
        };
        if (!tryTake()) {
            // Another Quendral is changing the libraries: the window says so and lets the user
            // give up; without a window this waits until the other one is done.
            m_Holder = IRLibraryLockHolder(folder);
            if (m_Holder.empty()) {
                m_Holder = "another Quendral";  // gone since the first try: the next one takes it
            }
            if (waiter) {
                if (!waiter(m_Holder, tryTake)) {
                    ::close(m_Fd);
                    m_Fd = -1;
                    return;
                }
            } else {
                while (::flock(m_Fd, LOCK_EX) != 0 && errno == EINTR) {
                }
            }
        }
    }
    ++g_LockDepth;
    m_Held = true;
}

TIRLibraryLock::~TIRLibraryLock()
{
    if (!m_Held) {
        return;
    }
    --g_LockDepth;
    if (m_Fd >= 0) {
        ::close(m_Fd);  // frees the lock
    }
}
