/*
 * Exercises the inspector's row tree without any view: where rows are inserted, how they are
 * found, what listeners are told, and how a typed value waits as a pending edit until it is
 * committed. An edit goes through SetPendingEdit, which may refuse it, and then CommitPendingEdit,
 * which first applies the value to the row and then calls the edited handler. Each test builds its
 * own Inspector and uses the row pointers it hands out, which are good only until the row is
 * deleted or the inspector cleared.
 */
#include "platform/ui/InspectorRows.h"

#include "platform/ui/tests/TreeMirror.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui {
namespace {

using treetest::TreeMirror;

// Reads the top level in display order, so one comparison checks both which rows exist and where
// they stand.
std::vector<std::string> TopCaptions(const Inspector& inspector)
{
    std::vector<std::string> captions;
    for (int i = 0; i < inspector.TopLevelCount(); ++i) {
        captions.push_back(inspector.TopLevel(i)->Caption());
    }
    return captions;
}

// Records what a listener hears, in order. It copies the captions instead of keeping row pointers,
// because a row reported as about to be removed is gone by the time the test looks at the log.
class RemovalLog : public InspectorListener {
public:
    void NodeAboutToBeRemoved(InspectorRow& row) override { removed.push_back(row.Caption()); }
    void NodeChanged(InspectorRow& row) override { changed.push_back(row.Caption()); }
    std::vector<std::string> removed;
    std::vector<std::string> changed;
};

TEST(InspectorTest, TopRowsGoBeforeTheGivenRowOrLast)
{
    Inspector inspector;
    InspectorRow* first = inspector.AddRow(nullptr, "Ostrabel Modules");
    InspectorRow* signalList = inspector.InsertTopRow(nullptr, "Signal List");
    InspectorRow* logic = inspector.InsertTopRow(signalList, "Logic");
    // A null row means last, any other row means directly before it. Signal List goes last, Logic
    // before it, and this row before Logic, which gives the order expected below.
    inspector.InsertTopRow(logic, "NetWork Modules");
    EXPECT_EQ(TopCaptions(inspector),
              (std::vector<std::string>{"Ostrabel Modules", "NetWork Modules", "Logic", "Signal List"}));

    inspector.InsertTopRow(first, "new first");
    EXPECT_EQ(inspector.RowAt(0)->Caption(), "new first");
    EXPECT_EQ(inspector.RowAt(1), first);

    // RowAt counts depth first, with children directly after their parent. The rows are now "new
    // first", Ostrabel Modules, "0", "1", NetWork Modules and so on, so the card is at 3 and the
    // next top row at 4.
    inspector.AddRow(first, "0");
    InspectorRow* card = inspector.AddRow(first, "1");
    EXPECT_EQ(card->Index(), 1);
    EXPECT_EQ(card->Parent(), first);
    EXPECT_EQ(inspector.RowAt(3), card);
    EXPECT_EQ(inspector.RowAt(4)->Caption(), "NetWork Modules");
    // Count includes rows at every depth, so it is also the first index past the end, which gives
    // null and not a row.
    EXPECT_EQ(inspector.RowAt(inspector.Count()), nullptr);
}

TEST(InspectorTest, NewRowsAreVisibleEditableTextRows)
{
    Inspector inspector;
    InspectorRow* row = inspector.AddRow(nullptr, "In1");
    EXPECT_TRUE(row->IsVisible());
    EXPECT_FALSE(row->IsReadOnly());
    EXPECT_FALSE(row->IsCategory());
    EXPECT_FALSE(row->HasPickList());
    EXPECT_EQ(row->Value(), "");
    EXPECT_EQ(row->Name(), "");
}

TEST(InspectorTest, DeleteTellsOfEveryRowWithItsChildren)
{
    Inspector inspector;
    InspectorRow* symbol = inspector.AddRow(nullptr, "1:Timer");
    InspectorRow* inputs = inspector.AddRow(symbol, "Inputs");
    inspector.AddRow(inputs, "In1");
    inspector.AddRow(inputs, "In2");
    inspector.AddRow(symbol, "Outputs");
    inspector.AddRow(nullptr, "Signal List");

    RemovalLog log;
    // The log is declared before the subscription, so it is destroyed after it and outlives the
    // time in which it can be called.
    Subscription sub = inspector.Subscribe(log);
    inspector.Delete(symbol);

    // Removal is told from the bottom up, last child first and the deleted row itself at the end.
    // A listener therefore never hears of a parent's removal while rows below it are still to be
    // reported.
    EXPECT_EQ(log.removed, (std::vector<std::string>{"Outputs", "In2", "In1", "Inputs", "1:Timer"}));
    EXPECT_EQ(inspector.Count(), 1);
    EXPECT_EQ(TopCaptions(inspector), (std::vector<std::string>{"Signal List"}));
}

TEST(InspectorTest, NamedRowsAreFoundByName)
{
    Inspector inspector;
    InspectorRow* common = inspector.AddNamedRow(nullptr, "dxInspectorRow15", "Common");
    InspectorRow* name = inspector.AddNamedRow(common, "dxName", "Name");
    InspectorRow* serial = inspector.AddNamedRow(nullptr, "dxSerialTitle", "Serial Settings");
    InspectorRow* baud = inspector.AddNamedRow(serial, "dxBaud", "Baud");
    inspector.AddRow(serial, "unnamed");

    EXPECT_EQ(inspector.FindByName("dxName"), name);
    EXPECT_EQ(inspector.FindByName("dxBaud"), baud);
    EXPECT_EQ(inspector.FindByName("dxSerialTitle"), serial);
    EXPECT_EQ(inspector.FindByName("dxPort"), nullptr);
    // The row added without a name has an empty one, but an empty search text must not find it.
    EXPECT_EQ(inspector.FindByName(""), nullptr);
    EXPECT_EQ(baud->Name(), "dxBaud");
    EXPECT_EQ(baud->Caption(), "Baud");
}

TEST(InspectorTest, PickListCanBeReplacedSearchedAndShortened)
{
    Inspector inspector;
    InspectorRow* rf = inspector.AddRow(nullptr, "RF/IR");
    rf->SetPickItems({"10", "20", "A0", "B0"});
    EXPECT_TRUE(rf->HasPickList());

    struct Lookup {
        const char* text;
        int index;
    };
    // The lookup ignores case, so "a0" finds "A0" at 2. A text that is not in the list, the empty
    // one included, gives -1.
    for (const Lookup& l : std::vector<Lookup>{{"10", 0}, {"A0", 2}, {"a0", 2}, {"b0", 3}, {"C0", -1}, {"", -1}}) {
        SCOPED_TRACE(l.text);
        EXPECT_EQ(rf->PickIndexOf(l.text), l.index);
    }

    // The chosen index follows its item: "B0" is at 3, and once "20" is deleted in front of it the
    // index has to become 2.
    rf->SetPickItemIndex(3);
    EXPECT_TRUE(rf->DeletePickItem(rf->PickIndexOf("20")));
    EXPECT_EQ(rf->PickItems(), (std::vector<std::string>{"10", "A0", "B0"}));
    EXPECT_EQ(rf->PickItemIndex(), 2);  // still "B0"
    // Deleting the chosen item itself leaves nothing chosen, so the index does not slide to a
    // neighbour.
    EXPECT_TRUE(rf->DeletePickItem(2));
    EXPECT_EQ(rf->PickItemIndex(), -1);
    EXPECT_FALSE(rf->DeletePickItem(-1));
    EXPECT_FALSE(rf->DeletePickItem(2));
    EXPECT_EQ(rf->PickItems(), (std::vector<std::string>{"10", "A0"}));

    // An index past the end clears the choice. Replacing the whole list clears it too, even though
    // index 1 would also exist in the new list.
    rf->SetPickItemIndex(5);
    EXPECT_EQ(rf->PickItemIndex(), -1);
    rf->SetPickItemIndex(1);
    rf->SetPickItems({"04", "05"});
    EXPECT_EQ(rf->PickItemIndex(), -1);
    EXPECT_EQ(rf->PickItems(), (std::vector<std::string>{"04", "05"}));

    // An empty list is still a pick list: the row stays of that kind and only has nothing to
    // offer.
    rf->SetPickItems({});
    EXPECT_TRUE(rf->HasPickList());
    EXPECT_EQ(rf->PickIndexOf("04"), -1);
}

TEST(InspectorTest, RowChangesAreTold)
{
    Inspector inspector;
    InspectorRow* row = inspector.AddRow(nullptr, "Baud");
    RemovalLog log;
    Subscription sub = inspector.Subscribe(log);

    row->SetValue("9600");
    // Setting the text the row already has is no change and tells nobody, so the eight calls here
    // give seven entries.
    row->SetValue("9600");
    row->SetVisible(false);
    row->SetReadOnly(true);
    row->SetCategory(true);
    row->SetPickItems({"300"});
    row->DeletePickItem(0);
    // The listener is called after the change, so this entry already carries the new caption
    // "Rate".
    row->SetCaption("Rate");

    EXPECT_EQ(log.changed, (std::vector<std::string>{"Baud", "Baud", "Baud", "Baud", "Baud", "Baud", "Rate"}));
}

// Counts the calls of the edited handler and keeps what the last one saw. The test passes it
// through a lambda that holds a reference, so the counts land in this object however the inspector
// stores the handler.
class EditCounter {
public:
    void operator()(InspectorRow& row)
    {
        ++calls;
        lastRow = &row;
        lastValue = row.Value();
    }
    int calls = 0;
    InspectorRow* lastRow = nullptr;
    std::string lastValue;
};

TEST(InspectorTest, PendingEditIsCommittedOnce)
{
    Inspector inspector;
    InspectorRow* row = inspector.AddRow(nullptr, "In1");
    EditCounter counter;
    inspector.SetEditedHandler([&counter](InspectorRow& r) { counter(r); });

    EXPECT_FALSE(inspector.CommitPendingEdit());
    ASSERT_TRUE(inspector.SetPendingEdit(row, "Light1"));
    EXPECT_TRUE(inspector.HasPendingEdit());
    EXPECT_EQ(row->Value(), "");  // not applied before the commit

    EXPECT_TRUE(inspector.CommitPendingEdit());
    EXPECT_FALSE(inspector.CommitPendingEdit());
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.lastRow, row);
    // The value was read inside the handler, which shows that the row already holds the new text
    // when the handler runs.
    EXPECT_EQ(counter.lastValue, "Light1");
    EXPECT_FALSE(inspector.HasPendingEdit());
}

