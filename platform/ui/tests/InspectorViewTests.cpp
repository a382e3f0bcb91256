/*
 * Drives the inspector's tree view as a user would and checks that view, model and rows agree.
 * Typing or picking in a cell editor makes a pending edit in the Inspector; Enter, loss of focus
 * or a move to another row commits it, and the edited handler appends it to the fixture's list of
 * edits. The tests compare that list to prove that an edit arrives exactly once or not at all.
 * Work the view has queued, and the deletion of closed editors, happens only when events run, so
 * checks that depend on it come after Flush.
 */
#include "platform/ui/InspectorView.h"

#include "platform/ui/InspectorViewDelegate.h"
#include "platform/ui/InspectorViewModel.h"
#include "platform/ui/tests/TreeViewModelChecker.h"
#include "tests/support/GuiApplication.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {
namespace {

using viewtest::ExpectedVisibleOrder;
using viewtest::ModelChecker;
using viewtest::VisibleOrder;

constexpr int Caption = InspectorViewModel::CaptionColumn;
constexpr int Value = InspectorViewModel::ValueColumn;

// Runs what the view queued (Enter commits through a queued call) and deletes the editors
// it let go.
void Flush()
{
    // The queued calls go first because they may close editors. No event loop runs in the test
    // itself, so processEvents leaves deferred deletions waiting, and the next line sends them
    // explicitly; the null receiver means those of all objects.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sends the press and the release straight to the widget, so they arrive before this returns and
// need no keyboard focus. Anything the view queues in response still needs Flush.
void Key(QWidget* widget, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // A line edit inserts the text of the event, not its key code, so one code serves for all
        // characters that are not digits. Digits get their own code: '7' becomes Qt::Key_0 + 7.
        Key(widget, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, QString(c));
    }
}

struct GuiApp {
    GuiApp() { testsupport::EnsureGuiApplication(); }
};

// True when the row of the index is drawn as one heading across both columns: its value cell
// draws over the whole row, from where the caption cell begins to the end of the last column.
bool SpansBothColumns(const InspectorView& view, const QModelIndex& index)
{
    const auto* delegate = dynamic_cast<const InspectorViewDelegate*>(view.itemDelegate());
    if (delegate == nullptr) {
        return false;
    }
    const QModelIndex value = index.siblingAtColumn(Value);
    const int captionLeft = view.visualRect(index.siblingAtColumn(Caption)).left();  // lays the view out
    QStyleOptionViewItem option;
    option.widget = &view;
    // Only the left and right edges are judged, so the top of 0 and the height of 20 are free
    // choices.
    option.rect = QRect(view.columnViewportPosition(Value), 0, view.columnWidth(Value), 20);
    const QRect drawn = delegate->HeadingRect(option, value);
    // A hidden row has no place to start from, only its extent to check.
    const bool hidden = view.isRowHidden(index.row(), index.parent());
    // The last condition rejects a row drawn only inside its own value cell. It matters most for
    // hidden rows, whose left edge is not compared.
    return (hidden || drawn.left() == captionLeft) && drawn.right() == option.rect.right() &&
           drawn.width() > option.rect.width();
}

// One call of the edited handler: which row and the value it had then. The row is compared by
// address only, so an entry can still be compared after a handler or a test has deleted the row.
struct Edit {
    const InspectorRow* row;
    std::string value;
    friend bool operator==(const Edit&, const Edit&) = default;
};

// Builds two headings with one row of each kind below them: read-only, pick list, hidden, plain
// text and empty. The view is created last, on a filled inspector, so tests that change nothing
// check how it takes over existing rows, while the others check how it follows changes.
class InspectorViewTest : public ::testing::Test {
public:
    InspectorViewTest()
    {
        serial = inspector.AddRow(nullptr, "Serial Settings");
        serial->SetCategory(true);
        name = inspector.AddRow(serial, "Name");
        name->SetValue("Port-01");
        name->SetReadOnly(true);
        baud = inspector.AddRow(serial, "Baud");
        baud->SetPickItems({"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400"});
        baud->SetValue("9600");
        parity = inspector.AddRow(serial, "Parit");
        parity->SetPickItems({"N", "E", "O", "Z"});
        // Lower case on purpose: the item is "E", so the drop-down list has to find its start
        // without regard to case.
        parity->SetValue("e");
        hidden = inspector.AddRow(serial, "RF/IR");
        hidden->SetValue("10");
        hidden->SetVisible(false);
        inputsTitle = inspector.AddRow(nullptr, "Inputs");
        inputsTitle->SetCategory(true);
        in1 = inspector.AddRow(inputsTitle, "In1");
        in1->SetValue("sig_a");
        empty = inspector.AddRow(inputsTitle, "In2");
        inspector.SetEditedHandler([this](InspectorRow& row) { edits.push_back({&row, row.Value()}); });
        view = std::make_unique<InspectorView>(inspector);
    }

