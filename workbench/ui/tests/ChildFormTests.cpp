// The symbol detail window: scrolling, the key table, the in-place editor and its commits, the
// paged window, signal drops, maximising within the visible part, closing and placement.

#include "ProgramViewTestFixture.h"

#include "tests/support/MessageBoxScript.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/ChildForm1.h"
#include "workbench/ui/TFrame5.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>

namespace uitest {
namespace {

// Checks the symbol detail window by opening it on real symbols, feeding it keys and reading back
// what the symbol, the project and the window then hold. One plain test covers the scroll
// arithmetic; the others share a fixture that adds a symbol, binds signals, shows the window and
// passes its pointer to the test. Keys go straight into the window's key handler, while text goes
// into the in-place editor, whose commit ends up in a signal or parameter of the symbol. Steps
// that raise a warning need a message box script with an answer queued beforehand, and geometry is
// read after pending events have run.
TEST(ChildFormScrollTest, ScrollPositionShowsTheFieldRow)
{
    // One row is one call: the first four numbers are the arguments in order, the last is the
    // scroll position that must come back.
    struct Case {
        int position, clientHeight, p, y, expected;
    };
    // The lower edge counts as y + p. Past position + clientHeight the result is y + p -
    // clientHeight, so 400 + 20 - 300 gives 120 and 281 + 20 - 300 gives 1. With y above position
    // the result is y itself; otherwise position comes back unchanged.
    const Case cases[] = {
        {0, 300, 20, 400, 120},    // below the view: its row becomes the last visible row
        {120, 300, 20, 50, 50},    // above the view: its row becomes the first visible row
        {0, 300, 20, 100, 0},      // visible: no change
        {0, 300, 20, 280, 0},      // the last full row fits exactly
        {0, 300, 20, 281, 1},      // one pixel past it
        {100, 300, 20, 100, 100},  // the first visible row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TChildForm::ScrollPositionShowing(c.position, c.clientHeight, c.p, c.y), c.expected)
            << c.position << " " << c.y;
    }
}

// The window pointers handed out here do not own anything: the symbol holds its window in
// DetailForm, so a pointer is good only as long as the symbol keeps that window.
class ChildFormTest : public ProgramViewTest {
protected:
    // The gate with its input bound to Sig058 and its output to Sig076, in its shown window.
    TChildForm* OpenGate()
    {
        // Both names are bound before the window opens, and later tests compare against them to
        // see whether a field was changed or left alone. ConnectSignal must return 0 for a binding
        // that worked.
        gate = Add();
        EXPECT_EQ(gate->ConnectSignal(gate->Inputs[0], "Sig058"), 0);
        EXPECT_EQ(gate->ConnectSignal(gate->Outputs[0], "Sig076"), 0);
        return Open(gate);
    }

    TChildForm* Open(CLogicModule_T* symbol)
    {
        // Goes through the symbol, as the program does, so the window is created, stored in
        // DetailForm and shown in one step.
        symbol->ShowDetailForm();
        auto* window = dynamic_cast<TChildForm*>(symbol->DetailForm.get());
        // ASSERT_NE cannot be used in a function that returns a value, so a failed cast is only
        // recorded here and null is returned; each caller has to stop on its own check before
        // using the pointer.
        EXPECT_NE(window, nullptr);
        // Lets Qt deliver the pending show and layout events, so that sizes and visibility are
        // settled when the test reads them.
        QApplication::processEvents();
        return window;
    }

    static void Key(TChildForm& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Calls the handler directly, without a Qt event or keyboard focus. The key therefore
        // reaches the window even while the editor is open, and it carries a key code but no text.
        window.KeyDown(key, modifiers);
    }

    // Types into the open editor and presses the key in it.
    static void TypeAndPress(TChildForm& window, const QString& text, int key = Qt::Key_Return)
    {
        // A failure here leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(window.IsEditorOpen());
        // Replaces the whole content, including the field's old text or the character that opened
        // the editor.
        window.Editor()->setText(text);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers before it returns, so the event can live on the stack and the commit
        // is finished when the caller checks its result.
        QApplication::sendEvent(window.Editor(), &press);
    }

