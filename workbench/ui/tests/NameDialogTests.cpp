// The rename dialog, the insert dialog and the program header dialog.

#include "ProgramViewTestFixture.h"

#include "workbench/symbols/ApplyTypedValues.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/AddMuIOForm.h"
#include "workbench/ui/EditNameForm.h"
#include "workbench/ui/HeaderForm.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace uitest {
namespace {

// A gate whose inputs may be inserted up to eight.
constexpr const char* kExpandableDefinition =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"15\" Caption=\"OR\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\" IsActiveIO=\"1\" MaxCount=\"8\"/>\r\n"
    "</Inputs>\r\n<Outputs>\r\n<IO StartPos=\"8\" BaseStr=\"Out\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n</Module>\r\n";

// Counts how often the dialog finished.
struct FinishedCount {
    explicit FinishedCount(QDialog& dialog)
    {
        QObject::connect(&dialog, &QDialog::finished, [this] { ++count; });
    }
    int count = 0;
};

void PressKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

class NameDialogTest : public ProgramViewTest {
protected:
    // Types the text and presses OK; true when the dialog closed.
    static bool TypeAndOk(TfrmEditName& dialog, const std::string& text)
    {
        FinishedCount finished(dialog);
        dialog.edtName->setText(QString::fromStdString(text));
        dialog.btnOk->click();
        return finished.count == 1;
    }
};

TEST_F(NameDialogTest, SubGroupKeepsItsNumberPrefix)
{
    const struct {
        const char* caption;
        const char* typed;
        const char* shown;  // in the edit when the dialog opens
        const char* result;
    } cases[] = {
        {"3:Lights", "  Room ", "Lights", "3:Room"},
        {"New Sub Group", "Room", "New Sub Group", "Room"},
        {"2.1:A:B", "C", "A:B", "2.1:C"},
    };
    for (const auto& c : cases) {
        auto [node, row] = AddGroup(c.caption, logicNode, logicRow);
        g_pProject->SetModified(false);
        TfrmEditName dialog(form.get(), row, node, nullptr, nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Rename Sub Group Name!");
        EXPECT_EQ(dialog.edtName->text().toStdString(), c.shown) << c.caption;
        EXPECT_TRUE(TypeAndOk(dialog, c.typed));
        EXPECT_EQ(node->Caption(), c.result) << c.caption;
        EXPECT_EQ(row->Caption(), c.result) << c.caption;
        EXPECT_TRUE(g_pProject->IsModified());
    }
}

TEST_F(NameDialogTest, RefusedNamesKeepTheDialogOpenAndTheName)
{
    CLogicModule_T* symbol = Add();
    ApplySignalName(symbol, symbol->Inputs[0], "A");
    ApplySignalName(symbol, symbol->Outputs[0], "B");
    CSignal_T* a = g_pProject->FindSignal("A");
    ASSERT_NE(a, nullptr);
    const struct {
        const char* typed;
        int warning;
    } cases[] = {
        {"B", 1017}, {"b", 1017}, {"   ", 1018}, {"", 1018}, {"9x", 1008}, {" 9x", 1008},
    };
    for (const auto& c : cases) {
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        g_pProject->SetModified(false);
        TfrmEditName dialog(form.get(), nullptr, nullptr, a, nullptr);
        EXPECT_FALSE(TypeAndOk(dialog, c.typed)) << c.typed;
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, Text(c.warning)) << c.typed;
        EXPECT_EQ(a->Name, "A");
        EXPECT_EQ(symbol->Inputs[0]->Signal, a);
        EXPECT_FALSE(g_pProject->IsModified());
    }
}

TEST_F(NameDialogTest, SignalRenameReachesEveryUseAndMayChangeTheCase)
{
    CLogicModule_T* s1 = Add();
    CLogicModule_T* s2 = Add();
    ApplySignalName(s1, s1->Outputs[0], "lamp");
    ApplySignalName(s2, s2->Inputs[0], "lamp");
    CSignal_T* lamp = g_pProject->FindSignal("lamp");
    g_pProject->SetModified(false);
    {
        TfrmEditName dialog(form.get(), nullptr, nullptr, lamp, nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Rename Signal Name Globally!");
        EXPECT_TRUE(TypeAndOk(dialog, "Lamp"));
    }
    EXPECT_EQ(lamp->Name, "Lamp");
    EXPECT_EQ(lamp->InspectorRow->Caption(), "Lamp");
    EXPECT_EQ(lamp->TreeNode->Caption(), "Lamp");
    EXPECT_TRUE(g_pProject->IsModified());
    {
        TfrmEditName dialog(form.get(), nullptr, nullptr, lamp, nullptr);
        EXPECT_TRUE(TypeAndOk(dialog, " Hall_Lamp "));
    }
    EXPECT_EQ(g_pProject->FindSignal("Hall_Lamp"), lamp);
    EXPECT_EQ(g_pProject->FindSignal("lamp"), nullptr);
    EXPECT_NE(s1->Outputs[0]->TreeNode->Caption().find("Hall_Lamp"), std::string::npos);
    EXPECT_NE(s2->Inputs[0]->TreeNode->Caption().find("Hall_Lamp"), std::string::npos);
}

TEST_F(NameDialogTest, SymbolRenameAndUnchangedOkMarkModified)
{
    CLogicModule_T* symbol = Add();
    symbol->SetName("Door");
    for (const char* typed : {"Door", " Gate "}) {
        g_pProject->SetModified(false);
        TfrmEditName dialog(form.get(), nullptr, nullptr, nullptr, symbol);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "View/Edit Symbol Name");
        EXPECT_EQ(dialog.edtName->text().toStdString(), symbol->Name);
        EXPECT_TRUE(TypeAndOk(dialog, typed));
        EXPECT_TRUE(g_pProject->IsModified()) << typed;
    }
    EXPECT_EQ(symbol->Name, "Gate");
    EXPECT_NE(symbol->TreeNode->Caption().find(": Gate"), std::string::npos);
}

TEST_F(NameDialogTest, NothingToRenameOnlyMarksModifiedAndKeysClick)
{
    g_pProject->SetModified(false);
    TfrmEditName dialog(form.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Warning: There is no Object to be Rename!");
    EXPECT_TRUE(dialog.edtName->text().isEmpty());
    FinishedCount finished(dialog);
    dialog.edtName->setText(QStringLiteral("x"));
    PressKey(&dialog, Qt::Key_Return);
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(g_pProject->IsModified());

    TfrmEditName other(form.get(), nullptr, nullptr, nullptr, nullptr);
    FinishedCount cancelled(other);
    PressKey(&other, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count, 1);
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

TEST_F(NameDialogTest, ExecuteSetsAndClearsTheGlobal)
{
    TfrmEditName* during = nullptr;
    form->SetModalRunner([&during](QDialog&) {
        during = frmEditName;
        return 0;
    });
    TfrmEditName::Execute(form.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(during, nullptr);
    EXPECT_EQ(frmEditName, nullptr);

    TAddMuIOForm* insertDuring = nullptr;
    form->SetModalRunner([&insertDuring](QDialog&) {
        insertDuring = AddMuIOForm;
        return 0;
    });
    TAddMuIOForm::Execute(form.get(), nullptr);
    EXPECT_NE(insertDuring, nullptr);
    EXPECT_EQ(AddMuIOForm, nullptr);
}

TEST_F(NameDialogTest, InsertMultipleInsertsOnlyForOneOrMore)
{
    folder.WriteFile("LogicModules/Logic315.CMX", kExpandableDefinition);
    CLogicModule_T* symbol = Add("15");
    ASSERT_NE(symbol, nullptr);
    const struct {
        int number;
        int inputs;
    } cases[] = {{0, 1}, {-2, 1}, {3, 4}};
    for (const auto& c : cases) {
        symbol->ClearSelection();
        symbol->SelectIO(symbol->Inputs[0]);
        TAddMuIOForm dialog(form.get(), symbol);
        FinishedCount finished(dialog);
        dialog.edtNumber->setValue(c.number);
        dialog.btnOk->click();
        EXPECT_EQ(finished.count, 1);
        EXPECT_EQ(symbol->InputSections[0]->Count, c.inputs) << c.number;
    }
}

TEST_F(NameDialogTest, HeaderDialogEnterMovesOnAndTextsComeBack)
{
    THeaderForm header(form.get());
    header.show();
    header.SetValues({"Sys", "Dealer", "Prog", "one"});
    header.MemoComment->setFocus();
    QApplication::processEvents();
    PressKey(header.MemoComment, Qt::Key_Return);
    EXPECT_EQ(header.MemoComment->toPlainText().toStdString(), "one");
    EXPECT_FALSE(header.MemoComment->hasFocus());
    header.LblSysName->setFocus();
    PressKey(header.LblSysName, Qt::Key_Enter);
    EXPECT_FALSE(header.LblSysName->hasFocus());
    header.LblDealer->setText(QStringLiteral("Other"));
    const THeaderFormValues values = header.Values();
    EXPECT_EQ(values.LblSysName, "Sys");
    EXPECT_EQ(values.LblDealer, "Other");
    EXPECT_EQ(values.LblProg, "Prog");
    EXPECT_EQ(values.MemoComment, "one");
}

TEST_F(NameDialogTest, EditProgramHeadOpensTheRealDialog)
{
    // The window's own header dialog, answered by the modal runner.
    form->HeaderDialog = std::make_shared<TQtHeaderDialog>(form.get());
    g_pProject->Header.Comment = "a\r\nb";
    form->SetModalRunner([this](QDialog& dialog) {
        shownForms.push_back(dialog.objectName().toStdString());
        auto& header = dynamic_cast<THeaderForm&>(dialog);
        EXPECT_EQ(header.LblSysName->text().toStdString(), "A");
        header.LblProg->setText(QStringLiteral("Me"));
        return QDialog::Accepted;
    });
    g_pProject->SetModified(false);
    form->Action("HeaderForm")->setEnabled(true);
    form->Action("HeaderForm")->trigger();
    EXPECT_EQ(shownForms, std::vector<std::string>{"HeaderForm"});
    EXPECT_EQ(g_pProject->Header.Programmer, "Me");
    EXPECT_EQ(g_pProject->Header.Comment, "a\r\nb");
    EXPECT_TRUE(g_pProject->IsModified());
}

}  // namespace
}  // namespace uitest
