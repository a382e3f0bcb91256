#include "workbench/symbols/ApplyTypedValues.h"

#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/QuendralMessages.h"

void ApplyParameterText(CLogicModule_T* symbol, CData_T* parameter, const std::string& text)
{
    if (symbol == nullptr || parameter == nullptr) {
        return;
    }
    static constexpr int kWarnings[] = {0, 1005, 1006, 1007, 7003, 7004};
    const int result = symbol->SetParameterText(parameter, text);
    if (result >= 1 && result <= 5) {
        ShowQuendralWarning(kWarnings[result]);
    }
}

void ApplySignalName(CLogicModule_T* symbol, CIO_T* io, const std::string& name)
{
    if (symbol == nullptr || io == nullptr) {
        return;
    }
    const int result = symbol->ConnectSignal(io, name);
    if (result == 1) {
        ShowQuendralWarning(1008);
    } else if (result == 2) {
        ShowQuendralWarning(1009);
    }
}