TEST(InspectorTest, ACommitFromTheHandlerFindsNothingPending)
{
    Inspector inspector;
    InspectorRow* row = inspector.AddRow(nullptr, "Par1");
    int calls = 0;
    // Starts as true so that the later check for false also proves that the nested call ran. The
    // pending edit has to be cleared before the handler is called, or the nested commit would
    // apply it a second time.
    bool nested = true;
    inspector.SetEditedHandler([&](InspectorRow&) {
        ++calls;
        // The model reacting to the edit may post the editor again.
        nested = inspector.CommitPendingEdit();
    });
    inspector.SetPendingEdit(row, "5");
    inspector.CommitPendingEdit();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(nested);
    EXPECT_EQ(row->Value(), "5");
}

TEST(InspectorTest, PendingEditGoesWithItsRowAndIsRefusedWhereNothingCanBeTyped)
{
    Inspector inspector;
    InspectorRow* symbol = inspector.AddRow(nullptr, "1:Timer");
    InspectorRow* field = inspector.AddRow(symbol, "In1");
    InspectorRow* other = inspector.AddRow(nullptr, "Other");
    int calls = 0;
    inspector.SetEditedHandler([&calls](InspectorRow&) { ++calls; });

    inspector.SetPendingEdit(field, "Light1");
    inspector.Delete(symbol);  // the edited row goes with its parent
    EXPECT_FALSE(inspector.HasPendingEdit());
    EXPECT_FALSE(inspector.CommitPendingEdit());

    inspector.SetPendingEdit(other, "x");
    inspector.Clear();
    EXPECT_FALSE(inspector.HasPendingEdit());
    // Deleting the edited row's parent and clearing the inspector both drop the edit without
    // calling the handler.
    EXPECT_EQ(calls, 0);

    InspectorRow* category = inspector.AddRow(nullptr, "Common");
    category->SetCategory(true);
    InspectorRow* name = inspector.AddRow(category, "Name");
    name->SetReadOnly(true);
    // A row of another inspector is refused as well: an edit can only be pending for one of the
    // inspector's own rows.
    Inspector foreign;
    InspectorRow* stranger = foreign.AddRow(nullptr, "stranger");
    EXPECT_FALSE(inspector.SetPendingEdit(category, "x"));
    EXPECT_FALSE(inspector.SetPendingEdit(name, "x"));
    EXPECT_FALSE(inspector.SetPendingEdit(stranger, "x"));
    EXPECT_FALSE(inspector.SetPendingEdit(nullptr, "x"));
    EXPECT_FALSE(inspector.HasPendingEdit());

    // A later edit replaces an earlier one.
    InspectorRow* baud = inspector.AddRow(category, "Baud");
    inspector.SetPendingEdit(baud, "1200");
    inspector.SetPendingEdit(baud, "9600");
    EXPECT_EQ(inspector.PendingEditRow(), baud);
    inspector.CommitPendingEdit();
    EXPECT_EQ(baud->Value(), "9600");
    EXPECT_EQ(calls, 1);
}

