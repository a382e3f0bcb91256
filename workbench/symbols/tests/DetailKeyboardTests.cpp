// The keyboard on a symbol's detail sheet: arrow moves, Shift+Up/Down around the current field and
// the Home/End lookups. Fields are named "I3" (input 3), "O2" (output 2), "I1.0" (parameter 0 of
// input 1) and "L2" (symbol parameter 2).

#include "workbench/symbols/tests/DetailSheetFixture.h"

#include <functional>

using namespace symboltest;
using Names = std::vector<std::string>;

namespace {

// Inputs 0 to 5 and 7 (slot 6 empty), outputs 0 to 2, symbol parameters 0 and 2 (slot 1 empty).
const std::string kListSymbol =
    Module(Fields(0, 5) + Field(7), Fields(0, 2, "Out"), LogicParameter(0) + LogicParameter(2));

// Inputs 0, 1, 2 and 4 with two parameters, input 3 without; output 3 with one parameter.
const std::string kParameterSymbol =
    Module(Fields(0, 2, "A", 0, FieldParameters(2)) + Field(3, "B") + Field(4, "A", 0, FieldParameters(2)),
           Field(3, "C", 0, FieldParameters(1)));

// The test below prints the enumerator as a number in its trace, Left as 0 up to ShiftDown as 5,
// so a new key in the middle renumbers the ones after it.
enum class Key { Left, Right, Up, Down, ShiftUp, ShiftDown };

bool Press(CLogicModule_T& symbol, Key key)
{
    switch (key) {
        case Key::Left:
            return symbol.MoveCurrentLeft();
        case Key::Right:
            return symbol.MoveCurrentRight();
        case Key::Up:
            return symbol.MoveCurrentUp();
        case Key::Down:
            return symbol.MoveCurrentDown();
        case Key::ShiftUp:
            return symbol.ExtendSelectionUp();
        case Key::ShiftDown:
            return symbol.ExtendSelectionDown();
    }
    // Every enumerator returns inside the switch; this only gives a result for a value outside the
    // enum.
    return false;
}

// The number after the letter is the position and the index into the list at once, because an
// empty slot still takes up an entry: "I7" reads Inputs[7] although slot 6 is empty. Any first
// letter but 'I' picks the outputs. A position past the end throws from at(), while an empty slot
// comes back as null.
CIO_T* FieldNamed(const CLogicModule_T& symbol, const std::string& name)
{
    const IO_vector& list = name[0] == 'I' ? symbol.Inputs : symbol.Outputs;
    return list.at(static_cast<std::size_t>(std::stoi(name.substr(1))));
}

// An 'L' name indexes the symbol's own parameters by slot. Otherwise the name must have a dot and
// its field must exist, since the result of FieldNamed is dereferenced unchecked.
CData_T* ParameterNamed(const CLogicModule_T& symbol, const std::string& name)
{
    if (name[0] == 'L') {
        return symbol.Parameters.at(static_cast<std::size_t>(std::stoi(name.substr(1))));
    }
    // For "I1.0" the dot is at 2: "I1" finds the field and "0" the parameter. Without a dot the
    // second part would be the whole name, and std::stoi would throw on its letter.
    const std::size_t dot = name.find('.');
    return FieldNamed(symbol, name.substr(0, dot))
        ->Parameters.at(static_cast<std::size_t>(std::stoi(name.substr(dot + 1))));
}

// Selects the named fields in order, the first one current.
void Prepare(CLogicModule_T& symbol, const Names& selected)
{
    // Both current pointers are reset as well, so that the case with an empty list starts with
    // nothing current.
    symbol.ClearSelection();
    symbol.CurrentIO = nullptr;
    symbol.CurrentParameter = nullptr;
    for (const std::string& name : selected) {
        if (name[0] == 'L' || name.find('.') != std::string::npos) {
            symbol.SelectParameter(ParameterNamed(symbol, name));
        } else {
            symbol.SelectIO(FieldNamed(symbol, name));
        }
    }
    // Selecting a field makes it current, so after {"I3", "I2", "I1"} the current one would be I1.
    // Setting the pointer back to the first name gives the Shift cases their anchor, here I3. The
    // names of one list should be of one kind, or a current field and a current parameter could
    // both be set.
    if (!selected.empty()) {
        if (selected[0][0] == 'L' || selected[0].find('.') != std::string::npos) {
            symbol.CurrentParameter = ParameterNamed(symbol, selected[0]);
        } else {
            symbol.CurrentIO = FieldNamed(symbol, selected[0]);
        }
    }
}

class DetailKeyboardTest : public DetailSheetTest {};

// A plain move goes from the current field and leaves just its target selected; a Shift move keeps
// the current field as the anchor and changes the run beside it. With I3 current and I4 and I5
// selected, Shift+Up drops I5 before anything above I3 is added. Field parameters form one chain
// by position across both columns: I2.1, O3.0, I4.0. A false result goes with an unchanged
// selection.
TEST_F(DetailKeyboardTest, MovesAndRangesFromTheCurrentField)
{
    const struct {
        const std::string* definition;
        Names before;  // selected in this order, the first one current
        Key key;
        bool result;
        // The order is that of std::sort on strings, because the comparison is with
        // SortedSelection: inputs come before outputs, but an "I10" would come before "I2".
        Names after;  // sorted
        const char* current;
    } cases[] = {
        // Inputs and outputs.
        {&kListSymbol, {"I3"}, Key::Left, false, {"I3"}, "I3"},
        {&kListSymbol, {"O1"}, Key::Right, false, {"O1"}, "O1"},
        {&kListSymbol, {"I4"}, Key::Right, false, {"I4"}, "I4"},  // no output at 4
        {&kListSymbol, {"I1"}, Key::Right, true, {"O1"}, "O1"},
        {&kListSymbol, {"O2"}, Key::Left, true, {"I2"}, "I2"},
        {&kListSymbol, {"I5"}, Key::Down, true, {"I7"}, "I7"},  // over the empty slot
        {&kListSymbol, {"I7"}, Key::Up, true, {"I5"}, "I5"},
        {&kListSymbol, {"I7"}, Key::Down, false, {"I7"}, "I7"},
        {&kListSymbol, {"O0", "O1"}, Key::Down, true, {"O1"}, "O1"},
        {&kListSymbol, {}, Key::Down, false, {}, "-"},
        // Symbol parameters.
        {&kListSymbol, {"L0"}, Key::Left, false, {"L0"}, "L0"},
        {&kListSymbol, {"L0"}, Key::Right, false, {"L0"}, "L0"},
        {&kListSymbol, {"L0"}, Key::Down, true, {"L2"}, "L2"},
        {&kListSymbol, {"L0"}, Key::Up, false, {"L0"}, "L0"},
        // Ranges in a list: grow towards the key, shrink a run on the other side first.
        {&kListSymbol, {"I3"}, Key::ShiftUp, true, {"I2", "I3"}, "I3"},
        {&kListSymbol, {"I3", "I2"}, Key::ShiftUp, true, {"I1", "I2", "I3"}, "I3"},
        {&kListSymbol, {"I3", "I2", "I1"}, Key::ShiftDown, true, {"I2", "I3"}, "I3"},
        {&kListSymbol, {"I3", "I4", "I5"}, Key::ShiftUp, true, {"I3", "I4"}, "I3"},
        {&kListSymbol, {"I5"}, Key::ShiftDown, true, {"I5", "I7"}, "I5"},
        {&kListSymbol, {"I7"}, Key::ShiftDown, false, {"I7"}, "I7"},
        {&kListSymbol, {"I0"}, Key::ShiftUp, false, {"I0"}, "I0"},
        {&kListSymbol, {"L2"}, Key::ShiftUp, true, {"L0", "L2"}, "L2"},
        // Field parameters in body order.
        {&kParameterSymbol, {"I2.1"}, Key::Down, true, {"O3.0"}, "O3.0"},
        {&kParameterSymbol, {"I4.1"}, Key::Down, false, {"I4.1"}, "I4.1"},
        {&kParameterSymbol, {"I4.0"}, Key::Up, true, {"O3.0"}, "O3.0"},
        {&kParameterSymbol, {"I1.0"}, Key::Up, true, {"I0.1"}, "I0.1"},
        {&kParameterSymbol, {"I1.0"}, Key::Down, true, {"I1.1"}, "I1.1"},
        {&kParameterSymbol, {"I1.0"}, Key::Left, true, {"I1"}, "I1"},
        {&kParameterSymbol, {"I1.0"}, Key::Right, false, {"I1.0"}, "I1.0"},  // no output at 1
        {&kParameterSymbol, {"O3.0"}, Key::Right, true, {"O3"}, "O3"},
        {&kParameterSymbol, {"O3.0"}, Key::Left, true, {"I3"}, "I3"},
        {&kParameterSymbol, {"I0"}, Key::Right, true, {"I0.0"}, "I0.0"},
        {&kParameterSymbol, {"O3"}, Key::Left, true, {"O3.0"}, "O3.0"},
        {&kParameterSymbol, {"I3"}, Key::Right, true, {"O3.0"}, "O3.0"},
        {&kParameterSymbol, {"I1.0"}, Key::ShiftUp, true, {"I0.1", "I1.0"}, "I1.0"},
        {&kParameterSymbol, {"I1.0"}, Key::ShiftDown, true, {"I1.0", "I1.1"}, "I1.0"},
        {&kParameterSymbol, {"I1.0", "I1.1", "I2.0"}, Key::ShiftUp, true, {"I1.0", "I1.1"}, "I1.0"},
        {&kParameterSymbol, {"I1.0", "I0.1", "I0.0"}, Key::ShiftDown, true, {"I0.1", "I1.0"}, "I1.0"},
        {&kParameterSymbol, {"I0.0"}, Key::ShiftUp, false, {"I0.0"}, "I0.0"},
    };
    for (const auto& c : cases) {
        // Shift+Up on I3 and I2 gives "4 from I3 I2", which identifies the row when an expectation
        // fails.
        std::string trace = std::to_string(static_cast<int>(c.key)) + " from";
        for (const std::string& name : c.before) {
            trace += " " + name;
        }
        SCOPED_TRACE(trace);
        CLogicModule_T* symbol = Shown(*c.definition);
        // A definition that fails to load ends the whole test here, before Prepare dereferences
        // the symbol; the remaining rows are not run.
        ASSERT_NE(symbol, nullptr);
        Prepare(*symbol, c.before);
        EXPECT_EQ(Press(*symbol, c.key), c.result);
        // SortedSelection also compares the lists with the IsSelected flags, so a move that
        // updates only one of them fails here.
        EXPECT_EQ(SortedSelection(*symbol), c.after);
        // CurrentName looks at CurrentIO first and would hide a parameter that stayed current
        // beside it, hence the separate check that follows.
        EXPECT_EQ(CurrentName(*symbol), c.current);
        // The keyboard never leaves both a current field and a current parameter.
        EXPECT_FALSE(symbol->CurrentIO != nullptr && symbol->CurrentParameter != nullptr);
    }
}

// The list symbol has gaps at input 6 and symbol parameter 1, so the last entries I7 and L2 lie
// beyond an empty slot.
TEST_F(DetailKeyboardTest, FirstAndLastOfEachKind)
{
    CLogicModule_T* list = Shown(kListSymbol);
    EXPECT_EQ(FieldName(list->GetFirstInput()), "I0");
    EXPECT_EQ(FieldName(list->GetLastInput()), "I7");
    EXPECT_EQ(FieldName(list->GetFirstOutput()), "O0");
    EXPECT_EQ(FieldName(list->GetLastOutput()), "O2");
    EXPECT_EQ(ParameterName(list->GetFirstLogicParameter()), "L0");
    EXPECT_EQ(ParameterName(list->GetLastLogicParameter()), "L2");
    // No field of this symbol has parameters; its two symbol parameters must not be returned in
    // their place.
    EXPECT_EQ(list->GetFirstIOParameter(), nullptr);
    EXPECT_EQ(list->GetLastIOParameter(), nullptr);

    CLogicModule_T* parameters = Shown(kParameterSymbol);
    EXPECT_EQ(ParameterName(parameters->GetFirstIOParameter()), "I0.0");
    // Position decides, not the column: input 4 comes after output 3, so the last one is I4.1 and
    // not O3.0.
    EXPECT_EQ(ParameterName(parameters->GetLastIOParameter()), "I4.1");
    EXPECT_EQ(parameters->GetFirstLogicParameter(), nullptr);
}

}  // namespace
