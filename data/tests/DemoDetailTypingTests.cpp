// Typing into the cells of the demo's detail windows with the mouse and the keyboard, as a user
// does: a double click opens the editor on a cell, Ctrl+A selects its text, what is typed replaces
// it, and Enter, a closing command or the end of the program stores it into that very cell; the
// saved project differs from the shipped one in those records alone.

#include "data/tests/DemoMainWindowFixture.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/InspectorViewModel.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/PressWhenEnabled.h"
#include "tests/support/SpinUntil.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/ChildForm.h"
#include "workbench/ui/CompileCommand.h"
#include "workbench/ui/CompileDlg.h"
#include "workbench/ui/MainForm.h"
#include "workbench/ui/TFrame5.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kSaveQuestion = "Do you want to save the current program?";

class DemoDetailTyping : public datatest::DemoMainWindowTest {
protected:
    void SetUp() override
    {
        DemoMainWindowTest::SetUp();
        shipped = datatest::ReadBytes(DemoPath());
    }

    std::string DemoPath() const { return folder.PathOf("Projects/Demo.QVZ"); }

    // Double-clicks the symbol's row in the program view and gives its window room for every row.
    TChildForm* OpenWindow(CLogicModule_T* symbol)
    {
        platform::ui::InspectorView& view = *form->dxInspectorProViewView;
        const QModelIndex index = view.IndexOf(symbol->InspectorRow);
        view.scrollTo(index);
        QApplication::processEvents();
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(index).center());
        QApplication::processEvents();
        auto* window = dynamic_cast<TChildForm*>(symbol->DetailForm.get());
        if (window != nullptr) {
            window->FrameWindow()->resize(420, 620);
            QApplication::processEvents();
        }
        return window;
    }

    // The point inside a cell of the window's sheet, as the view shows it; the sheet's scroll bar
    // first brings a cell out of sight into the middle of the view.
    static QPoint CellPoint(TChildForm& window, const platform::ui::CanvasPoint& origin)
    {
        QScrollBar* bar = window.Sheet()->verticalScrollBar();
        const int height = window.Sheet()->viewport()->height();
        if (origin.y < bar->value() || origin.y + 40 > bar->value() + height) {
            bar->setValue(origin.y - height / 2);
            QApplication::processEvents();
        }
        return {origin.x + 10, origin.y + 3 - bar->value()};
    }
    static QPoint PointOf(TChildForm& window, CIO_T* field)
    {
        platform::ui::CanvasPoint origin;
        EXPECT_TRUE(window.Symbol()->GetIOFieldOrigin(field, origin));
        return CellPoint(window, origin);
    }
    static QPoint PointOf(TChildForm& window, CData_T* parameter)
    {
        platform::ui::CanvasPoint origin;
        EXPECT_TRUE(window.Symbol()->GetParameterFieldOrigin(parameter, origin));
        return CellPoint(window, origin);
    }

    // A double click on the cell: the press selects it, the double click opens the editor.
    static void DoubleClickCell(TChildForm& window, QPoint at)
    {
        QWidget* sheet = window.Sheet()->viewport();
        QTest::mouseClick(sheet, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(sheet, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }

    // Ctrl+A in the editor, then the text typed key by key into whatever has the focus then.
    static void ReplaceText(TChildForm& window, const QString& text)
    {
        QTest::keyClick(window.Editor(), Qt::Key_A, Qt::ControlModifier);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus != nullptr ? focus : window.Editor(), text);
    }

    // The signal names of the symbol's inputs and outputs, in list order.
    static std::vector<std::string> SignalNames(const CLogicModule_T& symbol)
    {
        std::vector<std::string> names;
        for (const IO_vector* list : {&symbol.Inputs, &symbol.Outputs}) {
            for (const CIO_T* field : *list) {
                names.push_back(field != nullptr && field->Signal != nullptr ? field->Signal->Name : "-");
            }
        }
        return names;
    }

    // Chooses a command of the menu bar as the user does: a click on the menu's title, then a
    // click on the item in the menu that opened.
    void ChooseMenuItem(const QString& title, const char* actionName)
    {
        QMenuBar* bar = form->menuBar();
        QAction* menuAction = nullptr;
        for (QAction* action : bar->actions()) {
            if (action->text().remove(QLatin1Char('&')) == title) {
                menuAction = action;
            }
        }
        ASSERT_NE(menuAction, nullptr) << title.toStdString();
        QMenu* menu = menuAction->menu();
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menuAction).center());
        ASSERT_TRUE(testsupport::SpinUntil([menu] { return menu->isVisible(); }, 5000));
        QAction* item = form->Action(actionName);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        QApplication::processEvents();
    }

    // The shipped project's bytes with one line of a symbol's record replaced.
    static void ReplaceInRecord(std::string& bytes, const std::string& symbolName, const std::string& from,
                                const std::string& to)
    {
        const std::size_t record = bytes.find("Name=\"" + symbolName + "\"");
        ASSERT_NE(record, std::string::npos) << symbolName;
        const std::size_t end = bytes.find("</Moudle>", record);
        const std::size_t at = bytes.find(from, record);
        ASSERT_TRUE(at != std::string::npos && at < end) << symbolName << ": " << from;
        bytes.replace(at, from.size(), to);
    }

    // The shipped project's bytes as a save writes them back with the symbols' windows open where
    // OpenWindow put them (and the project named by its path).
    std::string ShippedWithWindowsOpen(const std::vector<std::string>& symbols) const
    {
        std::string bytes = shipped;
        const std::string name = "ProName=\"Demo.QVZ\"";
        bytes.replace(bytes.find(name), name.size(), "ProName=\"" + DemoPath() + "\"");
        for (const std::string& symbol : symbols) {
            const std::string closed = "Name=\"" + symbol + "\" IRUID=\"\" Visible=\"0\">";
            const std::size_t at = bytes.find(closed);
            EXPECT_NE(at, std::string::npos) << symbol;
            if (at != std::string::npos) {
                bytes.replace(at, closed.size(),
                              "Name=\"" + symbol +
                                  "\" IRUID=\"\" Visible=\"1\" top=\"0\" left=\"0\" width=\"420\" Height=\"620\">");
            }
        }
        return bytes;
    }

    // A click on the main tool bar's button of the action.
    void ClickToolButton(const char* actionName)
    {
        QAction* action = form->Action(actionName);
        ASSERT_NE(action, nullptr) << actionName;
        QWidget* button = form->ToolBar->widgetForAction(action);
        ASSERT_NE(button, nullptr) << actionName;
        ASSERT_TRUE(button->isEnabled()) << actionName;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // A double click on the value cell of the program view's row, then the text typed over what
    // the cell held; the editor stays open.
    void TypeIntoProgramView(platform::ui::InspectorRow* row, const QString& text)
    {
        ASSERT_NE(row, nullptr);
        platform::ui::InspectorView& view = *form->dxInspectorProViewView;
        const QModelIndex index = view.IndexOf(row, platform::ui::InspectorViewModel::ValueColumn);
        ASSERT_TRUE(index.isValid());
        view.scrollTo(index);
        QApplication::processEvents();
        // The click makes the row current, which opens its editor.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(index).center());
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(index));
        ASSERT_NE(editor, nullptr) << "the cell's editor is open";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
    }

    std::string shipped;
};

