// Copies of symbols and the symbol clipboard.

#include "workbench/symbols/CClipboard.h"
#include "workbench/symbols/EditResultCodes.h"
#include "workbench/symbols/tests/SymbolTestFixture.h"

using namespace symboltest;
using Strings = std::vector<std::string>;

namespace {

// Inputs at 0 and 2 with a hole at 1, a field parameter, an output with a parameter and two
// symbol parameter sections.
constexpr const char* kHoleDefinition =
    "<Module ID=\"31\" Caption=\"HOLE\" ImageID=\"4\" IRUID=\"ir7\"><IOS><Inputs>"
    "<IO StartPos=\"0\" BaseStr=\"A\" IsActiveIO=\"1\" MaxCount=\"4\"><Parameter DataType=\"1\" BaseStr=\"K\" "
    "DefaultValue=\"1\"/></IO>"
    "<IO StartPos=\"2\" BaseStr=\"B\"/>"
    "</Inputs><Outputs>"
    "<IO StartPos=\"0\" BaseStr=\"Q\"><Parameter DataType=\"2\" BaseStr=\"L\" DefaultValue=\"x\"/>"
    "<Parameter DataType=\"2\" BaseStr=\"M\" DefaultValue=\"y\"/></IO>"
    "</Outputs></IOS><Parameters>"
    "<Parameter StartPos=\"1\" DataType=\"1\" BaseStr=\"P\" DefaultValue=\"3\"/>"
    "<Parameter StartPos=\"2\" DataType=\"2\" BaseStr=\"R\" DefaultValue=\"r\"/>"
    "</Parameters></Module>";

// Adds a clipboard, also published through g_pClipboard, to the base fixture. The tests start from
// Source, whose holes, parameter values, window and selection make visible what a copy takes over
// and what it leaves behind.
class SymbolCopyTest : public SymbolTest {
protected:
    void SetUp() override
    {
        // The base comes first because it creates the project and the tree and inspector managers;
        // TearDown runs in the opposite order, so the clipboard's stored symbol goes while those
        // still exist.
        SymbolTest::SetUp();
        clipboard = std::make_unique<CClipboard_T>();
        g_pClipboard = clipboard.get();
    }

    void TearDown() override
    {
        // Cleared before the object is destroyed, so the global does not point at a deleted
        // clipboard.
        g_pClipboard = nullptr;
        clipboard.reset();
        SymbolTest::TearDown();
    }

    // A placed symbol with its inputs bound to "a" and "b", its output to "q" and some values.
    CLogicModule_T* Source()
    {
        CLogicModule_T* symbol = Load(kHoleDefinition);
        Place(symbol);
        symbol->SetName("Door");
        // EXPECT_EQ is used because the fatal ASSERT_EQ does not compile in a function that
        // returns a value.
        EXPECT_EQ(symbol->ConnectSignal(symbol->Inputs[0], "a"), ConnectBound);
        // Position 1 is the hole, so the second input is found at index 2.
        EXPECT_EQ(symbol->ConnectSignal(symbol->Inputs[2], "b"), ConnectBound);
        EXPECT_EQ(symbol->ConnectSignal(symbol->Outputs[0], "q"), ConnectBound);
        EXPECT_EQ(symbol->SetParameterText(symbol->Inputs[0]->Parameters[0], "9"), ParameterStored);
        EXPECT_EQ(symbol->SetParameterText(symbol->Outputs[0]->Parameters[1], "z"), ParameterStored);
        EXPECT_EQ(symbol->SetParameterText(symbol->Parameters[2], "rr"), ParameterStored);
        // The open window and the selected field are there for the copy test, which checks that
        // neither is carried over.
        symbol->ShowDetailForm();
        symbol->SelectIO(symbol->Inputs[0]);
        return symbol;
    }

