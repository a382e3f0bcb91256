#pragma once

// The compiler of one run: it turns the open project into the compiled program file. The signal
// check and three selection passes decide what is compiled, the compile list is ordered and
// numbered, then the file is written into a memory stream (header, preamble by host type, number
// lists, group records, one module record per symbol, 0xFB) and saved beside the project when the
// run found no error.

#include "platform/file/FileStamp.h"
#include "workbench/compiler/CompileHostView.h"
#include "workbench/compiler/CompileProgress.h"
#include "workbench/compiler/MemoryStream.h"
#include "workbench/symbols/SymbolLists.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CRHost_T;
class TErrors;

// One member of a receiver group: its address and the symbol whose output routing table follows it.
struct WirelessTPStruct_T {
    int Address = 0;
    CLogicModule_T* Module = nullptr;
};
using WirelessTPStructs_T = std::vector<WirelessTPStruct_T>;

// One group record: a wireless receiver's address and its members (none until the first joins).
struct WirelessReceiver_T {
    int Address = 0;
    std::unique_ptr<WirelessTPStructs_T> Items;
};
using WirelessReceivers_T = std::vector<std::unique_ptr<WirelessReceiver_T>>;

// Where a record of the program file starts: the offset of its record byte, whether it is a group
// record, and the symbol of a module record (null for a group).
struct TProgramRecordStart {
    std::size_t Offset = 0;
    bool Group = false;
    const CLogicModule_T* Module = nullptr;
};

class Compile_T {
public:
    using Emitter = void (Compile_T::*)(CLogicModule_T* symbol);

    // A run over the current project (g_pProject) whose diagnostics go to the project manager's
    // error list.
    explicit Compile_T(TCompileProgress* pForm);
    // A run over the project whose diagnostics are appended to the list (whose owner deletes them).
    Compile_T(TCompileProgress* pForm, CProject_T* project, std::vector<TErrors*>* errorList);
    Compile_T(const Compile_T&) = delete;
    Compile_T& operator=(const Compile_T&) = delete;
    ~Compile_T();

    // The driver. No host: a diagnostic and nothing else. Otherwise: the labels, the passes,
    // ordering and numbering, the file into the stream, and the save when there is no error. Every
    // failure ends in the internal error 7002 with no file written.
    void Compile();

    // The host's view comes from this reader (ReadProjectHostView unless replaced).
    void SetHostReader(THostViewReader reader) { m_HostReader = std::move(reader); }

    // ---- passes ----

    // An error naming each device whose module file is missing (the project keeps it as read).
    void CheckMissingDevices();
    void CheckSignals();
    void SelectInterModules();
    void SelectNetModules();
    void SelectLogicModules();
    // Not commented out, and some present input has a signal that has an active driver (or is
    // constant), or some present output has a signal that has an active target.
    bool HasUsableSignal(const CLogicModule_T* symbol) const;
    // Lists the symbol among the special modules once when its type is special, and once more
    // when its type is 500-599 or it is a device symbol of type 24.
    void NoteSpecialModule(CLogicModule_T* symbol);

    // ---- ordering, numbering, routing ----

    // Special types first, each group in collected order.
    void OrderModules();
    // The symbol at position i of m_Modules gets G + i + 1 (G group records).
    void NumberModules();
    // The symbol's number; a symbol without one is entered with 0.
    unsigned ModuleNumber(CLogicModule_T* symbol);
    // The input's place among the symbol's present inputs, plus 4 for a type of 500 or more; for
    // an input the symbol does not hold, the number of its present inputs.
    std::uint32_t InputIndex(const CLogicModule_T* symbol, const CIO_T* input) const;
    // u16 0 for an empty, unbound or untargeted output; else u16 T and per target its module
    // number and input index.
    void WriteTargetList(const CIO_T* output);
    // u16 k, then the target list of the output (which may be empty).
    void WriteOutputEntry(std::int64_t k, const CIO_T* output);
    // The output routing table: u16 N (1 + the last output with targets), then the entries of the
    // present outputs below N.
    void WriteSignalTable(CLogicModule_T* symbol);

    // ---- constant inputs ----

    // The input positions (empty positions counted) bound to "1" and to "0", ascending.
    static void CollectConstantInputs(const CLogicModule_T* symbol, std::vector<std::uint16_t>& ones,
                                      std::vector<std::uint16_t>& zeros);
    // 0xFE, count, words for a non-empty first list; then 0xFD, count, words for a non-empty second.
    void WriteConstantInputLists(std::vector<std::uint16_t> ones, std::vector<std::uint16_t> zeros);

    // ---- reads by position for the emitters ----

