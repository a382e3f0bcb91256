#pragma once

// The player's settings dialogs: the password check and the settings themselves (mode,
// controller address and port, panel ID, project folder). Texts are English, or Chinese
// when the system's language is Chinese.

#include <QDialog>
#include <QLineEdit>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QRadioButton;

namespace pages::player::ui {

// Whether the dialogs show their Chinese texts.
bool UseChineseTexts();

// The panel ID's edit: a typed character other than a backspace or a hexadecimal digit is
// dropped. Pasted text is not filtered (the settings' validation catches it).
class Chexedit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Asks for the password of the settings ([config] password of the ini file). A wrong one
// empties the edit and says so; tries are unlimited.
class Password : public QDialog {
    Q_OBJECT

public:
    explicit Password(QWidget* parent = nullptr);

    // OK (also Enter): closes with OK when the text equals the password exactly.
    void OnOK();
    QLineEdit* Edit() const { return m_edit; }
    QLabel* Prompt() const { return m_prompt; }

private:
    QLineEdit* m_edit;
    QLabel* m_prompt;
};

class Systemconfig : public QDialog {
    Q_OBJECT

public:
    // Copies the current settings into the controls; reports a negative mode (MK_302) and an
    // empty host (MK_300) at once.
    explicit Systemconfig(QWidget* parent = nullptr);

    // Mode buttons.
    void OnSimulationMode();
    void OnNetworkMode();
    // Chooses the project folder; refuses one without "Project.xml" and "Widget_img" (mk_114).
    void OnBrowse();
    // Takes the values over when they are valid and closes with OK.
    void OnOK();
    // Whether port, panel ID and address can be taken over.
    bool IsNetworkInputValid() const;
    // The configured project path from the dialog's folder.
    void SetConfiguredPath();

    // The folder chooser; returns the chosen folder or "" when cancelled. Tests put their own
    // in place.
    std::function<std::string()> chooseFolder;

    int GetMode() const { return m_mode; }
    const std::string& GetFolder() const { return m_folder; }
    std::array<QLineEdit*, 4> AddressFields() const { return m_address; }
    QLineEdit* PortEdit() const { return m_port; }
    Chexedit* IdEdit() const { return m_id; }
    QLineEdit* PathEdit() const { return m_path; }
    QRadioButton* SimulationButton() const { return m_simulation; }
    QRadioButton* NetworkButton() const { return m_network; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* BrowseButton() const { return m_browse; }

private:
    void ShowMode();
    bool AddressIsBlank() const;
    int AddressField(int index) const;
    std::string AddressText() const;

    int m_mode = 0;
    std::string m_host;
    int m_portValue = 0;
    std::uint8_t m_panelId = 0;
    std::string m_folder;  // ends in "/" or is empty

    QRadioButton* m_simulation;
    QRadioButton* m_network;
    std::array<QLineEdit*, 4> m_address{};
    QLineEdit* m_port;
    Chexedit* m_id;
    QLineEdit* m_path;
    QPushButton* m_browse;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// The password, then the settings: true when the settings were confirmed.
bool RunSystemconfig(QWidget* parent);

}  // namespace pages::player::ui
