/*
 * Runs the project pane: it reads a project file into an element tree, gives its pages unique
 * names, and opens for each page element a tree item and a page document. Data goes from
 * LoadProject through BuildProjectTree and LoadPages to OpenPageItem, which finds an element by
 * its item's caption in m_pageMap. The element tree in m_document must outlive both that map and
 * the page documents, so closing runs from the documents to the items, the map and last the file.
 * New projects and pages skip the file and go through ShowNewPage. The frame's document list and
 * the global project state are shared by both ways.
 */
#include "pages/designer/CFileView.h"

#include "pages/designer/CMainFrame.h"
#include "pages/designer/CPaldrinDoc.h"
#include "pages/designer/CPaldrinView.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/designer/ReadableText.h"
#include "pages/model/CDFCControl.h"
#include "pages/model/DeviceSize.h"
#include "pages/model/GUIbtnlock.h"
#include "pages/model/IdPool.h"
#include "pages/model/Iexception.h"
#include "pages/model/ProjectFile.h"
#include "pages/model/ProjectPaths.h"
#include "pages/model/ProjectState.h"
#include "pages/model/XmlValueForms.h"
#include "platform/file/FolderWalk.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/xml/XmlFileIo.h"
#include "platform/xml/XmlReader.h"

#include <QBitmap>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>

namespace pages::designer {

namespace {

// The item data values the tree's items point at.
int g_itemData[4] = {ItemDataFolder, 1, ItemDataPage, ItemDataProject};

// StartNewProject takes the first colour and BuildProjectTree the second; both are passed through
// ReadableTextColor before the tree gets them.
const QColor NewProjectColor(105, 32, 0);
const QColor OpenedProjectColor(25, 30, 96);

// The program's file version.
constexpr int FileVersion = 2;

// The leading decimal digits of a text; none give 0.
int LeadingNumber(const std::string& text)
{
    // "2.5" gives 2, because the reading ends at the point; "12a" gives 12 and "v2" gives 0.
    long long value = 0;
    for (char c : text) {
        // The cast keeps bytes above 127 from reaching isdigit as negative values, for which its
        // behaviour is undefined.
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            break;
        }
        value = value * 10 + (c - '0');
        if (value > 1000000000) {
            break;
        }
    }
    return static_cast<int>(value);
}

// The tree's image strip: 16-pixel images drawn in the pane's colours on a red background
// that the mask removes.
QIcon StripImage(int index)
{
    // ImageProject, 16, is the highest index in use; outside 0 to 16 the item gets an empty icon,
    // and an index inside without a drawing of its own gets the grey square.
    if (index < 0 || index > 16) {
        return {};
    }
    QPixmap image(16, 16);
    image.fill(QColor(255, 0, 0));
    QPainter painter(&image);
    switch (index) {
        case ImageProject:
            painter.fillRect(1, 3, 14, 11, QColor(0, 0, 128));
            painter.fillRect(3, 5, 10, 7, QColor(255, 255, 255));
            break;
        case ImagePage:
            painter.fillRect(3, 1, 10, 14, QColor(64, 64, 64));
            painter.fillRect(4, 2, 8, 12, QColor(255, 255, 255));
            painter.fillRect(5, 4, 6, 1, QColor(0, 0, 160));
            break;
        case ImageSubpage:
            painter.fillRect(2, 4, 12, 10, QColor(64, 64, 64));
            painter.fillRect(3, 5, 10, 8, QColor(240, 240, 200));
            break;
        default:
            painter.fillRect(2, 2, 12, 12, QColor(128, 128, 128));
            break;
    }
    // The painter has to let go of the pixmap first: Qt does not set a mask on a pixmap that is
    // being painted on. Pure red then turns transparent, so no drawing above may use that colour.
    painter.end();
    image.setMask(image.createMaskFromColor(QColor(255, 0, 0), Qt::MaskInColor));
    return QIcon(image);
}

// Errors of the model end here as a message; the callers catch them one step at a time, so loading
// goes on after the step that failed.
void ShowRecord(const model::Iexception& error)
{
    error.Show();
}

std::string Text(int id)
{
    return platform::ui::AppStrings().Get(id);
}

}  // namespace

