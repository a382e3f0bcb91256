// The demo project in Quendral's main window, its symbols' detail windows used as a user uses them:
// opening by a double click, typing names and values, dragging a signal name from one window to
// another, the paged device windows, and windows that come back where they were saved.

#include "data/tests/DemoMainWindowFixture.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/ChildForm1.h"
#include "workbench/ui/MainForm.h"
#include "workbench/ui/TFrame5.h"
#include "workbench/ui/UiStrings.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Drives the detail windows through key handlers, mouse handlers and Qt events, then checks both
// the window and the symbol behind it. A test gets a symbol by its caption, opens its window with
// DoubleClick, and either has the Return key open an editor for Type to fill or turns a field into
// a mouse point with ViewPointOf. Expected names and values such as "Sig058" come from the demo
// project, so editing that project changes what these tests must expect.
class DemoDetailWindow : public datatest::DemoMainWindowTest {
protected:
    void TearDown() override
    {
        // The runner is static in TChildForm, and the drag test's lambda captures that test's
        // locals by reference. Left in place, it would outlive them and be run by a later test's
        // drag.
        TChildForm::SetDragRunner(nullptr);
        DemoMainWindowTest::TearDown();
    }

    // Double-clicks the symbol's row in the program inspector, as the user does.
    TChildForm* DoubleClick(CLogicModule_T* symbol)
    {
        platform::ui::InspectorView& view = *form->dxInspectorProViewView;
        const QModelIndex index = view.IndexOf(symbol->InspectorRow);
        // visualRect below answers for the current scroll position, so the row has to be scrolled
        // into view and the events processed before its centre is taken.
        view.scrollTo(index);
        QApplication::processEvents();
        // The double-click handler takes no position, so the mouse-down that points at the row has
        // to come first.
        form->dxInspectorProViewMouseDown(view.visualRect(index).center());
        form->dxInspectorProViewDblClick();
        QApplication::processEvents();
        // The result is null when the symbol has no detail form or holds one that is not a
        // TChildForm. The symbol's smart pointer keeps the window, so callers must not delete it.
        return dynamic_cast<TChildForm*>(symbol->DetailForm.get());
    }

    // Replaces the whole editor text, unit included: over "1s", typing "7000" submits "7000". An
    // editor must already be open. The ASSERT leaves only this helper, so the calling test runs on
    // after a failure here.
    static void Type(TChildForm& window, const QString& text)
    {
        ASSERT_TRUE(window.IsEditorOpen());
        window.Editor()->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(window.Editor(), &press);
    }

    // The point of a field in the window's view (the sheet point less the scroll position).
    static QPoint ViewPointOf(TChildForm& window, CIO_T* field)
    {
        platform::ui::CanvasPoint origin;
        EXPECT_TRUE(window.Symbol()->GetIOFieldOrigin(field, origin));
        // 10 right and 3 down lands inside the field rather than on its corner. A field at sheet
        // (40, 200) with the view scrolled by 50 gives (50, 153). The drag test subtracts the same
        // 10 and 3, so change them together.
        return {origin.x + 10, origin.y + 3 - window.Sheet()->ScrollPosition()};
    }

    int SubWindowCount() const { return static_cast<int>(form->Frame51->Panel()->subWindowList().size()); }
};

TEST_F(DemoDetailWindow, ADoubleClickOpensOneFramedWindowWithTheFirstInputCurrent)
{
    CLogicModule_T* gate = Symbol("AND 1");
    ASSERT_NE(gate, nullptr);
    const int before = SubWindowCount();
    TChildForm* window = DoubleClick(gate);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SubWindowCount(), before + 1);
    EXPECT_TRUE(window->IsShowing());
    EXPECT_EQ(window->FrameWindow()->windowTitle().toStdString(), gate->GetTreeCaption());
    EXPECT_EQ(gate->CurrentIO, gate->Inputs[0]);

    // The same pointer alone would not rule out an extra frame in the panel, so the sub-windows
    // are counted again as well.
    EXPECT_EQ(DoubleClick(gate), window);
    EXPECT_EQ(SubWindowCount(), before + 1) << "a second double click makes no second window";
}

