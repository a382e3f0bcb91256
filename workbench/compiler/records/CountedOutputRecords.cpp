// Record bodies with a count of output entries: the types differ in the output that carries entry
// 0, in how the count follows the used inputs and outputs, in which inputs feed the constant lists,
// and in the time values some of them append.

#include "workbench/compiler/Compile.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/CompileExceptions.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/compiler/records/RecordFields.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"

#include <algorithm>
#include <cmath>

namespace {

// The highest position behind an end (1 + position), 0 when there is none.
std::size_t HighestOf(std::size_t end)
{
    return end == 0 ? 0 : end - 1;
}

// The highest position minus one, for the counts whose first entries start one output later.
std::size_t HighestLessOne(std::size_t end)
{
    return end < 2 ? 0 : end - 2;
}

// A parameter text truncated to a whole number and then scaled by 20 in 32-bit arithmetic.
std::uint32_t WholeTimesTwenty(const std::string& text, const CLogicModule_T* symbol)
{
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    const double whole = std::trunc(platform::text::StrToFloat(text));
    if (!(whole > -kLimit && whole < kLimit)) {
        throw EDamagedProject("the value '" + text + "' of " + SymbolLabel(symbol) + " is out of range");
    }
    const auto truncated = static_cast<std::uint64_t>(static_cast<std::int64_t>(whole));
    return static_cast<std::uint32_t>(truncated) * 20u;
}

}  // namespace

void Compile_T::EmitType39(CLogicModule_T* symbol)
{
    const std::size_t count = std::max(HighestOf(UsedInputEnd(symbol)), HighestOf(UsedOutputEnd(symbol, 1)));
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    WriteOutputEntries(symbol, count, 1);
    WriteAllConstantInputs(symbol);
}

void Compile_T::EmitType40(CLogicModule_T* symbol)
{
    const std::size_t inputs = HighestOf(UsedInputEnd(symbol));
    const std::size_t outputs = HighestOf(UsedOutputEnd(symbol, 1));
    m_pStream->WriteU16(static_cast<std::int64_t>(inputs));
    m_pStream->WriteU16(static_cast<std::int64_t>(outputs));
    WriteOutputEntries(symbol, outputs, 1);
    WriteAllConstantInputs(symbol);
}

void Compile_T::EmitType48(CLogicModule_T* symbol)
{
    // Inputs 0 and 1 and outputs 0 and 1 never raise the count.
    const std::size_t count = std::max(HighestLessOne(UsedInputEnd(symbol)), HighestLessOne(UsedOutputEnd(symbol, 2)));
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    WriteOutputEntries(symbol, count, 2);
    WriteAllConstantInputs(symbol);
}

void Compile_T::EmitType64(CLogicModule_T* symbol)
{
    const std::size_t count = UsedOutputEnd(symbol);
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    WriteOutputEntries(symbol, count, 0);
    WriteConstantInputsAt(symbol, {0, 1, 2});
}

void Compile_T::EmitType80(CLogicModule_T* symbol)
{
    const std::size_t count = HighestLessOne(UsedOutputEnd(symbol, 2));
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    WriteOutputEntries(symbol, count, 2);
    for (std::size_t x = 0; x < count; ++x) {
        const CIO_T* output = OutputAt(symbol, x + 2);
        if (output == nullptr || output->Parameters.empty() || output->Parameters[0] == nullptr) {
            throw EDamagedProject("output " + std::to_string(x + 2) + " of " + SymbolLabel(symbol) +
                                  " has no time value");
        }
        m_pStream->WriteU32(TimeWord(output->Parameters[0]->Value));
    }
    WriteConstantInputsAt(symbol, {0, 1});
}

void Compile_T::EmitType81(CLogicModule_T* symbol)
{
    const std::size_t count = std::max(UsedInputEnd(symbol), UsedOutputEnd(symbol));
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    WriteOutputEntries(symbol, count, 0);
    m_pStream->WriteU32(WholeTimesTwenty(ParameterText(symbol, 0), symbol));
    WriteAllConstantInputs(symbol);
}
