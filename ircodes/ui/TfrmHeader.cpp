/*
 * Builds three dialogs over the main window and moves text between their fields and the current
 * device. The header and detail dialogs refill themselves from the owner in showEvent, so one
 * object can be shown again for whatever device is current. OK checks the input first, then passes
 * the result on and closes; a refused OK leaves the dialog open and the device as it was. The
 * header dialog also settles whether a new file is kept, while the about box shows fixed text.
 */
#include "ircodes/ui/TfrmHeader.h"

#include "ircodes/model/IRUID.h"
#include "ircodes/ui/TfrmMain.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/PlainTextBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ircodes::ui {

namespace mb = platform::ui;

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* BoldLabel(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QLatin1String(text), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// OK and Cancel at the bottom right of a dialog.
void AddButtons(QDialog* dialog, QVBoxLayout* layout, const std::function<void()>& ok,
                const std::function<void()>& cancel)
{
    auto* row = new QHBoxLayout;
    auto* btOK = new QPushButton(QStringLiteral("&OK"), dialog);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    auto* btCancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    row->addStretch();
    row->addWidget(btOK);
    row->addWidget(btCancel);
    layout->addLayout(row);
    // The dialog is the context object of both connections, so they end with it and the callbacks,
    // which capture the dialog's pointer, can't run after it is gone.
    QObject::connect(btOK, &QPushButton::clicked, dialog, ok);
    QObject::connect(btCancel, &QPushButton::clicked, dialog, cancel);
}

// Tests a trimmed copy only: "  " counts as blank, while " TV " passes and is stored by the header
// dialog with its spaces.
bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

}  // namespace