    ~InspectorViewTest() override
    {
        // The view goes while the inspector it shows is still alive. The flush afterwards deletes
        // editors that were only scheduled for deletion, so none is left over for the next test.
        view.reset();
        Flush();
    }

    InspectorViewModel& model() { return view->Model(); }
    QModelIndex ValueIndex(const InspectorRow* row) { return view->IndexOf(row, Value); }

    // Opens the value editor of a row as a click or a key would; null when the row gives none.
    QWidget* OpenEditor(const InspectorRow* row)
    {
        view->setCurrentIndex(ValueIndex(row));  // entering the cell opens its editor
        // When the cell is already the current one, for instance after Escape has closed its
        // editor, setting it again enters nothing and the editor has to be asked for. A row that
        // cannot be edited gives null both ways.
        if (view->indexWidget(ValueIndex(row)) == nullptr) {
            view->edit(ValueIndex(row));
        }
        return view->indexWidget(ValueIndex(row));
    }

    // The view's own state agrees with every row.
    void ExpectShownAsRows()
    {
        // Goes through the rows at every depth and compares what the view holds for each with the
        // row's own flags. Tests call it after each change, so a missed notification shows up at
        // the step that caused it.
        for (int i = 0; i < inspector.Count(); ++i) {
            const InspectorRow* row = inspector.RowAt(i);
            SCOPED_TRACE(row->Caption());
            const QModelIndex index = view->IndexOf(row);
            EXPECT_EQ(view->isRowHidden(index.row(), index.parent()), !row->IsVisible());
            EXPECT_EQ(SpansBothColumns(*view, index), row->IsCategory());
            EXPECT_EQ(model().flags(ValueIndex(row)).testFlag(Qt::ItemIsEditable),
                      row->IsVisible() && !row->IsCategory() && !row->IsReadOnly());
        }
        // The flags alone would not show a row in the wrong place, so the order of the visible
        // rows is compared too.
        EXPECT_EQ(VisibleOrder<InspectorRow>(*view, model()), ExpectedVisibleOrder<InspectorRow>(*view, model()));
    }

