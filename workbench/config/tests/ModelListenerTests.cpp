// The one road from the model to the windows: what a project and the options tell their listeners,
// and how the main window's model follows.

#include "workbench/config/ModelListener.h"

#include "workbench/config/CBase.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/DeviceRows.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/TErrors.h"
#include "workbench/symbols/QuendralStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the model tells its listeners as lines of text, so that a test can compare a whole
// sequence, order included, in one check. Projects, the error list and hosts send through the
// shared ModelEvents(), and a listener hears them only while its Subscription lives. The tests
// therefore declare the listener before its subscription, so that the subscription ends first.
// Inner scopes matter as well: a project tells its closing when it is destroyed. TMainFormModel
// follows the same events without the tests subscribing it.
class RecordingListener final : public TModelListener {
public:
    void ProjectModifiedChanged(bool modified) override { Told.push_back(modified ? "modified" : "saved"); }
    void ProjectAboutToClose() override { Told.push_back("closing"); }
    void ProjectClosed(const std::string& fileName) override { Told.push_back("closed " + fileName); }
    void RecentFileListed(const std::string& path) override { Told.push_back("recent " + path); }
    void AutoSaveChanged(bool autoSave, int period) override
    {
        // The bool goes through to_string as a number, so auto-save on with period 5 reads
        // "autosave 1 5".
        Told.push_back("autosave " + std::to_string(autoSave) + " " + std::to_string(period));
    }

    std::vector<std::string> Told;
};

class ModelListenerTest : public ::testing::Test {
protected:
    void SetUp() override { LoadQuendralStrings(); }
};

// This listener does not override the opening and file name notifications, so neither appears in
// the expected list. The last two lines come from the project's destruction at the end of the
// inner scope, which is why the check stands after it.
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
        // Ends with the inner scope, between the two notifications, so `gone` hears the first and
        // misses the second while `kept` hears both.
        platform::ui::Subscription goneSubscription = ModelEvents().Subscribe(gone);
        ModelEvents().RecentFileListed("/a.QVZ");
    }
    ModelEvents().AutoSaveChanged(true, 5);
    EXPECT_EQ(kept.Told, (std::vector<std::string>{"recent /a.QVZ", "autosave 1 5"}));
    EXPECT_EQ(gone.Told, (std::vector<std::string>{"recent /a.QVZ"}));
}

// Guards the delivery loop against a subscription that ends in the middle of it: a loop over a
// list copied beforehand would still call the second listener.
TEST_F(ModelListenerTest, AListenerThatLeavesWhileToldStopsHearingAtOnce)
{
    // The first listener ends the second one's subscription while both are being told.
    RecordingListener second;
    platform::ui::Subscription secondSubscription;
    struct Leaver final : TModelListener {
        platform::ui::Subscription* other = nullptr;
        // Assigning an empty Subscription ends the one held before, here from inside the
        // notification itself.
        void ProjectAboutToClose() override { *other = platform::ui::Subscription(); }
    } first;
    first.other = &secondSubscription;
    platform::ui::Subscription firstSubscription = ModelEvents().Subscribe(first);
    // The order of subscribing matters: `first` has to be told before `second`, or `second` would
    // have recorded "closing" before its subscription ended.
    secondSubscription = ModelEvents().Subscribe(second);
    ModelEvents().ProjectAboutToClose();
    EXPECT_TRUE(second.Told.empty());
}

// The form model has to exist before the project, because it learns the state only from what is
// told while it is there.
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
    // The file is listed when the project closes, not when it gets its name, so the check follows
    // the scope. The "&" in the path is kept as it is.
    ASSERT_EQ(form.RecentFiles.size(), 1u);
    EXPECT_EQ(form.RecentFiles[0].Path, "/plant/p&q.QVZ");

    {
        CProject_T neverSaved;
    }
    EXPECT_EQ(form.RecentFiles.size(), 1u) << "a project without a file is no recent file";

    ModelEvents().AutoSaveChanged(true, 2);
    EXPECT_TRUE(form.AutoSaveTimer.Enabled);
    // The period is multiplied by 60000 for the timer: 2 * 60000 = 120000.
    EXPECT_EQ(form.AutoSaveTimer.Interval, 120000);
}

