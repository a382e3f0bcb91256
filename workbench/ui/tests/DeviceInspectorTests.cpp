// The device inspector: its rows as the main window defines them, picks applied at once to the
// selected device object, and an edit still pending when the selection moves.

#include "SystemViewFixture.h"

#include "platform/ui/InspectorView.h"
#include "platform/ui/InspectorViewModel.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CNetObject.h"
#include "workbench/ui/SystemPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>

namespace uitest {
namespace {

using platform::ui::InspectorRow;
using Strings = std::vector<std::string>;

class DeviceInspectorTest : public SystemViewTest {
protected:
    // Opens the value editor of the row as entering the cell does.
    QWidget* OpenEditor(const InspectorRow* row)
    {
        platform::ui::InspectorView& view = *form->dxInspectorView;
        const QModelIndex index = view.IndexOf(row, platform::ui::InspectorViewModel::ValueColumn);
        view.setCurrentIndex(index);
        // Making the cell current may already have opened its editor, and a repeated call finds it
        // open. edit() is called only when no widget sits in the cell, so the function can also be
        // used to ask whether an editor is still there.
        if (view.indexWidget(index) == nullptr) {
            view.edit(index);
        }
        return view.indexWidget(index);
    }

    // Shows every device row with a value, as a device's ShowProperties would.
    void ShowAllRows()
    {
        // The loop below takes the first pick item of each row, so no list may be empty. NetID
        // gets its list here; the others use the lists of the main window.
        form->dxNetID->SetPickItems({"04", "05", "06"});
        for (InspectorRow* row : {form->dxPort, form->dxBaud, form->dxData, form->dxStop, form->dxParit, form->dxComm,
                                  form->dxHW, form->dxSW, form->dxNetID, form->dxRF}) {
            row->SetVisible(true);
            // Gives every row a known start: Port A, Baud 300, Data 7, Stop 1 and so on. The
            // expected log texts in the tests build on these values.
            row->SetValue(row->PickItems().front());
        }
    }
};

TEST_F(DeviceInspectorTest, RowsCarryTheWindowsPickListsAndNameIsReadOnly)
{
    const struct {
        InspectorRow* row;
        Strings items;
    } cases[] = {
        {form->dxPort, {"A", "B", "C", "D", "E", "F", "G", "H"}},
        {form->dxBaud, {"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400"}},
        {form->dxData, {"7", "8"}},
        {form->dxStop, {"1", "2"}},
        {form->dxParit, {"N", "E", "O", "Z"}},
        {form->dxComm, {"(RS232)", "RS422", "RS485"}},
        {form->dxHW, {"(None)", "CTS", "RTS", "RTS/CTS"}},
        {form->dxSW, {"(None)", "XON", "XONR", "XONT"}},
        {form->dxRF, {"10", "20", "30", "40", "50", "60", "70", "80", "90", "A0", "B0", "C0", "E0", "F0"}},
    };
    // The lists are compared as whole vectors, so the order of the items counts too. ShowAllRows
    // and the pick test rely on it through the first and second item.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row->Caption());
        EXPECT_TRUE(c.row->HasPickList());
        EXPECT_EQ(c.row->PickItems(), c.items);
    }
    EXPECT_TRUE(form->dxNetID->HasPickList());
    EXPECT_EQ(form->dxComm->Value(), "(RS232)");
    EXPECT_EQ(form->dxHW->Value(), "(None)");
    EXPECT_TRUE(form->dxName->IsReadOnly());
    EXPECT_FALSE(form->dxName->HasPickList());
    // Nothing is selected yet: only the "Common" heading shows.
    for (int i = 0; i < form->dxInspector.Count(); ++i) {
        const InspectorRow* row = form->dxInspector.RowAt(i);
        // Compares two truth values: the row is visible exactly when it is the heading
        // dxInspectorRow15. A hidden heading fails just as a visible other row does.
        EXPECT_EQ(row->IsVisible(), row == form->dxInspectorRow15) << row->Caption();
    }
}

TEST_F(DeviceInspectorTest, EachHeadingComesBeforeTheRowsItHeads)
{
    ShowAllRows();
    // ShowAllRows shows only rows with a value, so the headings are made visible separately.
    for (InspectorRow* heading : {form->dxSerialTitle, form->dxHandTitle, form->dxNetObjectTitle, form->dxPortSet}) {
        heading->SetVisible(true);
    }
    form->dxName->SetVisible(true);
    // As the grid draws them, top to bottom.
    platform::ui::InspectorView& view = *form->dxInspectorView;
    Strings shown;
    // indexBelow steps through the rows as they are drawn and skips hidden ones; after the last
    // row it returns an invalid index, which ends the loop. The order thus comes from the grid,
    // not from the order in which the rows were shown.
    for (QModelIndex index = view.model()->index(0, 0); index.isValid(); index = view.indexBelow(index)) {
        shown.push_back(view.RowAt(index)->Caption());
    }
    EXPECT_EQ(shown, (Strings{"Common", "Name", "Port Set", "Port", "RF/IR", "Serial Settings", "Baud", "Data", "Stop",
                              "Parit", "Comm.Style:", "Handshaking", "HW", "SW", "NetObject", "NetID"}));
}

TEST_F(DeviceInspectorTest, EveryPickReachesTheSelectedObjectAtOnceAndMarksTheProjectModified)
{
    // A host must be loaded as well as an object selected, or the edit is not passed on;
    // AnEditReachesNoObjectWithoutHostOrSelection covers that side.
    LoadHost();
    RecordingDevice device("port", log);
    g_pProject->SetSelectedObject(&device);
    ShowAllRows();
    const InspectorRow* rows[] = {form->dxPort, form->dxBaud, form->dxData, form->dxStop,  form->dxParit,
                                  form->dxComm, form->dxHW,   form->dxSW,   form->dxNetID, form->dxRF};
    for (const InspectorRow* row : rows) {
        SCOPED_TRACE(row->Caption());
        // Flag and log are reset for each row, so that the checks below can only be met by this
        // row's own pick.
        g_pProject->SetModified(false);
        log.clear();
        auto* combo = qobject_cast<QComboBox*>(OpenEditor(row));
        ASSERT_NE(combo, nullptr);
        // ShowAllRows left every row on item 0, so index 1 is a real change; a combo box sends no
        // change signal when the index stays the same. Each list therefore needs at least two
        // items.
        combo->setCurrentIndex(1);
        // Applied without leaving the row: the editor is still open.
        EXPECT_NE(OpenEditor(row), nullptr);
        ASSERT_EQ(log.size(), 1u);
        // The log entry holds the applied values, each followed by a bar. For Baud the second item
        // is 600, so "600|" must occur in it.
        EXPECT_NE(log[0].find(row->PickItems()[1] + "|"), std::string::npos) << log[0];
        EXPECT_EQ(row->Value(), row->PickItems()[1]);
        EXPECT_TRUE(g_pProject->IsModified());
    }
}

TEST_F(DeviceInspectorTest, ClickingEveryRowWithoutEditingAppliesNothing)
{
    LoadHost();
    RecordingDevice device("port", log);
    g_pProject->SetSelectedObject(&device);
    ShowAllRows();
    form->dxName->SetVisible(true);
    form->dxName->SetValue("COM 2");
    // The clicks are aimed at cell rectangles, so the form needs a size and has to be shown and
    // laid out first.
    form->resize(1000, 700);
    form->ShowConfigurePage(true);
    form->show();
    QApplication::processEvents();
    // Reset only after the setup, so that what is found at the end comes from the clicks.
    g_pProject->SetModified(false);
    log.clear();

    // A press and release on each row's value, as the user clicks down the grid, then on the
    // panel's free space: editors open and close, nothing is taken back.
    platform::ui::InspectorView& view = *form->dxInspectorView;
    const auto click = [&view](QPoint point) {
        // Press and release go straight to the viewport. On release no button is held any more,
        // hence NoButton in the button state; the events are then processed so that editors can
        // open and close before the next click.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(point), view.viewport()->mapToGlobal(QPointF(point)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &event);
        }
        QApplication::processEvents();
    };
    int clicked = 0;
    for (int i = 0; i < form->dxInspector.Count(); ++i) {
        const InspectorRow* row = form->dxInspector.RowAt(i);
        if (!row->IsVisible() || row->IsCategory()) {
            continue;
        }
        SCOPED_TRACE(row->Caption());
        const QRect cell = view.visualRect(view.IndexOf(row, platform::ui::InspectorViewModel::ValueColumn));
        ASSERT_TRUE(cell.isValid());
        click(cell.center());
        // The click reached the grid: an editable row's editor is open.
        if (!row->IsReadOnly()) {
            EXPECT_NE(view.indexWidget(view.IndexOf(row, platform::ui::InspectorViewModel::ValueColumn)), nullptr);
        }
        ++clicked;
    }
    // No further row is clicked after the last one, so its editor is left by taking the focus away
    // and pressing on the panel.
    view.clearFocus();
    form->PaintBoxMouseDown(650, 200, TMouseButton::Left);
    QApplication::processEvents();

