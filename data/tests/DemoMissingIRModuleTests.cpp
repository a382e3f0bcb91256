// The demo after one of its infrared modules left the library: the project still opens (and says
// so), keeps the device with its bindings, shows it as missing, saves it back byte for byte, and a
// compile fails naming it.

#include "data/tests/DemoMainWindowFixture.h"
#include "data/tests/DemoProject.h"
#include "platform/ui/InspectorRows.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RecordingCanvas.h"
#include "tests/support/PopupMenuPick.h"
#include "workbench/compiler/Compile.h"
#include "workbench/compiler/CompileProgress.h"
#include "workbench/compiler/CompilerStrings.h"
#include "workbench/compiler/ErrorsU.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/ModuleForm.h"
#include "workbench/config/PaletteControl.h"
#include "workbench/config/PopupMenuModel.h"
#include "workbench/config/TErrors.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/LibraryDragData.h"
#include "workbench/ui/LibraryPalette.h"
#include "workbench/ui/ModuleFormWidget.h"
#include "workbench/ui/SystemPanel.h"
#include "workbench/ui/TFrame5.h"

#include <QDialog>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class NoProgress : public TCompileProgress {
public:
    void ShowLabel(TCompileLabel, const std::string&) override {}
    void EnableButton() override {}
    void CompileFinished() override {}
};

class DemoMissingIRModule : public datatest::DemoMainWindowTest {
protected:
    static constexpr const char* kTVModule = "IRModules/IRModule2026121410000042.irc";

    // The demo copied to "Projects/Site.QVZ" and opened after the television's module left the
    // library (the module is kept aside, for ReturnTVModule); OK to the message that says so.
    std::string OpenSiteWithoutTVModule()
    {
        const std::string path = folder.PathOf("Projects/Site.QVZ");
        std::filesystem::copy_file(folder.PathOf("Projects/Demo.QVZ"), path);
        std::filesystem::rename(folder.PathOf(kTVModule), folder.PathOf("TVModule.irc"));
        boxes.Answer(platform::ui::IdOk);
        EXPECT_TRUE(form->OpenFile(path));
        return path;
    }
    void ReturnTVModule() { std::filesystem::rename(folder.PathOf("TVModule.irc"), folder.PathOf(kTVModule)); }

    // The demo copied to "Projects/Site.QVZ" and opened after a version of the television's module
    // without its last two functions ("HDMI 2" and "Mute") replaced it in the library (the full
    // module is kept aside, for ReturnTVModule); OK to the message that names the kept bindings.
    std::string OpenSiteWithShortenedTVModule()
    {
        const std::string path = folder.PathOf("Projects/Site.QVZ");
        std::filesystem::copy_file(folder.PathOf("Projects/Demo.QVZ"), path);
        std::string module = folder.ReadFile(kTVModule);
        std::filesystem::rename(folder.PathOf(kTVModule), folder.PathOf("TVModule.irc"));
        const std::size_t hdmi2 = module.find("<IO StartPos=\"4\"");
        const std::size_t end = module.find("</Inputs>");
        const std::size_t count = module.find("FUNC_QTY=\"6\"");
        EXPECT_TRUE(hdmi2 != std::string::npos && end != std::string::npos && count != std::string::npos);
        module.erase(hdmi2, end - hdmi2);
        module.replace(count, 12, "FUNC_QTY=\"4\"");
        folder.WriteFile(kTVModule, module);
        boxes.Answer(platform::ui::IdOk);
        EXPECT_TRUE(form->OpenFile(path));
        EXPECT_FALSE(boxes.Calls().empty());
        if (!boxes.Calls().empty()) {
            EXPECT_NE(boxes.Calls().back().text.find("input 4 (HDMI 2): signal Sig013\n"), std::string::npos)
                << boxes.Calls().back().text;
        }
        return path;
    }

