/*
 * Implements the shared part of a host: reading it from XML, laying it out on the system panel,
 * saving it and taking it apart. Load fills the attributes, picture and geometry first, because
 * the network cells are placed from the picture rectangle and network-area origin it computes.
 * Cards and network objects are owned through the two vectors, and callers get plain pointers that
 * stay good while the host owns the object. The network objects are kept in NetID order by
 * ArrangeNetObjects, which AddNetObject runs after an insertion. Tree nodes and rows are made in
 * two steps, logic before network, since the second pair is anchored on the first.
 */
#include "workbench/config/CHostBase.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/InspectorRows.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TreeNodes.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/AcceptString.h"
#include "workbench/config/CInterObject.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/DeviceLoadReport.h"
#include "workbench/config/DeviceRows.h"
#include "workbench/config/DeviceStrings.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ModelListener.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/symbols/QuendralStrings.h"

#include <QImage>
#include <QString>

#include <algorithm>

CRHost_T::CRHost_T() = default;

CRHost_T::~CRHost_T()
{
    // Network objects first: their system-tree nodes may hang under a card's node.
    while (!m_NetObjects.empty()) {
        m_NetObjects.pop_back();
    }
    while (!m_SlotObjects.empty()) {
        m_SlotObjects.pop_back();
    }
    m_pNetParentNode = nullptr;

    // The node belongs to the system tree, so it is turned back into the empty-system node and not
    // deleted. The Contains test comes before the first access because the tree may have dropped
    // the node while the host still kept its pointer. ClearData takes away the link that
    // SetTreeNode stored, which would otherwise lead to a destroyed host.
    if (m_pTreeNode != nullptr && MainForm != nullptr && MainForm->SysTree.Contains(m_pTreeNode)) {
        m_pTreeNode->SetImageIndex(0);
        m_pTreeNode->SetSelectedIndex(1);
        m_pTreeNode->SetCaption(kEmptySystemCaption);
        m_pTreeNode->ClearData();
    }
    m_pTreeNode = nullptr;

    // These nodes and rows are owned, unlike the system-tree node. The loops run over the
    // addresses of the members, so the member itself is set to null after its Delete.
    for (platform::ui::TreeNode** node : {&m_pNetworkNode, &m_pLogicNode}) {
        if (*node != nullptr) {
            (*node)->Delete();
            *node = nullptr;
        }
    }
    for (platform::ui::InspectorRow** row : {&m_pNetworkRow, &m_pLogicRow}) {
        if (*row != nullptr) {
            (*row)->Delete();
            *row = nullptr;
        }
    }
    m_pBitmap.reset();

    // Sent last, so a listener finds the lists empty and the node, row and picture pointers
    // already cleared.
    ModelEvents().HostRemoved();
}

TPaintSurface* CRHost_T::SystemPanel()
{
    return MainForm != nullptr ? &MainForm->PaintBox : nullptr;
}

bool CRHost_T::Load(platform::xml::XmlDocument* doc)
{
    if (doc == nullptr) {
        return false;
    }
    // The kind is what CHostTreeMgr_T::DragDrop switches on to tell a host from a card.
    SetKind(kKindHost);
    m_ID = DeviceAttribInt(*doc, "ID");
    m_PortCout = DeviceAttribInt(*doc, "PortCout");
    m_DeviceName = doc->GetAttrib("DeviceName");
    m_AcceptStr = doc->GetAttrib("AcceptStr");
    m_AcceptNetStr = doc->GetAttrib("AcceptNetStr");
    m_ImageName = doc->GetAttrib("ImageName");

    // The picture lies in the data folder; a name that would lead out of it is never used.
    auto picture = std::make_unique<QImage>();
    // The name is appended without a separator, so the folder string has to end with one.
    const std::string path = DataFolder() + m_ImageName;
    if (!IsPlainFileName(m_ImageName) ||
        !picture->load(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())))) {
        // On this path the attributes stay as read, but the layout below is not computed. Dropping
        // the bitmap also makes HitPicture and Paint treat the host as having no picture, even if
        // an earlier load had given it one.
        ReportDeviceLoadProblem(kStrResourceMissing, TReadResult::TKind::Missing, path, "the host's picture");
        m_pBitmap.reset();
        return false;
    }
    m_pBitmap = std::move(picture);

    // Right and bottom follow from the picture's size. A picture of 600 x 200 gives left 15, top
    // 8, right 615 and bottom 208, so the network area starts at 208 + 10 = 218.
    m_PictureRect = {kPictureLeft, kPictureTop, kPictureLeft + m_pBitmap->width(), kPictureTop + m_pBitmap->height()};
    m_SlotGap = kSlotGap;
    m_SlotHeight = kSlotHeight;
    m_SlotWidth = kSlotWidth;
    m_NetAreaLeft = m_PictureRect.left;
    m_NetAreaTop = m_PictureRect.bottom + kNetworkAreaGap;

    // The panel is only enlarged here. With the 600 x 200 picture it becomes at least 615 wide and
    // 218 + 58 = 276 high, enough for the picture and one row of network cells. The width matters
    // later, as ArrangeNetObjects wraps its rows at it.
    if (TPaintSurface* panel = SystemPanel()) {
        if (panel->Width() < m_PictureRect.right) {
            panel->SetWidth(m_PictureRect.right);
        }
        if (panel->Height() < m_NetAreaTop + kNetCellSize) {
            panel->SetHeight(m_NetAreaTop + kNetCellSize);
        }
    }
    return true;
}