// Serial Device 1's command on its fifth input ("Port-1 : Serial Device", the Command1 cell), as
// the project file holds it with a value.
std::string SerialCommandRecord(const std::string& value)
{
    return R"(<IO Comment="0" Pos="4" ParamCount="1" Signal="Sig001" Value0=")" + value + R"("/>)";
}

// The demo as the user works on it before compiling and transferring: the compile dialog runs as
// the program runs it (OK once the worker is done) and Seldrun's start is recorded.
class DemoOpenEdits : public DemoDetailTyping {
protected:
    void SetUp() override
    {
        DemoDetailTyping::SetUp();
        folder.WriteFile("Seldrun", "#!/bin/sh\n");
        form->SetProgramStarter([this](const std::string&, const std::vector<std::string>& arguments) {
            sent.push_back(arguments.empty() ? std::string() : arguments[0]);
            // What Seldrun gets is the file as it is at its start.
            sentBytes.push_back(arguments.empty() ? std::string() : datatest::ReadBytes(arguments[0]));
            return true;
        });
        InstallCompileDialog(*form, [](TCompileForm& dialog) {
            dialog.show();
            EXPECT_TRUE(testsupport::SpinUntil([&dialog] { return dialog.IsFinished(); }, 60000));
            dialog.hide();
            return 1;
        });
    }

