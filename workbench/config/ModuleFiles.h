#pragma once

// The module files of one open of a project: the logic module files (".CMX") of program and device
// symbols and the infrared module files (".irc") of infrared ports. Many symbols share a type, so
// the open reads each module file once: each module folder is walked once, by the file layer's
// rule for links, and held while the project is read; each file is read inside its held folder,
// again by the rule for links (a link another member made there is not followed), and what came of
// it (its bytes, or why it could not be read) serves every symbol of its type.

#include "platform/file/FileResult.h"
#include "platform/file/HeldFolder.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class CLogicModule_T;
class TSymbolOwner;
struct TReadResult;

// The files of one module folder.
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

// The module files of one open, folder by folder: one TModuleFiles for each module folder the open
// reads from, kept for the whole open.
class TModuleFolders {
public:
    TModuleFolders() = default;
    TModuleFolders(const TModuleFolders&) = delete;
    TModuleFolders& operator=(const TModuleFolders&) = delete;

    // The files of the folder `folder` (as TModuleFiles takes it): made on the first call for that
    // folder, the same on every call after it.
    TModuleFiles& Files(const std::string& folder);

private:
    std::map<std::string, TModuleFiles> m_Folders;  // by folder; references stay valid
};

// Builds a symbol of `owner` from the module file `name` (a plain name) of the folder `folder`;
// null, with `failure` saying why (Missing, the file named), when the file is missing or cannot be
// read or its definition does not load. Tells nobody. The file comes from `open`, the module files
// of the open reading now, when there is one; else it is read here on its own (one walk of the
// folder, one read), by the same rule for links.
std::unique_ptr<CLogicModule_T> MakeModuleSymbol(TSymbolOwner* owner, TModuleFolders* open, const std::string& folder,
                                                 const std::string& name, TReadResult& failure);
