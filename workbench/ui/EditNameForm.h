#pragma once

// The rename dialog: renames a placed symbol, a signal everywhere it is used, or a sub-group of
// the program. Exactly one of symbol, signal and group is set (or none, which only shows a
// warning caption). Its opener frees it when it closes; the global frmEditName then goes back to
// null.

#include <QDialog>

class CLogicModule_T;
class CSignal_T;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class InspectorRow;
class TreeNode;
}  // namespace platform::ui

class TfrmEditName final : public QDialog {
    Q_OBJECT

public:
    TfrmEditName(QWidget* owner, platform::ui::InspectorRow* groupViewNode, platform::ui::TreeNode* groupNode,
                 CSignal_T* signal, CLogicModule_T* symbol);
    ~TfrmEditName() override;

    // Makes the dialog (the global frmEditName), shows it modally and frees it.
    static int Execute(QWidget* owner, platform::ui::InspectorRow* groupViewNode, platform::ui::TreeNode* groupNode,
                       CSignal_T* signal, CLogicModule_T* symbol);

    void btnOkClick();
    void btnCancelClick();

    QLabel* Label1 = nullptr;
    QLineEdit* edtName = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    CLogicModule_T* m_pSymbol = nullptr;
    CSignal_T* m_pSignal = nullptr;
    platform::ui::TreeNode* m_pGroupNode = nullptr;
    platform::ui::InspectorRow* m_pGroupViewNode = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The signal takes the name; false (after the warning) when the name is refused.
    bool RenameSignal(const std::string& name);
};

// The rename dialog while it is open; null otherwise.
extern TfrmEditName* frmEditName;
