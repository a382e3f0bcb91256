/*
 * Builds a modal dialog of labelled line edits, a comment memo and OK and Cancel buttons, and runs
 * it for a caller that holds the texts. ShowModal makes a new form on each call, fills it through
 * SetValues, runs it and reads it back through Values only when it was accepted. The caller's
 * THeaderFormValues is both input and output, and it keeps its contents when the dialog is
 * cancelled.
 */
#include "workbench/ui/HeaderForm.h"

#include "workbench/ui/DialogSupport.h"

#include "platform/ui/PlainTextBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stacks a caption over a new edit in the layout and returns the edit; both are children of
// `parent`, which deletes them.
QLineEdit* AddLabelledEdit(QVBoxLayout* layout, QWidget* parent, const char* name, const char* label)
{
    auto* caption = new QLabel(QString::fromLatin1(label), parent);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    caption->setBuddy(edit);
    layout->addWidget(caption);
    layout->addWidget(edit);
    return edit;
}

}  // namespace

THeaderForm::THeaderForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("HeaderForm"));
    setWindowTitle(QStringLiteral("Program Header Information"));
    resize(329, 354);
    auto* layout = new QVBoxLayout(this);
    LblSysName = AddLabelledEdit(layout, this, "LblSysName", "System Name:");
    LblDealer = AddLabelledEdit(layout, this, "LblDealer", "Dealer");
    LblProg = AddLabelledEdit(layout, this, "LblProg", "Programmer");
    LblSystem = AddLabelledEdit(layout, this, "LblSystem", "System");
    Label2 = new QLabel(QStringLiteral("Comment:"), this);
    MemoComment = new platform::ui::PlainTextBox(this);
    MemoComment->setObjectName(QStringLiteral("MemoComment"));
    // Without this, Tab would be typed into the comment instead of leaving the memo.
    MemoComment->setTabChangesFocus(true);
    layout->addWidget(Label2);
    layout->addWidget(MemoComment, 1);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    // Buttons in a dialog are auto-default unless told otherwise, which would let Enter press
    // them.
    BtnOK->setAutoDefault(false);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Key presses go first to the widget that has the focus, so the filter sits on each input
    // rather than on the dialog.
    for (QWidget* control : std::initializer_list<QWidget*>{LblSysName, LblDealer, LblProg, LblSystem, MemoComment}) {
        control->installEventFilter(this);
    }
}

bool THeaderForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void THeaderForm::SetValues(const THeaderFormValues& values)
{
    LblSysName->setText(ToQ(values.LblSysName));
    LblDealer->setText(ToQ(values.LblDealer));
    LblProg->setText(ToQ(values.LblProg));
    MemoComment->setPlainText(ToQ(values.MemoComment));
}

THeaderFormValues THeaderForm::Values() const
{
    // The texts are given by position, so their order must follow that of THeaderFormValues.
    return {FromQ(LblSysName->text()), FromQ(LblDealer->text()), FromQ(LblProg->text()),
            FromQ(MemoComment->toPlainText())};
}

int TQtHeaderDialog::ShowModal(THeaderFormValues& values)
{
    THeaderForm form(m_pOwner);
    form.SetValues(values);
    // Any end other than OK, closing the window included, gives 2.
    const int result = RunDialogModal(form) == QDialog::Accepted ? 1 : 2;
    if (result == 1) {
        // Must be looked up before the next line overwrites the old comment; a single CR LF
        // anywhere in it is enough.
        const bool crlf = values.MemoComment.find("\r\n") != std::string::npos;
        values = form.Values();
        // The memo shows lines; a comment read with CR LF line ends keeps them.
        if (crlf) {
            std::string comment;
            // toPlainText separates lines with a bare LF, so each one gets its CR here: "a\nb"
            // becomes "a\r\nb".
            for (const char c : values.MemoComment) {
                if (c == '\n') {
                    comment += '\r';
                }
                comment += c;
            }
            values.MemoComment = comment;
        }
    }
    return result;
}
