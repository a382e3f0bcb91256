#pragma once

// The lock-group manager ("Button group lock"): the list of groups and the buttons that add,
// rename, delete and remove all of them, and pick one as the current group. The steps
// themselves are the lock groups' own (pages::model::GUIbtnlock); this window shows the list
// and runs the name prompt.

#include "pages/model/GUIbtnlock.h"

#include <QDialog>

#include <optional>
#include <string>

class QListWidget;
class QPushButton;

namespace pages::ui {

class BtnLockDialog : public QDialog {
    Q_OBJECT

public:
    explicit BtnLockDialog(pages::model::GUIbtnlock& lock, QWidget* parent = nullptr);

    QListWidget* GroupList() const { return m_list; }
    // The name prompt; by default the modal name dialog. Tests put their own.
    void SetNamePrompt(pages::model::GUIbtnlock::NamePrompt prompt) { m_prompt = std::move(prompt); }

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnRemoveAll();
    // Ends with OK when a group is selected (it becomes the current group).
    void OnSelectGroup();

    // Fills the list with the group names in the set's order.
    void RefillList();

private:
    std::optional<std::string> Selected() const;
    std::optional<std::string> RunNameDialog(const std::string& startText);

    pages::model::GUIbtnlock& m_lock;
    pages::model::GUIbtnlock::NamePrompt m_prompt;
    QListWidget* m_list;
};

}  // namespace pages::ui
