// Bodies that describe output 0 alone (types 12, 14, 32-38, 41, 42, 110, 113-115, 133 and 34).

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "workbench/compiler/CompileExceptions.h"

using namespace compilertest;

namespace {

// Covers bodies built around the routing of output 0, by calling EmitType12 and EmitType34
// directly on small symbols. The type 12 body is an input count, the entry of output 0 (label 0,
// target count, then module number and input index per target) and the constant lists of the
// inputs. The type 34 body drops the input count and lists input 0 alone. Reader supplies targets
// and numbers them by appending to `numbered`, so the order in which readers are made fixes the
// expected module numbers.
class OutputEntryRecordsTest : public CompilerTest {
protected:
    // A reader of type 3 that gets the next module number.
    CLogicModule_T* Reader(const std::string& name, int inputs = 3)
    {
        CLogicModule_T* reader = AddLogic(3, name, Positions(inputs, 0));
        numbered.push_back(reader);
        return reader;
    }
};

TEST_F(OutputEntryRecordsTest, Type12Bodies)
{
    // The input count is the position of the last driven or tied input plus 1, or 0 if there is
    // none; unused inputs below it are included.
    ExpectBodies(
        &Compile_T::EmitType12,
        {
            {"driven inputs 0 and 1, output 0 to input index 2 of module 7",
             [&] {
                 CLogicModule_T* s = AddLogic(12, "s", Positions(2, 1));
                 Drive(s->Inputs[0], "A");
                 Drive(s->Inputs[1], "B");
                 // Six fillers take the numbers 1 to 6, so the reader made after the loop gets 7.
                 // Making it earlier would change the expected 07 00.
                 for (int i = 1; i < 7; ++i) {
                     Reader("filler" + std::to_string(i));
                 }
                 Wire(s, 0, Reader("seventh"), 2, "Out");
                 return s;
             },
             "02 00 | 00 00 01 00 07 00 02 00"},
            {"only input 3 used, bound to 0, output 0 without signal",
             [&] {
                 CLogicModule_T* s = AddLogic(12, "s", Positions(4, 1));
                 // A tie to 0 counts as use: position 3 gives the count 4, and the FD list names
                 // position 3 again.
                 Bind(s->Inputs[3], "0");
                 return s;
             },
             "04 00 | 00 00 00 00 | FD 01 00 03 00"},
            {"nothing used: six bytes", [&] { return AddLogic(12, "s", Positions(2, 1)); }, "00 00 00 00 00 00"},
            {"an undriven signal does not count; a used input 5 after it gives 6",
             [&] {
                 CLogicModule_T* s = AddLogic(12, "s", Positions(6, 1));
                 // A signal that nothing drives is no use of the input. The count comes from input
                 // 5 alone: 5 + 1 = 6.
                 Bind(s->Inputs[2], "Nobody");
                 Drive(s->Inputs[5], "A");
                 return s;
             },
             "06 00 | 00 00 00 00"},
            {"inputs 1 and 2 tied to 1",
             [&] {
                 CLogicModule_T* s = AddLogic(12, "s", Positions(4, 1));
                 // Both ties share one FE list: marker, count 2, then positions 1 and 2 in rising
                 // order. No FD list follows, since an empty list is left out entirely.
                 Bind(s->Inputs[1], "1");
                 Bind(s->Inputs[2], "1");
                 return s;
             },
             "03 00 | 00 00 00 00 | FE 02 00 01 00 02 00"},
            {"a target that has no module number",
             [&] {
                 CLogicModule_T* s = AddLogic(12, "s", Positions(1, 1));
                 // AddLogic is called directly and not through Reader, so the target is not in
                 // `numbered`. It still counts as a target and is written with module number 0 and
                 // input index 1.
                 Wire(s, 0, AddLogic(3, "skipped", Positions(2, 0)), 1, "Out");
                 return s;
             },
             "00 00 | 00 00 01 00 00 00 01 00"},
            {"only output 0 is written; an output bound to an unread signal has no targets",
             [&] {
                 CLogicModule_T* s = AddLogic(12, "s", Positions(1, 3));
                 // Being bound is not enough for a target; some input has to read the signal. The
                 // real target hangs on output 1 and leaves no trace in the body.
                 Bind(s->Outputs[0], "Unread");
                 Wire(s, 1, Reader("r"), 0, "Second");
                 return s;
             },
             "00 00 | 00 00 00 00"},
            {"comment flags are not consulted: a commented-out driven input still counts",
             [&] {
                 CLogicModule_T* s = AddLogic(12, "s", Positions(3, 1));
                 Drive(s->Inputs[2], "A");
                 // The flag is set after Drive, so the input is both driven and commented out, and
                 // position 2 still gives the count 3.
                 s->Inputs[2]->SetCommentOut(true);
                 return s;
             },
             "03 00 | 00 00 00 00"},
        });
}

TEST_F(OutputEntryRecordsTest, Type34Bodies)
{
    // These cases share the layout of type 12 without its leading word, so the shortest body is
    // four bytes: label 0 and target count 0.
    ExpectBodies(&Compile_T::EmitType34, {
                                             {"input 0 tied to 1, output 0 without signal",
                                              [&] {
                                                  CLogicModule_T* s = AddLogic(34, "s", Positions(1, 1));
                                                  Bind(s->Inputs[0], "1");
                                                  return s;
                                              },
                                              "00 00 00 00 | FE 01 00 00 00"},
                                             {"input 0 on a driven signal: the output entry alone",
                                              [&] {
                                                  CLogicModule_T* s = AddLogic(34, "s", Positions(1, 1));
                                                  // A driven signal is not a constant, so input 0 adds
                                                  // no list and the body ends after the one target,
                                                  // module 1, input 1.
                                                  Drive(s->Inputs[0], "A");
                                                  Wire(s, 0, Reader("r"), 1, "Out");
                                                  return s;
                                              },
                                              "00 00 01 00 01 00 01 00"},
                                             {"only input 0 is looked at",
                                              [&] {
                                                  CLogicModule_T* s = AddLogic(34, "s", Positions(3, 1));
                                                  Bind(s->Inputs[0], "0");
                                                  // The tie of input 2 to 1 would start an FE list if
                                                  // the body looked further than input 0.
                                                  Bind(s->Inputs[2], "1");
                                                  return s;
                                              },
                                              "00 00 00 00 | FD 01 00 00 00"},
                                             {"an empty input 0 is like an input without signal",
                                              [&] {
                                                  SymbolShape shape;
                                                  // Position 0 is empty while position 1 exists. The
                                                  // emitter accepts this and writes no list, and it
                                                  // does not move on to input 1.
                                                  shape.inputs = {1};
                                                  shape.outputs = {0};
                                                  CLogicModule_T* s = AddLogic(34, "s", shape);
                                                  Bind(s->Inputs[1], "1");
                                                  return s;
                                              },
                                              "00 00 00 00"},
                                         });
}

TEST_F(OutputEntryRecordsTest, ASymbolWithoutTheFieldsItsBodyNeedsIsADamagedProject)
{
    // Type 12 can't do without output 0, though it accepts a symbol whose inputs are unused.
    CLogicModule_T* noOutput = AddLogic(12, "noOutput", Positions(2, 0));
    EXPECT_THROW(EmitBody(&Compile_T::EmitType12, noOutput), EDamagedProject);
    // A symbol with no input positions at all is refused, in contrast to the accepted case above
    // where position 0 is merely empty.
    CLogicModule_T* noInput = AddLogic(34, "noInput", Positions(0, 1));
    EXPECT_THROW(EmitBody(&Compile_T::EmitType34, noInput), EDamagedProject);
}

}  // namespace