    // Declared first because members are constructed in order: the application has to exist before
    // the view, which is a widget.
    GuiApp app;
    Inspector inspector;
    InspectorRow* serial = nullptr;
    InspectorRow* name = nullptr;
    InspectorRow* baud = nullptr;
    InspectorRow* parity = nullptr;
    InspectorRow* hidden = nullptr;
    InspectorRow* inputsTitle = nullptr;
    InspectorRow* in1 = nullptr;
    InspectorRow* empty = nullptr;
    std::vector<Edit> edits;
    std::unique_ptr<InspectorView> view;
};

TEST_F(InspectorViewTest, ShowsCaptionsValuesCategoriesAndHidesHiddenRows)
{
    struct Case {
        const InspectorRow* row;
        const char* caption;
        QVariant value;  // invalid: no value shown
        bool bold;
        bool hiddenRow;
        bool editable;
    };
    const Case cases[] = {
        {serial, "Serial Settings", QVariant(), true, false, false},
        {name, "Name", QString("Port-01"), false, false, false},
        {baud, "Baud", QString("9600"), false, false, true},
        {parity, "Parit", QString("e"), false, false, true},
        {hidden, "RF/IR", QString("10"), false, true, false},
        {inputsTitle, "Inputs", QVariant(), true, false, false},
        {in1, "In1", QString("sig_a"), false, false, true},
        {empty, "In2", QString(""), false, false, true},
    };
    EXPECT_EQ(model().columnCount(), 2);
    EXPECT_EQ(model().rowCount(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const QModelIndex caption = view->IndexOf(c.row, Caption);
        const QModelIndex value = ValueIndex(c.row);
        EXPECT_EQ(model().data(caption).toString(), QString(c.caption));
        // Compared as QVariant and not as text, because a heading must give no value at all while
        // the empty row In2 gives an empty string. As text the two would look alike.
        EXPECT_EQ(model().data(value), c.value);
        EXPECT_EQ(model().data(caption, InspectorViewModel::RowRole).value<InspectorRow*>(), c.row);
        EXPECT_EQ(view->RowAt(value), c.row);
        for (const QModelIndex& cell : {caption, value}) {
            EXPECT_EQ(model().data(cell, Qt::FontRole).value<QFont>().bold(), c.bold);
        }
        EXPECT_EQ(view->isRowHidden(caption.row(), caption.parent()), c.hiddenRow);
        EXPECT_EQ(SpansBothColumns(*view, caption), c.bold);
        EXPECT_FALSE(model().flags(caption).testFlag(Qt::ItemIsEditable));
        EXPECT_EQ(model().flags(value).testFlag(Qt::ItemIsEditable), c.editable);
        // Rows with children must start expanded, or the rows below the headings would exist in
        // the model without being seen.
        EXPECT_TRUE(view->isExpanded(caption) || c.row->Count() == 0);
    }
    const std::vector<const InspectorRow*> shown{serial, name, baud, parity, inputsTitle, in1, empty};
    EXPECT_EQ(VisibleOrder<InspectorRow>(*view, model()), shown);
}

TEST_F(InspectorViewTest, FollowsEveryChangeOfTheInspector)
{
    // Created before the first step so that it sees every change the model reports.
    ModelChecker<InspectorRow> checker(model(), inspector);
    // Set by the first step and used by later ones. The steps build on each other and cannot be
    // reordered or run alone.
    InspectorRow* added = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"add a value row", [&] { added = inspector.AddRow(inputsTitle, "In3"); }},
        {"rows under a new row show",
         [&] {
             inspector.AddRow(added, "below the new row");
             EXPECT_TRUE(view->isExpanded(view->IndexOf(added)));
         }},
        {"insert a top row", [&] { inspector.InsertTopRow(inputsTitle, "Logic"); }},
        {"show a hidden row", [&] { hidden->SetVisible(true); }},
        {"hide a row with rows below", [&] { added->SetVisible(false); }},
        {"hide a category", [&] { serial->SetVisible(false); }},
        {"show it again", [&] { serial->SetVisible(true); }},
        {"make a value row a category", [&] { in1->SetCategory(true); }},
        {"and back", [&] { in1->SetCategory(false); }},
        {"make a row read-only", [&] { baud->SetReadOnly(true); }},
        {"make it editable again", [&] { name->SetReadOnly(false); }},
        {"change a caption", [&] { empty->SetCaption("In 2"); }},
        {"change a value", [&] { in1->SetValue("sig_b"); }},
        {"move a row", [&] { inspector.MoveBefore(in1, baud); }},
        {"delete a category with its rows", [&] { inputsTitle->Delete(); }},
        {"clear", [&] { inspector.Clear(); }},
        {"fill again",
         [&] {
             // The clear before this deleted every row, so the fixture's row pointers and "added"
             // no longer point to anything. This step works only with rows it makes itself.
             InspectorRow* title = inspector.AddRow(nullptr, "Common");
             title->SetCategory(true);
             inspector.AddRow(title, "Name")->SetVisible(false);
             inspector.AddRow(title, "Port");
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_TRUE(checker.Consistent());
        ExpectShownAsRows();
    }
}

TEST_F(InspectorViewTest, TypingMakesThePendingEditWithoutApplyingIt)
{
    QWidget* editor = OpenEditor(in1);
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "sig_a");
    // With everything selected, the first typed character replaces the old text; otherwise "x1"
    // would be added to "sig_a".
    line->selectAll();
    Type(line, "x1");
    // The pending edit follows each keystroke, so another part of the program can commit what has
    // been typed so far without closing the editor.
    EXPECT_EQ(inspector.PendingEditRow(), in1);
    EXPECT_EQ(inspector.PendingEditText(), "x1");
    EXPECT_EQ(in1->Value(), "sig_a");
    EXPECT_TRUE(edits.empty());

    // What the user typed survives a change of the row's other data.
    in1->SetCaption("In 1");
    // The caption change makes the model report the row as changed. The open editor must not be
    // filled again from the row at that point, since the row still holds "sig_a".
    EXPECT_EQ(line->text(), "x1");
    EXPECT_EQ(inspector.PendingEditText(), "x1");
}

// Ends an open edit one of the ways the user (or the program) can.
struct CommitWay {
    const char* what;
    std::function<void(InspectorViewTest&, QWidget* editor, QWidget* elsewhere)> commit;
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const CommitWay& way, std::ostream* out)
{
    *out << way.what;
}

class InspectorViewCommitTest : public InspectorViewTest, public ::testing::WithParamInterface<CommitWay> {};

TEST_P(InspectorViewCommitTest, ACommittedEditReachesTheHandlerExactlyOnce)
{
    // Another input field of the same window to move the focus to.
    auto* elsewhere = new QLineEdit(view.get());
    // Placed low in the 300-pixel window, clear of the edited row. The window is then shown and
    // activated, because focus moves between widgets only in an active window.
    elsewhere->move(0, 250);
    view->resize(300, 300);
    view->show();
    view->activateWindow();
    QCoreApplication::processEvents();

    QWidget* editor = OpenEditor(in1);
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr);
    // The editor needs the real focus here, as one of the ways to commit consists of taking it
    // away.
    line->setFocus();
    line->selectAll();
    Type(line, "out7");

