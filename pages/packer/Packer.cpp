#include "pages/packer/Packer.h"

#include "pages/packer/PackerContract.h"
#include "platform/file/AtomicWriter.h"
#include "platform/file/FileDescriptor.h"
#include "platform/file/FolderLock.h"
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

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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
    return PackerResult{false, std::move(reason)};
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

// Whether the entry, relative to the project folder, is a folder in which a save of the
// designer stages its pictures ("Widget_img/.saving-XXXXXX").
bool IsPictureStagingFolder(const fs::path& relative)
{
    auto part = relative.begin();
    if (part == relative.end() || *part != kWidgetPictureFolder) {
        return false;
    }
    ++part;
    if (part == relative.end() || !IsPictureStagingName(part->string())) {
        return false;
    }
    return ++part == relative.end();
}

// Whether the folder carries the mark a save leaves in its staging folder; a folder of the user's
// whose name merely looks like one is packed as any other.
bool CarriesStagingMark(const fs::path& folder)
{
    platform::file::HeldFolder parent;
    return platform::file::HoldFolderAsNamed(folder.parent_path().string(), parent) &&
           platform::file::IsMarkedTempFolderIn(parent, folder.filename().string());
}

// The regular files below the folder, as names relative to it with "/"; links and special
// files are left out, linked folders and the designer's picture staging folders are not entered.
PackerResult CollectFiles(const fs::path& folder, std::vector<std::pair<fs::path, std::string>>& files)
{
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, error);
    if (error) {
        return Fail("cannot read the project folder " + folder.string() + ": " + error.message());
    }
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            return Fail("cannot read the project folder " + folder.string() + ": " + error.message());
        }
        const fs::file_status status = it->symlink_status(error);
        if (error) {
            return Fail("cannot read " + it->path().string() + ": " + error.message());
        }
        const fs::path relative = it->path().lexically_relative(folder);
        if (fs::is_directory(status) && IsPictureStagingFolder(relative) && CarriesStagingMark(it->path())) {
            it.disable_recursion_pending();
            continue;
        }
        if (!fs::is_regular_file(status)) {
            continue;
        }
        bool inside = !relative.empty() && relative.is_relative();
        for (const fs::path& part : relative) {
            if (part == ".." || part == ".") {
                inside = false;
            }
        }
        if (!inside) {
            continue;
        }
        std::string name = relative.generic_string();
        if (!IsSafeEntryName(name)) {
            return Fail("cannot pack " + it->path().string() +
                        ": its name holds a backslash or a \"..\" part, which the panel would take for a folder");
        }
        files.emplace_back(it->path(), std::move(name));
    }
    return PackerResult{true, {}};
}

struct ZipDiscard {
    void operator()(zip_t* archive) const
    {
        if (archive != nullptr) {
            zip_discard(archive);
        }
    }
};

PackerResult WriteArchive(const std::string& path, const std::vector<std::pair<fs::path, std::string>>& files)
{
    int code = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string reason = std::string("cannot create the package: ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        return Fail(reason);
    }
    for (const auto& [file, name] : files) {
        zip_source_t* source = zip_source_file(archive.get(), file.c_str(), 0, 0);
        if (source == nullptr) {
            return Fail("cannot read " + file.string() + ": " + ZipReason(archive.get()));
        }
        const zip_int64_t index =
            zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            return Fail("cannot add " + name + ": " + ZipReason(archive.get()));
        }
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0) {
            return Fail("cannot compress " + name + ": " + ZipReason(archive.get()));
        }
    }
    if (zip_close(archive.get()) != 0) {
        return Fail("cannot write the package: " + ZipReason(archive.get()));
    }
    archive.release();
    return PackerResult{true, {}};
}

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

// Removes the private folders that writes of the package killed while libzip wrote (their folder
// goes with them only when they end) left beside it: the user's own, and never one a running
// write holds locked.
void RemoveLeftoverPrivateFolders(const std::string& zipPath)
{
    const fs::path package(zipPath);
    const std::string name = package.filename().string();
    const std::string parent = package.has_parent_path() ? package.parent_path().string() : std::string(".");
    platform::file::HeldFolder held;
    if (platform::file::HoldFolderAsNamed(parent, held)) {
        platform::file::RemoveUnheldFolders(
            held, [&name](const std::string& entry) { return IsPrivateFolderNameOf(name, entry); });
    }
}