// The model, the tree view and the layout have this widget as Qt parent, while m_tree is a plain
// member that the model reads. m_startPage gets its pane last.
CFileView::CFileView(CMainFrame& frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    m_model = new platform::ui::TreeViewModel(m_tree, this);
    m_model->SetImageProvider(StripImage);
    m_model->SetCaptionsEditable(true);
    m_view = new CViewTree(*this, this);
    m_view->setModel(m_model);
    m_view->setHeaderHidden(true);
    m_view->setRootIsDecorated(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_view);
    // Focus given to the pane goes on to the tree, so keys work in it at once.
    setFocusProxy(m_view);
    m_startPage.m_pane = this;
}

CFileView::~CFileView() = default;

// The wanted colour is kept apart from the colour shown, so that ApplyTextColor can work out the
// shown one again from it after a change of skin.
void CFileView::SetProjectColor(const QColor& color)
{
    m_projectColor = color;
    ApplyTextColor();
}

void CFileView::ApplyTextColor()
{
    // A palette or style event can come before a project has set a colour, or before the
    // constructor has made the view and the model; there is nothing to colour then.
    if (!m_projectColor.isValid() || m_view == nullptr || m_model == nullptr) {
        return;
    }
    // The project's colour while it reads well on the tree's background (the light skins);
    // on a background it does not stand out from (the dark skin) the skin's own text colour.
    m_model->SetTextColor(ReadableTextColor(m_projectColor, palette()));
}

void CFileView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        ApplyTextColor();
    }
}

// A null item and an item without data both give 0, the same value as ItemDataFolder. A result of
// 0 therefore does not prove that there is a folder; OpenPageItem tests for ItemDataPage instead.
int CFileView::ItemData(const platform::ui::TreeNode* item)
{
    if (item == nullptr) {
        return 0;
    }
    const int* data = item->DataAs<int>();
    return data != nullptr ? *data : 0;
}

// Pages are searched before sub-pages, so a page wins if both folders hold the name. The folders
// are null while no project is in the tree, and the result is null then.
platform::ui::TreeNode* CFileView::FindPageItem(const std::string& name) const
{
    for (platform::ui::TreeNode* folder : {m_pageFolder, m_subpageFolder}) {
        if (folder == nullptr) {
            continue;
        }
        for (platform::ui::TreeNode* child = folder->FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (child->Caption() == name) {
                return child;
            }
        }
    }
    return nullptr;
}

bool CFileView::OnOpenProject()
{
    std::optional<std::string> path;
    if (chooseProjectFile) {
        path = chooseProjectFile();
    } else {
        path = m_frame.ChooseOpenFile(model::Project().projectPath, ProjectFileFilter);
    }
    // A cancelled choice returns here, before the open project is touched.
    if (!path || path->empty()) {
        return false;
    }
    // The old project is closed before the new file is read. If LoadProject then fails, the old
    // one does not come back and the pane stays empty.
    if (model::Project().projectOpen) {
        CloseProjectTree();
    }
    return LoadProject(*path);
}

// The leading number of the version is compared with FileVersion, 2: "2" opens silently, "1" opens
// after a message, "3" is refused. Text without leading digits, the empty one included, counts as
// 0 and so as old.
bool CFileView::CheckVersion(const std::string& version)
{
    const std::string value = version == "1.0.2" ? std::string("1") : version;
    const int number = LeadingNumber(value);
    if (number == FileVersion) {
        return true;
    }
    if (number < FileVersion) {
        platform::ui::ShowMessageBox(Text(IdsOldVersion), BoxCaption(),
                                     platform::ui::MbOk | platform::ui::MbIconExclamation);
        return true;
    }
    platform::ui::ShowMessageBox(Text(IdsNewerVersion), BoxCaption(), platform::ui::MbOk | platform::ui::MbIconStop);
    return false;
}