    // The input, output or parameter at a position; null when the position is empty. A position
    // past the end of the list means a damaged project and raises EDamagedProject.
    static CIO_T* InputAt(const CLogicModule_T* symbol, std::size_t position);
    static CIO_T* OutputAt(const CLogicModule_T* symbol, std::size_t position);
    static CData_T* ParameterAt(const CLogicModule_T* symbol, std::size_t position);
    // The value text of a parameter that must be there; EDamagedProject when it is not.
    static const std::string& ParameterText(const CLogicModule_T* symbol, std::size_t position);

    // ---- the file ----

    // The header text, preamble, number lists, group records, module records and closing byte.
    void WriteProgram();
    void WriteHeader();
    void WritePreamble();
    void WriteNumberLists();
    void WriteGroupRecords();
    void WriteModuleRecord(CLogicModule_T* symbol);
    // The record byte of a symbol (type 500-599: 1; 4000 and above: type / 1000; a device symbol
    // of type 54, 55, 57 or 58: 23; 300: 103; else the low byte of the type). `onDevice`: the
    // symbol is a device symbol (one the host view lists).
    static std::uint8_t RecordByte(const CLogicModule_T* symbol, bool onDevice);
    // The emitter of a symbol's body; null when its type has no body.
    static Emitter EmitterFor(const CLogicModule_T* symbol, bool onDevice);
    // The symbol is one a device object owns: the host view lists it.
    bool IsDeviceSymbol(const CLogicModule_T* symbol) const;
    // What the symbol's record reads of the device object that owns it; null for a symbol of the
    // logic program.
    const TCompileOwnerView* OwnerOf(const CLogicModule_T* symbol) const;
    // The emitter of a dispatch code 0-300 and its name; null and "" for a code without a body.
    static Emitter DispatchEmitter(int code);
    static const char* DispatchEmitterName(int code);
    // The compile time text of the header: the local date and time as the user's locale writes
    // them (short date, a blank, time).
    static std::string CompileTimeText();

    // ---- diagnostics ----

    // Appends a new record (TErrors::Set) to the error list, raises the counter of its severity
    // and shows the count in its label.
    void RaiseDiagnostic(int code, CLogicModule_T* module, CSignal_T* signal, int position,
                         const std::string& subject = std::string(), const CBase_T* device = nullptr);

    // ---- record bodies ----
    // Each appends the body of the symbol's module record to the stream.

    void EmitSerialPort(CLogicModule_T* symbol);
    void EmitType2(CLogicModule_T* symbol);
    void EmitType4(CLogicModule_T* symbol);
    void EmitType5(CLogicModule_T* symbol);
    void EmitType6(CLogicModule_T* symbol);
    void EmitType8(CLogicModule_T* symbol);
    void EmitType9(CLogicModule_T* symbol);
    void EmitType12(CLogicModule_T* symbol);
    void EmitType15(CLogicModule_T* symbol);
    void EmitType16(CLogicModule_T* symbol);
    void EmitType21(CLogicModule_T* symbol);
    void EmitType23(CLogicModule_T* symbol);
    void EmitType24(CLogicModule_T* symbol);
    void EmitType26(CLogicModule_T* symbol);
    void EmitType34(CLogicModule_T* symbol);
    void EmitType39(CLogicModule_T* symbol);
    void EmitType40(CLogicModule_T* symbol);
    void EmitType48(CLogicModule_T* symbol);
    void EmitType49(CLogicModule_T* symbol);
    void EmitType53(CLogicModule_T* symbol);
    void EmitType55(CLogicModule_T* symbol);
    void EmitType64(CLogicModule_T* symbol);
    void EmitType80(CLogicModule_T* symbol);
    void EmitType81(CLogicModule_T* symbol);
    void EmitType82(CLogicModule_T* symbol);
    void EmitType83(CLogicModule_T* symbol);
    void EmitType84(CLogicModule_T* symbol);
    void EmitType87(CLogicModule_T* symbol);
    void EmitType96(CLogicModule_T* symbol);
    void EmitType98(CLogicModule_T* symbol);
    void EmitType100(CLogicModule_T* symbol);
    void EmitType101(CLogicModule_T* symbol);
    void EmitType103(CLogicModule_T* symbol);
    void EmitType105(CLogicModule_T* symbol);
    void EmitType109(CLogicModule_T* symbol);
    void EmitType111(CLogicModule_T* symbol);
    void EmitType116(CLogicModule_T* symbol);
    void EmitType128(CLogicModule_T* symbol);
    void EmitType129(CLogicModule_T* symbol);
    void EmitType130(CLogicModule_T* symbol);
    void EmitType132(CLogicModule_T* symbol);
    void EmitType134(CLogicModule_T* symbol);
    void EmitType135(CLogicModule_T* symbol);
    void EmitType136(CLogicModule_T* symbol);
    void EmitType137(CLogicModule_T* symbol);
    void EmitType138(CLogicModule_T* symbol);
    void EmitType139(CLogicModule_T* symbol);
    void EmitType140(CLogicModule_T* symbol);
    void EmitType141(CLogicModule_T* symbol);
    void EmitType160(CLogicModule_T* symbol);
    void EmitType300(CLogicModule_T* symbol);
    void EmitType5xx(CLogicModule_T* symbol);

