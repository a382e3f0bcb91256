#pragma once

// The dialogs around projects and pages: New Project (name, folder, panel size), New Form
// (the name of a new page) and the page selection list.

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace platform::ini {
class IniFile;
}

namespace pages::designer {

// Why a project name cannot be used, or empty when it can: it must stay one folder inside
// the chosen path.
std::string ProjectNameProblem(const std::string& name);

// The folder New Project offers when none was chosen before: "Temp project/" in the user's
// data folder; empty when the system names no such folder.
std::string DefaultProjectFolder();

class CNewProjectDlg : public QDialog {
    Q_OBJECT
public:
    // ini: the settings file with [Path] ProjectPath.
    explicit CNewProjectDlg(platform::ini::IniFile& ini, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_nameEdit; }
    QLineEdit* PathEdit() const { return m_pathEdit; }
    QComboBox* SizeList() const { return m_sizeList; }
    QRadioButton* DefaultButton() const { return m_default; }
    QRadioButton* CustomButton() const { return m_custom; }
    QLineEdit* WidthEdit() const { return m_widthEdit; }
    QLineEdit* HeightEdit() const { return m_heightEdit; }

    // OK: checks the entries, makes the project folder and sets the screen size; true (and the
    // dialog accepted) when the project was made, false (a message said why) otherwise.
    bool OnOK();

    // After OK: the name and the path (ending in "/"); the project folder is path + name + "/".
    std::string m_strProjectName;
    std::string m_strProjectPath;

private:
    void UpdateMode();

    platform::ini::IniFile& m_ini;
    QLineEdit* m_nameEdit;
    QLineEdit* m_pathEdit;
    QComboBox* m_sizeList;
    QRadioButton* m_default;
    QRadioButton* m_custom;
    QLineEdit* m_widthEdit;
    QLineEdit* m_heightEdit;
    int m_sizeIndex = 16;
};

// "New Form": the page name.
class CNewPage : public QDialog {
    Q_OBJECT
public:
    CNewPage(const std::string& proposal, QWidget* parent = nullptr);
    QLineEdit* NameEdit() const { return m_nameEdit; }
    bool OnOK();
    std::string m_name;

private:
    std::string m_proposal;
    QLineEdit* m_nameEdit;
};

// The page selection list: the chosen text after OK.
class CPropSelDlg : public QDialog {
    Q_OBJECT
public:
    CPropSelDlg(const std::vector<std::string>& items, QWidget* parent = nullptr);
    QListWidget* List() const { return m_list; }
    void OnOK();
    std::string m_chosen;

private:
    QListWidget* m_list;
};

// The New Form dialog run modally; the name, or nullopt when cancelled.
std::optional<std::string> RunNewPageDialog(QWidget* parent, const std::string& proposal);

}  // namespace pages::designer
