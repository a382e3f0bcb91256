#pragma once

// The symbol definitions Quendral ships: program symbols ("LogicModules/Logic3<type>.CMX") and
// the symbols of cards, ports and network objects ("LogicModules/Logic<type>.CMX"), described as
// tables and written through the project's XML writer.

#include <string>
#include <vector>

namespace qdata {

// Signal types of a section.
enum SignalType { kDigital = 0, kAnalog = 1, kSerial = 2, kAnyType = 3 };
// Data types of a parameter.
enum DataType { kNumber = 0, kInteger = 1, kText = 2, kDate = 3, kTime = 4 };

// One "Parameter" element: a template of an input or output section, or a symbol parameter
// section (which also has a position, StartPos).
struct ParameterDef {
    int dataType = kText;
    std::string baseStr;
    std::string unit;
    std::string minValue;
    std::string maxValue;
    std::string defaultValue;
    bool canBeNull = true;
    bool canBeEdit = true;
    bool expandable = false;  // IsActiveParameter
    int maxCount = 0;
    int startPos = 0;  // symbol parameters only
};

// One "IO" element: a section of inputs or outputs.
struct SectionDef {
    int startPos = 0;
    std::string baseStr;
    int signalType = kDigital;
    bool expandable = false;  // IsActiveIO
    int activeType = 0;
    int maxCount = 1;
    std::vector<ParameterDef> parameters;
};

struct SymbolDef {
    int id = 0;
    std::string caption;
    int imageId = 0;
    std::vector<SectionDef> inputs;
    std::vector<SectionDef> outputs;
    std::vector<ParameterDef> parameters;
    std::string hint;     // the palette hint: what the symbol does on the controller
    bool program = true;  // a program symbol (Logic3<id>) or a device symbol (Logic<id>)
};

// Every program symbol, in type-code order.
const std::vector<SymbolDef>& ProgramSymbols();
// Every device symbol, in type-code order.
const std::vector<SymbolDef>& DeviceSymbols();

// "LogicModules/Logic3<id>.CMX" or "LogicModules/Logic<id>.CMX".
std::string DefinitionPath(const SymbolDef& symbol);
// The definition file's bytes as the project's XML writer prints them.
std::string DefinitionText(const SymbolDef& symbol);

// The image numbers the symbols use in their detail windows and library entries.
inline constexpr int kImageSymbolFirst = 100;

}  // namespace qdata
