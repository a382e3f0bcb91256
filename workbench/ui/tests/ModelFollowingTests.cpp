// The main window follows the model's notifications as they come, and its idle pass sets only the
// edit commands' enabling.

#include "UiTestFixture.h"
#include "workbench/config/ModelListener.h"
#include "workbench/symbols/CClipboard.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace uitest {
namespace {

const char* const kProjectCommands[] = {"HeaderForm", "mConfigureSystem", "mProgramsystem", "mCompileForm", "mSaveAS"};

std::vector<std::string> MenuTexts(const QMenu& menu)
{
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions()) {
        texts.push_back(action->text().toStdString());
    }
    return texts;
}

// The enabled state of every named action but the ones left out.
std::map<std::string, bool> ActionStates(const TMainForm& form, const std::vector<std::string>& leftOut)
{
    std::map<std::string, bool> states;
    for (const QAction* action : form.findChildren<QAction*>()) {
        const std::string name = action->objectName().toStdString();
        if (!name.empty() && std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end()) {
            states[name] = action->isEnabled();
        }
    }
    return states;
}

TEST_F(MainWindowTest, WindowFollowsEachNotificationWithoutAnIdlePass)
{
    MakeWindow();
    const std::string path = WriteProjectFile("a.QVZ", "A");
    OpenProject(path);
    EXPECT_EQ(Title(), "Quendral Builder - " + path);
    for (const char* command : kProjectCommands) {
        EXPECT_TRUE(Enabled(command)) << command;
    }

    g_pProject->SetModified(true);
    EXPECT_TRUE(Enabled("mSave"));
    g_pProject->SetModified(false);
    EXPECT_FALSE(Enabled("mSave"));

    g_pProject->SetFileName("/plant/b&c.QVZ");
    EXPECT_EQ(Title(), "Quendral Builder - /plant/b&c.QVZ");

    ModelEvents().AutoSaveChanged(true, 3);
    EXPECT_TRUE(form->AutoSaveQtTimer.isActive());
    EXPECT_EQ(form->AutoSaveQtTimer.interval(), 180000);
    ModelEvents().AutoSaveChanged(false, 3);
    EXPECT_FALSE(form->AutoSaveQtTimer.isActive());

    ModelEvents().RecentFileListed("/plant/r.QVZ");
    ASSERT_FALSE(MenuTexts(*form->RecentFilesMenu).empty());
    EXPECT_EQ(MenuTexts(*form->RecentFilesMenu).back(), "/plant/r.QVZ");
    EXPECT_TRUE(form->RecentFilesMenu->isEnabled());

    // The project goes: no name, no project commands, and its file joins the recent files.
    delete g_pProject;
    g_pProject = nullptr;
    EXPECT_EQ(Title(), "Quendral Builder - No Name");
    for (const char* command : kProjectCommands) {
        EXPECT_FALSE(Enabled(command)) << command;
    }
    EXPECT_FALSE(Enabled("mSave"));
    EXPECT_EQ(MenuTexts(*form->RecentFilesMenu).back(), "/plant/b&&c.QVZ");
}

TEST_F(MainWindowTest, IdlePassSetsOnlyTheEditCommands)
{
    MakeWindow();
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    const std::vector<std::string> editCommands{"mCut", "mCopy", "mPaste", "HeaderForm"};
    const std::map<std::string, bool> before = ActionStates(*form, editCommands);
    const std::string title = Title();
    const std::vector<std::string> recent = MenuTexts(*form->RecentFilesMenu);
    const std::string panel = form->StatusPanels[0]->text().toStdString();
    ASSERT_FALSE(form->AutoSaveQtTimer.isActive());

    // The window's model changes behind its back, without a notification.
    form->mSave.Enabled = true;
    form->mCompileForm.Enabled = false;
    form->mConfigureSystem.Enabled = false;
    form->Caption = "Changed";
    form->RecentFiles.push_back({"/x.QVZ", "/x.QVZ"});
    form->AutoSaveTimer.Enabled = true;
    form->AutoSaveTimer.Interval = 6000;
    form->StatusBar.Panels[0] = "hint";
    // ... and so does what the edit commands depend on.
    g_pClipboard->Kind = CClipboard_T::KindSymbol;
    form->Action("mPaste")->setEnabled(false);
    form->Action("HeaderForm")->setEnabled(false);

    form->ApplicationIdle();
    EXPECT_TRUE(Enabled("mPaste"));
    EXPECT_TRUE(Enabled("HeaderForm"));
    EXPECT_EQ(ActionStates(*form, editCommands), before);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(MenuTexts(*form->RecentFilesMenu), recent);
    EXPECT_EQ(form->StatusPanels[0]->text().toStdString(), panel);
    EXPECT_FALSE(form->AutoSaveQtTimer.isActive());

    // Showing the model brings them in line.
    form->SyncWithModel();
    EXPECT_TRUE(Enabled("mSave"));
    EXPECT_FALSE(Enabled("mCompileForm"));
    EXPECT_EQ(MenuTexts(*form->RecentFilesMenu).back(), "/x.QVZ");
    EXPECT_EQ(form->StatusPanels[0]->text().toStdString(), "hint");
    EXPECT_TRUE(form->AutoSaveQtTimer.isActive());
}

}  // namespace
}  // namespace uitest
