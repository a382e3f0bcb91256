// The infrared library "IRLib.txt": root "IR" with one "Record" ("ID", "IRID") per imported
// infrared device. The project manager keeps it loaded, positioned inside "IR".

#include "workbench/config/CProjectMgr.h"

#include "platform/text/NumberConversion.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/IRLibFiles.h"
#include "workbench/config/ProgramFolder.h"

#include <climits>
#include <filesystem>
#include <system_error>

namespace {

// AddIRRecord's answer for an identifier that is in the library already; no record gets it as ID.
constexpr int kAlreadyListed = 65000;

}  // namespace

namespace {

std::string IRLibPath()
{
    return DataFolder() + "IRLib.txt";
}

// The library the file holds, positioned inside "IR"; null for a file that is not there, does
// not load or has no "IR" root.
std::unique_ptr<platform::xml::XmlDocument> ReadIRLibrary(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return nullptr;
    }
    auto document = std::make_unique<platform::xml::XmlDocument>();
    if (document->Load(path) && document->FindElem("IR") && document->IntoElem()) {
        return document;
    }
    return nullptr;
}

}  // namespace

void CProjectMgr_T::LoadIRLibrary(const std::string& path)
{
    // Only a library that loaded and has its "IR" root counts: a file that cannot be read must
    // never be overwritten by a later addition.
    m_pIRLibDoc = ReadIRLibrary(path);
}

void CProjectMgr_T::ReloadIRLibrary(const std::string& path)
{
    if (m_pIRLibDoc != nullptr) {
        LoadIRLibrary(path);
    }
}

platform::xml::XmlDocument* CProjectMgr_T::CurrentIRLibrary()
{
    if (m_pIRLibDoc == nullptr) {
        return nullptr;
    }
    // Another Quendral started from the same folder may have changed the file since it was read
    // here: what the file holds now counts. A file that is gone loses nothing when the library
    // is written again; one that is there but does not read is never written over.
    std::error_code error;
    if (!std::filesystem::exists(IRLibPath(), error) && !error) {
        return m_pIRLibDoc.get();
    }
    std::unique_ptr<platform::xml::XmlDocument> current = ReadIRLibrary(IRLibPath());
    if (current == nullptr) {
        return nullptr;
    }
    m_pIRLibDoc = std::move(current);
    return m_pIRLibDoc.get();
}

std::string CProjectMgr_T::LookupIRID(const std::string& id)
{
    int wanted = 0;
    if (id.empty() || m_pIRLibDoc == nullptr || !platform::text::TryStrToInt(id, wanted)) {
        return std::string();
    }
    platform::xml::XmlDocument* library = CurrentIRLibrary();
    if (library == nullptr) {
        return std::string();
    }
    library->ResetLevelPos();
    while (library->FindElem("Record")) {
        int recordId = 0;
        if (platform::text::TryStrToInt(library->GetAttrib("ID"), recordId) && recordId == wanted) {
            return library->GetAttrib("IRID");
        }
    }
    return std::string();
}

int CProjectMgr_T::FindIRRecord(const std::string& irid)
{
    if (m_pIRLibDoc == nullptr || irid.empty()) {
        return 0;
    }
    platform::xml::XmlDocument* library = CurrentIRLibrary();
    if (library == nullptr) {
        return 0;
    }
    library->ResetLevelPos();
    while (library->FindElem("Record")) {
        int recordId = 0;
        if (library->GetAttrib("IRID") == irid && platform::text::TryStrToInt(library->GetAttrib("ID"), recordId)) {
            return recordId;
        }
    }
    return 0;
}

int CProjectMgr_T::AddIRRecord(const std::string& irid)
{
    if (m_pIRLibDoc == nullptr || irid.empty()) {
        return 0;
    }
    // Read, numbered and written while no other Quendral changes the file.
    const TIRLibraryLock lock;
    platform::xml::XmlDocument* current = CurrentIRLibrary();
    if (current == nullptr) {
        return 0;
    }
    platform::xml::XmlDocument& library = *current;
    library.ResetLevelPos();
    std::string lastId = "0";
    while (library.FindElem("Record")) {
        lastId = library.GetAttrib("ID");
        if (library.GetAttrib("IRID") == irid) {
            return kAlreadyListed;
        }
    }
    // The last record is current now (none in an empty library): the new one goes after it.
    int last = 0;
    if (!platform::text::TryStrToInt(lastId, last) || last < 0 || last >= INT_MAX - 1) {
        return 0;
    }
    int next = last + 1;
    if (next == kAlreadyListed) {
        ++next;
    }
    library.AddElem("Record");
    library.SetAttrib("ID", next);
    library.SetAttrib("IRID", irid);
    if (!library.Save(IRLibPath())) {
        // Memory and file stay alike: the record that could not be written goes again.
        library.OutOfElem();
        library.RemoveChildElem();
        library.IntoElem();
        return 0;
    }
    return next;
}