    std::unique_ptr<CClipboard_T> clipboard;
};

// Uses the copy constructor directly, without the clipboard, and ends by deleting the source to
// show that the copy does not lean on the source's objects.
TEST_F(SymbolCopyTest, ACopyHasTheSameShapeAndBindingsButNoNameNodeOrWindow)
{
    CLogicModule_T* source = Source();
    source->IsComment = true;
    CLogicModule_T* copy = Keep(std::make_unique<CLogicModule_T>(*source));

    EXPECT_EQ(copy->Project, project.get());
    EXPECT_EQ(copy->Caption, "HOLE");
    EXPECT_EQ(copy->ID, 31);
    EXPECT_EQ(copy->IRUID, "ir7");
    EXPECT_EQ(copy->ImageID, 4);
    EXPECT_TRUE(copy->IsComment);
    EXPECT_EQ(copy->Name, "");
    EXPECT_EQ(copy->DetailForm, nullptr);
    EXPECT_EQ(copy->TreeNode, nullptr);
    EXPECT_EQ(copy->InspectorRow, nullptr);
    EXPECT_TRUE(copy->SelectedIOs.empty());
    EXPECT_EQ(copy->CurrentIO, nullptr);

    // The same positions, the hole included; everything points into the copy.
    ASSERT_EQ(copy->Inputs.size(), 3u);
    EXPECT_EQ(copy->Inputs[1], nullptr);
    ASSERT_EQ(copy->Parameters.size(), 3u);
    // The definition's symbol parameters start at positions 1 and 2, so the list has three entries
    // and the first is empty.
    EXPECT_EQ(copy->Parameters[0], nullptr);
    ExpectPositionsMatchIndexes(*copy);
    for (const IO_vector* list : {&copy->Inputs, &copy->Outputs}) {
        for (const CIO_T* field : *list) {
            if (field == nullptr) {
                continue;
            }
            EXPECT_EQ(field->Owner, copy);
            EXPECT_FALSE(field->IsSelected);
            EXPECT_EQ(field->TreeNode, nullptr);
            // The section must be found among the copy's own sections; one shared with the source
            // would dangle once the source is deleted.
            const IOSectionDescription_vector& sections = field->IsInput() ? copy->InputSections : copy->OutputSections;
            EXPECT_NE(std::find(sections.begin(), sections.end(), field->Section), sections.end());
            for (std::size_t i = 0; i < field->Parameters.size(); ++i) {
                EXPECT_EQ(field->Parameters[i]->Owner, field);
                // Field parameters are matched to templates by index, and the templates must be
                // those of the copied section.
                EXPECT_EQ(field->Parameters[i]->Description, field->Section->ParameterTemplates[i]);
            }
        }
    }
    EXPECT_EQ(copy->Inputs[0]->Parameters[0]->Value, "9");
    EXPECT_EQ(copy->Outputs[0]->Parameters[1]->Value, "z");
    // Positions and description indexes differ by one here: the parameter at position 1 uses
    // description 0, the one at position 2 uses description 1.
    EXPECT_EQ(copy->Parameters[1]->Description, copy->ParameterDescriptions[0]);
    EXPECT_EQ(copy->Parameters[2]->Description, copy->ParameterDescriptions[1]);
    EXPECT_EQ(copy->Parameters[2]->Value, "rr");
    // A symbol parameter has no owning field, unlike the field parameters checked in the loop
    // above.
    EXPECT_EQ(copy->Parameters[2]->Owner, nullptr);
    EXPECT_NE(copy->InputSections[0], source->InputSections[0]);
    EXPECT_EQ(copy->InputSections[1]->StartPos, 2);

    // Bound to the same signals and listed by them, after the source's fields.
    CSignal_T* a = project->FindSignal("a");
    CSignal_T* q = project->FindSignal("q");
    EXPECT_EQ(copy->Inputs[0]->Signal, a);
    EXPECT_EQ(a->Targets, (IO_vector{source->Inputs[0], copy->Inputs[0]}));
    EXPECT_EQ(q->Drivers, (IO_vector{source->Outputs[0], copy->Outputs[0]}));

    // The copy stands on its own: the source can go first.
    DeleteSymbol(source);
    EXPECT_EQ(a->Targets, (IO_vector{copy->Inputs[0]}));
    // Reads through the description after the source is gone, which works because the copy has its
    // own sections and templates.
    EXPECT_EQ(copy->Inputs[0]->Parameters[0]->Description->BaseStr, "K");
    DeleteSymbol(copy);
    EXPECT_TRUE(project->Signals.empty());
}

TEST_F(SymbolCopyTest, CopyingStoresUnboundCopyAndNames)
{
    CLogicModule_T* source = Source();
    // Binding and editing in Source may have set the flag; resetting it ties the later check to
    // CopySymbol alone.
    project->SetModified(false);
    clipboard->CopySymbol(source);

    EXPECT_EQ(clipboard->Kind, CClipboard_T::KindSymbol);
    ASSERT_NE(clipboard->Symbol, nullptr);
    // The hole is stored as an empty name, so the names stay aligned with positions: "a" at 0, "b"
    // at 2.
    EXPECT_EQ(clipboard->InputSignalNames, (Strings{"a", "", "b"}));
    EXPECT_EQ(clipboard->OutputSignalNames, (Strings{"q"}));
    for (const CIO_T* field : clipboard->Symbol->Inputs) {
        EXPECT_TRUE(field == nullptr || field->Signal == nullptr);
    }
    EXPECT_EQ(clipboard->Symbol->Outputs[0]->Signal, nullptr);
    // The source keeps its bindings; nothing that is saved changed.
    EXPECT_EQ(project->FindSignal("a")->Targets, (IO_vector{source->Inputs[0]}));
    EXPECT_EQ(project->FindSignal("q")->Drivers, (IO_vector{source->Outputs[0]}));
    EXPECT_EQ(SignalNamesInProject(), (Strings{"a", "b", "q"}));
    EXPECT_FALSE(project->IsModified());

    // A null symbol leaves the stored one.
    clipboard->CopySymbol(nullptr);
    EXPECT_EQ(clipboard->Kind, CClipboard_T::KindSymbol);
    EXPECT_NE(clipboard->Symbol, nullptr);
}

TEST_F(SymbolCopyTest, PasteAfterTheSourceWasDeletedMakesTheSignalsAgain)
{
    CLogicModule_T* source = Source();
    clipboard->CopySymbol(source);
    DeleteSymbol(source);
    EXPECT_TRUE(project->Signals.empty());
    // Reset after the deletion, so that the modified flag checked below comes from the paste.
    project->SetModified(false);

    CLogicModule_T* pasted = Keep(clipboard->PasteSymbol(g_pProject));
    ASSERT_NE(pasted, nullptr);
    CSignal_T* q = project->FindSignal("q");
    ASSERT_NE(q, nullptr);
    // The signal is a new one made from the stored name, and the pasted output is its one driver.
    EXPECT_EQ(q->Drivers, (IO_vector{pasted->Outputs[0]}));
    EXPECT_EQ(pasted->Inputs[2]->Signal, project->FindSignal("b"));
    EXPECT_EQ(ChildCaptions(project->GetSignalListNode()), (Strings{"a", "b", "q"}));
    // The source was called "Door"; the name is dropped while edited values such as "9", whose
    // default is "1", are kept.
    EXPECT_EQ(pasted->Name, "");
    EXPECT_EQ(pasted->Inputs[0]->Parameters[0]->Value, "9");
    EXPECT_TRUE(project->IsModified());
    // The stored copy stays unbound and can be pasted again.
    EXPECT_EQ(clipboard->Symbol->Outputs[0]->Signal, nullptr);
    EXPECT_EQ(clipboard->Kind, CClipboard_T::KindSymbol);
}

// Pastes twice from one stored copy while the source still exists, so "q" collects three drivers
// in the order source, first, second.
TEST_F(SymbolCopyTest, TwoPastesAreIndependent)
{
    CLogicModule_T* source = Source();
    clipboard->CopySymbol(source);
    CLogicModule_T* first = Keep(clipboard->PasteSymbol(g_pProject));
    CLogicModule_T* second = Keep(clipboard->PasteSymbol(g_pProject));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Name, "");
    EXPECT_EQ(second->Name, "");
    EXPECT_NE(first->Inputs[0], second->Inputs[0]);
    EXPECT_NE(first->InputSections[0], second->InputSections[0]);
    CSignal_T* q = project->FindSignal("q");
    EXPECT_EQ(q->Drivers, (IO_vector{source->Outputs[0], first->Outputs[0], second->Outputs[0]}));

