/*
 * Keeps the main window's state without any window: trees, inspector rows, menus, timer settings
 * and status texts. The constructor builds the rows and nodes, copies the state of a project that
 * is already open, and subscribes to the model's events last. From then on the event handlers
 * store what they are told and call virtual hooks such as ProjectStateChanged, which a derived
 * window overrides to refresh itself. Program items live twice, as tree nodes and as inspector
 * rows, and the renumbering code pairs them by position, so both must keep the same order.
 */
#include "workbench/config/MainFormModel.h"

#include "platform/ui/StringTable.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/DeviceStrings.h"
#include "workbench/config/ProgramSymbolViews.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/QuendralStrings.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

TMainFormModel* MainForm = nullptr;

TMainFormModel::TMainFormModel()
{
    ProViewTree.AddChild(nullptr, std::string());
    dxInspectorProViewRow1 = dxInspectorProView.AddNamedRow(nullptr, "dxInspectorProViewRow1",
                                                            platform::ui::AppStrings().Get(kStrOstrabelModules));
    dxInspectorProViewRow1->SetCategory(true);
    MakePropertyRows();
    // From here the keeper hears of nodes leaving the tree, so m_SelectedProgramNode is reset
    // before it could dangle.
    m_SelectionSubscription = ProViewTree.Subscribe(m_SelectionKeeper);
    MakeSystemTreeAndHostMenu();
    InstallProgramSymbolViews();
    // A window made while a project is open starts from it.
    if (g_pProject != nullptr) {
        m_ProjectOpen = true;
        m_ProjectFileName = g_pProject->GetFileName();
        m_pSelectedObject = g_pProject->GetSelectedObject();
    }
    // Events sent before this window existed are not repeated, so the compile state and the
    // diagnostics are fetched once here.
    if (g_pProMgr != nullptr) {
        m_Compiling = g_pProMgr->IsCompiling();
        m_ErrorList = g_pProMgr->m_ErrorList;
    }
    // Subscribing comes last because a handler such as DeviceRowsChanged works on rows that the
    // steps above create.
    m_ModelSubscription = ModelEvents().Subscribe(*this);
}

void TMainFormModel::MakePropertyRows()
{
    // Each entry names the member that receives the row, so one loop can both create a row and
    // store its pointer. A row added to the class needs an entry here, or its pointer stays null.
    const struct {
        platform::ui::InspectorRow* TMainFormModel::*row;
        const char* name;
        const char* caption;
        bool category;
    } rows[] = {
        // Each heading comes right before the rows it heads; the groups and the rows in them
        // keep the order of the window's row list.
        {&TMainFormModel::dxInspectorRow15, "dxInspectorRow15", "Common", true},
        {&TMainFormModel::dxName, "dxName", "Name", false},
        {&TMainFormModel::dxPortSet, "dxPortSet", "Port Set", true},
        {&TMainFormModel::dxPort, "dxPort", "Port", false},
        {&TMainFormModel::dxRF, "dxRF", "RF/IR", false},
        {&TMainFormModel::dxSerialTitle, "dxSerialTitle", "Serial Settings", true},
        {&TMainFormModel::dxBaud, "dxBaud", "Baud", false},
        {&TMainFormModel::dxData, "dxData", "Data", false},
        {&TMainFormModel::dxStop, "dxStop", "Stop", false},
        {&TMainFormModel::dxParit, "dxParit", "Parit", false},
        {&TMainFormModel::dxComm, "dxComm", "Comm.Style:", false},
        {&TMainFormModel::dxHandTitle, "dxHandTitle", "Handshaking", true},
        {&TMainFormModel::dxHW, "dxHW", "HW", false},
        {&TMainFormModel::dxSW, "dxSW", "SW", false},
        {&TMainFormModel::dxNetObjectTitle, "dxNetObjectTitle", "NetObject", true},
        {&TMainFormModel::dxNetID, "dxNetID", "NetID", false},
    };
    for (const auto& entry : rows) {
        platform::ui::InspectorRow* row = dxInspector.AddNamedRow(nullptr, entry.name, entry.caption);
        row->SetCategory(entry.category);
        this->*entry.row = row;
    }
}

void TMainFormModel::MakeSystemTreeAndHostMenu()
{
    // The system tree's first node stands for the host; without one it invites the user to drop one.
    platform::ui::TreeNode* root = SysTree.AddChild(nullptr, kEmptySystemCaption);
    root->SetImageIndex(0);
    root->SetSelectedIndex(1);
    HostPopupMenu.Items = {{"Configure", 0, false, nullptr}, {"Delete", 1, true, nullptr}};
}

