#include "workbench/config/IRImport.h"

#include "platform/file/AtomicWriter.h"
#include "platform/text/NumberConversion.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/CTreeMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/IRLibFiles.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/config/ProjectFileStrings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

// AddIRRecord's answer for a device that is in the library already.
constexpr int kAlreadyListed = 65000;
constexpr int kDeviceImage = 14;

bool HasCirExtension(const std::string& name)
{
    if (name.size() < 4) {
        return false;
    }
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".cir";
}

std::string DevLibPath()
{
    return DataFolder() + "DevLib.txt";
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whether copying `source` over the module file would change it: the module file is there and
// holds other bytes.
bool ReplacesOtherBytes(const std::string& source, const std::string& module)
{
    std::error_code error;
    return std::filesystem::is_regular_file(module, error) && FileBytes(source) != FileBytes(module);
}

}  // namespace

TImportIRForm::TImportIRForm(FolderChooser chooser) : m_Chooser(std::move(chooser)) {}

void TImportIRForm::Button1Click()
{
    if (!m_Chooser) {
        return;
    }
    if (std::optional<std::string> folder = m_Chooser(ProjectFileText(kStrSelectDir))) {
        LblDir = *folder;
    }
}

void TImportIRForm::BtnOkClick()
{
    ListBox.clear();
    ImportFolder(LblDir);
}

void TImportIRForm::ImportFolder(const std::string& folderText)
{
    std::error_code error;
    if (folderText.empty() || !std::filesystem::is_directory(folderText, error)) {
        return;
    }
    const std::string folder = folderText.back() == '/' ? folderText : folderText + "/";

    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !HasCirExtension(name)) {
            continue;
        }
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            continue;
        }
        names.push_back(name);
    }
    if (names.empty()) {
        platform::ui::ShowMessageBox(ProjectFileText(kStrNoIRFile), ProjectFileText(kStrConfigure),
                                     platform::ui::MbOk | platform::ui::MbIconInformation);
        return;
    }
    std::sort(names.begin(), names.end());

    if (OnImporting) {
        OnImporting(true);
    }
    int count = 0;
    for (const std::string& name : names) {
        if (ImportFile(folder + name)) {
            ++count;
            ListBox.push_back(folder + name);
        }
    }
    if (g_pDevLibTreeMgr != nullptr && MainForm != nullptr) {
        g_pDevLibTreeMgr->Clear();
        g_pDevLibTreeMgr->LoadFromFile(DevLibPath(), MainForm->DevLibPageControl);
    }
    if (OnImporting) {
        OnImporting(false);
    }

    std::string text = ProjectFileText(kStrImportCompleted);
    const std::size_t mark = text.find("%i");
    if (mark != std::string::npos) {
        text.replace(mark, 2, std::to_string(count));
    }
    platform::ui::ShowMessageBox(text, ProjectFileText(kStrConfigure),
                                 platform::ui::MbOk | platform::ui::MbIconInformation);
}

void TImportIRForm::ShowError(const std::string& text)
{
    if (OnMessageBox) {
        OnMessageBox(true);
    }
    ShowErrorText(text);
    if (OnMessageBox) {
        OnMessageBox(false);
    }
}

void TImportIRForm::ReportBadFile(const std::string& path)
{
    ShowError(path + " is error!");
}

