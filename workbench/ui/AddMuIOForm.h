#pragma once

// Asks how many inputs, outputs or parameters to insert at the current position of a symbol. Its
// opener frees it when it closes; the global AddMuIOForm then goes back to null.

#include <QDialog>

class CLogicModule_T;
class QLabel;
class QPushButton;
class QSpinBox;

class TAddMuIOForm final : public QDialog {
    Q_OBJECT

public:
    TAddMuIOForm(QWidget* owner, CLogicModule_T* symbol);
    ~TAddMuIOForm() override;

    // Makes the dialog (the global AddMuIOForm), shows it modally and frees it.
    static int Execute(QWidget* owner, CLogicModule_T* symbol);

    // A number of at least 1 is inserted into the symbol; the dialog closes in every case.
    void btnOkClick();
    void btnCancelClick();

    QLabel* Label1 = nullptr;
    QSpinBox* edtNumber = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    CLogicModule_T* m_pSymbol = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The insert dialog while it is open; null otherwise.
extern TAddMuIOForm* AddMuIOForm;
