// The record body of type 132: a pair of values typed in hexadecimal or decimal.

#include "workbench/compiler/records/tests/LogicRecordFixture.h"

using namespace compilertest;

namespace {

using HexOrDecimalPairRecordTest = LogicRecordTest;

// Checks how two parameter texts become a form byte, 02 for hexadecimal or 01 for decimal, and two
// words with the low byte first, followed by the routing entry of output 0. The one form byte
// covers both values, so a pair of mixed forms is read as decimal. If either text fails, the five
// bytes of the pair are left out and just the four of the entry remain.
TEST_F(HexOrDecimalPairRecordTest, Type132)
{
    const auto pair = [this](std::string first, std::string second) {
        // Captures copies of the texts, because the returned function runs after the parameters of
        // the outer one are gone.
        return [this, first, second] {
            CLogicModule_T* symbol = AddLogic(132, "Pair", Positions(1, 1, 2));
            SetParameter(symbol, 0, first);
            SetParameter(symbol, 1, second);
            return symbol;
        };
    };
    // 70000 is 11170 in hexadecimal, so 1170 remains and is written as 70 11; -1 becomes FF FF.
    // Neither is diagnosed.
    CheckBodies({
        {"hexadecimal pair", pair("1A2Bh", "00FFh"), "02 2B 1A FF 00 | 00 00 00 00"},
        {"decimal pair", pair("4660", "10"), "01 34 12 0A 00 | 00 00 00 00"},
        {"mixed forms are decimal: the hexadecimal text fails",
         pair("1A2Bh", "10"),
         "00 00 00 00",
         {ParameterError("Pair", 1)}},
        {"blanks and upper case are prepared away", pair(" 1A2BH", "00ffh"), "02 2B 1A FF 00 | 00 00 00 00"},
        {"a trailing tab is cut off too", pair("1A2Bh\t", "00FFh"), "02 2B 1A FF 00 | 00 00 00 00"},
        {"70000 keeps its low 16 bits", pair("70000", "-1"), "01 70 11 FF FF | 00 00 00 00"},
        {"both texts invalid", pair("", "zz"), "00 00 00 00", {ParameterError("Pair", 1), ParameterError("Pair", 2)}},
        {"first digit pair not hexadecimal", pair("zz12h", "0012h"), "00 00 00 00", {ParameterError("Pair", 1)}},
        {"second digit pair not hexadecimal", pair("0012h", "12zzh"), "00 00 00 00", {ParameterError("Pair", 2)}},
        {"escapes are resolved first", pair("\\x31\\x32", "3"), "01 0C 00 03 00 | 00 00 00 00"},
        {"input 0 tied to 1, output 0 routed",
         [this, pair] {
             // The second pair of parentheses builds the symbol at once, inside this row's
             // project, so that it can be wired.
             CLogicModule_T* symbol = pair("1", "2")();
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 0, sink, 0, "A");
             Bind(symbol->Inputs[0], "1");
             Number({sink});
             return symbol;
         },
         "01 01 00 02 00 | 00 00 01 00 01 00 00 00 | FE 01 00 00 00"},
    });
}

}  // namespace
