/*
 * Replaces a piece of text in the signal names and parameter values of one symbol. Execute shows a
 * single shared dialog, created on first use and pointed at the given symbol each time. OK reads
 * the two texts, then walks either the lists ticked in the check boxes or the symbol's current
 * selection, handing each field or parameter to the helpers at the top, which write back only what
 * changed. The symbol's detail window is repainted once at the end.
 */
#include "workbench/ui/SReplaceForm.h"

#include "workbench/symbols/ApplyTypedValues.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/QuendralMessages.h"
#include "workbench/symbols/TextHelpers.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/UiStrings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The one shared dialog: set by the first Execute and cleared by the destructor.
TSReplaceForm* SReplaceForm = nullptr;

namespace {

constexpr int kAllItems = 0;
constexpr int kSelectedItems = 1;

// The field's signal name with the text replaced; rebinds the field when it changed.
void ReplaceInSignal(CLogicModule_T* symbol, CIO_T* io, const std::string& oldText, const std::string& newText)
{
    // An unbound field has no name to search, so it stays unbound.
    if (io == nullptr || io->Signal == nullptr) {
        return;
    }
    const std::string name = ReplaceAll(io->Signal->Name, oldText, newText);
    // Applying only a changed name spares fields without the old text a needless rebinding.
    if (name != io->Signal->Name) {
        ApplySignalName(symbol, io, name);
    }
}

// The parameter's value with the text replaced; stored when it changed. Empty values are left.
void ReplaceInValue(CLogicModule_T* symbol, CData_T* parameter, const std::string& oldText, const std::string& newText)
{
    if (parameter == nullptr || parameter->Value.empty()) {
        return;
    }
    const std::string value = ReplaceAll(parameter->Value, oldText, newText);
    if (value != parameter->Value) {
        ApplyParameterText(symbol, parameter, value);
    }
}

// Covers each field's signal name and also the field's own parameters, so these are replaced with
// the Inputs or Outputs box ticked, whatever the Parameters box says; that box governs the
// symbol's own parameters.
void ReplaceInFields(CLogicModule_T* symbol, const IO_vector& fields, const std::string& oldText,
                     const std::string& newText)
{
    // By index: a rebinding may not change the list, but a copy keeps the walk safe regardless.
    const IO_vector snapshot = fields;
    for (CIO_T* io : snapshot) {
        if (io == nullptr) {
            continue;
        }
        ReplaceInSignal(symbol, io, oldText, newText);
        // Copied after the signal was handled, so the walk uses the list as the rebinding left it.
        const Paramete_vector parameters = io->Parameters;
        for (CData_T* parameter : parameters) {
            ReplaceInValue(symbol, parameter, oldText, newText);
        }
    }
}

}  // namespace