    // Where the test types a value and leaves it unconfirmed: the Command1 cell of the serial
    // device's detail window, or the same parameter's row in the program view.
    enum class TPlace { DetailCell, ProgramView };

    void TypeWithoutEnter(TPlace place, const std::string& text)
    {
        CLogicModule_T* serial = Symbol("Serial Device 1");
        ASSERT_NE(serial, nullptr);
        CData_T* command = serial->Inputs.at(4)->Parameters.at(0);
        if (place == TPlace::DetailCell) {
            TChildForm* window = OpenWindow(serial);
            ASSERT_NE(window, nullptr);
            DoubleClickCell(*window, PointOf(*window, command));
            ASSERT_TRUE(window->IsEditorOpen());
            ReplaceText(*window, QString::fromStdString(text));
            ASSERT_TRUE(window->IsEditorOpen());
        } else {
            TypeIntoProgramView(command->InspectorRow, QString::fromStdString(text));
        }
        ASSERT_NE(command->Value, text) << "nothing is stored yet";
    }

    static const char* PlaceName(TPlace place) { return place == TPlace::DetailCell ? "detail cell" : "program view"; }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& call : boxes.Calls()) {
            texts.push_back(call.text);
        }
        return texts;
    }

    std::vector<std::string> sent;
    std::vector<std::string> sentBytes;
};

