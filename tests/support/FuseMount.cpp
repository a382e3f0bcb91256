/*
 * Gives a test a real FUSE mount by running bindfs or fusefat on a fresh temporary folder, keeping
 * a reason for the test to show when a step fails. The constructor checks what is needed, makes
 * the source and the mount point, and builds one argument list that Mount() uses again at each
 * remount. A remount unmounts, waits until no process is seen holding the source, runs an optional
 * callback and mounts again. Device numbers from stat tell a mounted view from a plain folder, and
 * one mount from the next.
 */
#include "tests/support/FuseMount.h"

#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace testsupport {

namespace {

// Whether some folder of PATH holds the program `name`.
bool OnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        // A last entry has no ':' after it, and min turns npos into the text's length. For
        // "/usr/bin:/bin" the parts are 0 to 8 and 9 to 13; start then becomes 14, past the size
        // of 13, and the loop ends.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        if (::access((folders.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Writes an empty FAT12 file system of a 1.44 MB floppy disk (as mkfs.fat makes it) to `path`.
bool WriteFatImage(const std::string& path)
{
    constexpr std::size_t kSectors = 2880;
    constexpr std::size_t kSectorSize = 512;
    constexpr std::size_t kFatSectors = 9;
    // 2880 sectors of 512 bytes are 1,474,560 bytes. Sector 0 is the boot sector, the two FATs
    // take sectors 1 to 18, and the root folder's 224 entries of 32 bytes take the next 14, which
    // leaves 2847 clusters of one sector, within FAT12's limit. The zeros already stand for an
    // empty root folder and free clusters.
    std::string image(kSectors * kSectorSize, '\0');
    // FAT stores numbers low byte first, and writing byte by byte keeps that on any host: 2880 is
    // 0x0B40 and goes in as 40, 0B.
    const auto put16 = [&image](std::size_t at, std::uint16_t value) {
        image[at] = static_cast<char>(value & 0xFF);
        image[at + 1] = static_cast<char>(value >> 8);
    };
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        put16(at, static_cast<std::uint16_t>(value & 0xFFFF));
        put16(at + 2, static_cast<std::uint16_t>(value >> 16));
    };
    image.replace(0, 3, "\xEB\x3C\x90");
    // Each text put in with replace is exactly as long as the range it replaces; another length
    // would shift all the bytes after it.
    image.replace(3, 8, "MSWIN4.1");
    put16(11, kSectorSize);  // bytes a sector
    image[13] = 1;           // sectors a cluster
    put16(14, 1);            // reserved sectors
    image[16] = 2;           // FATs
    put16(17, 224);          // root folder entries
    put16(19, kSectors);     // sectors
    image[21] = '\xF0';      // media
    put16(22, kFatSectors);  // sectors a FAT
    put16(24, 18);           // sectors a track
    put16(26, 2);            // heads
    image[38] = 0x29;        // extended boot signature
    put32(39, 0x51D0CAFE);   // volume serial
    image.replace(43, 11, "NO NAME    ");
    image.replace(54, 8, "FAT12   ");
    image[510] = '\x55';
    image[511] = '\xAA';
    for (std::size_t fat = 0; fat < 2; ++fat) {
        // The FATs begin at bytes 512 and 5120. These three bytes pack the two reserved 12-bit
        // entries, 0xFF0 (the media byte with its high bits set) and 0xFFF.
        image.replace((1 + fat * kFatSectors) * kSectorSize, 3, "\xF0\xFF\xFF");
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    // Closed before the state is tested, so that a failure to flush the last bytes counts too.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

// An early return leaves m_mounted false and m_reason set. m_folder stays empty until mkdtemp has
// succeeded, which tells the destructor whether there is anything to take down.
FuseMount::FuseMount(Kind kind, const std::vector<std::string>& options) : m_kind(kind)
{
    const std::string program = kind == Bindfs ? "bindfs" : "fusefat";
    m_name = program;
    for (const std::string& option : options) {
        m_name += " " + option;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_reason = std::string("no FUSE on this machine: /dev/fuse cannot be used (") + std::strerror(errno) + ")";
        return;
    }
    if (!OnPath(program)) {
        m_reason = program + " is not installed (scripts/setup.sh installs it)";
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "suite-fuse-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so `pattern` holds the real folder's path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_reason = std::string("cannot make a folder for the mount: ") + std::strerror(errno);
        return;
    }
    m_folder = pattern;
    m_view = m_folder + "/mounted";
    const std::string shown = m_folder + (kind == Bindfs ? "/shown" : "/fat.img");
    if (::mkdir(m_view.c_str(), 0755) != 0 ||
        (kind == Bindfs ? ::mkdir(shown.c_str(), 0755) != 0 : !WriteFatImage(shown))) {
        m_reason = std::string("cannot make what is mounted: ") + std::strerror(errno);
        return;
    }
    m_shown = shown;
    // The order is program, own options, caller's options, source, mount point, for example
    // `bindfs --perms=g+rwX <folder>/shown <folder>/mounted`.
    m_arguments = {program};
    if (kind == Fat) {
        m_arguments.insert(m_arguments.end(), {"-o", "rw+"});
    }
    m_arguments.insert(m_arguments.end(), options.begin(), options.end());
    m_arguments.push_back(shown);
    m_arguments.push_back(m_view);
    m_mounted = Mount();
}

bool FuseMount::Mount()
{
    std::string why;
    const int code = RunProgram(m_arguments, why);
    if (code != 0) {
        // A negative code means the text in `why` explains the failure; a positive one is the
        // program's own exit code.
        m_reason = code < 0 ? why : m_arguments[0] + " could not mount (exit code " + std::to_string(code) + ")";
        return false;
    }
    // The program leaves once the file system is mounted: the mount point is then on a device of
    // its own.
    struct stat folder {};
    struct stat view {};
    if (::stat(m_folder.c_str(), &folder) != 0 || ::stat(m_view.c_str(), &view) != 0 || folder.st_dev == view.st_dev) {
        m_reason = m_arguments[0] + " answered success, but " + m_view + " is not mounted";
        return false;
    }
    return true;
}

void FuseMount::Unmount()
{
    if (m_mounted && ::umount2(m_view.c_str(), 0) != 0) {
        // Not the superuser, or still in use: FUSE's own tool, else taken off once no longer used.
        std::string why;
        // The gentler ways come first. MNT_DETACH and "-z" take the mount out of the tree at once
        // but let the serving program live on while something still uses it, so Remount() must
        // wait for it separately.
        if (RunProgram({"fusermount", "-u", "-q", m_view}, why) != 0 && ::umount2(m_view.c_str(), MNT_DETACH) != 0) {
            (void)RunProgram({"fusermount", "-u", "-z", "-q", m_view}, why);
        }
    }
    m_mounted = false;
}

// The clock is looked at after a probe that found the path held, so a path already free answers
// true at once. The steady clock keeps the 20 s bound unaffected by changes to the system time.
bool LetGoOf(const std::string& path)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (HeldOpenByAnyProcess(path)) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Compares the link text of each /proc/<pid>/fd entry with `path`, so `path` must be absolute and
// spelled as the kernel shows it, without symbolic links. A file open inside a folder does not
// count as the folder being open. Where an fd folder cannot be listed (another user's process, one
// that has just ended, an entry of /proc that is no process), the error code leaves the loop empty
// and the entry counts as not holding it.
bool HeldOpenByAnyProcess(const std::string& path)
{
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        std::error_code listed;
        for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", listed)) {
            std::error_code read;
            if (std::filesystem::read_symlink(fd.path(), read) == path) {
                return true;
            }
        }
    }
    return false;
}

