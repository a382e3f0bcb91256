/*
 * Drives the two lock-group dialogs without showing them: the tests call the button handlers
 * directly and then compare the list rows, the dialog result and the lock's own state. Message
 * boxes are answered by a script, which a test fills before the call that brings up the box and
 * reads afterwards. The name prompt is replaced where a rename or an add is tested, so no modal
 * loop runs.
 */
#include "pages/ui/BtnLockDialog.h"
#include "pages/ui/BtnLockNameDialog.h"

#include "pages/model/PageStrings.h"
#include "platform/ui/StringTable.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/MessageBoxScript.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace pages::ui {
namespace {

// Keeps the last group name the lock sent, so a test can see that a rename reaches the buttons in
// the group.
class Member : public pages::model::ILockGroupMember {
public:
    void SetMutualLockGroupName(const std::string& name) override { group = name; }
    std::string group;
};

class BtnLockDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Widgets cannot be created without an application object. A fatal failure here makes
        // gtest skip the test body.
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        pages::model::AddPageModelStrings(platform::ui::AppStrings());
    }

    static std::vector<std::string> Rows(const QListWidget* list)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list->count(); ++i) {
            rows.push_back(list->item(i)->text().toStdString());
        }
        return rows;
    }

    static void Select(QListWidget* list, const QString& text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        // A failed ASSERT leaves only this function, not the test that called it. It also requires
        // the helper to return void.
        ASSERT_EQ(found.size(), 1);
        // In the list's default single-selection mode this selects the row as well as making it
        // current, and the dialog's Selected() needs both.
        list->setCurrentItem(found.front());
    }

    // gtest makes a new fixture for each test, so groups changed in one test do not reach the
    // next. The dialogs are locals of the test body and go before this lock does.
    pages::model::GUIbtnlock lock;
    testsupport::MessageBoxScript boxes;
};

TEST_F(BtnLockDialogTest, OpensWithTheDefaultGroups)
{
    BtnLockDialog dialog(lock);
    EXPECT_EQ(dialog.windowTitle(), "Button group lock");
    EXPECT_EQ(Rows(dialog.GroupList()), (std::vector<std::string>{"Group1", "Group2", "Group3", "Group4"}));
    std::vector<std::string> captions;
    // Children come back in the order they were created, so this checks the order of the buttons
    // too. The trailing spaces belong to the captions.
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        captions.push_back(button->text().toStdString());
    }
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Add", "Modify ", "Delete ", "Remove All", "Select Group ", "Close "}));
}

TEST_F(BtnLockDialogTest, RenameThroughThePromptRefillsTheList)
{
    Member member;
    // The groups must exist before a member can join "Group2". The dialog's constructor calls
    // OpenDialog again, and the member must survive that for the last check below.
    lock.OpenDialog();
    lock.AddButton("Group2", &member);
    BtnLockDialog dialog(lock);
    std::vector<std::string> startTexts;
    dialog.SetNamePrompt([&](const std::string& start) {
        startTexts.push_back(start);
        return std::optional<std::string>("Lobby");
    });
    Select(dialog.GroupList(), "Group2");
    dialog.OnModify();
    EXPECT_EQ(startTexts, (std::vector<std::string>{"Group2"}));
    // "Group2" was second and "Lobby" is last: a renamed group does not keep its place, and the
    // rows follow the lock's order.
    EXPECT_EQ(Rows(dialog.GroupList()), (std::vector<std::string>{"Group1", "Group3", "Group4", "Lobby"}));
    EXPECT_EQ(member.group, "Lobby");

    boxes.Answer(platform::ui::IdOk);
    // The replaced prompt returns "Lobby" without the name dialog and its AcceptGroupName check,
    // so the refusal has to come from the lock's OnAdd.
    dialog.OnAdd();  // "Lobby" again: refused by the set
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Can not repeat the former group name");
    EXPECT_EQ(Rows(dialog.GroupList()).size(), 4u);
}

TEST_F(BtnLockDialogTest, WithoutSelectionTheButtonsAskForOne)
{
    BtnLockDialog dialog(lock);
    dialog.GroupList()->setCurrentItem(nullptr);
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk, platform::ui::IdOk});
    dialog.OnModify();
    dialog.OnDelete();
    dialog.OnSelectGroup();
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[0].text, "Please choose a item to modify");
    EXPECT_EQ(boxes.Calls()[1].text, "Please choose a item to delete");
    EXPECT_EQ(boxes.Calls()[2].text, "Please select a set of group name");
    // Rejected is also the result a new dialog starts with, so this shows that accept() was not
    // called, not that the dialog was closed.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(lock.GetCurrentGroup(), "");
}

TEST_F(BtnLockDialogTest, SelectingEndsWithTheCurrentGroup)
{
    BtnLockDialog dialog(lock);
    Select(dialog.GroupList(), "Group3");
    dialog.OnSelectGroup();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(lock.GetCurrentGroup(), "Group3");
}

TEST_F(BtnLockDialogTest, DeleteAndRemoveAll)
{
    BtnLockDialog dialog(lock);
    Select(dialog.GroupList(), "Group1");
    dialog.OnDelete();
    EXPECT_EQ(Rows(dialog.GroupList()), (std::vector<std::string>{"Group2", "Group3", "Group4"}));
    // The answer is queued after OnDelete, so it is there for Remove All alone.
    boxes.Answer(platform::ui::IdOk);
    dialog.OnRemoveAll();
    EXPECT_TRUE(Rows(dialog.GroupList()).empty());
}

TEST_F(BtnLockDialogTest, NameDialogStaysOpenForEmptyOrKnownNames)
{
    // Without this the lock would not yet know "Group1", and the first OK could not be refused as
    // a repeat.
    lock.OpenDialog();
    BtnLockNameDialog dialog(lock, "Group1");
    EXPECT_EQ(dialog.windowTitle(), "Button mutual lock ");
    EXPECT_EQ(dialog.NameEdit()->text(), "Group1");

    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk});
    dialog.OnOk();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(boxes.Calls().back().text, "Please do not input the same group name");
    dialog.NameEdit()->clear();
    dialog.OnOk();
    EXPECT_EQ(boxes.Calls().back().text, "The group name can not be emty");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // The escapes are UTF-8 bytes outside ASCII. They must come back from Name() unchanged after
    // the trip through QString.
    dialog.NameEdit()->setText(QString::fromUtf8("\xE5\xA4\xA7\xE5\x8E\x85"));
    dialog.OnOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Name(), "\xE5\xA4\xA7\xE5\x8E\x85");
}

}  // namespace
}  // namespace pages::ui