    GetParam().commit(*this, editor, elsewhere);
    Flush();
    EXPECT_EQ(in1->Value(), "out7");
    EXPECT_EQ(edits, (std::vector<Edit>{{in1, "out7"}}));
    EXPECT_FALSE(inspector.HasPendingEdit());

    // Whatever else closes the edit afterwards applies nothing again.
    if (QWidget* still = view->indexWidget(ValueIndex(in1))) {
        // Some ways leave an editor open. Enter in it, and then the move of focus below, are
        // further chances to commit the same text, and the list of edits must still have one
        // entry.
        Key(still, Qt::Key_Return);
        Flush();
    }
    elsewhere->setFocus();
    Flush();
    EXPECT_FALSE(inspector.CommitPendingEdit());
    EXPECT_EQ(edits.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, InspectorViewCommitTest,
                         ::testing::Values(CommitWay{"Enter", [](InspectorViewTest&, QWidget* editor,
                                                                 QWidget*) { Key(editor, Qt::Key_Return); }},
                                           CommitWay{"focus leaving the editor",
                                                     [](InspectorViewTest&, QWidget*, QWidget* elsewhere) {
                                                         elsewhere->setFocus();
                                                     }},
                                           CommitWay{"moving to another row",
                                                     [](InspectorViewTest& test, QWidget*, QWidget*) {
                                                         test.view->setCurrentIndex(test.ValueIndex(test.empty));
                                                     }},
                                           CommitWay{"the inspector's CommitPendingEdit, then Enter",
                                                     [](InspectorViewTest& test, QWidget* editor, QWidget*) {
                                                         // This commit comes from outside the view and leaves
                                                         // the editor open with its text. The Enter that
                                                         // follows closes an edit that has already been
                                                         // applied, so it must not report it again.
                                                         EXPECT_TRUE(test.inspector.CommitPendingEdit());
                                                         Key(editor, Qt::Key_Return);
                                                     }}),
                         [](const ::testing::TestParamInfo<CommitWay>& info) {
                             // Test names may hold only letters, digits and underscores, so all
                             // but the letters is left out: "focus leaving the editor" becomes
                             // "focusleavingtheeditor". The names have to stay different from each
                             // other after that.
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p) {
                                 if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))
                                     name += *p;
                             }
                             return name;
                         });

