// Record bodies of types 49 to 54, 82, 98, 102, 111 and 130: count words and output entries.

#include "workbench/compiler/records/tests/LogicRecordFixture.h"

#include "platform/text/NumberConversion.h"

using namespace compilertest;

namespace {

using CountedEntryRecordsTest = LogicRecordTest;

// These types write no count word: the entries of outputs 0 and 1 come first, whether bound or
// not, and a third output adds nothing. The constant lists have the right number of members but
// give each position as 0, so input 1 tied to 0 appears as FD 01 00 00 00.
TEST_F(CountedEntryRecordsTest, Types49To52RouteOutputs0And1)
{
    for (const int type : {49, 50, 51, 52}) {
        SCOPED_TRACE(type);
        CheckBodies({
            {"two unbound outputs", [this, type] { return AddLogic(type, "t", Positions(3, 2)); },
             "00 00 00 00 01 00 00 00"},
            {"inputs 0 and 2 tied to 1 append 0 twice",
             [this, type] {
                 CLogicModule_T* symbol = AddLogic(type, "t", Positions(3, 3));
                 Bind(symbol->Inputs[0], "1");
                 Bind(symbol->Inputs[2], "1");
                 Bind(symbol->Inputs[1], "0");
                 return symbol;
             },
             "00 00 00 00 01 00 00 00 | FE 02 00 00 00 00 00 FD 01 00 00 00"},
        });
    }
}

// With O outputs, the first word is O - 2, the number of entries, which start at output 2 and are
// numbered from 0. The second word reaches from position O to the last used input: with O = 4 and
// input 5 used it is 5 - 4 + 1 = 2, and it is 0 if no input there is used.
TEST_F(CountedEntryRecordsTest, Types53And54CountInputsBeyondTheOutputs)
{
    for (const int type : {53, 54}) {
        SCOPED_TRACE(type);
        CheckBodies({
            {"O = 4, I = 6, input 5 tied to 0: listed twice",
             [this, type] {
                 CLogicModule_T* symbol = AddLogic(type, "t", Positions(6, 4));
                 CLogicModule_T* sink = AddLogic(12, "sink", Positions(2, 0));
                 Wire(symbol, 3, sink, 0, "A");
                 Wire(symbol, 1, sink, 1, "B");  // outputs 0 and 1 are not in the record
                 // Input 5 lies beyond the outputs and is listed twice in FD, whose count is then
                 // 2. Input 1, below O, is listed once in FE.
                 Bind(symbol->Inputs[5], "0");
                 Bind(symbol->Inputs[1], "1");
                 Number({sink});
                 return symbol;
             },
             "02 00 02 00 | 00 00 00 00 | 01 00 01 00 01 00 00 00 | FE 01 00 01 00 FD 02 00 05 00 05 00"},
            {"no used input at position O or later",
             [this, type] {
                 Drive({"D"});
                 CLogicModule_T* symbol = AddLogic(type, "t", Positions(6, 4));
                 Bind(symbol->Inputs[3], "1");
                 // Only D has a driver, so an input bound to this name does not count as used and
                 // the second word stays 0.
                 Bind(symbol->Inputs[4], "Undriven");
                 return symbol;
             },
             "02 00 00 00 | 00 00 00 00 | 01 00 00 00 | FE 01 00 03 00"},
            {"a driven input beyond the outputs counts",
             [this, type] {
                 Drive({"D"});
                 CLogicModule_T* symbol = AddLogic(type, "t", Positions(5, 2));
                 Bind(symbol->Inputs[3], "D");
                 return symbol;
             },
             "00 00 02 00"},
        });
    }
}

// The count is the highest position used by an input or an output. Entry n belongs to output n +
// 1, and positions past the last output get an entry without targets. The parameter follows as a
// four-byte signed number scaled by 20: 1.15 gives 23, which is 17 00 00 00, and -1.5 gives -30,
// which is E2 FF FF FF.
TEST_F(CountedEntryRecordsTest, Type82NumbersOutputsFrom1)
{
    CheckBodies({
        {"the only used output at position 3",
         [this] {
             CLogicModule_T* symbol = AddLogic(82, "t", Positions(1, 4, 1));
             SetParameter(symbol, 0, "1.15");
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(2, 0));
             Wire(symbol, 3, sink, 0, "A");
             Wire(symbol, 0, sink, 1, "B");  // output 0 is not looked at
             Number({sink});
             return symbol;
         },
         "03 00 | 00 00 00 00 | 01 00 00 00 | 02 00 01 00 01 00 00 00 | 17 00 00 00"},
        {"a used input past the last output asks for empty entries",
         [this] {
             CLogicModule_T* symbol = AddLogic(82, "t", Positions(4, 2, 1));
             SetParameter(symbol, 0, "-1.5");
             Bind(symbol->Inputs[3], "1");
             return symbol;
         },
         "03 00 | 00 00 00 00 | 01 00 00 00 | 02 00 00 00 | E2 FF FF FF | FE 01 00 03 00"},
        {"nothing used",
         [this] {
             CLogicModule_T* symbol = AddLogic(82, "t", Positions(1, 2, 1));
             // The four zero bytes after the count are this scaled parameter and not an entry,
             // since a count of 0 has no entries.
             SetParameter(symbol, 0, "0");
             return symbol;
         },
         "00 00 | 00 00 00 00"},
    });
}