// The state that once made a typed parameter land on a signal: Ctrl+A in the open editor ran the
// menu's Select All Signals, which ended the edit, selected every signal and made the last one
// current, so that the keys typed next opened a new edit on that signal.
TEST_F(DemoDetailTyping, CtrlAInTheOpenEditorSelectsItsTextAndLeavesTheSheetsSelectionAlone)
{
    CLogicModule_T* audio = Symbol("Audio Processor 1");
    ASSERT_NE(audio, nullptr);
    TChildForm* window = OpenWindow(audio);
    ASSERT_NE(window, nullptr);
    CData_T* muteCommand = audio->Inputs[1]->Parameters[0];
    DoubleClickCell(*window, PointOf(*window, muteCommand));
    ASSERT_TRUE(window->IsEditorOpen());
    ASSERT_EQ(window->Editor()->text(), QStringLiteral("A5"));

    QTest::keyClick(window->Editor(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(window->IsEditorOpen());
    EXPECT_TRUE(window->Editor()->hasFocus());
    EXPECT_EQ(window->Editor()->selectedText(), QStringLiteral("A5"));
    EXPECT_EQ(audio->CurrentIO, nullptr);
    EXPECT_EQ(audio->CurrentParameter, muteCommand);
    EXPECT_TRUE(audio->SelectedIOs.empty());

    const std::vector<std::string> signalsBefore = SignalNames(*audio);
    QTest::keyClicks(window->Editor(), QStringLiteral("b7"));
    QTest::keyClick(window->Editor(), Qt::Key_Return);
    EXPECT_FALSE(window->IsEditorOpen());
    EXPECT_EQ(muteCommand->Value, "b7");
    EXPECT_EQ(SignalNames(*audio), signalsBefore) << "no signal was rebound";
    EXPECT_TRUE(boxes.Calls().empty());
}

// Every kind of cell: a field's parameter, a field's signal, a symbol's parameter. What is typed
// lands in the cell it was typed into; the saved project differs from the shipped one in those
// records' values alone.
TEST_F(DemoDetailTyping, WhatIsTypedIntoEachKindOfCellIsSavedInThatCellAlone)
{
    enum class TCell { FieldSignal, FieldParameter, SymbolParameter };
    struct TCase {
        const char* symbol;
        TCell cell;
        bool output;
        int field;  // the list position of the input or output, or of the symbol parameter
        const char* typed;
        const char* savedBefore;
        const char* savedAfter;
    };
    const std::vector<TCase> cases{
        {"Audio Processor 1", TCell::FieldParameter, false, 1, "b7",
         R"(<IO Comment="0" Pos="1" ParamCount="2" Signal="Sig007" Value0="A5" Value1="1"/>)",
         R"(<IO Comment="0" Pos="1" ParamCount="2" Signal="Sig007" Value0="b7" Value1="1"/>)"},
        {"Audio Processor 1", TCell::FieldParameter, false, 2, "77",
         R"(<IO Comment="0" Pos="2" ParamCount="2" Signal="Sig008" Value0="A5" Value1="0"/>)",
         R"(<IO Comment="0" Pos="2" ParamCount="2" Signal="Sig008" Value0="77" Value1="0"/>)"},
        {"Serial Device 1", TCell::FieldParameter, false, 4, "pwr1",
         R"(<IO Comment="0" Pos="4" ParamCount="1" Signal="Sig001" Value0=""/>)",
         R"(<IO Comment="0" Pos="4" ParamCount="1" Signal="Sig001" Value0="pwr1"/>)"},
        {"Serial Device 1", TCell::FieldParameter, true, 64, "ok1",
         R"(<IO Comment="0" Pos="64" ParamCount="1" Signal="Sig002" Value0=""/>)",
         R"(<IO Comment="0" Pos="64" ParamCount="1" Signal="Sig002" Value0="ok1"/>)"},
        {"Serial Device 1", TCell::FieldSignal, false, 2, "clearAll",
         R"(<IO Comment="0" Pos="2" ParamCount="0" Signal="0"/>)",
         R"(<IO Comment="0" Pos="2" ParamCount="0" Signal="clearAll"/>)"},
        {"Delay 1", TCell::SymbolParameter, false, 0, "25", R"(<Parameter Value="1" Pos="0"/>)",
         R"(<Parameter Value="25" Pos="0"/>)"},
    };

    std::string expected = ShippedWithWindowsOpen({"Serial Device 1", "Audio Processor 1", "Delay 1"});
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " <- " + c.typed);
        CLogicModule_T* symbol = Symbol(c.symbol);
        ASSERT_NE(symbol, nullptr);
        TChildForm* window = OpenWindow(symbol);
        ASSERT_NE(window, nullptr);
        const IO_vector& fields = c.output ? symbol->Outputs : symbol->Inputs;
        CIO_T* field = c.cell == TCell::SymbolParameter ? nullptr : fields.at(static_cast<std::size_t>(c.field));
        CData_T* parameter = nullptr;
        if (c.cell == TCell::FieldParameter) {
            parameter = field->Parameters.at(0);
        } else if (c.cell == TCell::SymbolParameter) {
            parameter = symbol->Parameters.at(static_cast<std::size_t>(c.field));
        }
        std::vector<std::string> signalsBefore = SignalNames(*symbol);

        DoubleClickCell(*window, parameter != nullptr ? PointOf(*window, parameter) : PointOf(*window, field));
        ASSERT_TRUE(window->IsEditorOpen());
        ReplaceText(*window, QString::fromLatin1(c.typed));
        QTest::keyClick(window->Editor(), Qt::Key_Return);
        EXPECT_FALSE(window->IsEditorOpen());

        if (parameter != nullptr) {
            EXPECT_EQ(parameter->Value, c.typed);
            EXPECT_EQ(SignalNames(*symbol), signalsBefore) << "no signal was rebound";
        } else {
            ASSERT_NE(field->Signal, nullptr);
            EXPECT_EQ(field->Signal->Name, c.typed);
        }
        ReplaceInRecord(expected, c.symbol, c.savedBefore, c.savedAfter);
    }
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls()[0].text;

    ChooseMenuItem(QStringLiteral("File"), "mSave");
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_TRUE(datatest::ReadBytes(DemoPath()) == expected) << "only the typed records changed";
}

