/*
 * Asks for one group name and leaves the judgement of it to the lock. OnOk passes the typed text
 * to AcceptGroupName and closes the dialog only on a yes, so a refused name stays in the edit to
 * be corrected.
 */
#include "pages/ui/BtnLockNameDialog.h"

#include "pages/model/GUIbtnlock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pages::ui {

BtnLockNameDialog::BtnLockNameDialog(const pages::model::GUIbtnlock& lock, const std::string& startText,
                                     QWidget* parent)
    : QDialog(parent), m_lock(lock), m_edit(new QLineEdit(this)), m_ok(new QPushButton("OK", this))
{
    setWindowTitle("Button mutual lock ");
    setObjectName("BtnLockNameDialog");
    m_edit->setObjectName("GroupNameEdit");
    // The start text gets no exemption from the check: opened with "Group1" while that group
    // exists, OK is refused until the text is changed.
    m_edit->setText(QString::fromStdString(startText));
    auto* cancel = new QPushButton("Cancel", this);
    m_ok->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Group name:", this));
    row->addWidget(m_edit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &BtnLockNameDialog::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::string BtnLockNameDialog::Name() const
{
    // The edit outlives the closing of the dialog, so the caller can still read the name after
    // exec() returns.
    return m_edit->text().toStdString();
}

void BtnLockNameDialog::OnOk()
{
    if (m_lock.AcceptGroupName(Name())) {
        accept();
    }
}

}  // namespace pages::ui
