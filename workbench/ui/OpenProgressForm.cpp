/*
 * Shows how far the opening of a project has come, as a phase text, a symbol count and a bar.
 * ShowProgress turns one progress record into all three, taking the two texts from static helpers
 * that keep no state. Painting adds the texts then on show to a record, which lasts until a File
 * phase is shown again.
 */
#include "workbench/ui/OpenProgressForm.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

// The window hints leave a title bar without the usual close button.
TOpenProgressForm::TOpenProgressForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("OpenProgressForm"));
    setWindowTitle(QStringLiteral("Opening Project"));
    setMinimumWidth(380);
    Phase = new QLabel(this);
    Phase->setObjectName(QStringLiteral("Phase"));
    Count = new QLabel(this);
    Count->setObjectName(QStringLiteral("Count"));
    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Phase);
    layout->addWidget(Count);
    layout->addWidget(Bar);
}

QString TOpenProgressForm::PhaseText(const TReadProgress& progress)
{
    switch (progress.Phase) {
        case TReadProgress::TPhase::File:
            return QStringLiteral("Reading the project file...");
        case TReadProgress::TPhase::System:
            return QStringLiteral("Making the system: host, cards and network objects...");
        case TReadProgress::TPhase::Program:
            return QStringLiteral("Making the program symbols...");
        case TReadProgress::TPhase::Views:
            return QStringLiteral("Showing the program...");
        case TReadProgress::TPhase::Ended:
            break;
    }
    return QString();
}

// A count is given in the Program and Views phases when the total is positive: 1234 of 5678 reads
// "1,234 of 5,678 program symbols", whatever the system's locale.
QString TOpenProgressForm::CountText(const TReadProgress& progress)
{
    if (progress.Total <= 0 ||
        (progress.Phase != TReadProgress::TPhase::Program && progress.Phase != TReadProgress::TPhase::Views)) {
        return QString();
    }
    const QLocale english(QLocale::English);
    return QStringLiteral("%1 of %2 program symbols")
        .arg(english.toString(progress.Done), english.toString(progress.Total));
}

void TOpenProgressForm::ShowProgress(const TReadProgress& progress)
{
    if (progress.Phase == TReadProgress::TPhase::File) {
        m_Painted.clear();
    }
    Phase->setText(PhaseText(progress));
    Count->setText(CountText(progress));
    if (progress.Phase == TReadProgress::TPhase::Program || progress.Phase == TReadProgress::TPhase::Views) {
        // A range of 0 to 0 would turn the bar into a busy indicator, so its end is at least 1. A
        // total of zero shows a full bar. The bar ignores values outside its range, so 7 done of 5
        // is set as 5.
        Bar->setRange(0, std::max(progress.Total, 1));
        Bar->setValue(progress.Total > 0 ? std::min(progress.Done, progress.Total) : 1);
    } else {
        // No count to show: the bar waits at its start.
        Bar->setRange(0, 1);
        Bar->setValue(0);
    }
}

void TOpenProgressForm::paintEvent(QPaintEvent* event)
{
    m_Painted.append(Phase->text() + QStringLiteral(" | ") + Count->text());
    QDialog::paintEvent(event);
}
