// Record bodies of types 105, 106, 109, 116, 128 and 160: plain numbers with their diagnostics,
// zero rows, and command texts.

#include "workbench/compiler/records/tests/LogicRecordFixture.h"

#include "platform/text/NumberConversion.h"

using namespace compilertest;

namespace {

using NumberAndCommandRecordsTest = LogicRecordTest;

// Pins the bodies of records made of numbers and command texts, from building a symbol to its
// exact bytes and diagnostics. CheckBodies takes cases of a description, a builder, the expected
// hex text and, where a parameter is bad, the expected errors. A builder adds the symbol, sets its
// parameters or own texts, binds signals and, where targets matter, calls Number, because a target
// is written as module number and input index. Numbers and lengths are 16-bit words with the low
// byte first.
TEST_F(NumberAndCommandRecordsTest, Type105WritesThreeNumbersAndDiagnosesBadOnes)
{
    // Returns a builder instead of a symbol, because CheckBodies runs it later. The inner lambda
    // therefore copies its arguments, which are gone by then.
    const auto numbers = [this](int type, const char* name, std::vector<std::string> texts, int outputs) {
        return [this, type, name, texts, outputs] {
            CLogicModule_T* symbol = AddLogic(type, name, Positions(1, outputs, 3));
            for (std::size_t p = 0; p < texts.size(); ++p) {
                SetParameter(symbol, p, texts[p]);
            }
            Bind(symbol->Inputs[0], "1");  // no constant lists in this body
            return symbol;
        };
    };
    // 70000 is 0x11170 and keeps its low 16 bits, 70 11, without a diagnostic. Text that is no
    // number writes 0 and the parameters after it are still written. ParameterError counts from 1
    // while SetParameter counts from 0, so "abc" at index 1 is reported as parameter 2.
    CheckBodies({
        {"3, 70000 and 0x10", numbers(105, "Dim", {"3", "70000", "0x10"}, 1), "00 00 00 00 | 03 00 70 11 10 00"},
        {"the second parameter is no number",
         numbers(105, "Dim", {"3", "abc", "0x10"}, 1),
         "00 00 00 00 | 03 00 00 00 10 00",
         {ParameterError("Dim", 2)}},
        {"type 106, all three fail",
         numbers(106, "Fade", {"", "x", "1.5"}, 1),
         "00 00 00 00 | 00 00 00 00 00 00",
         {ParameterError("Fade", 1), ParameterError("Fade", 2), ParameterError("Fade", 3)}},
        {"the target lists of all outputs follow the word 0",
         [this] {
             // The lists carry no output label: output 0 is the count 0, output 1 is count 1,
             // module 1, input 1, and output 2 is again 0.
             CLogicModule_T* symbol = AddLogic(105, "Dim", Positions(1, 3, 3));
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(2, 0));
             Wire(symbol, 1, sink, 1, "A");
             // The order decides the numbers: sink becomes module 1 and the symbol 2.
             Number({sink, symbol});
             return symbol;
         },
         "00 00 | 00 00 | 01 00 01 00 01 00 | 00 00 | 00 00 00 00 00 00"},
    });
    // The error is counted and shown like every error of the run.
    Fresh();
    CLogicModule_T* symbol = AddLogic(105, "Dim", Positions(1, 1, 3));
    // Parameters 0 and 2 stay as AddLogic made them and raise no error, so the count of 1 comes
    // from "abc" alone.
    SetParameter(symbol, 1, "abc");
    Body(symbol);
    EXPECT_EQ(compiler->ErrorCount(), 1);
    EXPECT_EQ(progress.Label(TCompileLabel::Errors), "1");
}

TEST_F(NumberAndCommandRecordsTest, Type109SizesAZeroRowByOutput2)
{
    CheckBodies({
        {"own texts empty, 5, empty; inputs 0 and 1 tied",
         [this] {
             CLogicModule_T* symbol = AddLogic(109, "t", Positions(3, 3));
             // The row reaches to the last text that is not empty, index 1, so the count is 2 and
             // two zero words follow. The value 5 itself is not written.
             SetOwnTexts(symbol->Outputs[2], {"", "5", ""});
             SetOwnTexts(symbol->Outputs[0], {"9"});  // outputs 0 and 1 are not in the record
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 2, sink, 0, "A");
             // Output 0 shares signal A with output 2, but the record still has one routing entry,
             // and that entry carries the label 0 although it describes output 2.
             Wire(symbol, 0, sink, 0, "A");
             Bind(symbol->Inputs[0], "0");
             Bind(symbol->Inputs[1], "1");
             Bind(symbol->Inputs[2], "1");  // input 2 is not looked at
             Number({sink});
             return symbol;
         },
         "02 00 | 00 00 00 00 | 00 00 01 00 01 00 00 00 | FE 01 00 01 00 FD 01 00 00 00"},
        {"no own texts", [this] { return AddLogic(109, "t", Positions(2, 3)); }, "00 00 | 00 00 00 00"},
    });
}