    // Name and the ten value rows make 11. Without this count the test would also pass if no row
    // had been clicked.
    EXPECT_GE(clicked, 11);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_EQ(form->dxName->Value(), "COM 2");
}

TEST_F(DeviceInspectorTest, NetIDPickedForANetworkObjectMovesItThere)
{
    CRHost_T& host = LoadHost();
    ASSERT_TRUE(g_pProject->AddNetObject(3));
    CNetObject_T* keypad = host.NetObjects()[0].get();
    ASSERT_EQ(keypad->GetNetID(), 4);
    // A press in its cell of the network area selects it and shows its rows.
    form->PaintBoxMouseDown(80, 190, TMouseButton::Left);
    ASSERT_EQ(g_pProject->GetSelectedObject(), keypad);
    ASSERT_TRUE(form->dxNetID->IsVisible());
    g_pProject->SetModified(false);

    auto* combo = qobject_cast<QComboBox*>(OpenEditor(form->dxNetID));
    ASSERT_NE(combo, nullptr);
    // The item is looked up by its text, since its position depends on the list the object offers.
    const int item = combo->findText(QStringLiteral("06"));
    ASSERT_GE(item, 0);
    combo->setCurrentIndex(item);
    // The ID goes from 4 to 6 with the pick itself; no commit and no change of row is needed.
    EXPECT_EQ(keypad->GetNetID(), 6);
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(DeviceInspectorTest, AnEditReachesNoObjectWithoutHostOrSelection)
{
    RecordingDevice device("port", log);
    g_pProject->SetSelectedObject(&device);
    ShowAllRows();
    // The first half has a selected object but no host. The edit is accepted as pending, yet
    // committing it reaches nobody and leaves the project unmodified.
    ASSERT_TRUE(form->dxInspector.SetPendingEdit(form->dxBaud, "4800"));
    form->dxInspector.CommitPendingEdit();
    EXPECT_TRUE(log.empty()) << "no host";
    EXPECT_FALSE(g_pProject->IsModified());

    LoadHost();
    // The second half turns it round: a host but no selection. The modified flag is cleared again
    // so that only the commit can set it.
    g_pProject->SetSelectedObject(nullptr);
    g_pProject->SetModified(false);
    form->dxBaud->SetVisible(true);
    ASSERT_TRUE(form->dxInspector.SetPendingEdit(form->dxBaud, "9600"));
    form->dxInspector.CommitPendingEdit();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(g_pProject->IsModified());
}

TEST_F(DeviceInspectorTest, PressOnTheSystemPanelAppliesThePendingEditToItsOwnerFirst)
{
    CRHost_T& host = LoadHost();
    RecordingDevice device("port", log);
    g_pProject->SetSelectedObject(&device);
    ShowAllRows();
    // Chosen in the row's editor, not yet confirmed.
    ASSERT_TRUE(form->dxInspector.SetPendingEdit(form->dxBaud, "4800"));
    // Cleared after the edit was made pending, so the flag checked below must come from applying
    // it.
    g_pProject->SetModified(false);

    // A press on the host picture selects the host.
    form->PaintBoxMouseDown(100, 60, TMouseButton::Left);
    ASSERT_EQ(log.size(), 1u);
    // rfind with position 0 tests for a prefix. Port is still A from ShowAllRows and Baud is 4800
    // instead of 300, so the old object received the edit.
    EXPECT_EQ(log[0].rfind("port applies A|4800|", 0), 0u) << log[0];
    EXPECT_EQ(g_pProject->GetSelectedObject(), &host);
    EXPECT_FALSE(form->dxInspector.HasPendingEdit());
    EXPECT_TRUE(g_pProject->IsModified());
    // The name is unchanged: the edit did not end up in the newly selected host.
    EXPECT_EQ(host.GetDeviceName(), "Host A");
}

TEST_F(DeviceInspectorTest, SystemTreeDoubleClickSelectsTheNodesObjectAfterApplyingThePendingEdit)
{
    LoadHost();
    RecordingDevice first("first", log);
    RecordingDevice second("second", log);
    platform::ui::TreeNode* node = form->SysTree.AddChild(nullptr, "Second");
    SetNodeObject(node, &second);
    g_pProject->SetSelectedObject(&first);
    ShowAllRows();
    ASSERT_TRUE(form->dxInspector.SetPendingEdit(form->dxStop, "2"));

    form->SysTreeDblClick(node);
    // The order of the two entries is the point: the pending Stop value 2 goes to the first
    // object, and only then does the second show its rows. With the selection moved first, the
    // value would reach the wrong object.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("first applies A|300|7|2|", 0), 0u) << log[0];
    EXPECT_EQ(log[1], "second shows");
    EXPECT_EQ(g_pProject->GetSelectedObject(), &second);

    // A node without an object does nothing.
    log.clear();
    // Neither a node without an object nor a null node may disturb the selection, so the second
    // object stays selected and nothing is logged.
    form->SysTreeDblClick(form->SysTree.AddChild(nullptr, "Blank"));
    form->SysTreeDblClick(nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(g_pProject->GetSelectedObject(), &second);
}

}  // namespace
}  // namespace uitest
