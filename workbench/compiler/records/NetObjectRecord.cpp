// The record body of the device symbols of network objects (types 23 and 25, and 54, 55, 57 and 58
// when a device object owns them): the NetID, the number of digital and analog inputs, and every
// output labelled by its place among them.

#include "workbench/compiler/Compile.h"

#include "workbench/compiler/records/RecordFields.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"

void Compile_T::EmitType23(CLogicModule_T* symbol)
{
    m_pStream->WriteU8(OwningNetID(OwnerOf(symbol), symbol));

    std::size_t digital = 0;
    std::size_t analog = 0;
    for (const CIO_T* input : symbol->Inputs) {
        if (input == nullptr || input->Section == nullptr) {
            continue;
        }
        if (input->Section->SignalType == 0) {
            ++digital;
        } else if (input->Section->SignalType == 1) {
            ++analog;
        }
    }
    m_pStream->WriteU16(static_cast<std::int64_t>(digital));
    m_pStream->WriteU16(static_cast<std::int64_t>(analog));

    // Outputs below the digital count keep their position; the others are numbered from 1000.
    const auto firstDigital = static_cast<std::int64_t>(digital);
    for (std::size_t k = 0; k < symbol->Outputs.size(); ++k) {
        const auto position = static_cast<std::int64_t>(k);
        m_pStream->WriteU16(position < firstDigital ? position : position + 1000 - firstDigital);
        WriteTargetList(symbol->Outputs[k]);
    }
    WriteAllConstantInputs(symbol);
}
