#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The suffix dialog: an edit and two buttons without handlers; closed by its window button.
class TAddSuffixForm final : public QDialog {
    Q_OBJECT

public:
    explicit TAddSuffixForm(QWidget* owner);

    QLineEdit* EdtStr = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
};
