/*
 * Builds the window that lists the lock groups and turns its buttons into calls on the GUIbtnlock
 * it was given. A handler reads the selected row, passes it to the lock, with m_prompt where a
 * name is needed, and then rebuilds the rows from the lock. The rows are thus only a copy of the
 * lock's state. The lock is held by reference and must outlive the window.
 */
#include "pages/ui/BtnLockDialog.h"

#include "pages/ui/BtnLockNameDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pages::ui {

BtnLockDialog::BtnLockDialog(pages::model::GUIbtnlock& lock, QWidget* parent)
    : QDialog(parent), m_lock(lock), m_list(new QListWidget(this))
{
    setWindowTitle("Button group lock");
    setObjectName("BtnLockDialog");
    m_list->setObjectName("GroupList");
    m_prompt = [this](const std::string& startText) { return RunNameDialog(startText); };

    auto* manager = new QGroupBox("Group manager ", this);
    auto* managerLayout = new QVBoxLayout(manager);
    managerLayout->addWidget(m_list);

    auto* operation = new QGroupBox("Operation ", this);
    auto* operationLayout = new QVBoxLayout(operation);
    auto addButton = [&](const char* caption, void (BtnLockDialog::*handler)()) {
        auto* button = new QPushButton(caption, operation);
        operationLayout->addWidget(button);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    addButton("Add", &BtnLockDialog::OnAdd);
    addButton("Modify ", &BtnLockDialog::OnModify);
    addButton("Delete ", &BtnLockDialog::OnDelete);
    addButton("Remove All", &BtnLockDialog::OnRemoveAll);
    addButton("Select Group ", &BtnLockDialog::OnSelectGroup)->setDefault(true);
    auto* close = new QPushButton("Close ", operation);
    operationLayout->addWidget(close);
    operationLayout->addStretch(1);
    // Close rejects, so an Accepted result comes only from OnSelectGroup.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(manager, 1);
    layout->addWidget(operation);

    // OpenDialog has to run before the first fill, because the rows show whatever groups the lock
    // has by then.
    m_lock.OpenDialog();
    RefillList();
}

std::optional<std::string> BtnLockDialog::RunNameDialog(const std::string& startText)
{
    BtnLockNameDialog dialog(m_lock, startText, this);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Name();
}

std::optional<std::string> BtnLockDialog::Selected() const
{
    // Qt keeps the current row and the selected row apart: keyboard focus can make a row current
    // without highlighting it. Both are checked, so a button never acts on a row the user did not
    // pick.
    const QListWidgetItem* item = m_list->currentItem();
    if (item == nullptr || !item->isSelected()) {
        return std::nullopt;
    }
    return item->text().toStdString();
}

void BtnLockDialog::RefillList()
{
    m_list->clear();
    for (const std::string& name : m_lock.GetGroupNames()) {
        m_list->addItem(QString::fromStdString(name));
    }
}

void BtnLockDialog::OnAdd()
{
    m_lock.OnAdd(m_prompt);
    RefillList();
}

void BtnLockDialog::OnModify()
{
    const std::optional<std::string> selected = Selected();
    m_lock.OnModify(selected, m_prompt);
    // Without a selection the lock only asks for one, so the rows still stand. Refilling would
    // also drop the current row, since clear() deletes the items.
    if (selected) {
        RefillList();
    }
}

void BtnLockDialog::OnDelete()
{
    const std::optional<std::string> selected = Selected();
    m_lock.OnDelete(selected);
    if (selected) {
        RefillList();
    }
}

void BtnLockDialog::OnRemoveAll()
{
    m_lock.OnRemoveAll();
    RefillList();
}

void BtnLockDialog::OnSelectGroup()
{
    if (m_lock.OnSelectGroup(Selected())) {
        accept();
    }
}

}  // namespace pages::ui
