// The packer Morvask: the archive it makes of a project folder, and the program's run with its
// settings file, its exit codes and its upload to a real FTP server on 127.0.0.1.

#include "pages/packer/Packer.h"
#include "pages/packer/PackerContract.h"
#include "pages/packer/tests/FtpServerPeer.h"
#include "pages/packer/tests/ZipReader.h"
#include "platform/file/AtomicWriter.h"
#include "platform/file/FileDescriptor.h"
#include "platform/file/FolderLock.h"
#include "platform/file/FolderWalk.h"
#include "platform/file/OtherUsers.h"
#include "tests/support/AccessList.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FileLocks.h"
#include "tests/support/FolderListing.h"
#include "tests/support/FuseMount.h"
#include "tests/support/LongPath.h"
#include "tests/support/OwnAccounts.h"
#include "tests/support/PipeWatch.h"
#include "tests/support/RunProgram.h"
#include "tests/support/StandingIn.h"
#include "tests/support/TempDataFolder.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace pages::packer {
namespace {

using testsupport::Unpack;
using testsupport::Unpacked;

std::string Binary(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131u + i / 7u) & 0xFFu);
    }
    return bytes;
}

// A project with the usual folders, a Chinese file name, an empty sub-folder, and links to a
// file and a folder outside it.
std::map<std::string, std::string> MakeProject(const testsupport::TempDataFolder& temp)
{
    const std::map<std::string, std::string> files = {
        {"Project.xml", "<?xml version=\"1.0\"?>\r\n<Project/>\r\n"},
        {"Widget_img/Home_1.png", Binary(70000)},
        {"Resouce_img/按钮背景.png", Binary(513)},
        {"Resouce_img/empty.txt", ""},
        {"notes/deep/more.bin", Binary(9)},
    };
    for (const auto& [name, bytes] : files) {
        temp.WriteFile("project/" + name, bytes);
    }
    temp.MakeFolder("project/empty_folder");
    temp.WriteFile("outside/secret.txt", "not part of the project");
    fs::create_symlink(temp.PathOf("outside/secret.txt"), temp.PathOf("project/link_to_file"));
    fs::create_directory_symlink(temp.PathOf("outside"), temp.PathOf("project/Widget_img/link_to_folder"));
    return files;
}

TEST(PackFolderTest, PacksExactlyTheRegularFilesByteForByte)
{
    testsupport::TempDataFolder temp;
    const auto files = MakeProject(temp);
    temp.MakeFolder("tool");
    const PackerResult result = PackFolder(temp.PathOf("project") + "/", temp.PathOf("tool/touchpack"));
    ASSERT_TRUE(result.ok) << result.reason;
    const Unpacked unpacked = Unpack(temp.PathOf("tool/touchpack"));
    ASSERT_TRUE(unpacked.ok);
    EXPECT_EQ(unpacked.files, files);
    EXPECT_TRUE(unpacked.allDeflated);
    EXPECT_TRUE(unpacked.utf8Flag.at("Resouce_img/按钮背景.png"));
    for (const auto& [name, bytes] : unpacked.files) {
        EXPECT_NE(name.front(), '/') << name;
        EXPECT_EQ(name.find(".."), std::string::npos) << name;
    }
    // Nothing but the package is left in the tool folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.PathOf("tool")), fs::directory_iterator()), 1);
}

// The package is what libzip makes of the project's regular files given by their paths, in the
// order a recursive directory iterator lists them: the same entries in the same order, with their
// times, permission bits and bytes, though the packer reads the files it opened at its listing.
TEST(PackFolderTest, ThePackageIsByteForByteWhatLibzipMakesOfTheFilesByTheirPaths)
{
    testsupport::TempDataFolder temp;
    MakeProject(temp);
    for (int i = 0; i < 12; ++i) {
        temp.WriteFile("project/Widget_img/Extra_" + std::to_string(i) + "_normal.png", Binary(100 + i));
    }
    ASSERT_EQ(::chmod(temp.PathOf("project/Project.xml").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(temp.PathOf("project/notes/deep/more.bin").c_str(), 0640), 0);
    temp.MakeFolder("tool");
    const PackerResult result = PackFolder(temp.PathOf("project"), temp.PathOf("tool/touchpack"));
    ASSERT_TRUE(result.ok) << result.reason;

    int code = 0;
    zip_t* archive = zip_open(temp.PathOf("reference.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    const fs::path root = temp.PathOf("project");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!fs::is_regular_file(entry.symlink_status())) {
            continue;
        }
        const std::string name = entry.path().lexically_relative(root).generic_string();
        zip_source_t* source = zip_source_file(archive, entry.path().c_str(), 0, 0);
        ASSERT_NE(source, nullptr) << name;
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << name;
        ASSERT_EQ(zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
    EXPECT_TRUE(temp.ReadFile("tool/touchpack") == temp.ReadFile("reference.zip"));
}

// The project folder's path as the designer gives it is walked by the writer's rule for links: in
// a folder the group may write, another member's link to a private project of the user's is not
// followed, nothing is packed, and the reason says that the project folder was not read (it was
// a read, not a write); the user's own link there is followed as before.
TEST(PackFolderTest, AProjectFolderReachedThroughAnotherUsersLinkInASharedFolderIsNotPacked)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    struct Case {
        const char* name;
        uid_t linkOwner;
        bool packed;
    };
    const Case cases[] = {
        {"another member's link", testsupport::NobodyUid(), false},
        {"the user's own link", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder temp;
        ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
        const auto files = MakeProject(temp);
        ASSERT_EQ(::chmod(temp.PathOf("project").c_str(), 0700), 0);
        const std::string shared = temp.MakeFolder("shared");
        ASSERT_TRUE(testsupport::MakeTeamFolder(shared, 0775));
        const std::string link = shared + "/project";
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(temp.PathOf("project"), link, c.linkOwner));
        temp.WriteFile("tool/touchpack", "old");

        const PackerResult result = PackFolder(link, temp.PathOf("tool/touchpack"));
        if (c.packed) {
            ASSERT_TRUE(result.ok) << result.reason;
            EXPECT_EQ(Unpack(temp.PathOf("tool/touchpack")).files, files);
        } else {
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.reason, "cannot read the project folder " + link + ": " + link +
                                         " is a link that another user made in a shared folder; it is not followed, "
                                         "and the project folder was not read");
            EXPECT_EQ(temp.ReadFile("tool/touchpack"), "old");
        }
    }
}

TEST(PackFolderTest, AMissingFolderLeavesTheOldPackageAlone)
{
    testsupport::TempDataFolder temp;
    temp.WriteFile("tool/touchpack", "old");
    const PackerResult result = PackFolder(temp.PathOf("nowhere"), temp.PathOf("tool/touchpack"));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.reason.find("nowhere"), std::string::npos) << result.reason;
    EXPECT_EQ(temp.ReadFile("tool/touchpack"), "old");
}

