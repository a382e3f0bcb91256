/*
 * Offers the first choices at start-up and passes them to the main window or the project manager.
 * The command handlers hide the dialog, run the command and then accept. Exit instead leaves a
 * request in a flag that outlives the dialog, read through StartQuitRequested and cleared by
 * ResetStartQuitRequest. The check box mirrors the start-up option in reverse.
 */
#include "workbench/ui/StartForm.h"

#include "workbench/config/COptionMgr.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/MainForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Kept outside the dialog because Execute destroys its form on return, and the request must still
// be readable then.
bool g_bQuitRequested = false;

}  // namespace

bool StartQuitRequested()
{
    return g_bQuitRequested;
}

void ResetStartQuitRequest()
{
    g_bQuitRequested = false;
}

TStartForm::TStartForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("StartForm"));
    setWindowTitle(QStringLiteral("StartForm"));
    resize(422, 396);
    Panel1 = new QLabel(QStringLiteral("What do you want to do?"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    QFont font = Panel1->font();
    font.setBold(true);
    font.setPixelSize(32);
    Panel1->setFont(font);
    const auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(200, 40);
        b->setAutoDefault(false);
        return b;
    };
    BtnHelp = button("BtnHelp", "Run Quendral Builder &Help");
    BtnNew = button("BtnNew", "    Create  a  &New   Program       ");
    BtnOpen = button("BtnOpen", "     &Open an Existing Program   ");
    BtnImport = button("BtnImport", "     &Import    IR    Program         ");
    BtnExit = button("BtnExit", "     &Exit Quendral Builder   ");
    ChkShow = new QCheckBox(QStringLiteral("Don't Show this at Start"), this);
    ChkShow->setObjectName(QStringLiteral("ChkShow"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    for (QPushButton* b : {BtnHelp, BtnNew, BtnOpen, BtnImport, BtnExit}) {
        layout->addWidget(b, 0, Qt::AlignHCenter);
    }
    layout->addWidget(ChkShow);
    connect(BtnNew, &QPushButton::clicked, this, [this] { BtnNewClick(); });
    connect(BtnOpen, &QPushButton::clicked, this, [this] { BtnOpenClick(); });
    connect(BtnImport, &QPushButton::clicked, this, [this] { BtnImportClick(); });
    connect(BtnExit, &QPushButton::clicked, this, [this] { BtnExitClick(); });
    // Uses clicked, which setChecked does not emit, so FormShow can set the box without writing
    // the option back.
    connect(ChkShow, &QCheckBox::clicked, this, [this] { ChkShowClick(); });
    FormShow();
}

int TStartForm::Execute(QWidget* owner)
{
    TStartForm form(owner);
    return RunDialogModal(form);
}

void TStartForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Read again at each showing, so a change of the option since construction is seen.
    FormShow();
}

// Without an option manager the box is left unticked.
void TStartForm::FormShow()
{
    // The box says "Don't Show": it is ticked while the dialog is not shown at start-up.
    ChkShow->setChecked(g_pOptionMgr != nullptr && !g_pOptionMgr->GetStartRun());
}

void TStartForm::ChkShowClick()
{
    if (g_pOptionMgr != nullptr) {
        // Ticked means "don't show", so the stored value is the opposite of the box.
        g_pOptionMgr->SetStartRun(!ChkShow->isChecked());
    }
}

void TStartForm::BtnNewClick()
{
    // Hidden first, so the dialog does not stay in front of whatever the command opens; accept
    // comes last and sets the result.
    hide();
    if (auto* form = dynamic_cast<TMainForm*>(MainForm)) {
        form->mNewExecute();
    }
    accept();
}

void TStartForm::BtnOpenClick()
{
    // Same order as in BtnNewClick. Without a main form of the expected class no command runs, but
    // the dialog still closes as accepted.
    hide();
    if (auto* form = dynamic_cast<TMainForm*>(MainForm)) {
        form->mOpenExecute();
    }
    accept();
}

void TStartForm::BtnImportClick()
{
    hide();
    // The import window is asked for by name from the project manager, not through the main form.
    if (g_pProMgr != nullptr) {
        g_pProMgr->ShowFormByName("ImportIRForm");
    }
    accept();
}

void TStartForm::BtnExitClick()
{
    // Set before reject, so whoever regains control from Execute already finds the request.
    g_bQuitRequested = true;
    reject();
    // Closing the main window frees the project manager, whose command is still running here: the
    // close waits for the event loop. At start-up there is no loop yet; main sees the request.
    if (auto* form = dynamic_cast<TMainForm*>(MainForm)) {
        // The form is also the context object of the queued call: if it is destroyed first, Qt
        // drops the call and the captured pointer is not used.
        QMetaObject::invokeMethod(
            form, [form] { form->close(); }, Qt::QueuedConnection);
    }
}
