// The infrared library "IRLib.txt": root "IR" with one "Record" ("ID", "IRID") per imported
// infrared device. The project manager keeps it loaded, positioned inside "IR".

#include "workbench/config/CProjectMgr.h"

#include "platform/text/NumberConversion.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/ProgramFolder.h"

#include <climits>
#include <filesystem>
#include <system_error>

namespace {

// AddIRRecord's answer for an identifier that is in the library already; no record gets it as ID.
constexpr int kAlreadyListed = 65000;

}  // namespace

void CProjectMgr_T::LoadIRLibrary(const std::string& path)
{
    // Only a library that loaded and has its "IR" root counts: a file that cannot be read must
    // never be overwritten by a later addition.
    m_pIRLibDoc.reset();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return;
    }
    auto document = std::make_unique<platform::xml::XmlDocument>();
    if (document->Load(path) && document->FindElem("IR") && document->IntoElem()) {
        m_pIRLibDoc = std::move(document);
    }
}

void CProjectMgr_T::ReloadIRLibrary(const std::string& path)
{
    if (m_pIRLibDoc != nullptr) {
        LoadIRLibrary(path);
    }
}

std::string CProjectMgr_T::LookupIRID(const std::string& id)
{
    int wanted = 0;
    if (id.empty() || m_pIRLibDoc == nullptr || !platform::text::TryStrToInt(id, wanted)) {
        return std::string();
    }
    m_pIRLibDoc->ResetLevelPos();
    while (m_pIRLibDoc->FindElem("Record")) {
        int recordId = 0;
        if (platform::text::TryStrToInt(m_pIRLibDoc->GetAttrib("ID"), recordId) && recordId == wanted) {
            return m_pIRLibDoc->GetAttrib("IRID");
        }
    }
    return std::string();
}

int CProjectMgr_T::FindIRRecord(const std::string& irid)
{
    if (m_pIRLibDoc == nullptr || irid.empty()) {
        return 0;
    }
    m_pIRLibDoc->ResetLevelPos();
    while (m_pIRLibDoc->FindElem("Record")) {
        int recordId = 0;
        if (m_pIRLibDoc->GetAttrib("IRID") == irid &&
            platform::text::TryStrToInt(m_pIRLibDoc->GetAttrib("ID"), recordId)) {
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
    platform::xml::XmlDocument& library = *m_pIRLibDoc;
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
    if (!library.Save(DataFolder() + "IRLib.txt")) {
        // Memory and file stay alike: the record that could not be written goes again.
        library.OutOfElem();
        library.RemoveChildElem();
        library.IntoElem();
        return 0;
    }
    return next;
}