bool TImportIRForm::ImportFile(const std::string& path)
{
    platform::xml::XmlDocument doc;
    if (!doc.Load(path, platform::xml::kMaxDefinitionFileBytes) || !doc.FindElem("Module")) {
        ReportBadFile(path);
        return false;
    }
    const std::string irid = doc.GetAttrib("IRUID");
    const std::string name = doc.GetAttrib("Caption");
    // The identifier names the module file: only a plain one may.
    const std::string modulePath = IRModulePath(irid);
    if (modulePath.empty()) {
        ReportBadFile(path);
        return false;
    }
    if (g_pProMgr == nullptr || g_pProMgr->IRLibrary() == nullptr) {
        // Without an infrared library nothing is imported (and nothing copied).
        return false;
    }
    // A module of the library that this file would change: the user decides first, since every
    // project that uses it reads the new version from then on.
    if (g_pProMgr->FindIRRecord(irid) != 0 && ReplacesOtherBytes(path, modulePath) &&
        !ConfirmReplace(path, name.empty() ? irid : name)) {
        return false;
    }

    // The module file and both records are made while no other Quendral changes the libraries;
    // what went wrong is told once the lock is free again.
    enum class TOutcome { Imported, Failed, NoDeviceLibrary };
    TOutcome outcome = TOutcome::Imported;
    {
        const TIRLibraryLock lock;
        outcome = [&] {
            std::error_code error;
            const bool existed = std::filesystem::exists(modulePath, error);
            const platform::file::FileResult copied = platform::file::CopyFileReplacing(path, modulePath);
            if (!copied) {
                // The message is the program's fixed text; the system's reason goes to stderr.
                std::fprintf(stderr, "Cannot copy \"%s\" to \"%s\": %s\n", path.c_str(), modulePath.c_str(),
                             copied.reason.c_str());
                return TOutcome::Failed;
            }
            const int number = g_pProMgr->AddIRRecord(irid);
            if (number == 0) {
                // The library could not be written: a module file made just now goes again.
                if (!existed) {
                    std::filesystem::remove(modulePath, error);
                }
                return TOutcome::Failed;
            }
            const int moduleNumber = number == kAlreadyListed ? g_pProMgr->FindIRRecord(irid) : number;
            if (number == kAlreadyListed && (moduleNumber == 0 || HasDeviceRecord(moduleNumber))) {
                return TOutcome::Imported;
            }
            switch (WriteDeviceRecord(std::to_string(moduleNumber), name)) {
                case TDeviceRecord::Written:
                    return TOutcome::Imported;
                case TDeviceRecord::NoLibrary:
                    return TOutcome::NoDeviceLibrary;
                case TDeviceRecord::Failed:
                    break;
            }
            return TOutcome::Failed;
        }();
    }
    switch (outcome) {
        case TOutcome::Imported:
            return true;
        case TOutcome::NoDeviceLibrary:
            // Told, and no failure: the device can be imported again once the library is back.
            ShowError(AppText(kStrDeviceLibraryMissing));
            return true;
        case TOutcome::Failed:
            break;
    }
    ReportBadFile(path);
    return false;
}

bool TImportIRForm::ConfirmReplace(const std::string& path, const std::string& name)
{
    if (OnMessageBox) {
        OnMessageBox(true);
    }
    const int answer = platform::ui::ShowMessageBox(
        "The IR module \"" + name +
            "\" is in the library already.\nProjects that use it will read the new "
            "version from\n" +
            path + "\nfrom now on.\n\nReplace it?",
        AppText(kStrConfirmation), platform::ui::MbYesNo | platform::ui::MbIconInformation);
    if (OnMessageBox) {
        OnMessageBox(false);
    }
    return answer == platform::ui::IdYes;
}

bool TImportIRForm::HasDeviceRecord(int moduleNumber)
{
    platform::xml::XmlDocument library;
    if (!library.Load(DevLibPath()) || !library.FindElem("tree")) {
        return false;
    }
    library.IntoElem();
    while (library.FindElem("Record")) {
        if (platform::text::LenientToInt(library.GetAttrib("ParentID")) == kIRDeviceCategory &&
            platform::text::LenientToInt(library.GetAttrib("ModueID")) == moduleNumber) {
            return true;
        }
    }
    return false;
}

bool TImportIRForm::AddDeviceRecord(const std::string& moduleNumber, const std::string& name)
{
    TDeviceRecord written = TDeviceRecord::Failed;
    {
        const TIRLibraryLock lock;
        written = WriteDeviceRecord(moduleNumber, name);
    }
    if (written == TDeviceRecord::NoLibrary) {
        ShowError(AppText(kStrDeviceLibraryMissing));
    }
    return written != TDeviceRecord::Failed;
}

TImportIRForm::TDeviceRecord TImportIRForm::WriteDeviceRecord(const std::string& moduleNumber, const std::string& name)
{
    const std::string path = DevLibPath();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return TDeviceRecord::NoLibrary;
    }
    platform::xml::XmlDocument library;
    if (!library.Load(path) || !library.FindElem("tree")) {
        return TDeviceRecord::Failed;
    }
    library.IntoElem();
    std::string lastId;
    while (library.FindElem("Record")) {
        lastId = library.GetAttrib("ID");
    }
    // The last record is current now (none in a library without records: the new one is
    // appended and numbered 1).
    const int last = lastId.empty() ? 0 : platform::text::LenientToInt(lastId);
    if (last < 0 || last >= INT_MAX) {
        return TDeviceRecord::Failed;
    }
    library.AddElem("Record");
    library.SetAttrib("ID", last + 1);
    library.SetAttrib("Name", name);
    library.SetAttrib("ParentID", kIRDeviceCategory);
    library.SetAttrib("TypeID", kIRDeviceTypeID);
    library.SetAttrib("ModueID", moduleNumber);
    library.SetAttrib("ImageID", kDeviceImage);
    library.SetAttrib("SelectedImageID", kDeviceImage);
    library.OutOfElem();
    return library.Save(path) ? TDeviceRecord::Written : TDeviceRecord::Failed;
}
