// The program view's commands (ProgramPopMenu and the related main-window actions), the dialog
// openers they and the detail windows share, and the program view's Cut, Copy, Paste and Delete.

#include "workbench/ui/MainForm.h"

#include "platform/ui/InspectorView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/ApplyTypedValues.h"
#include "workbench/symbols/CClipboard.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/ProgramNodes.h"
#include "workbench/symbols/QuendralMessages.h"
#include "workbench/symbols/QuendralStrings.h"
#include "workbench/ui/AddMuIOForm.h"
#include "workbench/ui/ChildForm.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/EditNameForm.h"
#include "workbench/ui/FindInProgramForm.h"
#include "workbench/ui/ProgramEditCommands.h"
#include "workbench/ui/ProgramNodeKinds.h"
#include "workbench/ui/SReplaceForm.h"

#include <QPushButton>

#include <algorithm>

namespace {

// Null comes back both for no symbol and for a symbol whose detail form is unset or is not a
// TChildForm, so callers test the result before using it.
TChildForm* DetailWindowOf(const CLogicModule_T* symbol)
{
    return symbol != nullptr ? dynamic_cast<TChildForm*>(symbol->DetailForm.get()) : nullptr;
}

// The symbol a parameter node's value belongs to: the owner of its input/output, or for a value of
// the symbol itself the symbol of the node's grandparent.
CLogicModule_T* SymbolOfParameterNode(const platform::ui::TreeNode* node)
{
    const CData_T* parameter = node != nullptr ? node->DataAs<CData_T>() : nullptr;
    if (parameter == nullptr) {
        return nullptr;
    }
    if (parameter->Owner != nullptr) {
        // The parameter's owner is an input/output, and that one's owner is the symbol, hence the
        // two steps. The inner owner may be null and is passed on as it is.
        return parameter->Owner->Owner;
    }
    // A value of the symbol itself has no owner to follow, so the tree is climbed two levels. A
    // node without a parent or grandparent gives null, which FindDetail1Click and
    // DeleteSymbol1Click both have to allow for.
    const platform::ui::TreeNode* grand = node->Parent() != nullptr ? node->Parent()->Parent() : nullptr;
    return grand != nullptr ? grand->DataAs<CLogicModule_T>() : nullptr;
}

// The node's kind is tested before its data is read as a symbol. For another kind the result is
// null, which lets the commands use the call itself as their condition.
CLogicModule_T* SymbolOfModuleNode(const platform::ui::TreeNode* node)
{
    return IsModuleNode(node) ? node->DataAs<CLogicModule_T>() : nullptr;
}

CIO_T* FieldOfIONode(const platform::ui::TreeNode* node)
{
    return IsIONode(node) ? node->DataAs<CIO_T>() : nullptr;
}

// Goes through the symbol's own project, not g_pProject. A null symbol or one without a project is
// passed over, so callers need no test of their own.
void MarkModified(CLogicModule_T* symbol)
{
    if (symbol != nullptr && symbol->Project != nullptr) {
        symbol->Project->SetModified(true);
    }
}

// Asks the Yes/Cancel question of a deletion. The question names the item it is about (its row's
// caption, as the program view shows it), so that a deletion of the wrong row is caught.
bool ConfirmDeletion(int stringNumber, const platform::ui::TreeNode& node)
{
    const platform::ui::InspectorRow* row = FindRowForNode(&node);
    const std::string caption = row != nullptr ? row->Caption() : node.Caption();
    // Only Yes confirms; whatever else the box returns counts as a refusal.
    return platform::ui::ShowMessageBox(DeletionQuestion(stringNumber, caption), kWarningCaption,
                                        platform::ui::MbYesCancel | platform::ui::MbIconWarning) == platform::ui::IdYes;
}

// The port whose node of devices kept without their module this is; null for another node.
CInterSubCom_T* PortOfKeptDevicesNode(platform::ui::TreeNode* node)
{
    auto* port = node != nullptr ? dynamic_cast<CInterSubCom_T*>(node->DataAs<CBase_T>()) : nullptr;
    // Carrying a port as data is not enough: the node must be the very one GetMissingNode()
    // returns. Otherwise Delete on another node of the port would remove its kept devices.
    return port != nullptr && port->GetMissingNode() == node ? port : nullptr;
}

}  // namespace

// ---- shared steps ----

