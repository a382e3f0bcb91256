/*
 * Lays the about box out as a grid in which the texts of rows 0 and 1 and the button row span both
 * columns, while row 2 pairs the version caption with its value.
 */
#include "pages/designer/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

namespace pages::designer {

CAboutDlg::CAboutDlg(const std::string& version, bool chinese, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Wispel "));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Wispel"), this), 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Touch-panel page designer"), this), 1, 0, 1, 2);
    layout->addWidget(new QLabel(chinese ? QStringLiteral("版本号：") : QStringLiteral("Version :"), this), 2, 0);
    m_version = new QLabel(QString::fromStdString(version), this);
    // VersionText reads this label back through m_version; the dialog, as Qt parent, deletes it.
    m_version->setObjectName(QStringLiteral("1048"));
    layout->addWidget(m_version, 2, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 3, 0, 1, 2);
}

QString CAboutDlg::VersionText() const
{
    return m_version->text();
}

}  // namespace pages::designer
