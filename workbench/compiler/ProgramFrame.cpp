// The frame of the compiled program file: header text, preamble, number lists, group records,
// module records and the closing byte.

#include "workbench/compiler/Compile.h"

#include "platform/text/CodePage.h"
#include "workbench/compiler/CompilerStrings.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/config/CProject.h"
#include "workbench/config/LocalClock.h"
#include "workbench/symbols/CLogicModule.h"

#include <ctime>

namespace {

constexpr std::uint8_t kGroupRecord = 0x11;
constexpr std::uint8_t kClosingByte = 0xFB;

// Type 56 is not in this set. The types count as device records only together with an owner, which
// both callers check first.
bool IsDeviceRecordType(int code)
{
    return code == 54 || code == 55 || code == 57 || code == 58;
}

}  // namespace

// The format is the date and time of the current C locale, so the text varies with the locale as
// well as the clock. strftime returns 0 if the text does not fit in the buffer, and the result is
// then empty.
std::string Compile_T::CompileTimeText()
{
    const std::tm now = LocalNow();
    char text[128] = {};
    const std::size_t length = std::strftime(text, sizeof text, "%x %X", &now);
    return std::string(text, length);
}

// OrderModules and NumberModules have to run first: records carry no number of their own, and the
// routing entries refer to them by place. With 2 groups, the first module record is number 3.
void Compile_T::WriteProgram()
{
    WriteHeader();
    WritePreamble();
    WriteNumberLists();
    WriteGroupRecords();
    for (CLogicModule_T* symbol : m_Modules) {
        ShowStatus(kStrCompileModules, symbol->Name);
        // The size is taken before the type byte is written, so it is the offset of the record's
        // first byte. The flag is false for a module and true for a group, which has no symbol.
        m_RecordStarts.push_back(TProgramRecordStart{m_pStream->Size(), false, symbol});
        WriteModuleRecord(symbol);
    }
    m_pStream->WriteU8(kClosingByte);
}

void Compile_T::WriteHeader()
{
    const CProject_T& project = *m_pProject;
    const std::string lines[] = {
        "Quendral Builder",
        "Version:1.1.0.0",
        "System name:" + project.GetSysName(),
        "Dealer:" + project.GetDealer(),
        "Programmer:" + project.GetProgrammer(),
        project.GetComment(),
        "User program detail:",
        // The controller's tools show this line; it has always named the full path.
        "Path:" + ChangeFileExt(project.GetFileName(), ".dat"),
        "Compile Time:" + CompileTimeText(),
    };
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    // Converted before measuring, because the length counts the bytes in the file and a character
    // can take a different number of bytes in UTF-8. A text of 65,540 bytes gives the length 4,
    // and 4 bytes follow.
    const std::string bytes = platform::text::Utf8ToAnsi(text);
    // The length field holds the low 16 bits, and exactly that many bytes follow.
    const std::size_t length = bytes.size() & 0xFFFF;
    m_pStream->WriteU16(static_cast<std::int64_t>(length));
    m_pStream->WriteBytes(std::string_view(bytes).substr(0, length));
}

// Six bytes for host IDs 2, 3 and 4, which differ only in the last one. Any other ID writes
// nothing, so the number lists follow the header directly.
void Compile_T::WritePreamble()
{
    std::uint8_t last = 0;
    switch (m_HostView.ID) {
        case 2:
            last = 0x39;
            break;
        case 3:
            last = 0x45;
            break;
        case 4:
            last = 0x65;
            break;
        default:
            return;
    }
    m_pStream->WriteU32(0);
    m_pStream->WriteU8(0xFB);
    m_pStream->WriteU8(last);
}

// Listing 1 to groups + special works because groups are numbered first and OrderModules puts the
// special types ahead of the others. With 2 groups, 3 special modules and 10 modules in all, this
// writes 5, then 1 to 5, then 12.
void Compile_T::WriteNumberLists()
{
    const auto groups = static_cast<std::int64_t>(m_Receivers.size());
    const auto special = static_cast<std::int64_t>(m_SpecialModules.size());
    const auto modules = static_cast<std::int64_t>(m_Modules.size());
    m_pStream->WriteU16(groups + special);
    for (std::int64_t n = 1; n <= groups + special; ++n) {
        m_pStream->WriteU16(n);
    }
    m_pStream->WriteU16(groups + modules);
}

// The order of m_Receivers must match the numbering, where the groups take 1 up to their count.
void Compile_T::WriteGroupRecords()
{
    for (const auto& group : m_Receivers) {
        m_RecordStarts.push_back(TProgramRecordStart{m_pStream->Size(), true, nullptr});
        m_pStream->WriteU8(kGroupRecord);
        m_pStream->WriteU8(group->Address);
        // A group without a member list still needs its count byte, or the next record would be
        // read as its members.
        if (group->Items == nullptr) {
            m_pStream->WriteU8(0);
            continue;
        }
        m_pStream->WriteU8(static_cast<std::int64_t>(group->Items->size()));
        for (const WirelessTPStruct_T& member : *group->Items) {
            m_pStream->WriteU8(member.Address);
            WriteSignalTable(member.Module);
        }
    }
}

bool Compile_T::IsDeviceSymbol(const CLogicModule_T* symbol) const
{
    return m_HostView.Owners.contains(symbol);
}

// Null for a symbol without an owner. The pointer leads into m_HostView.Owners, so it is good only
// while that entry stays in place.
const TCompileOwnerView* Compile_T::OwnerOf(const CLogicModule_T* symbol) const
{
    const auto found = m_HostView.Owners.find(symbol);
    return found != m_HostView.Owners.end() ? &found->second : nullptr;
}

// The ranges are tested before the low byte is taken: 512 gives 1, 4000 gives 4 and 12345 gives
// 12, while 82 stays 82.
std::uint8_t Compile_T::RecordByte(const CLogicModule_T* symbol, bool onDevice)
{
    const int code = symbol->ID;
    if (code >= 500 && code <= 599) {
        return 1;
    }
    if (code >= 4000) {
        return static_cast<std::uint8_t>((code / 1000) & 0xFF);
    }
    if (onDevice && IsDeviceRecordType(code)) {
        return 23;
    }
    if (code == 300) {
        return 103;
    }
    return static_cast<std::uint8_t>(static_cast<unsigned>(code) & 0xFF);
}

// Must choose the body that belongs to the byte from RecordByte, so a change to the device types
// or to the 500 range goes into both.
Compile_T::Emitter Compile_T::EmitterFor(const CLogicModule_T* symbol, bool onDevice)
{
    const int code = symbol->ID;
    if (code >= 500 && code <= 599) {
        return &Compile_T::EmitType5xx;
    }
    int dispatch = static_cast<int>(static_cast<unsigned>(code) & 0xFFFF);
    if (onDevice && IsDeviceRecordType(dispatch)) {
        dispatch = 23;
    }
    return DispatchEmitter(dispatch);
}

void Compile_T::WriteModuleRecord(CLogicModule_T* symbol)
{
    const bool onDevice = IsDeviceSymbol(symbol);
    m_pStream->WriteU8(RecordByte(symbol, onDevice));
    // A null emitter means that the type has no body: its record is the type byte alone.
    if (const Emitter emitter = EmitterFor(symbol, onDevice)) {
        (this->*emitter)(symbol);
    }
}
