// Bodies of types 2 and 8: the output routing under a one-byte count, type 2 with constant inputs.

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "workbench/compiler/CompileExceptions.h"

using namespace compilertest;

namespace {

// The body tests pair a lambda that builds a small project around one symbol with the bytes that
// symbol must produce. In the expected text the bars only separate groups, and numbers wider than
// a byte are little-endian, so 01 00 is 1. Because a target is named by its module number, a
// symbol that reads a checked output has to be in numbered before the body is emitted.
class ByteCountRoutingRecordsTest : public CompilerTest {
protected:
    // Appending to numbered is what gives the reader a module number. The first reader of a case
    // appears in the expected bytes as 01 00, followed by the position of the input that reads the
    // signal.
    CLogicModule_T* Reader(const std::string& name = "r")
    {
        CLogicModule_T* reader = AddLogic(3, name, Positions(3, 0));
        numbered.push_back(reader);
        return reader;
    }
};

// A body is one count byte, the highest routed output position plus 1, then the entries below that
// count. An entry holds the output position, the number of targets and, for each target, its
// module number and input position, all as words. Output 1 with one target at input 0 of module 1
// is therefore 01 00 01 00 01 00 00 00.
TEST_F(ByteCountRoutingRecordsTest, Type8Bodies)
{
    ExpectBodies(&Compile_T::EmitType8, {
                                            {"no output has targets: the single byte 00",
                                             [&] {
                                                 CLogicModule_T* s = AddLogic(8, "s", Positions(1, 2));
                                                 // A signal that no input reads is no target, so the
                                                 // bound output leaves the count at 0.
                                                 Bind(s->Outputs[0], "Unread");
                                                 Bind(s->Inputs[0], "1");  // no lists for type 8
                                                 return s;
                                             },
                                             "00"},
                                            {"targets on output 1 only",
                                             [&] {
                                                 CLogicModule_T* s = AddLogic(8, "s", Positions(0, 3));
                                                 CLogicModule_T* r = Reader();
                                                 Wire(s, 1, r, 2, "One");
                                                 // A second input on the same signal adds a second
                                                 // target to the entry. The targets are expected in
                                                 // the order they were bound, input 2 before input 0,
                                                 // and not sorted by position.
                                                 Bind(r->Inputs[0], "One");
                                                 return s;
                                             },
                                             "02 | 00 00 00 00 | 01 00 02 00 01 00 02 00 01 00 00 00"},
                                            {"a commented-out output does not raise the count",
                                             [&] {
                                                 CLogicModule_T* s = AddLogic(8, "s", Positions(0, 4));
                                                 CLogicModule_T* r = Reader();
                                                 Wire(s, 1, r, 0, "One");
                                                 Wire(s, 3, r, 1, "Three");
                                                 // Output 3 still has a reader, but commented out it
                                                 // cannot set the count. Output 1 does, which gives
                                                 // 02 instead of 04.
                                                 s->Outputs[3]->SetCommentOut(true);
                                                 return s;
                                             },
                                             "02 | 00 00 00 00 | 01 00 01 00 01 00 00 00"},
                                            {"within the count a commented-out output is routed",
                                             [&] {
                                                 CLogicModule_T* s = AddLogic(8, "s", Positions(0, 2));
                                                 CLogicModule_T* r = Reader();
                                                 Wire(s, 0, r, 1, "Zero");
                                                 Wire(s, 1, r, 0, "One");
                                                 // Output 1 sets the count to 2, and output 0 lies
                                                 // below it, so its target is written although the
                                                 // output is commented out.
                                                 s->Outputs[0]->SetCommentOut(true);
                                                 return s;
                                             },
                                             "02 | 00 00 01 00 01 00 01 00 | 01 00 01 00 01 00 00 00"},
                                            {"an empty position below the count writes nothing",
                                             [&] {
                                                 SymbolShape shape;
                                                 // Position 1 does not exist here. The count still
                                                 // comes from position 2 and is 3, yet only two
                                                 // entries follow, so the count byte must not be
                                                 // taken as the number of entries.
                                                 shape.outputs = {0, 2};
                                                 CLogicModule_T* s = AddLogic(8, "s", shape);
                                                 Wire(s, 2, Reader(), 0, "Two");
                                                 return s;
                                             },
                                             "03 | 00 00 00 00 | 02 00 01 00 01 00 00 00"},
                                        });
}

// Type 2 starts with the same routing and then adds the constant lists: FE for inputs tied to 1
// and FD for inputs tied to 0, each followed by a count word and the input positions. A list
// without members is left out, marker included.
TEST_F(ByteCountRoutingRecordsTest, Type2Bodies)
{
    ExpectBodies(&Compile_T::EmitType2, {
                                            {"input 0 tied to 1 and input 2 to 0, no routed output",
                                             [&] {
                                                 CLogicModule_T* s = AddLogic(2, "s", Positions(3, 1));
                                                 Bind(s->Inputs[0], "1");
                                                 Bind(s->Inputs[2], "0");
                                                 return s;
                                             },
                                             "00 | FE 01 00 00 00 | FD 01 00 02 00"},
                                            {"routing before the lists; a commented-out constant input is not listed",
                                             [&] {
                                                 CLogicModule_T* s = AddLogic(2, "s", Positions(3, 1));
                                                 Bind(s->Inputs[0], "1");
                                                 Bind(s->Inputs[1], "1");
                                                 // Commenting out input 0 removes it from the FE
                                                 // list, which then holds input 1 alone: FE 01 00 01
                                                 // 00.
                                                 s->Inputs[0]->SetCommentOut(true);
                                                 Wire(s, 0, Reader(), 2, "Out");
                                                 return s;
                                             },
                                             "01 | 00 00 01 00 01 00 02 00 | FE 01 00 01 00"},
                                        });
}

// Both sides of the limit are checked: routed output 255 needs the count 256 and must throw, while
// routed output 254 needs 255, the largest value a byte holds.
TEST_F(ByteCountRoutingRecordsTest, ACountBeyondOneByteIsADamagedProject)
{
    CLogicModule_T* s = AddLogic(8, "wide", Positions(0, 257));
    Wire(s, 255, AddLogic(3, "r", Positions(1, 0)), 0, "Far");
    EXPECT_THROW(EmitBody(&Compile_T::EmitType8, s), EDamagedProject);  // 256 does not fit

    CLogicModule_T* fits = AddLogic(2, "fits", Positions(0, 255));
    Wire(fits, 254, AddLogic(3, "r2", Positions(1, 0)), 0, "Near");
    const std::string body = EmitBody(&Compile_T::EmitType2, fits);
    ASSERT_FALSE(body.empty());
    // The cast matters where char is signed: the byte FF would otherwise compare as -1 and not as
    // 255.
    EXPECT_EQ(static_cast<unsigned char>(body[0]), 255u);
}

}  // namespace
