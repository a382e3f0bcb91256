#pragma once

// The project pane "UI": the page tree of the open project. It opens a project from its
// "Project.xml", starts a new one after the new-project dialog, makes new pages and
// sub-pages with their items, closes everything of a project, brings a page to the front and
// spreads the designer's zoom over all pages. The page documents themselves belong to the
// main frame; the frame's document list is the pane's document list.

#include "pages/designer/CViewTree.h"
#include "platform/ui/TreeNodes.h"
#include "platform/ui/TreeViewModel.h"
#include "platform/xml/XmlElement.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace pages::designer {

class CMainFrame;
class CPaldrinDoc;

// The item data of the tree's items.
inline constexpr int ItemDataFolder = 0;
inline constexpr int ItemDataPage = 2;
inline constexpr int ItemDataProject = 3;
// The images of the strip.
inline constexpr int ImageProject = 16;
inline constexpr int ImagePage = 11;
inline constexpr int ImageSubpage = 8;

// The filter of the open dialog.
inline constexpr const char* ProjectFileFilter = "Project(*.xml)|*.xml|All(*.*)|*.*||";

class CFileView : public QWidget {
    Q_OBJECT
public:
    explicit CFileView(CMainFrame& frame, QWidget* parent = nullptr);
    ~CFileView() override;

    CMainFrame& Frame() const { return m_frame; }
    platform::ui::Tree& Tree() { return m_tree; }
    platform::ui::TreeViewModel& Model() const { return *m_model; }
    CViewTree* TreeView() const { return m_view; }
    StartPage_manager& StartPage() { return m_startPage; }

    platform::ui::TreeNode* ProjectItem() const { return m_projectItem; }
    platform::ui::TreeNode* PageFolder() const { return m_pageFolder; }
    platform::ui::TreeNode* SubpageFolder() const { return m_subpageFolder; }
    // The page or sub-page item of that name, or null.
    platform::ui::TreeNode* FindPageItem(const std::string& name) const;
    static int ItemData(const platform::ui::TreeNode* item);

    // Open: the file dialog (or chooseProjectFile), then the project is read. True when a
    // project was opened.
    bool OnOpenProject();
    std::function<std::optional<std::string>()> chooseProjectFile;
    // Reads the file and builds the tree and the pages. A file that cannot be read, that is
    // not a project, that is of a newer version or that holds no page opens nothing: the
    // message says why and the pane stays empty.
    bool LoadProject(const std::string& path);
    // True when the file's version may be opened (an older one after message 62027).
    static bool CheckVersion(const std::string& version);
    void BuildProjectTree(platform::xml::XmlElement& root);
    // Opens every page and sub-page element of the root. Pages are found by their names (tree,
    // jumps, start page): an element whose name an earlier one has is opened under a new name
    // of its own ("<name>_2", ...), marked modified, and listed in RenamedOnLoad.
    void LoadPages(platform::xml::XmlElement& root);
    CPaldrinDoc* OpenPageItem(platform::ui::TreeNode* item);

    // New project (after the dialog made the folder): the project items and the first page.
    void StartNewProject(const std::string& name, const std::string& folder);

    // A new empty page (named through the New Form dialog) or sub-page; null when cancelled.
    CPaldrinDoc* NewPage();
    CPaldrinDoc* NewSubpage();
    // Closes every page without a question and empties the tree.
    void CloseProjectTree();
    void ActivatePage(CPaldrinDoc* document);
    void ApplyZoomToAll();

    // The document list: the first document of that title, or null.
    CPaldrinDoc* Getdoc_byname(const std::string& name) const;
    // True when a page or sub-page other than `except` has that name, as its window title or
    // as the name of its page.
    bool PageNameTaken(const std::string& name, const CPaldrinDoc* except) const;
    // Renames a document (its page, and StartForm when it is the start page).
    bool Setdoc_name(const std::string& oldName, const std::string& newName);

    // Empties the tree and the page map (the frame's project closing).
    void ClearTree();

protected:
    // A new skin: the tree's text colour follows its palette.
    void changeEvent(QEvent* event) override;

private:
    // The tree's text colour of the project (new or opened), as far as the skin lets it read.
    void SetProjectColor(const QColor& color);
    void ApplyTextColor();
    // Lists a page or sub-page just made in the tree, selects it, shows its window and marks it modified;
    // null for none.
    CPaldrinDoc* ShowNewPage(CPaldrinDoc* document, bool subpage);
    // Empties the tree only (the open file stays).
    void ClearItems();
    platform::ui::TreeNode* AddProjectItems(const std::string& name);
    platform::ui::TreeNode* AddPageItem(const std::string& name, bool subpage);

    CMainFrame& m_frame;
    platform::ui::Tree m_tree;
    platform::ui::TreeViewModel* m_model = nullptr;  // owned (Qt parent)
    CViewTree* m_view = nullptr;                     // owned (Qt parent)
    QColor m_projectColor;                           // invalid until a project is made or opened
    StartPage_manager m_startPage;
    platform::ui::TreeNode* m_projectItem = nullptr;  // not owned: the tree's
    platform::ui::TreeNode* m_pageFolder = nullptr;
    platform::ui::TreeNode* m_subpageFolder = nullptr;
    // The open file; the page documents keep pointers to its elements.
    std::unique_ptr<platform::xml::XmlElement> m_document;
    std::map<std::string, const platform::xml::XmlElement*> m_pageMap;  // not owned: m_document's
    // The pages the last LoadPages opened under a new name: "old" -> "new", one a line.
    std::vector<std::string> m_renamedOnLoad;
};

}  // namespace pages::designer
