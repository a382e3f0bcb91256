#pragma once

#include "ircodes/ui/HeldFunction.h"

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
    // The device the dialog was opened on and, in edit mode, its function: OK adds to or renames
    // in that device only, the function wherever its row has gone meanwhile.
    HeldFunction Held;
    QLabel* lbIndex = nullptr;
    QLineEdit* edFuncName = nullptr;
    QLineEdit* edLength = nullptr;
    QLineEdit* edVCode = nullptr;
    QPlainTextEdit* mmIRData = nullptr;

    void FormShow();
    void btOKClick();
    // Function `removed` of device `current` was removed (the dialog closes when it was its own),
    // or functions a and b changed places: the dialog keeps its function.
    void FollowRemove(unsigned current, int removed);
    void FollowSwap(unsigned current, int a, int b);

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
