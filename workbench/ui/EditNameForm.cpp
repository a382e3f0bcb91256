/*
 * Runs one rename from opening to commit. The constructor picks the target in the order symbol,
 * signal, group and preloads its current name; btnOkClick tests the pointers in the same order, so
 * the two chains must stay in step. Refused input shows a warning and leaves the dialog open,
 * while accepted input marks the project modified and ends the modal run. Execute owns the dialog
 * for its whole life, and the destructor clears the global pointer.
 */
#include "workbench/ui/EditNameForm.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/QuendralMessages.h"
#include "workbench/symbols/QuendralStrings.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/UiStrings.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEditName* frmEditName = nullptr;

namespace {

// A signal name starts with "_" or a letter: other names are not read back from a project file.
bool IsSignalNameStart(char c)
{
    // Only ASCII letters count: "_x1" and "Lamp" pass, while "1x" and a name starting with an
    // accented letter are refused.
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void MarkModified()
{
    if (g_pProject != nullptr) {
        g_pProject->SetModified(true);
    }
}

}  // namespace

TfrmEditName::TfrmEditName(QWidget* owner, platform::ui::InspectorRow* groupViewNode, platform::ui::TreeNode* groupNode,
                           CSignal_T* signal, CLogicModule_T* symbol)
    : QDialog(owner), m_pSymbol(symbol), m_pSignal(signal), m_pGroupNode(groupNode), m_pGroupViewNode(groupViewNode)
{
    setObjectName(QStringLiteral("frmEditName"));
    resize(343, 95);
    Label1 = new QLabel(QStringLiteral("Input the name here please:"), this);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    QFont font = edtName->font();
    font.setPixelSize(13);
    edtName->setFont(font);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Without auto-default, focus does not turn a button into the dialog's default, which leaves
    // Enter to keyPressEvent.
    btnOk->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(edtName);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    if (m_pSymbol != nullptr) {
        setWindowTitle(TableText(kStrEditSymbolName));
        edtName->setText(ToQ(m_pSymbol->Name));
    } else if (m_pSignal != nullptr) {
        setWindowTitle(TableText(kStrRenameSignal));
        edtName->setText(ToQ(m_pSignal->Name));
    } else if (m_pGroupNode != nullptr) {
        setWindowTitle(TableText(kStrRenameSubGroup));
        const std::string& caption = m_pGroupNode->Caption();
        // Only the part after the first colon is offered for editing: "P1:Main" shows "Main", and
        // "A:B:C" shows "B:C". A caption without a colon is shown whole.
        const std::size_t colon = caption.find(':');
        edtName->setText(ToQ(colon == std::string::npos ? caption : caption.substr(colon + 1)));
    } else {
        setWindowTitle(TableText(kStrNothingToRename));
    }
}

TfrmEditName::~TfrmEditName()
{
    // The test keeps the destruction of one dialog from clearing a pointer that already names
    // another.
    if (frmEditName == this) {
        frmEditName = nullptr;
    }
}

int TfrmEditName::Execute(QWidget* owner, platform::ui::InspectorRow* groupViewNode, platform::ui::TreeNode* groupNode,
                          CSignal_T* signal, CLogicModule_T* symbol)
{
    auto* form = new TfrmEditName(owner, groupViewNode, groupNode, signal, symbol);
    frmEditName = form;
    // The buttons only end the modal run; the object still exists afterwards and is deleted here,
    // once its result has been stored.
    const int result = RunDialogModal(*form);
    delete form;
    return result;
}

void TfrmEditName::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edtName->setFocus();
}

void TfrmEditName::keyPressEvent(QKeyEvent* event)
{
    if (!ClickForDialogKey(*event, *btnOk, *btnCancel)) {
        QDialog::keyPressEvent(event);
    }
}

void TfrmEditName::btnCancelClick()
{
    reject();
}

// Needs a non-empty name, because front() is undefined on an empty string, and a non-null
// m_pSignal; btnOkClick ensures both. The two checks come before the first change, so a refused
// name leaves the signal as it was.
bool TfrmEditName::RenameSignal(const std::string& name)
{
    // A name the project file could not bind again would lose every binding on reload.
    if (!IsSignalNameStart(name.front())) {
        ShowQuendralWarning(kStrSignalFirstLetter);
        return false;
    }
    // Names are compared without regard to case: the signal itself may take another spelling.
    CSignal_T* existing = g_pProject != nullptr ? g_pProject->FindSignal(name) : nullptr;
    // Finding the signal itself is no clash, so "Lamp" can become "LAMP" unless a different signal
    // holds that name.
    if (existing != nullptr && existing != m_pSignal) {
        ShowQuendralWarning(kStrNameExists);
        return false;
    }
    m_pSignal->SetName(name);
    // The symbols that use the signal are reached through its three field lists. Repainting comes
    // after SetName so that their windows draw the new name; a symbol with several such fields is
    // repainted once for each.
    for (const IO_vector* list : {&m_pSignal->Drivers, &m_pSignal->Targets, &m_pSignal->CommentedFields}) {
        for (const CIO_T* io : *list) {
            if (io != nullptr) {
                RepaintDetailForm(io->Owner);
            }
        }
    }
    return true;
}

void TfrmEditName::btnOkClick()
{
    // Blanks around the name are dropped first, so input of blanks alone counts as empty.
    const std::string text = TrimmedText(edtName->text());
    if (text.empty()) {
        ShowQuendralWarning(kStrAskNewName);
        return;
    }
    if (m_pSymbol != nullptr) {
        if (text != m_pSymbol->Name) {
            m_pSymbol->SetName(text);
        }
    } else if (m_pSignal != nullptr) {
        // An unchanged name skips RenameSignal, so a signal already called "1x" can be confirmed
        // without meeting the first-letter rule.
        if (text != m_pSignal->Name && !RenameSignal(text)) {
            return;
        }
    } else if (m_pGroupNode != nullptr) {
        const std::string& caption = m_pGroupNode->Caption();
        const std::size_t colon = caption.find(':');
        // The prefix hidden from the user is put back, colon included: "P1:Main" with the input
        // "Aux" becomes "P1:Aux". Without a colon the input replaces the whole caption.
        const std::string prefix = colon == std::string::npos ? std::string() : caption.substr(0, colon + 1);
        m_pGroupNode->SetCaption(prefix + text);
        // The inspector row shows the same group, so it gets the identical caption; it is
        // optional.
        if (m_pGroupViewNode != nullptr) {
            m_pGroupViewNode->SetCaption(prefix + text);
        }
    }
    MarkModified();
    accept();
}