// Members are destroyed in reverse order of declaration, so both subscriptions go before the trees
// and inspectors that the handlers use. Keep the subscriptions declared after them.
TMainFormModel::~TMainFormModel() = default;

void TMainFormModel::SetDetailFormFactory(DetailFormFactory factory)
{
    m_DetailFormFactory = std::move(factory);
}

// The caller owns the returned window, while m_DetailForms keeps a plain pointer to it. Whoever
// destroys the window must therefore call RemoveDetailForm, or the list keeps a dangling pointer.
// A factory that returns null adds nothing to the list.
std::unique_ptr<TDetailFormHandle> TMainFormModel::CreateDetailForm(CLogicModule_T& symbol, TDetailFormKind kind)
{
    if (!m_DetailFormFactory) {
        return nullptr;
    }
    std::unique_ptr<TDetailFormHandle> form = m_DetailFormFactory(symbol, kind);
    if (form != nullptr) {
        m_DetailForms.push_back(form.get());
    }
    return form;
}

void TMainFormModel::RemoveDetailForm(TDetailFormHandle* form)
{
    // Compares addresses without touching the window, so this also works while the window is being
    // destroyed.
    m_DetailForms.erase(std::remove(m_DetailForms.begin(), m_DetailForms.end(), form), m_DetailForms.end());
}

platform::ui::TreeNode* TMainFormModel::LogicRootNode() const
{
    for (int i = 0; i < ProViewTree.TopLevelCount(); ++i) {
        platform::ui::TreeNode* node = ProViewTree.TopLevel(i);
        if (IsLogicRootNode(node)) {
            return node;
        }
    }
    return nullptr;
}

// The row is recognised by its caption, which must equal the string table's kStrLogic text
// exactly; the first match wins. The tree node is found by IsLogicRootNode instead.
platform::ui::InspectorRow* TMainFormModel::LogicRootRow() const
{
    const std::string& logic = platform::ui::AppStrings().Get(kStrLogic);
    for (int i = 0; i < dxInspectorProView.TopLevelCount(); ++i) {
        platform::ui::InspectorRow* row = dxInspectorProView.TopLevel(i);
        if (row->Caption() == logic) {
            return row;
        }
    }
    return nullptr;
}

void TMainFormModel::RenumberNode(platform::ui::TreeNode* node, platform::ui::InspectorRow* row,
                                  unsigned long long madeBefore)
{
    // A symbol builds its own caption; the call is made for that refresh, and the row passed in is
    // not touched here.
    if (IsSymbolNode(node)) {
        node->DataAs<CLogicModule_T>()->GetTreeCaption();
        return;
    }
    if (!IsGroupNode(node)) {
        return;
    }
    // Only the text up to the first colon is the old number, so a name may contain colons itself:
    // "3:Pump:A" that is now number 2 becomes "2:Pump:A". A caption without a colon is taken whole
    // as the name.
    std::string name = node->Caption();
    const std::size_t colon = name.find(':');
    if (colon != std::string::npos) {
        name.erase(0, colon + 1);
    }
    const std::string caption = GetNodeNumber(node) + ":" + name;
    node->SetCaption(caption);
    if (row != nullptr) {
        row->SetCaption(caption);
    }
    // Child i of the node belongs to child i of the row, so the index runs over all children even
    // when one is skipped for being made too late. Without a row, the nodes alone are renumbered.
    for (int i = 0; i < node->Count(); ++i) {
        if (node->Child(i)->MadeSerial() < madeBefore) {
            RenumberNode(node->Child(i), row != nullptr ? row->Child(i) : nullptr, madeBefore);
        }
    }
}

// Items before the index keep their captions, so after an insertion or removal at position 4 a
// call with 4 is enough. A negative index starts at 0, and one past the end does nothing.
void TMainFormModel::RenumberProgramItems(int index)
{
    platform::ui::TreeNode* root = LogicRootNode();
    if (root == nullptr) {
        return;
    }
    platform::ui::InspectorRow* rootRow = LogicRootRow();
    for (int i = std::max(index, 0); i < root->Count(); ++i) {
        RenumberNode(root->Child(i), rootRow != nullptr ? rootRow->Child(i) : nullptr);
    }
}

void TMainFormModel::SelectProgramNode(platform::ui::TreeNode* node)
{
    // A node outside this tree counts as no selection, because the keeper would never hear of its
    // removal and the pointer could outlive it.
    m_SelectedProgramNode = node != nullptr && ProViewTree.Contains(node) ? node : nullptr;
}

