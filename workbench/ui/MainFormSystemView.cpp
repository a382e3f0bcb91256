// The main window's system view (the system panel and the hidden system tree), the device
// inspector's edits and the library palettes and trees.

#include "workbench/ui/MainForm.h"

#include "platform/ui/InspectorView.h"
#include "platform/ui/TreeNodes.h"
#include "platform/ui/TreeViewModel.h"
#include "workbench/config/CBase.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CHostTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/CTreeMgr.h"
#include "workbench/config/ObjectMessage.h"
#include "workbench/ui/LibraryDragData.h"
#include "workbench/ui/LibraryPalette.h"
#include "workbench/ui/SystemPanel.h"
#include "workbench/ui/TFrame5.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeView>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Kinds of library items as the drop handlers read them.
constexpr int kHostItem = 1;
constexpr int kNetObjectItem = 2;
constexpr int kLogicSymbolItem = 3;

// Looks the host up through the global project on each call, so a replaced host is picked up next
// time. Null covers both no project and a project without a host, which lets callers make one
// test.
CRHost_T* CurrentHost()
{
    return g_pProject != nullptr ? g_pProject->GetHost() : nullptr;
}

}  // namespace

// Binds the widgets' callbacks to this window's handlers. The widgets and trees used here are
// dereferenced without a test, so they must exist before this runs. The lambdas hold a bare this
// pointer, so they must not be called once the window is gone.
void TMainForm::ConnectSystemView()
{
    PaintBoxView->OnMouseDown = [this](int x, int y, TMouseButton button) { PaintBoxMouseDown(x, y, button); };
    PaintBoxView->OnMouseMove = [this](int x, int y) { PaintBoxMouseMove(x, y); };
    PaintBoxView->OnDragOver = [this](const TLibraryDragData& drag, int x, int y) {
        return PaintBoxDragOver(drag, x, y);
    };
    PaintBoxView->OnDragDrop = [this](const TLibraryDragData& drag, int x, int y) { PaintBoxDragDrop(drag, x, y); };

    // In a Qt scroll area the viewport is the widget under the pointer, so the drop target is
    // attached there and not to the panel itself.
    auto* detailArea = new TLibraryDropTarget(*Frame51->Panel()->viewport());
    detailArea->OnDragOver = [this](const TLibraryDragData& drag, int, int) { return Frame51PanelDragOver(drag); };
    detailArea->OnDragDrop = [this](const TLibraryDragData& drag, int, int) { Frame51PanelDragDrop(drag); };

    // The system tree is hidden, but it answers as it would be shown.
    const auto nodeAt = [this](int x, int y) { return m_SysTreeModel->NodeOf(SysTreeView->indexAt(QPoint(x, y))); };
    auto* systemTree = new TLibraryDropTarget(*SysTreeView->viewport());
    // nodeAt is captured by copy because the local goes out of scope when this method returns. It
    // feeds indexAt, which expects viewport coordinates, and that fits a target sitting on the
    // viewport.
    systemTree->OnDragOver = [this, nodeAt](const TLibraryDragData& drag, int x, int y) {
        return SysTreeDragOver(nodeAt(x, y), drag, x, y);
    };
    systemTree->OnDragDrop = [this, nodeAt](const TLibraryDragData& drag, int x, int y) {
        SysTreeDragDrop(nodeAt(x, y), drag, x, y);
    };
    connect(SysTreeView, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { SysTreeDblClick(m_SysTreeModel->NodeOf(index)); });

    connect(dxInspectorView, &platform::ui::InspectorView::PickChanged, this,
            [this](platform::ui::InspectorRow* row) { dxPortChange(row); });

    for (TLibraryPalette* palette : {DevLibPalette, SymLibPalette}) {
        palette->OnPageChange = [this](TPaletteControl& control) { DevLibPageControlChange(control); };
        palette->OnButtonMouseMove = [this](const TPaletteButton& button) { PaletteButtonMouseMove(button); };
    }
    // Splitters are found by object name. Renaming one in the layout raises no error: the lookup
    // gives null and its palette is no longer laid out again on a move.
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("Splitter4"))) {
        connect(splitter, &QSplitter::splitterMoved, this, [this] { Splitter4Moved(); });
    }
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("Splitter6"))) {
        connect(splitter, &QSplitter::splitterMoved, this, [this] { Splitter6Moved(); });
    }
    // The library trees start their drags like the palette buttons do.
    DevLibTree.SetDragStarter([this](int) { DevLibPalette->RunDrag(new TLibraryDragData(DevLibTree)); });
    SymLibTree.SetDragStarter([this](int) { SymLibPalette->RunDrag(new TLibraryDragData(SymLibTree)); });
}

