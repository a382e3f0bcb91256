#pragma once

// The program header dialog: system name, dealer, programmer and comment of the project. The
// project's EditHeader fills it, shows it and takes the texts back on OK through
// TQtHeaderDialog, the main window's HeaderDialog. Enter moves on to the next control (also in
// the comment memo, which so takes no line breaks from the keyboard).

#include "workbench/config/MainFormDialogs.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class THeaderForm final : public QDialog {
    Q_OBJECT

public:
    explicit THeaderForm(QWidget* owner);

    QLineEdit* LblSysName = nullptr;
    QLineEdit* LblDealer = nullptr;
    QLineEdit* LblProg = nullptr;
    QLineEdit* LblSystem = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* MemoComment = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

    void SetValues(const THeaderFormValues& values);
    THeaderFormValues Values() const;

protected:
    // FormKeyPress: Enter (character 13) acts as Tab and is swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The header dialog the project opens: a THeaderForm, modal through the main window.
class TQtHeaderDialog final : public THeaderDialog {
public:
    explicit TQtHeaderDialog(QWidget* owner) : m_pOwner(owner) {}
    int ShowModal(THeaderFormValues& values) override;

private:
    QWidget* m_pOwner;
};