// The window's columns follow its width while an edit is open (the maximised window follows the
// main window's size): the editor moves with its cell and Enter stores the text into that cell,
// not into the field that now lies under the editor's old place.
TEST_F(DemoDetailTyping, AnEditOpenWhileTheColumnsWidenIsStoredInItsOwnCell)
{
    CLogicModule_T* audio = Symbol("Audio Processor 1");
    ASSERT_NE(audio, nullptr);
    TChildForm* window = OpenWindow(audio);
    ASSERT_NE(window, nullptr);
    // The caption's double click maximises the window within the visible part of the area.
    QMdiSubWindow* frame = window->FrameWindow();
    QTest::mouseDClick(frame, Qt::LeftButton, Qt::NoModifier, QPoint(frame->width() / 2, 8));
    QApplication::processEvents();
    ASSERT_TRUE(window->IsMaximized());

    CData_T* muteCommand = audio->Inputs[1]->Parameters[0];
    DoubleClickCell(*window, PointOf(*window, muteCommand));
    ASSERT_TRUE(window->IsEditorOpen());
    QTest::keyClicks(window->Editor(), QStringLiteral("x"));
    const int narrow = window->SheetClientWidth();

    form->resize(form->width() + 900, form->height());
    ASSERT_TRUE(testsupport::SpinUntil([&] { return window->SheetClientWidth() > narrow + 200; }, 5000));
    platform::ui::CanvasPoint origin;
    ASSERT_TRUE(audio->GetParameterFieldOrigin(muteCommand, origin));
    EXPECT_EQ(window->Editor()->x(), origin.x) << "the editor stays over its cell";

    QTest::keyClick(window->Editor(), Qt::Key_Return);
    EXPECT_EQ(muteCommand->Value, "A5x");
    ASSERT_NE(audio->Inputs[1]->Signal, nullptr);
    EXPECT_EQ(audio->Inputs[1]->Signal->Name, "Sig007");
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls()[0].text;
}

// A half-typed edit left open when the program ends through File > Exit is stored into its cell;
// the program then asks whether to save it, and Yes saves it.
TEST_F(DemoDetailTyping, AHalfTypedEditLeftOpenAtExitIsStoredAndSaved)
{
    CLogicModule_T* audio = Symbol("Audio Processor 1");
    ASSERT_NE(audio, nullptr);
    TChildForm* window = OpenWindow(audio);
    ASSERT_NE(window, nullptr);
    DoubleClickCell(*window, PointOf(*window, audio->Inputs[2]->Parameters[0]));
    ASSERT_TRUE(window->IsEditorOpen());
    QTest::keyClicks(window->Editor(), QStringLiteral("q9"));

    boxes.Answer(platform::ui::IdYes);
    ChooseMenuItem(QStringLiteral("File"), "mExit");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, kSaveQuestion);
    EXPECT_EQ(g_pProMgr, nullptr) << "the program ended";

    std::string expected = ShippedWithWindowsOpen({"Audio Processor 1"});
    ReplaceInRecord(expected, "Audio Processor 1",
                    R"(<IO Comment="0" Pos="2" ParamCount="2" Signal="Sig008" Value0="A5" Value1="0"/>)",
                    R"(<IO Comment="0" Pos="2" ParamCount="2" Signal="Sig008" Value0="A5q9" Value1="0"/>)");
    EXPECT_TRUE(datatest::ReadBytes(DemoPath()) == expected);
}

// Close All Symbol Details (its tool-bar button) stores a half-typed edit, as closing the one
// window does.
TEST_F(DemoDetailTyping, CloseAllSymbolDetailsStoresAHalfTypedEdit)
{
    CLogicModule_T* audio = Symbol("Audio Processor 1");
    CLogicModule_T* delay = Symbol("Delay 1");
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(delay, nullptr);
    TChildForm* other = OpenWindow(delay);
    TChildForm* window = OpenWindow(audio);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(window, nullptr);
    CData_T* muteCommand = audio->Inputs[1]->Parameters[0];
    DoubleClickCell(*window, PointOf(*window, muteCommand));
    ASSERT_TRUE(window->IsEditorOpen());
    QTest::keyClicks(window->Editor(), QStringLiteral("z"));

    QAction* closeAll = form->Action("mCloseAllSymbolDetails");
    ASSERT_NE(closeAll, nullptr);
    QWidget* button = form->ToolBar->widgetForAction(closeAll);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_FALSE(window->IsShowing());
    EXPECT_FALSE(other->IsShowing());
    EXPECT_FALSE(window->IsEditorOpen());
    EXPECT_EQ(muteCommand->Value, "A5z");
    ASSERT_NE(audio->Inputs[1]->Signal, nullptr);
    EXPECT_EQ(audio->Inputs[1]->Signal->Name, "Sig007");
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls()[0].text;
    g_pProject->SetModified(false);
}