// Works in three stages: read and check the file, fill the global project state and build the
// pages, then mark the project as open. A failure in the first stage leaves the project state and
// m_document as they were; a file without pages is noticed only after the second, so that stage
// has to be undone.
bool CFileView::LoadProject(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    std::string text;
    // A local owner holds the parsed tree until the version has passed; a refused file is freed on
    // return and m_document is not replaced.
    auto document = std::make_unique<platform::xml::XmlElement>();
    std::string declaration;
    // The folder the file is read from, held before the file is read: a save writes only into this
    // folder (its device and inode), not into another one put at its name later.
    platform::file::HeldFolder openedFrom;
    {
        const size_t slash = path.find_last_of('/');
        (void)platform::file::HoldFolderPath(slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1),
                                             openedFrom);
    }
    // The file as it was before it was read: a later save tells a change made since.
    const platform::file::FileStamp stamp =
        platform::file::FileStamp::BeforeReading(path, platform::xml::kMaxXmlDocumentBytes);
    // The file layer's reader refuses, among others, a link that another member of a team made
    // to a file of the user's: the box then says why on a line of its own; a file that was read
    // but is no project says nothing more.
    const platform::file::FileResult read =
        platform::xml::ReadWholeFile(path, platform::xml::kMaxXmlDocumentBytes, text);
    // The parser hangs the file's root element under this holder element, so a holder without
    // children means that there is no root to read.
    if (!read || !platform::xml::ParseXmlText(text, *document, declaration) || document->children.empty()) {
        ShowMessage("The file could not be read as a project:\r\n" + path +
                    (read ? std::string() : "\r\n" + read.reason));
        return false;
    }
    const platform::xml::XmlElement& root = *document->children.front();
    // The root's four values: by name when all four names are there, else by position.
    static constexpr std::array<const char*, 4> Names{"Name", "Version", "StartForm", "DeviceIndex"};
    std::array<std::string, 4> values;
    bool byName = true;
    // One missing name switches all four values to reading by position, so the two ways are not
    // mixed. By position the first attribute is the name, the second the version, the third the
    // start page and the fourth the device index; a value that is not there stays empty.
    for (const char* name : Names) {
        byName = byName && root.FindAttribute(name) != nullptr;
    }
    for (size_t i = 0; i < Names.size(); ++i) {
        if (byName) {
            values[i] = *root.FindAttribute(Names[i]);
        } else if (i < root.attributes.size()) {
            values[i] = root.attributes[i].value;
        }
    }
    if (!CheckVersion(values[1])) {
        return false;
    }

    // The project folder: the chosen file's folder. Its picture folders are made only once
    // the project has opened.
    std::string folder = path;
    // "/work/demo/Project.xml" gives "/work/demo/", and a bare "Project.xml" gives "./". The
    // closing slash must stay, because the picture folder names are appended directly.
    const size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? std::string("./") : folder.substr(0, slash + 1);
    model::ProjectState& project = model::Project();
    project.projectPath = folder;
    project.imagePath = folder + "Resouce_img/";
    project.widgetImagePath = folder + "Widget_img/";
    project.projectName = values[0];
    project.startPageName = values[2];
    // -1 stands for a file without a device index. The screen size is then not set here; LoadPages
    // takes it from the Width and Height of each page instead.
    project.DeviceIndex = values[3].empty() ? -1 : model::ReadDecimal(&values[3]);
    if (project.DeviceIndex >= 0) {
        try {
            model::CDeviceSize::get_instance().update_screensize();
        } catch (const model::Iexception& error) {
            ShowRecord(error);
        }
    }
    model::BtnLock().RemoveAll();
    // Stored before the pages are built, because m_pageMap and the page documents point into this
    // tree; moving the owner does not move the elements. The assignment frees the tree held
    // before, so documents of an earlier project must be closed by now, as OnOpenProject does for
    // an open one.
    m_document = std::move(document);
    BuildProjectTree(*m_document->children.front());

    // projectOpen is still false here, but CloseProjectTree does not return early, since
    // BuildProjectTree has set m_projectItem. The project state filled above is then reset as
    // well.
    if (m_frame.DocumentList().empty()) {
        ShowMessage("The file holds no page:\r\n" + path);
        CloseProjectTree();
        model::ResetProjectOnClose();
        return false;
    }
    model::RememberProjectFolder(openedFrom);
    model::SetProjectPath(folder);
    project.projectOpen = true;
    model::RememberProjectFile(path, stamp, text);

    // The first four page windows are shown, the first one active.
    const auto& documents = m_frame.DocumentList();
    const size_t shown = std::min<size_t>(documents.size(), 4);
    // Counts down so that the first page is shown last: with six pages the windows 3, 2, 1 and 0
    // are shown, with two pages 1 and 0. The list is known not to be empty, so front() below is
    // valid.
    for (size_t i = shown; i-- > 0;) {
        if (QMdiSubWindow* window = documents[i]->GetFrame()) {
            window->showNormal();
        }
    }
    if (QMdiSubWindow* window = documents.front()->GetFrame()) {
        m_frame.MdiArea()->setActiveSubWindow(window);
    }
    if (!m_renamedOnLoad.empty()) {
        // One line a renamed page, as many as the file has pages of a shared name: listed in the
        // box's scrolling area, so that the box and its OK stay on the screen.
        const std::string head =
            UseChinese() ? "项目中有多个页面同名。每个页面都保留了自己的控件，以下页面以新名称打开（保存后写入文件）："
                         : "Pages of this project share a name. Each page is kept with its own widgets; "
                           "these are opened under a new name, which the next save writes:";
        platform::ui::ShowMessageBoxWithList(head, m_renamedOnLoad, std::string(), BoxCaption(),
                                             platform::ui::MbOk | platform::ui::MbIconExclamation);
    }
    return true;
}