    // Changes "9" to "2" in the first paste; the second must still read "9", as the two share no
    // parameter objects.
    ASSERT_EQ(first->SetParameterText(first->Inputs[0]->Parameters[0], "2"), ParameterStored);
    EXPECT_EQ(second->Inputs[0]->Parameters[0]->Value, "9");
    DeleteSymbol(first);
    EXPECT_EQ(q->Drivers, (IO_vector{source->Outputs[0], second->Outputs[0]}));
    EXPECT_EQ(second->Outputs[0]->Signal, q);
}

TEST_F(SymbolCopyTest, PasteBelongsToTheCurrentProject)
{
    CLogicModule_T* source = Source();
    MakeDeviceSymbol(source);
    clipboard->CopySymbol(source);
    // The stored copy refers to neither project nor device, which lets it outlive the project that
    // is closed below.
    EXPECT_EQ(clipboard->Symbol->Project, nullptr);
    EXPECT_EQ(clipboard->Symbol->OwnerDevice, nullptr);

    // The first project closes; another one opens.
    symbols.clear();
    // The project goes after the symbols because it owns the signals that their fields are bound
    // to.
    project.reset();
    g_pProject = nullptr;
    EXPECT_EQ(clipboard->PasteSymbol(g_pProject), nullptr);  // no project to paste into

    project = std::make_unique<CProject_T>();
    g_pProject = project.get();
    // The refused paste did not use up the stored copy, so the same content can go into the new
    // project, where its signals are created from the names.
    CLogicModule_T* pasted = Keep(clipboard->PasteSymbol(g_pProject));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Project, project.get());
    EXPECT_EQ(pasted->OwnerDevice, nullptr);
    EXPECT_EQ(SignalNamesInProject(), (Strings{"a", "b", "q"}));
    EXPECT_EQ(project->FindSignal("q")->Drivers, (IO_vector{pasted->Outputs[0]}));
    EXPECT_TRUE(project->IsModified());
}