void TMainForm::CommitOpenEditors()
{
    // The program view's own edit is stored before those of the detail windows. The commands call
    // this method first and read the selected node after it, so they work on the model as the
    // stored edits leave it.
    dxInspectorProView.CommitPendingEdit();
    // The active window's edit first, then any other window's that is still open. A store may
    // warn (a name that cannot be bound) but closes no window; the list is read afresh each time.
    if (auto* window = dynamic_cast<TChildForm*>(m_pActiveDetailForm)) {
        if (ActiveDetailIsListed() && window->IsEditorOpen()) {
            window->CloseEditor();
        }
    }
    // Walks by index and asks for the size at each step, since closing an editor runs code that
    // could touch the list, and an iterator might then no longer be valid.
    for (std::size_t i = 0; i < m_DetailForms.size(); ++i) {
        auto* window = dynamic_cast<TChildForm*>(m_DetailForms[i]);
        if (window != nullptr && window->IsEditorOpen()) {
            window->CloseEditor();
        }
    }
}

// Stores nothing, unlike CommitOpenEditors. It also asks the windows a different question,
// HoldsTypedText() in place of IsEditorOpen(), so a false result does not mean that no editor is
// open.
bool TMainForm::HasOpenEdit() const
{
    if (dxInspectorProView.HasPendingEdit()) {
        return true;
    }
    return std::any_of(m_DetailForms.begin(), m_DetailForms.end(), [](TDetailFormHandle* handle) {
        const auto* window = dynamic_cast<const TChildForm*>(handle);
        return window != nullptr && window->HoldsTypedText();
    });
}

void TMainForm::RevealProgramNode(platform::ui::TreeNode* node)
{
    if (node == nullptr) {
        return;
    }
    // The tree selection is set even when there is no view or the node has no row; just the
    // scrolling and the current index below depend on those.
    SelectProgramTreeNode(node);
    if (dxInspectorProViewView == nullptr) {
        return;
    }
    if (platform::ui::InspectorRow* row = FindRowForNode(node)) {
        const QModelIndex index = dxInspectorProViewView->IndexOf(row);
        if (index.isValid()) {
            dxInspectorProViewView->scrollTo(index);
            dxInspectorProViewView->setCurrentIndex(index);
        }
    }
}

// ---- ProgramPopMenu ----

void TMainForm::ShowDetail1Click()
{
    CommitOpenEditors();
    if (CLogicModule_T* symbol = SymbolOfModuleNode(SelectedProgramNode())) {
        symbol->ShowDetailForm();
        BringDetailFormIntoView(*symbol);
    }
    SyncWithModel();
}

// Leads from a parameter or input/output row to its place in the symbol's detail window. Either
// way the symbol ends with one current item: selecting a parameter clears CurrentIO, and selecting
// a field clears CurrentParameter. Other nodes end the command without SyncWithModel().
void TMainForm::FindDetail1Click()
{
    CommitOpenEditors();
    platform::ui::TreeNode* node = SelectedProgramNode();
    CLogicModule_T* symbol = nullptr;
    if (IsParameterNode(node)) {
        symbol = SymbolOfParameterNode(node);
        if (symbol == nullptr) {
            return;
        }
        symbol->ClearSelection();
        symbol->CurrentIO = nullptr;
        symbol->SelectParameter(node->DataAs<CData_T>());
        symbol->ShowDetailForm();
    } else if (CIO_T* field = FieldOfIONode(node)) {
        symbol = field->Owner;
        if (symbol == nullptr) {
            return;
        }
        symbol->ShowDetailForm();
        symbol->ClearSelection();
        symbol->CurrentParameter = nullptr;
        symbol->SelectIO(field);
    } else {
        return;
    }
    BringDetailFormIntoView(*symbol);
    // Looked up after ShowDetailForm(), because the symbol may have had no window until then. The
    // scroll relies on the current field chosen above.
    if (TChildForm* window = DetailWindowOf(symbol)) {
        window->ScrollToCurrentField();
        window->FormPaint();
    }
    SyncWithModel();
}

void TMainForm::CommentOutSymbol1Click()
{
    CommitOpenEditors();
    platform::ui::TreeNode* node = SelectedProgramNode();
    if (CLogicModule_T* symbol = SymbolOfModuleNode(node)) {
        // The command is a toggle: a commented-out symbol is put back in use, and the other way
        // round. The same goes for a field below.
        symbol->SetCommentOut(!symbol->IsComment);
        RepaintDetailForm(symbol);
    } else if (CIO_T* field = FieldOfIONode(node)) {
        field->SetCommentOut(!field->IsComment);
        if (field->Owner != nullptr) {
            field->Owner->GetTreeCaption();
        }
        RepaintDetailForm(field->Owner);
    }
    SyncWithModel();
}

