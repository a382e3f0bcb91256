// Record bodies of the symbols that drive a serial port: type 1 (command texts on its inputs,
// response texts on its outputs) and types 500-599 (device commands built from its inputs'
// parameters). Both begin with the port's line settings.

#include "workbench/compiler/Compile.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/CompileExceptions.h"
#include "workbench/compiler/CompileHostView.h"
#include "workbench/compiler/CompilerStrings.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/compiler/records/RecordFields.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

#include <cctype>

namespace {

std::uint8_t StopBitsCode(const std::string& stop, std::uint8_t dataBits)
{
    if (stop == "1") {
        return 0;
    }
    if (stop == "1.5") {
        return 1;
    }
    if (stop == "2") {
        return 2;
    }
    return dataBits;
}

std::uint8_t LineStandardCode(const std::string& standard)
{
    if (standard == "RS422") {
        return 1;
    }
    if (standard == "RS485") {
        return 2;
    }
    return 0;  // "(RS232)" and anything else
}

// The text of a field's first own parameter; null when it has none.
const std::string* FirstOwnText(const CIO_T* field)
{
    if (field->Parameters.empty() || field->Parameters[0] == nullptr) {
        return nullptr;
    }
    return &field->Parameters[0]->Value;
}

// A text the record counts in one word: a longer one would leave its count short of its bytes.
void CheckCountedLength(std::size_t length, const std::string& text)
{
    if (length > 0xFFFF) {
        throw EDamagedProject("the command '" + text.substr(0, 20) + "...' is longer than a record can hold");
    }
}

bool IsBoundUncommented(const CIO_T* input)
{
    return input != nullptr && !input->IsComment && input->Signal != nullptr;
}

// The command a device input sends: its first own parameter with its leading letter taken as
// the suffix mark ("A" "$", "V" "%", a digit "!" and kept, else no suffix), joined by "*" to each
// further own parameter, followed by the suffix.
std::string DeviceCommand(const CIO_T* input)
{
    std::string head = input->Parameters[0]->Value;
    std::string suffix;
    const char first = head.empty() ? '\0' : head[0];
    if (first == 'A' || first == 'a') {
        suffix = "$";
        head.erase(0, 1);
    } else if (first == 'V' || first == 'v') {
        suffix = "%";
        head.erase(0, 1);
    } else if (std::isdigit(static_cast<unsigned char>(first)) != 0) {
        suffix = "!";
    }
    std::string command;
    for (std::size_t j = 1; j < input->Parameters.size(); ++j) {
        const CData_T* parameter = input->Parameters[j];
        command += head + "*" + (parameter != nullptr ? parameter->Value : std::string()) + suffix;
    }
    return command;
}

}  // namespace

void Compile_T::WritePortHeader(CLogicModule_T* symbol)
{
    using platform::text::StrToInt;
    const TCompileOwnerView* owner = OwnerOf(symbol);
    const TCompileLineView& port = OwningSerialPort(owner, symbol);
    const auto dataBits = static_cast<std::uint8_t>(StrToInt(port.Data) & 0xFF);
    m_pStream->WriteU8(static_cast<std::int64_t>(StrToInt(OwningPortSlot(owner, symbol))) - 1);
    m_pStream->WriteU32(StrToInt(port.Band));
    m_pStream->WriteU8(dataBits);
    m_pStream->WriteU8(StopBitsCode(port.Stop, dataBits));
    if (port.Parity.empty()) {
        RaiseDiagnostic(kDiagNoParity, symbol, nullptr, -1);
        m_pStream->WriteU8(0);
    } else {
        m_pStream->WriteU8(static_cast<unsigned char>(port.Parity[0]));
    }
    m_pStream->WriteU8(0);
    m_pStream->WriteU8(0);
    m_pStream->WriteU8(LineStandardCode(port.CommStd));
    m_pStream->WriteU8(0);
}

void Compile_T::WriteCommandText(const std::string& text)
{
    const std::vector<std::uint8_t> bytes = UnescapeCommandString(text);
    CheckCountedLength(bytes.size(), text);
    m_pStream->WriteU16(static_cast<std::int64_t>(bytes.size()));
    for (const std::uint8_t byte : bytes) {
        m_pStream->WriteU8(byte);
    }
}

