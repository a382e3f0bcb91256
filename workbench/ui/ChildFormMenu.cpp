// The detail window's context menu ProDetailPopupMenu: its items, their keys (working while the
// window or its editor has the focus), their enabling by the current field, and their commands.

#include "workbench/ui/ChildForm.h"

#include "platform/ui/InspectorView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/QuendralMessages.h"
#include "workbench/symbols/QuendralStrings.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/MainForm.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// One row of the menu, as BuildPopupMenu reads it: a null Caption makes a separator, an empty
// Shortcut means no key and a null Handler means no command. Shortcut itself must not be null,
// because its first character is read for each row.
struct TDetailMenuEntry {
    const char* Name;  // null for a separator
    const char* Caption;
    const char* Shortcut;
    void (TChildForm::*Handler)();
};

// The rows appear in the menu in this order. The array size must equal the number of rows: with
// fewer rows the rest would be filled with null pointers, and BuildPopupMenu would read a null
// Shortcut. UpdatePopupMenu finds the items by these names, so a renamed row has to be renamed
// there as well.
constexpr std::array<TDetailMenuEntry, 20> kDetailMenu{{
    {"pmEditSymbolName", "View/Edit Symbol Name", "Ctrl+R", &TChildForm::pmEditSymbolNameClick},
    {"pmFindTreeNode", "Find TtreeNode", "F5", &TChildForm::pmFindTreeNodeClick},
    {"pmSearchAndReplace", "Search And Replace", "F9", &TChildForm::pmSearchAndReplaceClick},
    {"pmCommentOutSymbol", "Comment Out Symbol", "Alt+F1", &TChildForm::pmCommentOutSymbolClick},
    {"pmCommentOutSignal1", "Comment Out Signal", "Alt+F2", &TChildForm::pmCommentOutSignal1Click},
    {"pmDeleteSymbol", "Delete Symbol", "Ctrl+Del", &TChildForm::pmDeleteSymbolClick},
    // The Delete key itself is the main window's Delete, routed here by the focus.
    {"pmClearSignal", "Clear Signal / Parameter                 Del", "", &TChildForm::pmClearSignalClick},
    {"pmCloseDetail1", "Close Detail", "Ctrl+F4", &TChildForm::pmCloseDetail1Click},
    {"MenuItem8", nullptr, "", nullptr},
    {"pmInsertOne", "Insert Signal/Parameter Field", "Alt+Ins", &TChildForm::pmInsertOneClick},
    {"pmInsertMultiple", "Insert Multiple Signal/Parameter Fields", "Alt+Shift+Ins",
     &TChildForm::pmInsertMultipleClick},
    {"pmRemoveOne", "Remove Signal/Parameter Field", "Alt+Del", &TChildForm::pmRemoveOneClick},
    {"pmRenameSignal", "Rename Signal Globally", "Alt+R", &TChildForm::pmRenameSignalClick},
    {"pmDisplay", nullptr, "", nullptr},
    {"pmShowRouting", "Show Routing", "F2", &TChildForm::pmShowRoutingClick},
    {"pmSelectAllSignals", "Select All Signals", "Ctrl+A", &TChildForm::pmSelectAllSignalsClick},
    {"pmSelectAllIOParameters", "Select  All Signal Parameters", "Ctrl+P", &TChildForm::pmSelectAllIOParametersClick},
    {"pmSelectAllLogicParameters", "Select All Logic Parameters", "Ctrl+L",
     &TChildForm::pmSelectAllLogicParametersClick},
    {"MenuItem17", nullptr, "", nullptr},
    {"pmHelp", "Help", "F1", nullptr},
}};

}  // namespace

