// Inputs tied to the constant signals "1" and "0", listed at the end of most record bodies.

#include "workbench/compiler/Compile.h"

#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"

// Records zero-based indexes into Inputs. Empty and unbound slots are skipped but still counted:
// inputs "1", unbound, "0" give ones {0} and zeros {2}. Both vectors are appended to, not cleared
// first.
void Compile_T::CollectConstantInputs(const CLogicModule_T* symbol, std::vector<std::uint16_t>& ones,
                                      std::vector<std::uint16_t>& zeros)
{
    for (std::size_t position = 0; position < symbol->Inputs.size(); ++position) {
        const CIO_T* input = symbol->Inputs[position];
        if (input == nullptr || input->Signal == nullptr) {
            continue;
        }
        if (IsSignalNamed(input->Signal, "1")) {
            ones.push_back(static_cast<std::uint16_t>(position & 0xFFFF));
        } else if (IsSignalNamed(input->Signal, "0")) {
            zeros.push_back(static_cast<std::uint16_t>(position & 0xFFFF));
        }
    }
}

void Compile_T::WriteConstantInputLists(std::vector<std::uint16_t> ones, std::vector<std::uint16_t> zeros)
{
    // A list is its marker byte, a 16-bit count and that many 16-bit positions. An empty list
    // leaves no bytes, not even a zero count; ones {0, 2} give 0xFE, 2, 0, 2.
    const auto writeList = [this](std::uint8_t marker, const std::vector<std::uint16_t>& list) {
        if (list.empty()) {
            return;
        }
        m_pStream->WriteU8(marker);
        m_pStream->WriteU16(static_cast<std::int64_t>(list.size()));
        for (const std::uint16_t word : list) {
            m_pStream->WriteU16(word);
        }
    };
    writeList(0xFE, ones);
    writeList(0xFD, zeros);
}
