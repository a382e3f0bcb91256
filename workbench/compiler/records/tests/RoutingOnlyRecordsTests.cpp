// Bodies that carry only the routing of the outputs and the constant inputs (types 24, 26, 27 and
// 9, 10, 11, 13), and the routing helpers the other bodies share.

#include "workbench/compiler/tests/CompilerTestFixture.h"

using namespace compilertest;

namespace {

// Checks bodies made of the output routing table and the constant input lists, the parts that
// other record bodies also contain. A builder creates the symbol, wires it to symbols made by
// Reader and ties inputs to 0 or 1; ExpectBodies then compares the emitter's bytes. The table is a
// count followed by an entry per output position: label, target count, then module number and
// input index per target. Reader appends to `numbered`, so readers are numbered 1, 2 and so on in
// the order in which a case creates them.
class RoutingOnlyRecordsTest : public CompilerTest {
protected:
    // A symbol of type 3 in the logic program with inputs to be routed to; numbered in order.
    CLogicModule_T* Reader(const std::string& name, const SymbolShape& shape = Positions(3, 0))
    {
        CLogicModule_T* reader = AddLogic(3, name, shape);
        numbered.push_back(reader);
        return reader;
    }
};

TEST_F(RoutingOnlyRecordsTest, Type26Bodies)
{
    // The table size is the last routed output position plus 1. An output is routed when some
    // input reads its signal, so a binding without a reader does not extend the table.
    ExpectBodies(&Compile_T::EmitType26,
                 {
                     {"no routed output: the count 0, then the constant lists",
                      [&] {
                          CLogicModule_T* s = AddLogic(26, "s", Positions(2, 2));
                          Bind(s->Outputs[1], "Unread");
                          Bind(s->Inputs[1], "0");
                          return s;
                      },
                      "00 00 | FD 01 00 01 00"},
                     {"every position below the last routed output has an entry, an empty one too",
                      [&] {
                          SymbolShape shape;
                          shape.outputs = {0, 2, 3};  // position 1 is empty
                          CLogicModule_T* s = AddLogic(26, "s", shape);
                          // The order of these two calls makes a module 1 and b module 2, which
                          // the target pairs below depend on.
                          CLogicModule_T* a = Reader("a");
                          CLogicModule_T* b = Reader("b");
                          Wire(s, 0, a, 2, "Two");
                          // Signal Two now has two readers, so entry 0 is count 2 with the pairs
                          // module 1, input 2 and module 2, input 0.
                          Bind(b->Inputs[0], "Two");
                          Wire(s, 2, b, 1, "One");
                          // Output 3 lies past the last routed output, so it gets no entry and the
                          // count stays 3. The empty position 1 lies below it and is written as
                          // label 1 with count 0.
                          Bind(s->Outputs[3], "Unread");
                          return s;
                      },
                      "03 00 | 00 00 02 00 01 00 02 00 02 00 00 00 | 01 00 00 00 | 02 00 01 00 02 00 01 00"},
                     {"an output that feeds its own symbol is routed like any other",
                      [&] {
                          CLogicModule_T* s = AddLogic(26, "s", Positions(2, 1));
                          // The symbol is its own target and so needs a number too; without this
                          // line the target would carry module number 0.
                          numbered.push_back(s);
                          Wire(s, 0, s, 1, "Loop");
                          return s;
                      },
                      "01 00 | 00 00 01 00 01 00 01 00"},
                     {"an input of a type of 500 or more is addressed past the four first inputs",
                      [&] {
                          CLogicModule_T* s = AddLogic(26, "s", Positions(0, 1));
                          SymbolShape shape;
                          // Position 2 has index 1 among the inputs present, and 4 is added for
                          // the four first inputs, which gives 5. Counting the empty position 1
                          // would give 6.
                          shape.inputs = {0, 2, 3};
                          CLogicModule_T* device = AddLogic(501, "device", shape);
                          numbered.push_back(device);
                          Wire(s, 0, device, 2, "Cmd");  // the second present input
                          return s;
                      },
                      "01 00 | 00 00 01 00 01 00 05 00"},
                     {"a target that is not compiled carries module number 0",
                      [&] {
                          CLogicModule_T* s = AddLogic(26, "s", Positions(0, 1));
                          // Calling AddLogic without Reader keeps the target out of `numbered`.
                          // The target is kept and counted, with 0 in place of its module number.
                          Wire(s, 0, AddLogic(3, "skipped", Positions(2, 0)), 1, "Out");
                          return s;
                      },
                      "01 00 | 00 00 01 00 00 00 01 00"},
                     {"constant positions count empty input positions, ones first",
                      [&] {
                          SymbolShape shape;
                          // Position 2 is empty but still counts, so the ties are written as
                          // positions 0 and 4 in the FE list and 3 in the FD list. This differs
                          // from the addressing of targets of type 500 or more, where empty
                          // positions are skipped.
                          shape.inputs = {0, 1, 3, 4};
                          CLogicModule_T* s = AddLogic(26, "s", shape);
                          Bind(s->Inputs[0], "1");
                          Bind(s->Inputs[3], "0");
                          Bind(s->Inputs[4], "1");
                          return s;
                      },
                      "00 00 | FE 02 00 00 00 04 00 | FD 01 00 03 00"},
                 });
}

TEST_F(RoutingOnlyRecordsTest, Type24WritesTheSameBodyAsType26)
{
    ExpectBodies(&Compile_T::EmitType24, {
                                             {"routing table and constant lists",
                                              [&] {
                                                  SymbolShape shape;
                                                  shape.inputs = {0};
                                                  shape.outputs = {0, 1};
                                                  CLogicModule_T* s = AddLogic(24, "s", shape);
                                                  // Output 0 has no signal but lies below the routed
                                                  // output 1, so the table has two entries and the
                                                  // first has target count 0.
                                                  Wire(s, 1, Reader("a"), 0, "Level");
                                                  Bind(s->Inputs[0], "1");
                                                  return s;
                                              },
                                              "02 00 | 00 00 00 00 | 01 00 01 00 01 00 00 00 | FE 01 00 00 00"},
                                         });
}

TEST_F(RoutingOnlyRecordsTest, Type9WritesTheConstantListsAlone)
{
    // The emitter writes no count in front, so a symbol without tied inputs gives a body of zero
    // bytes.
    ExpectBodies(&Compile_T::EmitType9, {
                                            {"inputs on ordinary signals: an empty body",
                                             [&] {
                                                 CLogicModule_T* s = AddLogic(11, "s", Positions(2, 1));
                                                 Drive(s->Inputs[0], "A");
                                                 Bind(s->Inputs[1], "B");
                                                 // Output 0 has a reader here, and the expected body
                                                 // is still empty: this emitter leaves routing out.
                                                 Wire(s, 0, Reader("r"), 0, "Out");
                                                 return s;
                                             },
                                             ""},
                                            {"constant inputs, outputs not written",
                                             [&] {
                                                 CLogicModule_T* s = AddLogic(13, "s", Positions(3, 1));
                                                 // The lists are ordered by value and not by
                                                 // position, so input 2, tied to 1, comes before
                                                 // input 0, tied to 0.
                                                 Bind(s->Inputs[2], "1");
                                                 Bind(s->Inputs[0], "0");
                                                 Wire(s, 0, Reader("r"), 0, "Out");
                                                 return s;
                                             },
                                             "FE 01 00 02 00 | FD 01 00 00 00"},
                                        });
}

}  // namespace
