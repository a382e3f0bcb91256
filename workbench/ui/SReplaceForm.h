#pragma once

// Replaces a text in the signal names and parameter values of one symbol: in all of its inputs,
// outputs and parameters by kind, or only in the fields selected in its detail window. Every
// change goes through ApplySignalName or ApplyParameterText, with their checks and warnings.
// Made on first use and kept for the run; each opening hands it the symbol.

#include <QDialog>

#include <string>

class CLogicModule_T;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TSReplaceForm final : public QDialog {
    Q_OBJECT

public:
    TSReplaceForm(QWidget* owner, CLogicModule_T* symbol);
    ~TSReplaceForm() override;

    // The one dialog of the run (made on first use, owned by the owner), now for the symbol,
    // shown modally.
    static int Execute(QWidget* owner, CLogicModule_T* symbol);

    void FormCreate();
    void RdiApplytoClick();
    void btnOkClick();
    void btnCancelClick();

    QLineEdit* edtOldStr = nullptr;
    QLineEdit* edtNewStr = nullptr;
    QButtonGroup* RdiApplyto = nullptr;
    QGroupBox* grpSets = nullptr;
    QCheckBox* chkInputs = nullptr;
    QCheckBox* chkOutPuts = nullptr;
    QCheckBox* chkParamenters = nullptr;
    QCheckBox* chkComments = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    CLogicModule_T* m_pSymbol = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The search and replace dialog once made; null before and after it goes.
extern TSReplaceForm* SReplaceForm;