// A value typed into a cell or into the program view and not confirmed is saved by Save, whether
// it comes from the tool bar's button (which takes no focus, so the editor stays open through
// the click), from Ctrl+S or from the File menu. The serial device's window is open in every case
// (opening it is the change that makes Save available); with savedFirst that change is saved
// before the typing, so the typed value is all there is to save.
struct TSaveCase {
    bool programView;
    const char* how;
    const char* typed;
    bool savedFirst = false;
};

void PrintTo(const TSaveCase& c, std::ostream* out)
{
    *out << (c.programView ? "program view" : "detail cell") << ", " << c.how << ": " << c.typed
         << (c.savedFirst ? ", after a save" : "");
}

class DemoSaveWithAnEditOpen : public DemoOpenEdits, public ::testing::WithParamInterface<TSaveCase> {};

TEST_P(DemoSaveWithAnEditOpen, SaveStoresTheValueLeftOpen)
{
    const TSaveCase& c = GetParam();
    ASSERT_NE(OpenWindow(Symbol("Serial Device 1")), nullptr);
    ASSERT_TRUE(form->Action("mSave")->isEnabled());
    if (c.savedFirst) {
        ClickToolButton("mSave");
        ASSERT_FALSE(g_pProject->IsModified());
        datatest::LetTheProgramIdle();
        ASSERT_FALSE(form->Action("mSave")->isEnabled()) << "nothing is left unsaved";
    }
    TypeWithoutEnter(c.programView ? TPlace::ProgramView : TPlace::DetailCell, c.typed);
    // The program idles between the typing and the command, as it does between a user's keys.
    datatest::LetTheProgramIdle();
    EXPECT_TRUE(form->Action("mSave")->isEnabled()) << "the typed value makes Save available";
    const std::string how = c.how;
    if (how == "button") {
        ClickToolButton("mSave");
    } else if (how == "Ctrl+S") {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(qobject_cast<QLineEdit*>(focus), nullptr) << "the keys go to the open editor";
        ASSERT_NO_FATAL_FAILURE(
            testsupport::PressWhenEnabled(*form->Action("mSave"), focus, Qt::Key_S, Qt::ControlModifier));
        QApplication::processEvents();
    } else {
        ChooseMenuItem(QStringLiteral("File"), "mSave");
    }
    EXPECT_FALSE(g_pProject->IsModified());
    std::string expected = ShippedWithWindowsOpen({"Serial Device 1"});
    ReplaceInRecord(expected, "Serial Device 1", SerialCommandRecord(""), SerialCommandRecord(c.typed));
    EXPECT_TRUE(datatest::ReadBytes(DemoPath()) == expected) << "the saved file holds " << c.typed;
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls()[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    EachPlaceAndWay, DemoSaveWithAnEditOpen,
    ::testing::Values(TSaveCase{false, "button", "pwr1"}, TSaveCase{false, "Ctrl+S", "pwr2"},
                      TSaveCase{false, "menu", "pwr3"}, TSaveCase{true, "button", "pv1"},
                      TSaveCase{true, "Ctrl+S", "pv2"}, TSaveCase{true, "menu", "pv3"},
                      TSaveCase{false, "button", "pwr4", true}, TSaveCase{false, "Ctrl+S", "pwr5", true},
                      TSaveCase{false, "menu", "pwr6", true}, TSaveCase{true, "button", "pv4", true},
                      TSaveCase{true, "Ctrl+S", "pv5", true}, TSaveCase{true, "menu", "pv6", true}),
    [](const ::testing::TestParamInfo<TSaveCase>& info) {
        std::string name = std::string(info.param.programView ? "ProgramView" : "DetailCell") + "_" + info.param.how +
                           (info.param.savedFirst ? "_AfterASave" : "");
        name.erase(std::remove(name.begin(), name.end(), '+'), name.end());
        return name;
    });

// With nothing unsaved, Save stays grey and Ctrl+S writes nothing while no value is typed: none
// at all, an editor opened on a cell and left as it was, a program view cell clicked into. A value
// typed and taken back again makes Save available, but once stored it changes nothing, so Ctrl+S
// still writes nothing. (The file on disk is replaced by a mark first, so any write would show.)
TEST_F(DemoOpenEdits, WithNothingUnsavedAndNoValueTypedSaveIsGreyAndCtrlSWritesNothing)
{
    enum class TEdit { None, DetailOpened, ProgramViewClicked, DetailTypedBack, ProgramViewTypedBack };
    struct TCase {
        const char* name;
        TEdit edit;
        bool saveOffered;
    };
    const std::vector<TCase> cases{{"no edit", TEdit::None, false},
                                   {"program view cell clicked", TEdit::ProgramViewClicked, false},
                                   {"program view value typed back", TEdit::ProgramViewTypedBack, true},
                                   {"detail editor opened", TEdit::DetailOpened, false},
                                   {"detail value typed back", TEdit::DetailTypedBack, true}};
    CLogicModule_T* serial = Symbol("Serial Device 1");
    ASSERT_NE(serial, nullptr);
    CData_T* command = serial->Inputs.at(4)->Parameters.at(0);
    TChildForm* window = OpenWindow(serial);
    ASSERT_NE(window, nullptr);
    ClickToolButton("mSave");
    ASSERT_FALSE(g_pProject->IsModified());
    const std::string saved = datatest::ReadBytes(DemoPath());
    ASSERT_EQ(command->Value, "");

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mark = std::string("not written by ") + c.name;
        folder.WriteFile("Projects/Demo.QVZ", mark);
        if (c.edit == TEdit::DetailOpened || c.edit == TEdit::DetailTypedBack) {
            DoubleClickCell(*window, PointOf(*window, command));
            ASSERT_TRUE(window->IsEditorOpen());
            if (c.edit == TEdit::DetailTypedBack) {
                QTest::keyClicks(window->Editor(), QStringLiteral("x"));
                QTest::keyClick(window->Editor(), Qt::Key_Backspace);
            }
        } else if (c.edit == TEdit::ProgramViewClicked || c.edit == TEdit::ProgramViewTypedBack) {
            // The symbol's own row first, so that the click on the command's cell opens its editor.
            platform::ui::InspectorView& view = *form->dxInspectorProViewView;
            const QModelIndex symbolRow = view.IndexOf(serial->InspectorRow);
            view.scrollTo(symbolRow);
            QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(symbolRow).center());
            QApplication::processEvents();
            TypeIntoProgramView(command->InspectorRow,
                                c.edit == TEdit::ProgramViewTypedBack ? QStringLiteral("x") : QString());
            if (c.edit == TEdit::ProgramViewTypedBack) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            }
        }
        datatest::LetTheProgramIdle();
        EXPECT_EQ(form->Action("mSave")->isEnabled(), c.saveOffered);
        EXPECT_EQ(form->ToolBar->widgetForAction(form->Action("mSave"))->isEnabled(), c.saveOffered);

        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : form.get(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(folder.ReadFile("Projects/Demo.QVZ"), mark) << "nothing was written";
        EXPECT_FALSE(g_pProject->IsModified());
        EXPECT_EQ(command->Value, "");
        datatest::LetTheProgramIdle();
        EXPECT_FALSE(form->Action("mSave")->isEnabled());
    }
    folder.WriteFile("Projects/Demo.QVZ", saved);
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls()[0].text;
}

