#pragma once

// The window shown while another Quendral holds the infrared library's lock: it names that
// Quendral, shows a busy pointer and a running progress bar, takes the lock as soon as it is
// free, and its Cancel button gives up waiting.

#include "workbench/config/IRLibFiles.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TIRLibraryWaitForm final : public QDialog {
    Q_OBJECT

public:
    // `tryTake` takes the lock when it is free; the window closes (accepted) once it did.
    TIRLibraryWaitForm(QWidget* owner, const std::string& holder, std::function<bool()> tryTake);

    QLabel* Label1 = nullptr;
    QProgressBar* Animate = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    std::function<bool()> m_TryTake;
    QTimer* m_Timer = nullptr;
};

// A waiter for TIRLibraryLock that shows the window above `owner` (modally, through the main
// window's modal runner) with the busy pointer on; true once the lock was taken, false when the
// user gave up.
TIRLibraryLockWaiter IRLibraryWaiter(QWidget* owner);
