// Record bodies of types 135 to 139: checked numbers of parameter 0 and of input 0's own
// parameters, raw texts, counts of inputs or outputs in use, routing tables with every position.

#include "workbench/compiler/records/tests/LogicRecordFixture.h"

using namespace compilertest;

namespace {

using ParameterTextAndNumberRecordsTest = LogicRecordTest;

// Pins five bodies that begin with counts, raw text or checked numbers and end in output routing
// and constant lists. Local factories such as `make` and `own` return builders, which CheckBodies
// runs to get the symbol it emits and compares. What counts as in use differs by type: driven or
// tied inputs for 135, bound outputs for 136, and any binding for 138. Where a target's module
// number is expected, Number has to be called in the builder.
TEST_F(ParameterTextAndNumberRecordsTest, Types135And136WriteTheTextAsItIs)
{
    CheckBodies({
        {"135: an empty text; inputs counted up to the last tied or driven one",
         [this] {
             Drive({"D"});
             CLogicModule_T* symbol = AddLogic(135, "t", Positions(4, 1, 1));
             SetParameter(symbol, 0, "");
             Bind(symbol->Inputs[0], "1");
             Bind(symbol->Inputs[2], "D");
             // The last driven or tied input is 2, so the count is 3; a signal without a source at
             // input 3 does not raise it.
             Bind(symbol->Inputs[3], "Undriven");
             return symbol;
         },
         "03 00 | 00 00 | 00 00 00 00 | FE 01 00 00 00"},
        {"135: no escape processing; an input tied to 0 counts",
         [this] {
             CLogicModule_T* symbol = AddLogic(135, "t", Positions(5, 1, 1));
             // The backslash and the n stay two separate bytes, 5C 6E, so the length is 3. A
             // command text of type 128 would turn them into 0D 0A.
             SetParameter(symbol, 0, "A\\n");
             Bind(symbol->Inputs[4], "0");
             return symbol;
         },
         "05 00 | 03 00 41 5C 6E | 00 00 00 00 | FD 01 00 04 00"},
        {"136: outputs 0 and 3 bound, the places between them routed with count 0",
         [this] {
             CLogicModule_T* symbol = AddLogic(136, "t", Positions(1, 5, 1));
             SetParameter(symbol, 0, "xy");
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             // Nothing reads A, so output 0 has an entry with target count 0. The table runs to
             // output 3, which makes the count 4; output 4 is unbound and has no entry.
             Bind(symbol->Outputs[0], "A");
             Wire(symbol, 3, sink, 0, "B");
             Bind(symbol->Inputs[0], "1");  // the lists of this body hold outputs
             Number({sink});
             return symbol;
         },
         "04 00 | 02 00 78 79 | 00 00 00 00 | 01 00 00 00 | 02 00 00 00 | 03 00 01 00 01 00 00 00"},
        {"136: outputs tied to the constants are listed",
         [this] {
             CLogicModule_T* symbol = AddLogic(136, "t", Positions(1, 4, 1));
             SetParameter(symbol, 0, "");
             // A tied output counts as bound, so the count is 2 + 1 = 3. Outputs 1 and 2 appear
             // twice: in the table with no targets, and by position in the FE and FD lists.
             Bind(symbol->Outputs[1], "1");
             Bind(symbol->Outputs[2], "0");
             return symbol;
         },
         "03 00 | 00 00 | 00 00 00 00 | 01 00 00 00 | 02 00 00 00 | FE 01 00 01 00 FD 01 00 02 00"},
    });
}

TEST_F(ParameterTextAndNumberRecordsTest, Types137And138WriteParameter0In16Bits)
{
    // A negative lastBound means that no input gets a signal. Otherwise input 0 is bound as well,
    // which shows that the position of the last bound input matters and not how many are bound.
    const auto make = [this](int type, const char* text, int lastBound) {
        return [this, type, text, lastBound] {
            CLogicModule_T* symbol = AddLogic(type, "Num", Positions(21, 1, 1));
            SetParameter(symbol, 0, text);
            if (lastBound >= 0) {
                // S has no source, yet type 138 counts it: a binding is enough here, unlike in
                // type 135.
                Bind(symbol->Inputs[0], "S");
                Bind(symbol->Inputs[static_cast<std::size_t>(lastBound)], "S");
            }
            return symbol;
        };
    };
    // Type 138 puts a word before the number: the last bound position minus 14, but at least 0.
    // Position 14 gives 0, 15 gives 1 and 20 gives 6. Type 137 has no such word. Bad text writes 0
    // and is diagnosed without disturbing that word, and -1 is stored as FF FF.
    CheckBodies({
        {"137: empty is diagnosed and not written back",
         make(137, "", -1),
         "00 00 | 00 00 00 00",
         {ParameterError("Num", 1)}},
        {"137: hexadecimal", make(137, "0x10", 3), "10 00 | 00 00 00 00"},
        {"137: -1", make(137, "-1", -1), "FF FF | 00 00 00 00"},
        {"138: last bound input at 14", make(138, "3", 14), "00 00 | 03 00 | 00 00 00 00"},
        {"138: at 15", make(138, "3", 15), "01 00 | 03 00 | 00 00 00 00"},
        {"138: at 20", make(138, "3", 20), "06 00 | 03 00 | 00 00 00 00"},
        {"138: none bound", make(138, "3", -1), "00 00 | 03 00 | 00 00 00 00"},
        {"138: no number", make(138, "x", 20), "06 00 | 00 00 | 00 00 00 00", {ParameterError("Num", 1)}},
        {"137: the lists of all inputs",
         [this] {
             CLogicModule_T* symbol = AddLogic(137, "Num", Positions(3, 1, 1));
             SetParameter(symbol, 0, "1");
             Bind(symbol->Inputs[2], "0");
             return symbol;
         },
         "01 00 | 00 00 00 00 | FD 01 00 02 00"},
    });
    Fresh();
    // The second pair of parentheses runs the builder at once, so the symbol is at hand after Body
    // and its parameter can be checked: the 0 went into the record, the text stayed empty.
    CLogicModule_T* symbol = make(137, "", -1)();
    Body(symbol);
    EXPECT_EQ(symbol->Parameters[0]->Value, "");
}

TEST_F(ParameterTextAndNumberRecordsTest, Type139WritesTheNumbersOfInput0sOwnParameters)
{
    const auto own = [this](std::vector<std::string> texts) {
        return [this, texts] {
            CLogicModule_T* symbol = AddLogic(139, "Vals", Positions(2, 1));
            SetOwnTexts(symbol->Inputs[0], texts);
            return symbol;
        };
    };
    // The count reaches to the last value that is not empty: 5, empty, 7, empty gives 3. The gap
    // is written as 0 without a diagnostic, whereas an empty parameter of type 137 is reported.
    // 70000 is cut to its low 16 bits, 70 11. The word after the values is the size of the routing
    // table.
    CheckBodies({
        {"5, empty, 7, empty", own({"5", "", "7", ""}), "03 00 05 00 00 00 07 00 | 00 00"},
        {"no own values", own({}), "00 00 | 00 00"},
        {"only empty values", own({"", ""}), "00 00 | 00 00"},
        {"a value that is no number", own({"x", "70000"}), "02 00 00 00 70 11 | 00 00", {ParameterError("Vals", 1)}},
        {"input 0 tied to 0, output 0 routed",
         [this] {
             CLogicModule_T* symbol = AddLogic(139, "Vals", Positions(2, 1));
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 0, sink, 0, "A");
             Bind(symbol->Inputs[0], "0");
             // Input 1 is tied to 1 but no FE list follows, since the body lists input 0 alone.
             Bind(symbol->Inputs[1], "1");
             Number({sink});
             return symbol;
         },
         "00 00 | 01 00 00 00 01 00 01 00 00 00 | FD 01 00 00 00"},
        {"an empty input position 0",
         [this] {
             SymbolShape shape;
             // With position 0 empty there are no own parameters to read, and the body is the same
             // as for an input without values.
             shape.inputs = {1};
             shape.outputs = {0};
             return AddLogic(139, "Vals", shape);
         },
         "00 00 | 00 00"},
    });
}

}  // namespace
