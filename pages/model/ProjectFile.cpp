/*
 * Turns the open page documents into the text of "Project.xml" and makes pages and widgets from
 * such a text. A save gathers the page names, builds an element tree, hands its text to the file
 * layer and, only once the file is written, remembers it and clears the modified flags. A load
 * parses the text, sets the project-wide values in Project(), empties the lock groups and then
 * reads the pages one by one. The file last read or written is kept in one record with its path,
 * which counts only while the project folder is the same. Loading does not fill that record: the
 * caller does, with RememberProjectFile.
 */
#include "pages/model/ProjectFile.h"

#include "pages/model/CDFCButton.h"
#include "pages/model/CDFCForm.h"
#include "pages/model/CDFCSubpage.h"
#include "pages/model/DeviceSize.h"
#include "pages/model/GUIbtnlock.h"
#include "pages/model/Iexception.h"
#include "pages/model/PageStrings.h"
#include "pages/model/ProjectPaths.h"
#include "pages/model/ProjectState.h"
#include "pages/model/XmlValueForms.h"

#include "platform/file/AtomicWriter.h"
#include "platform/file/FileReader.h"
#include "platform/file/FolderWalk.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/xml/XmlFileIo.h"
#include "platform/xml/XmlIndentedWriter.h"
#include "platform/xml/XmlReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace pages::model {

using platform::xml::XmlElement;

namespace {

// The format version the designer writes.
constexpr const char* ProjectVersion = "2";

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Works on the object itself while the text is being built, so a cleared target stays cleared even
// when the file cannot be written afterwards. With pages "" and "Main", a button that jumps to
// "Old" ends up with an empty target.
void ClearDanglingTargets(CDFCControl& control, const std::vector<std::string>& pageNames)
{
    if (auto* page = dynamic_cast<CDFCForm*>(&control)) {
        if (!Contains(pageNames, page->GetLeftTouch())) {
            page->SetLeftTouch("");
        }
        if (!Contains(pageNames, page->GetRightTouch())) {
            page->SetRightTouch("");
        }
    } else if (auto* button = dynamic_cast<CDFCButton*>(&control)) {
        if (!Contains(pageNames, button->GetJumpPage())) {
            button->SetJumpPage("");
        }
    }
}

// Sub-pages count as pages here: their names are valid targets, they are written under the root,
// and their element pointers are dropped after the write.
bool IsPageObject(const CDFCControl& control)
{
    return control.GetTypeCode() == TypeForm || control.GetTypeCode() == TypeSubpage;
}

// The widget class a "Control" Type names; -1 for none.
int WidgetTypeCode(const std::string& type)
{
    // A label shares the button's type code, so both are created as the same class and differ only
    // by what ReadXml takes from the element.
    if (type == "DFCButton" || type == "DFCLabel") {
        return TypeButton;
    }
    if (type == "DFCProgress") {
        return TypeProgress;
    }
    if (type == "DFCVideo") {
        return TypeVideo;
    }
    // Compared letter for letter: any other spelling gives -1, and ReadPageElement then leaves the
    // widget out.
    if (type == "DFCPictrue") {
        return TypePicture;
    }
    return -1;
}

// The index is stored first because update_screensize is given no argument. A refused index, such
// as 18, is shown to the user and replaced by -1, so the load goes on without a device. For -1
// itself the screen size is left as it was.
void ApplyDeviceIndex(int index)
{
    Project().DeviceIndex = index;
    if (index == -1) {
        return;
    }
    try {
        CDeviceSize::get_instance().update_screensize();
    } catch (const Iexception& error) {
        error.Show();
        Project().DeviceIndex = -1;
    }
}

}  // namespace

void WriteProjectControls(const std::vector<CDFCControl*>& controls, XmlElement& root,
                          const std::vector<std::string>& pageNames)
{
    for (CDFCControl* control : controls) {
        if (control == nullptr) {
            continue;
        }
        // Must come before WriteXml, or the file would still name the missing page.
        ClearDanglingTargets(*control, pageNames);
        CDFCControl* owner = control->GetForm();
        // A page read by ReadPageElement is its own form, so a null owner alone does not tell a
        // page; hence the test of the type. A widget whose page has no element yet also goes under
        // the root, which is why the page has to come first in the list.
        if (owner == nullptr || IsPageObject(*control) || owner->GetXmlNode() == nullptr) {
            control->WriteXml(root);
        } else {
            control->WriteXml(*owner->GetXmlNode());
        }
    }
}