// Handles the menu's Delete and, through ProgramViewEditKey, the Delete key. What is deleted
// depends on the node: symbols and groups are removed after a question, a field loses its signal
// but stays, and a parameter returns to its default. A refused question returns at once, with
// nothing changed by the deletion.
void TMainForm::DeleteSymbol1Click()
{
    CommitOpenEditors();
    platform::ui::TreeNode* node = SelectedProgramNode();
    if (IsSymbolNode(node) && g_pProject != nullptr) {
        if (!ConfirmDeletion(kStrDeleteLogic, *node)) {
            return;
        }
        // The index is taken while the node is still in the tree. Renumbering starts one item
        // before it: a symbol at index 5 gives 4, and one at index 0 gives -1, which std::max
        // raises to 0.
        const int p = GetTopLevelIndex(node);
        g_pProject->DeleteLogicModule(node->DataAs<CLogicModule_T>());
        RenumberProgramItems(std::max(p - 1, 0));
    } else if (IsGroupNode(node)) {
        if (!ConfirmDeletion(kStrDeleteGroup, *node)) {
            return;
        }
        // The same start as for a symbol, with the 1 already taken off here. It too must be read
        // before the group node goes.
        const int p = GetTopLevelIndex(node) - 1;
        DeleteGroupNode(node, FindRowForNode(node));
        RenumberProgramItems(std::max(p, 0));
        if (g_pProject != nullptr) {
            g_pProject->SetModified(true);
        }
    } else if (CIO_T* field = FieldOfIONode(node)) {
        // A field without a signal has nothing to remove, so the project is not marked as modified
        // for it.
        if (field->Signal != nullptr) {
            field->DisconnectSignal();
            if (field->Owner != nullptr) {
                // Comes after the disconnect, so that the caption is worked out from the field
                // without its signal.
                field->Owner->GetTreeCaption();
            }
            MarkModified(field->Owner);
            RepaintDetailForm(field->Owner);
        }
    } else if (CInterSubCom_T* port = PortOfKeptDevicesNode(node)) {
        // The devices a port keeps without their module are deleted as the port's menu deletes them.
        port->DeleteMissingDevices();
    } else if (IsParameterNode(node)) {
        CData_T* parameter = node->DataAs<CData_T>();
        CLogicModule_T* symbol = SymbolOfParameterNode(node);
        if (parameter != nullptr) {
            // A copy, not a reference, since ResetToDefault() may overwrite the value. With it,
            // resetting a parameter that already holds its default does not mark the project as
            // modified; a value that differs before and after does.
            const std::string before = parameter->Value;
            parameter->ResetToDefault();
            if (parameter->Value != before) {
                if (symbol != nullptr) {
                    symbol->GetTreeCaption();
                }
                MarkModified(symbol);
            }
            RepaintDetailForm(symbol);
        }
    }
    SyncWithModel();
}

namespace {

// Makes the node's input/output the current one of its symbol, alone; null for another node.
CIO_T* MakeCurrentField(platform::ui::TreeNode* node)
{
    CIO_T* field = FieldOfIONode(node);
    if (field == nullptr || field->Owner == nullptr) {
        return nullptr;
    }
    CLogicModule_T* symbol = field->Owner;
    // The old selection goes first, so that the field is the one item selected when InsertFields()
    // or RemoveFields() runs.
    symbol->ClearSelection();
    symbol->CurrentParameter = nullptr;
    symbol->SelectIO(field);
    return field;
}

}  // namespace

void TMainForm::InsertSignalParameterField1Click()
{
    CommitOpenEditors();
    if (CIO_T* field = MakeCurrentField(SelectedProgramNode())) {
        CLogicModule_T* symbol = field->Owner;
        // Just a count is passed, no field: the place comes from the selection MakeCurrentField
        // has made. RemoveFields(1) below depends on it in the same way.
        symbol->InsertFields(1);
        RepaintDetailForm(symbol);
    }
    SyncWithModel();
}

void TMainForm::InsertMultipleSignalParameterField1Click()
{
    CommitOpenEditors();
    if (CIO_T* field = MakeCurrentField(SelectedProgramNode())) {
        // InsertMultipleFields repaints and syncs on its own once its dialog returns; the sync
        // below also covers a node that is no field.
        InsertMultipleFields(field->Owner);
    }
    SyncWithModel();
}

