#pragma once

// The wait window of the infrared import, the about box and the suffix dialog.

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Shown while the infrared import copies its files: a busy indicator, on top, no window buttons.
class TWaitForm final : public QDialog {
    Q_OBJECT

public:
    explicit TWaitForm(QWidget* owner);

    QLabel* Label1 = nullptr;
    QProgressBar* Animate = nullptr;
};

// Quendral's name and version, closed by OK or the window button.
class TAboutForm final : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kVersion = "1.0";

    explicit TAboutForm(QWidget* owner);

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QPushButton* OKButton = nullptr;
};

// The suffix dialog: an edit and two buttons without handlers; closed by its window button.
class TAddSuffixForm final : public QDialog {
    Q_OBJECT

public:
    explicit TAddSuffixForm(QWidget* owner);

    QLineEdit* EdtStr = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
};
