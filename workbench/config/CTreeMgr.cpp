/*
 * Turns a flat list of records into a tree and a palette in one depth-first walk. ReadFromFile
 * checks the document and counts its records, then BuildTree makes a node and a page or button for
 * each record it matches and calls itself for the children. Nodes and buttons hold bare pointers
 * into what the manager and the view own, so teardown has to keep an order: nodes are deleted or
 * cut loose before the records are freed. The depth counter, the bounds flag and the picture cache
 * serve a single load and are reset when it starts.
 */
#include "workbench/config/CTreeMgr.h"

#include "platform/text/NumberConversion.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/LibraryTreeStrings.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ProgramFolder.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// The record whose ID is 41 lists the records of parent 6 as its children; buttons of parent 42
// go to page 5.
constexpr int kGatheringRecordID = 41;
constexpr int kGatheredParentID = 6;
constexpr int kParentIDOfSixthPage = 42;
// ImageID 14 marks the pictures that leave room for the caption below them.
constexpr int kCaptionImageID = 14;

int ReadNumber(const platform::xml::XmlDocument& document, const char* attribute)
{
    return platform::text::LenientToInt(document.GetAttrib(attribute));
}

// Counts the "Record" elements at the document's current level, at most `limit` + 1.
int CountRecords(platform::xml::XmlDocument& document, int limit)
{
    int count = 0;
    // Stops one past the limit, which is enough to refuse the file: with a limit of 10000 the
    // count ends at 10001 at the latest, however long the file is.
    while (count <= limit && document.FindElem("Record")) {
        ++count;
    }
    // Counting has moved the position past the records; without this reset BuildTree's first
    // search would start there and find nothing.
    document.ResetLevelPos();
    return count;
}

}  // namespace

CTreeMgr_T::CTreeMgr_T(TLibraryTreeView& treeView) : m_TreeView(treeView), m_TreeViewLifetime(treeView.Lifetime()) {}

CTreeMgr_T::~CTreeMgr_T()
{
    // The nodes stay with the view; they must not point at the records freed here.
    ForgetNodeData();
    m_NodeData.clear();
    m_Pages.clear();
}

void CTreeMgr_T::ForgetNodeData()
{
    // An expired lifetime means the view is already destroyed and m_TreeView refers to nothing, so
    // it must not be touched, not even to read its nodes.
    if (m_TreeViewLifetime.expired()) {
        return;
    }
    // Walks the tree with its own stack instead of recursion; the order of the visit does not
    // matter, as each node is handled alone.
    std::vector<platform::ui::TreeNode*> pending;
    for (int i = 0; i < m_TreeView.Items.TopLevelCount(); ++i) {
        pending.push_back(m_TreeView.Items.TopLevel(i));
    }
    while (!pending.empty()) {
        platform::ui::TreeNode* node = pending.back();
        pending.pop_back();
        if (node->DataAs<_TREENODEDATA>() != nullptr) {
            node->ClearData();
        }
        for (int i = 0; i < node->Count(); ++i) {
            pending.push_back(node->Child(i));
        }
    }
}

void CTreeMgr_T::Clear()
{
    // Nodes go first, because they point at the records freed below. With the view gone only the
    // manager's own data is left to free.
    if (!m_TreeViewLifetime.expired()) {
        m_TreeView.Items.Clear();
    }
    m_NodeData.clear();
    m_Pages.clear();
}

void CTreeMgr_T::LoadFromFile(const std::string& path, TPaletteControl& pageControl)
{
    // Both kinds of failure give the same message; a caller that needs to tell them apart uses
    // ReadFromFile.
    if (!ReadFromFile(path, pageControl).Ok()) {
        ShowErrorText(AppText(kStrTreeFileError));
    }
}

TReadResult CTreeMgr_T::ReadFromFile(const std::string& path, TPaletteControl& pageControl)
{
    platform::xml::XmlDocument document;
    if (!document.Load(path) || !document.FindElem("tree") || !document.IntoElem()) {
        return TReadResult::Failure(TReadResult::TKind::WrongType, path, "no \"tree\" document");
    }
    if (CountRecords(document, kMaxRecords) > kMaxRecords) {
        return TReadResult::Failure(TReadResult::TKind::Broken, path, "too many records");
    }

    m_Depth = 0;
    m_BeyondBounds = false;
    m_Pictures.clear();
    platform::ui::Tree& items = m_TreeView.Items;
    // In an empty tree First() is null, so records of parent 0 become top-level nodes. With nodes
    // left from an earlier load they would land under the first of them, hence Clear before a
    // reload.
    BuildTree(document, items.First(), 0, pageControl);
    m_Pictures.clear();
    // The walk stops midway when a bound is passed, so the nodes, records and pages made up to
    // then are removed again.
    if (m_BeyondBounds) {
        Clear();
        return TReadResult::Failure(TReadResult::TKind::Broken, path, "nested beyond the bounds");
    }

    if (items.First() != nullptr) {
        items.SortChildren(items.First(), true);
    }
    if (MainForm != nullptr) {
        MainForm->DevLibPageControlChange(pageControl);
    }
    return TReadResult::Success(path);
}