TEST_F(InspectorViewTest, EscapeDropsTheTypedTextAndClosingUntouchedAppliesNothing)
{
    QWidget* editor = OpenEditor(in1);
    ASSERT_NE(editor, nullptr);
    Type(editor, "zz");
    ASSERT_TRUE(inspector.HasPendingEdit());
    Key(editor, Qt::Key_Escape);
    Flush();
    EXPECT_EQ(view->indexWidget(ValueIndex(in1)), nullptr);
    EXPECT_FALSE(inspector.HasPendingEdit());
    EXPECT_EQ(in1->Value(), "sig_a");

    editor = OpenEditor(empty);
    ASSERT_NE(editor, nullptr);
    // Enter in an editor nobody typed in closes it, but no edit is pending, so the handler is not
    // called even though the editor was open.
    Key(editor, Qt::Key_Return);
    Flush();
    EXPECT_EQ(view->indexWidget(ValueIndex(empty)), nullptr);
    EXPECT_TRUE(edits.empty());
}

TEST_F(InspectorViewTest, RowsThatCannotBeEditedGiveNoEditorAndRefuseSetData)
{
    // One row for each reason to refuse: a heading, a read-only row, a hidden row, and a second
    // heading. The model has to refuse as well as the view, since setData can be called without an
    // editor.
    for (const InspectorRow* row : {serial, name, hidden, inputsTitle}) {
        SCOPED_TRACE(row->Caption());
        EXPECT_EQ(OpenEditor(row), nullptr);
        EXPECT_FALSE(model().setData(ValueIndex(row), QString("typed")));
    }
    EXPECT_FALSE(model().setData(view->IndexOf(in1, Caption), QString("typed")));
    // Only the edit role, the default of setData, changes a value. The display role is refused
    // even for a row that can be edited.
    EXPECT_FALSE(model().setData(ValueIndex(in1), QString("typed"), Qt::DisplayRole));
    EXPECT_EQ(name->Value(), "Port-01");
    EXPECT_EQ(hidden->Value(), "10");
    EXPECT_EQ(in1->Value(), "sig_a");
    EXPECT_TRUE(edits.empty());
    EXPECT_FALSE(inspector.HasPendingEdit());
}

TEST_F(InspectorViewTest, SetDataAppliesTheValueThroughTheHandlerOnce)
{
    // The two bytes C3 84 are one letter in UTF-8. They have to survive the way from QString into
    // the row's std::string and back through the model.
    EXPECT_TRUE(model().setData(ValueIndex(in1), QString::fromUtf8("Pegel \xC3\x84")));
    EXPECT_EQ(in1->Value(), "Pegel \xC3\x84");
    EXPECT_EQ(edits, (std::vector<Edit>{{in1, "Pegel \xC3\x84"}}));
    // setData does in one call what typing and Enter do in two: it applies the value through the
    // handler and leaves nothing pending.
    EXPECT_FALSE(inspector.HasPendingEdit());
    EXPECT_EQ(model().data(ValueIndex(in1)).toString(), QString::fromUtf8("Pegel \xC3\x84"));
}

