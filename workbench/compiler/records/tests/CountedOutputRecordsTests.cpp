// Bodies with a count of output entries (types 39, 40, 48, 64, 65, 80, 81, 99, 107, 108, 112, 131).

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/CompileExceptions.h"

using namespace compilertest;

namespace {

// The types tested here differ in which positions raise the count, where their entries start and
// whether scaled times follow. The common order is count words, entries, times, then the FE and FD
// lists of constant inputs. Entries are numbered from 0 whatever output they start at, so the
// number in an entry is not always the output position.
class CountedOutputRecordsTest : public CompilerTest {
protected:
    // A reader of type 3 with four inputs that gets the next module number.
    CLogicModule_T* Reader(const std::string& name = "r")
    {
        CLogicModule_T* reader = AddLogic(3, name, Positions(4, 0));
        numbered.push_back(reader);
        return reader;
    }

    // A type-80 symbol with two inputs, outputs 0-3 and one own parameter on outputs 2 and 3.
    CLogicModule_T* Type80(const std::string& name)
    {
        // outputOwn maps an output position to its number of own parameters. Outputs 2 and 3 need
        // one each because type 80 takes their times from there.
        SymbolShape shape = Positions(2, 4);
        shape.outputOwn = {{2, 1}, {3, 1}};
        return AddLogic(80, name, shape);
    }

