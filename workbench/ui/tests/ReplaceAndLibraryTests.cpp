// Search and replace in a symbol, and the "IR Library Manager" command.

#include "ProgramViewTestFixture.h"

#include "workbench/config/COptionMgr.h"
#include "workbench/symbols/ApplyTypedValues.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/IRLibWindow.h"
#include "workbench/ui/SReplaceForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace uitest {
namespace {

// Three integer parameters with the defaults 15, 25 and 35.
constexpr const char* kThreeValues =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"18\" Caption=\"SET\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
    "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n<Parameters>\r\n"
    "<Parameter DataType=\"0\" StartPos=\"0\" BaseStr=\"A\" MinValue=\"0\" MaxValue=\"99\" DefaultValue=\"15\"/>\r\n"
    "<Parameter DataType=\"0\" StartPos=\"1\" BaseStr=\"B\" MinValue=\"0\" MaxValue=\"99\" DefaultValue=\"25\"/>\r\n"
    "<Parameter DataType=\"0\" StartPos=\"2\" BaseStr=\"C\" MinValue=\"0\" MaxValue=\"99\" DefaultValue=\"35\"/>\r\n"
    "</Parameters>\r\n</Module>\r\n";

class ReplaceTest : public ProgramViewTest {
protected:
    static void Run(TSReplaceForm& dialog, const char* oldText, const char* newText, int applyTo = 0)
    {
        dialog.edtOldStr->setText(QString::fromLatin1(oldText));
        dialog.edtNewStr->setText(QString::fromLatin1(newText));
        dialog.RdiApplyto->button(applyTo)->click();
        dialog.btnOkClick();
    }
};

TEST_F(ReplaceTest, ReplacingInASignalNameRebindsOnlyThisSymbol)
{
    CLogicModule_T* symbol = Add("12");
    CLogicModule_T* other = Add("12");
    ApplySignalName(symbol, symbol->Inputs[0], "Light12");
    ApplySignalName(other, other->Inputs[0], "Light12");
    TSReplaceForm dialog(form.get(), symbol);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Search and Replace");
    Run(dialog, " Light ", "Lamp ");
    EXPECT_EQ(symbol->Inputs[0]->Signal->Name, "Lamp12");
    EXPECT_EQ(other->Inputs[0]->Signal->Name, "Light12");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ReplaceTest, CheckBoxesChooseTheKindsOfAllItems)
{
    folder.WriteFile("LogicModules/Logic318.CMX", kThreeValues);
    CLogicModule_T* symbol = Add("18");
    ASSERT_NE(symbol, nullptr);
    ApplySignalName(symbol, symbol->Inputs[0], "In5");
    ApplySignalName(symbol, symbol->Outputs[0], "Out5");
    TSReplaceForm dialog(form.get(), symbol);
    dialog.chkInputs->setChecked(false);
    Run(dialog, "5", "7");
    EXPECT_EQ(symbol->Inputs[0]->Signal->Name, "In5");
    EXPECT_EQ(symbol->Outputs[0]->Signal->Name, "Out7");
    EXPECT_EQ(symbol->Parameters[0]->Value, "17");
    EXPECT_EQ(symbol->Parameters[1]->Value, "27");
    EXPECT_EQ(symbol->Parameters[2]->Value, "37");

    // A value without the text is not stored again: nothing is modified.
    g_pProject->SetModified(false);
    Run(dialog, "x", "y");
    EXPECT_FALSE(g_pProject->IsModified());

    // A refused value warns and the others are still replaced.
    boxes.Answer(platform::ui::IdOk);
    dialog.chkOutPuts->setChecked(false);
    Run(dialog, "1", "a");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(symbol->Parameters[0]->Value, "17");
    EXPECT_EQ(symbol->Parameters[1]->Value, "27");
}

TEST_F(ReplaceTest, SelectedItemsIgnoreTheCheckBoxes)
{
    folder.WriteFile("LogicModules/Logic318.CMX", kThreeValues);
    CLogicModule_T* symbol = Add("18");
    ASSERT_NE(symbol, nullptr);
    symbol->ClearSelection();
    symbol->SelectParameter(symbol->Parameters[0]);
    symbol->SelectParameter(symbol->Parameters[2]);
    TSReplaceForm dialog(form.get(), symbol);
    dialog.chkParamenters->setChecked(false);
    dialog.RdiApplyto->button(1)->click();
    EXPECT_FALSE(dialog.grpSets->isEnabled());
    Run(dialog, "5", "0", 1);
    EXPECT_EQ(symbol->Parameters[0]->Value, "10");
    EXPECT_EQ(symbol->Parameters[1]->Value, "25");
    EXPECT_EQ(symbol->Parameters[2]->Value, "30");
    dialog.RdiApplyto->button(0)->click();
    EXPECT_TRUE(dialog.grpSets->isEnabled());
}

TEST_F(ReplaceTest, EmptyTextWarnsAndTheDialogIsKeptForTheRun)
{
    CLogicModule_T* first = Add("12");
    CLogicModule_T* second = Add("12");
    std::vector<TSReplaceForm*> shown;
    form->SetModalRunner([&shown](QDialog& dialog) {
        shown.push_back(&dynamic_cast<TSReplaceForm&>(dialog));
        return 0;
    });
    TSReplaceForm::Execute(form.get(), first);
    TSReplaceForm::Execute(form.get(), second);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(SReplaceForm->m_pSymbol, second);

    boxes.Answer(platform::ui::IdOk);
    SReplaceForm->edtOldStr->setText(QStringLiteral("   "));
    SReplaceForm->btnOkClick();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Pelease input the sub string that you want to be replace!");
}

// ---- IR Library Manager ----

std::string DevRecord(int id, const std::string& name, int parent, int type, int module)
{
    return "<Record ID=\"" + std::to_string(id) + "\" Name=\"" + name + "\" ParentID=\"" + std::to_string(parent) +
           "\" TypeID=\"" + std::to_string(type) + "\" ModueID=\"" + std::to_string(module) +
           "\" ImageID=\"14\" SelectedImageID=\"14\"/>\r\n";
}

std::string Library(const std::string& root, const std::string& records)
{
    return "<?xml version=\"1.0\"?>\r\n<" + root + ">\r\n" + records + "</" + root + ">\r\n";
}

// Six palette pages; the imported devices (record 42's) are shown on the sixth.
const std::string kDevLib = Library(
    "tree", DevRecord(1, "P1", 0, 0, 0) + DevRecord(2, "P2", 0, 0, 0) + DevRecord(3, "P3", 0, 0, 0) +
                DevRecord(4, "P4", 0, 0, 0) + DevRecord(5, "P5", 0, 0, 0) + DevRecord(6, "P6", 0, 0, 0) +
                DevRecord(42, "IR Devices", 6, 0, 0) + DevRecord(43, "DVD", 42, 5, 1) + DevRecord(45, "TV", 42, 5, 2));
const std::string kIRLib = Library("IR", "<Record ID=\"1\" IRID=\"DVD1\"/>\r\n<Record ID=\"2\" IRID=\"TV2\"/>\r\n");

class IRLibraryManagerTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        folder.WriteFile("QuarvDB/DevLib.txt", kDevLib);
        folder.WriteFile("QuarvDB/IRLib.txt", kIRLib);
        folder.WriteFile("IRModules/IRModuleDVD1.irc", "module");
        folder.WriteFile("IRModules/IRModuleTV2.irc", "module");
        MakeWindow();
    }

    bool PaletteShows(const std::string& caption) const
    {
        for (const TPalettePage* page : form->DevLibPageControl.Pages()) {
            for (const auto& button : page->Box.Buttons) {
                if (button->Caption == caption) {
                    return true;
                }
            }
        }
        return false;
    }

    // The window's run: the captions it lists, then the named device removed (none: nothing).
    void RunWindowRemoving(const char* caption)
    {
        form->SetModalRunner([this, caption](QDialog& dialog) {
            shownForms.push_back(dialog.objectName().toStdString());
            auto& window = dynamic_cast<TIRLibWindow&>(dialog);
            listed.clear();
            for (int i = 0; i < window.IRListView->count(); ++i) {
                listed.push_back(window.IRListView->item(i)->text().toStdString());
                window.IRListView->item(i)->setSelected(caption != nullptr && listed.back() == caption);
            }
            if (caption != nullptr) {
                QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
                QApplication::sendEvent(window.IRListView, &del);
            }
            return 1;
        });
    }

    std::vector<std::string> listed;
};

