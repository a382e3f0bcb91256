// The one road from the model to the windows: what a project and the options tell their listeners,
// and how the main window's model follows.

#include "workbench/config/ModelListener.h"

#include "workbench/config/CProject.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/symbols/QuendralStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingListener final : public TModelListener {
public:
    void ProjectModifiedChanged(bool modified) override { Told.push_back(modified ? "modified" : "saved"); }
    void ProjectAboutToClose() override { Told.push_back("closing"); }
    void ProjectClosed(const std::string& fileName) override { Told.push_back("closed " + fileName); }
    void RecentFileListed(const std::string& path) override { Told.push_back("recent " + path); }
    void AutoSaveChanged(bool autoSave, int period) override
    {
        Told.push_back("autosave " + std::to_string(autoSave) + " " + std::to_string(period));
    }

    std::vector<std::string> Told;
};

class ModelListenerTest : public ::testing::Test {
protected:
    void SetUp() override { LoadQuendralStrings(); }
};

TEST_F(ModelListenerTest, ProjectTellsItsModifiedMarkAndItsClosingInOrder)
{
    RecordingListener listener;
    platform::ui::Subscription subscription = ModelEvents().Subscribe(listener);
    {
        CProject_T project;
        project.SetModified(true);
        project.SetModified(false);
        project.SetFileName("/plant/p.QVZ");
    }
    EXPECT_EQ(listener.Told, (std::vector<std::string>{"modified", "saved", "closing", "closed /plant/p.QVZ"}));
}

TEST_F(ModelListenerTest, AListenerWhoseSubscriptionWentIsToldNothing)
{
    RecordingListener kept;
    RecordingListener gone;
    platform::ui::Subscription keptSubscription = ModelEvents().Subscribe(kept);
    {
        platform::ui::Subscription goneSubscription = ModelEvents().Subscribe(gone);
        ModelEvents().RecentFileListed("/a.QVZ");
    }
    ModelEvents().AutoSaveChanged(true, 5);
    EXPECT_EQ(kept.Told, (std::vector<std::string>{"recent /a.QVZ", "autosave 1 5"}));
    EXPECT_EQ(gone.Told, (std::vector<std::string>{"recent /a.QVZ"}));
}

TEST_F(ModelListenerTest, AListenerThatLeavesWhileToldStopsHearingAtOnce)
{
    // The first listener ends the second one's subscription while both are being told.
    RecordingListener second;
    platform::ui::Subscription secondSubscription;
    struct Leaver final : TModelListener {
        platform::ui::Subscription* other = nullptr;
        void ProjectAboutToClose() override { *other = platform::ui::Subscription(); }
    } first;
    first.other = &secondSubscription;
    platform::ui::Subscription firstSubscription = ModelEvents().Subscribe(first);
    secondSubscription = ModelEvents().Subscribe(second);
    ModelEvents().ProjectAboutToClose();
    EXPECT_TRUE(second.Told.empty());
}

TEST_F(ModelListenerTest, MainFormModelFollowsTheModel)
{
    TMainFormModel form;
    {
        CProject_T project;
        project.SetModified(true);
        EXPECT_TRUE(form.mSave.Enabled);
        project.SetModified(false);
        EXPECT_FALSE(form.mSave.Enabled);
        project.SetFileName("/plant/p&q.QVZ");
    }
    ASSERT_EQ(form.RecentFiles.size(), 1u);
    EXPECT_EQ(form.RecentFiles[0].Path, "/plant/p&q.QVZ");

    {
        CProject_T neverSaved;
    }
    EXPECT_EQ(form.RecentFiles.size(), 1u) << "a project without a file is no recent file";

    ModelEvents().AutoSaveChanged(true, 2);
    EXPECT_TRUE(form.AutoSaveTimer.Enabled);
    EXPECT_EQ(form.AutoSaveTimer.Interval, 12000);
}

}  // namespace
