#include "tests/support/AccessList.h"

#include "tests/support/AsNobody.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace testsupport {

namespace {

// The system's form of an access list: a version, then entries of a tag, rights and an id, in the
// order of their tags.
constexpr std::uint32_t kVersion = 2;
constexpr std::uint16_t kOwner = 0x01;
constexpr std::uint16_t kUser = 0x02;
constexpr std::uint16_t kOwningGroup = 0x04;
constexpr std::uint16_t kMask = 0x10;
constexpr std::uint16_t kEveryone = 0x20;
constexpr std::uint32_t kNoId = 0xffffffffU;

void Put(std::vector<unsigned char>& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xff));
    }
}

void Entry(std::vector<unsigned char>& bytes, std::uint16_t tag, mode_t rights, std::uint32_t id)
{
    Put(bytes, tag, 2);
    Put(bytes, static_cast<std::uint32_t>(rights & 07), 2);
    Put(bytes, id, 4);
}

// Sets the list `attribute` of the file or folder at `path`: its owner's rights `ownerRights`, the
// user `user`'s `rights`, and its group's and everyone's rights those of its mode, with a mask that
// lets the user's rights through.
bool SetList(const std::string& path, const char* attribute, mode_t ownerRights, uid_t user, mode_t rights)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return false;
    }
    const mode_t mode = status.st_mode;
    std::vector<unsigned char> list;
    Put(list, kVersion, 4);
    Entry(list, kOwner, ownerRights, kNoId);
    Entry(list, kUser, rights, static_cast<std::uint32_t>(user));
    Entry(list, kOwningGroup, mode >> 3, kNoId);
    Entry(list, kMask, ((mode >> 3) | rights) & 07, kNoId);
    Entry(list, kEveryone, mode, kNoId);
    return ::setxattr(path.c_str(), attribute, list.data(), list.size(), 0) == 0;
}

}  // namespace

bool GrantByAccessList(const std::string& path, uid_t user, mode_t rights)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 &&
           SetList(path, "system.posix_acl_access", status.st_mode >> 6, user, rights);
}

std::string AccessListBytes(const std::string& path)
{
    std::vector<char> bytes(65536);
    const ssize_t got = ::getxattr(path.c_str(), "system.posix_acl_access", bytes.data(), bytes.size());
    return got > 0 ? std::string(bytes.data(), static_cast<std::size_t>(got)) : std::string();
}

bool ShareNewEntriesByDefaultAccessList(const std::string& path, uid_t user, mode_t rights)
{
    return SetList(path, "system.posix_acl_default", 07, user, rights);
}

bool ShareHerFolderWithAMember(const std::string& path, mode_t mode)
{
    return ::chown(path.c_str(), ::geteuid(), ::getegid()) == 0 && ::chmod(path.c_str(), mode) == 0 &&
           GrantByAccessList(path, NobodyUid(), 07);
}

}  // namespace testsupport
