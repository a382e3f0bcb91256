#pragma once

// The progress window of a project file that takes long to open: what is being read, how many of
// the file's program symbols are read, and a bar. The main window shows it once an open has taken
// about a second and paints it between the steps of the reading.

#include "workbench/config/ModelListener.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QProgressBar;

class TOpenProgressForm final : public QDialog {
    Q_OBJECT

public:
    explicit TOpenProgressForm(QWidget* owner);

    // The texts and the bar show the reading's progress; a new reading starts the paint record
    // over (File).
    void ShowProgress(const TReadProgress& progress);
    // The texts of a phase and its count.
    static QString PhaseText(const TReadProgress& progress);
    static QString CountText(const TReadProgress& progress);

    // What the window showed each time it was painted during the reading that ran last: the phase
    // and the count, "phase | count".
    const QStringList& PaintedTexts() const { return m_Painted; }

    QLabel* Phase = nullptr;
    QLabel* Count = nullptr;
    QProgressBar* Bar = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_Painted;
};
