#pragma once

// A real FUSE file system for one test, mounted on a fresh folder of the test's own (so that tests
// running side by side never share a mount) and unmounted at the end: a bindfs view of a fresh
// folder (with "--perms=g+rwX" it shows every folder with one mode, whatever it is given), or a
// small FAT file system through fusefat (it keeps no modes at all: a chmod is refused with ENOSYS).
// FUSE keeps a file that is unlinked while it is still open under a hidden name of its own
// (".fuse_hidden...") until it is closed, and a folder that holds one cannot be removed meanwhile.
//
//     const testsupport::FuseMount share(testsupport::FuseMount::Bindfs, {"--perms=g+rwX"});
//     if (!share.Mounted()) {
//         GTEST_SKIP() << share.Reason();
//     }

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class FuseMount {
public:
    enum Kind {
        Bindfs,  // `bindfs <options> <a fresh folder> <mount point>`
        Fat,     // `fusefat -o rw+ <a fresh 1.44 MB FAT image> <mount point>`
    };
    // Mounted without "-o hard_remove", as a share is mounted.
    explicit FuseMount(Kind kind, const std::vector<std::string>& options = {});
    ~FuseMount();
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;

    // Whether it is mounted; when not, Reason() says why (no /dev/fuse, the program is not
    // installed, the mount was refused), for the test's visible skip.
    bool Mounted() const { return m_mounted; }
    const std::string& Reason() const { return m_reason; }
    // The mount point (absolute), and a path inside it ('/'-separated, relative).
    const std::string& Root() const { return m_view; }
    std::string PathOf(std::string_view relative) const;
    // What a bindfs view shows (a folder the test may change beside the view, as the share's server
    // sees it), or the FAT image.
    const std::string& Shown() const { return m_shown; }
    // A name for the test's trace: the program and its options.
    const std::string& Name() const { return m_name; }
    // Unmounts it and mounts what it shows again, as a stick taken out and put back: true when it
    // is mounted again (the program that served it before has let go of what it showed); else
    // Reason() says why. `whileOut`, when given, runs while it is unmounted (another stick put in
    // meanwhile, which takes the device number the mount had).
    bool Remount(const std::function<void()>& whileOut = nullptr);
    // The same, as a stick taken out and put back while other sticks went in: mounts of the same
    // kind made while it is out take the device number it had (a bounded few, kept until this one
    // ends), and where it still comes back under that number (another test's mount took the number
    // and gave it back meanwhile) it is taken out and put back again, a bounded few times. True when
    // it is mounted again under another device number; else Reason() says why.
    bool RemountUnderAnotherNumber();

private:
    // Runs the program with m_arguments and checks that the mount point is mounted.
    bool Mount();
    void Unmount();

    std::string m_folder;  // holds what is mounted and the mount point
    std::string m_view;
    std::string m_shown;  // what is mounted: a folder, or the FAT image
    std::vector<std::string> m_arguments;
    std::string m_name;
    bool m_mounted = false;
    std::string m_reason;
    Kind m_kind;
    std::vector<std::unique_ptr<FuseMount>> m_others;  // owned: mounts that took its device number
};

// Whether a process of the machine holds the file or folder `path` open (a FUSE program that still
// serves it, or writes it back as it ends).
bool HeldOpenByAnyProcess(const std::string& path);
// Waits until no process holds `path` open (HeldOpenByAnyProcess), up to a bound for a program that
// hangs: false when one still does then.
bool LetGoOf(const std::string& path);

// The shares a team's folder stands on in the real-mount tests: a plain bindfs view, one that shows
// every folder with one mode ("--perms=g+rwX"), and, with `fat`, a FAT stick.
struct FuseShare {
    FuseMount::Kind kind;
    std::vector<std::string> options;
};
std::vector<FuseShare> TeamShares(bool fat);

}  // namespace testsupport