std::string ProjectFileText(const std::vector<IPageDocument*>& documents)
{
    std::vector<std::string> pageNames{std::string()};  // an empty target is kept as it is
    // The names of all documents are gathered before any is written: a button in the first
    // document may jump to a page in the last, and would lose its target if names were collected
    // on the way.
    for (const IPageDocument* document : documents) {
        for (const CDFCControl* control : document->Controls()) {
            if (control != nullptr && IsPageObject(*control)) {
                pageNames.push_back(control->GetName());
            }
        }
    }
    XmlElement document;
    XmlElement& root = AddChildElement(document, "Project");
    // Keep these four in this order: ReadProjectText falls back to it when it cannot find every
    // attribute by name.
    root.SetAttribute("Name", Project().projectName);
    root.SetAttribute("Version", ProjectVersion);
    root.SetAttribute("StartForm", Project().startPageName);
    root.SetAttribute("DeviceIndex", std::to_string(Project().DeviceIndex));
    for (IPageDocument* page : documents) {
        WriteProjectControls(page->Controls(), root, pageNames);
    }
    std::string text = platform::xml::WriteIndentedXmlText(document);
    // The elements die with the document: no object keeps a pointer into it.
    for (IPageDocument* page : documents) {
        for (CDFCControl* control : page->Controls()) {
            if (control != nullptr && IsPageObject(*control)) {
                control->SetXmlNode(nullptr);
            }
        }
    }
    return text;
}

namespace {

// The note follows the reason with nothing between them, so it has to bring its own space or line
// break.
void ShowCannotSave(const std::string& path, const std::string& reason, const std::string& failureNote)
{
    platform::ui::ShowMessageBox("Cannot save the file \"" + path + "\": " + reason + failureNote,
                                 platform::ui::AppStrings().Get(IdsAppName),
                                 platform::ui::MbOk | platform::ui::MbIconExclamation);
}

}  // namespace

bool WriteProjectXml(const std::vector<IPageDocument*>& documents, std::string* written, const std::string& failureNote)
{
    if (documents.empty()) {
        // Nothing to save is not a failure: the file stays as it is.
        return true;
    }
    platform::file::HeldFolder projectFolder;
    const std::string folder = GetProjectPath();
    if (const platform::file::FileResult held = platform::file::HoldFolderPath(folder, projectFolder); !held) {
        ShowCannotSave(folder + ProjectFileName, held.reason, failureNote);
        return false;
    }
    // No mayReplace is passed, so nobody is asked before the old file is replaced.
    return WriteProjectXmlIn(projectFolder, documents, written, failureNote, nullptr) == ProjectFileWrite::Written;
}

ProjectFileWrite WriteProjectXmlIn(const platform::file::HeldFolder& projectFolder,
                                   const std::vector<IPageDocument*>& documents, std::string* written,
                                   const std::string& failureNote,
                                   const std::function<bool(int folderFd, const std::string& name)>& mayReplace,
                                   std::string* rightsNote)
{
    // Emptied before any return, so that a note from an earlier save is never shown for this one.
    if (rightsNote != nullptr) {
        rightsNote->clear();
    }
    // Here `written` is left untouched, unlike after a real write.
    if (documents.empty()) {
        return ProjectFileWrite::Written;
    }
    const std::string path = GetProjectPath() + ProjectFileName;
    const std::string text = ProjectFileText(documents);
    platform::file::WriteOptions options;
    options.mayReplace = mayReplace;
    // Asks the writer for the stamp that RememberProjectFile stores below.
    options.stampWritten = true;
    // The file opened or last saved here gives the new file its rights (mode, owner's group, access
    // list), not a file a member exchanged in at its name since.
    if (const platform::file::FileStamp known = RememberedProjectFileStamp(); known.exists) {
        options.known = known;
    }
    const platform::file::WriteResult result =
        platform::file::WriteFileReplacingAt(projectFolder, ProjectFileName, text, options);
    // Tested before the general failure, so that a refusal by mayReplace returns without a message
    // and the caller can ask the user. The remembered file and the modified flags stay as they
    // were.
    if (result.cancelled) {
        return ProjectFileWrite::ChangedMeanwhile;
    }
    if (!result) {
        ShowCannotSave(path, result.reason, failureNote);
        return ProjectFileWrite::Failed;
    }
    // The very file written, stamped by the writer through its own descriptor, never by its name:
    // another member who may write the folder can put a file of his at that name right after the
    // rename, and the next save asks about that file as about any change on disk. Only the bytes
    // written are read to stamp it, whatever stands at the name.
    RememberProjectFile(path, result.written, text);
    if (rightsNote != nullptr) {
        *rightsNote = platform::file::RightsNotKeptNote(path, result);
    }
    // Reached only when the file is in place; an earlier clearing would let unsaved work pass for
    // saved.
    for (IPageDocument* document : documents) {
        document->ClearModified();
    }
    if (written != nullptr) {
        *written = text;
    }
    return ProjectFileWrite::Written;
}