// Replaces whatever the tree held by the project item with its two folders. It has to run before
// AddPageItem, which hangs its items under these folders.
platform::ui::TreeNode* CFileView::AddProjectItems(const std::string& name)
{
    ClearItems();
    m_projectItem = m_tree.AddChild(nullptr, name);
    m_projectItem->SetImageIndex(ImageProject);
    m_projectItem->SetSelectedIndex(ImageProject);
    // Items store a pointer, not a number, so the values live in the static g_itemData, where the
    // entry at each ItemData constant holds that same constant.
    m_projectItem->SetData(&g_itemData[ItemDataProject]);
    m_pageFolder = m_tree.AddChild(m_projectItem, "Page");
    m_pageFolder->SetImageIndex(ImagePage);
    m_pageFolder->SetSelectedIndex(ImagePage);
    m_pageFolder->SetData(&g_itemData[ItemDataFolder]);
    m_subpageFolder = m_tree.AddChild(m_projectItem, "Subpage");
    m_subpageFolder->SetImageIndex(ImageSubpage);
    m_subpageFolder->SetSelectedIndex(ImageSubpage);
    m_subpageFolder->SetData(&g_itemData[ItemDataFolder]);
    for (platform::ui::TreeNode* item : {m_projectItem, m_pageFolder, m_subpageFolder}) {
        item->SetBold(true);
    }
    m_startPage.SetRoot(m_pageFolder);
    return m_projectItem;
}

// The caption is the page's key: OpenPageItem looks it up in m_pageMap and FindPageItem compares
// it, so it must equal the name the page goes by.
platform::ui::TreeNode* CFileView::AddPageItem(const std::string& name, bool subpage)
{
    platform::ui::TreeNode* folder = subpage ? m_subpageFolder : m_pageFolder;
    platform::ui::TreeNode* item = m_tree.AddChild(folder, name);
    const int image = subpage ? ImageSubpage : ImagePage;
    item->SetImageIndex(image);
    item->SetSelectedIndex(image);
    item->SetData(&g_itemData[ItemDataPage]);
    m_view->expand(m_model->IndexOf(folder));
    return item;
}

// The order matters: LoadPages needs the folders that AddProjectItems makes, and the project's
// name must already be in the project state, for the top item and for the names LoadPages keeps
// taken.
void CFileView::BuildProjectTree(platform::xml::XmlElement& root)
{
    AddProjectItems(model::Project().projectName);
    SetProjectColor(OpenedProjectColor);
    LoadPages(root);
    for (platform::ui::TreeNode* item : {m_projectItem, m_pageFolder, m_subpageFolder}) {
        m_view->expand(m_model->IndexOf(item));
    }
}