// Here the count is the highest used position plus 1, taken over inputs and outputs together, and
// entries are numbered from output 0. Input 3 tied to 1 thus gives 4 entries even though no output
// is bound.
TEST_F(CountedEntryRecordsTest, Types98And102CountInputsAndOutputs)
{
    for (const int type : {98, 102}) {
        SCOPED_TRACE(type);
        CheckBodies({
            {"nothing used", [this, type] { return AddLogic(type, "t", Positions(2, 2)); }, "00 00"},
            {"four unbound outputs, inputs 1 and 3 tied to 1",
             [this, type] {
                 CLogicModule_T* symbol = AddLogic(type, "t", Positions(4, 4));
                 Bind(symbol->Inputs[1], "1");
                 Bind(symbol->Inputs[3], "1");
                 return symbol;
             },
             "04 00 | 00 00 00 00 | 01 00 00 00 | 02 00 00 00 | 03 00 00 00 | FE 02 00 01 00 03 00"},
            {"used inputs beyond the outputs give empty entries",
             [this, type] {
                 Drive({"D"});
                 CLogicModule_T* symbol = AddLogic(type, "t", Positions(3, 1));
                 Bind(symbol->Inputs[2], "D");
                 return symbol;
             },
             "03 00 | 00 00 00 00 | 01 00 00 00 | 02 00 00 00"},
        });
    }
}

// A used input does not raise this count; output 1 in use makes it 2, and output 2 after it has no
// entry.
TEST_F(CountedEntryRecordsTest, Type111CountsOutputsOnly)
{
    CheckBodies({
        {"input 0 tied to 0, no used output",
         [this] {
             CLogicModule_T* symbol = AddLogic(111, "t", Positions(2, 2));
             Bind(symbol->Inputs[0], "0");
             // Input 1 is tied to 1 but no FE list is expected, so only input 0 shows up in the
             // constant lists.
             Bind(symbol->Inputs[1], "1");
             return symbol;
         },
         "00 00 | FD 01 00 00 00"},
        {"output 1 used",
         [this] {
             CLogicModule_T* symbol = AddLogic(111, "t", Positions(1, 3));
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 1, sink, 0, "A");
             Number({sink});
             return symbol;
         },
         "02 00 | 00 00 00 00 | 01 00 01 00 01 00 00 00"},
    });
}

// The first character of parameter 0 becomes one byte, and parameter 1 becomes a word cut to 16
// bits: 70000 - 65536 = 4464, hex 1170, written 70 11. The entries of outputs 0 and 1 follow
// without a count.
TEST_F(CountedEntryRecordsTest, Type130WritesAByteAndANumberBeforeAllOutputs)
{
    // The outer call only fixes the two texts; the returned lambda builds the symbol when it is
    // run. It keeps plain pointers, which is sound because the arguments are string literals.
    const auto make = [this](const char* first, const char* second) {
        return [this, first, second] {
            CLogicModule_T* symbol = AddLogic(130, "t", Positions(2, 2, 2));
            SetParameter(symbol, 0, first);
            SetParameter(symbol, 1, second);
            Bind(symbol->Inputs[0], "1");
            // This input is expected to leave no trace: the bodies end with the FE list of input
            // 0.
            Bind(symbol->Inputs[1], "0");
            return symbol;
        };
    };
    CheckBodies({
        {"70000 keeps its low 16 bits", make("\\x41BC", "70000"),
         "41 70 11 | 00 00 00 00 01 00 00 00 | FE 01 00 00 00"},
        {"an empty first text writes 0", make("", "-1"), "00 FF FF | 00 00 00 00 01 00 00 00 | FE 01 00 00 00"},
    });
    // This check runs outside CheckBodies, so it asks for a new project itself. An empty parameter
    // 0 is accepted as byte 0, but an empty parameter 1 is no number and throws.
    Fresh();
    CLogicModule_T* symbol = make("A", "")();
    EXPECT_THROW(Body(symbol), platform::text::EConvertError);
}

}  // namespace
