#pragma once

// The logic module files (".CMX") of one open of a project. Many symbols of a program share a
// type, so the open reads each module file once: the module folder is walked once, by the file
// layer's rule for links, and held while the project is read; each file is read inside that held
// folder, again by the rule for links (a link another member made there is not followed), and
// what came of it (its bytes, or why it could not be read) serves every symbol of its type.

#include "platform/file/FileResult.h"
#include "platform/file/HeldFolder.h"

#include <optional>
#include <string>
#include <unordered_map>

class TModuleFiles {
public:
    // What came of reading one module file: its bytes when `Read` succeeded.
    struct TFile {
        platform::file::FileResult Read;
        std::string Bytes;
    };

    // The files of the folder `folder` (the user's path, ending in '/' or empty for the current
    // folder). Nothing is walked or read before the first File.
    explicit TModuleFiles(std::string folder);
    TModuleFiles(const TModuleFiles&) = delete;
    TModuleFiles& operator=(const TModuleFiles&) = delete;

    // The file `name` (a plain name) of the folder: read on the first call for that name (a file
    // over the definition files' bound is refused), the same result on every call after it. A
    // folder that cannot be walked gives its reason for every name.
    const TFile& File(const std::string& name);

private:
    std::string m_Path;
    platform::file::HeldFolder m_Folder;
    std::optional<platform::file::FileResult> m_Walked;  // set once the folder was walked
    std::unordered_map<std::string, TFile> m_Files;      // by name; references stay valid
};