    // ---- what the run did (for its caller and the tests) ----

    const TMemoryStream& Stream() const { return *m_pStream; }
    // The path of the program file this run saved; empty when it saved none.
    const std::string& SavedFile() const { return m_SavedFile; }
    // That file as this run wrote it and put it in place (device, inode, times, digest of its
    // bytes), whatever has its name since.
    const platform::file::FileStamp& SavedStamp() const { return m_SavedStamp; }
    // The compile list in file order (after OrderModules), the special modules counted in the first
    // number list, and the card symbols of type 4 held back to the end.
    const LogicModule_vector& Modules() const { return m_Modules; }
    const LogicModule_vector& SpecialModules() const { return m_SpecialModules; }
    const LogicModule_vector& LateModules() const { return m_LateModules; }
    const WirelessReceivers_T& Receivers() const { return m_Receivers; }
    const std::unordered_set<int>& SpecialTypes() const { return m_SpecialTypes; }
    const TCompileHostView& HostView() const { return m_HostView; }
    // The host of the project the passes ran over; null before them.
    const CRHost_T* Host() const { return m_pHost; }
    int HintCount() const { return m_nHints; }
    int WarningCount() const { return m_nWarnings; }
    int ErrorCount() const { return m_nErrors; }
    // Where each record of the file starts: the group records, then the module records.
    const std::vector<TProgramRecordStart>& RecordStarts() const { return m_RecordStarts; }

private:
    // Tests set up the run state directly to drive a single step.
    friend class TCompileProbe;

    // ---- state of the run ----

    TCompileProgress* m_pForm;
    int m_nHints = 0;
    int m_nWarnings = 0;
    int m_nErrors = 0;
    CRHost_T* m_pHost = nullptr;
    std::unique_ptr<TMemoryStream> m_pStream;
    std::unordered_set<const CSignal_T*> m_NoTargetSignals;  // not owned: the project's
    std::unordered_set<const CSignal_T*> m_NoDriverSignals;  // not owned: the project's
    LogicModule_vector m_Modules;
    LogicModule_vector m_SpecialModules;
    LogicModule_vector m_LateModules;
    std::unordered_map<const CLogicModule_T*, unsigned> m_ModuleNumbers;
    std::unordered_set<int> m_SpecialTypes;
    WirelessReceivers_T m_Receivers;
    std::vector<TProgramRecordStart> m_RecordStarts;

    // The project compiled, its host as the passes see it, and where the diagnostics go.
    CProject_T* m_pProject;
    TCompileHostView m_HostView;
    std::vector<TErrors*>* m_pErrorList;
    std::string m_SavedFile;
    platform::file::FileStamp m_SavedStamp;

    void Show(TCompileLabel label, const std::string& text);
    void ShowStatus(const std::string& text);
    // A step's status with the item it is at. A large project names thousands of items: the first
    // ones of each step are shown, then at most one every kStatusInterval.
    void ShowStatus(int stringNumber, const std::string& item);
    static constexpr std::chrono::milliseconds kStatusInterval{50};
    int m_StatusNumber = -1;         // the step of the last status shown; -1 after any other text
    bool m_StatusItemShown = false;  // whether it named an item
    std::chrono::steady_clock::time_point m_StatusShownAt;
    // Ends the run with diagnostic 7002 and `message` in the status line; `subject`, when given,
    // goes with the record, so that the list's line says it too.
    void InternalError(const std::string& message, const std::string& subject = std::string());
    void SaveProgram();
    // A member for the group: its address is the RF text read as hexadecimal ("0x" + text).
    static WirelessTPStruct_T MakeMember(const TCompilePortView& port, CLogicModule_T* symbol);
    static void AddMember(WirelessReceiver_T& group, WirelessTPStruct_T member);
    // Takes the symbol: noted as special when it is, then appended to the compile list (or, for a
    // card symbol of type 4, to the late modules).
    void Take(CLogicModule_T* symbol, bool holdBackType4);
    void SelectCardSymbol(CLogicModule_T* symbol);
    void SelectPluggedCard(const TCompileCardView& card);