void CTreeMgr_T::BuildTree(platform::xml::XmlDocument& document, platform::ui::TreeNode* parentNode, int parentId,
                           TPaletteControl& pageControl)
{
    if (m_BeyondBounds) {
        return;
    }
    // The outermost call runs at depth 0, so 256 nested calls are allowed and the next one sets
    // the flag, which makes every caller return as well.
    if (m_Depth >= kMaxDepth) {
        m_BeyondBounds = true;
        return;
    }
    // Counts the call back down on every way out, including the early return at the node bound. It
    // is created after the depth check, so a refused call is not counted.
    struct DepthStep {
        int& depth;
        explicit DepthStep(int& d) : depth(d) { ++depth; }
        ~DepthStep() { --depth; }
    } step(m_Depth);

    const std::string positionName = std::to_string(parentId);
    while (document.FindElem("Record")) {
        // A record without a ParentID reads as 0 and so counts as top level.
        if (ReadNumber(document, "ParentID") != parentId) {
            continue;
        }
        if (static_cast<int>(m_NodeData.size()) >= kMaxNodes) {
            m_BeyondBounds = true;
            return;
        }

        const int id = ReadNumber(document, "ID");
        const int imageId = ReadNumber(document, "ImageID");
        const std::string name = document.GetAttrib("Name");
        auto data = std::make_unique<_TREENODEDATA>();
        data->TypeID = ReadNumber(document, "TypeID");
        data->ModueID = ReadNumber(document, "ModueID");
        data->Hint = document.GetAttrib("Hint");

        platform::ui::TreeNode* node = m_TreeView.Items.AddChild(parentNode, name);
        // The node gets a bare pointer. It stays valid when the unique_ptr moves into m_NodeData
        // and when that vector grows, since the record itself stays where it is on the heap.
        node->SetData(data.get());
        node->SetImageIndex(imageId);
        node->SetSelectedIndex(ReadNumber(document, "SelectedImageID"));
        // Copied now because data is empty after the move below.
        const std::string hint = data->Hint;
        m_NodeData.push_back(std::move(data));

        // The visit of the children runs the position on to the end of the level; without the
        // saved place the later siblings of this record would be skipped.
        document.SavePos(positionName);

        if (parentId == 0) {
            auto page = std::make_unique<TPalettePage>(name);
            page->SetPageControl(&pageControl);
            m_Pages.push_back(std::move(page));
        } else {
            AddPaletteButton(parentId, imageId, name, hint, node);
        }

        BuildTree(document, node, id == kGatheringRecordID ? kGatheredParentID : id, pageControl);
        if (m_BeyondBounds) {
            return;
        }
        document.RestorePos(positionName);
    }
}

void CTreeMgr_T::AddPaletteButton(int parentId, int imageId, const std::string& caption, const std::string& hint,
                                  platform::ui::TreeNode* node)
{
    // Pages count in the order they were made, not by their records' IDs: parent 3 means index 2,
    // the third page. Parent 42 would give 41 and is sent to index 5 instead. As the walk is depth
    // first, only pages made so far exist, so a button for index 5 needs six top-level records
    // visited before it.
    const int pageIndex = parentId == kParentIDOfSixthPage ? 5 : parentId - 1;
    // A record whose page does not exist keeps its tree node but gets no button.
    if (pageIndex < 0 || pageIndex >= static_cast<int>(m_Pages.size())) {
        return;
    }
    auto button = std::make_unique<TPaletteButton>();
    button->Caption = caption;
    button->Hint = hint;
    // The number was read as an integer, so the file name is always a plain one.
    button->PicturePath = ProgramFolder() + "Image/" + std::to_string(imageId) + ".bmp";
    button->Picture = PictureOf(button->PicturePath);
    if (imageId == kCaptionImageID) {
        button->CaptionLeft = 0;
        button->CaptionTop = 17;
    }
    button->Node = node;
    m_Pages[static_cast<std::size_t>(pageIndex)]->Box.Buttons.push_back(std::move(button));
}

// Buttons with the same ImageID share one picture, read from disk once per load. The buttons keep
// it alive after the cache is cleared.
std::shared_ptr<const QImage> CTreeMgr_T::PictureOf(const std::string& path)
{
    const auto known = m_Pictures.find(path);
    if (known != m_Pictures.end()) {
        return known->second;
    }
    std::shared_ptr<const QImage> picture;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        auto loaded = std::make_shared<QImage>();
        if (loaded->load(QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size()))))) {
            picture = std::move(loaded);
        }
    }
    // A missing or unreadable picture is stored as null too, so the disk is not tried again for
    // the next button that names it.
    m_Pictures.emplace(path, picture);
    return picture;
}

void CTreeMgr_T::TreeMouseDown(TLibraryTreeView& sender, TMouseButton button, unsigned /*shift*/, int x, int y)
{
    if (button != TMouseButton::Left) {
        return;
    }
    platform::ui::TreeNode* node = sender.GetNodeAt(x, y);
    // Pressing empty space gives no node, and a node that is not the selected one is not dragged.
    if (node == nullptr || node != sender.Selected()) {
        return;
    }
    const _TREENODEDATA* record = node->DataAs<_TREENODEDATA>();
    if (record != nullptr && record->TypeID != 0) {
        sender.BeginDrag(0);
    }
}

bool MakeLibraryTreeMgr(CTreeMgr_T*& manager, const std::string& fileName, int missingString,
                        TLibraryTreeView* treeView, TPaletteControl* pageControl)
{
    const std::string path = DataFolder() + fileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        ShowErrorText(AppText(missingString));
        return false;
    }
    if (treeView != nullptr && pageControl != nullptr) {
        manager = new CTreeMgr_T(*treeView);
        // A file that exists but fails to load shows its own message and still gives true: the
        // result only tells whether the file was there. The manager then stays, with an empty
        // tree.
        manager->LoadFromFile(path, *pageControl);
    }
    return true;
}
