#pragma once

// The preferences dialog: folders, signal suffixes, prompts and the automatic backup. The
// options object fills it, shows it and reads it back on OK through TQtPrefereDialog, the main
// window's PrefereDialog. Its "General" page has no tab and cannot be reached, but its controls
// are filled and read back all the same; the dialog opens on "Autosave".

#include "workbench/config/MainFormDialogs.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QButtonGroup;

class TPrefereForm final : public QDialog {
    Q_OBJECT

public:
    // Asks the user for a folder (title string 141); nothing when cancelled.
    using FolderChooser = std::function<std::optional<std::string>(const QString& title)>;

    explicit TPrefereForm(QWidget* owner);

    // The folder picker of the three Browse buttons (the platform's folder dialog unless replaced).
    void SetFolderChooser(FolderChooser chooser);

    void SetValues(const TPrefereFormValues& values);
    TPrefereFormValues Values() const;

    void BtnDefProgramClick();
    void BtnUserModuleClick();
    void BtnUserClick();
    void ChkAutoSaveClick();

    QTabWidget* PageControl = nullptr;
    QWidget* TabGeneral = nullptr;
    QWidget* TabDir = nullptr;
    QWidget* TabAutosave = nullptr;

    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* ChkPromptOver = nullptr;
    QCheckBox* ChkDispSign = nullptr;
    QCheckBox* ChkPrintCovePage = nullptr;
    QButtonGroup* RDCompileSave = nullptr;
    QCheckBox* ChkWorkspaceEnable = nullptr;
    QLineEdit* ChkWorkspaceSize = nullptr;
    std::array<QLineEdit*, 5> LblEdtSuffix{};

    QLineEdit* LblDefPro = nullptr;
    QPushButton* BtnDefProgram = nullptr;
    QLineEdit* LBlEdtModulePath = nullptr;
    QPushButton* BtnUserModule = nullptr;
    QLineEdit* LBlEdtUserPath = nullptr;
    QPushButton* BtnUser = nullptr;

    QCheckBox* ChkAutoSave = nullptr;
    QSpinBox* SpinNum = nullptr;
    QLabel* Label3 = nullptr;
    QButtonGroup* RGBackup = nullptr;

    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    void Browse(QLineEdit* edit);

    FolderChooser m_Chooser;
};

// The preferences dialog the options object opens: a TPrefereForm, modal through the main window.
class TQtPrefereDialog final : public TPrefereDialog {
public:
    explicit TQtPrefereDialog(QWidget* owner) : m_pOwner(owner) {}
    int ShowModal(TPrefereFormValues& values) override;

private:
    QWidget* m_pOwner;
};
