/*
 * Carries out the file steps of a save that never writes into the target directly: content goes to
 * a temporary file beside it, which is then renamed over it. Whoever makes a temporary file must
 * either rename it or discard it. CopyToBackup runs that whole sequence itself.
 */
#include "workbench/config/SaveReplacing.h"

#include "workbench/config/ProgramFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string RandomTag()
{
    static std::mt19937 generator{std::random_device{}()};
    char tag[16] = {};
    // A 32-bit value fills exactly eight hex digits, so 255 gives "000000ff".
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(generator()));
    return tag;
}

}  // namespace

std::string CreateTempFileBeside(const std::string& target)
{
    const std::string stem = FolderOf(target) + "." + BaseNameOf(target) + ".";
    constexpr int kAttempts = 64;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string candidate = stem + RandomTag() + ".tmp";
        // O_EXCL makes the call fail on an existing name, so a file returned from here is new.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            struct stat targetStat {};
            if (::stat(target.c_str(), &targetStat) == 0) {
                (void)::fchmod(fd, targetStat.st_mode & 07777);
            }
            ::close(fd);
            return candidate;
        }
        // Only a name already taken is worth another tag; a missing or read-only folder would fail
        // every time.
        if (errno != EEXIST) {
            return std::string();
        }
    }
    return std::string();
}

std::string BackupPathFor(const std::string& projectPath, const std::string& backupFolder)
{
    std::string folder = FolderOf(projectPath);
    std::error_code error;
    if (!backupFolder.empty() && fs::is_directory(backupFolder, error)) {
        folder = backupFolder;
        if (folder.back() != '/') {
            folder += '/';
        }
    }
    return folder + BaseNameOf(projectPath) + ".BAK";
}

bool CopyToBackup(const std::string& path, const std::string& backupPath)
{
    std::error_code error;
    // Comparing the paths misses two names for one file, such as a link; equivalent catches those.
    if (!fs::is_regular_file(path, error) || path == backupPath ||
        (fs::exists(backupPath, error) && fs::equivalent(path, backupPath, error))) {
        return false;
    }
    const std::string temp = CreateTempFileBeside(backupPath);
    if (temp.empty()) {
        return false;
    }
    // The temporary file already exists, empty, so without overwrite_existing the copy would be
    // refused.
    if (!fs::copy_file(path, temp, fs::copy_options::overwrite_existing, error) || error) {
        DiscardTempFile(temp);
        return false;
    }
    if (!ReplaceWithTempFile(temp, backupPath)) {
        DiscardTempFile(temp);
        return false;
    }
    return true;
}

bool ReplaceWithTempFile(const std::string& tempPath, const std::string& target)
{
    std::error_code error;
    // Both names lie in one folder, so this is a plain rename that replaces an existing target in
    // one step.
    fs::rename(tempPath, target, error);
    return !error;
}

void DiscardTempFile(const std::string& tempPath)
{
    std::error_code ignored;
    fs::remove(tempPath, ignored);
}
