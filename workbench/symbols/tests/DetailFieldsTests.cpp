// Editing support of a symbol's detail sheet: the editor's starting text, Delete on the selected
// fields, and F7 (fill the current field from the one before it).

#include "workbench/symbols/tests/DetailSheetFixture.h"

using namespace symboltest;

namespace {

// Checks three commands that depend on which field of an open detail sheet is current: reading its
// text, clearing the selection and filling from the previous field. The tests open a symbol with
// Shown, then use SelectIO or SelectParameter, which add to the selection and make the field
// current. Clearing needs a current field but acts on the whole selection, while reading and
// filling concern the current field alone. Tests of the modified mark reset it first, so that only
// the command itself can set it.
class DetailFieldsTest : public DetailSheetTest {};

TEST_F(DetailFieldsTest, CurrentFieldText)
{
    CLogicModule_T* symbol =
        Shown(Module(Fields(0, 1, "In", 1, "<Parameter DataType=\"0\" Unit=\"dB\" DefaultValue=\"3\"/>")));
    EXPECT_EQ(symbol->GetCurrentFieldText(), "");
    Bind(symbol->Inputs[0], "Level");
    symbol->SelectIO(symbol->Inputs[0]);
    EXPECT_EQ(symbol->GetCurrentFieldText(), "Level");
    symbol->SelectIO(symbol->Inputs[1]);
    EXPECT_EQ(symbol->GetCurrentFieldText(), "");

    // Cleared by hand so that the parameter selected next is the only current field.
    symbol->CurrentIO = nullptr;
    symbol->SelectParameter(symbol->Inputs[0]->Parameters[0]);
    // A parameter's text is its value followed directly by the unit: "3" and "dB" give "3dB".
    EXPECT_EQ(symbol->GetCurrentFieldText(), "3dB");
    symbol->Inputs[0]->Parameters[0]->Value.clear();
    // Without a value the unit is dropped too, so the text is empty and not "dB".
    EXPECT_EQ(symbol->GetCurrentFieldText(), "");
}

TEST_F(DetailFieldsTest, DeleteUnbindsSelectedFieldsAndKeepsTheSelection)
{
    // Six inputs are bound but only 0 to 4 get selected; input 5 shows that unselected fields are
    // left alone.
    CLogicModule_T* symbol = Shown(Module(Fields(0, 5)));
    BindAll(symbol->Inputs, "Sig");
    project->SetModified(false);

    // Nothing current: nothing happens, nothing is marked.
    for (std::size_t i = 0; i < 5; ++i) {
        symbol->SelectIO(symbol->Inputs[i]);
    }
    // The five inputs stay selected, yet without a current field the command must return false
    // before it touches any of them.
    symbol->CurrentIO = nullptr;
    EXPECT_FALSE(symbol->ClearSelectedFields());
    EXPECT_FALSE(project->IsModified());
    EXPECT_NE(symbol->Inputs[0]->Signal, nullptr);

    symbol->CurrentIO = symbol->Inputs[0];
    EXPECT_TRUE(symbol->ClearSelectedFields());
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(symbol->Inputs[i]->Signal, nullptr) << i;
    }
    EXPECT_NE(symbol->Inputs[5]->Signal, nullptr);
    // Signals that lose their last binding also leave the project: Sig0 to Sig4 are gone and Sig5
    // remains.
    EXPECT_EQ(SignalNamesInProject(), std::vector<std::string>{"Sig5"});
    EXPECT_TRUE(project->IsModified());
    // Clearing removes the bindings, not the selection, so the same fields stay selected
    // afterwards.
    EXPECT_EQ(symbol->SelectedIOs.size(), 5u);
}

TEST_F(DetailFieldsTest, DeleteResetsSelectedParametersToTheirDefaults)
{
    CLogicModule_T* symbol =
        Shown(Module("", "",
                     LogicParameter(0, " DefaultValue=\"1\"") + LogicParameter(1, " DefaultValue=\"2\"") +
                         LogicParameter(2, " DefaultValue=\"3\"") + LogicParameter(3, " DefaultValue=\"4\"")));
    // The positions 0 to 3 leave no empty slot, so the loop needs no test for null.
    for (CData_T* parameter : symbol->Parameters) {
        parameter->Value = "x";
    }
    symbol->SelectAllLogicParameters();
    // The deselected parameter keeps "x", while the selected ones return to their own defaults
    // instead of becoming empty.
    symbol->DeselectParameter(symbol->Parameters[3]);
    project->SetModified(false);
    EXPECT_TRUE(symbol->ClearSelectedFields());
    EXPECT_EQ(symbol->Parameters[0]->Value, "1");
    EXPECT_EQ(symbol->Parameters[1]->Value, "2");
    EXPECT_EQ(symbol->Parameters[2]->Value, "3");
    EXPECT_EQ(symbol->Parameters[3]->Value, "x");
    EXPECT_TRUE(project->IsModified());
}