TEST(PackFolderTest, ANameTheUnpackerWouldTakeForAFolderIsRefused)
{
    // A backslash is a folder separator on the panel: such a file would be written outside the
    // project folder there, or somewhere else in it.
    for (const char* name : {"Widget_img/..\\..\\..\\evil.png", "Resouce_img/sub\\pic.png", "..\\x.png"}) {
        SCOPED_TRACE(name);
        testsupport::TempDataFolder temp;
        MakeProject(temp);
        temp.WriteFile(std::string("project/") + name, "evil");
        temp.WriteFile("tool/touchpack", "old");
        const PackerResult result = PackFolder(temp.PathOf("project"), temp.PathOf("tool/touchpack"));
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.reason.find(name), std::string::npos) << result.reason;
        EXPECT_EQ(temp.ReadFile("tool/touchpack"), "old");
    }
    // A dotted name that is no ".." part goes in as it is, and no entry holds a backslash or
    // a ".." part.
    testsupport::TempDataFolder temp;
    auto files = MakeProject(temp);
    for (const char* name : {"Widget_img/..evil.png", "Widget_img/.hidden", "a...b/..c.."}) {
        temp.WriteFile(std::string("project/") + name, name);
        files[name] = name;
    }
    temp.MakeFolder("tool");
    const PackerResult result = PackFolder(temp.PathOf("project"), temp.PathOf("tool/touchpack"));
    ASSERT_TRUE(result.ok) << result.reason;
    const Unpacked unpacked = Unpack(temp.PathOf("tool/touchpack"));
    EXPECT_EQ(unpacked.files, files);
    for (const auto& [entry, bytes] : unpacked.files) {
        EXPECT_EQ(entry.find('\\'), std::string::npos) << entry;
        EXPECT_EQ(("/" + entry + "/").find("/../"), std::string::npos) << entry;
    }
}

// Folders nested 64 deep below the project folder are packed; one level more fails the pack with
// the folder's name, and the old package stays: a tree made deep enough would otherwise run the
// pack out of open folders.
TEST(PackFolderTest, FoldersNestedDeeperThanTheBoundFailThePackWithTheirName)
{
    for (const int levels : {64, 65}) {
        SCOPED_TRACE(levels);
        testsupport::TempDataFolder temp;
        std::string entry;
        for (int i = 0; i < levels; ++i) {
            entry += "d/";
        }
        entry += "deep.txt";
        temp.WriteFile("project/Project.xml", "<Project/>");
        temp.WriteFile("project/" + entry, "at the bottom");
        temp.WriteFile("tool/touchpack", "old");
        const PackerResult result = PackFolder(temp.PathOf("project"), temp.PathOf("tool/touchpack"));
        if (levels == 64) {
            ASSERT_TRUE(result.ok) << result.reason;
            EXPECT_EQ(Unpack(temp.PathOf("tool/touchpack")).files.at(entry), "at the bottom");
        } else {
            EXPECT_FALSE(result.ok);
            EXPECT_NE(result.reason.find(temp.PathOf("project/" + entry.substr(0, 2 * 65 - 1)) +
                                         ": the project's folders are nested more than 64 deep"),
                      std::string::npos)
                << result.reason;
            EXPECT_EQ(temp.ReadFile("tool/touchpack"), "old");
        }
    }
}

// The folders in which the designer's saves stage their pictures ("Widget_img/.saving-XXXXXX"),
// running or left by a save that was cut short, stay out of the package; other hidden entries, a
// folder of that name elsewhere and a folder of the user's whose name merely looks like one go in
// as before.
TEST(PackFolderTest, TheDesignersPictureStagingFoldersAreNotPacked)
{
    testsupport::TempDataFolder temp;
    auto files = MakeProject(temp);
    const std::string pattern = temp.PathOf("project/Widget_img/.saving-XXXXXX");
    const std::string leftover = testsupport::FolderAKilledRunLeft(pattern);
    ASSERT_FALSE(leftover.empty());
    temp.WriteFile(leftover.substr(temp.Root().string().size() + 1) + "/Big_2_normal.png", Binary(40));
    temp.WriteFile(leftover.substr(temp.Root().string().size() + 1) + "/deeper/Big_2_press.png", Binary(41));
    const platform::file::HeldTempFolder running(pattern);
    ASSERT_FALSE(running.Path().empty());
    for (const char* name : {"Widget_img/.saving-notes.txt", "Resouce_img/.saving-Ab12Cd/kept.png",
                             "Widget_img/.saving-photos/thesis.txt"}) {
        temp.WriteFile(std::string("project/") + name, name);
        files[name] = name;
    }
    for (const std::string& folder : {temp.PathOf("project"), temp.PathOf("project") + "/"}) {
        SCOPED_TRACE(folder);
        temp.MakeFolder("tool");
        const PackerResult result = PackFolder(folder, temp.PathOf("tool/touchpack"));
        ASSERT_TRUE(result.ok) << result.reason;
        const Unpacked unpacked = Unpack(temp.PathOf("tool/touchpack"));
        ASSERT_TRUE(unpacked.ok);
        EXPECT_EQ(unpacked.files, files);
    }
}

