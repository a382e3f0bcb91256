/*
 * Runs the dialog for learning codes as a small state machine: OKState says what the next click on
 * OK does, and that click may move it to another state. Sending, storing and stepping to the next
 * function are the owner's work; this code picks the call and words the two message lines. A click
 * on OK doesn't close the dialog, so one run can go through several functions; Cancel ends it
 * through reject(), which also stops two of the owner's timers.
 */
#include "ircodes/ui/TfrmIRRecord.h"

#include "ircodes/ui/TfrmMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ircodes::ui {

TfrmIRRecord::TfrmIRRecord(TfrmMain& owner) : QDialog(&owner), m_owner(owner)
{
    setObjectName(QStringLiteral("frmIRRecord"));
    setWindowTitle(QStringLiteral("IR Learning"));
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("Function :"), this);
    QFont bold = label1->font();
    bold.setBold(true);
    label1->setFont(bold);
    lbFuncName = new QLabel(QStringLiteral("None"), this);
    lbFuncName->setFont(bold);
    lbFuncName->setStyleSheet(QStringLiteral("color: white; background: gray;"));
    nameRow->addWidget(label1);
    nameRow->addWidget(lbFuncName, 1);
    layout->addLayout(nameRow);
    LearnMsg = new QLabel(QStringLiteral("Waiting"), this);
    Msg2 = new QLabel(this);
    for (QLabel* line : {LearnMsg, Msg2}) {
        line->setFont(bold);
        line->setAlignment(Qt::AlignCenter);
        // The dialog is fixed at its size hint below while the texts are still short, so the width
        // for later messages is reserved here.
        line->setMinimumWidth(300);
        layout->addWidget(line);
    }
    auto* buttons = new QHBoxLayout;
    btOK = new QPushButton(QStringLiteral("&OK"), this);
    btOK->setDefault(true);
    btOK->setEnabled(false);
    btCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
    setFixedSize(sizeHint());
}

void TfrmIRRecord::SetLine(QLabel* line, const QString& text, const QColor& color)
{
    line->setText(text);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

// Leaves the style sheet alone, so the line keeps the colour it was last given.
void TfrmIRRecord::SetLine(QLabel* line, const QString& text)
{
    line->setText(text);
}

void TfrmIRRecord::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmIRRecord::FormShow()
{
    lbFuncName->setText(QString::fromStdString(m_owner.CurrentFunction().FuncName));
}

void TfrmIRRecord::done(int result)
{
    setWindowTitle(QStringLiteral("IR Learning"));
    QDialog::done(result);
}

void TfrmIRRecord::btOKClick()
{
    switch (OKState) {
        case Retry:
            m_owner.SendLearnCode();
            break;
        case Store:
            if (!m_owner.StoreLearnedCode()) {
                // OKState is left at Store here, so the next click can try to store again.
                break;
            }
            // CurFunc() counts from 0: with 3 functions, index 2 gives 3 >= 3 and the run is over.
            // A long learn ends after one code wherever it stands, so LongLearn must be read
            // before it is cleared below.
            if (m_owner.CurFunc() + 1 >= m_owner.Device().FuncCount || m_owner.LongLearn) {
                SetLine(LearnMsg, QStringLiteral(" IR Learning complete!"), Qt::black);
                SetLine(Msg2, QStringLiteral(" Press <Cancel> to quit"));
                btOK->setEnabled(false);
            } else {
                SetLine(LearnMsg, QStringLiteral("Do you want to learn next function ?"), Qt::black);
                const auto& next = m_owner.Device().Table[static_cast<std::size_t>(m_owner.CurFunc() + 1)];
                SetLine(Msg2, QStringLiteral("Next Function = < ") + QString::fromStdString(next.FuncName) +
                                  QStringLiteral(" >"));
                OKState = LearnNext;
            }
            m_owner.LongLearn = false;
            break;
        case LearnNext:
            m_owner.MoveToNextFunction();
            lbFuncName->setText(QString::fromStdString(m_owner.CurrentFunction().FuncName));
            // Set before sending, so a state that SendLearnCode() may set isn't overwritten; while
            // it is Idle, a click on OK falls to the default case.
            OKState = Idle;
            m_owner.SendLearnCode();
            break;
        case AskOverwrite:
            // Overwriting takes two clicks: this one puts the question and switches to Store, the
            // next one stores.
            if (m_owner.CurrentFunction().IRLength > 0) {
                SetLine(LearnMsg,
                        QStringLiteral("Function <") + QString::fromStdString(m_owner.CurrentFunction().FuncName) +
                            QStringLiteral(" > IR code already exist ,"),
                        Qt::red);
                SetLine(Msg2, QStringLiteral("overwrite it ?"));
                OKState = Store;
            }
            break;
        default:
            break;
    }
    m_owner.RepaintGrid();
}

void TfrmIRRecord::btCancelClick()
{
    reject();
}

void TfrmIRRecord::reject()
{
    // The timers stop first, so no tick acts on a dialog that has closed.
    m_owner.WaitTimer().stop();
    m_owner.LearnTimer().stop();
    m_owner.LongLearn = false;
    m_owner.RepaintGrid();
    QDialog::reject();
}

void TfrmIRRecord::OfferOK()
{
    // A disabled widget doesn't take the focus, so the button is enabled first.
    btOK->setEnabled(true);
    btOK->setFocus();
}

void TfrmIRRecord::LineLost(const QString& portName)
{
    // Without this a later tick could write over the message that the port is gone.
    m_owner.WaitTimer().stop();
    m_owner.LearnTimer().stop();
    SetLine(LearnMsg, portName + QStringLiteral(" Lost"), Qt::red);
    SetLine(Msg2, QStringLiteral(" Press <Cancel> to quit"));
    OKState = Idle;
    btOK->setEnabled(false);
}

}  // namespace ircodes::ui
