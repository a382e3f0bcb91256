// Bodies of infrared symbols (type 4) and of the own symbols of network objects (types 16, 18, 19,
// 29), and the reading of infrared code texts.

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/CompileExceptions.h"
#include "workbench/compiler/records/InfraredCodes.h"

using namespace compilertest;

namespace {

// Checks bodies that depend on the object owning the symbol: an infrared port supplies the slot
// for type 4, a network object the NetID for types 16, 18, 19 and 29. IRSymbol builds the port and
// its symbol, the tests then drive inputs and set code texts, and the emitter is called directly
// by its member pointer instead of through the dispatch. ParseHexWords, which turns a code text
// into words, is tested by itself first. Symbols without such an owner, made by AddLogic, must end
// in EDamagedProject.
class InfraredRecordsTest : public CompilerTest {
protected:
    // An infrared symbol with `inputs` function inputs (one own parameter each) on an infrared
    // port of that slot.
    CLogicModule_T* IRSymbol(const std::string& slot, int inputs, const std::string& name = "ir")
    {
        PortSettings settings;
        settings.type = 1;
        settings.slot = slot;
        SymbolShape shape = Positions(inputs, 0);
        for (int p = 0; p < inputs; ++p) {
            // The own parameter holds the input's code text. A driven input without one makes the
            // emitter throw, as the noParameter case below shows.
            shape.inputOwn[p] = 1;
        }
        return AddOwned(AddPort(settings), 4, name, shape);
    }
};

// Three outcomes have to stay apart: a list of words, nullopt for a character that is not allowed,
// and EDamagedProject for a last word of fewer than four digits. In "0G0" both faults are present
// and the bad character wins. "0000 000" has eight characters, so its length is not what is
// refused.
TEST_F(InfraredRecordsTest, ParseHexWordsReadsGroupsOfFourUpperCaseDigits)
{
    using Words = std::vector<std::uint16_t>;
    // An empty text is a valid list of no words, not nullopt.
    EXPECT_EQ(ParseHexWords(""), Words{});
    EXPECT_EQ(ParseHexWords("0123ABCD"), (Words{0x0123, 0xABCD}));
    EXPECT_EQ(ParseHexWords("FFFF"), Words{0xFFFF});
    EXPECT_EQ(ParseHexWords("00ff"), std::nullopt);         // lower case is refused
    EXPECT_EQ(ParseHexWords("0000 000"), std::nullopt);     // so is any other character
    EXPECT_EQ(ParseHexWords("0G0"), std::nullopt);          // a bad character before the end decides
    EXPECT_THROW(ParseHexWords("ABCDE"), EDamagedProject);  // the last word is cut short
    EXPECT_THROW(ParseHexWords("AB"), EDamagedProject);
}

// The body starts with a count word, the highest driven input position plus one. An entry follows
// for each existing input below that count: the number of code words, a mask byte with bit slot -
// 1 set, then the words with the low byte first. Inputs that are not driven keep their entry but
// with 0 words, which holds the later ones in place.
TEST_F(InfraredRecordsTest, Type4Bodies)
{
    ExpectBodies(&Compile_T::EmitType4, {
                                            {"slot 3: driven, unbound, driven, undriven",
                                             [&] {
                                                 // Slot 3 gives the mask 04. Input 2 is the highest
                                                 // driven one, so the count is 3. Input 1 has a code
                                                 // but no signal and gets 00 00 04. Input 3 is bound
                                                 // to a signal that nothing drives, so it falls
                                                 // outside the count.
                                                 CLogicModule_T* s = IRSymbol("3", 4);
                                                 Drive(s->Inputs[0], "Power");
                                                 SetCode(s->Inputs[0], "0123ABCD");
                                                 SetCode(s->Inputs[1], "1111");
                                                 Drive(s->Inputs[2], "Mute");
                                                 SetCode(s->Inputs[2], "FFFF");
                                                 Bind(s->Inputs[3], "Nobody");
                                                 SetCode(s->Inputs[3], "2222");
                                                 return s;
                                             },
                                             "03 00 | 02 00 04 23 01 CD AB | 00 00 04 | 01 00 04 FF FF"},
                                            {"no input driven",
                                             [&] {
                                                 CLogicModule_T* s = IRSymbol("3", 2);
                                                 // A constant is not a driver: the count stays 0 and
                                                 // no entry follows, although the input has a code.
                                                 Bind(s->Inputs[0], "1");
                                                 SetCode(s->Inputs[0], "1234");
                                                 return s;
                                             },
                                             "00 00"},
                                            {"a commented-out input below the highest driven one has no code",
                                             [&] {
                                                 CLogicModule_T* s = IRSymbol("1", 2);
                                                 Drive(s->Inputs[0], "A");
                                                 SetCode(s->Inputs[0], "1234");
                                                 // The comment-out flag outweighs both the driving
                                                 // signal and the code, but the entry stays because
                                                 // input 1 above it is driven.
                                                 s->Inputs[0]->SetCommentOut(true);
                                                 Drive(s->Inputs[1], "B");
                                                 SetCode(s->Inputs[1], "5678");
                                                 return s;
                                             },
                                             "02 00 | 00 00 01 | 01 00 01 78 56"},
                                            {"an input tied to 1 below a driven one has no code",
                                             [&] {
                                                 CLogicModule_T* s = IRSymbol("2", 2);
                                                 Bind(s->Inputs[0], "1");
                                                 SetCode(s->Inputs[0], "1234");
                                                 Drive(s->Inputs[1], "A");
                                                 SetCode(s->Inputs[1], "ABCD");
                                                 return s;
                                             },
                                             "02 00 | 00 00 02 | 01 00 02 CD AB"},
                                            {"lower-case code: no words",
                                             [&] {
                                                 CLogicModule_T* s = IRSymbol("2", 1);
                                                 Drive(s->Inputs[0], "A");
                                                 // ParseHexWords returns nullopt for this text; the
                                                 // emitter carries on and writes an entry with 0
                                                 // words.
                                                 SetCode(s->Inputs[0], "00ff");
                                                 return s;
                                             },
                                             "01 00 | 00 00 02"},
                                            {"empty code on a driven input",
                                             [&] {
                                                 CLogicModule_T* s = IRSymbol("2", 1);
                                                 Drive(s->Inputs[0], "A");
                                                 return s;
                                             },
                                             "01 00 | 00 00 02"},
                                            {"slot 8 gives the mask 80",
                                             [&] {
                                                 // Slot 8 is the last with a bit in the mask byte: 1
                                                 // shifted left by 7 is 80 in hexadecimal.
                                                 CLogicModule_T* s = IRSymbol("8", 1);
                                                 Drive(s->Inputs[0], "A");
                                                 SetCode(s->Inputs[0], "0001");
                                                 return s;
                                             },
                                             "01 00 | 01 00 80 01 00"},
                                            {"slot 9 gives the mask 0",
                                             [&] {
                                                 // The code word is still written although the mask
                                                 // is 0, so a slot beyond 8 neither ends the run nor
                                                 // drops the entry.
                                                 CLogicModule_T* s = IRSymbol("9", 1);
                                                 Drive(s->Inputs[0], "A");
                                                 SetCode(s->Inputs[0], "0001");
                                                 return s;
                                             },
                                             "01 00 | 01 00 00 01 00"},
                                            {"slot 0 gives the mask 0",
                                             [&] {
                                                 CLogicModule_T* s = IRSymbol("0", 1);
                                                 Drive(s->Inputs[0], "A");
                                                 return s;
                                             },
                                             "01 00 | 00 00 00"},
                                            {"an empty input position below the count has no entry at all",
                                             [&] {
                                                 PortSettings settings;
                                                 settings.type = 1;
                                                 settings.slot = "4";
                                                 SymbolShape shape;
                                                 // Position 1 does not exist. The count is still 3,
                                                 // from input 2, but just two entries follow, so the
                                                 // count is not the number of entries here.
                                                 shape.inputs = {0, 2};
                                                 shape.inputOwn = {{0, 1}, {2, 1}};
                                                 CLogicModule_T* s = AddOwned(AddPort(settings), 4, "gap", shape);
                                                 Drive(s->Inputs[2], "A");
                                                 SetCode(s->Inputs[2], "00AA");
                                                 return s;
                                             },
                                             "03 00 | 00 00 08 | 01 00 08 AA 00"},
                                        });
}

// The exception type tells the causes apart: a slot text that is no number gives EConvertError,
// while a cut-off code, a missing code parameter or a missing port gives EDamagedProject.
TEST_F(InfraredRecordsTest, WhatEndsTheRun)
{
    // No input is driven here, so the slot must be converted even when there is no entry to write.
    CLogicModule_T* badSlot = IRSymbol("x", 1, "badSlot");
    EXPECT_THROW(EmitBody(&Compile_T::EmitType4, badSlot), platform::text::EConvertError);

    CLogicModule_T* cutShort = IRSymbol("1", 1, "cutShort");
    Drive(cutShort->Inputs[0], "A");
    // Four digits make one word and the fifth starts another, so ParseHexWords throws and the
    // emitter lets the exception pass.
    SetCode(cutShort->Inputs[0], "ABCDE");
    EXPECT_THROW(EmitBody(&Compile_T::EmitType4, cutShort), EDamagedProject);

    CLogicModule_T* noParameter = AddOwned(AddPort({}), 4, "noParameter", Positions(1, 0));
    Drive(noParameter->Inputs[0], "B");
    EXPECT_THROW(EmitBody(&Compile_T::EmitType4, noParameter), EDamagedProject);

    // AddLogic puts the symbol in the program and not under a port, so there is no slot to take.
    EXPECT_THROW(EmitBody(&Compile_T::EmitType4, AddLogic(4, "inProgram", Positions(1, 0))), EDamagedProject);
}

// One emitter, EmitType16, serves all four types. It writes the low byte of the NetID and then a
// zero byte, so 260, which is 104 in hexadecimal, gives 04 00 and the upper part is lost.
TEST_F(InfraredRecordsTest, NetworkObjectSymbolsCarryTheLowByteOfTheNetID)
{
    const std::vector<std::pair<int, std::string>> cases{{5, "05 00"}, {260, "04 00"}, {0xFC, "FC 00"}};
    for (const int type : {16, 18, 19, 29}) {
        for (const auto& [netId, expected] : cases) {
            CLogicModule_T* s = AddOwned(AddNetObject(netId), type, "n", Positions(1, 1));
            // The name differs in each pass because the loops keep adding symbols without starting
            // a new project.
            Drive(s->Inputs[0], "A" + std::to_string(type) + "-" + std::to_string(netId));  // signals play no part
            EXPECT_TRUE(testsupport::BytesEqual(HexBytes(expected), EmitBody(&Compile_T::EmitType16, s)))
                << "type " << type << ", NetID " << netId;
        }
    }
    EXPECT_THROW(EmitBody(&Compile_T::EmitType16, AddLogic(16, "inProgram")), EDamagedProject);
}

}  // namespace