TEST_F(IRLibraryManagerTest, CancelAtTheWarningKeepsTheProject)
{
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    CProject_T* project = g_pProject;
    RunWindowRemoving(nullptr);
    boxes.Answer(platform::ui::IdCancel);
    form->Action("dxIRLib")->trigger();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "if you want to edit IR Library,\nyou must close the current project!");
    EXPECT_EQ(boxes.Calls()[0].flags & platform::ui::MbTypeMask, platform::ui::MbYesCancel);
    EXPECT_EQ(g_pProject, project);
    EXPECT_TRUE(shownForms.empty());
}

TEST_F(IRLibraryManagerTest, RemovingADeviceRewritesBothLibrariesAndThePalette)
{
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    ASSERT_TRUE(PaletteShows("TV"));
    RunWindowRemoving("TV");
    boxes.Answer({platform::ui::IdYes, platform::ui::IdYes});
    form->dxIRLibClick();
    EXPECT_EQ(g_pProject, nullptr);
    EXPECT_EQ(shownForms, std::vector<std::string>{"IRLibForm"});
    EXPECT_EQ(listed, (std::vector<std::string>{"DVD", "TV"}));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text, "IR Library has changed,save or not?");
    EXPECT_EQ(folder.ReadFile("QuarvDB/IRLib.txt"), Library("IR", "<Record ID=\"1\" IRID=\"DVD1\"/>\r\n"));
    EXPECT_EQ(folder.ReadFile("QuarvDB/DevLib.txt").find("\"TV\""), std::string::npos);
    EXPECT_FALSE(PaletteShows("TV"));
    EXPECT_TRUE(PaletteShows("DVD"));
}