void TChildForm::BuildPopupMenu()
{
    // The menu is a child of the content widget and is deleted with it, and the actions it creates
    // go with the menu.
    ProDetailPopupMenu = new QMenu(m_Content);
    ProDetailPopupMenu->setObjectName(QStringLiteral("ProDetailPopupMenu"));
    for (const TDetailMenuEntry& entry : kDetailMenu) {
        QAction* action = nullptr;
        if (entry.Caption == nullptr) {
            action = ProDetailPopupMenu->addSeparator();
        } else {
            action = ProDetailPopupMenu->addAction(QString::fromUtf8(entry.Caption));
        }
        action->setObjectName(QLatin1String(entry.Name));
        if (entry.Shortcut[0] != '\0') {
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.Shortcut)));
            // The keys belong to this window (and its editor) alone: the program view and the
            // other detail windows use the same keys for their own commands.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // Ctrl+F4 is the frame's own Close already, which closes the window the same way: the
            // item only shows the key.
            if (std::strcmp(entry.Name, "pmCloseDetail1") != 0) {
                // The shortcut context counts from the widgets an action is added to. Being in the
                // menu alone would not make the key work while the sheet or the editor has the
                // focus.
                m_Content->addAction(action);
            }
        }
        if (entry.Handler != nullptr) {
            const auto handler = entry.Handler;
            connect(action, &QAction::triggered, this, [this, handler] {
                // This test lets the commands use m_pSymbol without checking it at their start. A
                // command that opens a dialog has to test it again afterwards, since the symbol
                // can go in the meantime.
                if (m_pSymbol != nullptr) {
                    (this->*handler)();
                }
            });
        }
    }
    // The "pmDisplay" separator is hidden.
    MenuItem("pmDisplay")->setVisible(false);
    m_Content->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the content widget's coordinates, while popup expects screen
    // coordinates. The items are updated first so that the menu opens in the state that fits the
    // current field.
    connect(m_Content, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        if (m_Content != nullptr && ProDetailPopupMenu != nullptr) {
            UpdatePopupMenu();
            ProDetailPopupMenu->popup(m_Content->mapToGlobal(point));
        }
    });
}

// Searches the actions by object name, separators included, which is how BuildPopupMenu reaches
// "pmDisplay" to hide it.
QAction* TChildForm::MenuItem(const char* name) const
{
    if (ProDetailPopupMenu == nullptr) {
        return nullptr;
    }
    for (QAction* action : ProDetailPopupMenu->actions()) {
        if (action->objectName() == QLatin1String(name)) {
            return action;
        }
    }
    return nullptr;
}

// Sets a base state first and then switches on what the symbol and its current field allow, so
// nothing remains from the field that was current before. An item named in neither base list keeps
// the state it has, so a new command belongs in one of them.
void TChildForm::UpdatePopupMenu()
{
    if (ProDetailPopupMenu == nullptr) {
        return;
    }
    const auto set = [this](std::initializer_list<const char*> names, bool on) {
        for (const char* name : names) {
            // A name without an item is passed over silently, so a misspelt name shows only as an
            // item that does not change.
            if (QAction* action = MenuItem(name)) {
                action->setEnabled(on);
            }
        }
    };
    set({"pmEditSymbolName", "pmSearchAndReplace", "pmCommentOutSymbol", "pmSelectAllSignals",
         "pmSelectAllIOParameters", "pmCloseDetail1", "pmHelp", "pmDisplay"},
        true);
    set({"pmDeleteSymbol", "pmFindTreeNode", "pmInsertOne", "pmInsertMultiple", "pmRemoveOne", "pmRenameSignal",
         "pmShowRouting", "pmCommentOutSignal1", "pmClearSignal", "pmSelectAllLogicParameters"},
        false);
    CLogicModule_T* s = m_pSymbol;
    if (s == nullptr) {
        return;
    }
    if (!s->Parameters.empty()) {
        set({"pmSelectAllLogicParameters"}, true);
    }
    // A symbol that belongs to a device cannot be deleted on its own; pmDeleteSymbolClick makes
    // the same test again.
    if (s->OwnerDevice == nullptr) {
        set({"pmDeleteSymbol"}, true);
    }
    // The current input or output goes before the current parameter, which counts only when there
    // is no current input or output.
    if (CIO_T* io = s->CurrentIO) {
        set({"pmFindTreeNode"}, true);
        if (io->Signal != nullptr) {
            set({"pmRenameSignal", "pmShowRouting", "pmCommentOutSignal1", "pmClearSignal"}, true);
        }
        if (io->Section != nullptr && io->Section->IsActiveIO) {
            set({"pmInsertOne", "pmInsertMultiple", "pmRemoveOne"}, true);
        }
    } else if (CData_T* parameter = s->CurrentParameter) {
        set({"pmFindTreeNode"}, true);
        // A parameter can be inserted or removed for either of two reasons: the field it belongs
        // to lies in an expandable section, or its own description allows it. A parameter without
        // an owner and with IsActiveParameter false leaves the three items off, but with the value
        // "10" it can still be cleared.
        const bool fieldExpandable = parameter->Owner != nullptr && parameter->Owner->Section != nullptr &&
                                     parameter->Owner->Section->IsActiveIO;
        const bool ownExpandable = parameter->Description != nullptr && parameter->Description->IsActiveParameter;
        if (fieldExpandable || ownExpandable) {
            set({"pmInsertOne", "pmInsertMultiple", "pmRemoveOne"}, true);
        }
        if (!parameter->Value.empty()) {
            set({"pmClearSignal"}, true);
        }
    }
}