    // The port that keeps the television, and its card.
    static CInterSubCom_T* KeptPort(CRIOPort_T** owner = nullptr)
    {
        for (const auto& slot : g_pProject->GetHost()->SlotObjects()) {
            const auto* open = dynamic_cast<const CRSlotInterObject_T*>(slot.get());
            auto* card = open != nullptr ? dynamic_cast<CRIOPort_T*>(open->GetInterObject()) : nullptr;
            if (card == nullptr) {
                continue;
            }
            for (const auto& subObject : card->GetSubObjects()) {
                auto* com = dynamic_cast<CInterSubCom_T*>(subObject.get());
                if (com != nullptr && !com->GetMissingDevices().empty()) {
                    if (owner != nullptr) {
                        *owner = card;
                    }
                    return com;
                }
            }
        }
        return nullptr;
    }

    // A click on the card in the system panel opens its window; the window's widget.
    TModuleFormWidget* OpenCardWindow(CRIOPort_T& card)
    {
        const TDeviceRect rect = card.GetRect();
        QTest::mouseClick(form->PaintBoxView, Qt::LeftButton, Qt::NoModifier,
                          QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        for (QMdiSubWindow* sub : form->Frame52->Panel()->subWindowList()) {
            auto* widget = qobject_cast<TModuleFormWidget*>(sub->widget());
            if (widget != nullptr && widget->Form() == card.GetModuleForm()) {
                return widget;
            }
        }
        return nullptr;
    }

    // A right-click on the port in its card's window, choosing `item` from the menu that comes up;
    // the menu's captions (empty when no menu came up).
    static std::vector<std::string> RightClickPort(TModuleFormWidget& window, const CInterSubObject_T& port,
                                                   const std::string& item)
    {
        testsupport::PopupMenuPick pick(item);
        const TDeviceRect rect = port.GetRect();
        QTest::mouseClick(&window, Qt::RightButton, Qt::NoModifier,
                          QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        QApplication::processEvents();
        EXPECT_TRUE(!pick.Shown() || pick.Chosen()) << item << " is not in the menu";
        return pick.Items();
    }

    platform::ui::InspectorView& View() const { return *form->dxInspectorProViewView; }

    // A left click on the program view's row.
    void ClickRow(const platform::ui::InspectorRow* row)
    {
        const QModelIndex index = View().IndexOf(row);
        ASSERT_TRUE(index.isValid());
        View().scrollTo(index);
        // A dialog shown before took the activation: the keys' shortcuts work in the active window.
        form->activateWindow();
        QApplication::processEvents();
        View().setFocus();
        QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, View().visualRect(index).center());
    }

    // The row of the program view captioned so; null when none is.
    const platform::ui::InspectorRow* RowCaptioned(const std::string& caption) const
    {
        for (int i = 0; const platform::ui::InspectorRow* row = form->dxInspectorProView.RowAt(i); ++i) {
            if (row->Caption() == caption) {
                return row;
            }
        }
        return nullptr;
    }

    bool ShowsMissingDevice() const
    {
        for (int i = 0; const platform::ui::InspectorRow* row = form->dxInspectorProView.RowAt(i); ++i) {
            if (row->Caption().find("(module missing)") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The project's symbol of that name (program or device symbol).
    static CLogicModule_T* Symbol(const std::string& name)
    {
        for (const LogicModule_vector* list : {&g_pProject->LogicModules, &g_pProject->DeviceModules}) {
            for (CLogicModule_T* symbol : *list) {
                if (symbol != nullptr && symbol->Name == name) {
                    return symbol;
                }
            }
        }
        return nullptr;
    }

    // The dialogs that the program view's commands open run here: each types its text into the
    // dialog's edits (by object name) and presses OK; a dialog still open after OK (it refused)
    // is cancelled.
    void AnswerDialogs(std::vector<std::pair<std::string, std::string>> edits)
    {
        form->SetModalRunner([this, edits](QDialog& dialog) {
            dialog.show();
            QApplication::processEvents();
            for (const auto& [name, text] : edits) {
                auto* edit = dialog.findChild<QLineEdit*>(QString::fromStdString(name));
                if (edit == nullptr) {
                    ADD_FAILURE() << "no edit " << name << " in " << dialog.objectName().toStdString();
                    continue;
                }
                edit->setFocus();
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, QString::fromStdString(text));
            }
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
            if (dialog.isVisible()) {
                QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
            }
            dialogsRun.push_back(dialog.objectName().toStdString());
            return dialog.result();
        });
    }

    // Selects the row with a click and presses the key on the program view.
    void KeyOnRow(const platform::ui::InspectorRow* row, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ClickRow(row);
        QTest::keyClick(&View(), key, modifiers);
        QApplication::processEvents();
    }

    std::vector<std::string> dialogsRun;
};

std::string ReplacedAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST_F(DemoMissingIRModule, DeviceAndItsBindingsStayAndASaveWritesThemBackAsRead)
{
    // The site's project, saved while the module is in the library.
    const std::string path = folder.PathOf("Projects/Site.QVZ");
    std::filesystem::copy_file(folder.PathOf("Projects/Demo.QVZ"), path);
    ASSERT_TRUE(form->OpenFile(path));
    ASSERT_TRUE(form->mSaveExecute());
    const std::string before = datatest::ReadBytes(path);
    ASSERT_NE(before.find("Name=\"Lumora[TV-42] 1\" IRUID=\"2026121410000042\""), std::string::npos);

    // The television's module leaves the library; the project is opened again.
    ASSERT_TRUE(std::filesystem::remove(folder.PathOf("IRModules/IRModule2026121410000042.irc")));
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk});
    ASSERT_TRUE(form->OpenFile(folder.PathOf("Projects/Demo.QVZ")));
    ASSERT_TRUE(form->OpenFile(path));
    ASSERT_NE(g_pProject, nullptr);
    ASSERT_FALSE(boxes.Calls().empty());
    EXPECT_NE(boxes.Calls()[0].text.find("IR File Not Exist"), std::string::npos) << boxes.Calls()[0].text;

    // The program view shows the device as missing.
    bool shown = false;
    for (int i = 0; const platform::ui::InspectorRow* row = form->dxInspectorProView.RowAt(i); ++i) {
        shown = shown || row->Caption() == "Port-1 : Lumora[TV-42] 1 (module missing)";
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(g_pProject->IsModified());

    // A save writes it back as it was read, bindings and all.
    ASSERT_TRUE(form->mSaveExecute());
    EXPECT_TRUE(datatest::ReadBytes(path) == before);

    // A compile fails, naming the device, and writes no program.
    LoadCompilerStrings();
    NoProgress progress;
    std::vector<TErrors*> errors;
    {
        Compile_T compiler(&progress, g_pProject, &errors);
        compiler.Compile();
    }
    std::vector<std::string> lines;
    for (TErrors* record : errors) {
        if (record->Code == kDiagDeviceModuleMissing) {
            lines.push_back(FormatText(*record));
        }
        delete record;
    }
    EXPECT_EQ(lines, std::vector<std::string>{
                         "[Error]   Lumora[TV-42] 1(Device) has no module file in the library,nothing is saved"});
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("Projects/Site.pgu")));
}