    THostViewReader m_HostReader;

    // ---- helpers of the device, port and output-entry record bodies ----

    // The output routing table of the routing-only bodies: u16 N, 1 + the last position of an
    // output bound to a signal with targets (0 when there is none), then the output entry (k, k) of
    // every position k below N; an empty or unrouted position writes k and the count 0.
    void WriteRoutingTable(const CLogicModule_T* symbol);
    // The output entries (x, output x + first) for x = 0 .. count - 1. A position at or past the end
    // of the outputs writes, like an empty one, x and the count 0.
    void WriteOutputEntries(const CLogicModule_T* symbol, std::size_t count, std::size_t first);
    // 1 + the highest position from `first` on of an output bound to a signal with targets (a used
    // output); 0 when there is none.
    static std::size_t UsedOutputEnd(const CLogicModule_T* symbol, std::size_t first = 0);
    // 1 + the highest position of a used input (bound to "1" or "0", or to a signal with drivers);
    // 0 when there is none.
    static std::size_t UsedInputEnd(const CLogicModule_T* symbol);
    // The constant lists of the inputs at the given positions (each must exist, an empty slot adds
    // nothing), then written as the marked lists.
    void WriteConstantInputsAt(const CLogicModule_T* symbol, std::initializer_list<std::size_t> positions);
    // The constant lists of every input position, written as the marked lists.
    void WriteAllConstantInputs(const CLogicModule_T* symbol);
    // The slot code of a card symbol: the low byte of its card's slot number minus 8 when that
    // gives 1 or 2, else 0.
    std::uint8_t SlotCode(const CLogicModule_T* symbol) const;
    // The 12 bytes of line settings of the serial port that owns the symbol. An empty Parity text
    // raises an error for the symbol and writes 0 in its place.
    void WritePortHeader(CLogicModule_T* symbol);
    // A command text through UnescapeCommandString: u16 byte count, then the bytes. More bytes than
    // the count can say: EDamagedProject.
    void WriteCommandText(const std::string& text);
    // The routing of types 2 and 8: u8 N, 1 + the highest position of an output that is present, not
    // commented out and has targets, then the output entry (k, k) of each present output below N.
    // An N above 255: EDamagedProject.
    void WriteCountedOutputs(const CLogicModule_T* symbol);
    // The rest of the card and network-object bodies of types 21, 15, 22 and 28: u8 N as in
    // WriteRoutingTable, the output entry (k, k) of every position below N, the constant lists.
    // An N above 255: EDamagedProject.
    void WriteByteCountedRouting(const CLogicModule_T* symbol);

    // ---- helpers of the parameter-carrying logic record bodies ----
    // (They use the routing helpers above: WriteRoutingTable, WriteOutputEntries, UsedOutputEnd,
    // UsedInputEnd.)

    // The input or output at a position; null for an empty position and for one past the end of
    // the list (a body that needs a field its symbol lacks treats it as an empty position).
    static CIO_T* InputOrNone(const CLogicModule_T* symbol, std::size_t position);
    static CIO_T* OutputOrNone(const CLogicModule_T* symbol, std::size_t position);
    // The text of a field's own parameter at a position; null, or the empty text, when the field
    // is null or has no parameter there.
    static const std::string* OwnText(const CIO_T* field, std::size_t position);
    static std::string OwnTextOrEmpty(const CIO_T* field, std::size_t position);
    // The field is there and bound to a signal that has at least one driver.
    static bool IsDriven(const CIO_T* field);
    // Appends the word to the ones list when the field is bound to "1", to the zeros list when it
    // is bound to "0"; nothing for any other field (or none).
    static void NoteConstantInput(const CIO_T* field, std::int64_t word, std::vector<std::uint16_t>& ones,
                                  std::vector<std::uint16_t>& zeros);
    // u16 L, then exactly L bytes of the text as it is (L the low 16 bits of its length).
    void WriteRawText(const std::string& text);
    // The same for the bytes UnescapeCommandString makes of the text.
    void WriteUnescapedText(const std::string& text);
    // Diagnostic 7000 for the symbol at the parameter's 1-based position.
    void RaiseParameterError(CLogicModule_T* symbol, int position);
    // Stores "0" into the empty parameter through ApplyParameterText on the GUI thread, waiting for
    // it when the run is on a worker; a direct call on the GUI thread or without an application.
    static void WriteBackZero(CLogicModule_T* symbol, CData_T* parameter);
};