// ---- system panel ----

void TMainForm::PaintBoxMouseDown(int x, int y, TMouseButton button)
{
    // With no host the press ends here, before the inspector's pending edit is touched.
    if (CurrentHost() == nullptr) {
        return;
    }
    // An edit still open in the device inspector belongs to the object selected now: it is
    // applied before the press may select another one.
    dxInspector.CommitPendingEdit();
    // The host is looked up after the commit and not carried over from the test above, because
    // applying an edit runs other code that could change the project.
    CRHost_T* host = CurrentHost();
    if (host == nullptr) {
        return;
    }
    ObjectMessage_T message;
    message.Data = 0;
    message.Msg = OM_MOUSEDOWN;
    message.X = x;
    message.Y = y;
    // Param has no fixed meaning: it is the button for a press, but the library item's ModueID in
    // the drag messages below.
    message.Param = static_cast<std::int32_t>(button);
    host->HandleMessage(message);
    // The result of HandleMessage is not looked at, so the panel is redrawn after each delivered
    // press, handled or not. A mouse move does no such redraw.
    PaintBoxPaint();
}

void TMainForm::PaintBoxMouseMove(int x, int y)
{
    CRHost_T* host = CurrentHost();
    if (host == nullptr) {
        return;
    }
    ObjectMessage_T message;
    message.Msg = OM_MOUSEMOVE;
    message.X = x;
    message.Y = y;
    host->HandleMessage(message);
}

void TMainForm::HostPopupMenuPopup(int x, int y)
{
    if (HostPanelView == nullptr) {
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("HostPopupMenu"));
    for (std::size_t i = 0; i < HostPopupMenu.Items.size(); ++i) {
        const TMenuItem& item = HostPopupMenu.Items[i];
        if (item.Visible) {
            // The action carries the index into Items, not its place in the menu. If item 1 is
            // hidden, item 2 shows up second but still carries 2, so Click reaches the right
            // entry.
            menu.addAction(QString::fromStdString(item.Caption))->setData(static_cast<int>(i));
        }
    }
    QPointer<TMainForm> self(this);
    QAction* chosen = menu.exec(HostPanelView->viewport()->mapToGlobal(QPoint(x, y)));
    // exec returns null when the menu is dismissed without a choice.
    if (chosen != nullptr && self != nullptr) {
        HostPopupMenu.Click(static_cast<std::size_t>(chosen->data().toInt()));
    }
}

// Tells whether a drop here would be taken. The tests mirror PaintBoxDragDrop, so a change to what
// one of them takes belongs in the other too.
bool TMainForm::PaintBoxDragOver(const TLibraryDragData& drag, int x, int y)
{
    if (!drag.IsFromTree(DevLibTree)) {
        return false;
    }
    const _TREENODEDATA entry = drag.ChooseEntry();
    if (g_pProject == nullptr) {
        return false;
    }
    CRHost_T* host = g_pProject->GetHost();
    if (host == nullptr) {
        // A project without a host can only take a host item, which is the one kind the drop then
        // loads.
        return entry.TypeID == kHostItem;
    }
    ObjectMessage_T message;
    // Data works in both directions: it goes in as the item's type and is compared with OM_ACCEPT
    // after the call, so it must be read only after HandleMessage.
    message.Data = entry.TypeID;
    message.Msg = OM_DRAGOVER;
    message.X = x;
    message.Y = y;
    message.Param = entry.ModueID;
    const bool handled = host->HandleMessage(message);
    if (message.Data == OM_ACCEPT) {
        return true;
    }
    // An explicit accept has already returned true. A message that was handled but not accepted
    // counts as a refusal, and only an unhandled one gets a second chance through CheckAcceptNet,
    // which sees the message as HandleMessage left it.
    return !handled && host->CheckAcceptNet(message);
}

