/*
 * Connects the import dialog's widgets to its model, which does the importing. Each button handler
 * copies the directory text into the model, calls it and copies the result back into the widgets.
 * While the model runs it calls back into the window: Importing makes and frees the wait window,
 * and MessageBoxShown hides it while a message box is up.
 */
#include "workbench/ui/ImportIRWindow.h"

#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/IRLibraryWait.h"
#include "workbench/ui/WaitForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TImportIRForm::FolderChooser PlatformFolderChooser(QWidget* parent)
{
    return [parent](const std::string& title) -> std::optional<std::string> {
        const QString folder = QFileDialog::getExistingDirectory(parent, ToQ(title));
        // A cancelled chooser gives an empty string, which is turned into "no folder" for the
        // model.
        if (folder.isEmpty()) {
            return std::nullopt;
        }
        return FromQ(folder);
    };
}

}  // namespace

// An empty `chooser` means the platform's folder dialog. Passing `this` so early works because the
// pointer is only stored until the user opens the chooser.
TImportIRWindow::TImportIRWindow(QWidget* owner, TImportIRForm::FolderChooser chooser)
    : QDialog(owner), m_Model(chooser ? std::move(chooser) : PlatformFolderChooser(this))
{
    setObjectName(QStringLiteral("ImportIRForm"));
    setWindowTitle(QStringLiteral("Import IR"));
    resize(420, 320);
    auto* header = new QFrame(this);
    header->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel(QStringLiteral("Tip\uFF1AImport User IR Module  Into  System Device Library"), header);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->addWidget(Label1);

    auto* dirLabel = new QLabel(QStringLiteral("Directory:"), this);
    LblDir = new QLineEdit(this);
    LblDir->setObjectName(QStringLiteral("LblDir"));
    dirLabel->setBuddy(LblDir);
    Button1 = new QPushButton(QStringLiteral("..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Close"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    // Keeps Enter in the directory edit from pressing a button, and so from starting an import.
    for (QPushButton* button : {Button1, BtnOk, BtnCancel}) {
        button->setAutoDefault(false);
    }
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(LblDir, 1);
    dirRow->addWidget(Button1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(dirLabel);
    layout->addLayout(dirRow);
    layout->addWidget(ListBox, 1);
    layout->addLayout(buttons);

    m_Model.OnImporting = [this](bool busy) { Importing(busy); };
    m_Model.OnMessageBox = [this](bool shown) { MessageBoxShown(shown); };
    // The lock's wait window opens above this window, not above the owner.
    m_Model.OnLockBusy = IRLibraryWaiter(this);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where TWaitForm is a complete type, as the unique_ptr needs it to delete the wait
// window; the header only declares it.
TImportIRWindow::~TImportIRWindow() = default;

// OK imports but leaves the window open, so the call returns only once the user closes it.
int TImportIRWindow::Execute(QWidget* owner)
{
    TImportIRWindow window(owner);
    return RunDialogModal(window);
}

void TImportIRWindow::Button1Click()
{
    // The user may have typed a path, so the model gets the current text before it opens the
    // chooser.
    m_Model.LblDir = FromQ(LblDir->text());
    m_Model.Button1Click();
    LblDir->setText(ToQ(m_Model.LblDir));
}

void TImportIRWindow::BtnOkClick()
{
    m_Model.LblDir = FromQ(LblDir->text());
    // Cleared first, so that paths of an earlier import don't stay listed during this one.
    ListBox->clear();
    m_Model.BtnOkClick();
    for (const std::string& path : m_Model.ListBox) {
        ListBox->addItem(ToQ(path));
    }
}

void TImportIRWindow::Importing(bool busy)
{
    if (busy) {
        m_pWaitForm = std::make_unique<TWaitForm>(this);
        m_pWaitForm->show();
        // Counts wait windows made; being shown again after a message box doesn't add to it.
        ++m_WaitShown;
        // Shown and painted before the copying keeps the program busy.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        m_pWaitForm.reset();
    }
}

void TImportIRWindow::MessageBoxShown(bool shown)
{
    // The wait window stays on top of every window: a box opened while it shows would be
    // covered by it, so it steps aside while the box is up.
    if (m_pWaitForm == nullptr) {
        // A box that opens outside the copying finds no wait window to hide.
        return;
    }
    if (shown) {
        m_pWaitForm->hide();
    } else {
        m_pWaitForm->show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}