namespace {

void CollectTargetPictures(const XmlElement& element, std::set<std::string>& names)
{
    if (element.name == "TargetImg") {
        for (const auto& attribute : element.attributes) {
            // Both separators count, whichever comes last: in "Widget_img\a.png" the separator is
            // at 10, so the name is "a.png" from 11. A value without one is taken whole, and one
            // that ends in a separator gives no name.
            const size_t slash = attribute.value.find_last_of("\\/");
            const std::string name = slash == std::string::npos ? attribute.value : attribute.value.substr(slash + 1);
            if (!name.empty()) {
                names.insert(name);
            }
        }
    }
    for (const auto& child : element.children) {
        CollectTargetPictures(*child, names);
    }
}

}  // namespace

// A text that does not parse and a project without exported pictures both give an empty set; the
// caller cannot tell them apart.
std::set<std::string> ExportedPicturesNamed(const std::string& projectText)
{
    std::set<std::string> names;
    XmlElement document;
    std::string declaration;
    if (platform::xml::ParseXmlText(projectText, document, declaration)) {
        CollectTargetPictures(document, names);
    }
    return names;
}

namespace {

// The three belong together: `path` says which project file the stamp and bytes describe.
struct RememberedFile {
    std::string path;
    platform::file::FileStamp stamp;
    std::string bytes;
};

// One record for the whole process, made at first use and returned by reference so that callers
// can change it in place.
RememberedFile& Remembered()
{
    static RememberedFile file;
    return file;
}

}  // namespace

// Replaces the whole record. Without `bytes` the stamp is known but the content is not, and
// TakeRememberedProjectFileIn then refuses every folder.
void RememberProjectFile(const std::string& path, const platform::file::FileStamp& stamp, const std::string& bytes)
{
    Remembered() = {path, stamp, bytes};
}

std::string RememberedProjectFileBytes()
{
    // The path is compared at each call, so a change of project needs no reset: a record for
    // "/a/Project.xml" gives nothing while the project folder is "/b/".
    return Remembered().path == GetProjectPath() + ProjectFileName ? Remembered().bytes : std::string();
}

bool TakeRememberedProjectFileIn(const platform::file::HeldFolder& folder)
{
    const std::string expected = RememberedProjectFileBytes();
    // Empty means not known; without this test an empty file would match a record that knows
    // nothing.
    if (expected.empty() || folder.Fd() < 0) {
        return false;
    }
    struct stat folderStatus {};
    if (::fstat(folder.Fd(), &folderStatus) != 0) {
        return false;
    }
    // The file of the user's, or of the folder's owner: no one else can have made a file of theirs in
    // the folder (the caller judges whose the folder may be).
    const int fd = ::openat(folder.Fd(), ProjectFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0) {
        return false;
    }
    // Judged on the open descriptor, so the file checked is the one read below. O_NONBLOCK keeps
    // the open from waiting on a pipe of that name, which S_ISREG then turns away.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        (status.st_uid != ::geteuid() && status.st_uid != folderStatus.st_uid)) {
        ::close(fd);
        return false;
    }
    // Read and closed here.
    std::string bytes;
    // ReadOpenedFile has closed the descriptor even when it fails, so this return must not close
    // it again.
    if (!platform::file::ReadOpenedFile(fd, platform::xml::kMaxXmlDocumentBytes, bytes) || bytes != expected) {
        return false;
    }
    // Path and bytes have just been shown to match, so only the stamp is renewed.
    Remembered().stamp = platform::file::FileStamp::At(folder.Fd(), ProjectFileName);
    return true;
}

platform::file::FileStamp RememberedProjectFileStamp()
{
    return Remembered().path == GetProjectPath() + ProjectFileName ? Remembered().stamp : platform::file::FileStamp();
}