void TMainForm::PaintBoxDragDrop(const TLibraryDragData& drag, int x, int y)
{
    if (!drag.IsFromTree(DevLibTree) || g_pProject == nullptr) {
        return;
    }
    const _TREENODEDATA entry = drag.ChooseEntry();
    // One drop does one thing: a host that the drop replaced (or failed to replace) is not
    // loaded a second time below.
    if (CRHost_T* host = g_pProject->GetHost()) {
        ObjectMessage_T message;
        message.Data = entry.TypeID;
        message.Msg = OM_DRAGDROP;
        message.X = x;
        message.Y = y;
        message.Param = entry.ModueID;
        const bool handled = host->HandleMessage(message);  // may replace the host
        // The host pointer may be stale by now and is not used again; the project is tested afresh
        // for the same reason. A net object goes to the project only if the host did not handle
        // the drop itself.
        if (!handled && entry.TypeID == kNetObjectItem && g_pProject != nullptr) {
            g_pProject->AddObject(kNetObjectItem, entry.ModueID);
        }
    } else if (entry.TypeID == kHostItem) {
        // Reached only when the project had no host before the drop. Other item types are ignored
        // in that state.
        g_pProject->LoadHostDefinition(entry.ModueID);
    }
    PaintBoxPaint();
}

// ---- detail area ----

bool TMainForm::Frame51PanelDragOver(const TLibraryDragData& drag)
{
    if (!drag.IsFromTree(SymLibTree)) {
        return false;
    }
    const _TREENODEDATA entry = drag.ChooseEntry();
    // The host is required although the symbol is added to the project: without one, the drop
    // would be refused as well.
    return CurrentHost() != nullptr && entry.TypeID == kLogicSymbolItem;
}

void TMainForm::Frame51PanelDragDrop(const TLibraryDragData& drag)
{
    if (!drag.IsFromTree(SymLibTree)) {
        return;
    }
    const _TREENODEDATA entry = drag.ChooseEntry();
    // Repeats the test of the drag-over. A non-null CurrentHost also proves that g_pProject is
    // set, which the next line relies on.
    if (CurrentHost() != nullptr && entry.TypeID == kLogicSymbolItem) {
        g_pProject->AddObject(kLogicSymbolItem, entry.ModueID);
    }
}

// ---- system tree ----

bool TMainForm::SysTreeDragOver(platform::ui::TreeNode* target, const TLibraryDragData& drag, int x, int y)
{
    if (g_pHostTreeMgr == nullptr) {
        return false;
    }
    // Only a library tree is a drag source the system tree knows.
    const bool fromTree = drag.GetOrigin() == TLibraryDragData::Origin::LibraryTree;
    // The returned entry is dropped. The call still comes before DragOver, which is handed the
    // tree and not the entry.
    drag.ChooseEntry();
    // Starts as a refusal, which stands unless the manager sets it.
    bool accept = false;
    g_pHostTreeMgr->DragOver(target, fromTree ? drag.Tree() : nullptr, x, y, accept);
    return accept;
}

