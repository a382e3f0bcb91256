// Which emitter writes the body of a module record, by dispatch code 0-300. Codes not listed have
// no body: their record is the record byte alone.

#include "workbench/compiler/Compile.h"

#include <array>

namespace {

// One slot of the lookup table. The default values are what a code without an emitter keeps: a
// null emitter and an empty name, so a reader can test either one without a separate "is listed"
// flag.
struct DispatchEntry {
    Compile_T::Emitter emitter = nullptr;
    const char* name = "";
};

// Highest valid code, inclusive, which is why the table holds 301 slots. Each range's last code
// must stay at or below it, because Table() stores through an unchecked index; a higher code needs
// this constant raised first.
constexpr int kLastDispatchCode = 300;
using DispatchTable = std::array<DispatchEntry, kLastDispatchCode + 1>;

// A run of consecutive codes that share one emitter, with both ends included: {6, 7} fills two
// slots and {8, 8} one. An emitter used by scattered codes takes several rows, as EmitType12 does
// for 12, 14, 32-33 and others.
struct DispatchRange {
    int first;
    int last;
    // A pointer to a member function, so whoever gets it from the table must call it on a
    // Compile_T object.
    Compile_T::Emitter emitter;
    const char* name;
};

// In the order of the format's dispatch table.
const DispatchRange kRanges[] = {
    {1, 1, &Compile_T::EmitSerialPort, "EmitSerialPort"}, {2, 2, &Compile_T::EmitType2, "EmitType2"},
    {4, 4, &Compile_T::EmitType4, "EmitType4"},           {5, 5, &Compile_T::EmitType5, "EmitType5"},
    {6, 7, &Compile_T::EmitType6, "EmitType6"},           {20, 20, &Compile_T::EmitType6, "EmitType6"},
    {8, 8, &Compile_T::EmitType8, "EmitType8"},           {9, 11, &Compile_T::EmitType9, "EmitType9"},
    {13, 13, &Compile_T::EmitType9, "EmitType9"},         {12, 12, &Compile_T::EmitType12, "EmitType12"},
    {14, 14, &Compile_T::EmitType12, "EmitType12"},       {32, 33, &Compile_T::EmitType12, "EmitType12"},
    {35, 38, &Compile_T::EmitType12, "EmitType12"},       {41, 42, &Compile_T::EmitType12, "EmitType12"},
    {110, 110, &Compile_T::EmitType12, "EmitType12"},     {113, 115, &Compile_T::EmitType12, "EmitType12"},
    {133, 133, &Compile_T::EmitType12, "EmitType12"},     {15, 15, &Compile_T::EmitType15, "EmitType15"},
    {22, 22, &Compile_T::EmitType15, "EmitType15"},       {28, 28, &Compile_T::EmitType15, "EmitType15"},
    {16, 16, &Compile_T::EmitType16, "EmitType16"},       {18, 19, &Compile_T::EmitType16, "EmitType16"},
    {29, 29, &Compile_T::EmitType16, "EmitType16"},       {21, 21, &Compile_T::EmitType21, "EmitType21"},
    {23, 23, &Compile_T::EmitType23, "EmitType23"},       {25, 25, &Compile_T::EmitType23, "EmitType23"},
    {24, 24, &Compile_T::EmitType24, "EmitType24"},       {26, 27, &Compile_T::EmitType26, "EmitType26"},
    {34, 34, &Compile_T::EmitType34, "EmitType34"},       {39, 39, &Compile_T::EmitType39, "EmitType39"},
    {99, 99, &Compile_T::EmitType39, "EmitType39"},       {107, 108, &Compile_T::EmitType39, "EmitType39"},
    {131, 131, &Compile_T::EmitType39, "EmitType39"},     {40, 40, &Compile_T::EmitType40, "EmitType40"},
    {48, 48, &Compile_T::EmitType48, "EmitType48"},       {112, 112, &Compile_T::EmitType48, "EmitType48"},
    {49, 52, &Compile_T::EmitType49, "EmitType49"},       {53, 54, &Compile_T::EmitType53, "EmitType53"},
    {55, 55, &Compile_T::EmitType55, "EmitType55"},       {64, 65, &Compile_T::EmitType64, "EmitType64"},
    {80, 80, &Compile_T::EmitType80, "EmitType80"},       {81, 81, &Compile_T::EmitType81, "EmitType81"},
    {82, 82, &Compile_T::EmitType82, "EmitType82"},       {83, 83, &Compile_T::EmitType83, "EmitType83"},
    {85, 86, &Compile_T::EmitType83, "EmitType83"},       {97, 97, &Compile_T::EmitType83, "EmitType83"},
    {104, 104, &Compile_T::EmitType83, "EmitType83"},     {84, 84, &Compile_T::EmitType84, "EmitType84"},
    {87, 87, &Compile_T::EmitType87, "EmitType87"},       {96, 96, &Compile_T::EmitType96, "EmitType96"},
    {98, 98, &Compile_T::EmitType98, "EmitType98"},       {102, 102, &Compile_T::EmitType98, "EmitType98"},
    {100, 100, &Compile_T::EmitType100, "EmitType100"},   {101, 101, &Compile_T::EmitType101, "EmitType101"},
    {103, 103, &Compile_T::EmitType103, "EmitType103"},   {105, 106, &Compile_T::EmitType105, "EmitType105"},
    {109, 109, &Compile_T::EmitType109, "EmitType109"},   {111, 111, &Compile_T::EmitType111, "EmitType111"},
    {116, 116, &Compile_T::EmitType116, "EmitType116"},   {128, 128, &Compile_T::EmitType128, "EmitType128"},
    {129, 129, &Compile_T::EmitType129, "EmitType129"},   {130, 130, &Compile_T::EmitType130, "EmitType130"},
    {132, 132, &Compile_T::EmitType132, "EmitType132"},   {134, 134, &Compile_T::EmitType134, "EmitType134"},
    {135, 135, &Compile_T::EmitType135, "EmitType135"},   {136, 136, &Compile_T::EmitType136, "EmitType136"},
    {137, 137, &Compile_T::EmitType137, "EmitType137"},   {138, 138, &Compile_T::EmitType138, "EmitType138"},
    {139, 139, &Compile_T::EmitType139, "EmitType139"},   {140, 140, &Compile_T::EmitType140, "EmitType140"},
    {141, 141, &Compile_T::EmitType141, "EmitType141"},   {160, 160, &Compile_T::EmitType160, "EmitType160"},
    {300, 300, &Compile_T::EmitType300, "EmitType300"},
};

// Expands the ranges into an array indexed by code, so that a lookup is one access instead of a
// search through the rows.
const DispatchTable& Table()
{
    // Built by the first call and kept for the rest of the run; the language makes this
    // initialization happen once even when several threads arrive together.
    static const DispatchTable table = [] {
        // The empty braces put every slot in its default state first, so gaps such as 3 or 17 end
        // up with no emitter.
        DispatchTable built{};
        for (const DispatchRange& range : kRanges) {
            for (int code = range.first; code <= range.last; ++code) {
                // A plain overwrite: if two ranges shared a code, the later row would win
                // silently. The present rows do not overlap, so their order has no effect on the
                // result. For example, {9, 11} and {13, 13} leave slot 12 to EmitType12.
                built[static_cast<std::size_t>(code)] = DispatchEntry{range.emitter, range.name};
            }
        }
        return built;
    }();
    return table;
}

}  // namespace

// Null means that there is no body to write, so a caller has to test the result before calling
// through it. EmitType5xx has no row in the ranges and is therefore never returned from here.
Compile_T::Emitter Compile_T::DispatchEmitter(int code)
{
    // Both bounds are tested while the code is still signed; after the cast below, -1 would become
    // a huge index.
    if (code < 0 || code > kLastDispatchCode) {
        return nullptr;
    }
    // An unlisted code inside the bounds, such as 3, gives the same null as 301 does above.
    return Table()[static_cast<std::size_t>(code)].emitter;
}

// The name comes from the same slot as the emitter, so the two lookups agree on which codes are
// listed. The result is never null, and as it points to a string literal it stays valid and must
// not be freed.
const char* Compile_T::DispatchEmitterName(int code)
{
    if (code < 0 || code > kLastDispatchCode) {
        return "";
    }
    return Table()[static_cast<std::size_t>(code)].name;
}