struct ProgramRun {
    bool ended = false;  // within the time given, else it was killed
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs Morvask in `toolFolder` ("": the folder the test stands in, with the test's PWD).
ProgramRun RunMorvask(const std::string& toolFolder, const std::map<QString, QString>& environment = {},
                      int endsWithinMs = 120000)
{
    QProcess process;
    process.setProgram(QStringLiteral(MORVASK_PROGRAM));
    process.setWorkingDirectory(QString::fromStdString(toolFolder));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment) {
        env.insert(name, value);
    }
    process.setProcessEnvironment(env);
    process.start();
    ProgramRun run;
    if (!process.waitForFinished(endsWithinMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.ended = true;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// Runs Morvask in `toolFolder` as RunMorvask does, but among the accounts of a desktop where her
// group (the superuser's, for the tests) holds her alone and the team's (nogroup) holds another
// member (testsupport::AmongAccountsWhereHerGroupIsHersAlone), not the machine's: what it writes to
// its standard output and error, in the order written, is in `err`; `out` stays empty.
ProgramRun RunMorvaskWhereHerGroupIsHersAlone(const std::string& toolFolder)
{
    constexpr std::string_view kNotRun = "not run: ";
    const std::string ran = testsupport::AmongAccountsWhereHerGroupIsHersAlone([&]() -> std::string {
        std::string output;
        std::string why;
        const int code = testsupport::RunProgramIn({MORVASK_PROGRAM}, toolFolder, output, why);
        return code < 0 ? std::string(kNotRun) + why : std::to_string(code) + "\n" + output;
    });
    ProgramRun run;
    const std::size_t line = ran.find('\n');
    if (ran.starts_with(kNotRun) || line == std::string::npos || line == 0 ||
        ran.find_first_not_of("0123456789") != line) {
        run.err = ran;
        return run;
    }
    run.ended = true;
    run.exitCode = std::stoi(ran.substr(0, line));
    run.err = ran.substr(line + 1);
    return run;
}

// The step a refusal of a tool folder names where the group of the folder at `path`, one of hers,
// holds others: her own group (root's, for the tests) or none of the group's write right.
std::string GroupStep(const std::string& path)
{
    const std::string folder = fs::canonical(path).string();
    return "The group of " + folder +
           ", which holds others than you or in which the system shows no one, may write it: give it your own group "
           "(chgrp root " +
           folder + ") or take the group's right to write away (chmod g-w " + folder + ").";
}

void WriteInit(const testsupport::TempDataFolder& temp, const std::string& project, const std::string& port,
               const std::string& upload, const std::string& tool = "tool")
{
    temp.WriteFile(tool + "/Init.ini", "[Zipfile]\r\nProjectpath=" + project +
                                           "\r\nPackagename=touchpack\r\n[FTPinfo]\r\nIP=" + "127.0.0.1\r\nnPort=" +
                                           port + "\r\nbUpload=" + upload + "\r\n");
}

TEST(MorvaskTest, WithoutUploadLeavesThePackageAndDeletesTheSettings)
{
    testsupport::TempDataFolder temp;
    const auto files = MakeProject(temp);
    WriteInit(temp, temp.PathOf("project") + "/", "2121", "0");
    const ProgramRun run = RunMorvask(temp.PathOf("tool"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(temp.Exists("tool/Init.ini"));
    EXPECT_EQ(Unpack(temp.PathOf("tool/touchpack")).files, files);
}

// The identity "<device>:<inode>" of the folder at `path`.
std::string FolderIdOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return std::to_string(static_cast<unsigned long long>(status.st_dev)) + ":" +
           std::to_string(static_cast<unsigned long long>(status.st_ino));
}

// The settings name the project folder's identity beside its path: Morvask packs the folder at
// that path only when it is that very folder. Another folder put at the name (the user's private
// folder, renamed there by another member once the designer wrote the settings) is not packed: the
// run exits non-zero with the reason and leaves no package. An identity that is no identity packs
// nothing either. The package made is the user's alone (0600), also under umask 022.
TEST(MorvaskTest, PacksOnlyTheProjectFolderTheSettingsName)
{
    struct Case {
        const char* name;
        bool exchanged;  // the private folder was put at the project's name after the settings were written
        const char* id;  // the identity written; nullptr: the project folder's
        const char* reason;
    };
    const Case cases[] = {
        {"the very folder", false, nullptr, nullptr},
        {"her private folder put at its name", true, nullptr,
         " is no longer the folder the designer meant to send: another folder was put at its name; nothing was "
         "packed"},
        {"no identity", false, "12:x",
         "Morvask: the Projectid in Init.ini is not a folder's identity; nothing was packed\n"},
    };
    const mode_t umask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder temp;
        const auto files = MakeProject(temp);
        temp.WriteFile("private/thesis.txt", "Chapter one of the thesis, which no one else may read.");
        temp.WriteFile("private/Project.xml", "<Project/>");
        const std::string project = temp.PathOf("project");
        const std::string id = c.id != nullptr ? std::string(c.id) : FolderIdOf(project);
        temp.WriteFile("tool/Init.ini", "[Zipfile]\r\nProjectpath=" + project +
                                            "/\r\nPackagename=touchpack\r\nProjectid=" + id +
                                            "\r\n[FTPinfo]\r\nIP=127.0.0.1\r\nnPort=2121\r\nbUpload=0\r\n");
        if (c.exchanged) {
            fs::rename(project, project + ".x");
            fs::rename(temp.PathOf("private"), project);
        }
        const ProgramRun run = RunMorvask(temp.PathOf("tool"));
        EXPECT_FALSE(temp.Exists("tool/Init.ini"));
        if (c.reason == nullptr) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(Unpack(temp.PathOf("tool/touchpack")).files, files);
            struct stat package {};
            ASSERT_EQ(::stat(temp.PathOf("tool/touchpack").c_str(), &package), 0);
            EXPECT_EQ(package.st_mode & 07777, 0600u);
            continue;
        }
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(run.err, c.exchanged ? "Morvask: the project folder " + project + "/" + c.reason + "\n" : c.reason);
        EXPECT_FALSE(temp.Exists("tool/touchpack"));
    }
    ::umask(umask);
}

// A project folder that others may reach (every folder from the root lets them pass) may hold what a
// member moved into it of the user's: her file only she may read (0600, or 0640 of her own group,
// which holds no one else), her folder no one else may enter (0700, with her thesis, or 0750 of her
// own group). Morvask leaves those out, exits 0 and names each on its standard output; what her
// team may read (0640 of the team's group, in its folder 0750) goes in as before. A project only she
// may reach (2700, or 0755 in a folder only she may enter, such as her home 0750 of her own group,
// or 0770 of her own group) is packed whole; shared with a member by an access list, it is one he
// may reach.
TEST(MorvaskTest, WhereOthersMayReachTheProjectWhatOnlyTheUserMayReadIsLeftOutAndNamed)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to the team's group needs the superuser's rights";
    }
    struct Case {
        const char* name;
        mode_t around;   // the folder the project stands in
        mode_t project;  // the project folder
        bool shared;     // she shares the project folder with a member by an access list
        bool leftOut;    // her private file and folder are left out
    };
    const Case cases[] = {
        {"a project others may reach (0755)", 0755, 0755, false, true},
        {"a team's project others may reach (2775)", 0755, 02775, false, true},
        {"a project only she may enter (2700)", 0755, 02700, false, false},
        {"a project 0755 in a folder only she may enter", 0700, 0755, false, false},
        {"a project 0755 in her home 0750 of her own group", 0750, 0755, false, false},
        {"a project 0770 of her own group", 0755, 0770, false, false},
        {"a project 0770 of her own group she shares with a member by an access list", 0755, 0770, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder temp;
        ASSERT_EQ(::chmod(temp.Root().c_str(), c.around), 0);
        std::map<std::string, std::string> files = MakeProject(temp);
        for (const auto& [name, bytes] : files) {
            ASSERT_EQ(::chmod(temp.PathOf("project/" + name).c_str(), 0644), 0) << name;
        }
        const std::map<std::string, std::string> hers = {
            {"secret.txt", "Only mine."},
            {"diary/thesis.txt", "Chapter one of the thesis, which no one else may read."},
            {"diary/open.txt", "Readable by all, in a folder only she may enter."},
            {"team/notes.txt", "For the team."},
            {"photo.png", "Her own group's alone."},
            {"album/beach.png", "In a folder of her own group's alone."},
        };
        for (const auto& [name, bytes] : hers) {
            temp.WriteFile("project/" + name, bytes);
        }
        ASSERT_EQ(::chmod(temp.PathOf("project/secret.txt").c_str(), 0600), 0);
        ASSERT_EQ(::chmod(temp.PathOf("project/diary/open.txt").c_str(), 0644), 0);
        ASSERT_EQ(::chmod(temp.PathOf("project/diary").c_str(), 0700), 0);
        ASSERT_TRUE(testsupport::MakeTeamFolder(temp.PathOf("project/team/notes.txt"), 0640));
        ASSERT_TRUE(testsupport::MakeTeamFolder(temp.PathOf("project/team"), 0750));
        // Her own group holds only her (root's, for the tests).
        for (const char* own : {"project/photo.png", "project/album", "project/album/beach.png"}) {
            ASSERT_EQ(::chown(temp.PathOf(own).c_str(), ::geteuid(), ::getegid()), 0) << own;
        }
        ASSERT_EQ(::chmod(temp.PathOf("project/photo.png").c_str(), 0640), 0);
        ASSERT_EQ(::chmod(temp.PathOf("project/album/beach.png").c_str(), 0644), 0);
        ASSERT_EQ(::chmod(temp.PathOf("project/album").c_str(), 0750), 0);
        ASSERT_EQ(::chmod(temp.PathOf("project").c_str(), c.project), 0);
        if (c.shared) {
            ASSERT_TRUE(testsupport::GrantByAccessList(temp.PathOf("project"), testsupport::NobodyUid(), 07));
        }
        files["team/notes.txt"] = hers.at("team/notes.txt");
        if (!c.leftOut) {
            files.insert(hers.begin(), hers.end());
        }
        WriteInit(temp, temp.PathOf("project") + "/", "2121", "0");

        const ProgramRun run = RunMorvask(temp.PathOf("tool"));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out,
                  c.leftOut ? "left out: album/\nleft out: diary/\nleft out: photo.png\nleft out: secret.txt\n" : "");
        EXPECT_EQ(Unpack(temp.PathOf("tool/touchpack")).files, files);
        EXPECT_FALSE(temp.Exists("tool/Init.ini"));
    }
}

// A project others may reach that holds nothing but what only the user may read: nothing is packed,
// and the reason says why and what to do to send it.
TEST(MorvaskTest, AProjectOthersMayReachWithNothingOthersMayReadPacksNothingAndSaysWhy)
{
    testsupport::TempDataFolder temp;
    ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(temp.WriteFile("project/Project.xml", "<Project/>").c_str(), 0600), 0);
    ASSERT_EQ(::chmod(temp.PathOf("project").c_str(), 0755), 0);
    WriteInit(temp, temp.PathOf("project") + "/", "2121", "0");
    const ProgramRun run = RunMorvask(temp.PathOf("tool"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Morvask: the project folder " + temp.PathOf("project") +
                           "/ holds no file but what only you may read, which is not packed from a folder others may "
                           "reach: let your team read the files to send (chmod g+r), or keep the project in a folder "
                           "only you may enter\n");
    EXPECT_FALSE(temp.Exists("tool/touchpack"));
}

// Installed under a long folder name (a release folder under the user's downloads folder), Morvask
// run in its tool folder packs there, the writer's temporary file reached through its folder's
// descriptor in /proc whatever the length of that folder's path.
TEST(MorvaskTest, PacksInAToolFolderWhosePathIsLong)
{
    for (const std::size_t length : {65u, 120u, 400u}) {
        SCOPED_TRACE(length);
        testsupport::TempDataFolder temp;
        const auto files = MakeProject(temp);
        const std::string tool = testsupport::MakeFolderOfPathLength(temp, length);
        ASSERT_FALSE(tool.empty());
        const std::string relative = tool.substr(temp.Root().string().size() + 1);
        WriteInit(temp, temp.PathOf("project") + "/", "2121", "0", relative);
        const ProgramRun run = RunMorvask(tool);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(Unpack(tool + "/touchpack").files, files);
        EXPECT_EQ(testsupport::SortedNames(tool), std::vector<std::string>{"touchpack"});
    }
}

// Started in a tool folder deeper than any path may name (longer than PATH_MAX), Morvask packs
// nothing and says that the path is too long: the system will not show that folder's path through
// its descriptor in /proc, which is no link that changed ("Too many levels of symbolic links").
TEST(MorvaskTest, InAToolFolderWhosePathIsLongerThanAnyPathSaysThePathIsTooLong)
{
    testsupport::TempDataFolder temp;
    MakeProject(temp);
    const testsupport::DeepFolder tool(temp, PATH_MAX + 100);
    ASSERT_GE(tool.Fd(), 0);
    const std::string settings = "[Zipfile]\r\nProjectpath=" + temp.PathOf("project") +
                                 "/\r\nPackagename=touchpack\r\n[FTPinfo]\r\nIP=127.0.0.1\r\nnPort=2121\r\n"
                                 "bUpload=0\r\n";
    {
        const int fd = ::openat(tool.Fd(), "Init.ini", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const ssize_t written = ::write(fd, settings.data(), settings.size());
        ::close(fd);
        ASSERT_EQ(written, static_cast<ssize_t>(settings.size()));
    }
    ProgramRun run;
    {
        const int before = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(before, 0) << std::strerror(errno);
        ASSERT_EQ(::fchdir(tool.Fd()), 0) << std::strerror(errno);
        run = RunMorvask(std::string());
        const int back = ::fchdir(before);
        ::close(before);
        ASSERT_EQ(back, 0) << std::strerror(errno);
    }
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Morvask: cannot create the package: " + std::string(std::strerror(ENAMETOOLONG)) + "\n");
    EXPECT_EQ(::faccessat(tool.Fd(), "touchpack", F_OK, 0), -1);
}

// Its tool folder on a real FUSE mount, where a file unlinked while it is open stays under a hidden
// name until it is closed: a folder of the user's (0755) on a plain bindfs view, and on one that
// shows every folder with one mode ("--perms=g+rwX"). Where the folder is one that only she may
// write, each pack, the first and one that replaces the package, goes through and leaves nothing but
// the package in the tool folder: no folder of its own, no hidden entry. Where the share shows it as
// one her team may write, no pack reads the settings there: nothing but the settings file stays.
// (fusefat refuses libzip's writes back into a file it is writing: no package can be made there at
// all.)
TEST(MorvaskTest, OnARealFuseMountAPackLeavesNothingButThePackage)
{
    const std::vector<testsupport::FuseShare> mounts = testsupport::TeamShares(false);
    testsupport::TempDataFolder temp;
    const auto files = MakeProject(temp);
    int ran = 0;
    std::string notRun;
    for (const auto& m : mounts) {
        const testsupport::FuseMount share(m.kind, m.options);
        SCOPED_TRACE(share.Name());
        if (!share.Mounted()) {
            std::cout << share.Name() << " not run: " << share.Reason() << "\n";
            notRun += share.Name() + ": " + share.Reason() + "\n";
            continue;
        }
        ++ran;
        const std::string tool = share.PathOf("tool");
        ASSERT_EQ(::mkdir(tool.c_str(), 0755), 0) << std::strerror(errno);
        ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
        const platform::file::FileDescriptor shown(::open(tool.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        ASSERT_GE(shown.Get(), 0);
        const bool teamMayWrite = platform::file::OthersMayWriteOpened(shown.Get());
        for (int pack = 1; pack <= 2; ++pack) {
            SCOPED_TRACE(pack);
            ASSERT_TRUE(platform::file::WriteWholeFile(
                tool + "/" + kSettingsFileName,
                "[Zipfile]\r\nProjectpath=" + temp.PathOf("project") +
                    "/\r\nPackagename=touchpack\r\n[FTPinfo]\r\nIP=127.0.0.1\r\nnPort=2121\r\nbUpload=0\r\n"));
            const ProgramRun run = RunMorvask(tool);
            if (teamMayWrite) {
                EXPECT_NE(run.exitCode, 0);
                EXPECT_EQ(run.err, "Morvask: the tool folder " + tool + " " + kOthersMayChange + "; " +
                                       kSettingsFileName + " is not read, and nothing was packed. " +
                                       kInstallWhereOnlyYouMayWrite + "\n");
                EXPECT_EQ(testsupport::SortedNames(tool), std::vector<std::string>{kSettingsFileName});
                continue;
            }
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(Unpack(tool + "/touchpack").files, files);
            EXPECT_EQ(testsupport::SortedNames(tool), std::vector<std::string>{"touchpack"});
        }
    }
    if (ran == 0 && !HasFailure()) {
        GTEST_SKIP() << notRun;
    }
}

TEST(MorvaskTest, FailuresExitNonZeroWithAReasonAndDeleteTheSettings)
{
    testsupport::TempDataFolder temp;
    WriteInit(temp, temp.PathOf("no_such_project"), "2121", "0");
    const ProgramRun run = RunMorvask(temp.PathOf("tool"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("no_such_project"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(temp.Exists("tool/Init.ini"));
    EXPECT_FALSE(temp.Exists("tool/touchpack"));

    // No settings file at all.
    const ProgramRun bare = RunMorvask(temp.PathOf("tool"));
    EXPECT_NE(bare.exitCode, 0);
    EXPECT_NE(bare.err.find("Init.ini"), std::string::npos) << bare.err;
}

// The project's path leads through a folder of another member's in a team folder (0775), put there
// in place of one of the user's (his, 0755 or 2775 for the group), that holds his link to her
// private project: nothing of hers is packed, and Morvask leaves with a non-zero code and the
// reason, which says that the project folder was not read. Her own link there is followed as
// before.
TEST(MorvaskTest, AProjectPathThroughAnotherMembersOwnFolderPacksNothingOfTheUsers)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another member's folder and link need the superuser's rights";
    }
    struct Case {
        const char* name;
        uid_t linkOwner;
        mode_t hisFolder;
        bool packed;
    };
    const Case cases[] = {
        {"his link, his folder 0755", testsupport::NobodyUid(), 0755, false},
        {"his link, his folder 2775", testsupport::NobodyUid(), 02775, false},
        {"her own link, his folder 0755", 0, 0755, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder temp;
        ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
        const auto files = MakeProject(temp);
        ASSERT_EQ(::chmod(temp.PathOf("project").c_str(), 0700), 0);
        const std::string team = temp.MakeFolder("team");
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
        const std::string his = temp.MakeFolder("team/2026");
        ASSERT_EQ(::chown(his.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
        ASSERT_EQ(::chmod(his.c_str(), c.hisFolder), 0);
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(temp.PathOf("project"), his + "/Proj", c.linkOwner));
        WriteInit(temp, his + "/Proj/", "2121", "0");

        const ProgramRun run = RunMorvask(temp.PathOf("tool"));
        if (c.packed) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(Unpack(temp.PathOf("tool/touchpack")).files, files);
        } else {
            EXPECT_NE(run.exitCode, 0);
            EXPECT_EQ(run.err, "Morvask: cannot read the project folder " + his + "/Proj/: " + his +
                                   "/Proj is a link that another user made in a folder of another user's inside a "
                                   "shared folder; it is not followed, and the project folder was not read\n");
            EXPECT_FALSE(temp.Exists("tool/touchpack"));
        }
        EXPECT_FALSE(temp.Exists("tool/Init.ini"));
    }
}

// Settings that another member made name a private folder of the user's ("thesis.txt" in a folder
// only she may read): in his own folder that she starts Morvask in, renamed over the designer's in
// a tool folder the team may write, or as his link there to settings of hers, or given to him in her
// own tool folder. Morvask packs nothing of it, leaves with a non-zero code and one line that says
// why, and leaves his file where it is. His own folder is refused as the folder started in already:
// it is another user's folder that she may have entered in a team folder before he moved it where it
// stands; a tool folder the team may write is not read at all.
TEST(MorvaskTest, SettingsAnotherMemberMadePackNothingOfTheUsers)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another member's settings file needs the superuser's rights";
    }
    enum class Settings { HisFile, HisLinkToHers };
    struct Case {
        const char* name;
        uid_t toolOwner;
        mode_t toolMode;
        Settings settings;
    };
    const Case cases[] = {
        {"his Init.ini in his own folder", testsupport::NobodyUid(), 0755, Settings::HisFile},
        {"his Init.ini renamed over hers in a team tool folder", 0, 02775, Settings::HisFile},
        {"his link to her settings in a team tool folder", 0, 02775, Settings::HisLinkToHers},
        {"his Init.ini in her own tool folder", 0, 0755, Settings::HisFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder temp;
        ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
        temp.WriteFile("private/thesis.txt", "Chapter one of the thesis, which no one else may read.");
        ASSERT_EQ(::chmod(temp.PathOf("private").c_str(), 0700), 0);
        const std::string tool = temp.MakeFolder("tool");
        const std::string settings = tool + "/" + kSettingsFileName;
        const std::string text =
            "[Zipfile]\r\nProjectpath=" + temp.PathOf("private") +
            "/\r\nPackagename=touchpack\r\n[FTPinfo]\r\nIP=127.0.0.1\r\nnPort=2121\r\nbUpload=0\r\n";
        std::string expected;
        if (c.toolOwner != 0) {
            temp.WriteFile("tool/Init.ini", text);
            ASSERT_EQ(::chown(settings.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
            expected = "Morvask: " + std::string(platform::file::kCurrentFolderMoved) + "\n";
        } else if ((c.toolMode & (S_IWGRP | S_IWOTH)) != 0) {  // the group, nogroup, holds nobody
            if (c.settings == Settings::HisFile) {
                temp.WriteFile("tool/Init.ini", text);
                ASSERT_EQ(::chown(settings.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
            } else {
                ASSERT_TRUE(testsupport::MakeLinkOwnedBy(temp.WriteFile("her/Init.ini", text), settings,
                                                         testsupport::NobodyUid()));
            }
            expected = "Morvask: the tool folder " + tool + " " + kOthersMayChange + "; " + kSettingsFileName +
                       " is not read, and nothing was packed. " + GroupStep(tool) + "\n";
        } else {
            temp.WriteFile("tool/Init.ini", text);
            ASSERT_EQ(::chown(settings.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
            expected = "Morvask: " + settings + " belongs to another user; it is not read, and nothing was packed\n";
        }
        ASSERT_EQ(::chown(tool.c_str(), c.toolOwner, testsupport::NobodyGid()), 0);
        ASSERT_EQ(::chmod(tool.c_str(), c.toolMode), 0);

        const ProgramRun run = RunMorvaskWhereHerGroupIsHersAlone(tool);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(run.err, expected);
        EXPECT_EQ(testsupport::SortedNames(tool), std::vector<std::string>{kSettingsFileName});
        EXPECT_EQ(temp.ReadFile("private/thesis.txt"), "Chapter one of the thesis, which no one else may read.");
    }
}

// Her private folder "private" (0700) in the test's folder, with her thesis; what the thesis holds.
std::string MakeHerPrivateFolder(const testsupport::TempDataFolder& temp)
{
    const std::string thesis = "Chapter one of the thesis, which no one else may read.";
    temp.WriteFile("private/thesis.txt", thesis);
    EXPECT_EQ(::chmod(temp.PathOf("private").c_str(), 0700), 0);
    return thesis;
}

// Settings that name a private folder of the user's, in a file of hers that her team may write,
// which another member hard-links over "Init.ini" the moment the designer writes it: the file is
// hers, so only where the tool folder stands decides. In a tool folder that others than she and the
// superuser may change (her team may write it, or a folder on the way to it, or it is another
// user's), Morvask reads no settings: it packs nothing, leaves with a non-zero code and the reason,
// which names the step that works, and leaves the file where it is. In a tool folder of hers that
// only she may change, the same settings are hers and are packed by.
TEST(MorvaskTest, SettingsInAToolFolderOthersMayChangeAreNotRead)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a team's folder and another member's link need the superuser's rights";
    }
    struct Case {
        const char* name;
        const char* tool;  // the tool folder inside the test's folder
        uid_t owner;       // of the tool folder
        mode_t mode;       // of the tool folder
        bool read;
    };
    const Case cases[] = {
        {"a team's tool folder (root:team 2775)", "tool", 0, 02775, false},
        {"a tool folder of hers the team's group may write (0775)", "tool", ::geteuid(), 0775, false},
        {"her tool folder (0755) in a team's folder (2775)", "team/tool", ::geteuid(), 0755, false},
        {"her tool folder only she may change (0755)", "tool", ::geteuid(), 0755, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder temp;
        ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
        const std::string thesis = MakeHerPrivateFolder(temp);
        const std::string team = temp.MakeFolder("team");
        ASSERT_EQ(::chown(team.c_str(), 0, testsupport::NobodyGid()), 0);
        ASSERT_EQ(::chmod(team.c_str(), 02775), 0);
        const std::string tool = temp.MakeFolder(c.tool);
        ASSERT_EQ(::chown(tool.c_str(), c.owner, testsupport::NobodyGid()), 0);
        ASSERT_EQ(::chmod(tool.c_str(), c.mode), 0);
        // Her file, which her team may write: he writes settings into it.
        const std::string hers = temp.WriteFile(
            "team/notes.ini",
            "[Zipfile]\r\nProjectpath=" + temp.PathOf("private") +
                "/\r\nPackagename=touchpack\r\n[FTPinfo]\r\nIP=127.0.0.1\r\nnPort=2121\r\nbUpload=0\r\n");
        ASSERT_EQ(::chown(hers.c_str(), ::geteuid(), testsupport::NobodyGid()), 0);
        ASSERT_EQ(::chmod(hers.c_str(), 0664), 0);
        const std::string settings = tool + "/" + kSettingsFileName;
        // Where he may not write the tool folder himself, the same file stands there as he could have
        // put it on the way (he may rename any of her folders in the team's folder to that name).
        if ((c.mode & (S_IWGRP | S_IWOTH)) == 0) {  // the group, nogroup, holds nobody
            ASSERT_EQ(::link(hers.c_str(), settings.c_str()), 0) << std::strerror(errno);
        } else {
            ASSERT_EQ(testsupport::RunWithoutRootRights([&]() -> std::string {
                          return ::link(hers.c_str(), settings.c_str()) == 0 ? "" : std::strerror(errno);
                      }),
                      "");
        }

        const ProgramRun run = RunMorvaskWhereHerGroupIsHersAlone(tool);
        if (c.read) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(Unpack(tool + "/touchpack").files, (std::map<std::string, std::string>{{"thesis.txt", thesis}}));
            continue;
        }
        // Her folder that the team's group may write: the tool folder, or the team's folder.
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(run.err, "Morvask: the tool folder " + tool + " " + kOthersMayChange + "; " + kSettingsFileName +
                               " is not read, and nothing was packed. " +
                               GroupStep(c.tool == std::string("tool") ? tool : team) + "\n");
        EXPECT_EQ(testsupport::SortedNames(tool), std::vector<std::string>{kSettingsFileName});
        EXPECT_EQ(temp.ReadFile("private/thesis.txt"), thesis);
    }
}

// The same settings hard-linked as "Init.ini" into her tool folder (2775), judged against account
// lists the test makes for itself (the superuser is her; "ben" another member): a folder of her
// own group, or of a group listing only her, is hers and is packed by; one she shares with ben by
// an access list, or of a group in which the system shows no one (a directory service's group whose
// users it cannot list), may be changed by others: Morvask reads no settings there and packs nothing
// of her private folder.
TEST(MorvaskTest, SettingsInAToolFolderSharedByAnAccessListOrOfAGroupNoOneIsSeenInAreNotRead)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "account lists of the test's own and another member's rights need the superuser's rights";
    }
    const std::string passwd =
        "root:x:0:0:root:/root:/bin/sh\nben:x:4002:4002:Ben:/home/ben:/bin/sh\n"
        "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin\n";
    const std::string group = "root:x:0:\nben:x:4002:\nonlyher:x:4200:root\nnoneseen:x:4300:\nnogroup:x:65534:\n";
    struct Case {
        const char* name;
        gid_t group;
        bool shared;  // ben may write the tool folder by its access list
        bool read;
        std::function<std::string(const std::string& folder)> step;  // the step the refusal names
    };
    const auto none = [](const std::string&) { return std::string(); };
    const Case cases[] = {
        {"her own group's", 0, false, true, none},
        {"of a group listing only her", 4200, false, true, none},
        {"her own group's, shared with ben by an access list", 0, true, false,
         [](const std::string& folder) {
             return "An access list lets others write " + folder + ": remove it (setfacl -b " + folder + ").";
         }},
        {"of a group in which the system shows no one", 4300, false, false, GroupStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder temp;
        ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
        const std::string thesis = MakeHerPrivateFolder(temp);
        const std::string hers = temp.WriteFile(
            "notes.ini", "[Zipfile]\r\nProjectpath=" + temp.PathOf("private") +
                             "/\r\nPackagename=touchpack\r\n[FTPinfo]\r\nIP=127.0.0.1\r\nnPort=2121\r\nbUpload=0\r\n");
        const std::string tool = temp.MakeFolder("tool");
        ASSERT_EQ(::chown(tool.c_str(), 0, c.group), 0);
        ASSERT_EQ(::chmod(tool.c_str(), 02775), 0);
        if (c.shared) {
            ASSERT_TRUE(testsupport::GrantByAccessList(tool, 4002, 07));
        }
        ASSERT_EQ(::link(hers.c_str(), (tool + "/" + kSettingsFileName).c_str()), 0) << std::strerror(errno);

        int exitCode = -1;
        std::string output;
        const std::string ran = testsupport::WithOwnAccounts(passwd, group, [&]() -> std::string {
            std::string why;
            exitCode = testsupport::RunProgramIn({MORVASK_PROGRAM}, tool, output, why);
            return exitCode < 0 ? why : std::to_string(exitCode) + "\n" + output;
        });
        if (c.read) {
            EXPECT_EQ(ran, "0\n");
            EXPECT_EQ(Unpack(tool + "/touchpack").files, (std::map<std::string, std::string>{{"thesis.txt", thesis}}));
            continue;
        }
        // She is installed where she may write already: the step is to take the others' right back.
        const std::string folder = fs::canonical(tool).string();
        EXPECT_EQ(ran, "1\nMorvask: the tool folder " + tool + " " + kOthersMayChange + "; " + kSettingsFileName +
                           " is not read, and nothing was packed. " + c.step(folder) + "\n");
        EXPECT_EQ(testsupport::SortedNames(tool), std::vector<std::string>{kSettingsFileName});
    }
}

// The user's shell enters a folder of another member's own ("His", 0755) in the team folder (2775),
// with his links "Init.ini" to settings of hers that name a project of hers and "touchpack" to her
// private thesis. Left there, Morvask started in it reads no settings in his folder, so follows
// neither link; moved by him into a
// folder of his own since, whatever PWD says then, Morvask does not work in it at all. Either way
// it packs and writes nothing, leaves with a non-zero code and the reason, and his links, her
// settings and her thesis stay as they were.
TEST(MorvaskTest, StartedInAMembersFolderItWritesNothingThroughHisLinksWhereverHeMovesIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another member's folder and links need the superuser's rights";
    }
    enum class Pwd { Entered, Unset, WhereItIsNow };
    const struct {
        const char* name;
        bool movedHome;
        Pwd pwd;
    } cases[] = {
        {"his folder left in the team folder", false, Pwd::Entered},
        {"his folder moved home, PWD names the team path", true, Pwd::Entered},
        {"his folder moved home, no PWD", true, Pwd::Unset},
        {"his folder moved home, PWD names where it is now", true, Pwd::WhereItIsNow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder temp;
        ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
        MakeProject(temp);
        const std::string thesis = temp.WriteFile("private/thesis.txt", "Chapter one, which no one else may read.");
        ASSERT_EQ(::chmod(temp.PathOf("private").c_str(), 0700), 0);
        const std::string text =
            "[Zipfile]\r\nProjectpath=" + temp.PathOf("project") +
            "/\r\nPackagename=touchpack\r\n[FTPinfo]\r\nIP=127.0.0.1\r\nnPort=2121\r\nbUpload=0\r\n";
        const std::string hers = temp.WriteFile("her/Init.ini", text);
        const std::string team = temp.MakeFolder("team");
        ASSERT_EQ(::chown(team.c_str(), 0, testsupport::NobodyGid()), 0);
        ASSERT_EQ(::chmod(team.c_str(), 02775), 0);
        const std::string his = temp.MakeFolder("team/His");
        const std::string home = temp.MakeFolder("his-home");
        for (const std::string& own : {his, home}) {
            ASSERT_EQ(::chown(own.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
            ASSERT_EQ(::chmod(own.c_str(), 0755), 0);
        }
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(hers, his + "/" + kSettingsFileName, testsupport::NobodyUid()));
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(thesis, his + "/" + kPackageName, testsupport::NobodyUid()));
        const std::string moved = home + "/His";
        std::optional<std::string> pwd;
        if (c.pwd != Pwd::Unset) {
            pwd = c.pwd == Pwd::Entered ? his : moved;
        }

        ProgramRun run;
        {
            const testsupport::StandingIn standing(his, pwd);
            ASSERT_TRUE(standing.Entered());
            if (c.movedHome) {
                ASSERT_EQ(testsupport::RenameAsNobody(his, moved), "");
            }
            run = RunMorvask(std::string());
        }
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(run.err, c.movedHome
                               ? "Morvask: " + std::string(platform::file::kCurrentFolderMoved) + "\n"
                               : "Morvask: the tool folder " + his + " " + kOthersMayChange + "; " + kSettingsFileName +
                                     " is not read, and nothing was packed. " + kInstallWhereOnlyYouMayWrite + "\n");
        EXPECT_EQ(temp.ReadFile("private/thesis.txt"), "Chapter one, which no one else may read.");
        EXPECT_EQ(testsupport::SortedNames(temp.PathOf("private")), std::vector<std::string>{"thesis.txt"});
        EXPECT_EQ(temp.ReadFile("her/Init.ini"), text);
        const std::string where = c.movedHome ? moved : his;
        EXPECT_EQ(testsupport::SortedNames(where), (std::vector<std::string>{kSettingsFileName, kPackageName}));
        for (const char* link : {kSettingsFileName, kPackageName}) {
            struct stat left {};
            ASSERT_EQ(::lstat((where + "/" + link).c_str(), &left), 0) << link;
            EXPECT_TRUE(S_ISLNK(left.st_mode)) << link;
        }
    }
}

// A named pipe in place of the settings file is refused at once with the reader's reason: Morvask
// does not open it (a read would wait for a writer for good), packs nothing and leaves it there.
TEST(MorvaskTest, ANamedPipeForItsSettingsEndsMorvaskAtOnceWithTheReason)
{
    testsupport::TempDataFolder temp;
    MakeProject(temp);
    const std::string tool = temp.MakeFolder("tool");
    const std::string pipe = tool + "/" + kSettingsFileName;
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    testsupport::PipeWatch watch(pipe);
    // The watch lets one read of the pipe go; a Morvask that opened it again would wait for good.
    const ProgramRun run = RunMorvask(tool, {}, 30000);
    EXPECT_FALSE(watch.Stop()) << "Morvask opened the pipe to read it";
    EXPECT_TRUE(run.ended) << "Morvask still waited on the pipe after 30 seconds";
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.err, "Morvask: cannot read " + pipe + ": Not a regular file\n");
    struct stat left {};
    ASSERT_EQ(::lstat(pipe.c_str(), &left), 0);
    EXPECT_TRUE(S_ISFIFO(left.st_mode));
    EXPECT_EQ(testsupport::SortedNames(tool), std::vector<std::string>{kSettingsFileName});
}

// The package is read by the file layer's reader before anything is sent: a named pipe in its place
// is refused at once with the reason (no wait for a writer), and no connection is made.
TEST(UploadFileTest, APackageThatIsNoRegularFileIsNotReadAndNothingIsSent)
{
    testsupport::TempDataFolder temp;
    const std::string pipe = temp.PathOf("touchpack");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    FtpLogon logon;
    logon.host = "127.0.0.1";
    logon.port = 1;
    testsupport::PipeWatch watch(pipe);
    const PackerResult sent = UploadFile(logon, pipe, "touchpack");
    EXPECT_FALSE(watch.Stop()) << "the upload opened the pipe to read it";
    EXPECT_FALSE(sent.ok);
    EXPECT_EQ(sent.reason, "cannot read the package " + pipe + ": Not a regular file");
}

TEST(MorvaskTest, UploadsThePackageToTheFtpServer)
{
    testsupport::TempDataFolder temp;
    const auto files = MakeProject(temp);
    const std::string serverRoot = temp.MakeFolder("server");
    testsupport::FtpServerPeer server(serverRoot, true);
    ASSERT_NE(server.Port(), 0);
    WriteInit(temp, temp.PathOf("project") + "/", std::to_string(server.Port()), "1");
    const ProgramRun run = RunMorvask(temp.PathOf("tool"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(temp.Exists("tool/Init.ini"));
    EXPECT_EQ(Unpack(temp.PathOf("server/touchpack")).files, files);
    EXPECT_EQ(temp.ReadFile("server/touchpack"), temp.ReadFile("tool/touchpack"));
    EXPECT_EQ((run.out + run.err).find(kDefaultFtpPassword), std::string::npos);
}

TEST(MorvaskTest, AnUploadTheServerKeptOnlyPartOfFailsWithTheSizes)
{
    testsupport::TempDataFolder temp;
    MakeProject(temp);
    const std::string serverRoot = temp.MakeFolder("server");
    testsupport::FtpServerPeer server(serverRoot, true, "short");
    ASSERT_NE(server.Port(), 0);
    WriteInit(temp, temp.PathOf("project") + "/", std::to_string(server.Port()), "1");
    const ProgramRun run = RunMorvask(temp.PathOf("tool"));
    EXPECT_NE(run.exitCode, 0) << run.err;
    const std::string sent = std::to_string(fs::file_size(temp.PathOf("tool/touchpack")));
    const std::string stored = std::to_string(fs::file_size(temp.PathOf("server/touchpack")));
    EXPECT_NE(run.err.find("stored " + stored + " of the " + sent + " bytes"), std::string::npos) << run.err;
    EXPECT_FALSE(temp.Exists("tool/Init.ini"));
}

TEST(MorvaskTest, AnUploadTheServerCutShortBlamesTheServerNotThePackage)
{
    testsupport::TempDataFolder temp;
    MakeProject(temp);
    // Bytes that do not pack smaller, more than the loopback's buffers hold: the packer is
    // still writing when the server resets the connection.
    std::mt19937 random(52);
    std::string noise(24u << 20, '\0');
    for (char& byte : noise) {
        byte = static_cast<char>(random() & 0xFFu);
    }
    temp.WriteFile("project/Resouce_img/video.bin", noise);
    const std::string serverRoot = temp.MakeFolder("server");
    testsupport::FtpServerPeer server(serverRoot, true, "cut");
    ASSERT_NE(server.Port(), 0);
    WriteInit(temp, temp.PathOf("project") + "/", std::to_string(server.Port()), "1");
    const ProgramRun run = RunMorvask(temp.PathOf("tool"));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::string size = std::to_string(fs::file_size(temp.PathOf("tool/touchpack")));
    EXPECT_NE(run.err.find("Morvask: the FTP server at 127.0.0.1:" + std::to_string(server.Port()) +
                           " closed the data connection before the upload of touchpack was complete"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(" of its " + size + " bytes were sent)"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("cannot read the package"), std::string::npos) << run.err;
    EXPECT_FALSE(temp.Exists("tool/Init.ini"));
}

TEST(MorvaskTest, AServerWithoutSizeIsTakenAtItsWord)
{
    testsupport::TempDataFolder temp;
    const auto files = MakeProject(temp);
    const std::string serverRoot = temp.MakeFolder("server");
    testsupport::FtpServerPeer server(serverRoot, true, "nosize");
    ASSERT_NE(server.Port(), 0);
    WriteInit(temp, temp.PathOf("project") + "/", std::to_string(server.Port()), "1");
    const ProgramRun run = RunMorvask(temp.PathOf("tool"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Unpack(temp.PathOf("server/touchpack")).files, files);
}

TEST(MorvaskTest, UploadFailuresExitNonZeroWithoutShowingThePassword)
{
    testsupport::TempDataFolder temp;
    MakeProject(temp);
    const std::string serverRoot = temp.MakeFolder("server");
    testsupport::FtpServerPeer readOnly(serverRoot, false);
    ASSERT_NE(readOnly.Port(), 0);

    struct Case {
        const char* name;
        int port;
        std::map<QString, QString> environment;
    };
    const std::vector<Case> cases = {
        {"no write permission", readOnly.Port(), {}},
        {"wrong password", readOnly.Port(), {{QString(kFtpPasswordVariable), QStringLiteral("wrong-secret-42")}}},
    };
    for (const Case& c : cases) {
        WriteInit(temp, temp.PathOf("project") + "/", std::to_string(c.port), "1");
        const ProgramRun run = RunMorvask(temp.PathOf("tool"), c.environment);
        EXPECT_NE(run.exitCode, 0) << c.name;
        EXPECT_FALSE(run.err.empty()) << c.name;
        EXPECT_FALSE(temp.Exists("tool/Init.ini")) << c.name;
        EXPECT_FALSE(temp.Exists("server/touchpack")) << c.name;
        EXPECT_EQ((run.out + run.err).find("wrong-secret-42"), std::string::npos) << c.name;
        EXPECT_EQ((run.out + run.err).find(kDefaultFtpPassword), std::string::npos) << c.name;
    }
}

}  // namespace
}  // namespace pages::packer
