// The order of the compile list and the module numbers it gives.

#include "workbench/compiler/Compile.h"

#include "workbench/symbols/CLogicModule.h"

void Compile_T::OrderModules()
{
    // A stable partition: the special types first, then the others, each in collected order.
    LogicModule_vector special;
    LogicModule_vector ordinary;
    for (CLogicModule_T* symbol : m_Modules) {
        if (m_SpecialTypes.contains(symbol->ID)) {
            special.push_back(symbol);
        } else {
            ordinary.push_back(symbol);
        }
    }
    m_Modules.clear();
    m_Modules.insert(m_Modules.end(), special.begin(), special.end());
    m_Modules.insert(m_Modules.end(), ordinary.begin(), ordinary.end());
}

void Compile_T::NumberModules()
{
    const std::size_t groups = m_Receivers.size();
    for (std::size_t i = 0; i < m_Modules.size(); ++i) {
        // A symbol listed twice keeps the number of its last place.
        m_ModuleNumbers[m_Modules[i]] = static_cast<unsigned>(groups + i + 1);
    }
}

unsigned Compile_T::ModuleNumber(CLogicModule_T* symbol)
{
    // A symbol that is not compiled (commented out, a group member, not selected) is entered
    // with 0, which the file reads as "no module".
    return m_ModuleNumbers.try_emplace(symbol, 0u).first->second;
}
