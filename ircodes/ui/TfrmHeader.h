#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ircodes::ui {

class TfrmMain;

// The header dialog: edits the device's names and comment; completes or drops a new file.
class TfrmHeader : public QDialog {
public:
    explicit TfrmHeader(TfrmMain& owner);

    QLabel* lbFileName = nullptr;
    QLabel* lbCrDate = nullptr;
    QLabel* lbLastModify = nullptr;
    QLineEdit* edMfgName = nullptr;
    QLineEdit* edDeviceName = nullptr;
    QLineEdit* edModel = nullptr;
    QPlainTextEdit* meCommon = nullptr;

    void FormShow();
    void btOKClick();
    void btCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TfrmMain& m_owner;
};

// The detail dialog: adds a function (AddMode) or renames the current one and shows its code.
class TfrmIRDetail : public QDialog {
public:
    explicit TfrmIRDetail(TfrmMain& owner);

    bool AddMode = false;
    // In edit mode, the function the dialog was opened on: OK renames that one, wherever the
    // current row has gone meanwhile.
    int FuncIndex = 0;
    // The device (TfrmMain::DeviceSerial) the dialog was opened on: OK adds to or renames in that
    // one only.
    unsigned Device = 0;
    QLabel* lbIndex = nullptr;
    QLineEdit* edFuncName = nullptr;
    QLineEdit* edLength = nullptr;
    QLineEdit* edVCode = nullptr;
    QPlainTextEdit* mmIRData = nullptr;

    void FormShow();
    void btOKClick();
    // The dialog's function moved to `index` (a move or a removal in the table).
    void FollowFunction(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TfrmMain& m_owner;
};

// The about box.
class TfrmAbout : public QDialog {
public:
    explicit TfrmAbout(QWidget* parent);
    QLabel* VersionLine = nullptr;
};

}  // namespace ircodes::ui
