// Morvask, the page designer's packer: run in the tool folder, it reads "Init.ini" there,
// packs the project folder into "touchpack" and uploads it when asked. The FTP logon comes
// from the environment, with the panel's usual logon as the default. Exit code 0 only when
// everything succeeded, with a line on stdout for each entry the pack left out (PackerContract.h);
// otherwise one line on stderr says why.

#include "pages/packer/Packer.h"
#include "pages/packer/PackerContract.h"
#include "platform/app/CommandLine.h"
#include "platform/file/FolderWalk.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

std::string FromEnvironment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(fallback);
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace pages::packer;
    const platform::app::ProgramUsage usage{
        kPackerProgramName,
        "The page designer's packer: packs a page project into \"touchpack\" and uploads it to the panel.",
        {},
        {std::string("Run in the tool folder: reads \"") + kSettingsFileName +
             "\" there (written by Wispel), packs the project folder it names and uploads the package when "
             "it asks for that.",
         std::string("The panel's FTP logon comes from the environment variables ") + kFtpUserVariable + " and " +
             kFtpPasswordVariable + ".",
         std::string("It reads its settings only in a tool folder that no one but you and the superuser may change "
                     "(nor any folder on the way to it)."),
         std::string("Where others may reach the project folder, a file only you may read and a folder of yours no "
                     "one else may enter are left out of the package."),
         std::string("Exit code 0 when everything succeeded, with one line \"") + std::string(kLeftOutPrefix) +
             "NAME\" on stdout for each file or folder left out (a folder's NAME ends in \"/\"); otherwise one "
             "line on stderr says why."}};
    if (platform::app::AnswerHelpOrVersion(argc, argv, usage)) {
        return 0;
    }
    // The folder started in is judged as every program's relative start is: a folder of another
    // user's that he may have moved since it was entered is refused, and from one still on a road
    // through his folder the path keeps that judgement, so that no link of his there is followed.
    std::string here;
    if (const platform::file::FileResult made = platform::file::AbsolutePathFromHere(".", here); !made) {
        std::cerr << "Morvask: " << (made.error != 0 ? "cannot find the working folder: " : "") << made.reason << '\n';
        return 1;
    }
    // The folder itself: "." taken off again ("/x/tool/." is "/x/tool").
    const std::filesystem::path folder = std::filesystem::path(here).parent_path();
    const PackerResult result = RunPacker(folder.string(), FromEnvironment(kFtpUserVariable, kDefaultFtpUser),
                                          FromEnvironment(kFtpPasswordVariable, kDefaultFtpPassword));
    if (!result.ok) {
        std::cerr << "Morvask: " << result.reason << '\n';
        return 1;
    }
    for (std::string entry : result.leftOut) {
        // One line each, whatever the name holds.
        std::replace_if(
            entry.begin(), entry.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
        std::cout << kLeftOutPrefix << entry << '\n';
    }
    if (!std::cout.flush()) {
        std::cerr << "Morvask: cannot write what was left out of the package to the standard output\n";
        return 1;
    }
    return 0;
}
