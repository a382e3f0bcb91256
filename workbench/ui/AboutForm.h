#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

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
