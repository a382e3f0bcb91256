/*
 * Loads a page project from an XML file and answers queries about its pages. LoadProject checks
 * and reads the file, parses it and passes the document to ReadProject, which calls ReadPages;
 * there each page element gets a manager that builds the page control and its widgets. The maps
 * kinds and managers are filled together under the same names, and the query functions look pages
 * up in them. The project and the lock-group registry are emptied together, before a load and
 * again when the document gives no usable project.
 */
#include "pages/player/PlayerProject.h"

#include "pages/player/CDFCButton.h"
#include "pages/player/CDFCForm.h"
#include "pages/player/CDFCProgress.h"
#include "pages/player/CDFCVideo.h"
#include "pages/player/LockGroups.h"
#include "pages/player/PlayerState.h"
#include "pages/player/ReadForms.h"
#include "platform/xml/XmlFileIo.h"
#include "platform/xml/XmlReader.h"

#include <filesystem>
#include <system_error>

namespace pages::player {

namespace {

using platform::xml::XmlElement;

// MakeForm and MakeSubpage exist to give ReadPage plain functions returning a shared_ptr to the
// base class; std::make_shared for the derived class has another return type and would not fit the
// pointer parameter.
std::shared_ptr<CDFCControl> MakeForm()
{
    return std::make_shared<CDFCForm>();
}

std::shared_ptr<CDFCControl> MakeSubpage()
{
    return std::make_shared<CDFCSubpage>();
}

// The run-time widget of a "Control" Type; none for labels, pictures, sub-pages placed on a
// page and any other type.
std::shared_ptr<CDFCControl> MakeWidget(const std::u16string& type)
{
    if (type == u"DFCButton") {
        return std::make_shared<CDFCButton>();
    }
    if (type == u"DFCVideo") {
        return std::make_shared<CDFCVideo>();
    }
    if (type == u"DFCProgress") {
        return std::make_shared<CDFCProgress>();
    }
    return nullptr;
}

LoadResult Failure(LoadStatus status, std::string reason)
{
    return LoadResult{status, std::move(reason)};
}

}  // namespace

void Form_screenmanager::ReadPage(const XmlElement& element, const char16_t* pageType,
                                  std::shared_ptr<CDFCControl> (*makePage)())
{
    const std::u16string name = ReadText16(element, "Name");
    // On a different Type the manager stays without name and controls. ReadPages still enters the
    // element's name, so ContainsPage can be true for a page whose control list is empty.
    if (ReadText16(element, "Type") != pageType) {
        return;
    }
    std::shared_ptr<CDFCControl> page = makePage();
    m_name = name;
    // The page is read before its widgets: it sets the scale they are read with.
    page->ReadXml(&element);
    // The page control has to be the first entry: GetStartPageRect takes the front of the list as
    // the page.
    m_controls.push_back(page);
    for (const auto& child : element.children) {
        if (child->name != "Control") {
            continue;
        }
        std::shared_ptr<CDFCControl> widget = MakeWidget(ReadText16(*child, "Type"));
        if (!widget) {
            continue;
        }
        // The form is set before ReadXml so that the widget already knows its page while it reads
        // its own element.
        widget->SetForm(page.get());
        widget->ReadXml(child.get());
        m_controls.push_back(std::move(widget));
    }
}

void Form_screenmanager::Read(const XmlElement& element)
{
    ReadPage(element, u"DFCForm", &MakeForm);
}

void Subform_screenmanager::Read(const XmlElement& element)
{
    ReadPage(element, u"DFCSubpage", &MakeSubpage);
}

PlayerProject& GetProject()
{
    static PlayerProject project;
    return project;
}

LoadResult LoadProject(const std::string& path, PlayerProject& project)
{
    if (path.empty()) {
        return Failure(LoadStatus::NoPath, {});
    }
    std::error_code error;
    // The overload with an error code returns false instead of throwing, so a path that cannot be
    // examined is also reported as Missing.
    if (!std::filesystem::exists(path, error)) {
        return Failure(LoadStatus::Missing, "The file does not exist.");
    }
    // From here on the former project is gone, and each later failure leaves an empty one. The
    // returns above come first so that they keep what was loaded.
    ClearProject(project);
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The size counts only when no error was set, since file_size returns the largest possible
    // value on failure. In that case the load goes on and the reader below reports what is wrong.
    if (!error && size > platform::xml::kMaxXmlDocumentBytes) {
        return Failure(LoadStatus::TooLarge,
                       "The file is larger than " + std::to_string(platform::xml::kMaxXmlDocumentBytes) + " bytes.");
    }
    std::string text;
    if (const platform::file::FileResult read =
            platform::xml::ReadWholeFile(path, platform::xml::kMaxXmlDocumentBytes, text);
        !read) {
        // The reader's reason tells the user why: a link another member put in a shared folder,
        // no regular file, the system's refusal.
        return Failure(LoadStatus::Unreadable,
                       read.reason.empty() ? "The file cannot be read." : "The file cannot be read.\r\n" + read.reason);
    }
    XmlElement document;
    std::string declaration;
    if (!platform::xml::ParseXmlText(text, document, declaration)) {
        return Failure(LoadStatus::NotWellFormed, "The file is not well-formed XML.");
    }
    // The folder is set before ReadProject because the controls are built during that call and
    // should find this project's folder, not the previous one.
    SetProjectFolder(FolderOfPath(path));
    const LoadStatus status = ReadProject(project, document);
    if (status == LoadStatus::NoProject) {
        ClearProject(project);
        return Failure(status, "The file has no \"Project\" element.");
    }
    if (status == LoadStatus::NoPages) {
        // Name and StartForm have been filled by the time NoPages is returned, so they must be
        // emptied again.
        ClearProject(project);
        return Failure(status, "The project holds no page.");
    }
    return {};
}

std::string LoadFailureMessage(const std::string& path, const LoadResult& result)
{
    return "Cannot show the page project \"" + path + "\":\r\n" + result.reason;
}

// Only direct children of the document are searched, and the first "Project" wins. The function
// does not empty the project itself: names left in kinds would hide a document without pages, so
// the caller clears first, as LoadProject does.
LoadStatus ReadProject(PlayerProject& project, const XmlElement& document)
{
    const XmlElement* root = nullptr;
    for (const auto& child : document.children) {
        if (child->name == "Project") {
            root = child.get();
            break;
        }
    }
    if (root == nullptr) {
        return LoadStatus::NoProject;
    }
    project.Name = ReadText16(*root, "Name");
    project.StartForm = ReadText16(*root, "StartForm");
    // ReadPages returns false only for an element without children; the test of kinds catches a
    // project whose children include no "Object" or "SubObject".
    if (!ReadPages(project, *root) || project.kinds.empty()) {
        return LoadStatus::NoPages;
    }
    return LoadStatus::Loaded;
}

bool ReadPages(PlayerProject& project, const XmlElement& projectElement)
{
    if (projectElement.children.empty()) {
        return false;
    }
    for (const auto& child : projectElement.children) {
        const bool subPage = child->name == "SubObject";
        if (child->name != "Object" && !subPage) {
            continue;
        }
        const std::u16string name = ReadText16(*child, "Name");
        std::unique_ptr<Form_screenmanager> manager;
        if (subPage) {
            manager = std::make_unique<Subform_screenmanager>();
        } else {
            manager = std::make_unique<Form_screenmanager>();
        }
        manager->Read(*child);
        // A name met before keeps its first page; the later one is read and dropped.
        project.kinds.emplace(name, subPage);
        project.managers.emplace(name, std::move(manager));
    }
    return true;
}

// The registry is shared by the whole program, so its groups are dropped whichever project object
// is passed. The project folder and the current path are left alone.
void ClearProject(PlayerProject& project)
{
    project.StartForm.clear();
    project.Name.clear();
    project.kinds.clear();
    project.managers.clear();
    LockGroupRegistry::Instance().Clear();
}

bool ContainsPage(const PlayerProject& project, const std::u16string& name)
{
    return !name.empty() && project.kinds.count(name) != 0;
}

bool IsSubPage(const PlayerProject& project, const std::u16string& name)
{
    if (name.empty()) {
        return false;
    }
    const auto found = project.kinds.find(name);
    return found != project.kinds.end() && found->second;
}

// The returned list is a copy, but its pointers share the controls with the project, so a change
// to a control is seen by both.
ControlList GetControls(const PlayerProject& project, const std::u16string& name)
{
    ControlList controls;
    if (name.empty()) {
        return controls;
    }
    const auto found = project.managers.find(name);
    if (found != project.managers.end()) {
        found->second->GetControls(controls);
    }
    return controls;
}

std::u16string GetStartForm(const PlayerProject& project)
{
    return project.StartForm;
}

Rect GetStartPageRect(const PlayerProject& project)
{
    // The start name is looked up among pages and sub-pages alike, so a StartForm naming a
    // sub-page gives that sub-page's rectangle.
    const ControlList controls = GetControls(project, project.StartForm);
    return controls.empty() ? Rect{} : controls.front()->GetRect();
}

}  // namespace pages::player