void TMainForm::RemoveSignalParameterField1Click()
{
    CommitOpenEditors();
    if (CIO_T* field = MakeCurrentField(SelectedProgramNode())) {
        CLogicModule_T* symbol = field->Owner;
        symbol->RemoveFields(1);
        RepaintDetailForm(symbol);
    }
    SyncWithModel();
}

// Opens an editor in the program view and leaves it open, so unlike most commands here it does not
// end with SyncWithModel(). Without a row, a view or a valid index it does nothing more than store
// the earlier edits.
void TMainForm::EditParameter1Click()
{
    CommitOpenEditors();
    platform::ui::TreeNode* node = SelectedProgramNode();
    if (!IsIONode(node) && !IsParameterNode(node)) {
        return;
    }
    platform::ui::InspectorRow* row = FindRowForNode(node);
    if (row == nullptr || dxInspectorProViewView == nullptr) {
        return;
    }
    // Column 1 is the cell to be edited; RevealProgramNode asks for the row's index without naming
    // a column.
    const QModelIndex index = dxInspectorProViewView->IndexOf(row, 1);
    if (!index.isValid()) {
        return;
    }
    // Set before the index moves, because moving it can open the editor at once, and the node must
    // be known by then.
    m_pEditingNode = node;
    dxInspectorProViewView->scrollTo(index);
    // The view edits the row it is moved to; on the row it stands on already, editing is started.
    if (dxInspectorProViewView->currentIndex() != index) {
        dxInspectorProViewView->setCurrentIndex(index);
    } else {
        dxInspectorProViewView->edit(index);
    }
}

void TMainForm::RenameSignalGlobally1Click()
{
    CommitOpenEditors();
    if (CIO_T* field = FieldOfIONode(SelectedProgramNode())) {
        // The signal itself is handed over, not the field. It is null for an unconnected field,
        // and EditSignalName then opens nothing.
        EditSignalName(field->Signal);
    }
}

void TMainForm::mViewEditDevNameClick()
{
    CommitOpenEditors();
    // The name edited is that of the current row, wherever the keys moved it since the last press.
    platform::ui::TreeNode* node = SelectedProgramNode();
    // Symbols and groups share this command but need different openers: a symbol is renamed
    // through its own object, a group through its tree node and row.
    if (CLogicModule_T* symbol = SymbolOfModuleNode(node)) {
        EditSymbolName(symbol);
    } else if (IsGroupNode(node)) {
        EditGroupName(node, FindRowForNode(node));
    }
}

void TMainForm::SearchAndReplace1Click()
{
    CommitOpenEditors();
    SearchAndReplace(SymbolOfModuleNode(SelectedProgramNode()));
}

void TMainForm::ShowRoutings1Click()
{
    CommitOpenEditors();
    if (CIO_T* field = FieldOfIONode(SelectedProgramNode())) {
        if (field->Signal != nullptr) {
            ShowRouting(field->Signal, field);
        }
    }
}

void TMainForm::mFindNextSymbolExecute()
{
    // Presses the search form's own button, so the search goes on with whatever that form holds.
    // Without the form nothing happens, and QPushButton::click() has no effect while the button is
    // disabled.
    if (FindInProgramForm != nullptr && FindInProgramForm->btnFindNext != nullptr) {
        FindInProgramForm->btnFindNext->click();
    }
}

void TMainForm::mSignListFormExecute()
{
    CommitOpenEditors();
    ShowSignalList();
}

void TMainForm::aCommentOutFormExecute()
{
    CommitOpenEditors();
    ShowCommentOutList();
}

// ---- openers ----

void TMainForm::EditSymbolName(CLogicModule_T* symbol)
{
    if (symbol != nullptr) {
        // Of the last three arguments (group node, signal, symbol) one is set and the others are
        // null, which tells the dialog what is being renamed. The three openers here differ in
        // that choice, and the one for groups also passes the row.
        TfrmEditName::Execute(this, nullptr, nullptr, nullptr, symbol);
        SyncWithModel();
    }
}

void TMainForm::EditSignalName(CSignal_T* signal)
{
    if (signal != nullptr) {
        TfrmEditName::Execute(this, nullptr, nullptr, signal, nullptr);
        SyncWithModel();
    }
}

void TMainForm::EditGroupName(platform::ui::TreeNode* node, platform::ui::InspectorRow* row)
{
    if (node != nullptr) {
        TfrmEditName::Execute(this, row, node, nullptr, nullptr);
        SyncWithModel();
    }
}

