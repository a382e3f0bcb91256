#include "workbench/config/IRImport.h"

#include "platform/file/AtomicWriter.h"
#include "platform/file/FileReader.h"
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

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <filesystem>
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

// Whether writing `source` (the bytes of the file being imported) over the module file would
// change it: the module file is there and holds other bytes. `module` gets what it holds; a module
// file the reader refuses (too large, no regular file) counts as holding other bytes.
bool ReplacesOtherBytes(const std::string& source, const std::string& modulePath, std::string& module)
{
    module.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(modulePath, error)) {
        return false;
    }
    return !platform::file::ReadFileBytes(modulePath, platform::xml::kMaxDefinitionFileBytes, module) ||
           module != source;
}

// Why an infrared device file could not be read: the reader's reason (a link it does not follow,
// no regular file, the system's reason), and for a file over the bound what that bound is.
std::string ReadFailureReason(const platform::file::FileResult& read)
{
    if (read.error == EFBIG) {
        return "It is larger than an infrared device file can be.";
    }
    return read.reason;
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
    if (folderText.empty()) {
        return;
    }
    const std::string folder = folderText.back() == '/' ? folderText : folderText + "/";
    // The folder is walked once, by the rule for links, and held: it is listed and every file is
    // read inside it, never by its path again.
    platform::file::HeldFolder held;
    if (const platform::file::FileResult walked = platform::file::HoldFolderToRead(folderText, held); !walked) {
        // A missing folder does nothing; one that cannot be reached says why.
        if (walked.error != ENOENT && walked.error != ENOTDIR) {
            ReportBadFile(folderText, walked.reason);
        }
        return;
    }

    std::vector<std::string> listed;
    (void)held.ListNames(listed);
    std::vector<std::string> names;
    for (const std::string& name : listed) {
        if (name.empty() || name[0] == '.' || !HasCirExtension(name)) {
            continue;
        }
        // Sub-folders are passed over, also where a link leads to one.
        struct stat status {};
        if (::fstatat(held.Fd(), name.c_str(), &status, 0) == 0 && S_ISDIR(status.st_mode)) {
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
    m_GaveUp = false;
    for (const std::string& name : names) {
        if (ImportFileIn(held, name, folder + name)) {
            ++count;
            ListBox.push_back(folder + name);
        }
        if (m_GaveUp) {
            break;  // the user gave up waiting for the library: the files after it wait no more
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

void TImportIRForm::ReportBadFile(const std::string& path, const std::string& reason)
{
    ShowError(path + " is error!\n" + reason);
}

void TImportIRForm::ReportGaveUp(const std::string& path, const std::string& holder)
{
    m_GaveUp = true;
    if (OnMessageBox) {
        OnMessageBox(true);
    }
    platform::ui::ShowMessageBox("Gave up waiting for " + holder + ", which is changing the IR library.\n" + path +
                                     " was not imported; the IR library was not changed by it.",
                                 ProjectFileText(kStrConfigure), platform::ui::MbOk | platform::ui::MbIconInformation);
    if (OnMessageBox) {
        OnMessageBox(false);
    }
}

TIRLibraryLockWaiter TImportIRForm::LockWaiter()
{
    if (!OnLockBusy) {
        return {};
    }
    return [this](const std::string& holder, const std::function<bool()>& tryTake) {
        // The window's wait window steps aside for the waiting, as for a message box.
        if (OnMessageBox) {
            OnMessageBox(true);
        }
        const bool taken = OnLockBusy(holder, tryTake);
        if (OnMessageBox) {
            OnMessageBox(false);
        }
        return taken;
    };
}

bool TImportIRForm::ImportFile(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    platform::file::HeldFolder held;
    if (const platform::file::FileResult walked = platform::file::HoldFolderToRead(folder, held, "the file"); !walked) {
        ReportBadFile(path, walked.reason);
        return false;
    }
    return ImportFileIn(held, path.substr(slash == std::string::npos ? 0 : slash + 1), path);
}

bool TImportIRForm::ImportFileIn(const platform::file::HeldFolder& folder, const std::string& fileName,
                                 const std::string& path)
{
    // The file is read once, by the rule for links and only when it is a regular file: what is
    // checked below is what is copied into the library.
    std::string bytes;
    if (const platform::file::FileResult read =
            platform::file::ReadFileBytesIn(folder, fileName, platform::xml::kMaxDefinitionFileBytes, bytes);
        !read) {
        ReportBadFile(path, ReadFailureReason(read));
        return false;
    }
    platform::xml::XmlDocument doc;
    if (!doc.LoadFromText(bytes)) {
        ReportBadFile(path, "It is not a well-formed XML file.");
        return false;
    }
    if (!doc.FindElem("Module")) {
        ReportBadFile(path, "It has no \"Module\" element.");
        return false;
    }
    const std::string irid = doc.GetAttrib("IRUID");
    const std::string name = doc.GetAttrib("Caption");
    // The identifier names the module file: only a plain one may.
    const std::string modulePath = IRModulePath(irid);
    if (modulePath.empty()) {
        ReportBadFile(path, irid.empty() ? std::string("Its \"Module\" has no IRUID.")
                                         : "Its IRUID \"" + irid + "\" cannot name a module file.");
        return false;
    }
    if (g_pProMgr == nullptr || g_pProMgr->IRLibrary() == nullptr) {
        // Without an infrared library nothing is imported (and nothing copied).
        return false;
    }

    // The module file and both records are made while no other Quendral changes the libraries;
    // what went wrong is told once the lock is free again.
    enum class TOutcome { Imported, Failed, NoDeviceLibrary };
    TOutcome outcome = TOutcome::Imported;
    std::string reason;
    // The module file's bytes that the user agreed to replace. A module of the library that this
    // file would change is asked about first (every project that uses it reads the new version
    // from then on), without holding the lock while the user thinks; under the lock the module is
    // looked at again, and when another Quendral changed it meanwhile, the user is asked again.
    std::optional<std::string> agreedModule;
    for (;;) {
        std::optional<std::string> toAsk;
        {
            const TIRLibraryLock lock(LockWaiter());
            if (!lock.Held()) {
                ReportGaveUp(path, lock.Holder());
                return false;
            }
            if (std::string module;
                g_pProMgr->FindIRRecord(irid) != 0 && ReplacesOtherBytes(bytes, modulePath, module)) {
                if (agreedModule != module) {
                    toAsk = std::move(module);
                }
            }
            if (!toAsk) {
                outcome = [&] {
                    std::error_code error;
                    const bool existed = std::filesystem::exists(modulePath, error);
                    const platform::file::FileResult copied = platform::file::WriteFileReplacing(modulePath, bytes);
                    if (!copied) {
                        reason = "Cannot copy it to \"" + modulePath + "\": " + copied.reason;
                        return TOutcome::Failed;
                    }
                    // An import cut short (the program killed meanwhile) left the temporary file of
                    // its module beside the modules, and the copy above takes away only those of
                    // this module: those of every other module go here.
                    platform::file::RemoveUnheldLeftovers(IRModuleFolder(), IsIRModuleFileName);
                    const int number = g_pProMgr->AddIRRecord(irid);
                    if (number == 0) {
                        // The library could not be written: a module file made just now goes again.
                        if (!existed) {
                            std::filesystem::remove(modulePath, error);
                        }
                        reason = "The IR library \"" + DataFolder() + "IRLib.txt\" could not be read or written.";
                        return TOutcome::Failed;
                    }
                    const int moduleNumber = number == kAlreadyListed ? g_pProMgr->FindIRRecord(irid) : number;
                    if (number == kAlreadyListed && (moduleNumber == 0 || HasDeviceRecord(moduleNumber))) {
                        return TOutcome::Imported;
                    }
                    switch (WriteDeviceRecord(std::to_string(moduleNumber), name, reason)) {
                        case TDeviceRecord::Written:
                            return TOutcome::Imported;
                        case TDeviceRecord::NoLibrary:
                            return TOutcome::NoDeviceLibrary;
                        case TDeviceRecord::Failed:
                            break;
                    }
                    return TOutcome::Failed;
                }();
                break;
            }
        }
        if (!ConfirmReplace(path, name.empty() ? irid : name)) {
            return false;
        }
        agreedModule = std::move(toAsk);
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
    ReportBadFile(path, reason);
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
    std::string reason;
    {
        const TIRLibraryLock lock(LockWaiter());
        if (!lock.Held()) {
            ReportGaveUp(name, lock.Holder());
            return false;
        }
        written = WriteDeviceRecord(moduleNumber, name, reason);
    }
    if (written == TDeviceRecord::NoLibrary) {
        ShowError(AppText(kStrDeviceLibraryMissing));
    }
    return written != TDeviceRecord::Failed;
}

TImportIRForm::TDeviceRecord TImportIRForm::WriteDeviceRecord(const std::string& moduleNumber, const std::string& name,
                                                              std::string& reason)
{
    const std::string path = DevLibPath();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return TDeviceRecord::NoLibrary;
    }
    platform::xml::XmlDocument library;
    if (!library.Load(path) || !library.FindElem("tree")) {
        reason = "The device library \"" + path + "\" does not read.";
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
        reason = "The device library \"" + path + "\" has no free record number.";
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
    const platform::file::FileResult saved = platform::file::WriteFileReplacing(path, library.ToText());
    if (!saved) {
        reason = "Cannot write the device library \"" + path + "\": " + saved.reason;
        return TDeviceRecord::Failed;
    }
    return TDeviceRecord::Written;
}
