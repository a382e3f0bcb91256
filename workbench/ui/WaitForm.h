#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// Shown while the infrared import copies its files: a busy indicator, on top, no window buttons.
class TWaitForm final : public QDialog {
    Q_OBJECT

public:
    explicit TWaitForm(QWidget* owner);

    QLabel* Label1 = nullptr;
    QProgressBar* Animate = nullptr;
};
