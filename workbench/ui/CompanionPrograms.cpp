/*
 * Builds paths and argument lists for programs started beside this one and launches them.
 * StartCompanionProgram turns a name into a path, checks that a regular file stands there and
 * hands path and arguments to the starter it was given, for which StartDetachedProgram fits.
 * TransferArguments makes the list for a transfer, with the flag from TransferFlag and an identity
 * in the form that ProgramIdentityText writes.
 */
#include "workbench/ui/CompanionPrograms.h"

#include "platform/ui/MessageBox.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/symbols/QuendralMessages.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <system_error>

bool StartDetachedProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments) {
        // The strings carry file names as the bytes the file system uses; decodeName turns them
        // into QString by Qt's own file name rule, so names with non-ASCII characters keep their
        // meaning.
        list.append(QFile::decodeName(QByteArray::fromStdString(argument)));
    }
    return QProcess::startDetached(QFile::decodeName(QByteArray::fromStdString(program)), list);
}

std::string CompanionProgramPath(const std::string& name)
{
    return ProgramFolder() + name;
}

std::optional<std::string> TransferFlag(std::optional<int> hostId)
{
    if (!hostId.has_value() || *hostId > 4) {
        return std::nullopt;
    }
    return *hostId < 2 ? "0" : "1";
}

std::vector<std::string> TransferArguments(const std::string& compiledFile, std::optional<int> hostId,
                                           const std::string& identity)
{
    std::vector<std::string> arguments{compiledFile};
    const std::optional<std::string> flag = TransferFlag(hostId);
    // The arguments count by position, so an identity needs a flag before it. Host type 7 with
    // identity "5:12" gives the file, "0", "5:12"; host type 7 without an identity gives the file
    // alone.
    if (flag || !identity.empty()) {
        arguments.push_back(flag.value_or("0"));
    }
    if (!identity.empty()) {
        arguments.push_back(identity);
    }
    return arguments;
}

std::string ProgramIdentityText(const platform::file::FileStamp& stamp)
{
    if (!stamp.exists) {
        return std::string();
    }
    return std::to_string(stamp.device) + ":" + std::to_string(stamp.inode);
}

bool StartCompanionProgram(const TProgramStarter& starter, const std::string& name,
                           const std::vector<std::string>& arguments)
{
    if (!starter) {
        return false;
    }
    const std::string path = CompanionProgramPath(name);
    std::error_code error;
    // With an error_code the check returns false instead of throwing, so a path that cannot be
    // examined is told like a missing file.
    if (!std::filesystem::is_regular_file(path, error)) {
        platform::ui::ShowMessageBox(name + " was not found. It is looked for in Quendral's folder, as " + path + ".",
                                     kWarningCaption, platform::ui::MbOk | platform::ui::MbIconError);
        return false;
    }
    if (!starter(path, arguments)) {
        platform::ui::ShowMessageBox(name + " could not be started from " + path + ".", kWarningCaption,
                                     platform::ui::MbOk | platform::ui::MbIconError);
    }
    return true;
}
