#pragma once

// The "Import IR" window over the import's model (TImportIRForm): the folder edit with its
// chooser, OK to import, the list of imported files, and the wait window while files are copied.

#include "workbench/config/IRImport.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TWaitForm;

class TImportIRWindow final : public QDialog {
    Q_OBJECT

public:
    explicit TImportIRWindow(QWidget* owner, TImportIRForm::FolderChooser chooser = {});
    ~TImportIRWindow() override;

    // Makes the window, shows it modally and frees it.
    static int Execute(QWidget* owner);

    void Button1Click();
    void BtnOkClick();

    TImportIRForm& Model() { return m_Model; }
    // The wait window while it is shown; null otherwise.
    TWaitForm* WaitForm() const { return m_pWaitForm.get(); }
    // How many times the wait window was shown.
    int WaitShownCount() const { return m_WaitShown; }

    QLabel* Label1 = nullptr;
    QLineEdit* LblDir = nullptr;
    QPushButton* Button1 = nullptr;
    QListWidget* ListBox = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    void Importing(bool busy);
    void MessageBoxShown(bool shown);

    TImportIRForm m_Model;
    std::unique_ptr<TWaitForm> m_pWaitForm;
    int m_WaitShown = 0;
};