bool CRHost_T::HandleMessage(ObjectMessage_T&)
{
    return false;
}

void CRHost_T::Paint()
{
    if (m_pCanvas == nullptr) {
        return;
    }
    if (m_pBitmap != nullptr) {
        // Width plus left margin is the picture's right edge, 615 for a picture 600 wide.
        ModelEvents().SystemPanelScrollRange(m_pBitmap->width() + m_PictureRect.left);
        m_pCanvas->Draw(m_PictureRect.left, m_PictureRect.top, *m_pBitmap);
    }
    // Drawn after the picture, so that it does not cover them. Both calls are virtual and do
    // nothing in this class.
    DrawSlotObjects();
    DrawNetObjects();
}

void CRHost_T::ShowProperties()
{
    TDeviceRowChanges rows;
    // Hiding comes before Show, so that the name row is visible in the end. Without a project just
    // the name row is changed.
    if (g_pProject != nullptr) {
        rows.HideAll();
    }
    ShowDeviceRows(rows.Show(TDeviceRow::Name, m_DeviceName));
}

void CRHost_T::CheckAccept(ObjectMessage_T&) {}

void CRHost_T::DrawNetObjects() {}

void CRHost_T::DrawSlotObjects() {}

void CRHost_T::Save(platform::xml::XmlOutput* doc)
{
    if (doc == nullptr) {
        return;
    }
    doc->AddElem("CONTROL");
    doc->SetAttrib("ID", m_ID);
    doc->SetAttrib("DeviceName", m_DeviceName);
    doc->SetAttrib("PortCout", m_PortCout);
    doc->SetAttrib("AcceptStr", m_AcceptStr);
    doc->SetAttrib("AcceptNetStr", m_AcceptNetStr);
    doc->SetAttrib("ImageName", m_ImageName);
    // From here the children are written inside "CONTROL". The matching OutOfElem returns to the
    // caller's level, so that whatever is written next becomes a sibling of the host and not its
    // child.
    doc->IntoElem();
    for (const std::unique_ptr<CInterObject_T>& card : m_SlotObjects) {
        card->Save(doc);
    }
    for (const std::unique_ptr<CNetObject_T>& netObject : m_NetObjects) {
        netObject->Save(doc);
    }
    doc->OutOfElem();
}

void CRHost_T::ReplaceHost(ObjectMessage_T&) {}

bool CRHost_T::CheckAcceptNet(ObjectMessage_T&)
{
    return false;
}

int CRHost_T::GetAcceptKind() const
{
    return AcceptStringKind(m_AcceptStr);
}

int CRHost_T::GetAcceptNetKind() const
{
    return AcceptStringKind(m_AcceptNetStr);
}

void CRHost_T::SetTreeNode(platform::ui::TreeNode* node)
{
    m_pTreeNode = node;
    // This link is how the tree helper gets from a node to the host; the destructor clears it
    // again.
    SetNodeObject(node, this);
}

bool CRHost_T::HitPicture(int x, int y) const
{
    // The bitmap is tested first because the rectangle can outlive it: a failed reload drops the
    // picture but leaves the old rectangle.
    return m_pBitmap != nullptr && m_PictureRect.Contains(x, y);
}

void CRHost_T::MakeLogicNodeAndRow(CProject_T& project)
{
    const std::string& logic = platform::ui::AppStrings().Get(kStrLogic);
    // An existing node is kept, so a repeated call adds no second one. Node and row are checked
    // separately, and whichever was skipped for lack of its manager can still be made by a later
    // call.
    if (m_pLogicNode == nullptr && g_pProgramTreeMgr != nullptr) {
        m_pLogicNode = g_pProgramTreeMgr->InsertNode(project.GetSignalListNode(), logic);
        if (m_pLogicNode != nullptr) {
            m_pLogicNode->SetImageIndex(0);
            m_pLogicNode->SetSelectedIndex(1);
        }
    }
    if (m_pLogicRow == nullptr && g_pProgramInspectorMgr != nullptr) {
        m_pLogicRow = g_pProgramInspectorMgr->InsertTopRow(project.GetSignalListRow(), logic);
    }
}

