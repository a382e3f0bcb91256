/*
 * Asks for a number in a modal dialog and inserts that many fields into the given symbol when OK
 * is pressed. Execute owns the dialog for its whole life and points the global at it meanwhile.
 * The insertion happens inside the OK handler, so it is done before Execute returns.
 */
#include "workbench/ui/AddMuIOForm.h"

#include "workbench/symbols/CLogicModule.h"
#include "workbench/ui/DialogSupport.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

TAddMuIOForm* AddMuIOForm = nullptr;

TAddMuIOForm::TAddMuIOForm(QWidget* owner, CLogicModule_T* symbol) : QDialog(owner), m_pSymbol(symbol)
{
    setObjectName(QStringLiteral("AddMuIOForm"));
    setWindowTitle(QStringLiteral("Insert Multiple IOs or Parameters"));
    resize(287, 110);
    Label1 = new QLabel(
        QStringLiteral("Sele the  number of signals or  parameters  to insert after the current location:"), this);
    Label1->setWordWrap(true);
    edtNumber = new QSpinBox(this);
    edtNumber->setObjectName(QStringLiteral("edtNumber"));
    // The spin edit has no limits of its own.
    edtNumber->setRange(INT_MIN, INT_MAX);
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Dialog buttons are auto-default in Qt and would take Enter for themselves; here
    // keyPressEvent decides which button a key clicks.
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
    layout->addWidget(edtNumber);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TAddMuIOForm::~TAddMuIOForm()
{
    // Only the dialog the global points to may clear it, so another one being destroyed leaves the
    // global alone.
    if (AddMuIOForm == this) {
        AddMuIOForm = nullptr;
    }
}

int TAddMuIOForm::Execute(QWidget* owner, CLogicModule_T* symbol)
{
    auto* form = new TAddMuIOForm(owner, symbol);
    AddMuIOForm = form;
    const int result = RunDialogModal(*form);
    delete form;
    return result;
}

void TAddMuIOForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edtNumber->setFocus();
}

void TAddMuIOForm::keyPressEvent(QKeyEvent* event)
{
    // Keys that belong to neither button go on to QDialog.
    if (!ClickForDialogKey(*event, *btnOk, *btnCancel)) {
        QDialog::keyPressEvent(event);
    }
}

void TAddMuIOForm::btnOkClick()
{
    const int number = edtNumber->value();
    // Zero and negative numbers insert nothing, but the dialog is still accepted.
    if (number >= 1 && m_pSymbol != nullptr) {
        m_pSymbol->InsertFields(number);
        // The rows have changed, so an open detail window of the symbol has to be drawn again.
        RepaintDetailForm(m_pSymbol);
    }
    accept();
}

void TAddMuIOForm::btnCancelClick()
{
    reject();
}
