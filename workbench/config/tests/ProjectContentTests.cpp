// What the project holds: program symbols and where they hang in, device symbols, the header,
// the selected device object, and clearing it all.

#include "workbench/config/tests/ConfigTestFixture.h"

#include "platform/ui/InspectorRows.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

using namespace configtest;
using platform::ui::IdOk;
using platform::ui::InspectorRow;
using platform::ui::TreeNode;

namespace {

// One input and one output, both at position 0, let a test bind the same symbol as a driver and as
// a target of signals.
constexpr const char* kGate =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"12\" Caption=\"AND\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
    "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n</Module>\r\n";

// Output 5 carries a date value, the symbol's parameter 0 a time.
constexpr const char* kClock =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"87\" Caption=\"Clock\">\r\n<IOS>\r\n"
    "<Outputs>\r\n<IO StartPos=\"5\" BaseStr=\"Day\" SignalType=\"0\">\r\n"
    "<Parameter DataType=\"3\" BaseStr=\"Date\" DefaultValue=\"00/01/01\"/>\r\n</IO>\r\n</Outputs>\r\n"
    "</IOS>\r\n<Parameters>\r\n<Parameter DataType=\"4\" StartPos=\"0\" DefaultValue=\"00:00\"/>\r\n</Parameters>\r\n"
    "</Module>\r\n";

// An object without any behaviour of its own, since the selection tests only check which object is
// selected.
class SelectableObject : public CBase_T {};

class ProjectContentTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartWorkbench();
        // Program symbols of type "12" come from Logic312.CMX, the type following the prefix
        // Logic3, and "87" likewise from Logic387.CMX. Device symbols use Logic12.CMX, so the gate
        // is written under both names.
        folder.WriteFile("LogicModules/Logic312.CMX", kGate);
        folder.WriteFile("LogicModules/Logic387.CMX", kClock);
        folder.WriteFile("LogicModules/Logic12.CMX", kGate);
        ASSERT_TRUE(g_pProMgr->NewProject());
        project = g_pProject;
        // The Logic node and row come with the host, so they can be fetched only after this line.
        project->SetHost(std::make_unique<TestHost>(*project));
        logicNode = project->GetLogicNode();
        logicRow = project->GetLogicRow();
    }

    // The new symbol is not in LogicModules yet. Until AddLogicModule takes it, the caller has to
    // see to its deletion, as the tests do with a unique_ptr.
    CLogicModule_T* NewGate() { return project->CreateLogicModule("12"); }

    std::pair<TreeNode*, InspectorRow*> AddGroup(const std::string& name, TreeNode* parent, InspectorRow* parentRow)
    {
        TreeNode* node = g_pProgramTreeMgr->AddGroupNode(parent, name);
        node->SetGroupMarker();
        return {node, g_pProgramInspectorMgr->AddGroupRow(parentRow, name)};
    }

    // Binds a field to the project's signal of that name, made when there is none, the way the
    // symbol code does.
    CSignal_T* Bind(CIO_T* field, const std::string& name)
    {
        // The lookup ignores case: binding "LAMP" when "Lamp" exists reuses that signal.
        CSignal_T* signal = project->FindSignal(name);
        if (signal == nullptr) {
            signal = new CSignal_T(name, 0);
            // A new signal gets its node and row below the signal list before it is listed, so
            // that its later removal can also be checked in the tree.
            signal->AttachToTree(g_pProgramTreeMgr->AddNode(project->GetSignalListNode(), std::string()),
                                 g_pProgramInspectorMgr->AddCategoryRow(project->GetSignalListRow(), std::string()));
            project->Signals.push_back(signal);
        }
        // The link is set at both ends: the field points to the signal, and the signal lists the
        // field, inputs as targets and outputs as drivers. With one end missing, the signal could
        // not find the field to unbind it.
        field->Signal = signal;
        if (field->IsInput()) {
            signal->AddTarget(field);
        } else {
            signal->AddDriver(field);
        }
        return signal;
    }

    CProject_T* project = nullptr;
    TreeNode* logicNode = nullptr;
    InspectorRow* logicRow = nullptr;
};

