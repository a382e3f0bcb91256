#pragma once

// A file system that keeps no mode of its own for a folder, played below a folder of the test's: a
// share mounted with one folder mode for all (cifs "dir_mode=0775"), a FAT file system mounted with
// "umask=002", a bindfs view with "--perms=g+rwX". Every folder made there shows that mode from the
// start, whatever mode it was made with, and a chmod of such a folder changes nothing: it answers
// success, or fails with EPERM (FAT without "quiet").
//
// The file system there is shown as a FUSE mount (fstatfs), not as a local file system known to
// keep folder modes.
//
// Test programs that use it are linked with "--wrap=mkdirat", "--wrap=fchmod" and "--wrap=fstatfs"
// (target_link_options(... "LINKER:--wrap=mkdirat" "LINKER:--wrap=fchmod" "LINKER:--wrap=fstatfs")).

#include <sys/types.h>

#include <filesystem>
#include <memory>

namespace testsupport {

class MadeFolderWatch;

// While it lives, each folder made below `root` by the program's mkdirat gets the mode `shown`
// (with the set-group-ID bit it inherited), and the program's fchmod of any folder below `root`
// changes nothing (`chmodFails`: it fails with EPERM; else it answers success). With `chmodKept`,
// a share that changes the mode a folder is made with but keeps a mode it is given (one with a
// forced create mode): such an fchmod is done as asked. One at a time.
class FolderModeNotKept {
public:
    FolderModeNotKept(std::filesystem::path root, mode_t shown = 0775, bool chmodFails = false, bool chmodKept = false);
    ~FolderModeNotKept();
    FolderModeNotKept(const FolderModeNotKept&) = delete;
    FolderModeNotKept& operator=(const FolderModeNotKept&) = delete;

    // How many folders were made below `root` so far, and how many chmods of a folder there came
    // (kept or not).
    int FoldersMade() const;
    int ChmodsRefused() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
    std::unique_ptr<MadeFolderWatch> m_watch;
};

// A file system that keeps no permission bits of a file's own, played below a folder of the test's:
// a FAT stick, whose every chmod of a file is refused (ENOSYS through FUSE, EPERM from the kernel's
// driver). While it lives, the program's fchmod of a regular file below `root` fails with `error`
// and changes nothing. One at a time; linked as FolderModeNotKept is.
class FileModeNotKept {
public:
    FileModeNotKept(std::filesystem::path root, int error);
    ~FileModeNotKept();
    FileModeNotKept(const FileModeNotKept&) = delete;
    FileModeNotKept& operator=(const FileModeNotKept&) = delete;

    // How many chmods of a file below `root` were refused so far.
    int ChmodsRefused() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace testsupport
