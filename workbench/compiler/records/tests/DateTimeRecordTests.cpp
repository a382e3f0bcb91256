// The record body of type 87: a date and a time as packed decimal.

#include "workbench/compiler/records/tests/LogicRecordFixture.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/CompileExceptions.h"

using namespace compilertest;

namespace {

using DateTimeRecordTest = LogicRecordTest;

// The body is a word with the highest bound input position plus 1, one entry for output 5 numbered
// 0, then five packed decimal bytes for date and time, in which 24 is written as hex 24, and last
// the constant lists. The piece -1 comes out as 95, which fits the byte value 255 split into 25
// tens and 5 units: 25 * 16 + 5 = 405, hex 195, low byte 95.
TEST_F(DateTimeRecordTest, Type87)
{
    const auto dated = [this](const char* date, const char* time) {
        return [this, date, time] {
            CLogicModule_T* symbol = AddLogic(87, "Clock", Positions(4, 6, 1));
            // The date is an own text of output 5 and the time is parameter 0, so a symbol needs
            // six output positions to hold both.
            SetOwnTexts(symbol->Outputs[5], {date});
            SetParameter(symbol, 0, time);
            return symbol;
        };
    };
    CheckBodies({
        {"24/05/31 at 08:30, nothing bound", dated("24/05/31", "08:30"), "00 00 00 00 00 00 | 24 05 31 08 30"},
        {"inputs 0 and 3 bound, 1 and 2 not; output 5 routed",
         [this, dated] {
             CLogicModule_T* symbol = dated("99/12/01", "23:59")();
             Bind(symbol->Inputs[0], "1");
             // A name without a driver is enough here. Input 3 makes the first word 4 even though
             // inputs 1 and 2 are unbound.
             Bind(symbol->Inputs[3], "Go");
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(2, 0));
             Wire(symbol, 5, sink, 0, "A");
             Wire(symbol, 0, sink, 1, "B");  // only output 5 is routed
             Number({sink});
             return symbol;
         },
         "04 00 00 00 | 01 00 01 00 00 00 | 99 12 01 23 59 | FE 01 00 00 00"},
        {"no range test: a negative piece and a short last one", dated("01/-1/9", "07:5"),
         "00 00 00 00 00 00 | 01 95 09 07 05"},
    });
}

TEST_F(DateTimeRecordTest, Type87PieceThatIsNoNumberEndsTheBody)
{
    // The pairs cover a missing third date piece, a missing minute and a piece made of letters. A
    // missing piece fails in the same way as an unreadable one.
    for (const auto& [date, time] : std::vector<std::pair<std::string, std::string>>{
             {"24/05", "08:30"}, {"24/05/31", "08"}, {"aa/05/31", "08:30"}}) {
        SCOPED_TRACE(date + " " + time);
        // Each round starts a new project, as the symbol name Clock is used again.
        Fresh();
        CLogicModule_T* symbol = AddLogic(87, "Clock", Positions(1, 6, 1));
        SetOwnTexts(symbol->Outputs[5], {date});
        SetParameter(symbol, 0, time);
        EXPECT_THROW(Body(symbol), platform::text::EConvertError);
    }
    // Without output 5's date there is nothing to write.
    Fresh();
    CLogicModule_T* symbol = AddLogic(87, "Clock", Positions(1, 6, 1));
    SetParameter(symbol, 0, "08:30");
    // The output position exists but has no own text, so the error is EDamagedProject and not a
    // failed conversion.
    EXPECT_THROW(Body(symbol), EDamagedProject);
}

}  // namespace
