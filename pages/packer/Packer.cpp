#include "pages/packer/Packer.h"

#include "pages/packer/PackerContract.h"
#include "platform/file/AtomicWriter.h"
#include "platform/file/FileDescriptor.h"
#include "platform/file/FileReader.h"
#include "platform/file/FileRights.h"
#include "platform/file/FolderLock.h"
#include "platform/file/FolderWalk.h"
#include "platform/file/OtherUsers.h"
#include "platform/ini/IniFile.h"

#include <Poco/Exception.h>
#include <Poco/Net/FTPClientSession.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/StreamCopier.h>
#include <Poco/Timespan.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <ext/stdio_filebuf.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace pages::packer {

namespace {

PackerResult Fail(std::string reason)
{
    return PackerResult{false, std::move(reason), {}};
}

std::string ZipReason(zip_t* archive)
{
    const char* text = archive != nullptr ? zip_strerror(archive) : nullptr;
    return text != nullptr ? std::string(text) : std::string("zip error");
}

// Whether the name can go into the package as it is: relative, parts split by "/" only, no part
// empty, "." or "..". A backslash is a folder separator to the panel's unpacker, so a file named
// "..\\..\\x.png" would land outside the project folder there.
bool IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name.find('\\') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find('/', start);
        const std::string_view part =
            std::string_view(name).substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

// A regular file of the project as the listing found it: its name in the package (the folders
// from the project folder and its own name, "/" between them), its path in the user's terms (for
// messages) and what the listing saw of it, opened without following a link.
struct ListedFile {
    std::string entry;
    std::string path;
    struct stat listed {};
};

// Folders nested deeper than this in a project are refused: each level holds a folder open, and
// a tree a member made deep enough would otherwise run the pack out of descriptors or stack.
constexpr int kMaxFolderDepth = 64;

// Lists the regular files inside the held folder `folder` into `files`, and those of its
// sub-folders right after each sub-folder (the order a recursive directory iterator gives);
// `relative` is the folder's own entry ("" for the project folder, else ending in '/'), `depth`
// its depth below the project folder. Every entry is looked at through the folder held, never by
// a path: links and special files are left out, linked folders and the designer's picture staging
// folders are not entered, and each file is opened without following a link, to take what it is.
// With `othersMayReach`, a file only the user may read and a folder of hers no one else may enter
// are not listed either: their entries go to `leftOut` (a folder's ending in '/').
PackerResult ListFiles(const platform::file::HeldFolder& folder, const std::string& relative, int depth,
                       const std::string& projectFolder, bool othersMayReach, std::vector<ListedFile>& files,
                       std::vector<std::string>& leftOut)
{
    std::vector<std::string> names;
    if (const int error = folder.ListNames(names); error != 0) {
        return Fail("cannot read the project folder " + projectFolder + ": " + std::strerror(error));
    }
    // The road of the files listed here is this folder's, where it stands now: judged once for them
    // all.
    const bool roadKeepsOthersOut = othersMayReach && platform::file::RoadKeepsOthersOut(folder.Fd());
    for (const std::string& name : names) {
        const std::string entry = relative + name;
        const std::string path = folder.PathOf(name);
        struct stat status {};
        if (::fstatat(folder.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) {
                continue;  // removed since the folder was read
            }
            return Fail("cannot read " + path + ": " + std::strerror(errno));
        }
        if (S_ISDIR(status.st_mode)) {
            // A folder in which a save of the designer stages its pictures
            // ("Widget_img/.saving-XXXXXX") is left out when it carries the mark such a folder
            // has; a folder of the user's whose name merely looks like one is packed as any other.
            if (relative == std::string(kWidgetPictureFolder) + "/" && IsPictureStagingName(name) &&
                platform::file::IsMarkedTempFolderIn(folder, name)) {
                continue;
            }
            platform::file::HeldFolder inner;
            if (!platform::file::HoldFolderIn(folder, name, inner)) {
                if (errno == ELOOP || errno == ENOTDIR || errno == ENOENT) {
                    continue;  // replaced by a link or another entry since it was looked at, or removed
                }
                return Fail("cannot read the project folder " + projectFolder + ": " + std::strerror(errno));
            }
            // In a project others may reach, a folder of the user's that no one else may enter is
            // hers alone: not entered, and left out. It is judged as held, its mode and access list
            // together.
            if (othersMayReach && !platform::file::OthersMayEnterOpened(inner.Fd())) {
                leftOut.push_back(entry + "/");
                continue;
            }
            if (depth >= kMaxFolderDepth) {
                return Fail("cannot pack " + path + ": the project's folders are nested more than " +
                            std::to_string(kMaxFolderDepth) + " deep");
            }
            if (PackerResult listed =
                    ListFiles(inner, entry + "/", depth + 1, projectFolder, othersMayReach, files, leftOut);
                !listed.ok) {
                return listed;
            }
            continue;
        }
        if (!S_ISREG(status.st_mode)) {
            continue;
        }
        if (!IsSafeEntryName(entry)) {
            return Fail("cannot pack " + path +
                        ": its name holds a backslash or a \"..\" part, which the panel would take for a folder");
        }
        const platform::file::FileDescriptor opened(
            ::openat(folder.Fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (opened.Get() < 0) {
            if (errno == ELOOP || errno == ENOENT) {
                continue;  // replaced by a link since it was looked at, or removed
            }
            return Fail("cannot read " + path + ": " + std::strerror(errno));
        }
        ListedFile file{entry, path, {}};
        if (::fstat(opened.Get(), &file.listed) != 0) {
            return Fail("cannot read " + path + ": " + std::strerror(errno));
        }
        if (!S_ISREG(file.listed.st_mode)) {
            continue;
        }
        // In a project others may reach, a file only the user may read is hers alone: left out. It is
        // judged where it really stands, by the whole road up to the root.
        if (othersMayReach && platform::file::OnlyTheUserMayReadIn(opened.Get(), roadKeepsOthersOut)) {
            leftOut.push_back(entry);
            continue;
        }
        files.push_back(std::move(file));
    }
    return PackerResult{true, {}, {}};
}

// Opens the listed file again when the package is written: from the project folder held, through
// its folders without following a link, and only when it is still the very file the listing
// checked (the same file on the same device). -1 when it is not, with the reason in `why`.
int ReopenListedFile(const platform::file::HeldFolder& project, const ListedFile& file, std::string& why)
{
    std::optional<platform::file::FileDescriptor> inner;
    int at = project.Fd();
    std::size_t start = 0;
    for (std::size_t slash = file.entry.find('/'); slash != std::string::npos; slash = file.entry.find('/', start)) {
        const std::string part = file.entry.substr(start, slash - start);
        inner.emplace(::openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (inner->Get() < 0) {
            why = "its folder " + part + " was replaced or removed while the package was written";
            return -1;
        }
        at = inner->Get();
        start = slash + 1;
    }
    const std::string name = file.entry.substr(start);
    platform::file::FileDescriptor opened(
        ::openat(at, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat now {};
    if (opened.Get() < 0 && errno != ELOOP) {
        why = std::string("it cannot be read any more: ") + std::strerror(errno);
        return -1;
    }
    if (opened.Get() < 0 || ::fstat(opened.Get(), &now) != 0 || !S_ISREG(now.st_mode) ||
        now.st_dev != file.listed.st_dev || now.st_ino != file.listed.st_ino) {
        why = "it was replaced by a link or another file while the package was written";
        return -1;
    }
    return ::fcntl(opened.Get(), F_DUPFD_CLOEXEC, 0);
}

// What libzip reads a listed file through: the file is opened again (ReopenListedFile) when
// libzip starts to read it and closed when it is done, so that one file at a time is open, however
// many the project holds. Size, time and permission bits are those the listing saw, as a source
// made from the file's path gives them.
struct ListedFileSource {
    const platform::file::HeldFolder* project = nullptr;  // not owned: the pack's
    const ListedFile* file = nullptr;                     // not owned: the pack's listing
    std::string* failure = nullptr;                       // not owned: the first file that could not be packed
    int fd = -1;
    zip_uint64_t offset = 0;
    zip_error_t error{};
};

zip_int64_t ReadListedFile(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<ListedFileSource*>(state);
    const struct stat& listed = source->file->listed;
    const auto size = static_cast<zip_uint64_t>(listed.st_size);
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
        case ZIP_SOURCE_OPEN: {
            std::string why;
            source->fd = ReopenListedFile(*source->project, *source->file, why);
            if (source->fd < 0) {
                if (source->failure->empty()) {
                    *source->failure = "cannot pack " + source->file->path + ": " + why +
                                       "; the package was not written, so that nothing but the files checked goes in";
                }
                zip_error_set(&source->error, ZIP_ER_OPEN, 0);
                return -1;
            }
            source->offset = 0;
            return 0;
        }
        case ZIP_SOURCE_READ: {
            // At most the size the listing saw, as a source made from the path reads.
            const zip_uint64_t wanted = std::min(length, size - std::min(size, source->offset));
            ssize_t got = 0;
            do {
                got = ::pread(source->fd, data, static_cast<std::size_t>(wanted), static_cast<off_t>(source->offset));
            } while (got < 0 && errno == EINTR);
            if (got < 0) {
                zip_error_set(&source->error, ZIP_ER_READ, errno);
                return -1;
            }
            source->offset += static_cast<zip_uint64_t>(got);
            return got;
        }
        case ZIP_SOURCE_CLOSE:
            if (source->fd >= 0) {
                ::close(source->fd);
                source->fd = -1;
            }
            return 0;
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t at = zip_source_seek_compute_offset(source->offset, size, data, length, &source->error);
            if (at < 0) {
                return -1;
            }
            source->offset = static_cast<zip_uint64_t>(at);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(source->offset);
        case ZIP_SOURCE_STAT: {
            if (length < sizeof(zip_stat_t)) {
                zip_error_set(&source->error, ZIP_ER_INVAL, 0);
                return -1;
            }
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->mtime = listed.st_mtime;
            stat->size = size;
            stat->valid = ZIP_STAT_MTIME | ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
            if (length < sizeof(zip_file_attributes_t)) {
                zip_error_set(&source->error, ZIP_ER_INVAL, 0);
                return -1;
            }
            auto* attributes = static_cast<zip_file_attributes_t*>(data);
            zip_file_attributes_init(attributes);
            attributes->valid = ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
            attributes->host_system = ZIP_OPSYS_UNIX;
            attributes->external_file_attributes =
                (static_cast<zip_uint32_t>(listed.st_mode) << 16) | ((listed.st_mode & S_IWUSR) != 0 ? 0u : 1u);
            return sizeof(zip_file_attributes_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source->error, data, length);
        case ZIP_SOURCE_FREE:
            if (source->fd >= 0) {
                ::close(source->fd);
            }
            zip_error_fini(&source->error);
            delete source;
            return 0;
        default:
            zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

struct ZipDiscard {
    void operator()(zip_t* archive) const
    {
        if (archive != nullptr) {
            zip_discard(archive);
        }
    }
};

// The file a package is written into through a descriptor of the packer's own (its name is never
// looked at): libzip's archive source for it, created new (whatever the file held before is
// replaced when libzip writes).
struct DescriptorOutput {
    int fd = -1;
    zip_error_t error{};
};

zip_int64_t WriteThroughDescriptor(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* output = static_cast<DescriptorOutput*>(state);
    const auto failed = [output](int zipError) {
        zip_error_set(&output->error, zipError, errno);
        return zip_int64_t{-1};
    };
    switch (command) {
        case ZIP_SOURCE_STAT:
            // No archive to read: a new one is written.
            zip_error_set(&output->error, ZIP_ER_READ, ENOENT);
            return -1;
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_READ:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_SEEK:
        case ZIP_SOURCE_TELL:
        case ZIP_SOURCE_COMMIT_WRITE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
            if (::ftruncate(output->fd, 0) != 0 || ::lseek(output->fd, 0, SEEK_SET) != 0) {
                return failed(ZIP_ER_WRITE);
            }
            return 0;
        case ZIP_SOURCE_WRITE: {
            const char* bytes = static_cast<const char*>(data);
            for (zip_uint64_t done = 0; done < length;) {
                const ssize_t put = ::write(output->fd, bytes + done, static_cast<std::size_t>(length - done));
                if (put < 0 && errno == EINTR) {
                    continue;
                }
                if (put <= 0) {
                    return failed(ZIP_ER_WRITE);
                }
                done += static_cast<zip_uint64_t>(put);
            }
            return static_cast<zip_int64_t>(length);
        }
        case ZIP_SOURCE_SEEK_WRITE: {
            const auto* seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &output->error);
            if (seek == nullptr) {
                return -1;
            }
            if (::lseek(output->fd, static_cast<off_t>(seek->offset), seek->whence) < 0) {
                return failed(ZIP_ER_SEEK);
            }
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE: {
            const off_t at = ::lseek(output->fd, 0, SEEK_CUR);
            return at < 0 ? failed(ZIP_ER_TELL) : static_cast<zip_int64_t>(at);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&output->error, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                                  ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                                  ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
        default:
            zip_error_set(&output->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// Writes the package of the listed files: into the file at `path` (libzip then writes a file of
// its own beside it and renames it over the name when it closes), or, with `fd` 0 or more, into the
// file that descriptor holds, through it alone.
PackerResult WriteArchive(const std::string& path, int fd, const platform::file::HeldFolder& project,
                          const std::vector<ListedFile>& files)
{
    // The first listed file that could not be packed as it was checked, said for the user.
    std::string failure;
    DescriptorOutput output{fd};
    zip_error_init(&output.error);
    std::unique_ptr<zip_error_t, void (*)(zip_error_t*)> outputError(&output.error, zip_error_fini);
    std::unique_ptr<zip_t, ZipDiscard> archive;
    zip_error_t error;
    zip_error_init(&error);
    if (fd < 0) {
        int code = 0;
        archive.reset(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
        zip_error_fini(&error);
        zip_error_init_with_code(&error, code);
    } else if (zip_source_t* source = zip_source_function_create(WriteThroughDescriptor, &output, &error)) {
        archive.reset(zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error));
        if (!archive) {
            zip_source_free(source);
        }
    }
    if (!archive) {
        std::string reason = std::string("cannot create the package: ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        return Fail(reason);
    }
    zip_error_fini(&error);
    for (const ListedFile& file : files) {
        auto* state = new ListedFileSource{&project, &file, &failure};
        zip_error_init(&state->error);
        zip_source_t* source = zip_source_function(archive.get(), ReadListedFile, state);
        if (source == nullptr) {
            zip_error_fini(&state->error);
            delete state;
            return Fail("cannot read " + file.path + ": " + ZipReason(archive.get()));
        }
        const zip_int64_t index =
            zip_file_add(archive.get(), file.entry.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            return Fail("cannot add " + file.entry + ": " + ZipReason(archive.get()));
        }
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0) {
            return Fail("cannot compress " + file.entry + ": " + ZipReason(archive.get()));
        }
    }
    if (zip_close(archive.get()) != 0) {
        return Fail(!failure.empty() ? failure : "cannot write the package: " + ZipReason(archive.get()));
    }
    archive.release();
    return PackerResult{true, {}, {}};
}

// The name libzip writes the package under inside the folder made for it.
constexpr const char* kPackageFileInFolder = "package";

// The private folder a write of the package makes beside the writer's temporary file: that
// file's name and ".XXXXXX", as mkdtemp fills it in.
std::string PrivateFolderPattern(const std::string& tempPath)
{
    return tempPath + ".XXXXXX";
}

// Whether the name is that of a private folder a write of the package named `packageName` made.
bool IsPrivateFolderNameOf(const std::string& packageName, const std::string& name)
{
    // "<the writer's temporary file of the package>." and the six characters of mkdtemp.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    const std::string_view prefix = std::string_view(name).substr(0, dot + 1);
    return platform::file::IsTemporaryFileNameOf(packageName, prefix.substr(0, dot)) &&
           platform::file::IsTempFolderNameFrom(prefix, name);
}

// Whether `name` is one libzip gives what it writes in the folder made for the package: the
// package itself, or its temporary file ("package." and six letters or digits).
bool IsPackageFileName(const std::string& name)
{
    return name == kPackageFileInFolder ||
           platform::file::IsTempFolderNameFrom(std::string(kPackageFileInFolder) + ".", name);
}

// Removes the folders that writes of the package killed while libzip wrote (their folder goes with
// them only when they end) left beside the writer's temporary file: in the package's folder, and in
// the writer's private folders there (a tool folder others may write). Only the user's own, never
// one a running write holds locked, and of what they hold only what libzip wrote.
void RemoveLeftoverPrivateFolders(const std::string& zipPath)
{
    const fs::path package(zipPath);
    const std::string name = package.filename().string();
    const std::string parent = package.has_parent_path() ? package.parent_path().string() : std::string(".");
    platform::file::HeldFolder held;
    // The package's folder is walked by the rule for links, as the package's write walks it.
    if (!platform::file::HoldFolderPath(parent, held)) {
        return;
    }
    const auto isPackageFolder = [&name](const std::string& entry) { return IsPrivateFolderNameOf(name, entry); };
    platform::file::RemoveUnheldFolders(held, isPackageFolder, IsPackageFileName);
    std::vector<std::string> names;
    (void)held.ListNames(names);
    for (const std::string& entry : names) {
        platform::file::HeldFolder writers;
        if (platform::file::IsPrivateFolderNameOf(name, entry) && platform::file::IsMarkedTempFolderIn(held, entry) &&
            platform::file::HoldFolderIn(held, entry, writers)) {
            platform::file::RemoveUnheldFolders(writers, isPackageFolder, IsPackageFileName);
        }
    }
}

// The pattern of the folder libzip writes the package in: beside the writer's temporary file,
// named after it. Where the writer reaches that file through its descriptor alone (a folder that
// keeps no folder private), beside the package `zipPath`, named after a temporary file of it.
std::string PackageFolderPattern(const std::string& tempPath, const std::string& zipPath)
{
    if (!platform::file::IsPathOfTheFileItself(tempPath)) {
        return PrivateFolderPattern(tempPath);
    }
    const fs::path package(zipPath);
    const std::string name = platform::file::NewTemporaryFileNameOf(package.filename().string());
    return PrivateFolderPattern(package.has_parent_path() ? (package.parent_path() / name).string() : name);
}

// Writes the package into the atomic writer's temporary file `tempPath` (of the package `zipPath`).
// libzip does not write into the file it is given: it makes a file of its own and renames that over
// the name when it closes, and the writer's lock on its temporary file (which tells a write still
// running from a killed run's leftover) would stay on the file replaced. So libzip writes inside a
// private folder, and its package is moved onto `tempPath` only once locked; `lock` keeps that lock
// until the caller's write has renamed the package into place. The folder is held locked while it
// lives, so that another pack tells it from one a killed pack left behind. On a file system that
// keeps no folder private, libzip writes the package into `tempPath` itself, through a descriptor.
PackerResult WritePackage(const std::string& tempPath, const std::string& zipPath,
                          const platform::file::HeldFolder& project, const std::vector<ListedFile>& files,
                          std::optional<platform::file::FileDescriptor>& lock)
{
    platform::file::HeldTempFolder folder(PackageFolderPattern(tempPath, zipPath));
    if (folder.Path().empty()) {
        return Fail(std::string("cannot create the package: ") + std::strerror(folder.Error()));
    }
    if (!folder.Private()) {
        // Another member may put an entry of his, or a file of the user's, at any name in the
        // folder: nothing is written or read there by a name. The package is written straight into
        // the writer's temporary file, which keeps its own lock and permission bits, through a
        // descriptor of its own.
        platform::file::FileDescriptor out(::open(tempPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (out.Get() < 0) {
            return Fail(std::string("cannot write the package: ") + std::strerror(errno));
        }
        if (PackerResult written = WriteArchive(std::string(), out.Get(), project, files); !written.ok) {
            return written;
        }
        if (out.Close() != 0) {
            return Fail(std::string("cannot write the package: ") + std::strerror(errno));
        }
        return PackerResult{true, {}, {}};
    }
    // libzip reaches the folder through the descriptor held, never by its name again.
    const std::string made = folder.Folder().ProcPathOf(kPackageFileInFolder);
    folder.Made(kPackageFileInFolder);
    if (PackerResult written = WriteArchive(made, -1, project, files); !written.ok) {
        return written;
    }
    lock.emplace(::open(made.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat temp {};
    // The package takes the permission bits the writer's temporary file has while it is filled (the
    // user's alone), where the file system keeps any of a file's own (a FAT stick refuses every
    // chmod); the writer gives it its final bits right before it takes the package's place.
    if (lock->Get() < 0 || ::flock(lock->Get(), LOCK_EX) != 0 || ::stat(tempPath.c_str(), &temp) != 0 ||
        (::fchmod(lock->Get(), temp.st_mode & 07777) != 0 && !platform::file::KeepsNoFileModes(errno)) ||
        ::rename(made.c_str(), tempPath.c_str()) != 0) {
        const int error = errno;
        // Closed before the folder's end unlinks the package: a FUSE file system would keep it
        // under a hidden name while it is open, and the folder with it.
        lock.reset();
        return Fail(std::string("cannot write the package: ") + std::strerror(error));
    }
    folder.MovedOut(kPackageFileInFolder);
    return PackerResult{true, {}, {}};
}

// The number of a "213 <size>" answer to SIZE; empty when there is none.
std::string StoredSize(const std::string& answer)
{
    std::size_t start = answer.starts_with("213 ") ? 4 : 0;
    while (start < answer.size() && answer[start] == ' ') {
        ++start;
    }
    std::size_t end = start;
    while (end < answer.size() && answer[end] >= '0' && answer[end] <= '9') {
        ++end;
    }
    std::string digits = answer.substr(start, end - start);
    const std::size_t nonZero = digits.find_first_not_of('0');
    return nonZero == std::string::npos ? (digits.empty() ? digits : std::string("0")) : digits.substr(nonZero);
}

// Deletes the settings file the run read when the run ends, however it ends: only while its name in
// the tool folder held still leads to that very file (a regular file, the same inode, the owner it
// had when it was read). A file another user put at the name meanwhile, or the designer's next
// settings, stays.
class SettingsFileRemover {
public:
    // `toolFolder` outlives the remover.
    SettingsFileRemover(const platform::file::HeldFolder& toolFolder, const struct stat& read)
        : m_folder(toolFolder), m_read(read)
    {}
    ~SettingsFileRemover()
    {
        struct stat named {};
        if (::fstatat(m_folder.Fd(), kSettingsFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(named.st_mode) &&
            named.st_dev == m_read.st_dev && named.st_ino == m_read.st_ino && named.st_uid == m_read.st_uid) {
            ::unlinkat(m_folder.Fd(), kSettingsFileName, 0);
        }
    }
    SettingsFileRemover(const SettingsFileRemover&) = delete;
    SettingsFileRemover& operator=(const SettingsFileRemover&) = delete;

private:
    const platform::file::HeldFolder& m_folder;  // not owned: the run's
    struct stat m_read {};
};

}  // namespace

PackerResult PackFolder(const std::string& folder, const std::string& zipPath)
{
    return PackFolder(folder, zipPath, std::nullopt);
}

std::optional<FolderId> ParseFolderId(const std::string& text)
{
    const std::size_t colon = text.find(':');
    const auto number = [](std::string_view digits, unsigned long long& value) {
        if (digits.empty() || digits.size() > 20 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        errno = 0;
        value = std::strtoull(std::string(digits).c_str(), nullptr, 10);
        return errno == 0;
    };
    FolderId id;
    if (colon == std::string::npos || !number(std::string_view(text).substr(0, colon), id.device) ||
        !number(std::string_view(text).substr(colon + 1), id.inode)) {
        return std::nullopt;
    }
    return id;
}

PackerResult PackFolder(const std::string& folder, const std::string& zipPath, const std::optional<FolderId>& expected)
{
    std::error_code error;
    if (folder.empty() || !fs::is_directory(fs::status(folder, error))) {
        return Fail("the project folder " + folder + " does not exist");
    }
    const fs::path root = fs::path(folder).lexically_normal();
    // The project folder is walked by the rule for links (a link another user made in a folder
    // others may write is not followed) and held: everything inside is listed and read through
    // it, never by the path again.
    platform::file::HeldFolder project;
    if (const platform::file::FileResult held =
            platform::file::HoldFolderToRead(root.string(), project, "the project folder");
        !held) {
        return Fail("cannot read the project folder " + root.string() + ": " + held.reason);
    }
    // Only the folder the designer meant, held now: a folder put at its name since is not read.
    if (expected) {
        struct stat status {};
        if (::fstat(project.Fd(), &status) != 0) {
            return Fail("cannot read the project folder " + root.string() + ": " + std::strerror(errno));
        }
        if (static_cast<unsigned long long>(status.st_dev) != expected->device ||
            static_cast<unsigned long long>(status.st_ino) != expected->inode) {
            return Fail("the project folder " + root.string() +
                        " is no longer the folder the designer meant to send: another folder was put at its name; "
                        "nothing was packed");
        }
    }
    // A project folder that others may reach (every folder from the root lets them pass) is one a
    // member may have moved a private file or folder of the user's into, or one of her other
    // folders that he made look like the project: what only she may read is left out there. A
    // project only she may reach is packed whole.
    const bool othersMayReach = platform::file::OthersMayReachOpened(project.Fd());
    std::vector<ListedFile> files;
    std::vector<std::string> leftOut;
    if (PackerResult listed = ListFiles(project, std::string(), 0, root.string(), othersMayReach, files, leftOut);
        !listed.ok) {
        return listed;
    }
    if (files.empty()) {
        return Fail(leftOut.empty()
                        ? "the project folder " + folder + " holds no file"
                        : "the project folder " + folder +
                              " holds no file but what only you may read, which is not packed from a folder others "
                              "may reach: let your team read the files to send (chmod g+r), or keep the project in a "
                              "folder only you may enter");
    }
    RemoveLeftoverPrivateFolders(zipPath);
    PackerResult packed{true, {}, {}};
    std::optional<platform::file::FileDescriptor> packageLock;
    // The package holds the project's files: for the user alone, as its settings are.
    platform::file::WriteOptions options;
    options.permissions = 0600;
    const platform::file::WriteResult written = platform::file::WriteFileReplacingWith(
        zipPath,
        [&](const std::string& tempPath) {
            packed = WritePackage(tempPath, zipPath, project, files, packageLock);
            return packed.ok ? platform::file::FileResult::Success()
                             : platform::file::FileResult::Failure(packed.reason);
        },
        options);
    if (!written.ok) {
        return Fail(packed.ok ? "cannot write the package " + zipPath + ": " + written.reason : packed.reason);
    }
    std::sort(leftOut.begin(), leftOut.end());
    return PackerResult{true, {}, std::move(leftOut)};
}

PackerResult UploadFile(const FtpLogon& logon, const std::string& localFile, const std::string& remoteName)
{
    // The package is read through the file layer's reader (a regular file only, by the rule for
    // links), from the file opened once.
    int opened = -1;
    if (const platform::file::FileResult readable = platform::file::OpenFileToRead(localFile, opened); !readable) {
        return Fail("cannot read the package " + localFile + ": " + readable.reason);
    }
    __gnu_cxx::stdio_filebuf<char> buffer(opened, std::ios::in | std::ios::binary);
    std::istream input(&buffer);
    struct stat status {};
    if (::fstat(opened, &status) != 0) {
        return Fail("cannot read the package " + localFile + ": " + std::strerror(errno));
    }
    const auto size = static_cast<std::streamsize>(status.st_size);
    const Poco::Timespan timeout(10, 0);
    try {
        Poco::Net::StreamSocket socket;
        socket.connect(Poco::Net::SocketAddress(logon.host, logon.port), timeout);
        socket.setReceiveTimeout(timeout);
        socket.setSendTimeout(timeout);
        Poco::Net::FTPClientSession session(socket, true);
        session.setTimeout(timeout);
        try {
            session.login(logon.user, logon.password);
        } catch (const Poco::Exception&) {
            // The server's answer to the logon is not repeated: nothing of the logon is shown.
            return Fail("the FTP server at " + logon.host + ":" + std::to_string(logon.port) + " refused the logon");
        }
        session.setPassive(true);
        session.setFileType(Poco::Net::FTPClientSession::TYPE_BINARY);
        std::ostream& output = session.beginUpload(remoteName);
        const std::streamsize sent = Poco::StreamCopier::copyStream(input, output);
        // A failed write is the server's side of the data connection gone (it cut the upload
        // short), not the package: said as such, whatever the server answers afterwards.
        const bool delivered = static_cast<bool>(output);
        if (!delivered) {
            try {
                session.endUpload();
            } catch (const Poco::Exception&) {
                // The answer to a cut connection adds nothing to what is said below.
            }
            return Fail("the FTP server at " + logon.host + ":" + std::to_string(logon.port) +
                        " closed the data connection before the upload of " + remoteName + " was complete (at most " +
                        std::to_string(sent) + " of its " + std::to_string(size) + " bytes were sent)");
        }
        session.endUpload();
        if (input.bad() || sent != size) {
            return Fail("cannot read the package " + localFile + " whole");
        }
        // A "226" only says the data connection was closed; a server whose connection was cut
        // short says it too. Where the server tells the stored size, it must be what was sent.
        std::string answer;
        if (session.sendCommand("SIZE", remoteName, answer) == 213) {
            const std::string stored = StoredSize(answer);
            if (stored != std::to_string(sent)) {
                return Fail("the FTP server at " + logon.host + ":" + std::to_string(logon.port) + " stored " +
                            (stored.empty() ? std::string("an unknown number") : stored) + " of the " +
                            std::to_string(sent) + " bytes of " + remoteName + " sent to it");
            }
        }
        session.close();
    } catch (const Poco::Exception& exception) {
        return Fail("the upload to " + logon.host + ":" + std::to_string(logon.port) +
                    " failed: " + exception.displayText());
    } catch (const std::exception& exception) {
        return Fail(std::string("the upload failed: ") + exception.what());
    }
    return PackerResult{true, {}, {}};
}

PackerResult RunPacker(const std::string& toolFolder, const std::string& ftpUser, const std::string& ftpPassword)
{
    const fs::path tool(toolFolder);
    const std::string settingsPath = (tool / kSettingsFileName).string();
    const std::string notFound = std::string(kSettingsFileName) + " not found in " + toolFolder;
    // The settings file is read by the file layer's reader, inside the tool folder held: a regular
    // file only (a named pipe or a device is not even opened), bounded, by the rule for links, and
    // looked at through the very file opened.
    platform::file::HeldFolder held;
    if (const platform::file::FileResult walked = platform::file::HoldFolderToRead(toolFolder, held, "the tool folder");
        !walked) {
        return walked.error == ENOENT || walked.error == ENOTDIR
                   ? Fail(notFound)
                   : Fail("cannot read the tool folder " + toolFolder + ": " + walked.reason);
    }
    // Settings are read only where no one but the user and the superuser could have put them: in a
    // folder another member may write (or in a folder of his), he could hard-link a file of the
    // user's that he may write over "Init.ini", naming a private folder of hers, or replace the
    // packer itself.
    if (!platform::file::OnlyTheUserOrRootCouldChange(held.Fd())) {
        return Fail("the tool folder " + toolFolder + " " + kOthersMayChange + "; " + kSettingsFileName +
                    " is not read, and nothing was packed. " + StepAgainstOthersChanging(held.Fd()));
    }
    int opened = -1;
    if (const platform::file::FileResult readable = platform::file::OpenFileToReadIn(held, kSettingsFileName, opened);
        !readable) {
        return readable.error == ENOENT || readable.error == ENOTDIR
                   ? Fail(notFound)
                   : Fail("cannot read " + settingsPath + ": " + readable.reason);
    }
    struct stat file {};
    if (::fstat(opened, &file) != 0) {
        const int error = errno;
        ::close(opened);
        return Fail("cannot read " + settingsPath + ": " + std::strerror(error));
    }
    // Only a settings file of the effective user's own or the superuser's may steer a pack: another
    // member who may write the tool folder (or whose folder the packer was started in) would
    // otherwise name a private folder of the user's and have it packed beside him.
    if (!platform::file::OwnedByTheUserOrRoot(file)) {
        ::close(opened);
        return Fail(settingsPath + " belongs to another user; it is not read, and nothing was packed");
    }
    const SettingsFileRemover remover(held, file);
    std::string bytes;
    if (const platform::file::FileResult loaded =
            platform::file::ReadOpenedFile(opened, platform::ini::kMaxIniFileBytes, bytes);
        !loaded) {
        return Fail("cannot read " + settingsPath + ": " + loaded.reason);
    }
    const platform::ini::IniSnapshot settings = platform::ini::IniSnapshot::FromText(bytes);
    const std::string project = settings.ReadString(kZipSection, "Projectpath", "");
    const bool upload = settings.ReadString(kFtpSection, "bUpload", "0") == "1";
    if (project.empty()) {
        return Fail("no Projectpath in " + std::string(kSettingsFileName));
    }
    std::optional<FolderId> expected;
    if (const std::string id = settings.ReadString(kZipSection, kProjectFolderIdKey, ""); !id.empty()) {
        expected = ParseFolderId(id);
        if (!expected) {
            return Fail("the " + std::string(kProjectFolderIdKey) + " in " + kSettingsFileName +
                        " is not a folder's identity; nothing was packed");
        }
    }
    const std::string package = (tool / kPackageName).string();
    PackerResult packed = PackFolder(project, package, expected);
    if (!packed.ok || !upload) {
        return packed;
    }
    FtpLogon logon;
    logon.host = settings.ReadString(kFtpSection, "IP", "");
    const int port = settings.ReadInteger(kFtpSection, "nPort", -1);
    if (logon.host.empty() || port < 1 || port > 65535) {
        return Fail("no valid IP and nPort in " + std::string(kSettingsFileName));
    }
    logon.port = static_cast<unsigned short>(port);
    logon.user = ftpUser;
    logon.password = ftpPassword;
    PackerResult uploaded = UploadFile(logon, package, kPackageName);
    uploaded.leftOut = std::move(packed.leftOut);
    return uploaded;
}

}  // namespace pages::packer