// Goes over the elements several times: collect the names, rename repeated ones, fill m_pageMap,
// then open the pages. The map has to wait for the renaming, since of two elements with one name
// it would keep just the later.
void CFileView::LoadPages(platform::xml::XmlElement& root)
{
    model::ProjectState& project = model::Project();
    m_renamedOnLoad.clear();
    // Each element keeps its own page: a name met before gets a number, so that every item and
    // every document finds its own element.
    std::set<std::string> taken{"Page", "Subpage", project.projectName};
    // Names further down the file are collected before any number is given out. With pages A, A
    // and A_2 the second A skips A_2 and becomes A_3; otherwise it would take the name that the
    // third page already has.
    for (const auto& child : root.children) {
        if (child->name == "Object" || child->name == "SubObject") {
            taken.insert(model::ReadText(child->FindAttribute("Name")));
        }
    }
    std::set<std::string> seen;
    std::vector<std::string> renamed;
    for (const auto& child : root.children) {
        if (child->name != "Object" && child->name != "SubObject") {
            continue;
        }
        const std::string name = model::ReadText(child->FindAttribute("Name"));
        if (seen.insert(name).second) {
            continue;
        }
        std::string other;
        for (int number = 2;; ++number) {
            other = name + "_" + std::to_string(number);
            if (taken.count(other) == 0) {
                break;
            }
        }
        taken.insert(other);
        seen.insert(other);
        // The new name is written into the element itself, so the map, the item's caption and the
        // page opened from the element agree on it.
        child->SetAttribute("Name", other);
        renamed.push_back(other);
        m_renamedOnLoad.push_back("\"" + name + "\" -> \"" + other + "\"");
    }
    // The page map first: one element for each name.
    for (const auto& child : root.children) {
        if (child->name == "Object" || child->name == "SubObject") {
            const std::string* nameValue = child->FindAttribute("Name");
            m_pageMap[nameValue != nullptr ? *nameValue : std::string()] = child.get();
        }
    }
    for (const auto& child : root.children) {
        const bool page = child->name == "Object";
        const bool subpage = child->name == "SubObject";
        if (!page && !subpage) {
            continue;
        }
        const std::string* nameValue = child->FindAttribute("Name");
        const std::string name = nameValue != nullptr ? *nameValue : std::string();
        // Without a device index the page's own size becomes the screen size before its window is
        // made. Sub-pages do not set it, so the size of the last page read stays in force for
        // them.
        if (page && project.DeviceIndex < 0) {
            try {
                model::CDeviceSize::get_instance().set_screensize(model::ReadDecimal(child->FindAttribute("Width")),
                                                                  model::ReadDecimal(child->FindAttribute("Height")));
            } catch (const model::Iexception& error) {
                ShowRecord(error);
            }
        }
        platform::ui::TreeNode* item = AddPageItem(name, subpage);
        // CChildFrame reads this flag when it picks its first size, 500 square for a sub-page, so
        // it is raised just for the call that opens the page and lowered right after.
        project.newSubpage = subpage;
        CPaldrinDoc* document = OpenPageItem(item);
        project.newSubpage = false;
        // The item had to come first, because OpenPageItem starts from its caption; when no
        // document results, the item is taken out again so that the tree lists no page without
        // one.
        if (document == nullptr) {
            m_tree.Delete(item);
        }
    }
    for (const std::string& name : renamed) {
        // The file still holds the old name: the page differs from it until it is saved.
        if (CPaldrinDoc* document = Getdoc_byname(name); document != nullptr && document->GetView() != nullptr) {
            document->GetView()->SetModified();
        }
    }
    // Runs after the loop above, when the pages of the file have been opened. A failure is shown
    // and does not undo the load.
    try {
        model::ID_manager::Set_IDpool(model::findbigelement::get_instance().GetBiggest());
    } catch (const model::Iexception& error) {
        ShowRecord(error);
    }
}