// Convert/Compile stores the value first: the program it writes holds it, and Transfer then sends
// that program at once (the project has not changed since).
TEST_F(DemoOpenEdits, CompileStoresAValueLeftOpenAndTransferSendsTheProgramThatHoldsIt)
{
    struct TCase {
        TPlace place;
        const char* typed;
    };
    for (const TCase& c : {TCase{TPlace::DetailCell, "pwr2"}, TCase{TPlace::ProgramView, "pvq7"}}) {
        SCOPED_TRACE(std::string(PlaceName(c.place)) + ": " + c.typed);
        TypeWithoutEnter(c.place, c.typed);
        ClickToolButton("mCompileForm");
        ASSERT_FALSE(form->m_CompiledFile.empty()) << ::testing::PrintToString(BoxTexts());
        EXPECT_NE(datatest::ReadBytes(form->m_CompiledFile).find(c.typed), std::string::npos)
            << "the compiled program holds " << c.typed;

        const std::size_t before = sent.size();
        ClickToolButton("mTransfer");
        ASSERT_EQ(sent.size(), before + 1) << ::testing::PrintToString(BoxTexts());
        EXPECT_EQ(sent.back(), form->m_CompiledFile);
        EXPECT_NE(sentBytes.back().find(c.typed), std::string::npos) << "the program sent holds " << c.typed;
    }
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls()[0].text;
    g_pProject->SetModified(false);
}

