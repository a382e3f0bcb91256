// The dispatch table from a record's type code to the body that writes it.

#include "workbench/compiler/Compile.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The format's dispatch table, as it lists the codes of each emitter, and the codes it gives no body.
TEST(RecordDispatchTest, EveryCodeHasItsEmitterOrNoBody)
{
    // Two hand-kept lists, codes with an emitter and codes without a body, are flattened into one
    // map and compared with the dispatch table code by code. Ranges include both ends, so {6, 7}
    // and {20, 20} give EmitType6 the codes 6, 7 and 20. The codes are those of records, not of
    // symbols: a symbol of type 55 under a network object is written as record 23 and so belongs
    // to EmitType23.
    const std::map<std::string, std::vector<std::pair<int, int>>> emitters{
        {"EmitSerialPort", {{1, 1}}},
        {"EmitType2", {{2, 2}}},
        {"EmitType4", {{4, 4}}},
        {"EmitType5", {{5, 5}}},
        {"EmitType6", {{6, 7}, {20, 20}}},
        {"EmitType8", {{8, 8}}},
        {"EmitType9", {{9, 11}, {13, 13}}},
        {"EmitType12", {{12, 12}, {14, 14}, {32, 33}, {35, 38}, {41, 42}, {110, 110}, {113, 115}, {133, 133}}},
        {"EmitType15", {{15, 15}, {22, 22}, {28, 28}}},
        {"EmitType16", {{16, 16}, {18, 19}, {29, 29}}},
        {"EmitType21", {{21, 21}}},
        {"EmitType23", {{23, 23}, {25, 25}}},
        {"EmitType24", {{24, 24}}},
        {"EmitType26", {{26, 27}}},
        {"EmitType34", {{34, 34}}},
        {"EmitType39", {{39, 39}, {99, 99}, {107, 108}, {131, 131}}},
        {"EmitType40", {{40, 40}}},
        {"EmitType48", {{48, 48}, {112, 112}}},
        {"EmitType49", {{49, 52}}},
        {"EmitType53", {{53, 54}}},
        {"EmitType55", {{55, 55}}},
        {"EmitType64", {{64, 65}}},
        {"EmitType80", {{80, 80}}},
        {"EmitType81", {{81, 81}}},
        {"EmitType82", {{82, 82}}},
        {"EmitType83", {{83, 83}, {85, 86}, {97, 97}, {104, 104}}},
        {"EmitType84", {{84, 84}}},
        {"EmitType87", {{87, 87}}},
        {"EmitType96", {{96, 96}}},
        {"EmitType98", {{98, 98}, {102, 102}}},
        {"EmitType100", {{100, 100}}},
        {"EmitType101", {{101, 101}}},
        {"EmitType103", {{103, 103}}},
        {"EmitType105", {{105, 106}}},
        {"EmitType109", {{109, 109}}},
        {"EmitType111", {{111, 111}}},
        {"EmitType116", {{116, 116}}},
        {"EmitType128", {{128, 128}}},
        {"EmitType129", {{129, 129}}},
        {"EmitType130", {{130, 130}}},
        {"EmitType132", {{132, 132}}},
        {"EmitType134", {{134, 134}}},
        {"EmitType135", {{135, 135}}},
        {"EmitType136", {{136, 136}}},
        {"EmitType137", {{137, 137}}},
        {"EmitType138", {{138, 138}}},
        {"EmitType139", {{139, 139}}},
        {"EmitType140", {{140, 140}}},
        {"EmitType141", {{141, 141}}},
        {"EmitType160", {{160, 160}}},
        {"EmitType300", {{300, 300}}},
    };
    // When a code gains an emitter it has to leave this list as well as enter the one above, or
    // the duplicate check below stops the test.
    const std::vector<std::pair<int, int>> noBody{{0, 0},   {3, 3},   {17, 17},   {30, 31},   {43, 47},  {56, 63},
                                                  {66, 79}, {88, 95}, {117, 127}, {142, 159}, {161, 299}};
    std::map<int, std::string> expected;
    for (const auto& [name, ranges] : emitters) {
        for (const auto& [first, last] : ranges) {
            for (int code = first; code <= last; ++code) {
                // emplace keeps the first entry and reports false for a repeated code. ASSERT ends
                // the test there, because a code with two claims has no single expected name to
                // compare.
                ASSERT_TRUE(expected.emplace(code, name).second) << "code " << code << " listed twice";
            }
        }
    }
    for (const auto& [first, last] : noBody) {
        for (int code = first; code <= last; ++code) {
            // The empty name marks a code without a body and is the value DispatchEmitterName has
            // to return for it.
            ASSERT_TRUE(expected.emplace(code, "").second) << "code " << code << " listed twice";
        }
    }
    // Repeats were ruled out above, so a smaller size means that a code was forgotten; a larger
    // one means that a range runs past 300.
    ASSERT_EQ(expected.size(), 301u);  // every code 0-300, each once

    for (const auto& [code, name] : expected) {
        EXPECT_EQ(Compile_T::DispatchEmitterName(code), name) << "code " << code;
        // Both directions are checked: a code with a name must have an emitter, and a code without
        // one must give null.
        EXPECT_EQ(Compile_T::DispatchEmitter(code) == nullptr, name.empty()) << "code " << code;
    }
    // One code past each end of the table must also give null and not be used as an index.
    EXPECT_EQ(Compile_T::DispatchEmitter(301), nullptr);
    EXPECT_EQ(Compile_T::DispatchEmitter(-1), nullptr);
}

}  // namespace