// ---- commands ----

void TChildForm::pmEditSymbolNameClick()
{
    // The edit is stored before anything else so that the command works on the text as typed, and
    // no editor stays open over a field that the command changes or removes. The other commands
    // start with the same call.
    CloseEditor();
    if (m_Form != nullptr) {
        m_Form->EditSymbolName(m_pSymbol);
    }
}

void TChildForm::pmFindTreeNodeClick()
{
    CloseEditor();
    if (m_Form == nullptr) {
        return;
    }
    platform::ui::TreeNode* node = nullptr;
    // The order matches UpdatePopupMenu: the input or output first, then the parameter.
    if (m_pSymbol->CurrentIO != nullptr) {
        node = m_pSymbol->CurrentIO->TreeNode;
    } else if (m_pSymbol->CurrentParameter != nullptr) {
        node = m_pSymbol->CurrentParameter->TreeNode;
    }
    if (node == nullptr) {
        return;
    }
    m_Form->RevealProgramNode(node);
    // The node is revealed in either case; the focus moves only when the inspector is visible, and
    // otherwise stays where it was.
    if (m_Form->dxInspectorProViewView != nullptr && m_Form->dxInspectorProViewView->isVisible()) {
        m_Form->m_EditFocus = 1;
        m_Form->dxInspectorProViewView->setFocus();
    }
}

void TChildForm::pmSearchAndReplaceClick()
{
    CloseEditor();
    if (m_Form != nullptr) {
        m_Form->SearchAndReplace(m_pSymbol);
    }
}

void TChildForm::pmCommentOutSymbolClick()
{
    CloseEditor();
    m_pSymbol->SetCommentOut(!m_pSymbol->IsComment);
    FormPaint();
}

void TChildForm::pmCommentOutSignal1Click()
{
    CloseEditor();
    // Without a current input or output, for example on a parameter, nothing happens.
    if (CIO_T* io = m_pSymbol->CurrentIO) {
        io->SetCommentOut(!io->IsComment);
        m_pSymbol->GetTreeCaption();
        FormPaint();
    }
}