TEST_F(DetailFieldsTest, FillSignalFromThePreviousField)
{
    // Position 1 stays empty on purpose, so that the search for a previous field has a gap to
    // cross.
    CLogicModule_T* symbol = Shown(Module(Field(0) + Fields(2, 5)));
    Bind(symbol->Inputs[3], "Light09");
    symbol->SelectIO(symbol->Inputs[4]);
    // The call returns false although the field gets bound, so its result does not tell whether
    // anything was filled.
    EXPECT_FALSE(symbol->FillFromPrevious());
    ASSERT_NE(symbol->Inputs[4]->Signal, nullptr);
    // The number goes up by one and its leading zero stays: in "Light09" the 9 becomes 10, which
    // gives "Light010" and not "Light10".
    EXPECT_EQ(symbol->Inputs[4]->Signal->Name, "Light010");

    // Down, then F7 again continues the series.
    ASSERT_TRUE(symbol->MoveCurrentDown());
    symbol->FillFromPrevious();
    EXPECT_EQ(symbol->Inputs[5]->Signal->Name, "Light011");

    // A name without digits binds the same signal.
    Bind(symbol->Inputs[0], "Door");
    symbol->SelectIO(symbol->Inputs[2]);  // the previous filled slot is input 0
    EXPECT_EQ(symbol->GetPreviousIO(), symbol->Inputs[0]);
    symbol->FillFromPrevious();
    // Both inputs share one signal object; no second signal named "Door" is made.
    EXPECT_EQ(symbol->Inputs[2]->Signal, symbol->Inputs[0]->Signal);

    // On the first input, or after an unbound one, nothing happens.
    symbol->SelectIO(symbol->Inputs[0]);
    EXPECT_EQ(symbol->GetPreviousIO(), nullptr);
    symbol->FillFromPrevious();
    EXPECT_EQ(symbol->Inputs[0]->Signal->Name, "Door");
    // Input 2 is the nearest filled slot before input 3. Once it is unbound the fill gives up and
    // does not search on to input 0, which still carries "Door".
    symbol->Inputs[2]->DisconnectSignal();
    symbol->Inputs[3]->DisconnectSignal();
    symbol->SelectIO(symbol->Inputs[3]);
    symbol->FillFromPrevious();
    EXPECT_EQ(symbol->Inputs[3]->Signal, nullptr);
}

TEST_F(DetailFieldsTest, FillParameterFromThePreviousOne)
{
    // Inputs 0 and 2 with two number parameters, input 1 without but output 1 with one.
    const std::string numbers = "<Parameter DataType=\"1\" DefaultValue=\"7\"/><Parameter DataType=\"1\"/>";
    CLogicModule_T* symbol = Shown(Module(Field(0, "A", 0, numbers) + Field(1, "B") + Field(2, "A", 0, numbers),
                                          Field(1, "C", 0, "<Parameter DataType=\"1\" DefaultValue=\"41\"/>")));
    CData_T* first0 = symbol->Inputs[0]->Parameters[0];
    CData_T* second0 = symbol->Inputs[0]->Parameters[1];
    symbol->SelectParameter(second0);
    // Within one field the previous parameter is simply the one before it, so the default "7"
    // leads to "8".
    EXPECT_EQ(symbol->GetPreviousParameter(), first0);
    symbol->FillFromPrevious();
    EXPECT_EQ(second0->Value, "8");

    // Parameter 0 of input 2 follows the last parameter of output 1 (input 1 has none).
    CData_T* first2 = symbol->Inputs[2]->Parameters[0];
    symbol->SelectParameter(first2);
    // Going back from input 2, the search meets output 1 before input 0, so 41 becomes 42 and the
    // values of input 0 are not used.
    EXPECT_EQ(symbol->GetPreviousParameter(), symbol->Outputs[1]->Parameters[0]);
    symbol->FillFromPrevious();
    EXPECT_EQ(first2->Value, "42");

    // An empty previous value changes nothing.
    CData_T* second2 = symbol->Inputs[2]->Parameters[1];
    // A known value is set first, so that an unwanted fill from the emptied parameter would show.
    second2->Value = "5";
    first2->Value.clear();
    symbol->SelectParameter(second2);
    symbol->FillFromPrevious();
    EXPECT_EQ(second2->Value, "5");

    symbol->SelectParameter(first0);
    EXPECT_EQ(symbol->GetPreviousParameter(), nullptr);
}

}  // namespace