// After a compile, a value typed and left open before Transfer changes the project: Transfer
// stores it, asks to compile again, and sends the program that holds it.
TEST_F(DemoOpenEdits, TransferStoresAValueTypedAfterTheCompileAndSendsItCompiledAgain)
{
    ClickToolButton("mCompileForm");
    ASSERT_FALSE(form->m_CompiledFile.empty()) << ::testing::PrintToString(BoxTexts());
    ASSERT_TRUE(boxes.Calls().empty()) << boxes.Calls()[0].text;
    TypeWithoutEnter(TPlace::DetailCell, "late2");

    boxes.Answer(platform::ui::IdYes);
    ClickToolButton("mTransfer");
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{
                  "The project has changed since it was compiled. Compile it now and transfer the new program?"});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sentBytes[0].find("late2"), std::string::npos) << "the program sent holds late2";
    g_pProject->SetModified(false);
}

// A detail window closed by its frame's close button, by its Close Detail command or by Close All
// Symbol Details opens again with its sheet on a double click in the program view, and takes an
// edit.
TEST_F(DemoDetailTyping, ADetailWindowClosedEachWayOpensAgainWithItsSheetAndTakesAnEdit)
{
    CLogicModule_T* audio = Symbol("Audio Processor 1");
    ASSERT_NE(audio, nullptr);
    const auto closeButton = [](TChildForm& window) {
        QMdiSubWindow* frame = window.FrameWindow();
        QStyleOptionTitleBar option;
        option.initFrom(frame);
        option.subControls = QStyle::SC_All;
        option.titleBarFlags = frame->windowFlags();
        option.titleBarState = frame->windowState();
        option.rect =
            QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
        const QRect button =
            frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, frame);
        ASSERT_TRUE(button.isValid());
        // The pointer comes over the button first, as the frame tracks which button it is over.
        QTest::mouseMove(frame, button.center());
        QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, button.center());
    };
    const auto closeDetail = [](TChildForm& window) {
        // The sheet's context menu, then a click on its item.
        QWidget* sheet = window.Sheet()->viewport();
        const QPoint at(20, 20);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, sheet->mapToGlobal(at));
        QApplication::sendEvent(sheet, &request);
        QMenu* menu = window.ProDetailPopupMenu;
        ASSERT_TRUE(testsupport::SpinUntil([menu] { return menu->isVisible(); }, 5000));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(window.MenuItem("pmCloseDetail1")).center());
    };
    const auto closeAll = [this](TChildForm&) { ClickToolButton("mCloseAllSymbolDetails"); };
    struct TWay {
        const char* name;
        std::function<void(TChildForm&)> close;
        const char* typed;
    };
    const std::vector<TWay> ways{{"close button", closeButton, "c1"},
                                 {"Close Detail", closeDetail, "c2"},
                                 {"Close All Symbol Details", closeAll, "c3"}};
    for (const TWay& way : ways) {
        SCOPED_TRACE(way.name);
        TChildForm* window = OpenWindow(audio);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsShowing());
        way.close(*window);
        QApplication::processEvents();
        ASSERT_FALSE(window->IsShowing()) << "closed";

        ASSERT_EQ(OpenWindow(audio), window) << "the kept window comes back";
        EXPECT_TRUE(window->IsShowing());
        EXPECT_TRUE(window->Sheet()->isVisible()) << "the window shows its sheet";
        EXPECT_TRUE(window->Sheet()->viewport()->isVisible());
        CData_T* muteCommand = audio->Inputs[1]->Parameters[0];
        DoubleClickCell(*window, PointOf(*window, muteCommand));
        ASSERT_TRUE(window->IsEditorOpen());
        ReplaceText(*window, QString::fromLatin1(way.typed));
        QTest::keyClick(window->Editor(), Qt::Key_Return);
        EXPECT_FALSE(window->IsEditorOpen());
        EXPECT_EQ(muteCommand->Value, way.typed);
    }
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls()[0].text;
    g_pProject->SetModified(false);
}

}  // namespace
