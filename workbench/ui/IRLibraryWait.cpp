/*
 * Waits for a lock without blocking the event loop: a timer calls the given function again and
 * again until it returns true, which closes the dialog as accepted. IRLibraryWaiter wraps this in
 * a callable that returns true for accepted and false for any other end.
 */
#include "workbench/ui/IRLibraryWait.h"

#include "workbench/ui/DialogSupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// How often the window looks whether the lock has become free.
constexpr int kTryIntervalMs = 200;

// The busy pointer over the whole program while it lives.
class TBusyPointer {
public:
    // Override cursors form a stack, so each set needs exactly one restore; a copy would restore
    // twice, hence no copying.
    TBusyPointer() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    TBusyPointer(const TBusyPointer&) = delete;
    TBusyPointer& operator=(const TBusyPointer&) = delete;
    ~TBusyPointer() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TIRLibraryWaitForm::TIRLibraryWaitForm(QWidget* owner, const std::string& holder, std::function<bool()> tryTake)
    : QDialog(owner), m_TryTake(std::move(tryTake))
{
    setObjectName(QStringLiteral("IRLibraryWaitForm"));
    setWindowTitle(QStringLiteral("IR Library"));
    Label1 = new QLabel(
        ToQ("Waiting for " + holder + ", which is changing the IR library.\nThe change goes on as soon as it is done."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Animate = new QProgressBar(this);
    Animate->setObjectName(QStringLiteral("Animate"));
    Animate->setRange(0, 0);  // running, without an end
    Animate->setTextVisible(false);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Animate);
    layout->addLayout(buttons);
    FitDialogToTexts(*this, QSize(360, 0), QSize(420, 120));
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_Timer = new QTimer(this);
    m_Timer->setInterval(kTryIntervalMs);
    connect(m_Timer, &QTimer::timeout, this, [this] {
        // The first try comes one interval after the window is made. With an empty function
        // nothing is tried, and only the user can end the wait.
        if (m_TryTake && m_TryTake()) {
            // Stopped before closing, so that no later tick takes the lock a second time.
            m_Timer->stop();
            accept();
        }
    });
    m_Timer->start();
}

TIRLibraryLockWaiter IRLibraryWaiter(QWidget* owner)
{
    // The callable may be kept longer than the owner lives; the guarded pointer then turns null
    // and the window opens without a parent.
    QPointer<QWidget> parent(owner);
    return [parent](const std::string& holder, const std::function<bool()>& tryTake) {
        // Declared before the form, so the pointer is restored after the form has gone.
        const TBusyPointer busy;
        TIRLibraryWaitForm form(parent.data(), holder, tryTake);
        return RunDialogModal(form) == QDialog::Accepted;
    };
}
