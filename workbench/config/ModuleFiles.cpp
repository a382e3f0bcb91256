/*
 * Reads module files for symbols and remembers each outcome, good or bad. MakeModuleSymbol asks
 * the folder's cache for the file and builds the symbol from the cached bytes. With no cache
 * passed in, it makes one for the single call.
 */
#include "workbench/config/ModuleFiles.h"

#include "platform/file/FileReader.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/ReadResult.h"

#include <utility>

TModuleFiles::TModuleFiles(std::string folder) : m_Path(std::move(folder)) {}

const TModuleFiles::TFile& TModuleFiles::File(const std::string& name)
{
    const auto known = m_Files.find(name);
    if (known != m_Files.end()) {
        return known->second;
    }
    // The outcome is kept even when it is a failure, so a folder that cannot be held is tried
    // once, not again for each name.
    if (!m_Walked.has_value()) {
        m_Walked = platform::file::HoldFolderToRead(m_Path, m_Folder);
    }
    TFile file;
    if (*m_Walked) {
        file.Read = platform::file::ReadFileBytesIn(m_Folder, name, platform::xml::kMaxDefinitionFileBytes, file.Bytes);
    } else {
        file.Read = *m_Walked;
    }
    return m_Files.emplace(name, std::move(file)).first->second;
}

TModuleFiles& TModuleFolders::Files(const std::string& folder)
{
    // Built in place from the folder name, since a TModuleFiles can be neither copied nor moved; a
    // folder already known builds nothing.
    return m_Folders.try_emplace(folder, folder).first->second;
}

std::unique_ptr<CLogicModule_T> MakeModuleSymbol(TSymbolOwner* owner, TModuleFolders* open, const std::string& folder,
                                                 const std::string& name, TReadResult& failure)
{
    const std::string path = folder + name;
    std::optional<TModuleFiles> alone;
    // `file` below refers into this cache, so `alone` is declared outside the expression to live
    // until the symbol is built.
    TModuleFiles& files = open != nullptr ? open->Files(folder) : alone.emplace(folder);
    const TModuleFiles::TFile& file = files.File(name);
    if (!file.Read) {
        failure = TReadResult::Failure(TReadResult::TKind::Missing, path, file.Read.reason);
        return nullptr;
    }
    TReadResult read;
    std::unique_ptr<CLogicModule_T> symbol = CLogicModule_T::CreateFromText(owner, path, file.Bytes, &read);
    if (symbol == nullptr) {
        failure = TReadResult::Failure(TReadResult::TKind::Missing, path, read.Detail);
    }
    return symbol;
}
