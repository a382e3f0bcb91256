#include "workbench/config/ModuleFiles.h"

#include "platform/file/AtomicWriter.h"
#include "platform/file/FileReader.h"
#include "platform/xml/XmlDocument.h"

#include <utility>

TModuleFiles::TModuleFiles(std::string folder) : m_Path(std::move(folder)) {}

const TModuleFiles::TFile& TModuleFiles::File(const std::string& name)
{
    const auto known = m_Files.find(name);
    if (known != m_Files.end()) {
        return known->second;
    }
    if (!m_Walked.has_value()) {
        m_Walked = platform::file::HoldFolderPath(m_Path, m_Folder);
    }
    TFile file;
    if (*m_Walked) {
        file.Read = platform::file::ReadFileBytesIn(m_Folder, name, platform::xml::kMaxDefinitionFileBytes, file.Bytes);
    } else {
        file.Read = *m_Walked;
    }
    return m_Files.emplace(name, std::move(file)).first->second;
}