TEST_F(DemoMissingIRModule, DeletingTheMissingDeviceFromItsPortsMenuLetsItGo)
{
    const std::string path = OpenSiteWithoutTVModule();
    CRIOPort_T* card = nullptr;
    CInterSubCom_T* port = KeptPort(&card);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->GetSymbols().empty());
    TModuleFormWidget* window = OpenCardWindow(*card);
    ASSERT_NE(window, nullptr);

    // No keeps it; Yes lets it go.
    boxes.Answer(platform::ui::IdNo);
    EXPECT_EQ(RightClickPort(*window, *port, "Delete"), std::vector<std::string>{"Delete"});
    EXPECT_EQ(boxes.Calls().back().text, "Delete IR 1");
    EXPECT_FALSE(port->GetMissingDevices().empty());
    EXPECT_FALSE(g_pProject->IsModified());
    boxes.Answer(platform::ui::IdYes);
    EXPECT_EQ(RightClickPort(*window, *port, "Delete"), std::vector<std::string>{"Delete"});
    EXPECT_TRUE(port->GetMissingDevices().empty());
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_FALSE(ShowsMissingDevice());
    ASSERT_TRUE(form->mSaveExecute());
    EXPECT_EQ(datatest::ReadBytes(path).find("Lumora[TV-42] 1"), std::string::npos);

    // The empty port has no menu any more.
    EXPECT_TRUE(RightClickPort(*window, *port, "Delete").empty());
}