TEST(InspectorTest, CancelledEditIsNotCommitted)
{
    Inspector inspector;
    InspectorRow* row = inspector.AddRow(nullptr, "Out1");
    row->SetValue("old");
    inspector.SetPendingEdit(row, "new");
    inspector.CancelPendingEdit();
    EXPECT_FALSE(inspector.CommitPendingEdit());
    EXPECT_EQ(row->Value(), "old");
}

// Row data is kept as a pointer together with its type, so asking for another type gives null
// instead of a wrongly cast pointer. The group marker takes the place of the data, and ClearData
// removes either.
TEST(InspectorTest, DataReadsBackOnlyAsTheStoredType)
{
    struct Field {};
    struct Parameter {};
    Field field;
    Inspector inspector;
    InspectorRow* row = inspector.AddRow(nullptr, "In1");
    row->SetData(&field);
    EXPECT_EQ(row->DataAs<Field>(), &field);
    EXPECT_EQ(row->DataAs<Parameter>(), nullptr);
    row->SetGroupMarker();
    EXPECT_TRUE(row->IsGroupMarker());
    EXPECT_EQ(row->DataAs<Field>(), nullptr);
    row->ClearData();
    EXPECT_FALSE(row->HasData());
}

TEST(InspectorTest, AModelFollowingTheNotificationsStaysInStep)
{
    Inspector inspector;
    InspectorRow* top = inspector.AddRow(nullptr, "Ostrabel Modules");
    // The mirror is attached when one row already exists, so it has to start from the present tree
    // and then keep up through notifications alone.
    TreeMirror<InspectorRow> mirror(inspector);

    InspectorRow* signalList = inspector.InsertTopRow(nullptr, "Signal List");
    InspectorRow* logic = inspector.InsertTopRow(signalList, "Logic");
    InspectorRow* s1 = inspector.AddRow(logic, "1:Timer");
    inspector.AddRow(s1, "Inputs");
    InspectorRow* s2 = inspector.AddRow(logic, "2:Relay");
    inspector.AddRow(top, "0");
    EXPECT_TRUE(mirror.Matches());

    inspector.MoveBefore(s2, s1);
    // The row moves to another parent and takes its child "Inputs" along. Deleting the new parent
    // afterwards therefore has to remove both from the mirror as well.
    inspector.MoveToLastChild(s1, top);
    EXPECT_TRUE(mirror.Matches());
    inspector.Delete(top);
    EXPECT_TRUE(mirror.Matches());
    inspector.Clear();
    EXPECT_TRUE(mirror.Matches());
}

