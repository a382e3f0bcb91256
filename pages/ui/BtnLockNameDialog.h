#pragma once

// The name prompt of the lock groups ("Button mutual lock "): one edit for a group name. OK
// keeps the dialog open while the name is empty or already a group.

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace pages::model {
class GUIbtnlock;
}

namespace pages::ui {

class BtnLockNameDialog : public QDialog {
    Q_OBJECT

public:
    BtnLockNameDialog(const pages::model::GUIbtnlock& lock, const std::string& startText, QWidget* parent = nullptr);

    // The typed name (UTF-8).
    std::string Name() const;
    QLineEdit* NameEdit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }

    // The OK button: ends with OK when the lock groups accept the typed name.
    void OnOk();

private:
    const pages::model::GUIbtnlock& m_lock;
    QLineEdit* m_edit;
    QPushButton* m_ok;
};

}  // namespace pages::ui