void TMainForm::SysTreeDragDrop(platform::ui::TreeNode* target, const TLibraryDragData& drag, int x, int y)
{
    if (g_pHostTreeMgr == nullptr) {
        return;
    }
    const bool fromTree = drag.GetOrigin() == TLibraryDragData::Origin::LibraryTree;
    drag.ChooseEntry();
    // A drag from a palette button still reaches the manager, with a null source in place of the
    // tree.
    g_pHostTreeMgr->DragDrop(target, fromTree ? drag.Tree() : nullptr, x, y);
    PaintBoxPaint();
}

void TMainForm::SysTreeDblClick(platform::ui::TreeNode* selected)
{
    CBase_T* object = NodeObject(selected);
    if (object == nullptr) {
        return;
    }
    // The rows about to show are the object's: it becomes the selected object first, so that
    // what is edited in them reaches it (and an edit still pending reaches the previous one).
    if (g_pProject != nullptr) {
        g_pProject->SetSelectedObject(object);
    }
    object->ShowProperties();
}

// ---- device inspector ----

void TMainForm::dxInspectorEdited(platform::ui::InspectorRow& /*row*/)
{
    CProject_T* project = g_pProject;
    if (project == nullptr || project->GetHost() == nullptr) {
        return;
    }
    CBase_T* selected = SelectedObject();
    if (selected == nullptr) {
        return;
    }
    // The edited row is not singled out: the values of the device rows are handed over together,
    // and the project is marked as modified only after an object has taken them.
    selected->ApplyProperties(DeviceRowValues());
    project->SetModified(true);
}

// A value picked from a list is applied at once, along the same path as a typed edit that is still
// open.
void TMainForm::dxPortChange(platform::ui::InspectorRow* /*row*/)
{
    dxInspector.CommitPendingEdit();
}

// ---- library trees and palettes ----

void TMainForm::DevLibTreeMouseDown(TMouseButton button, int x, int y)
{
    if (g_pDevLibTreeMgr != nullptr) {
        g_pDevLibTreeMgr->TreeMouseDown(DevLibTree, button, 0, x, y);
    }
}

void TMainForm::SymLibTreeMouseDown(TMouseButton button, int x, int y)
{
    // Cleared even when there is no tree manager; a press in the device library tree leaves it
    // alone.
    m_EditFocus = 0;
    if (g_pSymLibTreeMgr != nullptr) {
        g_pSymLibTreeMgr->TreeMouseDown(SymLibTree, button, 0, x, y);
    }
}

void TMainForm::SymLibTreeMouseMove(int x, int y)
{
    // Over empty space the last hint stays in the status bar, while a node without a record clears
    // it.
    const platform::ui::TreeNode* node = SymLibTree.GetNodeAt(x, y);
    if (node == nullptr) {
        return;
    }
    const _TREENODEDATA* record = node->DataAs<_TREENODEDATA>();
    StatusBar.Panels[0] = record != nullptr ? record->Hint : std::string();
    StatusPanels[0]->setText(QString::fromStdString(StatusBar.Panels[0]));
}

// The order matters: SymLibMouseMove runs first, and the label then follows whatever Panels[0]
// holds. The label is written only when its text differs, which spares a repaint on each small
// mouse move.
void TMainForm::PaletteButtonMouseMove(const TPaletteButton& button)
{
    SymLibMouseMove(button);
    const QString hint = QString::fromStdString(StatusBar.Panels[0]);
    if (StatusPanels[0]->text() != hint) {
        StatusPanels[0]->setText(hint);
    }
}

void TMainForm::Splitter4Moved()
{
    PaletteSplitterMoved(*DevLibPalette);
}

void TMainForm::Splitter6Moved()
{
    PaletteSplitterMoved(*SymLibPalette);
}

void TMainForm::PaletteSplitterMoved(TLibraryPalette& palette)
{
    constexpr int kSplitterHeightSlack = 10;
    // The control's width and box height are brought up to date first, because LayOutPalette is
    // given only the control and not the widget.
    palette.Control().Width = palette.width();
    palette.TakeBoxHeight();
    LayOutPalette(palette.Control(), kSplitterHeightSlack);
}