TEST_F(DemoDetailWindow, ANameStartingWithANineIsRefusedAndTheBindingStays)
{
    CLogicModule_T* gate = Symbol("AND 1");
    ASSERT_NE(gate, nullptr);
    TChildForm* window = DoubleClick(gate);
    ASSERT_NE(window, nullptr);
    // The answer is queued before typing because the refusal box comes up while Type is still
    // running.
    boxes.Answer(platform::ui::IdOk);
    window->KeyDown(Qt::Key_Return, Qt::NoModifier);
    Type(*window, QStringLiteral("9lamp"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The first letter of signal's name must be '_' or 'a'~'z' !");
    // The refused text must neither unbind the input nor rename its signal: it still has the one
    // the demo gave it.
    ASSERT_NE(gate->Inputs[0]->Signal, nullptr);
    EXPECT_EQ(gate->Inputs[0]->Signal->Name, "Sig058");
}

TEST_F(DemoDetailWindow, TheDelayParameterShowsItsUnitRefusesAnOutOfRangeValueAndStoresAGoodOne)
{
    CLogicModule_T* delay = Symbol("Delay 1");
    ASSERT_NE(delay, nullptr);
    TChildForm* window = DoubleClick(delay);
    ASSERT_NE(window, nullptr);
    // Backslash is pressed until a parameter becomes current. The limit of four turns a key that
    // never gets there into a failed ASSERT instead of an endless loop.
    for (int i = 0; i < 4 && delay->CurrentParameter == nullptr; ++i) {
        window->KeyDown(Qt::Key_Backslash, Qt::NoModifier);
    }
    CData_T* parameter = delay->CurrentParameter;
    ASSERT_NE(parameter, nullptr);
    ASSERT_EQ(parameter->Value, "1");
    // Cleared here so that the check at the end speaks for the typing below and not for earlier
    // changes.
    g_pProject->SetModified(false);

    window->KeyDown(Qt::Key_Return, Qt::NoModifier);
    ASSERT_TRUE(window->IsEditorOpen());
    // The editor shows the value with its unit, "1s", while the parameter itself stores the bare
    // "1".
    EXPECT_EQ(window->Editor()->text(), QStringLiteral("1s"));
    boxes.Answer(platform::ui::IdOk);
    Type(*window, QStringLiteral("7000"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The value is out of AvailableIn!");
    EXPECT_EQ(parameter->Value, "1");

    // Selecting the parameter afresh makes Return open its editor again, whatever selection the
    // refusal left behind.
    delay->ClearSelection();
    delay->SelectParameter(parameter);
    window->KeyDown(Qt::Key_Return, Qt::NoModifier);
    Type(*window, QStringLiteral("25"));
    EXPECT_EQ(parameter->Value, "25");
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(DemoDetailWindow, DraggingAnOutputOntoAnotherWindowsInputHighlightsItGreenAndBindsTheName)
{
    CLogicModule_T* gate = Symbol("AND 1");
    CLogicModule_T* delay = Symbol("Delay 1");
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(delay, nullptr);
    TChildForm* source = DoubleClick(gate);
    TChildForm* target = DoubleClick(delay);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    // Side by side, 0 to 379 and 400 to 779, neither window covers the other. The sizes are set
    // and processed before any point is worked out, because ViewPointOf depends on the scroll
    // position.
    source->FrameWindow()->setGeometry(0, 0, 380, 380);
    target->FrameWindow()->setGeometry(400, 0, 380, 380);
    QApplication::processEvents();

    CIO_T* into = delay->Inputs[0];
    const QPoint dropAt = ViewPointOf(*target, into);
    bool highlighted = false;
    CIO_T* highlight = nullptr;
    int drags = 0;
    // Plays the target's side of the drag in place of the system's drag loop: enter, move, drop,
    // all with the mime data the source window packed. It runs inside the PaintBoxMouseMove call
    // that starts the drag.
    TChildForm::SetDragRunner([&](QDrag& drag) {
        ++drags;
        QWidget* viewport = target->Sheet()->viewport();
        QDragEnterEvent enter(dropAt, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(dropAt, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        // The highlight and the picture have to be taken between the move and the drop, since the
        // drop clears the highlight.
        highlight = target->DropHighlight();
        const QImage shown = viewport->grab().toImage();
        // Undoes the offset of ViewPointOf to get the field's corner back. For dropAt (50, 153)
        // the corner is (40, 150), and the pixels looked at are (40, 152) and (41, 152); green in
        // either one is enough.
        const QPoint origin = dropAt - QPoint(10, 3);
        highlighted = shown.pixelColor(origin + QPoint(0, 2)) == QColor(0, 0xFF, 0) ||
                      shown.pixelColor(origin + QPoint(1, 2)) == QColor(0, 0xFF, 0);
        QDropEvent drop(dropAt, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    });

    const QPoint from = ViewPointOf(*source, gate->Outputs[0]);
    // A press with Ctrl held starts no drag, however far the mouse moves.
    source->PaintBoxMouseDown(Qt::LeftButton, Qt::ControlModifier, from);
    // Ten moves are more than the seven that start a drag without Ctrl, so a count of zero is down
    // to the key.
    for (int i = 0; i < 10; ++i) {
        source->PaintBoxMouseMove(from + QPoint(i, 0));
    }
    source->PaintBoxMouseUp(Qt::LeftButton);
    EXPECT_EQ(drags, 0);
    // A plain click leaves output 0 alone selected (Ctrl added it to input 0).
    source->PaintBoxMouseDown(Qt::LeftButton, Qt::NoModifier, from);
    source->PaintBoxMouseUp(Qt::LeftButton);
    ASSERT_EQ(gate->SelectedIOs.size(), 1u);

    // Six moves are not yet a drag; the seventh starts it.
    source->PaintBoxMouseDown(Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 0; i < 6; ++i) {
        source->PaintBoxMouseMove(from + QPoint(i, 0));
    }
    EXPECT_EQ(drags, 0);
    // By the time this call returns the runner has delivered the drop, so the binding can be
    // checked straight away.
    source->PaintBoxMouseMove(from + QPoint(7, 0));
    EXPECT_EQ(drags, 1);
    source->PaintBoxMouseUp(Qt::LeftButton);

    EXPECT_EQ(highlight, into);
    EXPECT_TRUE(highlighted) << "the target cell is drawn green during the drag";
    EXPECT_EQ(target->DropHighlight(), nullptr) << "the highlight goes with the drop";
    ASSERT_NE(into->Signal, nullptr);
    EXPECT_EQ(into->Signal->Name, "Sig076");
}

TEST_F(DemoDetailWindow, DevicesOfTypes25And24OpenPagedWindowsAProgramSymbolOfType24APlainOne)
{
    struct Case {
        const char* name;
        bool paged;
        bool thirdButton;
    };
    const Case cases[] = {
        {"Amplifier 1", true, true},
        {"RF Remote 1", true, false},
        {"Signal Repeater 1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLogicModule_T* symbol = Symbol(c.name);
        ASSERT_NE(symbol, nullptr);
        symbol->ShowDetailForm();
        QApplication::processEvents();
        auto* paged = dynamic_cast<TChildForm1*>(symbol->DetailForm.get());
        // Paged windows must be TChildForm too. This check also keeps a window that never opened
        // from passing as a plain one.
        EXPECT_NE(dynamic_cast<TChildForm*>(symbol->DetailForm.get()), nullptr);
        EXPECT_EQ(paged != nullptr, c.paged);
        if (paged != nullptr) {
            // isVisible is true only if the parents are shown as well, so this also proves that
            // the window is up.
            EXPECT_TRUE(paged->PageButton(1)->isVisible());
            EXPECT_TRUE(paged->PageButton(2)->isVisible());
            EXPECT_EQ(paged->PageButton(3)->isVisible(), c.thirdButton);
        }
    }
}

TEST_F(DemoDetailWindow, ASavedProjectReopensItsOpenWindowsWhereTheyWereAndLeavesAClosedOneClosed)
{
    CLogicModule_T* gate = Symbol("AND 1");
    CLogicModule_T* delay = Symbol("Delay 1");
    CLogicModule_T* nand = Symbol("NAND 1");
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(delay, nullptr);
    ASSERT_NE(nand, nullptr);
    DoubleClick(gate)->FrameWindow()->setGeometry(30, 40, 320, 260);
    DoubleClick(delay)->FrameWindow()->setGeometry(420, 60, 300, 240);
    TChildForm* closed = DoubleClick(nand);
    ASSERT_NE(closed, nullptr);
    closed->Close();
    QApplication::processEvents();

    const std::string path = folder.PathOf("Projects/Saved.QVZ");
    // The save goes to the project's current file name, so the new path has to be set first.
    g_pProject->SetFileName(path);
    ASSERT_TRUE(form->mSaveExecute());
    const std::string bytes = datatest::ReadBytes(path);
    // Searches the raw text, so the order and spacing of these attributes in the file matter.
    EXPECT_NE(bytes.find("Name=\"NAND 1\" IRUID=\"\" Visible=\"0\""), std::string::npos);

    // Symbols are looked up by name again from here on; the pointers taken earlier belong to the
    // project as it was before reopening.
    ASSERT_TRUE(form->OpenFile(path));
    QApplication::processEvents();
    struct Case {
        const char* name;
        QRect geometry;
    };
    for (const Case& c : {Case{"AND 1", QRect(30, 40, 320, 260)}, Case{"Delay 1", QRect(420, 60, 300, 240)}}) {
        SCOPED_TRACE(c.name);
        CLogicModule_T* symbol = Symbol(c.name);
        ASSERT_NE(symbol, nullptr);
        auto* window = dynamic_cast<TChildForm*>(symbol->DetailForm.get());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsShowing());
        EXPECT_EQ(window->FrameWindow()->geometry(), c.geometry);
    }
    CLogicModule_T* reopened = Symbol("NAND 1");
    ASSERT_NE(reopened, nullptr);
    // Two outcomes count as closed: no placement object at all, or one that is not showing.
    const auto* placement = dynamic_cast<const TDetailFormPlacement*>(reopened->DetailForm.get());
    EXPECT_TRUE(placement == nullptr || !placement->IsShowing()) << "a window saved as not visible stays closed";
}

}  // namespace