TfrmHeader::TfrmHeader(TfrmMain& owner) : QDialog(&owner), m_owner(owner)
{
    setObjectName(QStringLiteral("frmHeader"));
    setWindowTitle(QStringLiteral("IR Header detail"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lbFileName = new QLabel(QStringLiteral("Untitle.cir"), this);
    // Reads the owner's clock during construction, so the owner must have set UIDSource before it
    // creates this dialog.
    const QString today = Q(model::FormatIRDate(owner.UIDSource.Clock()));
    lbCrDate = new QLabel(today, this);
    lbLastModify = new QLabel(today, this);
    edMfgName = new QLineEdit(this);
    edDeviceName = new QLineEdit(this);
    edModel = new QLineEdit(this);
    meCommon = new platform::ui::PlainTextBox(this);
    form->addRow(BoldLabel("FileName :", this), lbFileName);
    form->addRow(BoldLabel("Created Data :", this), lbCrDate);
    form->addRow(BoldLabel("Last Modify :", this), lbLastModify);
    form->addRow(BoldLabel("Manufacturer :", this), edMfgName);
    form->addRow(BoldLabel("Device Name :", this), edDeviceName);
    form->addRow(BoldLabel("Model: :", this), edModel);
    form->addRow(BoldLabel("Common :", this), meCommon);
    layout->addLayout(form);
    AddButtons(
        this, layout, [this] { btOKClick(); }, [this] { btCancelClick(); });
}

void TfrmHeader::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmHeader::FormShow()
{
    if (m_owner.IsNewFile()) {
        m_owner.SetFileName("Untitle.cir");
    }
    const model::IRHeaderInfo& header = m_owner.Device().Header;
    lbFileName->setText(Q(m_owner.FileName()));
    lbLastModify->setText(Q(header.LastUpdate));
    edMfgName->setText(Q(header.MfgName));
    edDeviceName->setText(Q(header.DeviceName));
    edModel->setText(Q(header.Model));
    // The comment keeps its CR LF line breaks in the file; the box shows plain line breaks.
    meCommon->setPlainText(Q(header.Common).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TfrmHeader::btOKClick()
{
    // The checks run in the order of the form and stop at the first blank field, which gets the
    // focus: with Device Name and Model both blank, only Device Name is reported.
    const std::pair<QLineEdit*, const char*> checks[] = {{edMfgName, "Please input the Mfg.Name!"},
                                                         {edDeviceName, "Please input the Device Name!"},
                                                         {edModel, "Please input the Model!"}};
    for (const auto& [edit, message] : checks) {
        if (IsBlank(edit->text())) {
            mb::ShowMessageBox(message, "Error", mb::MbOk | mb::MbIconWarning);
            edit->setFocus();
            return;
        }
    }
    // Reached only when all three names have passed, so a refused OK can't leave a half-written
    // header.
    model::IRHeaderInfo& header = m_owner.MutableDevice().Header;
    header.MfgName = edMfgName->text().toStdString();
    header.DeviceName = edDeviceName->text().toStdString();
    header.Model = edModel->text().toStdString();
    header.LastUpdate = lbCrDate->text().toStdString();
    header.SaveDate = lbLastModify->text().toStdString();
    // Undoes the conversion in FormShow: "a\nb" from the box is stored as "a\r\nb". The box must
    // hold no CR of its own, or a line break would end up with two.
    header.Common = meCommon->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
    // Has to come before accept(): that call runs done(), which drops the file if IsNewFile()
    // still holds.
    m_owner.HeaderAccepted(lbLastModify->text());
    accept();
}

void TfrmHeader::btCancelClick()
{
    if (m_owner.IsNewFile()) {
        m_owner.DropNewFile();
    }
    reject();
}

void TfrmHeader::done(int result)
{
    // OK has confirmed a new file before it closes the dialog. Closed any other way (Cancel,
    // Escape, the close box) the new file has no header and is dropped: nothing is learned into
    // it or saved with the identifier of the device it replaced.
    if (m_owner.IsNewFile()) {
        m_owner.DropNewFile();
    }
    QDialog::done(result);
}

TfrmIRDetail::TfrmIRDetail(TfrmMain& owner) : QDialog(&owner), m_owner(owner)
{
    setObjectName(QStringLiteral("frmIRDetail"));
    setWindowTitle(QStringLiteral("IR Detail"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lbIndex = new QLabel(QStringLiteral("0"), this);
    edFuncName = new QLineEdit(this);
    edLength = new QLineEdit(this);
    edVCode = new QLineEdit(this);
    // Length and verify code are shown but can't be typed in or focused; the data box below is
    // read-only yet enabled, so its text can still be scrolled and selected.
    for (QLineEdit* edit : {edLength, edVCode}) {
        edit->setReadOnly(true);
        edit->setEnabled(false);
    }
    mmIRData = new QPlainTextEdit(this);
    mmIRData->setReadOnly(true);
    form->addRow(BoldLabel("Index :", this), lbIndex);
    form->addRow(BoldLabel("IR Function :", this), edFuncName);
    form->addRow(BoldLabel("Code Length :", this), edLength);
    form->addRow(BoldLabel("Verify Code :", this), edVCode);
    form->addRow(BoldLabel("IR Data :", this), mmIRData);
    layout->addLayout(form);
    AddButtons(
        this, layout, [this] { btOKClick(); }, [this] { reject(); });
}

void TfrmIRDetail::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmIRDetail::FormShow()
{
    // Remembers which function the dialog is about, so a later change of the current row doesn't
    // redirect OK. AddMode must be set before the dialog is shown, since it is read here; a
    // function still to be added has no index and gets -1.
    Held = HeldFunction{true, m_owner.DeviceSerial(), AddMode ? -1 : m_owner.CurFunc()};
    if (AddMode) {
        // The single space is trimmed away on OK, so a name left untouched is refused as empty.
        edFuncName->setText(QStringLiteral(" "));
        edLength->setText(QStringLiteral(" "));
        edVCode->setText(QStringLiteral(" "));
        mmIRData->clear();
    } else {
        const model::IRRecord& entry = m_owner.CurrentFunction();
        lbIndex->setText(QString::number(Held.func));
        edFuncName->setText(Q(entry.FuncName));
        edLength->setText(QString::number(entry.IRLength));
        edVCode->setText(Q(entry.VerifyCode));
        mmIRData->setPlainText(Q(entry.IRData));
    }
    edFuncName->setFocus();
}

void TfrmIRDetail::btOKClick()
{
    // Unlike the header dialog, this one passes on the trimmed name: " Power " becomes "Power".
    const QString name = edFuncName->text().trimmed();
    if (name.isEmpty()) {
        mb::ShowMessageBox("Function name can not empty!", "Error!", mb::MbOk | mb::MbIconWarning);
        edFuncName->setFocus();
        return;
    }
    // AddMode is passed on before it is cleared; cleared first, an addition would reach the owner
    // as a rename with index -1.
    m_owner.DetailAccepted(AddMode, name.toStdString(), Held.func, Held.device);
    AddMode = false;
    accept();
}

void TfrmIRDetail::FollowRemove(unsigned current, int removed)
{
    // A hidden dialog refills on its next show, and in AddMode there is no index to keep in step.
    if (!isVisible() || AddMode) {
        return;
    }
    Held.FollowRemove(current, removed);
    if (Held.func < 0) {
        reject();
        return;
    }
    lbIndex->setText(QString::number(Held.func));
}

void TfrmIRDetail::FollowSwap(unsigned current, int a, int b)
{
    if (!isVisible() || AddMode) {
        return;
    }
    Held.FollowSwap(current, a, b);
    lbIndex->setText(QString::number(Held.func));
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Gorvath "));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BoldLabel("Gorvath", this));
    VersionLine = new QLabel(QStringLiteral("Version 2.3    for  Linux"), this);
    layout->addWidget(VersionLine);
    auto* button = new QPushButton(QStringLiteral("OK"), this);
    button->setObjectName(QStringLiteral("Button1"));
    button->setDefault(true);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    // Taken after the last widget is added, since the size hint depends on the layout's contents;
    // the box can't be resized afterwards.
    setFixedSize(sizeHint());
}

}  // namespace ircodes::ui
