#pragma once

// The about box: the program's name, a notice, "Version :" and the version of the settings
// file in control 1048.

#include <QDialog>

#include <string>

class QLabel;

namespace pages::designer {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    CAboutDlg(const std::string& version, bool chinese, QWidget* parent = nullptr);
    // The text of control 1048.
    QString VersionText() const;

private:
    QLabel* m_version = nullptr;
};

}  // namespace pages::designer
