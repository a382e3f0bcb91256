// writer_bench: what a save through the atomic writer costs beyond a plain safe save of the same
// bytes, measured in the same run.
//
//   writer_bench [--runs 200,100,20] [--folder DIR]...
//
// For files of 1 KiB, 64 KiB and 4 MiB, each run saves the file again over itself in three ways,
// in turns (the order changes from run to run, so that neither way always follows the other):
// - writer: WriteFileReplacing over the existing file of the user's (its temporary file made the
//   user's alone, filled, flushed, given its final mode, renamed into place, the folder flushed,
//   the leftovers of killed saves looked for);
// - plain: open a temporary file, write, fsync, close, rename it over the file;
// - plain + folder: the same, then the folder's entry list flushed, as the writer does so that the
//   rename survives a power loss.
// It does so in a folder only the user may write (0700), and again in such a folder that carries
// a default access list naming another user (as a file manager's sharing sets it), where the
// writer takes a new file's mode from that list; a file system that keeps no access lists is
// named and skipped. Each is done in the temporary folder ($TMPDIR, else /tmp) and, where it is
// another file system, on the memory file system /dev/shm, where a flush costs nothing and the
// writer's own work shows; or in each folder given with --folder.
// Prints the minimum and the median of each and the writer's ratios to both plain ways; the exit
// status does not depend on them.

#include "platform/file/AtomicWriter.h"
#include "tests/support/TimingFigures.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#ifndef WRITER_BENCH_BUILD_TYPE
#define WRITER_BENCH_BUILD_TYPE "unknown"
#endif

namespace fs = std::filesystem;

namespace {

struct Size {
    const char* label;
    size_t bytes;
    int runs;
};

struct Options {
    std::vector<Size> sizes{{"1 KiB", 1024, 200}, {"64 KiB", 64 * 1024, 100}, {"4 MiB", 4 * 1024 * 1024, 20}};
    std::vector<std::string> folders;
};

Options ReadOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--runs") {
            std::stringstream in(argv[i + 1]);
            std::string item;
            for (Size& size : options.sizes) {
                if (std::getline(in, item, ',')) {
                    size.runs = std::max(1, std::atoi(item.c_str()));
                }
            }
        } else if (name == "--folder") {
            options.folders.push_back(argv[i + 1]);
        } else {
            std::fprintf(stderr, "unknown option %s\n", name.c_str());
        }
    }
    if (options.folders.empty()) {
        const char* temp = std::getenv("TMPDIR");
        options.folders.push_back(temp != nullptr && *temp != '\0' ? temp : "/tmp");
        struct stat first {};
        struct stat memory {};
        if (::stat(options.folders.front().c_str(), &first) == 0 && ::stat("/dev/shm", &memory) == 0 &&
            first.st_dev != memory.st_dev && ::access("/dev/shm", W_OK) == 0) {
            options.folders.push_back("/dev/shm");
        }
    }
    return options;
}

using testsupport::Median;
using testsupport::Minimum;
using testsupport::Ratio;

// Microseconds the step takes.
double Time(const std::function<bool()>& step, bool& failed)
{
    const auto start = std::chrono::steady_clock::now();
    failed = !step() || failed;
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

std::string FileSystemName(const std::string& folder)
{
    struct statfs where {};
    if (::statfs(folder.c_str(), &where) != 0) {
        return "unknown file system";
    }
    switch (static_cast<std::uint32_t>(where.f_type)) {
        case 0xEF53:
            return "ext2/3/4";
        case 0x01021994:
            return "tmpfs, in memory";
        case 0x58465342:
            return "xfs";
        case 0x9123683E:
            return "btrfs";
        case 0x794C7630:
            return "overlayfs";
        default: {
            char text[32];
            std::snprintf(text, sizeof text, "file system 0x%lx", static_cast<unsigned long>(where.f_type));
            return text;
        }
    }
}

// A plain safe save: the bytes into a temporary file beside the target, flushed, renamed over it;
// with `flushFolder`, the folder's entry list flushed after the rename.
bool PlainSave(const std::string& folder, const std::string& name, const std::string& bytes, bool flushFolder)
{
    const std::string temp = folder + "/." + name + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    if (platform::file::WriteAll(fd, bytes.data(), bytes.size()) != 0) {
        ::close(fd);
        return false;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), (folder + "/" + name).c_str()) != 0) {
        return false;
    }
    if (flushFolder) {
        const int entries = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (entries < 0) {
            return false;
        }
        ::fsync(entries);
        ::close(entries);
    }
    return true;
}

