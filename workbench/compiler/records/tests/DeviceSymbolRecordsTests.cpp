// Bodies of the own symbols of cards (types 5, 6, 7, 20, 21) and of network objects (15, 22, 28).

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "workbench/compiler/CompileExceptions.h"

using namespace compilertest;

namespace {

// These symbols belong to a card or a network object, and their bodies start with a byte taken
// from that owner: a slot code for a card, the low byte of the NetID for a network object. The
// owner is therefore chosen for its number, while routing and constant lists are checked behind
// that byte.
class DeviceSymbolRecordsTest : public CompilerTest {
protected:
    CLogicModule_T* Reader(const std::string& name = "r")
    {
        CLogicModule_T* reader = AddLogic(3, name, Positions(3, 0));
        numbered.push_back(reader);
        return reader;
    }
};

// EmitRecord puts the type in front of the body, so these texts start with 06. Slot 9 has code 1,
// slot 10 has code 2 and the other slots tried have 0. Slot 265 is hex 109, whose low byte is 9,
// so it also gives 1.
TEST_F(DeviceSymbolRecordsTest, Type6RecordIsItsSlotCode)
{
    const std::vector<std::pair<int, std::string>> cases{
        {9, "06 01"}, {10, "06 02"}, {8, "06 00"},   {11, "06 00"},
        {0, "06 00"}, {1, "06 00"},  {255, "06 00"}, {265, "06 01"},  // the low byte of the slot number counts
    };
    for (const auto& [slot, expected] : cases) {
        // The slot number in the name keeps the symbols apart, since they are all added to one
        // project.
        CLogicModule_T* s = AddOwned(AddCard(slot), 6, "s" + std::to_string(slot), Positions(1, 1));
        EXPECT_TRUE(testsupport::BytesEqual(HexBytes(expected), EmitRecord(s))) << "slot " << slot;
    }
    // Types 7 and 20 follow the same scheme, so slot 10 gives the type byte and then 2.
    for (const int type : {7, 20}) {
        CLogicModule_T* s = AddOwned(AddCard(10), type, "t" + std::to_string(type), Positions(1, 1));
        EXPECT_TRUE(testsupport::BytesEqual(Bytes({type, 2}), EmitRecord(s))) << "type " << type;
    }
}

// After the slot code comes a count word, not a byte, holding the last routed output plus 1. A
// position that does not exist gets no entry, so the count can exceed the number of entries, while
// an output that exists but is unbound is written with 0 targets.
TEST_F(DeviceSymbolRecordsTest, Type5Bodies)
{
    ExpectBodies(&Compile_T::EmitType5, {
                                            {"an empty output 0 below the count leaves no entry",
                                             [&] {
                                                 SymbolShape shape;
                                                 shape.outputs = {1};
                                                 CLogicModule_T* s = AddOwned(AddCard(9), 5, "s", shape);
                                                 Wire(s, 1, Reader(), 2, "One");
                                                 return s;
                                             },
                                             "01 | 02 00 | 01 00 01 00 01 00 02 00"},
                                            {"an unbound output 0 below the count has its entry; no constant lists",
                                             [&] {
                                                 CLogicModule_T* s = AddOwned(AddCard(3), 5, "s", Positions(1, 2));
                                                 Wire(s, 1, Reader(), 0, "One");
                                                 // Input 0 is tied to 1 to show that type 5 appends
                                                 // no FE list.
                                                 Bind(s->Inputs[0], "1");
                                                 return s;
                                             },
                                             "00 | 02 00 | 00 00 00 00 | 01 00 01 00 01 00 00 00"},
                                        });
}

// Type 21 has the slot code, a count of one byte, the entries and then the constant lists. The
// count byte is written even when it is 0, so the shortest body is two bytes long.
TEST_F(DeviceSymbolRecordsTest, Type21Bodies)
{
    ExpectBodies(&Compile_T::EmitType21, {
                                             {"no routed output: slot code, count 00, then the lists",
                                              [&] {
                                                  CLogicModule_T* s = AddOwned(AddCard(10), 21, "s", Positions(3, 2));
                                                  Bind(s->Inputs[2], "1");
                                                  return s;
                                              },
                                              "02 00 | FE 01 00 02 00"},
                                             {"no routed output and no constant input: two bytes",
                                              [&] { return AddOwned(AddCard(4), 21, "s", Positions(1, 1)); }, "00 00"},
                                             {"output 0 unbound, output 1 reaching two inputs",
                                              [&] {
                                                  CLogicModule_T* s = AddOwned(AddCard(9), 21, "s", Positions(1, 2));
                                                  CLogicModule_T* a = Reader("a");
                                                  CLogicModule_T* b = Reader("b");
                                                  Wire(s, 1, b, 1, "One");
                                                  // Reader a is module 1 and b is module 2, but b was
                                                  // wired first and stands first in the entry: 02 00
                                                  // 01 00, then 01 00 00 00.
                                                  Bind(a->Inputs[0], "One");
                                                  return s;
                                              },
                                              "01 | 02 | 00 00 00 00 | 01 00 02 00 02 00 01 00 01 00 00 00"},
                                             {"an empty output position below the count is written with count 0",
                                              [&] {
                                                  SymbolShape shape;
                                                  shape.inputs = {0};
                                                  // Output 0 does not exist, but its entry 00 00 00 00
                                                  // is written all the same. Type 5 leaves such an
                                                  // entry out, so the two routings cannot be swapped.
                                                  shape.outputs = {1};
                                                  CLogicModule_T* s = AddOwned(AddCard(2), 21, "s", shape);
                                                  Wire(s, 1, Reader(), 0, "One");
                                                  Bind(s->Inputs[0], "0");
                                                  return s;
                                              },
                                              "00 | 02 | 00 00 00 00 | 01 00 01 00 01 00 00 00 | FD 01 00 00 00"},
                                         });
}

// The NetID takes the place of the slot code, and a count byte, entries and constant lists follow
// as for type 21. Symbols of types 22 and 28 are passed to the same method.
TEST_F(DeviceSymbolRecordsTest, Type15Bodies)
{
    ExpectBodies(&Compile_T::EmitType15,
                 {
                     {"NetID 4, no routed output",
                      [&] {
                          CLogicModule_T* s = AddOwned(AddNetObject(4), 15, "s", Positions(2, 1));
                          Bind(s->Inputs[1], "0");
                          return s;
                      },
                      "04 00 | FD 01 00 01 00"},
                     {"the low byte of the NetID, then the routing",
                      [&] {
                          // Hex 17C does not fit into one byte, and only 7C is written.
                          CLogicModule_T* s = AddOwned(AddNetObject(0x17C), 22, "s", Positions(1, 2));
                          Wire(s, 1, Reader(), 2, "One");
                          return s;
                      },
                      "7C | 02 | 00 00 00 00 | 01 00 01 00 01 00 02 00"},
                     {"a symbol on a port of a network object reads the NetID of its object",
                      [&] {
                          // The port has no card and hangs on a network object, so the NetID has
                          // to be found through the port: hex 30.
                          CInterSubCom_T* port = AddPort({}, nullptr, AddNetObject(0x30, 1));
                          return AddOwned(port, 28, "s", Positions(1, 1));
                      },
                      "30 00"},
                 });
    // The whole record is the type byte 0F in front of the body 04 00.
    CLogicModule_T* s = AddOwned(AddNetObject(4), 15, "record", Positions(1, 1));
    EXPECT_TRUE(testsupport::BytesEqual(HexBytes("0F 04 00"), EmitRecord(s)));
}

// A slot code needs a card and a NetID needs a network object. With the wrong kind of owner, or
// none, the body must end in EDamagedProject and not fall back to 0, because 0 is a valid slot
// code.
TEST_F(DeviceSymbolRecordsTest, ASymbolWithoutItsKindOfOwnerIsADamagedProject)
{
    CLogicModule_T* inProgram = AddLogic(6, "inProgram", Positions(1, 1));
    CLogicModule_T* onNet = AddOwned(AddNetObject(4), 21, "onNet", Positions(1, 1));
    CLogicModule_T* onCard = AddOwned(AddCard(9), 15, "onCard", Positions(1, 1));
    CLogicModule_T* standIn = AddDevice(5, "standIn", Positions(1, 1));
    EXPECT_THROW(EmitBody(&Compile_T::EmitType6, inProgram), EDamagedProject);
    EXPECT_THROW(EmitBody(&Compile_T::EmitType21, onNet), EDamagedProject);
    EXPECT_THROW(EmitBody(&Compile_T::EmitType15, onCard), EDamagedProject);
    EXPECT_THROW(EmitBody(&Compile_T::EmitType5, standIn), EDamagedProject);
    // A symbol on a card's port reads the card's slot.
    CLogicModule_T* onPort = AddOwned(AddPort({}, AddCard(10)), 6, "onPort", Positions(1, 1));
    EXPECT_TRUE(testsupport::BytesEqual(HexBytes("02"), EmitBody(&Compile_T::EmitType6, onPort)));
}

}  // namespace