// Call this after MakeLogicNodeAndRow: the logic node and row are the positions to insert at, and
// they are null before that.
void CRHost_T::MakeNetworkNodeAndRow()
{
    const std::string& network = platform::ui::AppStrings().Get(kStrNetworkModules);
    if (m_pNetworkNode == nullptr && g_pProgramTreeMgr != nullptr) {
        m_pNetworkNode = g_pProgramTreeMgr->InsertNode(m_pLogicNode, network);
        if (m_pNetworkNode != nullptr) {
            m_pNetworkNode->SetImageIndex(0);
            m_pNetworkNode->SetSelectedIndex(1);
        }
    }
    if (m_pNetworkRow == nullptr && g_pProgramInspectorMgr != nullptr) {
        m_pNetworkRow = g_pProgramInspectorMgr->InsertTopRow(m_pLogicRow, network);
    }
}

// ---- cards and network objects ----

CInterObject_T* CRHost_T::AddSlotObject(std::unique_ptr<CInterObject_T> card)
{
    if (card == nullptr) {
        return nullptr;
    }
    m_SlotObjects.push_back(std::move(card));
    return m_SlotObjects.back().get();
}

CNetObject_T* CRHost_T::AddNetObject(std::unique_ptr<CNetObject_T> netObject)
{
    if (netObject == nullptr) {
        return nullptr;
    }
    // The pointer is taken before the move empties netObject. Reading back() afterwards would not
    // do, since arranging sorts the list and may put another object last.
    CNetObject_T* added = netObject.get();
    m_NetObjects.push_back(std::move(netObject));
    ArrangeNetObjects();
    return added;
}

std::unique_ptr<CNetObject_T> CRHost_T::RemoveNetObject(CNetObject_T* netObject)
{
    const auto it =
        std::find_if(m_NetObjects.begin(), m_NetObjects.end(),
                     [netObject](const std::unique_ptr<CNetObject_T>& owned) { return owned.get() == netObject; });
    // A null argument and an object of another host both end here with the list unchanged.
    if (netObject == nullptr || it == m_NetObjects.end()) {
        return nullptr;
    }
    // Ownership leaves the list before the entry is erased; erasing first would destroy the
    // object. A caller that ignores the result deletes it.
    std::unique_ptr<CNetObject_T> removed = std::move(*it);
    m_NetObjects.erase(it);
    return removed;
}

void CRHost_T::ArrangeNetObjects()
{
    // The sort is stable, so objects with equal NetIDs keep their relative order and do not swap
    // cells from one call to the next.
    std::stable_sort(m_NetObjects.begin(), m_NetObjects.end(),
                     [](const std::unique_ptr<CNetObject_T>& a, const std::unique_ptr<CNetObject_T>& b) {
                         return a->GetNetID() < b->GetNetID();
                     });

    TPaintSurface* panel = SystemPanel();
    const int panelWidth = panel != nullptr ? panel->Width() : TMainFormModel::kPaintBoxWidth;
    // At least as high as the host's own layout asks (a tall picture pushes the network area down).
    int panelHeight = std::max(kNetworkPanelHeight, m_NetAreaTop + kNetCellSize);

    // With the picture's left at 15 the first cell spans 53 to 111, and the next ones follow in
    // steps of 58 + 4 = 62.
    const int rowLeft = m_NetAreaLeft + kNetCellIndent;
    TDeviceRect cell{rowLeft, m_NetAreaTop, rowLeft + kNetCellSize, m_NetAreaTop + kNetCellSize};
    for (const std::unique_ptr<CNetObject_T>& netObject : m_NetObjects) {
        // A cell whose right edge reaches the panel width starts a new row. At a width of 671 the
        // tenth cell ends at 669 and fits, while the eleventh would end at 731 and wraps. The
        // wrapped cell is not tested again, so on a panel too narrow for one cell the objects are
        // still placed, one to a row.
        if (panelWidth <= cell.right) {
            cell.left = rowLeft;
            cell.right = cell.left + kNetCellSize;
            cell.top = cell.bottom + kNetCellGap;
            cell.bottom = cell.top + kNetCellSize;
            panelHeight += kNetCellSize + kNetCellGap;
        }
        netObject->SetRect(cell.left, cell.top, cell.right, cell.bottom);
        // A caption on more lines than the cell holds runs below it: the panel keeps room for it.
        if (m_pCanvas != nullptr) {
            // Measuring a caption takes a canvas; without one the height counts just the cells.
            panelHeight = std::max(panelHeight, netObject->DrawnBottom(*m_pCanvas));
        }
        cell.left = cell.right + kNetCellGap;
        cell.right = cell.left + kNetCellSize;
    }
    if (panel != nullptr) {
        // Also set when the list is empty, so the panel can shrink again after objects were
        // removed.
        panel->SetHeight(panelHeight);
    }
}

int CRHost_T::GetFreeNetID() const
{
    // Candidates are tried in the order of the pick list and the first unused one wins, so a
    // number freed by a removal is given out again. The result is not reserved: two calls without
    // an AddNetObject between them return the same number.
    for (int netId : NetIDPickValues()) {
        const bool used = std::any_of(
            m_NetObjects.begin(), m_NetObjects.end(),
            [netId](const std::unique_ptr<CNetObject_T>& netObject) { return netObject->GetNetID() == netId; });
        if (!used) {
            return netId;
        }
    }
    return 0;
}