// Tells every notification, each as one line.
class FullListener final : public TModelListener {
public:
    void ProjectOpened() override { Told.push_back("opened"); }
    void ProjectFileNameChanged(const std::string& fileName) override { Told.push_back("file " + fileName); }
    void ProjectModifiedChanged(bool modified) override { Told.push_back(modified ? "modified" : "saved"); }
    void ProjectAboutToClose() override { Told.push_back("closing"); }
    void ProjectClosed(const std::string& fileName) override { Told.push_back("closed " + fileName); }
    void CompilingChanged(bool compiling) override { Told.push_back(compiling ? "compiling" : "compiled"); }
    void ErrorListChanged(const std::vector<TErrors*>& records) override
    {
        // Only the length of the list is noted, so "errors 2" means two records in all, not two
        // new ones.
        Told.push_back("errors " + std::to_string(records.size()));
    }
    void SelectedObjectLeaving(bool applyPendingEdit) override
    {
        Told.push_back(applyPendingEdit ? "leaving, apply" : "leaving, drop");
    }
    void SelectedObjectChanged(CBase_T* object) override
    {
        Told.push_back(object != nullptr ? "selected" : "selected none");
    }
    void DeviceRowsChanged(const TDeviceRowChanges& changes) override
    {
        const TDeviceRowChange& name = changes.Row(TDeviceRow::Name);
        // Only the name row is noted. A change that says nothing about its visibility reads as
        // "shown", because an unset value falls back to true; a value is added only when the
        // change carries one.
        Told.push_back("rows: name " + std::string(name.Visible.value_or(true) ? "shown" : "hidden") +
                       (name.Value.has_value() ? " " + *name.Value : std::string()));
    }

    std::vector<std::string> Told;
};

// Adds nothing to its base, so the recorded lines come from the selection itself and not from a
// device showing its own rows.
class PlainDevice final : public CBase_T {
public:
    PlainDevice() = default;
};

// The listener subscribes before the project is built, so "opened" is heard. The project is still
// modified when it goes, and closing tells no "saved".
TEST_F(ModelListenerTest, ProjectTellsItsOpeningAndEachNewFileNameOnce)
{
    FullListener listener;
    platform::ui::Subscription subscription = ModelEvents().Subscribe(listener);
    {
        CProject_T project;
        project.SetFileName("/plant/a.QVZ");
        project.SetFileName("/plant/a.QVZ");  // no change: nothing told
        project.SetFileName("/plant/b.QVZ");
        project.SetModified(true);
    }
    // Closing drops a pending device edit and hides the device rows before the project is closed.
    EXPECT_EQ(listener.Told,
              (std::vector<std::string>{"opened", "file /plant/a.QVZ", "file /plant/b.QVZ", "modified", "closing",
                                        "leaving, drop", "rows: name hidden", "closed /plant/b.QVZ"}));
}

// The listener subscribes after the project is built, so "opened" is not in the list. The first
// selection has no "leaving" because nothing was selected before it; moving on to another object
// tells the old one's leaving, with its edit applied, before the new one is told.
TEST_F(ModelListenerTest, SelectionTellsLeavingAndChangeOncePerChange)
{
    CProject_T project;
    PlainDevice first;
    PlainDevice second;
    FullListener listener;
    platform::ui::Subscription subscription = ModelEvents().Subscribe(listener);

    project.SetSelectedObject(&first);
    project.SetSelectedObject(&first);  // the same object again: nothing told
    project.SetSelectedObject(&second);
    project.SetSelectedObject(nullptr);
    EXPECT_EQ(listener.Told, (std::vector<std::string>{"selected", "leaving, apply", "selected", "leaving, apply",
                                                       "rows: name hidden", "selected none"}));

    // Clearing the project drops a pending edit instead of applying it.
    project.SetSelectedObject(&first);
    // Drops the "selected" just told, so that index 0 below is the first thing Clear tells.
    listener.Told.clear();
    project.Clear();
    // Has to be an ASSERT, since the next lines index the list. Clear may tell more than these
    // two, and only the first two are fixed here.
    ASSERT_GE(listener.Told.size(), 2u);
    EXPECT_EQ(listener.Told[0], "leaving, drop");
    EXPECT_EQ(listener.Told[1], "selected none");
    EXPECT_EQ(project.GetSelectedObject(), nullptr);
}