// Writes the package into the atomic writer's temporary file `tempPath`. libzip does not write
// into the file it is given: it makes a file of its own and renames that over the name when it
// closes, and the writer's lock on its temporary file (which tells a write still running from a
// killed run's leftover) would stay on the file replaced. So libzip writes inside a private
// folder, and its package is moved onto `tempPath` only once locked; `lock` keeps that lock
// until the caller's write has renamed the package into place. The folder is held locked while
// it lives, so that another pack tells it from one a killed pack left behind.
PackerResult WritePackage(const std::string& tempPath, const std::vector<std::pair<fs::path, std::string>>& files,
                          std::optional<platform::file::FileDescriptor>& lock)
{
    const platform::file::HeldTempFolder folder(PrivateFolderPattern(tempPath));
    if (folder.Path().empty()) {
        return Fail(std::string("cannot create the package: ") + std::strerror(folder.Error()));
    }
    // libzip reaches the folder through the descriptor held, never by its name again.
    const std::string made = folder.Folder().ProcPathOf("package");
    if (PackerResult written = WriteArchive(made, files); !written.ok) {
        return written;
    }
    lock.emplace(::open(made.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat temp {};
    // The package keeps the permission bits the writer gave its temporary file (the old
    // package's, when there is one).
    if (lock->Get() < 0 || ::flock(lock->Get(), LOCK_EX) != 0 || ::stat(tempPath.c_str(), &temp) != 0 ||
        ::fchmod(lock->Get(), temp.st_mode & 07777) != 0 || ::rename(made.c_str(), tempPath.c_str()) != 0) {
        return Fail(std::string("cannot write the package: ") + std::strerror(errno));
    }
    return PackerResult{true, {}};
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

// Deletes the settings file when the run ends, however it ends.
class SettingsFileRemover {
public:
    explicit SettingsFileRemover(fs::path path) : m_path(std::move(path)) {}
    ~SettingsFileRemover()
    {
        std::error_code ignored;
        fs::remove(m_path, ignored);
    }
    SettingsFileRemover(const SettingsFileRemover&) = delete;
    SettingsFileRemover& operator=(const SettingsFileRemover&) = delete;

private:
    fs::path m_path;
};

}  // namespace

PackerResult PackFolder(const std::string& folder, const std::string& zipPath)
{
    std::error_code error;
    if (folder.empty() || !fs::is_directory(fs::status(folder, error))) {
        return Fail("the project folder " + folder + " does not exist");
    }
    std::vector<std::pair<fs::path, std::string>> files;
    const fs::path root = fs::path(folder).lexically_normal();
    if (PackerResult collected = CollectFiles(root, files); !collected.ok) {
        return collected;
    }
    if (files.empty()) {
        return Fail("the project folder " + folder + " holds no file");
    }
    RemoveLeftoverPrivateFolders(zipPath);
    PackerResult packed{true, {}};
    std::optional<platform::file::FileDescriptor> packageLock;
    const platform::file::WriteResult written =
        platform::file::WriteFileReplacingWith(zipPath, [&](const std::string& tempPath) {
            packed = WritePackage(tempPath, files, packageLock);
            return packed.ok ? platform::file::FileResult::Success()
                             : platform::file::FileResult::Failure(packed.reason);
        });
    if (!written.ok) {
        return Fail(packed.ok ? "cannot write the package " + zipPath + ": " + written.reason : packed.reason);
    }
    return PackerResult{true, {}};
}

PackerResult UploadFile(const FtpLogon& logon, const std::string& localFile, const std::string& remoteName)
{
    std::ifstream input(localFile, std::ios::binary);
    std::error_code sizeError;
    const auto fileSize = fs::file_size(localFile, sizeError);
    if (!input || sizeError) {
        return Fail("cannot read the package " + localFile);
    }
    const auto size = static_cast<std::streamsize>(fileSize);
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
    return PackerResult{true, {}};
}

PackerResult RunPacker(const std::string& toolFolder, const std::string& ftpUser, const std::string& ftpPassword)
{
    const fs::path tool(toolFolder);
    const fs::path settingsPath = tool / kSettingsFileName;
    std::error_code error;
    if (!fs::exists(settingsPath, error)) {
        return Fail(std::string(kSettingsFileName) + " not found in " + toolFolder);
    }
    SettingsFileRemover remover(settingsPath);
    const platform::ini::IniFile settings(settingsPath.string());
    const std::string project = settings.ReadString(kZipSection, "Projectpath", "");
    const bool upload = settings.ReadString(kFtpSection, "bUpload", "0") == "1";
    if (project.empty()) {
        return Fail("no Projectpath in " + std::string(kSettingsFileName));
    }
    const std::string package = (tool / kPackageName).string();
    if (PackerResult packed = PackFolder(project, package); !packed.ok) {
        return packed;
    }
    if (!upload) {
        return PackerResult{true, {}};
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
    return UploadFile(logon, package, kPackageName);
}

}  // namespace pages::packer