TEST_F(ProjectContentTest, HostPutsLogicBeforeTheSignalList)
{
    ASSERT_NE(logicNode, nullptr);
    EXPECT_EQ(logicNode->Caption(), "Logic");
    // Logic comes directly before the signal list, with nothing in between, in the tree as well as
    // in the inspector.
    EXPECT_EQ(logicNode->NextSibling(), project->GetSignalListNode());
    EXPECT_EQ(logicRow->NextSibling(), project->GetSignalListRow());
}

TEST_F(ProjectContentTest, NewSymbolGoesWhereTheSelectionSays)
{
    auto [group, groupRow] = AddGroup("Lights", logicNode, logicRow);
    auto [inner, innerRow] = AddGroup("Spots", group, groupRow);
    CLogicModule_T* placed = NewGate();
    project->AddLogicModule(placed, nullptr, nullptr, nullptr, nullptr);

    // Of these selections only a group directly below Logic takes the new symbol. A symbol, the
    // Logic node and even a group inside another group send it to the end of Logic, as does an
    // empty selection.
    const struct {
        const char* name;
        TreeNode* selected;
        TreeNode* parent;
        InspectorRow* parentRow;
    } cases[] = {
        {"nothing selected", nullptr, logicNode, logicRow},     {"sub-group below Logic", group, group, groupRow},
        {"a symbol", placed->TreeNode, logicNode, logicRow},    {"the Logic node", logicNode, logicNode, logicRow},
        {"a group inside a group", inner, logicNode, logicRow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form().SelectProgramNode(c.selected);
        CLogicModule_T* symbol = NewGate();
        // With parent and sibling null for both tree and inspector, the selection alone decides
        // the place.
        project->AddLogicModule(symbol, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(symbol->TreeNode->Parent(), c.parent);
        EXPECT_EQ(symbol->TreeNode, c.parent->LastChild());
        EXPECT_EQ(symbol->InspectorRow->Parent(), c.parentRow);
        EXPECT_EQ(symbol->InspectorRow, c.parentRow->LastChild());
        EXPECT_EQ(project->LogicModules.back(), symbol);
    }
}

TEST_F(ProjectContentTest, ParentOrSiblingDecidesThePlace)
{
    auto [group, groupRow] = AddGroup("Lights", logicNode, logicRow);
    CLogicModule_T* first = NewGate();
    project->AddLogicModule(first, group, nullptr, groupRow, nullptr);
    EXPECT_EQ(first->TreeNode->Parent(), group);
    EXPECT_EQ(first->InspectorRow->Parent(), groupRow);
    // The number is there right after adding, without a call to RenumberProgramItems: the group is
    // the first item and the symbol its first member, hence 1.1.
    EXPECT_EQ(first->TreeNode->Caption(), "*!* 1.1 : AND");

    // With a sibling: last among the sibling's siblings.
    CLogicModule_T* second = NewGate();
    // Both parents are null here, so the group can only be found through the sibling's node and
    // row.
    project->AddLogicModule(second, nullptr, first->TreeNode, nullptr, first->InspectorRow);
    EXPECT_EQ(second->TreeNode->Parent(), group);
    EXPECT_EQ(group->LastChild(), second->TreeNode);
    EXPECT_EQ(second->InspectorRow->Parent(), groupRow);
    EXPECT_EQ(second->TreeNode->Caption(), "*!* 1.2 : AND");
    EXPECT_EQ(project->LogicModules, (LogicModule_vector{first, second}));
}

TEST_F(ProjectContentTest, WithoutHostSymbolsGoToTheTopLevel)
{
    // Taking the host away also takes Logic away, so the symbol has no parent to go to and lands
    // at the top level in both views.
    project->SetHost(nullptr);
    EXPECT_EQ(project->GetLogicNode(), nullptr);
    CLogicModule_T* symbol = NewGate();
    project->AddLogicModule(symbol, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(symbol->TreeNode->Parent(), nullptr);
    EXPECT_EQ(symbol->InspectorRow->Parent(), nullptr);
}

TEST_F(ProjectContentTest, ClockSymbolGetsDateAndTimeFromTheClock)
{
    // A fixed clock makes the result predictable. tm_year counts from 1900 and tm_mon from 0, so
    // this is 7 March 2024, 09:05:59. The date becomes "24/03/07" with a two-digit year, and the
    // time "09:05", with the seconds cut off and not rounded up.
    SetLocalClock([] {
        std::tm t{};
        t.tm_year = 2024 - 1900;
        t.tm_mon = 2;
        t.tm_mday = 7;
        t.tm_hour = 9;
        t.tm_min = 5;
        t.tm_sec = 59;
        return t;
    });
    CLogicModule_T* clock = project->CreateLogicModule("87");
    ASSERT_NE(clock, nullptr);
    // The values are set while the symbol is created, before it is placed in the program.
    EXPECT_EQ(clock->Outputs[5]->Parameters[0]->Value, "24/03/07");
    EXPECT_EQ(clock->Parameters[0]->Value, "09:05");
    // Placing the symbol hands it over to the project, which then owns it.
    project->AddLogicModule(clock, nullptr, nullptr, nullptr, nullptr);

    // The same definition under another type number keeps its defaults.
    folder.WriteFile("LogicModules/Logic388.CMX", kClock);
    // The content is the same as for type 87, so it is the type number that decides whether the
    // clock is read.
    CLogicModule_T* other = project->CreateLogicModule("88");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Outputs[5]->Parameters[0]->Value, "00/01/01");
    EXPECT_EQ(other->Parameters[0]->Value, "00:00");
    project->AddLogicModule(other, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(ProjectContentTest, MissingOrUnsafeDefinitionGivesMessage119)
{
    folder.WriteFile("LogicModules/Logic399.CMX", "not a definition");
    folder.WriteFile("Logic3.CMX", kGate);
    // No file exists for 77, and the one for 99 is no definition. An empty type and types with
    // path separators end the same way, with a null result and the same message.
    for (const char* type : {"77", "99", "", "../../Logic3", "1/2"}) {
        SCOPED_TRACE(type);
        // Each failed creation opens a message box, so an answer has to be ready in every round.
        boxes.Answer(IdOk);
        EXPECT_EQ(project->CreateLogicModule(type), nullptr);
        ASSERT_FALSE(boxes.Calls().empty());
        EXPECT_EQ(boxes.Calls().back().text, "Logic Module File  Not Exist!");
        EXPECT_EQ(boxes.Calls().back().caption, "error");
    }
}

TEST_F(ProjectContentTest, DeviceSymbolsAreListedNotOwned)
{
    // The unique_ptr owns the device symbol, while the project only keeps a pointer to it, entered
    // already on creation. Adding it again makes no second entry, and null is ignored.
    std::unique_ptr<CLogicModule_T> device(project->CreateDeviceModule("12"));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(project->DeviceModules, (LogicModule_vector{device.get()}));
    project->AddDeviceModule(device.get());
    project->AddDeviceModule(nullptr);
    EXPECT_EQ(project->DeviceModules.size(), 1u);
    EXPECT_TRUE(project->LogicModules.empty());
    project->RemoveDeviceModule(device.get());
    EXPECT_TRUE(project->DeviceModules.empty());
}

TEST_F(ProjectContentTest, DeleteLogicModuleTakesOnlyListedSymbols)
{
    CLogicModule_T* symbol = NewGate();
    project->AddLogicModule(symbol, nullptr, nullptr, nullptr, nullptr);
    // This symbol is created but never added, so the project must refuse to delete it and must not
    // count the attempt as a change.
    std::unique_ptr<CLogicModule_T> unlisted(NewGate());
    project->SetModified(false);

    EXPECT_FALSE(project->DeleteLogicModule(nullptr));
    EXPECT_FALSE(project->DeleteLogicModule(unlisted.get()));
    EXPECT_FALSE(project->IsModified());
    // For a listed symbol the call removes the list entry, the tree node and the inspector row,
    // and marks the project as modified.
    EXPECT_TRUE(project->DeleteLogicModule(symbol));
    EXPECT_TRUE(project->LogicModules.empty());
    EXPECT_EQ(logicNode->Count(), 0);
    EXPECT_EQ(logicRow->Count(), 0);
    EXPECT_TRUE(project->IsModified());
}

TEST_F(ProjectContentTest, ClearUnbindsEveryFieldBeforeTheSignalsGo)
{
    CLogicModule_T* program = NewGate();
    project->AddLogicModule(program, nullptr, nullptr, nullptr, nullptr);
    // A device symbol and a symbol kept outside the project (as a copy on the clipboard is), both
    // bound to signals the program uses too.
    std::unique_ptr<CLogicModule_T> device(project->CreateDeviceModule("12"));
    std::unique_ptr<CLogicModule_T> kept(NewGate());
    Bind(program->Outputs[0], "Lamp");
    Bind(device->Inputs[0], "Lamp");
    Bind(kept->Inputs[0], "LAMP");
    Bind(device->Outputs[0], "Fan");
    // Four bindings make two signals: "Lamp" has the program's output, the device's input and the
    // kept symbol's input, bound as "LAMP", and "Fan" has the device's output.
    ASSERT_EQ(project->Signals.size(), 2u);
    SelectableObject selected;
    project->SetSelectedObject(&selected);

    project->Clear();

    EXPECT_TRUE(project->LogicModules.empty());
    EXPECT_TRUE(project->Signals.empty());
    EXPECT_EQ(project->GetSignalListNode()->Count(), 0);
    // These symbols outlive the clear, so their fields must be set to null; otherwise they would
    // point to signals that no longer exist.
    EXPECT_EQ(device->Inputs[0]->Signal, nullptr);
    EXPECT_EQ(device->Outputs[0]->Signal, nullptr);
    EXPECT_EQ(kept->Inputs[0]->Signal, nullptr);
    EXPECT_EQ(project->GetHost(), nullptr);
    EXPECT_EQ(project->GetSelectedObject(), nullptr);
    EXPECT_FALSE(Form().dxName->IsVisible());
    // The device symbols stay listed until their devices let go of them.
    EXPECT_EQ(project->DeviceModules, (LogicModule_vector{device.get()}));
    // The device symbol is destroyed at the end of this test, before the project is, so it is
    // taken off the list first.
    project->RemoveDeviceModule(device.get());
}

TEST_F(ProjectContentTest, ClearRemovesSignalsLeftOnlyToDevicesAndSignalsGoAgainAfterIt)
{
    std::unique_ptr<CLogicModule_T> device(project->CreateDeviceModule("12"));
    // A signal that only the device uses, and one the program uses too.
    Bind(device->Outputs[0], "Alpha");
    CLogicModule_T* program = NewGate();
    project->AddLogicModule(program, nullptr, nullptr, nullptr, nullptr);
    Bind(program->Outputs[0], "Beta");
    Bind(device->Inputs[0], "Beta");
    ASSERT_EQ(project->Signals.size(), 2u);

    // "Alpha" has no user in the program, so deleting the program symbols alone would not remove
    // it. The clear must drop it even though the device symbol that drives it stays.
    project->Clear();

    EXPECT_TRUE(project->Signals.empty());
    EXPECT_EQ(project->GetSignalListNode()->Count(), 0);
    EXPECT_EQ(project->FindSignal("Alpha"), nullptr);
    EXPECT_EQ(project->FindSignal("Beta"), nullptr);
    // After the clear, a signal whose last field lets go leaves at once again.
    CLogicModule_T* next = NewGate();
    project->AddLogicModule(next, nullptr, nullptr, nullptr, nullptr);
    Bind(next->Outputs[0], "Delta");
    ASSERT_EQ(project->Signals.size(), 1u);
    // This output is the signal's only field, so letting go of it removes the signal from the
    // list, the tree and the name lookup at once.
    next->Outputs[0]->DisconnectSignal();
    EXPECT_TRUE(project->Signals.empty());
    EXPECT_EQ(project->GetSignalListNode()->Count(), 0);
    EXPECT_EQ(project->FindSignal("Delta"), nullptr);
    project->RemoveDeviceModule(device.get());
}

TEST_F(ProjectContentTest, SelectingAnotherObjectAppliesThePendingEditToTheOldOne)
{
    SelectableObject first;
    SelectableObject second;
    std::vector<CBase_T*> editedFor;
    // The handler notes which object is selected at the moment the edit is applied. Finding the
    // first object there proves that the edit is applied before the selection changes; the other
    // way round, "Hall" would go to the second object.
    Form().dxInspector.SetEditedHandler([&](InspectorRow&) { editedFor.push_back(project->GetSelectedObject()); });

    project->SetSelectedObject(&first);
    ASSERT_TRUE(Form().dxInspector.SetPendingEdit(Form().dxName, "Hall"));
    project->SetSelectedObject(&first);  // the same object: the edit stays pending
    EXPECT_TRUE(editedFor.empty());
    project->SetSelectedObject(&second);
    EXPECT_EQ(editedFor, (std::vector<CBase_T*>{&first}));
    EXPECT_EQ(Form().dxName->Value(), "Hall");
    EXPECT_EQ(project->GetSelectedObject(), &second);

    // Clearing drops a pending edit: its object is about to go.
    ASSERT_TRUE(Form().dxInspector.SetPendingEdit(Form().dxName, "Lost"));
    // The count stays at 1 because the handler is not called for "Lost": the edit is thrown away,
    // not applied.
    project->Clear();
    EXPECT_EQ(editedFor.size(), 1u);
    EXPECT_FALSE(Form().dxInspector.HasPendingEdit());
}

TEST_F(ProjectContentTest, SelectingNothingHidesTheDeviceRows)
{
    SelectableObject object;
    // An object is selected first, so that selecting null is a real change and not a repeat of the
    // initial state.
    project->SetSelectedObject(&object);
    project->SetSelectedObject(nullptr);
    for (InspectorRow* row : {Form().dxName, Form().dxPort, Form().dxBaud, Form().dxData, Form().dxStop, Form().dxParit,
                              Form().dxComm, Form().dxHandTitle, Form().dxHW, Form().dxSW, Form().dxNetID,
                              Form().dxSerialTitle, Form().dxRF, Form().dxNetObjectTitle, Form().dxPortSet}) {
        EXPECT_FALSE(row->IsVisible()) << row->Name();
    }
    // Not every row disappears with the selection; this one stays visible.
    EXPECT_TRUE(Form().dxInspectorRow15->IsVisible());
}

TEST_F(ProjectContentTest, HeaderDialogOkStoresTheTextsCancelKeepsThem)
{
    project->Header = {"Sys", "Dealer", "Me", "Sys2", "t", "c", "o", "line 1\r\nline 2"};
    project->SetModified(false);
    // The dialog answers 2 for Cancel and 1 for OK. The values in edit are what the user would
    // have typed, and after Cancel they must not reach the header.
    headerDialog->result = 2;
    headerDialog->edit = THeaderFormValues{"A", "B", "C", "D"};
    project->EditHeader();
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(project->GetSysName(), "Sys");
    ASSERT_EQ(headerDialog->shown.size(), 2u);  // the first came with the new project
    // The dialog opens with the texts stored in the project, line breaks in the comment included.
    EXPECT_EQ(headerDialog->shown[1].LblSysName, "Sys");
    EXPECT_EQ(headerDialog->shown[1].LblDealer, "Dealer");
    EXPECT_EQ(headerDialog->shown[1].LblProg, "Me");
    EXPECT_EQ(headerDialog->shown[1].MemoComment, "line 1\r\nline 2");

    headerDialog->result = 1;
    // Opening the form by its name leads to the same dialog and the same storing of texts as
    // EditHeader.
    g_pProMgr->ShowFormByName("HeaderForm");
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(project->GetSysName(), "A");
    EXPECT_EQ(project->GetDealer(), "B");
    EXPECT_EQ(project->GetProgrammer(), "C");
    EXPECT_EQ(project->GetComment(), "D");
    // The dialog has no field for this text, so OK must leave it as it was and not clear it.
    EXPECT_EQ(project->Header.System, "Sys2");
}

}  // namespace