LoadedPage ReadPageElement(const XmlElement& element, IControlView* view)
{
    LoadedPage loaded;
    loaded.name = ReadText(element.FindAttribute("Name"));
    const std::string type = ReadText(element.FindAttribute("Type"));
    // The name is already filled in and ReadProjectText still adds this entry to the pages, so a
    // caller must check for an empty list before taking its first control.
    if (type != "DFCForm" && type != "DFCSubpage") {
        return loaded;
    }
    loaded.isSubpage = type == "DFCSubpage";
    std::unique_ptr<CDFCControl> page = CDFCControl::CreateByType(loaded.isSubpage ? TypeSubpage : TypeForm);
    // The page's element is kept only while its widgets read; reading does not write to it.
    page->SetXmlNode(const_cast<XmlElement*>(&element));
    for (const auto& child : element.children) {
        const int code = WidgetTypeCode(ReadText(child->FindAttribute("Type")));
        if (code < 0) {
            continue;
        }
        std::unique_ptr<CDFCControl> widget = CDFCControl::CreateByType(code);
        // A plain pointer, not ownership. It stays valid when the page moves into the list below,
        // since only the unique_ptr moves and not the object.
        widget->SetForm(page.get());
        widget->SetView(view);
        widget->SetXmlNode(page->GetXmlNode());
        widget->ReadXml(child.get());
        widget->SetName(ReadText(child->FindAttribute("Name")));
        // The element belongs to the parsed document, which dies when ReadProjectText returns; a
        // pointer kept here would dangle.
        widget->SetXmlNode(nullptr);
        loaded.controls.push_back(std::move(widget));
    }
    page->SetXmlNode(nullptr);
    // The page becomes its own form, which WriteProjectControls has to allow for.
    page->SetForm(page.get());
    page->SetView(view);
    page->ReadXml(&element);
    page->SetName(loaded.name);
    page->UpdateZoomedRect();
    // Put in front although it was read last: the writer needs the page before its widgets.
    loaded.controls.insert(loaded.controls.begin(), std::move(page));
    return loaded;
}

// A text that fails to parse changes neither `project` nor the project-wide values. Pages are
// appended, so pass a fresh LoadedProject.
bool ReadProjectText(const std::string& text, LoadedProject& project)
{
    XmlElement document;
    std::string declaration;
    if (!platform::xml::ParseXmlText(text, document, declaration) || document.children.empty()) {
        return false;
    }
    const XmlElement& root = *document.children.front();
    static constexpr std::array<const char*, 4> Names{"Name", "Version", "StartForm", "DeviceIndex"};
    std::array<std::string, 4> values;
    // All or nothing: with only Name, Version and StartForm present, the values are taken by
    // position and the fourth stays empty, which gives device index -1.
    const bool byName = std::all_of(Names.begin(), Names.end(),
                                    [&root](const char* name) { return root.FindAttribute(name) != nullptr; });
    for (size_t i = 0; i < Names.size(); ++i) {
        if (byName) {
            values[i] = *root.FindAttribute(Names[i]);
        } else if (i < root.attributes.size()) {
            values[i] = root.attributes[i].value;
        }
    }
    project.name = values[0];
    project.version = values[1];
    project.startForm = values[2];
    project.deviceIndex = values[3].empty() ? -1 : ReadDecimal(&values[3]);
    ApplyDeviceIndex(project.deviceIndex);
    // Read back because ApplyDeviceIndex may have put -1 in place of a refused index.
    project.deviceIndex = Project().DeviceIndex;
    Project().projectName = project.name;
    // Set before the pages are read, since a page marked as the home page replaces it; the final
    // name is fetched after the loop.
    Project().startPageName = project.startForm;

    // Has to precede the loop: the buttons read there fill the groups again, and a later call
    // would empty them.
    BtnLock().RemoveAll();
    for (const auto& child : root.children) {
        if (child->name != "Object" && child->name != "SubObject") {
            continue;
        }
        // No view exists yet, so the controls are made with a null one.
        project.pages.push_back(ReadPageElement(*child, nullptr));
    }
    project.startForm = Project().startPageName;
    return true;
}

bool ReadProjectXml(LoadedProject& project)
{
    std::string text;
    if (!platform::xml::ReadWholeFile(GetProjectPath() + ProjectFileName, platform::xml::kMaxXmlDocumentBytes, text)) {
        return false;
    }
    return ReadProjectText(text, project);
}

}  // namespace pages::model
