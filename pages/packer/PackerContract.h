#pragma once

// What the page designer and its packer Morvask agree on: the settings file the designer
// writes into the tool folder, the package the packer leaves there, what the packer says it left
// out, where the two work at all, and the environment variables that carry the panel's FTP logon
// (never a file or a command line).

#include "platform/file/AtomicWriter.h"
#include "platform/file/FolderLock.h"
#include "platform/file/OtherUsers.h"

#include <string>
#include <string_view>
#include <vector>

namespace pages::packer {

inline constexpr const char* kSettingsFileName = "Init.ini";
inline constexpr const char* kPackageName = "touchpack";
inline constexpr const char* kPackerProgramName = "Morvask";

// Section "Zipfile": "Projectpath" (the project folder), "Packagename" ("touchpack").
// Section "FTPinfo": "IP", "nPort", "bUpload" ("1": upload the package, "0": leave it only).
// Section "Zipfile" also holds "Projectid": the identity of the project folder the designer meant,
// "<device>:<inode>" in decimal; the packer packs the folder at "Projectpath" only when it is that
// very folder (opened without following a link).
inline constexpr const char* kZipSection = "Zipfile";
inline constexpr const char* kProjectFolderIdKey = "Projectid";
inline constexpr const char* kFtpSection = "FTPinfo";

// A save of the designer exports its pictures into a hidden folder "Widget_img/.saving-XXXXXX"
// and moves them into "Widget_img/" once "Project.xml" is written; such a folder is never part
// of the panel's project, also when a save that was cut short left it behind. The name alone does
// not make a folder one: only a folder that carries the mark of a held temporary folder is
// (platform::file::IsMarkedTempFolderIn), so that a folder of the user's named alike is packed.
inline constexpr const char* kWidgetPictureFolder = "Widget_img";
inline constexpr const char* kPictureStagingPrefix = ".saving-";

// Whether a folder inside "Widget_img/" of that name may be such a staging folder.
inline bool IsPictureStagingName(std::string_view name)
{
    return platform::file::IsTempFolderNameFrom(kPictureStagingPrefix, name);
}

// Whether `name` is one a save of the designer gives what it writes into such a staging folder: an
// exported picture ("*.png"), or the temporary file the writer fills one in. A clean-up of a staging
// folder left behind removes nothing else from it.
inline bool IsStagedPictureName(std::string_view name)
{
    constexpr std::string_view kPicture = ".png";
    if (name.size() > kPicture.size() && name.ends_with(kPicture)) {
        return true;
    }
    const std::size_t tag = name.rfind('~');
    if (name.size() < 2 || name.front() != '.' || tag == std::string_view::npos || tag < 1) {
        return false;
    }
    const std::string_view target = name.substr(1, tag - 1);
    return target.size() > kPicture.size() && target.ends_with(kPicture) &&
           platform::file::IsTemporaryFileNameOf(target, name);
}

// What the packer left out of a package that it made (exit code 0): on its standard output, one
// line for each entry, kLeftOutPrefix and the entry's name relative to the project folder ("/"
// between folders, a folder's name ending in "/", a control character shown as "?"); nothing else
// goes to its standard output. Where others may reach the project folder, a file only the user may
// read and a folder of hers no one else may enter are left out (PackFolder in Packer.h).
inline constexpr std::string_view kLeftOutPrefix = "left out: ";

// The entries of kLeftOutPrefix lines in the packer's standard output, in their order.
inline std::vector<std::string> LeftOutEntries(std::string_view output)
{
    std::vector<std::string> entries;
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        std::string_view line = output.substr(0, end);
        output = end == std::string_view::npos ? std::string_view() : output.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.starts_with(kLeftOutPrefix) && line.size() > kLeftOutPrefix.size()) {
            entries.emplace_back(line.substr(kLeftOutPrefix.size()));
        }
    }
    return entries;
}

// The designer writes the packer's settings, and runs the packer, only where no one but the user
// and the superuser could change the tool folder and the packer (platform::file::
// OnlyTheUserOrRootCouldChange); the packer reads its settings only from such a tool folder. The
// refusals say why with kOthersMayChange and name the step that works (StepAgainstOthersChanging).
inline constexpr const char* kOthersMayChange =
    "may be changed by others than you and the superuser (it, or a folder on the way to it, is another user's or "
    "one that others may write)";
inline constexpr const char* kInstallWhereOnlyYouMayWrite =
    "Install the programs where only you (or the superuser) may write, such as ~/.local (cmake --install build "
    "--prefix ~/.local).";

// A path as one word of a shell command: as it is where it holds nothing a shell reads otherwise,
// else in single quotes.
inline std::string ShellWord(const std::string& path)
{
    const bool plain = !path.empty() && path.find_first_not_of(
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789/._+-,:@%") == std::string::npos;
    if (plain) {
        return path;
    }
    std::string quoted = "'";
    for (const char c : path) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The step that works for the tool folder or the packer open as `fd`, refused because others than
// the user and the superuser could change it (kOthersMayChange). Where only rights of entries of
// hers let them (platform::file::WhatLetsOthersChange; she may be installed in ~/.local already),
// the cause and what takes it back: an access list, removed (setfacl -b), and a group that holds
// others or in which the system shows no one, replaced by a group of her own (chgrp) or kept from
// writing (chmod g-w). Else kInstallWhereOnlyYouMayWrite.
inline std::string StepAgainstOthersChanging(int fd)
{
    const platform::file::OthersRightsToChange rights = platform::file::WhatLetsOthersChange(fd);
    if (rights.other || (rights.accessLists.empty() && rights.groups.empty())) {
        return kInstallWhereOnlyYouMayWrite;
    }
    // "A", "A and B", "A, B and C"; and the same as words of a command.
    const auto named = [](const std::vector<std::string>& paths) {
        std::string text;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            text += (i == 0 ? "" : i + 1 == paths.size() ? " and " : ", ") + paths[i];
        }
        return text;
    };
    const auto words = [](const std::vector<std::string>& paths) {
        std::string text;
        for (const std::string& path : paths) {
            text += " " + ShellWord(path);
        }
        return text;
    };
    std::string step;
    if (!rights.accessLists.empty()) {
        const bool one = rights.accessLists.size() == 1;
        step += std::string(one ? "An access list lets" : "Access lists let") + " others write " +
                named(rights.accessLists) + ": remove " + (one ? "it" : "them") + " (setfacl -b" +
                words(rights.accessLists) + ").";
    }
    if (!rights.groups.empty()) {
        const bool one = rights.groups.size() == 1;
        step += std::string(step.empty() ? "" : " ") + (one ? "The group of " : "The groups of ") +
                named(rights.groups) + (one ? ", which holds" : ", which hold") +
                " others than you or in which the system shows no one, may write " + (one ? "it" : "them") + ": ";
        if (!rights.ownGroup.empty()) {
            step += std::string("give ") + (one ? "it" : "them") + " your own group (chgrp " +
                    ShellWord(rights.ownGroup) + words(rights.groups) + ") or ";
        }
        step += std::string("take the ") + (one ? "group's" : "groups'") + " right to write away (chmod g-w" +
                words(rights.groups) + ").";
    }
    return step;
}

inline constexpr const char* kFtpUserVariable = "MORVASK_FTP_USER";
inline constexpr const char* kFtpPasswordVariable = "MORVASK_FTP_PASSWORD";

// The logon of the panel's FTP server when nothing else is given.
inline constexpr const char* kDefaultFtpUser = "vumq";
inline constexpr const char* kDefaultFtpPassword = "quorvatme72kz";

}  // namespace pages::packer
