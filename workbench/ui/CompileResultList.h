#pragma once

// The compile result list's contents: one line per diagnostic record, the list's colour by the
// worst severity present, and the object a line leads to on a double click.

#include "platform/ui/Colors.h"

#include <functional>
#include <string>
#include <vector>

class CLogicModule_T;
class CProject_T;
class CSignal_T;
class TErrors;

// Turns a record into its line. The compiler's own formatting plugs in here; until then
// FormatCompileLine is used.
using TCompileLineFormatter = std::function<std::string(const TErrors& record)>;

// The line of a record: "[Hint]   ", "[Warning]   " or "[Error]   " by the number's range (none
// outside 5000-7999), then the string-table text of the number with the symbol's name (and the
// position when it is not negative) for a record that names only a symbol, with the signal's
// name for one that names only a signal, and unformatted otherwise.
std::string FormatCompileLine(const TErrors& record);

// Fills a text's "%s" and "%d" directives in order from the arguments (each taken as text); "%%"
// gives "%". A directive without an argument left gives nothing, so a text never reads past the
// values it was given.
std::string FormatDiagnosticText(const std::string& format, const std::vector<std::string>& arguments);

// Black with hints only or no records, olive 0x008080 with a warning, red 0x0000FF with an error.
platform::ui::WinColor CompileResultColor(const std::vector<TErrors*>& records);

// Where a result line leads: the record's symbol when it names one that the project still holds,
// else its signal when the project still holds it, else nowhere. A record's plain pointers are
// never followed once their object has left the project.
struct TCompileResultTarget {
    CLogicModule_T* Module = nullptr;
    CSignal_T* Signal = nullptr;
};
TCompileResultTarget ResolveCompileResultTarget(const TErrors& record, const CProject_T* project);
