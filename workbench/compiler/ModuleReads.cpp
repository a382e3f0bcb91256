// Reads by position for the emitters: a position the list does not reach is a damaged project.

#include "workbench/compiler/Compile.h"

#include "workbench/compiler/CompileExceptions.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CLogicModule.h"

namespace {

// Bounds check shared by the three positional reads below. Positions count from 0, so a list of 3
// entries accepts 0 to 2, and position 3 throws with a text such as "input 3 of Pump is missing".
// The symbol serves only the message, which falls back to its caption when it has no name.
template <class List>
auto At(const List& list, std::size_t position, const CLogicModule_T* symbol, const char* what)
{
    if (position >= list.size()) {
        throw EDamagedProject(std::string(what) + " " + std::to_string(position) + " of " +
                              (symbol->Name.empty() ? symbol->Caption : symbol->Name) + " is missing");
    }
    // An entry inside the list can itself be null, an empty position. It is returned as it is, so
    // callers of InputAt, OutputAt and ParameterAt test for null.
    return list[position];
}

}  // namespace

CIO_T* Compile_T::InputAt(const CLogicModule_T* symbol, std::size_t position)
{
    return At(symbol->Inputs, position, symbol, "input");
}

CIO_T* Compile_T::OutputAt(const CLogicModule_T* symbol, std::size_t position)
{
    return At(symbol->Outputs, position, symbol, "output");
}

CData_T* Compile_T::ParameterAt(const CLogicModule_T* symbol, std::size_t position)
{
    return At(symbol->Parameters, position, symbol, "parameter");
}

// Unlike ParameterAt, treats an empty position as missing too, because there is no Value to hand
// out. The result refers to the parameter's own text and lasts only as long as that object.
const std::string& Compile_T::ParameterText(const CLogicModule_T* symbol, std::size_t position)
{
    const CData_T* parameter = ParameterAt(symbol, position);
    if (parameter == nullptr) {
        throw EDamagedProject("parameter " + std::to_string(position) + " of " +
                              (symbol->Name.empty() ? symbol->Caption : symbol->Name) + " is missing");
    }
    return parameter->Value;
}