// A change is told with the whole list as it then stands: adding one record twice gives 1 and then
// 2, and clearing gives 0. Clearing an empty list or adding an empty one is no change and stays
// silent.
TEST_F(ModelListenerTest, ErrorListTellsEachChangeOnceAndNothingForNoChange)
{
    CProjectMgr_T manager;
    FullListener listener;
    platform::ui::Subscription subscription = ModelEvents().Subscribe(listener);

    manager.ClearErrors();  // already empty
    manager.AddErrors({});  // nothing added
    EXPECT_TRUE(listener.Told.empty());

    auto* first = new TErrors;
    first->Set(5000, nullptr, nullptr, -1);
    auto* second = new TErrors;
    second->Set(7000, nullptr, nullptr, -1);
    manager.AddErrors({first});
    manager.AddErrors({second});
    // Records are kept in the order they were added, and the list holds the very pointers handed
    // in.
    EXPECT_EQ(manager.m_ErrorList, (std::vector<TErrors*>{first, second}));
    manager.ClearErrors();
    EXPECT_TRUE(manager.m_ErrorList.empty());
    EXPECT_EQ(listener.Told, (std::vector<std::string>{"errors 1", "errors 2", "errors 0"}));
}

TEST_F(ModelListenerTest, MainFormModelKeepsWhatTheModelToldLast)
{
    TMainFormModel form;
    EXPECT_FALSE(form.ProjectOpen());
    {
        CProject_T project;
        EXPECT_TRUE(form.ProjectOpen());
        EXPECT_EQ(form.ProjectFileName(), "");
        project.SetFileName("/plant/p.QVZ");
        EXPECT_EQ(form.ProjectFileName(), "/plant/p.QVZ");

        // The device goes out of scope before the project does, so the selection is cleared by the
        // end of this block and no pointer to it stays behind.
        PlainDevice device;
        project.SetSelectedObject(&device);
        EXPECT_EQ(form.SelectedObject(), &device);
        project.SetSelectedObject(nullptr);
        EXPECT_EQ(form.SelectedObject(), nullptr);
        project.SetSelectedObject(&device);
        project.Clear();
        EXPECT_EQ(form.SelectedObject(), nullptr);
    }
    // Closing resets both the open mark and the file name, although the project had a name until
    // the end.
    EXPECT_FALSE(form.ProjectOpen());
    EXPECT_EQ(form.ProjectFileName(), "");

    // The record lives on the stack and the form keeps pointers to such records; the empty list
    // told afterwards makes it let go of this one.
    TErrors record;
    const std::vector<TErrors*> records{&record};
    ModelEvents().ErrorListChanged(records);
    EXPECT_EQ(form.ErrorList(), records);
    ModelEvents().ErrorListChanged({});
    EXPECT_TRUE(form.ErrorList().empty());

    ModelEvents().CompilingChanged(true);
    EXPECT_TRUE(form.Compiling());
    ModelEvents().CompilingChanged(false);
    EXPECT_FALSE(form.Compiling());
}