TEST_F(DemoMissingIRModule, DelOnTheMissingDeviceInTheProgramViewDeletesIt)
{
    const std::string path = OpenSiteWithoutTVModule();
    const platform::ui::InspectorRow* row = RowCaptioned("Port-1 : Lumora[TV-42] 1 (module missing)");
    ASSERT_NE(row, nullptr);
    CInterSubCom_T* port = KeptPort();
    ASSERT_NE(port, nullptr);

    boxes.Answer(platform::ui::IdYes);
    KeyOnRow(row, Qt::Key_Delete);
    ASSERT_FALSE(boxes.Calls().empty());
    EXPECT_EQ(boxes.Calls().back().text, "Delete IR 1");
    EXPECT_TRUE(port->GetMissingDevices().empty());
    EXPECT_FALSE(ShowsMissingDevice());
    EXPECT_TRUE(g_pProject->IsModified());
    ASSERT_TRUE(form->mSaveExecute());
    EXPECT_EQ(datatest::ReadBytes(path).find("Lumora[TV-42] 1"), std::string::npos);
}

TEST_F(DemoMissingIRModule, ADeviceDroppedOnThePortReplacesTheMissingOne)
{
    const std::string path = OpenSiteWithoutTVModule();
    CRIOPort_T* card = nullptr;
    CInterSubCom_T* port = KeptPort(&card);
    ASSERT_NE(port, nullptr);
    TModuleFormWidget* window = OpenCardWindow(*card);
    ASSERT_NE(window, nullptr);

    std::unique_ptr<TLibraryDragData> dragged;
    form->DevLibPalette->SetDragRunner([&dragged](TLibraryDragData* data) { dragged.reset(data); });
    for (TPalettePage* page : form->DevLibPageControl.Pages()) {
        for (const auto& button : page->Box.Buttons) {
            if (button->Caption == "Lumora[MP-7]") {
                form->DevLibPalette->StartDrag(*button);
            }
        }
    }
    ASSERT_NE(dragged, nullptr);
    const TDeviceRect rect = port->GetRect();
    const QPoint onPort((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    // Qt hands a drag's events only to the widgets of a drag it runs itself: they are handed over
    // where that delivery ends, at the window.
    QDragMoveEvent over(onPort, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(window)->event(&over);
    ASSERT_TRUE(over.isAccepted());
    boxes.Answer(platform::ui::IdYes);
    QDropEvent drop(QPointF(onPort), Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(window)->event(&drop);

    EXPECT_EQ(boxes.Calls().back().text, "Replace  IR 1");
    ASSERT_EQ(port->GetSymbols().size(), 1u);
    EXPECT_EQ(port->GetSymbols()[0]->Caption.rfind("Lumora[MP-7]", 0), 0u) << port->GetSymbols()[0]->Caption;
    EXPECT_TRUE(port->GetMissingDevices().empty());
    EXPECT_FALSE(ShowsMissingDevice());
    ASSERT_TRUE(form->mSaveExecute());
    EXPECT_EQ(datatest::ReadBytes(path).find("Lumora[TV-42] 1"), std::string::npos);
}

TEST_F(DemoMissingIRModule, TheCardWindowShowsThatTheModuleIsMissing)
{
    OpenSiteWithoutTVModule();
    CRIOPort_T* card = nullptr;
    CInterSubCom_T* port = KeptPort(&card);
    ASSERT_NE(port, nullptr);
    ASSERT_NE(OpenCardWindow(*card), nullptr);

    // What the port writes into its cell: the device's name on the first line, below it a mark that
    // says the module is missing and that the cell's width takes whole (the recorder's letters
    // are 6 pixels wide).
    platform::ui::RecordingCanvas drawn;
    port->Draw(drawn);
    const TDeviceRect rect = port->GetRect();
    const int cell = (rect.right - 4) - (rect.left + 5);
    const std::string text = drawn.Text();
    EXPECT_NE(text.find("\"Lumora[TV-42] 1 \""), std::string::npos) << text;
    const std::string markAt = "TextRect " + std::to_string(rect.left + 4) + "," + std::to_string(rect.top + 13);
    const std::size_t at = text.find(markAt);
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t open = text.find('"', at);
    const std::string mark = text.substr(open + 1, text.find('"', open + 1) - open - 1);
    EXPECT_NE(mark.find("module missing"), std::string::npos) << text;
    EXPECT_LE(static_cast<int>(mark.size()) * 6, cell) << mark;
    EXPECT_LE(2 * 13, rect.bottom - rect.top);

    // In the window's own font the port's height takes both lines.
    platform::ui::Canvas& canvas = card->GetModuleForm()->Canvas();
    EXPECT_LE(2 * canvas.TextHeight("A"), rect.bottom - rect.top);
}

TEST_F(DemoMissingIRModule, RenamingASignalReachesTheMissingDeviceAndItsOldNameCannotCaptureIt)
{
    const std::string path = OpenSiteWithoutTVModule();
    ASSERT_TRUE(form->mSaveExecute());
    const std::string asRead = datatest::ReadBytes(path);
    CLogicModule_T* switcher = Symbol("Multi-Way Switch 1");
    CLogicModule_T* interlock = Symbol("Toggle Interlock 1");
    ASSERT_NE(switcher, nullptr);
    ASSERT_NE(interlock, nullptr);
    ASSERT_EQ(switcher->Outputs.at(1)->Signal->Name, "Sig009");
    ASSERT_EQ(interlock->Outputs.at(0)->Signal->Name, "Sig013");

    // Sig009 (the television's Power) becomes TVPower through the program view's rename: every use
    // follows, the kept television too.
    AnswerDialogs({{"edtName", "TVPower"}});
    KeyOnRow(switcher->Outputs.at(1)->InspectorRow, Qt::Key_R, Qt::AltModifier);
    ASSERT_EQ(dialogsRun, std::vector<std::string>{"frmEditName"});
    ASSERT_TRUE(form->mSaveExecute());
    EXPECT_TRUE(datatest::ReadBytes(path) == ReplacedAll(asRead, "Signal=\"Sig009\"", "Signal=\"TVPower\""));

    // The name it left is free: HDMI 2's Sig013 takes it, and the television's HDMI 2 goes with it.
    AnswerDialogs({{"edtName", "Sig009"}});
    KeyOnRow(interlock->Outputs.at(0)->InspectorRow, Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(form->mSaveExecute());
    EXPECT_TRUE(datatest::ReadBytes(path) == ReplacedAll(ReplacedAll(asRead, "Signal=\"Sig009\"", "Signal=\"TVPower\""),
                                                         "Signal=\"Sig013\"", "Signal=\"Sig009\""));

    // With its module back, the television's Power is on the signal its remote button drives.
    ReturnTVModule();
    ASSERT_TRUE(form->OpenFile(folder.PathOf("Projects/Demo.QVZ")));
    ASSERT_TRUE(form->OpenFile(path));
    CLogicModule_T* tv = Symbol("Lumora[TV-42] 1");
    ASSERT_NE(tv, nullptr);
    ASSERT_NE(tv->Inputs.at(0)->Signal, nullptr);
    EXPECT_EQ(tv->Inputs.at(0)->Signal->Name, "TVPower");
    EXPECT_EQ(tv->Inputs.at(4)->Signal->Name, "Sig009");
    const IO_vector& powerDrivers = tv->Inputs.at(0)->Signal->Drivers;
    ASSERT_FALSE(powerDrivers.empty());
    EXPECT_TRUE(std::any_of(powerDrivers.begin(), powerDrivers.end(),
                            [](const CIO_T* io) { return io->Owner->Name == "RF Remote 1"; }));
}

TEST_F(DemoMissingIRModule, ARenameOfASignalTheMissingDeviceDoesNotUseSavesAsBefore)
{
    const std::string path = OpenSiteWithoutTVModule();
    ASSERT_TRUE(form->mSaveExecute());
    const std::string asRead = datatest::ReadBytes(path);
    CLogicModule_T* remote = Symbol("RF Remote 1");
    ASSERT_NE(remote, nullptr);
    ASSERT_EQ(remote->Outputs.at(0)->Signal->Name, "Sig003");

    AnswerDialogs({{"edtName", "Screen"}});
    KeyOnRow(remote->Outputs.at(0)->InspectorRow, Qt::Key_R, Qt::AltModifier);
    ASSERT_EQ(dialogsRun, std::vector<std::string>{"frmEditName"});
    ASSERT_TRUE(form->mSaveExecute());
    EXPECT_TRUE(datatest::ReadBytes(path) == ReplacedAll(asRead, "Signal=\"Sig003\"", "Signal=\"Screen\""));
}

TEST_F(DemoMissingIRModule, ASignalOnlyTheMissingDeviceUsesStaysAndItsNameIsTaken)
{
    const std::string path = OpenSiteWithoutTVModule();
    ASSERT_TRUE(form->mSaveExecute());
    const std::string asRead = datatest::ReadBytes(path);
    CLogicModule_T* switcher = Symbol("Multi-Way Switch 1");
    CLogicModule_T* remote = Symbol("RF Remote 1");
    CLogicModule_T* interlock = Symbol("Toggle Interlock 1");
    ASSERT_NE(switcher, nullptr);
    ASSERT_NE(remote, nullptr);
    ASSERT_NE(interlock, nullptr);

    // Search and Replace moves both drivers of Sig009 to a new signal: only the kept television
    // still reads Sig009, and the signal stays, as it would for a television whose module is there.
    AnswerDialogs({{"edtOldStr", "Sig009"}, {"edtNewStr", "TVPower"}});
    for (CLogicModule_T* symbol : {switcher, remote}) {
        KeyOnRow(symbol->InspectorRow, Qt::Key_F9);
    }
    ASSERT_EQ(dialogsRun, (std::vector<std::string>{"SReplaceForm", "SReplaceForm"}));
    ASSERT_EQ(switcher->Outputs.at(1)->Signal->Name, "TVPower");
    ASSERT_EQ(remote->Outputs.at(6)->Signal->Name, "TVPower");
    CSignal_T* kept = g_pProject->FindSignal("Sig009");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->Drivers.empty());
    EXPECT_NE(RowCaptioned("Sig009"), nullptr) << "the signal list still shows it";

    // So the name is taken: Sig013 cannot become Sig009 and capture the television's Power.
    boxes.Answer(platform::ui::IdOk);
    AnswerDialogs({{"edtName", "Sig009"}});
    KeyOnRow(interlock->Outputs.at(0)->InspectorRow, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(boxes.Calls().back().text, "This name is already exists!");
    EXPECT_EQ(interlock->Outputs.at(0)->Signal->Name, "Sig013");

    // The television keeps Sig009 in the saved file; the drivers moved.
    ASSERT_TRUE(form->mSaveExecute());
    const std::string saved = datatest::ReadBytes(path);
    const std::string tv = saved.substr(saved.find("Name=\"Lumora[TV-42] 1\""), 800);
    EXPECT_NE(tv.find("Signal=\"Sig009\" Value0=\"Power\""), std::string::npos) << tv;
    EXPECT_NE(tv.find("Signal=\"Sig013\" Value0=\"HDMI 2\""), std::string::npos) << tv;
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), std::count(asRead.begin(), asRead.end(), '\n'));
    EXPECT_EQ(ReplacedAll(saved, "Signal=\"TVPower\"", "Signal=\"Sig009\""), asRead);
}

TEST_F(DemoMissingIRModule, RenamingASignalReachesAShortenedModulesKeptBindingAndItsOldNameCannotCaptureIt)
{
    const std::string path = OpenSiteWithShortenedTVModule();
    ASSERT_TRUE(form->mSaveExecute());
    const std::string asRead = datatest::ReadBytes(path);
    CLogicModule_T* interlock = Symbol("Toggle Interlock 1");
    CLogicModule_T* remote = Symbol("RF Remote 1");
    ASSERT_NE(interlock, nullptr);
    ASSERT_NE(remote, nullptr);
    ASSERT_EQ(interlock->Outputs.at(0)->Signal->Name, "Sig013");
    ASSERT_EQ(remote->Outputs.at(0)->Signal->Name, "Sig003");

    // Sig013 (what the television's HDMI 2 reads) becomes Hdmi2Sel through the program view's
    // rename: every use follows, the binding the shortened module keeps too.
    AnswerDialogs({{"edtName", "Hdmi2Sel"}});
    KeyOnRow(interlock->Outputs.at(0)->InspectorRow, Qt::Key_R, Qt::AltModifier);
    ASSERT_EQ(dialogsRun, std::vector<std::string>{"frmEditName"});
    ASSERT_TRUE(form->mSaveExecute());
    const std::string renamed = ReplacedAll(asRead, "Signal=\"Sig013\"", "Signal=\"Hdmi2Sel\"");
    EXPECT_TRUE(datatest::ReadBytes(path) == renamed);

    // The name it left is free: Sig003 takes it, and the kept HDMI 2 does not go with it.
    AnswerDialogs({{"edtName", "Sig013"}});
    KeyOnRow(remote->Outputs.at(0)->InspectorRow, Qt::Key_R, Qt::AltModifier);
    ASSERT_EQ(remote->Outputs.at(0)->Signal->Name, "Sig013");
    ASSERT_TRUE(form->mSaveExecute());
    EXPECT_TRUE(datatest::ReadBytes(path) == ReplacedAll(renamed, "Signal=\"Sig003\"", "Signal=\"Sig013\""));

    // With the full module back, HDMI 2 reads the signal the interlock and the remote drive.
    ReturnTVModule();
    ASSERT_TRUE(form->OpenFile(folder.PathOf("Projects/Demo.QVZ")));
    ASSERT_TRUE(form->OpenFile(path));
    CLogicModule_T* tv = Symbol("Lumora[TV-42] 1");
    ASSERT_NE(tv, nullptr);
    ASSERT_NE(tv->Inputs.at(4)->Signal, nullptr);
    EXPECT_EQ(tv->Inputs.at(4)->Signal->Name, "Hdmi2Sel");
    std::vector<std::string> drivers;
    for (const CIO_T* io : tv->Inputs.at(4)->Signal->Drivers) {
        drivers.push_back(io->Owner->Name);
    }
    std::sort(drivers.begin(), drivers.end());
    EXPECT_EQ(drivers, (std::vector<std::string>{"RF Remote 2", "Toggle Interlock 1"}));
    EXPECT_EQ(tv->Inputs.at(5)->Signal->Name, "Sig014");
}

TEST_F(DemoMissingIRModule, SignalsOnlyAShortenedModulesKeptBindingsUseStayTheirNamesAreTakenAndGoWithTheDevice)
{
    const std::string path = OpenSiteWithShortenedTVModule();
    ASSERT_TRUE(form->mSaveExecute());
    const std::string asRead = datatest::ReadBytes(path);
    CLogicModule_T* interlock = Symbol("Toggle Interlock 1");
    CLogicModule_T* remote2 = Symbol("RF Remote 2");
    CLogicModule_T* remote = Symbol("RF Remote 1");
    CLogicModule_T* tv = Symbol("Lumora[TV-42] 1");
    ASSERT_TRUE(interlock != nullptr && remote2 != nullptr && remote != nullptr && tv != nullptr);
    ASSERT_EQ(remote2->Outputs.at(2)->Signal->Name, "Sig013");
    ASSERT_EQ(remote2->Outputs.at(3)->Signal->Name, "Sig014");

    // Search and Replace moves both drivers of Sig014 to a new signal: only the kept Mute still
    // reads Sig014, and the signal stays, as it would for a module that still had Mute.
    AnswerDialogs({{"edtOldStr", "Sig014"}, {"edtNewStr", "MuteCmd"}});
    for (CLogicModule_T* symbol : {interlock, remote2}) {
        KeyOnRow(symbol->InspectorRow, Qt::Key_F9);
    }
    ASSERT_EQ(dialogsRun, (std::vector<std::string>{"SReplaceForm", "SReplaceForm"}));
    ASSERT_EQ(interlock->Outputs.at(1)->Signal->Name, "MuteCmd");
    ASSERT_EQ(remote2->Outputs.at(3)->Signal->Name, "MuteCmd");
    ASSERT_NE(g_pProject->FindSignal("Sig014"), nullptr);
    EXPECT_NE(RowCaptioned("Sig014"), nullptr) << "the signal list still shows it";

    // The interlock's Sig013 is commented out, then both drivers of Sig013 are cleared: only the
    // kept HDMI 2 still reads it, and it stays.
    KeyOnRow(interlock->Outputs.at(0)->InspectorRow, Qt::Key_F1, Qt::AltModifier);
    ASSERT_TRUE(interlock->Outputs.at(0)->IsComment);
    KeyOnRow(interlock->Outputs.at(0)->InspectorRow, Qt::Key_Delete);
    KeyOnRow(remote2->Outputs.at(2)->InspectorRow, Qt::Key_Delete);
    ASSERT_EQ(interlock->Outputs.at(0)->Signal, nullptr);
    ASSERT_EQ(remote2->Outputs.at(2)->Signal, nullptr);
    ASSERT_NE(g_pProject->FindSignal("Sig013"), nullptr);
    EXPECT_NE(RowCaptioned("Sig013"), nullptr) << "the signal list still shows it";

    // So their names are taken: Sig003 cannot become either and capture HDMI 2 or Mute.
    for (const char* name : {"Sig013", "sig014"}) {
        boxes.Answer(platform::ui::IdOk);
        AnswerDialogs({{"edtName", name}});
        KeyOnRow(remote->Outputs.at(0)->InspectorRow, Qt::Key_R, Qt::AltModifier);
        EXPECT_EQ(boxes.Calls().back().text, "This name is already exists!") << name;
        EXPECT_EQ(remote->Outputs.at(0)->Signal->Name, "Sig003");
    }

    // The kept bindings are saved as they were read.
    ASSERT_TRUE(form->mSaveExecute());
    const std::string saved = datatest::ReadBytes(path);
    const std::string tvText = saved.substr(saved.find("Name=\"Lumora[TV-42] 1\""), 800);
    EXPECT_NE(tvText.find("<IO Comment=\"0\" Pos=\"4\" ParamCount=\"1\" Signal=\"Sig013\" Value0=\"HDMI 2\"/>\r\n"
                          "<IO Comment=\"0\" Pos=\"5\" ParamCount=\"1\" Signal=\"Sig014\" Value0=\"Mute\"/>"),
              std::string::npos)
        << tvText;
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), std::count(asRead.begin(), asRead.end(), '\n') - 2);

    // The television deleted from its port's menu takes the two signals along.
    auto* port = dynamic_cast<CInterSubCom_T*>(tv->OwnerDevice);
    ASSERT_NE(port, nullptr);
    auto* card = dynamic_cast<CRIOPort_T*>(port->GetOwnerCard());
    ASSERT_NE(card, nullptr);
    TModuleFormWidget* window = OpenCardWindow(*card);
    ASSERT_NE(window, nullptr);
    boxes.Answer(platform::ui::IdYes);
    EXPECT_EQ(RightClickPort(*window, *port, "Delete"), std::vector<std::string>{"Delete"});
    ASSERT_TRUE(port->GetSymbols().empty());
    EXPECT_EQ(g_pProject->FindSignal("Sig013"), nullptr);
    EXPECT_EQ(g_pProject->FindSignal("Sig014"), nullptr);
    EXPECT_EQ(RowCaptioned("Sig014"), nullptr);
    AnswerDialogs({{"edtName", "Sig014"}});
    KeyOnRow(remote->Outputs.at(0)->InspectorRow, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(remote->Outputs.at(0)->Signal->Name, "Sig014");
}

}  // namespace