    // Null until OpenGate or the test itself adds the symbol; a test that deletes the symbol sets
    // it back to null.
    CLogicModule_T* gate = nullptr;
};

TEST_F(ChildFormTest, OpeningMakesOneFramedWindowWithTheFirstInputCurrent)
{
    TChildForm* window = OpenGate();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FrameWindow()->windowTitle().toStdString(), gate->GetTreeCaption());
    EXPECT_TRUE(window->IsShowing());
    EXPECT_EQ(gate->CurrentIO, gate->Inputs[0]) << "the section jump at creation";
    EXPECT_EQ(form->m_pActiveDetailForm, window);
    EXPECT_EQ(form->m_EditFocus, 2);

    // Counted after the first opening, so an extra frame made by the second one would show as a
    // difference.
    const auto windows = form->Frame51->Panel()->subWindowList().size();
    gate->ShowDetailForm();
    EXPECT_EQ(gate->DetailForm.get(), window) << "a second opening brings the same window back";
    EXPECT_EQ(form->Frame51->Panel()->subWindowList().size(), windows);
}

TEST_F(ChildFormTest, BackslashAlternatesFirstInputAndFirstOutput)
{
    TChildForm* window = OpenGate();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(gate->CurrentIO, gate->Inputs[0]);
    // The gate goes straight from input to output, while the counter in the next test stops at a
    // symbol parameter in between.
    Key(*window, Qt::Key_Backslash);
    EXPECT_EQ(gate->CurrentIO, gate->Outputs[0]);
    EXPECT_EQ(gate->CurrentParameter, nullptr);
    Key(*window, Qt::Key_Backslash);
    EXPECT_EQ(gate->CurrentIO, gate->Inputs[0]);
    // Each jump has to replace the selection: three fields were visited, and just the last may
    // remain selected.
    EXPECT_EQ(gate->SelectedIOs.size(), 1u);
}

TEST_F(ChildFormTest, BackslashGoesThroughTheParametersInTheirSectionOrder)
{
    CLogicModule_T* counter = Add("14");
    TChildForm* window = Open(counter);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(counter->CurrentIO, counter->Inputs[0]);
    Key(*window, Qt::Key_Backslash);
    ASSERT_NE(counter->CurrentParameter, nullptr) << "input -> symbol parameter";
    // A null Owner is what the test takes as the mark of a parameter that belongs to the symbol
    // itself and not to one of its inputs or outputs.
    EXPECT_EQ(counter->CurrentParameter->Owner, nullptr);
    EXPECT_EQ(counter->CurrentIO, nullptr);
    Key(*window, Qt::Key_Backslash);
    EXPECT_EQ(counter->CurrentIO, counter->Outputs[0]) << "symbol parameter -> output";
    EXPECT_EQ(counter->CurrentParameter, nullptr);
    EXPECT_TRUE(counter->SelectedParameters.empty());
}

TEST_F(ChildFormTest, KeypadDigitsOpenNothingMainRowDigitsAndLettersOpenTheEditor)
{
    TChildForm* window = OpenGate();
    ASSERT_NE(window, nullptr);
    // The key code is the same as in the main row press below; the keypad modifier alone makes the
    // difference.
    Key(*window, Qt::Key_1, Qt::KeypadModifier);
    EXPECT_FALSE(window->IsEditorOpen());
    EXPECT_FALSE(window->Editor()->isVisible());

    Key(*window, Qt::Key_1);
    ASSERT_TRUE(window->IsEditorOpen());
    EXPECT_EQ(window->Editor()->text(), QStringLiteral("1"));
    EXPECT_EQ(window->Editor()->cursorPosition(), 1);
    // Closing commits, and a name that begins with a digit raises a warning for which no answer is
    // queued here, so the "1" is replaced by a valid name first.
    window->Editor()->setText(QStringLiteral("Sig058"));
    window->CloseEditor();

    Key(*window, Qt::Key_A);
    ASSERT_TRUE(window->IsEditorOpen());
    EXPECT_EQ(window->Editor()->text(), QStringLiteral("A")) << "letters come from the key code";
}

TEST_F(ChildFormTest, ShiftWithALetterOrDigitOpensTheEditorWithThatCharacter)
{
    TChildForm* window = OpenGate();
    ASSERT_NE(window, nullptr);
    // "DoorOpen" typed with Shift for its capital: the "D" is the editor's first character.
    Key(*window, Qt::Key_D, Qt::ShiftModifier);
    ASSERT_TRUE(window->IsEditorOpen());
    EXPECT_EQ(window->Editor()->text(), QStringLiteral("D"));
    EXPECT_EQ(window->Editor()->cursorPosition(), 1);
    window->Editor()->setText(QStringLiteral("DoorOpen"));
    window->CloseEditor();
    ASSERT_NE(gate->Inputs[0]->Signal, nullptr);
    EXPECT_EQ(gate->Inputs[0]->Signal->Name, "DoorOpen");

    // A digit that comes with Shift (as on layouts whose digits are shifted) opens it too.
    Key(*window, Qt::Key_7, Qt::ShiftModifier);
    ASSERT_TRUE(window->IsEditorOpen());
    EXPECT_EQ(window->Editor()->text(), QStringLiteral("7"));
    // Cancelled, not closed: a commit of "7" would be refused as a signal name and bring up a box.
    window->CancelEditor();

    // Shift+Up and Shift+Down still work on the selection and open nothing.
    Key(*window, Qt::Key_Down, Qt::ShiftModifier);
    Key(*window, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_FALSE(window->IsEditorOpen());
}

TEST_F(ChildFormTest, EnterOpensTheEditorOnTheFieldWithItsText)
{
    TChildForm* window = OpenGate();
    ASSERT_NE(window, nullptr);
    Key(*window, Qt::Key_Return);
    ASSERT_TRUE(window->IsEditorOpen());
    EXPECT_EQ(window->Editor()->text(), QStringLiteral("Sig058"));
    platform::ui::CanvasPoint origin;
    ASSERT_TRUE(gate->GetCurrentFieldOrigin(origin));
    // The field origin is in sheet coordinates and the editor sits in the visible view, so the
    // scroll position is subtracted. A field at 250 with the sheet scrolled by 100 puts the editor
    // at 150.
    EXPECT_EQ(window->Editor()->pos(), QPoint(origin.x, origin.y - window->Sheet()->ScrollPosition()));
    EXPECT_EQ(window->Editor()->height(), gate->GetRowHeight());
    // Whole-number division comes first: a client width of 310 gives 103, less 10 is 93.
    EXPECT_EQ(window->Editor()->width(), window->SheetClientWidth() / 3 - 10);
}

TEST_F(ChildFormTest, ANameStartingWithADigitIsRefusedWithItsWarning)
{
    TChildForm* window = OpenGate();
    ASSERT_NE(window, nullptr);
    // The script has to exist, with its answer queued, before the key press that raises the
    // warning.
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    Key(*window, Qt::Key_Return);
    TypeAndPress(*window, QStringLiteral("9abc"));
    // Enter both stores and closes, so the count guards against the same text being committed a
    // second time on closing.
    ASSERT_EQ(boxes.Calls().size(), 1u) << "one warning, committed once";
    EXPECT_EQ(boxes.Calls()[0].text, "The first letter of signal's name must be '_' or 'a'~'z' !");
    ASSERT_NE(gate->Inputs[0]->Signal, nullptr);
    // A refused name must leave the earlier binding in place, even though the editor closes.
    EXPECT_EQ(gate->Inputs[0]->Signal->Name, "Sig058");
    EXPECT_FALSE(window->IsEditorOpen());
}

TEST_F(ChildFormTest, ACommitGoesToTheFieldTheEditorWasOpenedOn)
{
    TChildForm* window = OpenGate();
    ASSERT_NE(window, nullptr);
    Key(*window, Qt::Key_Return);
    // The current field moves away before the editor closes: the text still goes to input 0.
    gate->ClearIOSelection();
    gate->SelectIO(gate->Outputs[0]);
    // The blanks on both sides check that the text is trimmed before it becomes a name.
    window->Editor()->setText(QStringLiteral("  fresh  "));
    window->CloseEditor();
    ASSERT_NE(gate->Inputs[0]->Signal, nullptr);
    EXPECT_EQ(gate->Inputs[0]->Signal->Name, "fresh") << "trimmed, into the field the editor was opened on";
    // This output was the current field at the moment of closing, so a commit that looked up the
    // current field then would have overwritten it.
    EXPECT_EQ(gate->Outputs[0]->Signal->Name, "Sig076");
}

TEST_F(ChildFormTest, AnEmptyTextUnbindsAndMarksTheProjectModified)
{
    TChildForm* window = OpenGate();
    ASSERT_NE(window, nullptr);
    // Building the symbol and binding its signals may already have set the flag; clearing it here
    // ties the final check to the commit alone.
    g_pProject->SetModified(false);
    Key(*window, Qt::Key_Return);
    // Three blanks trim down to nothing, which means "no signal" and not an invalid name. Down is
    // pressed in place of Enter to show that it commits as well.
    TypeAndPress(*window, QStringLiteral("   "), Qt::Key_Down);
    EXPECT_EQ(gate->Inputs[0]->Signal, nullptr);
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(ChildFormTest, EnterStoresAndClosesTheEditor)
{
    CLogicModule_T* counter = Add("14");
    TChildForm* window = Open(counter);
    ASSERT_NE(window, nullptr);
    Key(*window, Qt::Key_Return);
    // A digit is accepted after the first letter, so no message box script is needed here.
    TypeAndPress(*window, QStringLiteral("up1"));
    ASSERT_NE(counter->Inputs[0]->Signal, nullptr);
    EXPECT_EQ(counter->Inputs[0]->Signal->Name, "up1");
    EXPECT_FALSE(window->IsEditorOpen());
}

TEST_F(ChildFormTest, ParameterValuesAreCheckedAndStored)
{
    CLogicModule_T* counter = Add("14");
    TChildForm* window = Open(counter);
    ASSERT_NE(window, nullptr);
    Key(*window, Qt::Key_Backslash);
    // Kept in a variable because the commits below may change what is current, while the value
    // must still be checked on this same parameter.
    CData_T* limit = counter->CurrentParameter;
    ASSERT_NE(limit, nullptr);
    ASSERT_EQ(limit->Value, "5");

    testsupport::MessageBoxScript boxes;
    // One answer for the one refused value; the later commit of "7" has to get through without a
    // box.
    boxes.Answer(platform::ui::IdOk);
    Key(*window, Qt::Key_Return);
    EXPECT_EQ(window->Editor()->text(), QStringLiteral("5"));
    TypeAndPress(*window, QStringLiteral("25"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The value is out of AvailableIn!");
    EXPECT_EQ(limit->Value, "5");

    // Cleared after the refused value, so the flag seen at the end comes from storing "7".
    g_pProject->SetModified(false);
    counter->ClearParameterSelection();
    // Makes the parameter current again whatever the first commit did to the selection; Enter
    // opens the editor on the current field.
    counter->SelectParameter(limit);
    Key(*window, Qt::Key_Return);
    TypeAndPress(*window, QStringLiteral("7"));
    EXPECT_EQ(limit->Value, "7");
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(ChildFormTest, ScrollKeysAndTheWheelMoveByTheRowPitch)
{
    CLogicModule_T* counter = Add("14");
    TChildForm* window = Open(counter);
    ASSERT_NE(window, nullptr);
    // A low frame forces a scroll range. The test needs more than one pitch of it, or a step up
    // from the end would stop at 0 and prove nothing.
    window->FrameWindow()->resize(window->FrameWindow()->width(), 90);
    QApplication::processEvents();
    QScrollBar* bar = window->Sheet()->verticalScrollBar();
    // The pitch is the row height plus a gap of 5: rows of 20 are 25 apart.
    const int p = counter->GetRowHeight() + 5;

    Key(*window, Qt::Key_End, Qt::ControlModifier);
    ASSERT_GT(bar->maximum(), p);
    EXPECT_EQ(bar->value(), bar->maximum()) << "Ctrl+End: the end of the range";
    Key(*window, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum() - p);
    Key(*window, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);

    // An angle delta of -120 is one notch of an ordinary wheel turned towards the user, which
    // scrolls down.
    QWheelEvent wheel(QPointF(5, 5), window->Sheet()->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window->Sheet()->viewport(), &wheel);
    // The bar stands at 0 after Ctrl+Home, so its new value is the step itself, cut off at the end
    // of the range.
    EXPECT_EQ(bar->value(), std::min(p, bar->maximum())) << "one notch down: one pitch";
}

TEST_F(ChildFormTest, StructureKeysCommitTheEditFirst)
{
    CLogicModule_T* counter = Add("14");
    TChildForm* window = Open(counter);
    ASSERT_NE(window, nullptr);
    Key(*window, Qt::Key_Return);
    window->Editor()->setText(QStringLiteral("first"));
    // Sent to the window while the editor still holds uncommitted text, so the handler must store
    // "first" in the input the editor was opened on.
    Key(*window, Qt::Key_Equal, Qt::AltModifier);
    EXPECT_FALSE(window->IsEditorOpen());
    ASSERT_NE(counter->Inputs[0]->Signal, nullptr);
    EXPECT_EQ(counter->Inputs[0]->Signal->Name, "first");
}

TEST_F(ChildFormTest, DestroyingTheWindowDropsAnOpenEdit)
{
    TChildForm* window = OpenGate();
    ASSERT_NE(window, nullptr);
    Key(*window, Qt::Key_Return);
    // A commit would show warning 1008, which no script answers.
    window->Editor()->setText(QStringLiteral("9bad"));
    // The window goes with its symbol, so its pointer must not be used after this call.
    ASSERT_TRUE(g_pProject->DeleteLogicModule(gate));
    gate = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(form->m_pActiveDetailForm, nullptr);
}

TEST_F(ChildFormTest, ClosingHidesAndClearsOnlyItsOwnActiveMark)
{
    TChildForm* first = OpenGate();
    CLogicModule_T* counter = Add("14");
    TChildForm* second = Open(counter);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Opening the counter's window has taken the active mark from the gate's, which the next step
    // depends on: the window closed first is not the active one.
    ASSERT_EQ(form->m_pActiveDetailForm, second);

    first->Close();
    EXPECT_FALSE(first->IsShowing());
    EXPECT_EQ(form->m_pActiveDetailForm, second) << "closing another window leaves the active one";
    EXPECT_NE(gate->DetailForm, nullptr) << "closing hides; the symbol keeps its window";

    second->Close();
    EXPECT_EQ(form->m_pActiveDetailForm, nullptr);

    gate->ShowDetailForm();
    // The old pointer is still good because closing only hid the window, and showing the symbol
    // again brought back the same one.
    EXPECT_TRUE(first->IsShowing());
}

TEST_F(ChildFormTest, PlacementRoundTrips)
{
    TChildForm* window = OpenGate();
    ASSERT_NE(window, nullptr);
    window->FrameWindow()->setGeometry(40, 70, 300, 200);
    const TDetailFormBounds bounds = window->SavedBounds();
    EXPECT_EQ(bounds.Left, 40);
    EXPECT_EQ(bounds.Top, 70);
    EXPECT_EQ(bounds.Width, 300);
    EXPECT_EQ(bounds.Height, 200);

    CLogicModule_T* counter = Add("14");
    // The test does not show this window itself; after ApplySavedBounds it must be both showing
    // and in the saved place.
    ASSERT_TRUE(counter->CreateDetailForm());
    auto* other = dynamic_cast<TChildForm*>(counter->DetailForm.get());
    ASSERT_NE(other, nullptr);
    other->ApplySavedBounds(bounds);
    EXPECT_TRUE(other->IsShowing()) << "only windows saved visible are restored";
    EXPECT_EQ(other->FrameWindow()->geometry(), QRect(40, 70, 300, 200));
}

TEST_F(ChildFormTest, TheFactoryMakesPagedWindowsWithThreePageButtons)
{
    gate = Add();
    // The caller owns what the factory returns; these windows are not stored in the symbol's
    // DetailForm.
    std::unique_ptr<TDetailFormHandle> plain = form->CreateDetailForm(*gate, TDetailFormKind::Plain);
    EXPECT_NE(dynamic_cast<TChildForm*>(plain.get()), nullptr);
    // The paged window is also a TChildForm, so the cast above would succeed for either kind; this
    // one tells them apart.
    EXPECT_EQ(dynamic_cast<TChildForm1*>(plain.get()), nullptr);
    // Destroys the first window before a second one is made for the same symbol.
    plain.reset();

    std::unique_ptr<TDetailFormHandle> paged = form->CreateDetailForm(*gate, TDetailFormKind::Paged);
    auto* window = dynamic_cast<TChildForm1*>(paged.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->DisplayMode(), 0);
    EXPECT_EQ(window->ToolBar()->height(), TChildForm1::kToolBarHeight);
    window->HideToolButton(3);
    EXPECT_TRUE(window->PageButton(1)->isVisible());
    EXPECT_TRUE(window->PageButton(2)->isVisible());
    EXPECT_FALSE(window->PageButton(3)->isVisible());
    // Buttons count from 1 and display modes from 0, so button 3 gives mode 2. Hiding the button
    // must not stop its action from switching the page.
    window->PageButton(3)->trigger();
    EXPECT_EQ(window->DisplayMode(), 2);
}

TEST_F(ChildFormTest, APageSwitchCommitsIntoTheFieldTheEditWasOpenedOn)
{
    gate = Add();
    ASSERT_EQ(gate->ConnectSignal(gate->Inputs[0], "Sig058"), 0);
    // Stored by hand so that the symbol owns a window of the paged kind, as it would own one it
    // had opened itself.
    gate->DetailForm = form->CreateDetailForm(*gate, TDetailFormKind::Paged);
    auto* window = dynamic_cast<TChildForm1*>(gate->DetailForm.get());
    ASSERT_NE(window, nullptr);
    window->Show();
    QApplication::processEvents();
    Key(*window, Qt::Key_Return);
    window->Editor()->setText(QStringLiteral("Z9"));
    // Triggering the action moves no keyboard focus out of the editor, so the page switch itself
    // has to commit the text.
    window->PageButton(2)->trigger();
    EXPECT_FALSE(window->IsEditorOpen());
    ASSERT_NE(gate->Inputs[0]->Signal, nullptr);
    EXPECT_EQ(gate->Inputs[0]->Signal->Name, "Z9");
    EXPECT_EQ(window->DisplayMode(), 1);
}

TEST_F(ChildFormTest, DroppedSignalNamesBindInPositionOrder)
{
    TChildForm* source = OpenGate();
    CLogicModule_T* counter = Add("14");
    TChildForm* target = Open(counter);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    gate->ClearSelection();
    // With the selection cleared first, this output is the one field the source offers, and its
    // signal Sig076 is the name to be dropped.
    gate->SelectIO(gate->Outputs[0]);

    platform::ui::CanvasPoint origin;
    ASSERT_TRUE(counter->GetIOFieldOrigin(counter->Inputs[0], origin));
    // The small offset puts the drop inside the field and not on its corner.
    target->DropSignalNames(*source, origin.x + 5, origin.y + 3);
    ASSERT_NE(counter->Inputs[0]->Signal, nullptr);
    EXPECT_EQ(counter->Inputs[0]->Signal->Name, "Sig076");

    // A source field without a signal leaves the target as it was.
    gate->Outputs[0]->DisconnectSignal();
    target->DropSignalNames(*source, origin.x + 5, origin.y + 3);
    ASSERT_NE(counter->Inputs[0]->Signal, nullptr);
    EXPECT_EQ(counter->Inputs[0]->Signal->Name, "Sig076");

    // A drop beside the fields binds nothing.
    ASSERT_NE(counter->Outputs[0], nullptr);
    target->DropSignalNames(*source, 1, 1);
    EXPECT_EQ(counter->Outputs[0]->Signal, nullptr);
}

TEST_F(ChildFormTest, MaximisedStatePassesToTheActivatedWindowWithinTheVisiblePart)
{
    TChildForm* first = OpenGate();
    CLogicModule_T* counter = Add("14");
    TChildForm* second = Open(counter);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    TFrame5* area = form->Frame51;
    // Scrolled away from the top so that a frame placed at the panel's origin would fail: the
    // visible part now begins at the scroll position, not at 0.
    area->SetVertScrollPos(300);
    // The counter's window was opened last, so the gate's is shown again to be the active one
    // before it is maximised.
    first->Show();
    QApplication::processEvents();

    first->FrameWindow()->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(first->IsMaximized());
    EXPECT_FALSE(first->FrameWindow()->isMaximized()) << "not over the whole panel";
    // The frame covers the visible part exactly: its corner is the scroll position and its size
    // the client area, measured with the scroll bars already off.
    EXPECT_EQ(first->FrameWindow()->geometry(),
              QRect(area->HorzScrollPos(), area->VertScrollPos(), area->ClientWidth(), area->ClientHeight()));
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Activating the other window is enough to hand the state over: the first must give it up as
    // the second takes it.
    second->Show();
    QApplication::processEvents();
    EXPECT_FALSE(first->IsMaximized());
    EXPECT_TRUE(second->IsMaximized());

    // Closing the maximised window must also end the maximised state, or the area would be left
    // without its scroll bars.
    second->Close();
    EXPECT_FALSE(second->IsMaximized());
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

}  // namespace
}  // namespace uitest