TEST_F(InspectorViewTest, PickListRowsEditWithADropDownListStartingAtTheValue)
{
    struct Case {
        InspectorRow* row;
        std::string value;
        int current;
    };
    // "9600" is the sixth item, so it starts at 5, and "e" finds "E" at 1. A value missing from
    // the list, or an empty one, starts at -1 and must not select the first item, which would look
    // like the row's value.
    const Case cases[] = {{baud, "9600", 5}, {parity, "e", 1}, {parity, "X", -1}, {baud, "", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        c.row->SetValue(c.value);
        auto* combo = qobject_cast<QComboBox*>(OpenEditor(c.row));
        ASSERT_NE(combo, nullptr);
        EXPECT_FALSE(combo->isEditable());
        EXPECT_EQ(combo->count(), static_cast<int>(c.row->PickItems().size()));
        EXPECT_EQ(combo->itemText(0), QString::fromStdString(c.row->PickItems().front()));
        EXPECT_EQ(combo->currentIndex(), c.current);
        // Closes the list before the next case, which may change the value of the same row.
        // Opening and leaving it must not count as a pick, as the checks after the loop show.
        Key(combo, Qt::Key_Escape);
        Flush();
    }
    EXPECT_TRUE(edits.empty());
    EXPECT_FALSE(inspector.HasPendingEdit());
}

TEST_F(InspectorViewTest, APickIsThePendingEditAndCanBeCommittedAtOnce)
{
    std::vector<InspectorRow*> picks;
    QObject::connect(view.get(), &InspectorView::PickChanged, [&](InspectorRow* row) { picks.push_back(row); });

    auto* combo = qobject_cast<QComboBox*>(OpenEditor(baud));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(picks.empty());  // opening the list picks nothing
    // One step down from "9600" at 5 selects "14400" at 6. The pick is announced and pending, but
    // the row keeps its value until the commit.
    Key(combo, Qt::Key_Down);
    EXPECT_EQ(picks, (std::vector<InspectorRow*>{baud}));
    EXPECT_EQ(inspector.PendingEditRow(), baud);
    EXPECT_EQ(inspector.PendingEditText(), "14400");
    EXPECT_EQ(baud->Value(), "9600");
    Key(combo, Qt::Key_Return);
    Flush();
    EXPECT_EQ(baud->Value(), "14400");
    EXPECT_EQ(edits, (std::vector<Edit>{{baud, "14400"}}));

    // The device inspector applies every pick at once; leaving the list afterwards adds nothing.
    edits.clear();
    QObject::connect(view.get(), &InspectorView::PickChanged, [&] { inspector.CommitPendingEdit(); });
    combo = qobject_cast<QComboBox*>(OpenEditor(parity));
    ASSERT_NE(combo, nullptr);
    Key(combo, Qt::Key_Down);
    // Checked without a flush: the commit runs inside the signal of the pick, so the value is
    // there when the key call returns. From "e" at 1 the step leads to "O" at 2.
    EXPECT_EQ(parity->Value(), "O");
    EXPECT_EQ(edits, (std::vector<Edit>{{parity, "O"}}));
    // The value changed while its list was open, and the list must stay at the item picked. The
    // next step down then goes on to "Z" at 3.
    EXPECT_EQ(combo->currentIndex(), 2);
    Key(combo, Qt::Key_Down);
    EXPECT_EQ(edits, (std::vector<Edit>{{parity, "O"}, {parity, "Z"}}));
    Key(combo, Qt::Key_Return);
    Flush();
    EXPECT_EQ(edits.size(), 2u);
}

// A pick, a line edit's Enter and a spin box's Enter whose handler opens a modal dialog: the
// dialog takes the focus, the view closes the editor, and the dialog's event loop must not delete
// the editor whose signal (or commit) is still running. It goes once the handler has returned.
TEST_F(InspectorViewTest, AnEditorOutlivesAHandlerThatOpensAModalDialog)
{
    QObject::connect(view.get(), &InspectorView::PickChanged, [&] { inspector.CommitPendingEdit(); });
    InspectorRow* count = inspector.AddRow(inputsTitle, "Count");
    count->SetValue("3");
    // Makes the added row use a spin box from 0 to 9. For every other row the rule gives no range,
    // so those keep their usual editor.
    view->Delegate().SetSpinRangeRule([count](const InspectorRow& row) -> std::optional<std::pair<int, int>> {
        return &row == count ? std::optional<std::pair<int, int>>({0, 9}) : std::nullopt;
    });
    view->show();
    view->activateWindow();
    // The test depends on the focus moving to the dialog, which needs a window that is active to
    // begin with.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));

    // Becomes null by itself when the widget is deleted, so the test can tell whether the editor
    // still lives without touching a dead pointer.
    QPointer<QWidget> editor;
    bool closesOnFocusLoss = false;
    bool editorLivedThroughTheDialog = false;
    int dialogs = 0;
    inspector.SetEditedHandler([&](InspectorRow& row) {
        edits.push_back({&row, row.Value()});
        QDialog dialog(view.get());
        // Queued before exec, so it runs inside the dialog's own event loop. That is the moment
        // when a deferred deletion could reach the editor while its signal is still being handled.
        QTimer::singleShot(0, &dialog, [&] {
            // The dialog has taken the focus; a list that lost it has been closed by the view (an
            // editor whose commit runs keeps it open: the view holds its events back meanwhile).
            const bool settled = QTest::qWaitFor([&] {
                // The condition is waited for because activation and loss of focus arrive as
                // events. For the pick list it also waits until the view has closed or hidden the
                // editor; otherwise the dialog would end before the critical moment.
                return dialog.isActiveWindow() && (!closesOnFocusLoss || editor.isNull() || !editor->isVisible());
            });
            EXPECT_TRUE(settled);
            dialog.accept();
        });
        dialog.exec();
        ++dialogs;
        // Noted while the handler is still running, since the editor may rightly be gone as soon
        // as it has returned.
        editorLivedThroughTheDialog = !editor.isNull();
    });

    struct Case {
        const char* what;
        InspectorRow* row;
        std::function<void(QWidget*)> change;
        std::string value;
    };
    const Case cases[] = {
        {"a pick in the list's popup", baud,
         [](QWidget* widget) {
             auto* combo = qobject_cast<QComboBox*>(widget);
             ASSERT_NE(combo, nullptr);
             combo->showPopup();
             QAbstractItemView* popup = combo->view();
             // The popup's rows have reliable positions only once its window is exposed. Row 2 is
             // "1200", the value this case expects.
             ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
             const QRect at = popup->visualRect(popup->model()->index(2, 0));
             QTest::mouseMove(popup->viewport(), at.center());
             QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
         },
         "1200"},
        {"a typed text and Enter", in1,
         [](QWidget* widget) {
             // Moves the cursor behind "sig_a" and removes a selection, so the typed "x" is added
             // to the text and does not replace it.
             QTest::keyClick(widget, Qt::Key_End);
             QTest::keyClicks(widget, "x");
             QTest::keyClick(widget, Qt::Key_Return);
         },
         "sig_ax"},
        {"a spin box and Enter", count,
         [](QWidget* widget) {
             // One step up from the row's value 3 gives the expected 4.
             QTest::keyClick(widget, Qt::Key_Up);
             QTest::keyClick(widget, Qt::Key_Return);
         },
         "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edits.clear();
        dialogs = 0;
        editorLivedThroughTheDialog = false;
        editor = OpenEditor(c.row);
        ASSERT_NE(editor, nullptr);
        closesOnFocusLoss = c.row == baud;
        editor->setFocus();
        c.change(editor);
        // Enter commits through a queued call, so the dialog may not have opened yet when the
        // change returns. The wait runs the events and stops after five seconds if no dialog was
        // finished.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs == 1; }, 5000));
        EXPECT_TRUE(editorLivedThroughTheDialog);
        Flush();
        EXPECT_EQ(edits, (std::vector<Edit>{{c.row, c.value}}));
        EXPECT_EQ(c.row->Value(), c.value);
        // Let go of: deleted once the handler had returned.
        EXPECT_TRUE(editor.isNull());
    }
}

TEST_F(InspectorViewTest, AnOpenPickListFollowsNewItems)
{
    auto* combo = qobject_cast<QComboBox*>(OpenEditor(parity));
    ASSERT_NE(combo, nullptr);
    parity->SetPickItems({"E", "N"});
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "N");
    // "E" has moved from 1 to 0, so the list must look up the value again and not keep its old
    // index. Refilling it changes the current item by program, which must not count as a pick.
    EXPECT_EQ(combo->currentIndex(), 0);  // the value "e"
    EXPECT_FALSE(inspector.HasPendingEdit());
}

TEST_F(InspectorViewTest, AnEditorWhoseRowCannotBeEditedAnyMoreClosesAndDropsTheEdit)
{
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"read-only", [&] { in1->SetReadOnly(true); }},
        {"hidden", [&] { in1->SetVisible(false); }},
        {"category", [&] { in1->SetCategory(true); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        QWidget* editor = OpenEditor(in1);
        ASSERT_NE(editor, nullptr);
        Type(editor, "q");
        // Makes sure that there is an edit to drop; otherwise the checks after the change would
        // pass without testing anything.
        ASSERT_EQ(inspector.PendingEditRow(), in1);
        change();
        Flush();
        EXPECT_EQ(view->indexWidget(ValueIndex(in1)), nullptr);
        EXPECT_FALSE(inspector.HasPendingEdit());
        EXPECT_EQ(in1->Value(), "sig_a");
        // All three flags are put back whichever one was changed, so the next case starts with an
        // editable row.
        in1->SetReadOnly(false);
        in1->SetVisible(true);
        in1->SetCategory(false);
    }
    EXPECT_TRUE(edits.empty());
}

TEST_F(InspectorViewTest, AnEditorOutlivesNoRow)
{
    QWidget* editor = OpenEditor(in1);
    ASSERT_NE(editor, nullptr);
    Type(editor, "gone");
    // Deletes the heading above the edited row, so the row goes only as part of its parent. Its
    // editor and its pending edit have to go with it.
    inputsTitle->Delete();
    Flush();
    EXPECT_FALSE(inspector.HasPendingEdit());

    editor = OpenEditor(baud);
    ASSERT_NE(editor, nullptr);
    // The same with a pick list and a full clear: the step down makes an edit pending, and Clear
    // then removes the row under the open list.
    Key(editor, Qt::Key_Down);
    inspector.Clear();
    Flush();
    EXPECT_FALSE(inspector.HasPendingEdit());
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_TRUE(edits.empty());

    // The view edits on as before.
    InspectorRow* fresh = inspector.AddRow(nullptr, "fresh");
    EXPECT_NE(OpenEditor(fresh), nullptr);
}

TEST_F(InspectorViewTest, AHandlerMayRebuildTheInspectorWhileTheEditCommits)
{
    inspector.SetEditedHandler([this](InspectorRow& row) {
        // The value has to be copied before Clear, which deletes the very row this reference
        // points to. From then on the committing code, the model and the view must not touch that
        // row either.
        edits.push_back({&row, row.Value()});
        inspector.Clear();
        inspector.AddRow(nullptr, "rebuilt")->SetValue("fresh");
    });
    QWidget* editor = OpenEditor(in1);
    ASSERT_NE(editor, nullptr);
    Type(editor, "new");
    Key(editor, Qt::Key_Return);
    Flush();
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits.front().value, "new");
    ASSERT_EQ(model().rowCount(), 1);
    EXPECT_EQ(model().data(model().index(0, Value)).toString(), "fresh");
    // The commit ends with another row in the tree than it began with. The editor of the old one
    // must not come back on the new row.
    EXPECT_EQ(view->indexWidget(model().index(0, Value)), nullptr);

    // The view edits on as before.
    EXPECT_NE(OpenEditor(inspector.RowAt(0)), nullptr);
}

TEST_F(InspectorViewTest, TheRowUnderAPointIsFoundForMouseHandlers)
{
    // Tall enough for all visible rows with free space below them, which the last check needs. The
    // view is shown so that the rows are laid out and the points are real.
    view->resize(300, 400);
    view->show();
    for (const InspectorRow* row : {serial, baud, in1}) {
        SCOPED_TRACE(row->Caption());
        EXPECT_EQ(view->RowAtPoint(view->visualRect(ValueIndex(row)).center()), row);
        // Both cells of a row have to lead to the same row, for a heading too, although it is
        // drawn across both columns.
        EXPECT_EQ(view->RowAtPoint(view->visualRect(view->IndexOf(row)).center()), row);
    }
    // Two pixels above the lower edge there is no row, and the answer must be null and not the
    // last row.
    EXPECT_EQ(view->RowAtPoint(QPoint(5, view->viewport()->height() - 2)), nullptr);
    view->hide();
}

}  // namespace
}  // namespace platform::ui