void Compile_T::EmitSerialPort(CLogicModule_T* symbol)
{
    WritePortHeader(symbol);

    // Inputs 0-3 take part in the count and the lists; send commands start at input 4.
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    std::size_t inputEnd = 0;
    for (std::size_t position = 0; position < symbol->Inputs.size(); ++position) {
        const CIO_T* input = symbol->Inputs[position];
        if (!IsBoundUncommented(input)) {
            continue;
        }
        if (input->Signal->Name == "1") {
            ones.push_back(static_cast<std::uint16_t>(position & 0xFFFF));
            inputEnd = position + 1;
        } else if (input->Signal->Name == "0") {
            zeros.push_back(static_cast<std::uint16_t>(position & 0xFFFF));
            inputEnd = position + 1;
        } else if (!input->Signal->Drivers.empty()) {
            inputEnd = position + 1;
        }
    }
    m_pStream->WriteU16(inputEnd > 4 ? static_cast<std::int64_t>(inputEnd - 4) : 0);
    for (std::size_t position = 4; position < inputEnd; ++position) {
        const CIO_T* input = symbol->Inputs[position];
        if (input == nullptr) {
            continue;
        }
        const std::string* text = input->Signal != nullptr ? FirstOwnText(input) : nullptr;
        if (text == nullptr) {
            m_pStream->WriteU16(0);
        } else {
            WriteCommandText(*text);
        }
    }

    // Outputs 0 and 1 report the port's state; responses are matched from output 2 on.
    const auto inputSlots = static_cast<std::int64_t>(symbol->Inputs.size());
    int statusOutputs = 0;
    for (std::size_t position = 0; position < 2; ++position) {
        const CIO_T* output = OutputAt(symbol, position);
        if (output != nullptr && output->Signal != nullptr) {
            ++statusOutputs;
        }
    }
    m_pStream->WriteU8(statusOutputs);
    const std::size_t responseEnd = UsedOutputEnd(symbol, 5);
    m_pStream->WriteU16(responseEnd != 0 ? static_cast<std::int64_t>(responseEnd) - inputSlots : 0);
    for (std::size_t position = 2; position < symbol->Outputs.size(); ++position) {
        const CIO_T* output = symbol->Outputs[position];
        if (output == nullptr) {
            continue;
        }
        const std::string* text = IsUsedOutput(output) ? FirstOwnText(output) : nullptr;
        if (text == nullptr) {
            m_pStream->WriteU16(0);
        } else {
            WriteCommandText(*text);
        }
    }
    WriteCommandText(ParameterText(symbol, 0));

    for (std::size_t position = 0; position < symbol->Outputs.size(); ++position) {
        const CIO_T* output = symbol->Outputs[position];
        if (!IsUsedOutput(output)) {
            continue;
        }
        const auto k = static_cast<std::int64_t>(position);
        WriteOutputEntry(k < 2 ? k : k - inputSlots + 2, output);
    }
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType5xx(CLogicModule_T* symbol)
{
    WritePortHeader(symbol);

    std::size_t inputEnd = 0;
    for (std::size_t position = 0; position < symbol->Inputs.size(); ++position) {
        const CIO_T* input = symbol->Inputs[position];
        if (IsBoundUncommented(input) && !input->Signal->Drivers.empty()) {
            inputEnd = position + 1;
        }
    }
    m_pStream->WriteU16(static_cast<std::int64_t>(inputEnd));
    for (std::size_t position = 0; position < inputEnd; ++position) {
        const CIO_T* input = symbol->Inputs[position];
        if (input == nullptr) {
            continue;
        }
        if (input->Signal == nullptr || input->Signal->Drivers.empty() || input->Parameters.size() < 2 ||
            input->Parameters[0] == nullptr || input->Parameters[0]->Value.empty()) {
            m_pStream->WriteU16(0);
            continue;
        }
        const std::string command = DeviceCommand(input);
        CheckCountedLength(command.size(), command);
        m_pStream->WriteU16(static_cast<std::int64_t>(command.size()));
        m_pStream->WriteBytes(command);
    }

    // The rest of a type-1 record, empty: no status output, no responses, no parameter command,
    // no output entries, and input 1 listed as tied to "1".
    m_pStream->WriteBytes(std::string_view("\x00\x00\x00\x00\x00\xFE\x01\x00\x01\x00", 10));
}