    // A type-81 symbol with two inputs, three outputs, parameter 0 holding the text.
    CLogicModule_T* Type81(const std::string& name, const std::string& parameter)
    {
        CLogicModule_T* s = AddLogic(81, name, Positions(2, 3, 1));
        // The text goes in unchecked, so the tests can also pass one that is no number.
        s->Parameters[0]->Value = parameter;
        return s;
    }
};

// The count is the highest position used by an input or an output, with position 0 adding nothing.
// Entry n stands for output n + 1: outputs 1 and 3 in use give count 3 and entries 0 to 2, the
// middle one without targets.
TEST_F(CountedOutputRecordsTest, Type39Bodies)
{
    ExpectBodies(&Compile_T::EmitType39,
                 {
                     {"used outputs 1 and 3, output 2 without signal",
                      [&] {
                          CLogicModule_T* s = AddLogic(39, "s", Positions(2, 4));
                          CLogicModule_T* r = Reader();
                          Wire(s, 1, r, 0, "One");
                          Wire(s, 3, r, 1, "Three");
                          Wire(s, 0, r, 2, "Zero");  // output 0 is never written
                          return s;
                      },
                      "03 00 | 00 00 01 00 01 00 00 00 | 01 00 00 00 | 02 00 01 00 01 00 01 00"},
                     {"only input 2 used, no used output",
                      [&] {
                          CLogicModule_T* s = AddLogic(39, "s", Positions(3, 3));
                          // Input 2 alone makes the count 2, so outputs 1 and 2 get entries
                          // although neither is bound.
                          Drive(s->Inputs[2], "A");
                          return s;
                      },
                      "02 00 | 00 00 00 00 | 01 00 00 00"},
                     {"only input 0 used: no entries",
                      [&] {
                          CLogicModule_T* s = AddLogic(39, "s", Positions(3, 3));
                          Bind(s->Inputs[0], "1");
                          return s;
                      },
                      "00 00 | FE 01 00 00 00"},
                     {"entries past the last output are written like empty ones",
                      [&] {
                          CLogicModule_T* s = AddLogic(39, "s", Positions(5, 2));
                          // Input 4 asks for 4 entries while output 1 is the last that exists. The
                          // remaining three are written with a target count of 0 and do not end
                          // the run.
                          Bind(s->Inputs[4], "0");
                          return s;
                      },
                      "04 00 | 00 00 00 00 | 01 00 00 00 | 02 00 00 00 | 03 00 00 00 | FD 01 00 04 00"},
                 });
}

// Inputs and outputs have separate count words here. Input 3 is the highest used input, giving 3,
// and output 1 the highest used output, giving 1; only the second word tells how many entries
// follow, starting at output 1.
TEST_F(CountedOutputRecordsTest, Type40Bodies)
{
    ExpectBodies(&Compile_T::EmitType40,
                 {
                     {"inputs used up to 3, only output 1 used",
                      [&] {
                          CLogicModule_T* s = AddLogic(40, "s", Positions(4, 3));
                          Drive(s->Inputs[1], "A");
                          Bind(s->Inputs[3], "1");
                          Wire(s, 1, Reader(), 3, "Out");
                          return s;
                      },
                      "03 00 01 00 | 00 00 01 00 01 00 03 00 | FE 01 00 03 00"},
                     {"nothing used", [&] { return AddLogic(40, "s", Positions(2, 2)); }, "00 00 00 00"},
                 });
}

// The first two inputs and outputs are skipped, so the count is the highest used position minus 1.
// Input 3 beats output 2 and gives 3 - 1 = 2, with entry 0 for output 2 and entry 1 for the
// unbound output 3.
TEST_F(CountedOutputRecordsTest, Type48Bodies)
{
    ExpectBodies(&Compile_T::EmitType48, {
                                             {"highest used input 3 and output 2: two entries from output 2",
                                              [&] {
                                                  CLogicModule_T* s = AddLogic(48, "s", Positions(4, 4));
                                                  Drive(s->Inputs[3], "A");
                                                  Wire(s, 2, Reader(), 0, "Out");
                                                  return s;
                                              },
                                              "02 00 | 00 00 01 00 01 00 00 00 | 01 00 00 00"},
                                             {"inputs 0 and 1 and outputs 0 and 1 never raise the count",
                                              [&] {
                                                  CLogicModule_T* s = AddLogic(48, "s", Positions(2, 3));
                                                  Bind(s->Inputs[0], "1");
                                                  Drive(s->Inputs[1], "A");
                                                  CLogicModule_T* r = Reader();
                                                  // Both outputs are routed, yet their targets appear
                                                  // nowhere in the body, since the entries begin at
                                                  // output 2.
                                                  Wire(s, 0, r, 0, "Zero");
                                                  Wire(s, 1, r, 1, "One");
                                                  return s;
                                              },
                                              "00 00 | FE 01 00 00 00"},
                                         });
}

// The count is the last used output plus 1. Of the inputs, 0 to 2 matter only for the constant
// lists.
TEST_F(CountedOutputRecordsTest, Type64Bodies)
{
    ExpectBodies(&Compile_T::EmitType64, {
                                             {"no used output, input 2 tied to 0, input 3 not looked at",
                                              [&] {
                                                  CLogicModule_T* s = AddLogic(64, "s", Positions(4, 2));
                                                  Bind(s->Inputs[2], "0");
                                                  // Were input 3 examined, an FE list would come
                                                  // before the FD list of input 2.
                                                  Bind(s->Inputs[3], "1");
                                                  return s;
                                              },
                                              "00 00 | FD 01 00 02 00"},
                                             {"entries from output 0 to the last used one; inputs do not count",
                                              [&] {
                                                  CLogicModule_T* s = AddLogic(64, "s", Positions(3, 3));
                                                  Drive(s->Inputs[2], "A");
                                                  Wire(s, 1, Reader(), 2, "Out");
                                                  return s;
                                              },
                                              "02 00 | 00 00 00 00 | 01 00 01 00 01 00 02 00"},
                                         });
}

// Outputs 2 and 3 become entries 0 and 1, and after the last entry comes one four-byte time per
// entry. A time is its text times 20 with the fraction kept: 1.15 gives 23, hex 17, and 2 gives
// 40, hex 28.
TEST_F(CountedOutputRecordsTest, Type80Bodies)
{
    ExpectBodies(
        &Compile_T::EmitType80,
        {
            {"used outputs 2 and 3 with times 1.15 and 2",
             [&] {
                 CLogicModule_T* s = Type80("s");
                 CLogicModule_T* r = Reader();
                 Wire(s, 2, r, 0, "Two");
                 Wire(s, 3, r, 1, "Three");
                 SetOwn(s->Outputs[2], {"1.15"});
                 SetOwn(s->Outputs[3], {"2"});
                 Bind(s->Inputs[1], "1");
                 return s;
             },
             "02 00 | 00 00 01 00 01 00 00 00 | 01 00 01 00 01 00 01 00 | 17 00 00 00 | 28 00 00 00 | FE 01 00 01 00"},
            {"no used output from 2 on: no entries and no time is read",
             [&] {
                 CLogicModule_T* s = Type80("s");
                 // This text would throw if it were converted. The body comes out normally because
                 // output 2 is unused and the count is 0.
                 SetOwn(s->Outputs[2], {"not a number"});
                 Wire(s, 1, Reader(), 0, "One");
                 Bind(s->Inputs[0], "0");
                 return s;
             },
             "00 00 | FD 01 00 00 00"},
        });
}

// Unlike type 80, this type drops the fraction before multiplying by 20: 1.5 becomes 1 and then
// 20, not 30, and -1.5 becomes -1 and then -20, which shows truncation toward zero. The value is
// written even when the count is 0.
TEST_F(CountedOutputRecordsTest, Type81Bodies)
{
    ExpectBodies(&Compile_T::EmitType81,
                 {
                     {"1.5 is truncated before the scaling", [&] { return Type81("s", "1.5"); }, "00 00 | 14 00 00 00"},
                     {"2.99 gives 40", [&] { return Type81("s", "2.99"); }, "00 00 | 28 00 00 00"},
                     {"-1.5 gives -20", [&] { return Type81("s", "-1.5"); }, "00 00 | EC FF FF FF"},
                     {"the count follows the used inputs and outputs",
                      [&] {
                          CLogicModule_T* s = Type81("s", "1");
                          // Input 1 sets the count to 1 + 1 = 2, so unbound output 1 gets an entry
                          // after routed output 0.
                          Bind(s->Inputs[1], "1");
                          Wire(s, 0, Reader(), 0, "Out");
                          return s;
                      },
                      "02 00 | 00 00 01 00 01 00 00 00 | 01 00 00 00 | 14 00 00 00 | FE 01 00 01 00"},
                 });
}

// Two failures are kept apart: a text that cannot be converted raises EConvertError, while 1e30 is
// a valid number that cannot fit the four-byte field and raises EDamagedProject.
TEST_F(CountedOutputRecordsTest, TextsThatAreNoNumberEndTheRun)
{
    EXPECT_THROW(EmitBody(&Compile_T::EmitType81, Type81("empty", "")), platform::text::EConvertError);
    EXPECT_THROW(EmitBody(&Compile_T::EmitType81, Type81("word", "abc")), platform::text::EConvertError);
    EXPECT_THROW(EmitBody(&Compile_T::EmitType81, Type81("huge", "1e30")), EDamagedProject);

    CLogicModule_T* s = Type80("s80");
    // Output 2 has to be in use, otherwise its empty time would not be read and nothing would
    // throw.
    Wire(s, 2, AddLogic(3, "r", Positions(1, 0)), 0, "Two");
    EXPECT_THROW(EmitBody(&Compile_T::EmitType80, s), platform::text::EConvertError);  // its time is empty
}

TEST_F(CountedOutputRecordsTest, MissingPositionsAreADamagedProject)
{
    // Type 80 reads the time of every written output; type 64 reads inputs 0-2, type 80 inputs 0-1.
    CLogicModule_T* noTime = AddLogic(80, "noTime", Positions(2, 3));
    Wire(noTime, 2, AddLogic(3, "r", Positions(1, 0)), 0, "Two");
    EXPECT_THROW(EmitBody(&Compile_T::EmitType80, noTime), EDamagedProject);
    EXPECT_THROW(EmitBody(&Compile_T::EmitType64, AddLogic(64, "short64", Positions(2, 1))), EDamagedProject);
    EXPECT_THROW(EmitBody(&Compile_T::EmitType80, AddLogic(80, "short80", Positions(1, 1))), EDamagedProject);
    EXPECT_THROW(EmitBody(&Compile_T::EmitType81, AddLogic(81, "noParameter", Positions(1, 1))), EDamagedProject);
}

}  // namespace
