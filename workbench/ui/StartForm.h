#pragma once

// The start dialog: a new program, an existing program, an infrared import, or leaving Quendral.
// Its opener makes, shows and frees it each time.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TStartForm final : public QDialog {
    Q_OBJECT

public:
    explicit TStartForm(QWidget* owner);

    // Makes the dialog, shows it modally and frees it.
    static int Execute(QWidget* owner);

    void FormShow();
    void ChkShowClick();
    void BtnNewClick();
    void BtnOpenClick();
    void BtnImportClick();
    // Ends Quendral: a quit request (StartQuitRequested) and the main window closed from the
    // event loop, never from inside the command that opened this dialog.
    void BtnExitClick();

    QLabel* Panel1 = nullptr;
    QPushButton* BtnHelp = nullptr;
    QPushButton* BtnNew = nullptr;
    QPushButton* BtnOpen = nullptr;
    QPushButton* BtnImport = nullptr;
    QPushButton* BtnExit = nullptr;
    QCheckBox* ChkShow = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// Exit was chosen in the start dialog: start-up does not enter the event loop.
bool StartQuitRequested();
void ResetStartQuitRequest();