TEST_F(SymbolCopyTest, KindFollowsWhatWasStoredLast)
{
    CLogicModule_T* source = Source();
    clipboard->CopySymbol(source);
    clipboard->SetText("hello");
    EXPECT_EQ(clipboard->Kind, CClipboard_T::KindText);
    // Storing text changes Kind but leaves the symbol in place, so Kind and not a non-null Symbol
    // tells what was stored last.
    EXPECT_NE(clipboard->Symbol, nullptr);
    EXPECT_EQ(clipboard->Text, "hello");

    clipboard->AddSignalName("x");
    // A second name is appended to the list instead of replacing the first.
    clipboard->AddSignalName("y");
    EXPECT_EQ(clipboard->Kind, CClipboard_T::KindSignalNames);
    EXPECT_EQ(clipboard->SignalNames, (Strings{"x", "y"}));
    EXPECT_EQ(clipboard->Text, "hello");

    // Copying a symbol clears the rest.
    clipboard->CopySymbol(source);
    EXPECT_TRUE(clipboard->SignalNames.empty());
    EXPECT_EQ(clipboard->Text, "");

    clipboard->Clear();
    EXPECT_EQ(clipboard->Kind, CClipboard_T::KindNothing);
    EXPECT_EQ(clipboard->Symbol, nullptr);
    EXPECT_TRUE(clipboard->InputSignalNames.empty());
    EXPECT_TRUE(clipboard->OutputSignalNames.empty());
    // With the stored symbol cleared, a paste returns null even though a project is open.
    EXPECT_EQ(clipboard->PasteSymbol(g_pProject), nullptr);
}

}  // namespace
