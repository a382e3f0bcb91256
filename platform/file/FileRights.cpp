#include "platform/file/FileRights.h"

#include "platform/file/FileDescriptor.h"
#include "platform/file/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform::file {

namespace {

// The lists as the system keeps them: a version word, then entries of a tag, rights and an id.
constexpr const char* kAccessList = "system.posix_acl_access";
constexpr const char* kDefaultList = "system.posix_acl_default";
constexpr std::size_t kListHeader = 4;
constexpr std::size_t kEntrySize = 8;
// Far more entries than any list holds (the system keeps at most a few thousand).
constexpr std::size_t kMostListBytes = kListHeader + kEntrySize * 65536;

constexpr unsigned kOwnerEntry = 0x01;
constexpr unsigned kGroupEntry = 0x04;
constexpr unsigned kMaskEntry = 0x10;
constexpr unsigned kEveryoneEntry = 0x20;

constexpr unsigned kHersAlone = 0600;

std::string ProcPathOfDescriptor(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// Whether an xattr call failed because there is no such list, or the file system keeps none.
bool NoList(int error)
{
    return error == ENODATA || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// The list `name` of the file open as `fd`, read whole: nothing where it has none; false where it
// cannot be read or is larger than any list the system keeps. A descriptor that only names the
// file (O_PATH) is read through its entry in /proc, which leads to that very file.
bool ReadList(int fd, const char* name, std::string& list)
{
    list.clear();
    const std::string opened = ProcPathOfDescriptor(fd);
    for (int attempt = 0; attempt < 4; ++attempt) {
        ssize_t wanted = ::fgetxattr(fd, name, nullptr, 0);
        const bool byPath = wanted < 0 && errno == EBADF;
        if (byPath) {
            wanted = ::getxattr(opened.c_str(), name, nullptr, 0);
        }
        if (wanted < 0) {
            return NoList(errno);
        }
        if (static_cast<std::size_t>(wanted) > kMostListBytes) {
            return false;
        }
        std::vector<char> bytes(static_cast<std::size_t>(wanted) + 1);
        const ssize_t got = byPath ? ::getxattr(opened.c_str(), name, bytes.data(), bytes.size())
                                   : ::fgetxattr(fd, name, bytes.data(), bytes.size());
        if (got < 0 && errno == ERANGE) {
            continue;  // it grew in between
        }
        if (got < 0) {
            return NoList(errno);
        }
        list.assign(bytes.data(), static_cast<std::size_t>(got));
        return true;
    }
    return false;
}

bool WellFormed(const std::string& list)
{
    return list.size() >= kListHeader && (list.size() - kListHeader) % kEntrySize == 0;
}

unsigned TagAt(const std::string& list, std::size_t at)
{
    return static_cast<unsigned char>(list[at]) | (static_cast<unsigned char>(list[at + 1]) << 8);
}

// The rights of the first entry of the tag `tag` in the list, if it has one.
std::optional<unsigned> EntryRights(const std::string& list, unsigned tag)
{
    if (!WellFormed(list)) {
        return std::nullopt;
    }
    for (std::size_t at = kListHeader; at + kEntrySize <= list.size(); at += kEntrySize) {
        if (TagAt(list, at) == tag) {
            return (static_cast<unsigned char>(list[at + 2]) | (static_cast<unsigned char>(list[at + 3]) << 8)) & 07;
        }
    }
    return std::nullopt;
}

// Sets the rights of every entry of the tag `tag` in the list.
void SetEntryRights(std::string& list, unsigned tag, unsigned rights)
{
    for (std::size_t at = kListHeader; at + kEntrySize <= list.size(); at += kEntrySize) {
        if (TagAt(list, at) == tag) {
            list[at + 2] = static_cast<char>(rights & 07);
            list[at + 3] = 0;
        }
    }
}

// The process's umask, read where the system shows it ("Umask:" in /proc/self/status) without
// changing it, since another thread may be making a file meanwhile; else set and put back at once.
mode_t CurrentUmask()
{
    const FileDescriptor status(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    if (status.Get() >= 0) {
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(status.Get(), buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
            if (got > 0) {
                text.append(buffer, static_cast<std::size_t>(got));
            }
        }
        constexpr std::string_view kField = "\nUmask:";
        if (const std::size_t at = text.find(kField); at != std::string::npos) {
            const unsigned long mask = std::strtoul(text.c_str() + at + kField.size(), nullptr, 8);
            return static_cast<mode_t>(mask & 0777);
        }
    }
    static std::mutex settingIt;
    const std::lock_guard<std::mutex> lock(settingIt);
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

// The bits a file made in the held folder gets from the system when it is asked for 0666: those
// the folder's default access list gives (its owner's, mask's or group's, and everyone's entries),
// where it has one; else 0666 less the umask. A list that cannot be read whole or understood gives
// the user's alone (0600), never more than the folder would.
unsigned ModeOfANewFileIn(const HeldFolder& folder)
{
    std::string list;
    if (!ReadList(folder.Fd(), kDefaultList, list)) {
        return kHersAlone;
    }
    if (list.empty()) {
        return 0666 & ~CurrentUmask();
    }
    if (!WellFormed(list)) {
        return kHersAlone;
    }
    const std::optional<unsigned> owner = EntryRights(list, kOwnerEntry);
    const std::optional<unsigned> group = EntryRights(list, kGroupEntry);
    const std::optional<unsigned> mask = EntryRights(list, kMaskEntry);
    const std::optional<unsigned> everyone = EntryRights(list, kEveryoneEntry);
    if (!owner || !(mask || group) || !everyone) {
        return kHersAlone;
    }
    // A named user's or group's entry is bounded by the mask.
    return ((*owner << 6) | (mask.value_or(group.value_or(0)) << 3) | *everyone) & 0666;
}

// The rights the group's own entry gives (an access list's group entry, else the mode's group
// bits): 0-7.
unsigned GroupEntryOf(const FileRights& rights)
{
    if (!rights.accessList.empty()) {
        return EntryRights(rights.accessList, kGroupEntry).value_or(0);
    }
    return (rights.mode >> 3) & 07;
}

// Rights no wider than `first` nor `second`, for a file of the user's own: the owner's rights and
// everyone's that both give; the group's where both are of the same group, else none; the access
// list where both hold the very same one, else none (its named entries could open the file to
// someone one of the two never let in). The group is `first`'s.
FileRights NarrowestOf(const FileRights& first, const FileRights& second)
{
    FileRights narrowest;
    narrowest.known = first.known && second.known;
    narrowest.owner = first.owner;
    narrowest.group = first.group;
    const bool sameGroup = first.group == second.group;
    if (sameGroup && first.accessList == second.accessList) {
        narrowest.accessList = first.accessList;
        narrowest.mode = first.mode & second.mode & 07777;
        return narrowest;
    }
    const unsigned both = first.mode & second.mode;
    const unsigned group = sameGroup ? GroupEntryOf(first) & GroupEntryOf(second) : 0;
    const unsigned special = both & (sameGroup ? 07000 : 05000);
    narrowest.mode = special | (both & 0700) | (group << 3) | (both & 07);
    return narrowest;
}

// The file at `name` in the held folder as it is now (not followed: a link put there is no file
// that lends rights), with its rights; `known` false where none is there.
struct FoundFile {
    struct stat status {};
    FileRights rights;
    // It holds the very bytes of the file the program knows (a copy of it put back, the same file
    // seen again on a share mounted again).
    bool holdsKnownBytes = false;
};
FoundFile FileFoundAt(const HeldFolder& folder, const std::string& name, const FileStamp* known)
{
    FoundFile found;
    // A regular file is opened to read where it may be (its lists are then read through the
    // descriptor itself), else only to name it; nothing else is opened (a device is not disturbed).
    struct stat looked {};
    if (::fstatat(folder.Fd(), name.c_str(), &looked, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(looked.st_mode)) {
        return found;
    }
    int opened = ::openat(folder.Fd(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0) {
        opened = ::openat(folder.Fd(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    }
    const FileDescriptor fd(opened);
    if (fd.Get() >= 0 && ::fstat(fd.Get(), &found.status) == 0 && S_ISREG(found.status.st_mode)) {
        found.rights = RightsOfOpened(fd.Get());
    }
    const bool another = known != nullptr && (static_cast<unsigned long long>(found.status.st_dev) != known->device ||
                                              static_cast<unsigned long long>(found.status.st_ino) != known->inode);
    if (found.rights.known && another && known->exists && known->digested && found.status.st_size == known->size) {
        const std::optional<unsigned long long> digest = DigestOfOpened(fd.Get());
        found.holdsKnownBytes = digest && *digest == known->digest;
    }
    return found;
}

// Whether the held folder belongs to another user than the effective user and the superuser: a
// folder a member put at the name of hers, or a team's folder he made.
bool OthersFolder(const HeldFolder& folder)
{
    struct stat status {};
    return ::fstat(folder.Fd(), &status) != 0 || (status.st_uid != ::geteuid() && status.st_uid != 0);
}

// The rights `rights` for her alone: no group, no one else, no access list.
FileRights HersAlone(FileRights rights)
{
    rights.mode &= 0700;
    rights.accessList.clear();
    return rights;
}

SavedFileRights Whole(const FileRights& rights)
{
    SavedFileRights saved;
    saved.whole = true;
    saved.rights = rights;
    return saved;
}

SavedFileRights ModeOnly(unsigned mode)
{
    SavedFileRights saved;
    saved.mode = mode & 0777;
    return saved;
}

}  // namespace

FileRights RightsOfOpened(int fd)
{
    FileRights rights;
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        return rights;
    }
    rights.mode = status.st_mode & 07777;
    rights.owner = status.st_uid;
    rights.group = status.st_gid;
    std::string list;
    if (!ReadList(fd, kAccessList, list) || (!list.empty() && !WellFormed(list))) {
        // A list that cannot be read or understood: what it lets others do is not known.
        return rights;
    }
    rights.accessList = std::move(list);
    rights.known = true;
    return rights;
}

SavedFileRights RightsOfSavedFile(const HeldFolder& folder, const std::string& name, const FileStamp* known,
                                  const std::optional<unsigned>& exact)
{
    if (exact) {
        SavedFileRights saved = ModeOnly(*exact);
        saved.exact = true;
        return saved;
    }
    // The mode of a new file in the folder, looked up only where it counts.
    const auto made = [&folder] { return ModeOfANewFileIn(folder); };
    const FoundFile found = FileFoundAt(folder, name, known);
    const unsigned user = ::geteuid();
    const bool foundFile = found.rights.known;
    if (known == nullptr || !known->exists || !known->rights.known) {
        if (!foundFile) {
            return ModeOnly(made());
        }
        if (found.rights.owner == user) {
            return Whole(found.rights);
        }
        // Another user's file lends its mode to nothing of hers: one he put at its name (0777,
        // set-user-ID) would make hers writable or runnable by anyone. It may only keep the new file
        // narrower than a new file of hers (a private file of another user's that the superuser
        // saves stays private).
        return ModeOnly(made() & found.rights.mode);
    }
    const FileRights& knew = known->rights;
    const bool same = foundFile && found.status.st_dev == known->device && found.status.st_ino == known->inode;
    if (knew.owner != user) {
        // A colleague's file she opened: like any other user's, it only narrows.
        if (same) {
            return ModeOnly(made() & found.rights.mode);
        }
        return ModeOnly(made() & knew.mode & (foundFile ? found.rights.mode : 0777));
    }
    if (same) {
        // The very file she knew: its rights as they are now, her own chmod since the open too.
        return found.rights.owner == user ? Whole(found.rights) : ModeOnly(made() & found.rights.mode);
    }
    // Another file stands at the name, or none: no wider than the file she knew, nor than the one it
    // replaces. Where it is no copy of hers put back (nor the same file on a share mounted again)
    // and the folder is another user's (a member put his folder at the name of hers, or made the
    // team's folder), he may have put it there to have her file written where he may read it: it is
    // hers alone.
    const FileRights narrowest = foundFile ? NarrowestOf(knew, found.rights) : knew;
    if (!found.holdsKnownBytes && OthersFolder(folder)) {
        return Whole(HersAlone(narrowest));
    }
    return Whole(narrowest);
}

SavedFileRights RightsOfACopy(const FileRights& kept)
{
    if (kept.known && kept.owner == ::geteuid()) {
        return Whole(kept);
    }
    SavedFileRights saved = ModeOnly(kept.mode);
    saved.exact = true;
    return saved;
}

int GiveSavedFileRights(int fd, const SavedFileRights& saved, unsigned* intended)
{
    unsigned ignored = 0;
    unsigned& mode = intended != nullptr ? *intended : ignored;
    mode = saved.whole ? saved.rights.mode & 07777 : saved.mode;
    if (fd < 0) {
        return saved.exact ? EBADF : 0;
    }
    if (!saved.whole) {
        if (::fchmod(fd, saved.mode) != 0 && saved.exact && !KeepsNoFileModes(errno)) {
            return errno;
        }
        return 0;
    }
    const FileRights& rights = saved.rights;
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        return 0;
    }
    std::string list = rights.accessList;
    // The group first: a change of group takes the set-id bits away, which the mode gives back.
    const bool groupGiven = now.st_gid == rights.group || ::fchown(fd, static_cast<uid_t>(-1), rights.group) == 0;
    if (!groupGiven) {
        // A group she may not give: the file's group (her own, or the folder's) gets no rights.
        mode &= ~(070U | S_ISGID);
        SetEntryRights(list, kGroupEntry, 0);
    }
    if (list.empty()) {
        // None where the old file had none: default entries the folder put on the new file go.
        if (::fremovexattr(fd, kAccessList) != 0 && !NoList(errno)) {
            return 0;  // a list that stays: the file stays as private as it was made
        }
        (void)::fchmod(fd, mode);
        return 0;
    }
    (void)::fchmod(fd, mode);
    if (::fsetxattr(fd, kAccessList, list.data(), list.size(), 0) != 0) {
        // The list cannot be given here: the group bits (its mask) would open the file to the
        // whole group, so they give no more than the list's group entry did.
        const unsigned group = EntryRights(list, kGroupEntry).value_or(0) & ((mode >> 3) & 07);
        mode = (mode & ~070U) | (group << 3);
        (void)::fchmod(fd, mode);
    }
    return 0;
}

bool KeepsNoFileModes(int error)
{
    return error == ENOSYS || error == EPERM || error == EOPNOTSUPP;
}

}  // namespace platform::file