// Deletes the symbol while running as a method of the window that the symbol owns. The window is
// therefore taken out of the symbol, forgotten by the main form and its sheet, and cut off from
// the symbol before the project deletes it. Keep that order: a step moved behind the deletion
// would work with a symbol that is gone.
void TChildForm::pmDeleteSymbolClick()
{
    CloseEditor();
    if (g_pProject == nullptr || m_pSymbol->OwnerDevice != nullptr || m_Form == nullptr) {
        return;
    }
    // The symbol as the program view shows it.
    const std::string caption =
        m_pSymbol->InspectorRow != nullptr ? m_pSymbol->InspectorRow->Caption() : m_pSymbol->Caption;
    const int answer = platform::ui::ShowMessageBox(DeletionQuestion(kStrDeleteLogic, caption), kWarningCaption,
                                                    platform::ui::MbYesCancel | platform::ui::MbIconWarning);
    // The message box runs an event loop, so the symbol can have gone while the question was open,
    // and it is tested again.
    if (answer != platform::ui::IdYes || m_pSymbol == nullptr) {
        return;
    }
    CLogicModule_T* symbol = m_pSymbol;
    TMainForm* form = m_Form.data();
    // The index is read now because the deletion takes the symbol away, and its tree node can no
    // longer be reached through it.
    const int p = form->GetTopLevelIndex(symbol->TreeNode);
    // This window runs the command: it leaves the symbol now and goes once the command returned.
    std::unique_ptr<TDetailFormHandle> self;
    if (symbol->DetailForm.get() == this) {
        // If the symbol kept the pointer, deleting the symbol would destroy this window in the
        // middle of this method.
        self = std::move(symbol->DetailForm);
    }
    form->RemoveDetailForm(this);
    form->ForgetDetailForm(this);
    if (m_Window != nullptr) {
        m_Window->hide();
    }
    if (m_Sheet != nullptr) {
        // The sheet drops its reference too, so that a repaint during or after the deletion does
        // not reach the deleted symbol.
        m_Sheet->ForgetSymbol();
    }
    m_pSymbol = nullptr;
    m_DropTarget = nullptr;
    g_pProject->DeleteLogicModule(symbol);
    // Renumbering starts one item before the deleted one: index 5 gives 4, and index 0 stays at 0
    // instead of becoming -1.
    form->RenumberProgramItems(std::max(p - 1, 0));
    form->SyncWithModel();
    if (self != nullptr) {
        // Ownership passes from the pointer to Qt's event loop, which deletes the window after the
        // command has returned. Letting the pointer delete it here would destroy the object whose
        // method is still running. If the symbol did not own this window, self is null and the
        // window is left to its owner.
        self.release();
        deleteLater();
    }
}

void TChildForm::pmClearSignalClick()
{
    CloseEditor();
    m_pSymbol->ClearSelectedFields();
    FormPaint();
}

void TChildForm::pmCloseDetail1Click()
{
    CloseEditor();
    if (m_Window != nullptr) {
        // Closing through the frame takes the same way as the frame's own Ctrl+F4.
        m_Window->close();
    }
}

void TChildForm::pmInsertOneClick()
{
    CloseEditor();
    m_pSymbol->InsertFields(1);
    FormPaint();
}

void TChildForm::pmInsertMultipleClick()
{
    CloseEditor();
    if (m_Form != nullptr) {
        m_Form->InsertMultipleFields(m_pSymbol);
    }
    // The symbol is tested again because it may have gone before the call returned.
    if (m_pSymbol != nullptr) {
        FormPaint();
    }
    // Runs without a symbol as well; the items that depend on one are then switched off.
    UpdatePopupMenu();
}

void TChildForm::pmRemoveOneClick()
{
    CloseEditor();
    m_pSymbol->RemoveFields(1);
    FormPaint();
}

void TChildForm::pmRenameSignalClick()
{
    CloseEditor();
    // The current field may have no signal, and the command's key does not depend on the menu
    // having been opened, so the whole chain is tested here.
    if (m_Form != nullptr && m_pSymbol->CurrentIO != nullptr && m_pSymbol->CurrentIO->Signal != nullptr) {
        m_Form->EditSignalName(m_pSymbol->CurrentIO->Signal);
        FormPaint();
    }
}

void TChildForm::pmShowRoutingClick()
{
    CloseEditor();
    CIO_T* io = m_pSymbol->CurrentIO;
    if (m_Form != nullptr && io != nullptr && io->Signal != nullptr) {
        m_Form->ShowRouting(io->Signal, io);
    }
}

void TChildForm::pmSelectAllSignalsClick()
{
    CloseEditor();
    m_pSymbol->SelectAllSignals();
    FormPaint();
    // Scrolling comes last because it goes by the field that is current after the selection.
    ScrollToCurrentField();
}

void TChildForm::pmSelectAllIOParametersClick()
{
    CloseEditor();
    m_pSymbol->SelectAllIOParameters();
    FormPaint();
    ScrollToCurrentField();
}

void TChildForm::pmSelectAllLogicParametersClick()
{
    CloseEditor();
    m_pSymbol->SelectAllLogicParameters();
    FormPaint();
    ScrollToCurrentField();
}