// Gives the folder a default access list as a file manager's sharing does: each new entry carries
// the owner's rights, `user`'s read and write, a mask that lets them through, and the group's and
// everyone's rights of the folder's mode. False, with errno, where the file system keeps no lists.
bool ShareNewEntriesWith(const std::string& folder, uid_t user)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return false;
    }
    std::vector<unsigned char> list;
    const auto put = [&list](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            list.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xff));
        }
    };
    const auto entry = [&put](std::uint16_t tag, unsigned rights, std::uint32_t id) {
        put(tag, 2);
        put(rights & 07, 2);
        put(id, 4);
    };
    constexpr std::uint32_t kNoId = 0xffffffffU;
    const unsigned groupRights = (status.st_mode >> 3) & 07;
    put(2, 4);                                // the list's version
    entry(0x01, 07, kNoId);                   // the owner
    entry(0x02, 06, user);                    // the user shared with
    entry(0x04, groupRights, kNoId);          // the owning group
    entry(0x10, groupRights | 06, kNoId);     // the mask
    entry(0x20, status.st_mode & 07, kNoId);  // everyone
    return ::setxattr(folder.c_str(), "system.posix_acl_default", list.data(), list.size(), 0) == 0;
}

uid_t AnotherUser()
{
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr ? nobody->pw_uid : 65534;
}

struct Figures {
    std::vector<double> writer;
    std::vector<double> plain;
    std::vector<double> plainAndFolder;
    bool failed = false;
};

Figures Measure(const std::string& folder, const Size& size)
{
    std::string bytes(size.bytes, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    }
    const std::string target = folder + "/writer.bin";
    Figures figures;
    // The files exist before the first run: each save replaces a file of the user's, as a save does.
    figures.failed = !platform::file::WriteFileReplacing(target, bytes) || !PlainSave(folder, "plain.bin", bytes, true);
    const std::vector<std::function<void()>> ways{
        [&] {
            figures.writer.push_back(Time(
                [&] { return static_cast<bool>(platform::file::WriteFileReplacing(target, bytes)); }, figures.failed));
        },
        [&] {
            figures.plain.push_back(Time([&] { return PlainSave(folder, "plain.bin", bytes, false); }, figures.failed));
        },
        [&] {
            figures.plainAndFolder.push_back(
                Time([&] { return PlainSave(folder, "plain.bin", bytes, true); }, figures.failed));
        },
    };
    for (int run = 0; run < size.runs; ++run) {
        for (size_t i = 0; i < ways.size(); ++i) {
            ways[(i + static_cast<size_t>(run)) % ways.size()]();
        }
    }
    return figures;
}

void PrintFigures(const Size& size, const Figures& f)
{
    std::printf("  %-7s %4d  %9.1f %9.1f  %9.1f %9.1f  %9.1f %9.1f  %7.2f %7.2f  %7.2f %7.2f%s\n", size.label,
                size.runs, Minimum(f.writer), Median(f.writer), Minimum(f.plain), Median(f.plain),
                Minimum(f.plainAndFolder), Median(f.plainAndFolder), Ratio(Minimum(f.writer), Minimum(f.plain)),
                Ratio(Median(f.writer), Median(f.plain)), Ratio(Minimum(f.writer), Minimum(f.plainAndFolder)),
                Ratio(Median(f.writer), Median(f.plainAndFolder)), f.failed ? "  (a save failed)" : "");
}

void PrintHead()
{
    std::printf("  %-7s %4s  %-19s  %-19s  %-19s  %-15s  %-15s\n", "", "", "writer", "plain", "plain+folder",
                "writer/plain", "writer/plain+folder");
    std::printf("  %-7s %4s  %9s %9s  %9s %9s  %9s %9s  %7s %7s  %7s %7s\n", "size", "runs", "minimum", "median",
                "minimum", "median", "minimum", "median", "minimum", "median", "minimum", "median");
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = ReadOptions(argc, argv);
    const mode_t umaskNow = ::umask(022);
    ::umask(umaskNow);
    std::printf("Writer benchmark (%s build; umask %03o; times in microseconds; ratios of minimum and median)\n",
                WRITER_BENCH_BUILD_TYPE, static_cast<unsigned>(umaskNow));
    std::printf("  writer: WriteFileReplacing over the user's existing file\n");
    std::printf("  plain: open, write, fsync, close, rename over the file\n");
    std::printf("  plain+folder: the same, then the folder's entry list flushed, as the writer does\n");
    for (const std::string& base : options.folders) {
        std::string pattern = base + "/writer_bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::printf("%s: no folder can be made there (%s)\n", base.c_str(), std::strerror(errno));
            continue;
        }
        const std::string root = pattern;
        const std::string own = root + "/own";
        const std::string shared = root + "/shared";
        ::mkdir(own.c_str(), 0700);
        ::mkdir(shared.c_str(), 0700);
        ::chmod(own.c_str(), 0700);
        ::chmod(shared.c_str(), 0700);
        const std::string system = FileSystemName(root);

        std::printf("%s (%s), a folder only the user may write (0700)\n", base.c_str(), system.c_str());
        PrintHead();
        for (const Size& size : options.sizes) {
            PrintFigures(size, Measure(own, size));
        }
        if (ShareNewEntriesWith(shared, AnotherUser())) {
            std::printf("%s (%s), the same with a default access list naming another user (rw)\n", base.c_str(),
                        system.c_str());
            PrintHead();
            for (const Size& size : options.sizes) {
                PrintFigures(size, Measure(shared, size));
            }
        } else {
            std::printf("%s (%s): no default access list can be set there (%s): that case is left out\n", base.c_str(),
                        system.c_str(), std::strerror(errno));
        }
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    return 0;
}