void TMainFormModel::SelectionKeeper::NodeAboutToBeRemoved(platform::ui::TreeNode& node)
{
    if (m_Form.m_SelectedProgramNode == &node) {
        m_Form.m_SelectedProgramNode = nullptr;
    }
}

// Clearing the tree is announced by this one call, so the selection is dropped whatever node it
// was.
void TMainFormModel::SelectionKeeper::AboutToBeCleared()
{
    m_Form.m_SelectedProgramNode = nullptr;
}

// Clears the file name, so the name of an opened file has to be told after this event, through
// ProjectFileNameChanged.
void TMainFormModel::ProjectOpened()
{
    m_ProjectOpen = true;
    m_ProjectFileName.clear();
    ProjectStateChanged();
}

void TMainFormModel::ProjectFileNameChanged(const std::string& fileName)
{
    m_ProjectFileName = fileName;
    ProjectStateChanged();
}

void TMainFormModel::ProjectModifiedChanged(bool modified)
{
    mSave.Enabled = modified;
    ProjectStateChanged();
}

// A project that was never saved has an empty name and leaves no entry in the menu. The list is
// updated before the state is reset, so a window refreshed by ProjectStateChanged already finds
// the new entry.
void TMainFormModel::ProjectClosed(const std::string& fileName)
{
    if (!fileName.empty()) {
        AddRecentFile(fileName);
    }
    m_ProjectOpen = false;
    m_ProjectFileName.clear();
    ProjectStateChanged();
}

void TMainFormModel::RecentFileListed(const std::string& path)
{
    AddRecentFile(path);
}

void TMainFormModel::AutoSaveChanged(bool autoSave, int period)
{
    SetAutoSaveTimer(autoSave, period);
}

// The timer's own settings stay as they are; the hook lets the window weigh them together with
// Compiling.
void TMainFormModel::CompilingChanged(bool compiling)
{
    m_Compiling = compiling;
    AutoSaveTimerChanged();
}

void TMainFormModel::ErrorListChanged(const std::vector<TErrors*>& records)
{
    // Copies the pointers, not the records, so the list is valid only as long as the project
    // manager keeps those records alive.
    m_ErrorList = records;
}

// The menu entries keep their captions, tags and visibility; only their handlers are dropped, so
// an entry does nothing until a new handler is set.
void TMainFormModel::HostRemoved()
{
    PaintBox.SetSize(kPaintBoxWidth, kPaintBoxHeight);
    for (TMenuItem& item : HostPopupMenu.Items) {
        item.OnClick = nullptr;
    }
}

void TMainFormModel::SystemPanelScrollRange(int horzRange)
{
    HostPanel.HorzRange = horzRange;
}

// Has to arrive before SelectedObjectChanged: a committed edit goes to the selected object, which
// at this point is still the one being left.
void TMainFormModel::SelectedObjectLeaving(bool applyPendingEdit)
{
    if (applyPendingEdit) {
        dxInspector.CommitPendingEdit();
    } else {
        dxInspector.CancelPendingEdit();
    }
}

void TMainFormModel::SelectedObjectChanged(CBase_T* object)
{
    m_pSelectedObject = object;
}

// Maps the model's row ids to the inspector's rows. dxInspectorRow15 has no id, so the model
// cannot change it through DeviceRowsChanged. A value outside the enumeration gives null, which
// both callers here check for.
platform::ui::InspectorRow* TMainFormModel::DeviceRow(TDeviceRow row) const
{
    switch (row) {
        case TDeviceRow::Name:
            return dxName;
        case TDeviceRow::Port:
            return dxPort;
        case TDeviceRow::Baud:
            return dxBaud;
        case TDeviceRow::Data:
            return dxData;
        case TDeviceRow::Stop:
            return dxStop;
        case TDeviceRow::Parit:
            return dxParit;
        case TDeviceRow::Comm:
            return dxComm;
        case TDeviceRow::HandTitle:
            return dxHandTitle;
        case TDeviceRow::HW:
            return dxHW;
        case TDeviceRow::SW:
            return dxSW;
        case TDeviceRow::NetID:
            return dxNetID;
        case TDeviceRow::SerialTitle:
            return dxSerialTitle;
        case TDeviceRow::RF:
            return dxRF;
        case TDeviceRow::NetObjectTitle:
            return dxNetObjectTitle;
        case TDeviceRow::PortSet:
            return dxPortSet;
    }
    return nullptr;
}