TEST_F(NumberAndCommandRecordsTest, Type109OwnTextThatIsNoNumberEndsTheBody)
{
    CLogicModule_T* symbol = AddLogic(109, "t", Positions(2, 3));
    // Unlike the bad parameters of type 105, which are diagnosed and written as 0, a bad own text
    // here leaves the body by an exception.
    SetOwnTexts(symbol->Outputs[2], {"", "five"});
    EXPECT_THROW(Body(symbol), platform::text::EConvertError);
}

TEST_F(NumberAndCommandRecordsTest, Type116HasNoBody)
{
    CLogicModule_T* symbol = AddLogic(116, "t", Positions(2, 2, 1));
    // The tied input shows that not even a constant list is written.
    Bind(symbol->Inputs[0], "1");
    EXPECT_EQ(Body(symbol), "");
}

TEST_F(NumberAndCommandRecordsTest, Type128WritesParameter0AsACommandText)
{
    CheckBodies({
        {"an empty text",
         [this] {
             CLogicModule_T* symbol = AddLogic(128, "t", Positions(2, 1, 1));
             SetParameter(symbol, 0, "");
             return symbol;
         },
         "00 00 | 00 00 00 00"},
        {"escapes, output 0 routed, input 0 tied",
         [this] {
             CLogicModule_T* symbol = AddLogic(128, "t", Positions(2, 1, 1));
             // The C++ literal holds a backslash and an n, which become the two bytes 0D 0A; the
             // length word 4 covers A, T and these two.
             SetParameter(symbol, 0, "AT\\n");
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 0, sink, 0, "A");
             Bind(symbol->Inputs[0], "1");
             // Input 1 is tied to 0, yet no FD list follows, because this body looks at input 0
             // alone.
             Bind(symbol->Inputs[1], "0");
             Number({symbol, sink});
             return symbol;
         },
         "04 00 41 54 0D 0A | 00 00 01 00 02 00 00 00 | FE 01 00 00 00"},
        {"a text of more than 65535 bytes keeps the low 16 bits of its length and that many bytes",
         [this] {
             CLogicModule_T* symbol = AddLogic(128, "t", Positions(1, 1, 1));
             // The length is 65537, or 0x10001, whose low 16 bits are 1. One byte is written, and
             // it is the leading B, not the final A.
             SetParameter(symbol, 0, std::string(65536, 'B') + "A");
             return symbol;
         },
         "01 00 42 | 00 00 00 00"},
    });
}

TEST_F(NumberAndCommandRecordsTest, Type160WritesOneCommandTextPerInput)
{
    CheckBodies({
        {"inputs 0 and 2 driven, input 1 undriven still has its item",
         [this] {
             // Drive gives D0 and D2 a source. The item count runs to the last input that is
             // driven or tied to a constant, here input 2, so it is 3 and the text of input 3 is
             // left out.
             Drive({"D0", "D2"});
             CLogicModule_T* symbol = AddLogic(160, "t", Positions(4, 1));
             SetOwnTexts(symbol->Inputs[0], {"A"});
             SetOwnTexts(symbol->Inputs[1], {"q"});
             SetOwnTexts(symbol->Inputs[2], {"B\\n"});
             SetOwnTexts(symbol->Inputs[3], {"not counted"});
             Bind(symbol->Inputs[0], "D0");
             // A bound signal without a source does not raise the count, but below the count the
             // input still writes its own text, 71.
             Bind(symbol->Inputs[1], "Undriven");
             Bind(symbol->Inputs[2], "D2");
             return symbol;
         },
         "03 00 | 01 00 41 | 01 00 71 | 03 00 42 0D 0A | 00 00 00 00"},
        {"an input tied to 0 at position 5 raises the count to 6",
         [this] {
             CLogicModule_T* symbol = AddLogic(160, "t", Positions(6, 1));
             // Without a binding the text is dropped and the item is a bare length 0. Inputs 0 to
             // 4 thus give the ten zero bytes before 7A.
             SetOwnTexts(symbol->Inputs[1], {"x"});  // unbound: 0
             SetOwnTexts(symbol->Inputs[5], {"z"});
             Bind(symbol->Inputs[5], "0");
             return symbol;
         },
         "06 00 | 00 00 00 00 00 00 00 00 00 00 | 01 00 7A | 00 00 00 00 | FD 01 00 05 00"},
        {"an empty position below the count has no item; an input without own parameters writes 0",
         [this] {
             Drive({"D"});
             SymbolShape shape;
             // The count is 4 from position 3, yet three items follow: length 0 for input 0, "x"
             // for input 2 and length 0 for input 3. A reader of the record can't take the count
             // as the number of items.
             shape.inputs = {0, 2, 3};
             shape.outputs = {0};
             CLogicModule_T* symbol = AddLogic(160, "t", shape);
             SetOwnTexts(symbol->Inputs[2], {"x"});
             Bind(symbol->Inputs[0], "1");
             Bind(symbol->Inputs[2], "D");
             Bind(symbol->Inputs[3], "D");
             return symbol;
         },
         "04 00 | 00 00 | 01 00 78 | 00 00 | 00 00 00 00 | FE 01 00 00 00"},
    });
}

}  // namespace