TEST_F(IRLibraryManagerTest, TheWindowWarnsAboveItsIconsAndClearsAllFromItsPopupMenu)
{
    bool ran = false;
    form->SetModalRunner([this, &ran](QDialog& dialog) {
        auto& window = dynamic_cast<TIRLibWindow&>(dialog);
        ran = true;
        // The warning: a red heading above a read-only memo of four lines.
        EXPECT_EQ(window.Label1->text().toStdString(), "Warning");
        EXPECT_EQ(window.Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_TRUE(window.Memo1->isReadOnly());
        EXPECT_EQ(window.Memo1->toPlainText().toStdString(),
                  "If you cannot make sure that the module can be \n"
                  "deleted, kindly please not to operate on it.The \n"
                  "deletion of IR module may cause that the former \n"
                  "used module project cannot be opened.");
        window.layout()->activate();
        EXPECT_LT(window.Panel1->geometry().bottom(), window.IRListView->geometry().top());
        // The devices as 32 x 32 icons.
        EXPECT_EQ(window.IRListView->viewMode(), QListView::IconMode);
        EXPECT_EQ(window.IRListView->iconSize(), QSize(32, 32));
        EXPECT_EQ(window.IRListView->count(), 2);
        for (int i = 0; i < window.IRListView->count(); ++i) {
            EXPECT_FALSE(window.IRListView->item(i)->icon().isNull());
        }
        // The popup menu holds Delete and Clear All; Clear All removes every device.
        std::vector<std::string> items;
        for (const QAction* action : window.PopupMenu->actions()) {
            items.push_back(action->text().toStdString());
        }
        EXPECT_EQ(items, (std::vector<std::string>{"Delete", "Clear All"}));
        window.ClearAll1->trigger();
        return 1;
    });
    boxes.Answer(platform::ui::IdYes);
    form->dxIRLibClick();
    ASSERT_TRUE(ran);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "IR Library has changed,save or not?");
    EXPECT_EQ(folder.ReadFile("QuarvDB/IRLib.txt").find("<Record"), std::string::npos);
    EXPECT_FALSE(PaletteShows("TV"));
    EXPECT_FALSE(PaletteShows("DVD"));
}

TEST_F(IRLibraryManagerTest, RemovingNothingWritesNothingAndNoProjectAsksNothing)
{
    RunWindowRemoving(nullptr);
    form->dxIRLibClick();
    EXPECT_EQ(shownForms, std::vector<std::string>{"IRLibForm"});
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(folder.ReadFile("QuarvDB/IRLib.txt"), kIRLib);
    EXPECT_EQ(folder.ReadFile("QuarvDB/DevLib.txt"), kDevLib);
}

}  // namespace
}  // namespace uitest