// Each property is optional, and one without a value leaves the row as it was. A change that holds
// just Visible for the Baud row, for example, hides or shows it and keeps its text and pick list.
void TMainFormModel::DeviceRowsChanged(const TDeviceRowChanges& changes)
{
    for (std::size_t i = 0; i < kDeviceRowCount; ++i) {
        const auto id = static_cast<TDeviceRow>(i);
        platform::ui::InspectorRow* row = DeviceRow(id);
        if (row == nullptr) {
            continue;
        }
        const TDeviceRowChange& change = changes.Row(id);
        if (change.PickItems.has_value()) {
            row->SetPickItems(*change.PickItems);
        }
        if (change.Value.has_value()) {
            row->SetValue(*change.Value);
        }
        if (change.ReadOnly.has_value()) {
            row->SetReadOnly(*change.ReadOnly);
        }
        if (change.Visible.has_value()) {
            row->SetVisible(*change.Visible);
        }
    }
}

TDeviceRowValues TMainFormModel::DeviceRowValues() const
{
    TDeviceRowValues values;
    for (std::size_t i = 0; i < kDeviceRowCount; ++i) {
        const auto id = static_cast<TDeviceRow>(i);
        // A row that does not exist is left out, so its entry keeps the default of
        // TDeviceRowValues.
        if (const platform::ui::InspectorRow* row = DeviceRow(id)) {
            values.Set(id, row->Value());
        }
    }
    return values;
}

void TMainFormModel::DevLibPageControlChange(TPaletteControl& pageControl)
{
    LayOutPalette(pageControl);
    ClearLibraryHint();
}

void TMainFormModel::ClearLibraryHint()
{
    // The hint told of a button that is no longer in front of the user.
    if (!StatusBar.Panels[0].empty()) {
        StatusBar.Panels[0].clear();
        StatusBarChanged();
    }
}

void TMainFormModel::SymLibMouseMove(const TPaletteButton& sender)
{
    // Mouse moves arrive in quick succession over the same button; comparing first tells the
    // window once per new hint rather than at every move.
    if (StatusBar.Panels[0] != sender.Hint) {
        StatusBar.Panels[0] = sender.Hint;
        StatusBarChanged();
    }
}

// Save is not among these, since mSave follows the modified mark in ProjectModifiedChanged.
void TMainFormModel::EnableProjectActions()
{
    HeaderForm.Enabled = true;
    mConfigureSystem.Enabled = true;
    mProgramsystem.Enabled = true;
    mCompileForm.Enabled = true;
    ProjectStateChanged();
}

// Turns the period into milliseconds; a period of 5 gives 300000. Zero or less gives 0, with which
// the timer never fires.
int TMainFormModel::AutoSaveInterval(int period)
{
    constexpr int kMillisecondsPerPeriod = 60000;  // the period is in minutes
    if (period <= 0) {
        return 0;
    }
    // The period is limited before multiplying, since the product could overflow an int. With a
    // 32-bit int the limit is 35791, which gives at most 2147460000.
    return std::min(period, std::numeric_limits<int>::max() / kMillisecondsPerPeriod) * kMillisecondsPerPeriod;
}

void TMainFormModel::SetAutoSaveTimer(bool autoSave, int period)
{
    // Enabled can be true while the interval is 0, so ask TimerState::Fires whether the timer
    // really runs.
    AutoSaveTimer.Enabled = autoSave;
    AutoSaveTimer.Interval = AutoSaveInterval(period);
    AutoSaveTimerChanged();
}

// The path must not refer to an entry of RecentFiles itself, because the erase below moves or
// destroys entries while the path is still needed. RecentFileClick takes a copy for this reason.
void TMainFormModel::AddRecentFile(const std::string& path)
{
    if (path.empty()) {
        return;
    }
    RecentFiles.erase(std::remove_if(RecentFiles.begin(), RecentFiles.end(),
                                     [&path](const RecentFileItem& item) { return item.Path == path; }),
                      RecentFiles.end());
    // Doubles each "&" for display only: "R&D.QVZ" gets the caption "R&&D.QVZ", while Path keeps
    // the single one for opening the file and finding duplicates.
    std::string caption;
    for (char c : path) {
        caption += c;
        if (c == '&') {
            caption += '&';
        }
    }
    RecentFiles.push_back({caption, path});
    // The oldest entries are at the front, so the surplus is cut there: with 11 entries and a
    // limit of 10, the first one goes.
    if (RecentFiles.size() > kMaxRecentFiles) {
        RecentFiles.erase(RecentFiles.begin(),
                          RecentFiles.begin() + static_cast<std::ptrdiff_t>(RecentFiles.size() - kMaxRecentFiles));
    }
    RecentFilesChanged();
}