TSReplaceForm::TSReplaceForm(QWidget* owner, CLogicModule_T* symbol) : QDialog(owner), m_pSymbol(symbol)
{
    setObjectName(QStringLiteral("SReplaceForm"));
    setWindowTitle(QStringLiteral("Search and Replace"));
    resize(225, 265);

    auto* oldLabel = new QLabel(QStringLiteral("The Substring to be replace"), this);
    edtOldStr = new QLineEdit(this);
    edtOldStr->setObjectName(QStringLiteral("edtOldStr"));
    oldLabel->setBuddy(edtOldStr);
    auto* newLabel = new QLabel(QStringLiteral("Replace with"), this);
    edtNewStr = new QLineEdit(this);
    edtNewStr->setObjectName(QStringLiteral("edtNewStr"));
    newLabel->setBuddy(edtNewStr);

    auto* applyBox = new QGroupBox(QStringLiteral("Apply to:"), this);
    RdiApplyto = new QButtonGroup(applyBox);
    RdiApplyto->setObjectName(QStringLiteral("RdiApplyto"));
    auto* all = new QRadioButton(QStringLiteral("The all items"), applyBox);
    auto* selected = new QRadioButton(QStringLiteral("Selected items"), applyBox);
    RdiApplyto->addButton(all, kAllItems);
    RdiApplyto->addButton(selected, kSelectedItems);
    all->setChecked(true);
    auto* applyLayout = new QHBoxLayout(applyBox);
    applyLayout->addWidget(all);
    applyLayout->addWidget(selected);

    grpSets = new QGroupBox(QStringLiteral("The Items to be Replace:"), this);
    grpSets->setObjectName(QStringLiteral("grpSets"));
    const auto check = [this](const char* name, const char* caption) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), grpSets);
        box->setObjectName(QLatin1String(name));
        box->setChecked(true);
        return box;
    };
    chkInputs = check("chkInputs", "Inputes");
    chkOutPuts = check("chkOutPuts", "Outputs");
    chkParamenters = check("chkParamenters", "Parameters");
    chkComments = check("chkComments", "Comments");
    chkComments->hide();
    auto* setsLayout = new QVBoxLayout(grpSets);
    setsLayout->addWidget(chkInputs);
    setsLayout->addWidget(chkOutPuts);
    setsLayout->addWidget(chkParamenters);
    setsLayout->addWidget(chkComments);

    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Push buttons in a dialog are auto-default, which would let Enter click whichever has the
    // focus. With that off, keyPressEvent decides what the keys do.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(oldLabel);
    layout->addWidget(edtOldStr);
    layout->addWidget(newLabel);
    layout->addWidget(edtNewStr);
    layout->addWidget(applyBox);
    layout->addWidget(grpSets);
    layout->addLayout(buttons);

    connect(RdiApplyto, &QButtonGroup::idClicked, this, [this] { RdiApplytoClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // Runs last and replaces the title set above with the string table's text.
    FormCreate();
}

// The owner deletes the dialog along with its other children; clearing the pointer here makes the
// next Execute build a new one instead of using a deleted one. The comparison leaves the pointer
// alone when another instance goes.
TSReplaceForm::~TSReplaceForm()
{
    if (SReplaceForm == this) {
        SReplaceForm = nullptr;
    }
}

// The owner counts only on the call that creates the dialog. Later calls change just the symbol,
// so the texts and choices of the last use are not reset here. The symbol is not owned and must
// outlive the modal run.
int TSReplaceForm::Execute(QWidget* owner, CLogicModule_T* symbol)
{
    if (SReplaceForm == nullptr) {
        SReplaceForm = new TSReplaceForm(owner, symbol);
    } else {
        SReplaceForm->m_pSymbol = symbol;
    }
    return RunDialogModal(*SReplaceForm);
}

void TSReplaceForm::FormCreate()
{
    setWindowTitle(TableText(kStrSearchAndReplace));
}

void TSReplaceForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is reused, so without this the focus could stay where the last use left it.
    edtOldStr->setFocus();
}

void TSReplaceForm::keyPressEvent(QKeyEvent* event)
{
    // Keys the helper does not take go on to QDialog for its usual handling.
    if (!ClickForDialogKey(*event, *btnOk, *btnCancel)) {
        QDialog::keyPressEvent(event);
    }
}

void TSReplaceForm::RdiApplytoClick()
{
    // The check boxes are read only for all items, so they are greyed out for a selection.
    grpSets->setEnabled(RdiApplyto->checkedId() != kSelectedItems);
}

// Both texts are trimmed, so spaces at their ends take no part in the replacement. An empty old
// text gives a warning and leaves the dialog open; an empty new text is accepted and removes the
// old one. Without a symbol the dialog just closes as accepted.
void TSReplaceForm::btnOkClick()
{
    const std::string oldText = TrimmedText(edtOldStr->text());
    const std::string newText = TrimmedText(edtNewStr->text());
    if (oldText.empty()) {
        ShowQuendralWarning(kStrAskReplaceText);
        return;
    }
    CLogicModule_T* symbol = m_pSymbol;
    if (symbol != nullptr) {
        if (RdiApplyto->checkedId() == kAllItems) {
            if (chkInputs->isChecked()) {
                ReplaceInFields(symbol, symbol->Inputs, oldText, newText);
            }
            if (chkOutPuts->isChecked()) {
                ReplaceInFields(symbol, symbol->Outputs, oldText, newText);
            }
            if (chkParamenters->isChecked()) {
                // Copied like the field lists, so applying a value cannot disturb the walk.
                const Paramete_vector parameters = symbol->Parameters;
                for (CData_T* parameter : parameters) {
                    ReplaceInValue(symbol, parameter, oldText, newText);
                }
            }
        } else if (RdiApplyto->checkedId() == kSelectedItems) {
            // The current item only chooses the kind; the walk covers the whole selection of that
            // kind. A current input/output wins over a current parameter, and with neither nothing
            // is replaced. Here only the signal names change: the parameters of the selected
            // fields are left, unlike in the walk over all items.
            if (symbol->CurrentIO != nullptr) {
                const IO_vector selection = symbol->SelectedIOs;
                for (CIO_T* io : selection) {
                    ReplaceInSignal(symbol, io, oldText, newText);
                }
            } else if (symbol->CurrentParameter != nullptr) {
                const Paramete_vector selection = symbol->SelectedParameters;
                for (CData_T* parameter : selection) {
                    ReplaceInValue(symbol, parameter, oldText, newText);
                }
            }
        }
        // Once after all replacements, rather than for each field.
        RepaintDetailForm(symbol);
    }
    accept();
}

void TSReplaceForm::btnCancelClick()
{
    reject();
}