void TMainForm::InsertMultipleFields(CLogicModule_T* symbol)
{
    if (symbol != nullptr) {
        // The dialog's outcome is not looked at: the window is repainted and the model synced even
        // if nothing was inserted.
        TAddMuIOForm::Execute(this, symbol);
        RepaintDetailForm(symbol);
        SyncWithModel();
    }
}

void TMainForm::SearchAndReplace(CLogicModule_T* symbol)
{
    if (symbol != nullptr) {
        TSReplaceForm::Execute(this, symbol);
        RepaintDetailForm(symbol);
        SyncWithModel();
    }
}

void TMainForm::ShowSignalList()
{
    FileStartClick("SignListForm");
}

void TMainForm::ShowCommentOutList()
{
    FileStartClick("CommentOutForm");
}

// ---- Cut, Copy, Paste, Delete in the program view; Auto Increment ----

void TMainForm::ProgramViewEditKey(TEditKey key)
{
    // Edits are stored before the key acts, so Cut and Copy take the field's signal name as just
    // typed.
    CommitOpenEditors();
    platform::ui::TreeNode* node = SelectedProgramNode();
    if (key == TEditKey::Delete) {
        // Delete asks its question there. Cut, further down, removes a symbol without asking,
        // after putting it on the clipboard.
        DeleteSymbol1Click();
        return;
    }
    if (key == TEditKey::Paste) {
        if (g_pClipboard == nullptr || g_pProject == nullptr) {
            return;
        }
        // The clipboard's kind decides the target: a symbol goes into the project whichever node
        // is selected, while a signal name needs a selected input/output.
        if (g_pClipboard->Kind == CClipboard_T::KindSymbol) {
            PasteSymbolIntoProject();
        } else if (g_pClipboard->Kind == CClipboard_T::KindSignalNames && !g_pClipboard->SignalNames.empty()) {
            if (CIO_T* field = FieldOfIONode(node)) {
                // One field takes one name: with three names on the clipboard the first is applied
                // and the other two are left unused.
                ApplySignalName(field->Owner, field, g_pClipboard->SignalNames.front());
                RepaintDetailForm(field->Owner);
            }
        }
        return;
    }
    if (g_pClipboard == nullptr) {
        return;
    }
    const bool cut = key == TEditKey::Cut;
    if (IsSymbolNode(node)) {
        auto* symbol = node->DataAs<CLogicModule_T>();
        if (symbol == nullptr) {
            return;
        }
        // The copy must come before the deletion below, which takes the symbol out of the project.
        // Without an open project, Cut does no more than Copy.
        g_pClipboard->CopySymbol(symbol);
        if (cut && g_pProject != nullptr) {
            const int p = GetTopLevelIndex(node) - 1;
            g_pProject->DeleteLogicModule(symbol);
            RenumberProgramItems(std::max(p, 0));
        }
    } else if (CIO_T* field = FieldOfIONode(node)) {
        // Returns before the clipboard is cleared, so Cut or Copy on an unconnected field keeps
        // what was copied earlier.
        if (field->Signal == nullptr) {
            return;
        }
        // Emptied first, so that this name is the front one, which Paste takes.
        g_pClipboard->Clear();
        g_pClipboard->AddSignalName(field->Signal->Name);
        if (cut) {
            field->DisconnectSignal();
            if (field->Owner != nullptr) {
                field->Owner->GetTreeCaption();
            }
            MarkModified(field->Owner);
            RepaintDetailForm(field->Owner);
        }
    } else {
        return;
    }
    // Reached only when something was put on the clipboard; the early returns above leave the
    // Paste action as it was.
    Action("mPaste")->setEnabled(true);
}

// Works on the symbol of the active detail window, not on the node selected in the program view.
void TMainForm::mAutoIncrementLastExecute()
{
    if (m_pActiveDetailForm == nullptr || !ActiveDetailIsListed()) {
        return;
    }
    CLogicModule_T* symbol = SymbolOfDetailForm(m_pActiveDetailForm);
    if (symbol == nullptr) {
        return;
    }
    // Closes the editor before the fill, so that typed text is not still waiting there while
    // FillFromPrevious() changes the fields. Other windows' editors and the program view's pending
    // edit are not touched by this step.
    if (auto* window = dynamic_cast<TChildForm*>(m_pActiveDetailForm); window != nullptr && window->IsEditorOpen()) {
        window->CloseEditor();
    }
    symbol->FillFromPrevious();
    RepaintDetailForm(symbol);
    SyncWithModel();
}
