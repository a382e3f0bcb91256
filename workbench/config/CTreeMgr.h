#pragma once

// A library tree and its palette: CTreeMgr_T builds the device library ("DevLib.txt") or the
// symbol library ("SymLibTree.txt") into a library tree view and a palette page control, owns the
// item data of the nodes (_TREENODEDATA, read by the drop handlers) and the palette pages, starts
// drags from the tree and tears everything down for a reload.
//
// Library record file: root "tree" with a flat list of "Record" elements; "ParentID" names the
// "ID" of the parent record (0: top level, one palette page each). Numbers are read leniently
// (missing or not a number: 0).

#include "workbench/config/LibraryNodeData.h"
#include "workbench/config/LibraryTreeView.h"
#include "workbench/config/PaletteControl.h"
#include "workbench/symbols/ReadResult.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::xml {
class XmlDocument;
}

class CTreeMgr_T {
public:
    // Bounds of one load; a file beyond them is refused like a broken one.
    static constexpr int kMaxRecords = 10000;
    static constexpr int kMaxNodes = 10000;
    static constexpr int kMaxDepth = 256;

    // The tree view must outlive the manager's use of it (the main window's views do).
    explicit CTreeMgr_T(TLibraryTreeView& treeView);
    CTreeMgr_T(const CTreeMgr_T&) = delete;
    CTreeMgr_T& operator=(const CTreeMgr_T&) = delete;
    // Frees the item data (the nodes stay in the view, without data) and the pages.
    ~CTreeMgr_T();

    // Builds the tree and the palette pages from the file into an empty tree: top-level records
    // become top-level nodes and pages, the children of the first top-level node are sorted by
    // caption at every depth, the others keep file order; then the main window lays out the
    // palette. A file that cannot be read, has no "tree" root or goes beyond the bounds shows
    // string 126 "Tree File is Error" and leaves tree and palette empty.
    void LoadFromFile(const std::string& path, TPaletteControl& pageControl);
    // The same without the message: WrongType for a file that cannot be read or has no "tree"
    // root, Broken for one beyond the bounds.
    TReadResult ReadFromFile(const std::string& path, TPaletteControl& pageControl);

    // Visits the "Record" elements after the document's current position at its level; each
    // whose "ParentID" is `parentId` becomes the last child of `parentNode` (top level for null)
    // and a page (ParentID 0) or a button (on page ParentID - 1; 42 goes to page 5), then takes
    // its own children from the records after it (the record with ID 41 takes those of parent 6).
    // The position is saved under the decimal parent ID before and restored after the children,
    // so a nested visit that saves under the same name moves the outer visit on past what it saw.
    void BuildTree(platform::xml::XmlDocument& document, platform::ui::TreeNode* parentNode, int parentId,
                   TPaletteControl& pageControl);

    // A left press on the selected node, when its record makes something (TypeID not 0), starts
    // dragging it at the first mouse movement. Any other press does nothing.
    void TreeMouseDown(TLibraryTreeView& sender, TMouseButton button, unsigned shift, int x, int y);

    // Frees the item data, deletes every node of the tree and destroys the pages.
    void Clear();

    // The pages made for the top-level records, in file order (owned).
    const std::vector<std::unique_ptr<TPalettePage>>& Pages() const { return m_Pages; }
    TLibraryTreeView& TreeView() const { return m_TreeView; }

private:
    void AddPaletteButton(int parentId, int imageId, const std::string& caption, const std::string& hint,
                          platform::ui::TreeNode* node);
    std::shared_ptr<const QImage> PictureOf(const std::string& path);
    void ForgetNodeData();

    TLibraryTreeView& m_TreeView;
    std::weak_ptr<const void> m_TreeViewLifetime;
    std::vector<std::unique_ptr<TPalettePage>> m_Pages;
    std::vector<std::unique_ptr<_TREENODEDATA>> m_NodeData;

    // State of the load in progress.
    int m_Depth = 0;
    bool m_BeyondBounds = false;
    std::map<std::string, std::shared_ptr<const QImage>> m_Pictures;
};

// Init's part for one library: without the file in the data folder, the error box shows string
// `missingString` and the result is false; with it, a manager on the tree view is made into
// `manager` and loads the file into the palette (without a main window no manager is made).
bool MakeLibraryTreeMgr(CTreeMgr_T*& manager, const std::string& fileName, int missingString,
                        TLibraryTreeView* treeView, TPaletteControl* pageControl);