// A change carries only what was set on it, and each property of a row, such as visibility, value,
// pick list or read-only, is applied on its own. The form is given known texts first so that
// overwritten and untouched rows can be told apart.
TEST_F(ModelListenerTest, DeviceRowsShowWhatTheObjectSetsAndKeepTheRest)
{
    TMainFormModel form;
    form.dxPort->SetValue("C");
    form.dxPort->SetVisible(true);
    form.dxBaud->SetPickItems({"300", "600"});
    form.dxBaud->SetValue("600");
    // Hidden on purpose: Comm later gets a value without Show, and the row must stay hidden.
    form.dxComm->SetVisible(false);

    TDeviceRowChanges rows;
    rows.Show(TDeviceRow::Name, "Rack")
        .Hide(TDeviceRow::Name)
        .Show(TDeviceRow::Name)  // the last visibility counts; the value stays
        .SetPickItems(TDeviceRow::RF, {"10", "20"})
        .Show(TDeviceRow::RF, "20")
        .SetReadOnly(TDeviceRow::Data, true)
        .SetValue(TDeviceRow::Comm, "RS422");
    ShowDeviceRows(rows);

    EXPECT_TRUE(form.dxName->IsVisible());
    EXPECT_EQ(form.dxName->Value(), "Rack");
    EXPECT_EQ(form.dxRF->PickItems(), (std::vector<std::string>{"10", "20"}));
    EXPECT_EQ(form.dxRF->Value(), "20");
    EXPECT_TRUE(form.dxRF->IsVisible());
    EXPECT_TRUE(form.dxData->IsReadOnly());
    EXPECT_EQ(form.dxComm->Value(), "RS422");
    EXPECT_FALSE(form.dxComm->IsVisible()) << "a value alone shows no row";
    // Rows the change does not name keep what they showed.
    EXPECT_TRUE(form.dxPort->IsVisible());
    EXPECT_EQ(form.dxPort->Value(), "C");
    EXPECT_EQ(form.dxBaud->Value(), "600");
    EXPECT_EQ(form.dxBaud->PickItems(), (std::vector<std::string>{"300", "600"}));

    // Unlike the change before, this one reaches every device row, including Port and Baud, which
    // that one left alone.
    ShowDeviceRows(TDeviceRowChanges().HideAll());
    for (std::size_t i = 0; i < kDeviceRowCount; ++i) {
        const auto id = static_cast<TDeviceRow>(i);
        EXPECT_FALSE(form.DeviceRow(id)->IsVisible()) << i;
    }
    EXPECT_TRUE(form.dxInspectorRow15->IsCategory()) << "the heading row is no device row";

    // The rows' texts go back as they stand.
    form.dxName->SetValue("Hall");
    form.dxNetID->SetValue("3F");
    // All device rows are hidden at this point, so reading the values does not depend on
    // visibility. Comm still holds the "RS422" set by the change above.
    const TDeviceRowValues values = form.DeviceRowValues();
    EXPECT_EQ(values.Get(TDeviceRow::Name), "Hall");
    EXPECT_EQ(values.Get(TDeviceRow::NetID), "3F");
    EXPECT_EQ(values.Get(TDeviceRow::Comm), "RS422");
}

class BareHost final : public CRHost_T {
public:
    BareHost() = default;
};

// The reset hangs on the host's destruction: the size set here survives while the host lives and
// goes back to the form's constants when the inner scope ends.
TEST_F(ModelListenerTest, AHostThatGoesResetsTheSystemPanelAndDropsTheMenuHandlers)
{
    TMainFormModel form;
    form.PaintBox.SetSize(900, 400);
    int clicks = 0;
    for (TMenuItem& item : form.HostPopupMenu.Items) {
        // Every item gets a handler first; otherwise the check for empty handlers could pass
        // without anything having been dropped.
        item.OnClick = [&clicks](const TMenuItem&) { ++clicks; };
    }
    {
        BareHost host;
        EXPECT_EQ(form.PaintBox.Width(), 900) << "nothing changes while the host is there";
    }
    EXPECT_EQ(form.PaintBox.Width(), TMainFormModel::kPaintBoxWidth);
    EXPECT_EQ(form.PaintBox.Height(), TMainFormModel::kPaintBoxHeight);
    for (const TMenuItem& item : form.HostPopupMenu.Items) {
        EXPECT_FALSE(item.OnClick) << item.Caption;
    }
    // The handlers were removed without being run.
    EXPECT_EQ(clicks, 0);

    ModelEvents().SystemPanelScrollRange(812);
    EXPECT_EQ(form.HostPanel.HorzRange, 812);
}

// Walks all row numbers and checks that each gives a row, that no row comes twice and that none is
// the heading row. A new device row without its own inspector row fails here.
TEST_F(ModelListenerTest, DeviceRowsMapOneToOneOntoTheInspectorsDeviceRows)
{
    TMainFormModel form;
    std::vector<const platform::ui::InspectorRow*> seen;
    for (std::size_t i = 0; i < kDeviceRowCount; ++i) {
        const platform::ui::InspectorRow* row = form.DeviceRow(static_cast<TDeviceRow>(i));
        // Stops at a missing row, so no null pointer gets into the list that the uniqueness check
        // counts in.
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), row), 0) << i;
        EXPECT_NE(row, form.dxInspectorRow15) << i;
        seen.push_back(row);
    }
    // Uniqueness alone would also hold if two rows were swapped, so a few are checked by name as
    // well.
    EXPECT_EQ(form.DeviceRow(TDeviceRow::Name), form.dxName);
    EXPECT_EQ(form.DeviceRow(TDeviceRow::PortSet), form.dxPortSet);
    EXPECT_EQ(form.DeviceRow(TDeviceRow::NetObjectTitle), form.dxNetObjectTitle);
}

}  // namespace