// Opens the element that belongs to a page item. The project item and the folders are turned away
// by their data, and an unknown caption gives null. m_pageMap is filled from the file alone, so a
// page made since by NewPage is not found here.
CPaldrinDoc* CFileView::OpenPageItem(platform::ui::TreeNode* item)
{
    if (ItemData(item) != ItemDataPage) {
        return nullptr;
    }
    const auto it = m_pageMap.find(item->Caption());
    if (it == m_pageMap.end()) {
        return nullptr;
    }
    CPaldrinDoc* document = m_frame.OpenPage(*it->second, false);
    if (document == nullptr) {
        return nullptr;
    }
    // The start page known so far moves to the previous pair before the new one is written. If
    // several pages of a file report being the home page, the last one opened ends up as the
    // current one.
    if (document->GetView() != nullptr && document->GetView()->IsHomePage()) {
        m_startPage.m_previousDoc = m_startPage.m_currentDoc;
        m_startPage.m_previousItem = m_startPage.m_currentItem;
        m_startPage.m_currentDoc = document;
        m_startPage.m_currentItem = item;
        item->SetBold(true);
    }
    return document;
}

// The old project is closed before the name and folder are overwritten. If the first page is
// cancelled, NewPage gives null and the new project stays open with two empty folders.
void CFileView::StartNewProject(const std::string& name, const std::string& folder)
{
    if (model::Project().projectOpen) {
        CloseProjectTree();
    }
    model::ProjectState& project = model::Project();
    project.projectName = name;
    model::SetProjectPath(folder);
    project.projectOpen = true;
    AddProjectItems(name);
    SetProjectColor(NewProjectColor);
    m_view->expand(m_model->IndexOf(m_projectItem));
    NewPage();
}

CPaldrinDoc* CFileView::NewPage()
{
    CPaldrinDoc* document = m_frame.CreatePageDocument();
    return ShowNewPage(document, false);
}

// The flag covers just the making of the document and its window, as in LoadPages. It is lowered
// before ShowNewPage, which gets the kind of page as a parameter.
CPaldrinDoc* CFileView::NewSubpage()
{
    model::Project().newSubpage = true;
    CPaldrinDoc* document = m_frame.CreatePageDocument();
    model::Project().newSubpage = false;
    return ShowNewPage(document, true);
}

CPaldrinDoc* CFileView::ShowNewPage(CPaldrinDoc* document, bool subpage)
{
    if (document == nullptr) {
        return nullptr;
    }
    // The document's title becomes the caption, so that a caption from the tree can be handed to
    // Getdoc_byname to find the document again.
    platform::ui::TreeNode* item = AddPageItem(document->GetTitle(), subpage);
    m_view->setFocus();
    m_view->SelectItem(item);
    if (QMdiSubWindow* window = document->GetFrame()) {
        window->show();
        m_frame.MdiArea()->setActiveSubWindow(window);
    }
    if (CPaldrinView* view = document->GetView()) {
        view->SetModified();
        // The new page is the one being edited: the property pane shows it, as it does for a
        // page that is activated from the tree.
        m_frame.ShowProperties(view->PageControl());
    }
    return document;
}

// Page documents go first, because they hold pointers to elements of m_document, which ClearTree
// frees. With no open project, no document and no project item there is nothing to do.
void CFileView::CloseProjectTree()
{
    if (!model::Project().projectOpen && m_frame.DocumentList().empty() && m_projectItem == nullptr) {
        return;
    }
    // Takes the last document each time until the list is empty, so the loop relies on
    // ClosePageDocument removing the document from the frame's list. The list is asked for again
    // in each round because it changes under the loop.
    while (!m_frame.DocumentList().empty()) {
        m_frame.ClosePageDocument(m_frame.DocumentList().back().get());
    }
    ClearTree();
    model::Project().projectOpen = false;
}

// Goes from the users to the owner: the items, then the map's plain pointers into the file, then
// the file itself. The page documents must be closed before this.
void CFileView::ClearTree()
{
    ClearItems();
    m_pageMap.clear();
    m_document.reset();
}