bool FuseMount::Remount(const std::function<void()>& whileOut)
{
    if (!m_mounted) {
        return false;
    }
    Unmount();
    // The program that served the mount ends once it is unmounted; a FAT image is written back
    // until then. Waited for, up to a bound for a program that hangs.
    if (!LetGoOf(m_shown)) {
        m_reason = m_arguments[0] + " still holds " + m_shown + " 20 s after it was unmounted";
        return false;
    }
    if (whileOut) {
        // Runs after the old program has let go of the source, and before the new one opens it.
        whileOut();
    }
    m_mounted = Mount();
    return m_mounted;
}

bool FuseMount::RemountUnderAnotherNumber()
{
    struct stat before {};
    if (!m_mounted || ::stat(m_view.c_str(), &before) != 0) {
        m_reason = "not mounted";
        return false;
    }
    // Keeps making mounts until one has the number this mount had, at most 16 a round. They stay
    // in m_others, so the number remains taken when this one is mounted again and in later rounds.
    const auto takeTheNumber = [&] {
        for (int other = 0; other < 16; ++other) {
            const FuseMount& mounted = *m_others.emplace_back(std::make_unique<FuseMount>(m_kind));
            struct stat root {};
            if (mounted.Mounted() && ::stat(mounted.Root().c_str(), &root) == 0 && root.st_dev == before.st_dev) {
                return;
            }
        }
    };
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (!Remount(takeTheNumber)) {
            return false;
        }
        struct stat now {};
        // The comparison is with the number from before the first round, not with that of the
        // previous round.
        if (::stat(m_view.c_str(), &now) == 0 && now.st_dev != before.st_dev) {
            return true;
        }
    }
    m_reason = m_name + " came back under its device number every time it was mounted again";
    return false;
}

FuseMount::~FuseMount()
{
    if (m_folder.empty()) {
        return;
    }
    // Has to come before the removal, which would otherwise walk into the mounted view and could
    // not remove a mount point in use.
    Unmount();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string FuseMount::PathOf(std::string_view relative) const
{
    return relative.empty() ? m_view : m_view + "/" + std::string(relative);
}

std::vector<FuseShare> TeamShares(bool fat)
{
    std::vector<FuseShare> shares{{FuseMount::Bindfs, {}}, {FuseMount::Bindfs, {"--perms=g+rwX"}}};
    if (fat) {
        shares.push_back({FuseMount::Fat, {}});
    }
    return shares;
}

}  // namespace testsupport