// A row that turns read-only, hidden or into a heading while an edit is pending takes no value
// when the edit is committed, and the handler is not told.
TEST(InspectorTest, PendingEditIsDroppedWhenTheRowCanNoLongerTakeIt)
{
    struct Case {
        const char* name;
        void (*change)(InspectorRow&);
    };
    const Case cases[] = {
        {"read-only", [](InspectorRow& r) { r.SetReadOnly(true); }},
        {"hidden", [](InspectorRow& r) { r.SetVisible(false); }},
        {"category", [](InspectorRow& r) { r.SetCategory(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inspector inspector;
        InspectorRow* row = inspector.AddRow(nullptr, "Baud");
        row->SetValue("9600");
        int calls = 0;
        inspector.SetEditedHandler([&calls](InspectorRow&) { ++calls; });
        // The edit must be accepted while the row is still editable. Only then does the change
        // test the check made at commit time and not the one made by SetPendingEdit.
        ASSERT_TRUE(inspector.SetPendingEdit(row, "19200"));
        c.change(*row);
        EXPECT_FALSE(inspector.CommitPendingEdit());
        // The refused commit also drops the edit, so it cannot be applied later if the row becomes
        // editable again.
        EXPECT_FALSE(inspector.HasPendingEdit());
        EXPECT_EQ(row->Value(), "9600");
        EXPECT_EQ(calls, 0);
    }
}

}  // namespace
}  // namespace platform::ui