// Leaves m_document alone on purpose: during a load AddProjectItems calls this when LoadProject
// has already stored the new file there, and freeing it would remove the elements about to be
// opened.
void CFileView::ClearItems()
{
    // The pointers to items that the view and the start page keep are dropped before the nodes are
    // deleted, so that code running while the tree empties does not reach a deleted item through
    // them.
    m_view->m_currentItem = nullptr;
    m_view->m_editItem = nullptr;
    m_view->m_currentName.clear();
    m_startPage.m_root = nullptr;
    m_startPage.m_currentItem = nullptr;
    m_startPage.m_previousItem = nullptr;
    m_startPage.m_currentDoc = nullptr;
    m_startPage.m_previousDoc = nullptr;
    m_tree.Clear();
    m_projectItem = nullptr;
    m_pageFolder = nullptr;
    m_subpageFolder = nullptr;
}

void CFileView::ActivatePage(CPaldrinDoc* document)
{
    if (document == nullptr) {
        return;
    }
    // A child window's close box merely hides it, so the window may be hidden here and has to be
    // shown before it is made active.
    if (QMdiSubWindow* window = document->GetFrame()) {
        window->show();
        m_frame.MdiArea()->setActiveSubWindow(window);
    }
    if (document->GetView() != nullptr) {
        m_frame.ShowProperties(document->GetView()->PageControl());
    }
}

void CFileView::ApplyZoomToAll()
{
    const double zoom = model::Designer().m_zoom;
    for (const auto& document : m_frame.DocumentList()) {
        CPaldrinView* view = document->GetView();
        if (view == nullptr) {
            continue;
        }
        // A zoom of 0.5 is handed to the view; 1.5 is not, so the view keeps its own zoom and the
        // message appears. The frame is fitted to the page in both cases.
        if (zoom >= 0.0 && zoom <= 1.0) {
            view->SetZoom(zoom);
        } else {
            ShowMessage("输入参数不能操作允许最大值\r\nerror code: mk_120");
        }
        if (model::CDFCControl* page = view->PageControl()) {
            page->FitFrame();
        }
    }
}

// Compares window titles, not the names kept in the pages. An empty name finds nothing, even if a
// document has an empty title. The document stays owned by the frame's list, so the pointer is
// good until that page is closed.
CPaldrinDoc* CFileView::Getdoc_byname(const std::string& name) const
{
    if (name.empty()) {
        return nullptr;
    }
    for (const auto& document : m_frame.DocumentList()) {
        if (document->GetTitle() == name) {
            return document.get();
        }
    }
    return nullptr;
}

bool CFileView::PageNameTaken(const std::string& name, const CPaldrinDoc* except) const
{
    for (const auto& document : m_frame.DocumentList()) {
        // Leaving this document out lets a page keep its own name in a rename; with null, no
        // document is left out.
        if (document.get() == except) {
            continue;
        }
        const CPaldrinView* view = document->GetView();
        const model::CDFCControl* page = view != nullptr ? view->PageControl() : nullptr;
        if (document->GetTitle() == name || (page != nullptr && page->GetName() == name)) {
            return true;
        }
    }
    return false;
}

// An empty name gives false, but an old name that no document has throws Iexception, so callers
// must be ready for both. The new name should be checked with PageNameTaken first: of two
// documents with one title, Getdoc_byname reaches just the first.
bool CFileView::Setdoc_name(const std::string& oldName, const std::string& newName)
{
    if (oldName.empty() || newName.empty()) {
        return false;
    }
    CPaldrinDoc* document = Getdoc_byname(oldName);
    if (document == nullptr) {
        throw model::Iexception(" could not found the doc in the dict ",
                                "Doclist_manager::Setdoc_name(CString oldname, CString newname)");
    }
    document->SetPathName(newName);
    document->SetModifiedFlag(true);
    if (CPaldrinView* view = document->GetView()) {
        view->SetModified();
        view->RenamePage(newName);
    }
    return true;
}

}  // namespace pages::designer
