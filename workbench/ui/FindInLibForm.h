#pragma once

// The search form of the symbol library: its controls only; nothing searches or fills the list.
// It opens and closes with its window controls.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

class TFindInLibForm final : public QDialog {
    Q_OBJECT

public:
    explicit TFindInLibForm(QWidget* owner);

    QLineEdit* EdtName = nullptr;
    QPushButton* BtnSearch = nullptr;
    QPushButton* Button1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
};
