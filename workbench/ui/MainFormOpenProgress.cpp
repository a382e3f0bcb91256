// The main window while a project file is read: it keeps painting between the reading's steps
// and, for an open that takes long, shows the progress window.

#include "workbench/ui/MainForm.h"

#include "workbench/ui/OpenProgressForm.h"

#include <QApplication>
#include <QEventLoop>

void TMainForm::ProjectReadProgress(const TReadProgress& progress)
{
    if (!ShowsModel()) {
        return;
    }
    if (progress.Phase == TReadProgress::TPhase::Ended) {
        if (m_OpenProgress != nullptr) {
            m_OpenProgress->hide();
        }
        m_ReadClock.invalidate();
        return;
    }
    const bool started = progress.Phase == TReadProgress::TPhase::File;
    if (started) {
        m_ReadClock.start();
        if (m_OpenProgress != nullptr) {
            m_OpenProgress->ShowProgress(progress);
        }
    }
    if (!m_ReadClock.isValid()) {
        return;
    }
    bool paintNow = started || progress.Phase != m_ReadPhase;
    m_ReadPhase = progress.Phase;
    if (m_ReadClock.elapsed() >= m_OpenProgressDelay) {
        if (m_OpenProgress == nullptr) {
            m_OpenProgress = new TOpenProgressForm(this);
        }
        m_OpenProgress->ShowProgress(progress);
        if (!m_OpenProgress->isVisible()) {
            m_OpenProgress->show();
            paintNow = true;
        }
    }
    const qint64 now = m_ReadClock.elapsed();
    if (!paintNow && now - m_ReadPaintedAt < m_ReadPaintEvery) {
        return;
    }
    m_ReadPaintedAt = now;
    if (m_OpenProgress != nullptr && m_OpenProgress->isVisible()) {
        m_OpenProgress->repaint();
    }
    // Between two steps the model is whole: the window takes its expose and paint events (the
    // views hold nothing the reading removes), but no input, so nothing can change the project
    // while it is read.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
