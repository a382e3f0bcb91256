// The body of the device symbols of network objects (types 23, 25, and 54, 55, 57, 58 owned by a
// device object).

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "workbench/compiler/CompileExceptions.h"

using namespace compilertest;

namespace {

// Checks what is written for symbols owned by a network object, byte by byte. A test hangs a
// symbol below AddNetObject with AddOwned, lays out its inputs through Shape, and compares the
// emitted bytes with hex text. The body opens with the low byte of the owner's NetID, then a
// 16-bit count of digital inputs and one of analog inputs, then an entry of label and target count
// per output position, and last the positions of inputs tied to 1 (after FE) and to 0 (after FD).
// EmitRecord puts the record byte in front; EmitBody and ExpectBodies leave it out.
class NetObjectRecordTest : public CompilerTest {
protected:
    // Inputs 0 .. digital + analog + other - 1: the digital ones first, then the analog ones, then
    // inputs of signal type 2; `outputs` outputs.
    static SymbolShape Shape(int digital, int analog, int other, int outputs)
    {
        SymbolShape shape = Positions(digital + analog + other, outputs);
        // Shape(2, 1, 2, 1) gives positions 0 and 1 signal type 0, position 2 type 1, positions 3
        // and 4 type 2.
        for (int p = 0; p < digital + analog + other; ++p) {
            shape.inputTypes[p] = p < digital ? 0 : (p < digital + analog ? 1 : 2);
        }
        return shape;
    }
};

TEST_F(NetObjectRecordTest, AType55OfANetworkObjectGetsRecordByte23AndThisBody)
{
    // With 4 digital inputs, outputs 0 to 3 keep their index as label; from output 4 on the label
    // is index - 4 + 1000, so 4 gives 1000 (E8 03) and 5 gives 1001 (E9 03). Nothing is wired, so
    // the word after each label is 0.
    CLogicModule_T* s = AddOwned(AddNetObject(0x7C), 55, "s", Shape(4, 2, 0, 6));
    EXPECT_TRUE(testsupport::BytesEqual(
        HexBytes("17 7C 04 00 02 00 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 E8 03 00 00 E9 03 00 00"),
        EmitRecord(s)));
}

TEST_F(NetObjectRecordTest, RecordBytesOfTheOtherCodes)
{
    // Of these types just 25 keeps a record byte of its own besides 23. The four zero bytes after
    // NetID 5 are the two input counts.
    for (const auto& [type, recordByte] :
         std::vector<std::pair<int, int>>{{23, 23}, {25, 25}, {54, 23}, {57, 23}, {58, 23}}) {
        CLogicModule_T* s = AddOwned(AddNetObject(5), type, "s" + std::to_string(type), Shape(0, 0, 0, 0));
        EXPECT_TRUE(testsupport::BytesEqual(Bytes({recordByte, 5, 0, 0, 0, 0}), EmitRecord(s))) << "type " << type;
    }
}

TEST_F(NetObjectRecordTest, Bodies)
{
    ExpectBodies(&Compile_T::EmitType23,
                 {
                     {"no digital input: every label is k + 1000",
                      [&] { return AddOwned(AddNetObject(0x20), 23, "s", Shape(0, 1, 0, 2)); },
                      "20 | 00 00 01 00 | E8 03 00 00 | E9 03 00 00"},
                     {"bound, unbound and constant inputs are all counted; other signal types nowhere",
                      [&] {
                          // Inputs 3 and 4 have signal type 2 and are in neither count, yet input
                          // 4, tied to 0, still appears in the FD list.
                          CLogicModule_T* s = AddOwned(AddNetObject(0x21), 25, "s", Shape(2, 1, 2, 1));
                          Drive(s->Inputs[0], "A");
                          Bind(s->Inputs[2], "1");
                          Bind(s->Inputs[4], "0");
                          return s;
                      },
                      "21 | 02 00 01 00 | 00 00 00 00 | FE 01 00 02 00 | FD 01 00 04 00"},
                     {"empty positions: no count for an input, a label and count 0 for an output",
                      [&] {
                          // Two digital inputs are present, so the label base moves by 2, not by
                          // the last position: output 2 becomes 1000 and output 3 becomes 1001.
                          SymbolShape shape = Shape(0, 0, 0, 0);
                          shape.inputs = {0, 2};
                          shape.inputTypes = {{0, 0}, {2, 0}};
                          shape.outputs = {0, 2, 3};
                          CLogicModule_T* s = AddOwned(AddNetObject(0x22), 23, "s", shape);
                          CLogicModule_T* r = AddLogic(3, "r", Positions(2, 0));
                          // The place in `numbered` gives the module number, here 1, that the
                          // target of output 3 carries.
                          numbered.push_back(r);
                          Wire(s, 3, r, 1, "Three");
                          return s;
                      },
                      "22 | 02 00 00 00 | 00 00 00 00 | 01 00 00 00 | E8 03 00 00 | E9 03 01 00 01 00 01 00"},
                     {"the low byte of the NetID, every output routed",
                      [&] {
                          // 0x1FD is cut to FD, which here is the NetID and not the start of a
                          // constant list.
                          CLogicModule_T* s = AddOwned(AddNetObject(0x1FD), 23, "s", Shape(1, 0, 0, 2));
                          CLogicModule_T* r = AddLogic(3, "r", Positions(2, 0));
                          numbered.push_back(r);
                          Wire(s, 0, r, 0, "Zero");
                          Bind(r->Inputs[1], "Zero");
                          return s;
                      },
                      "FD | 01 00 00 00 | 00 00 02 00 01 00 00 00 01 00 01 00 | E8 03 00 00"},
                     {"a symbol on a port of a network object reads its object's NetID",
                      [&] { return AddOwned(AddPort({}, nullptr, AddNetObject(0x44, 1)), 57, "s", Shape(0, 0, 0, 0)); },
                      "44 00 00 00 00"},
                 });
}

TEST_F(NetObjectRecordTest, ASymbolWithoutNetworkObjectIsADamagedProject)
{
    // Neither a card nor the logic program supplies the NetID that the body starts with, so the
    // emitter throws instead of writing a substitute.
    EXPECT_THROW(EmitBody(&Compile_T::EmitType23, AddOwned(AddCard(9), 23, "onCard")), EDamagedProject);
    EXPECT_THROW(EmitBody(&Compile_T::EmitType23, AddLogic(25, "inProgram")), EDamagedProject);
}

}  // namespace
