#pragma once

// The diagnostic record's text and severity. TErrors itself (code, symbol, signal, slot and
// position) is kept by the project manager; these work on any record.

#include "workbench/config/TErrors.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CIO_T;

enum class TDiagnosticSeverity { None, Hint, Warning, Error };

// 5000-5999 hint, 6000-6999 warning, 7000-7999 error, anything else none.
TDiagnosticSeverity SeverityOf(int code);

// "[Hint]   ", "[Warning]   ", "[Error]   "; empty for a code outside 5000-7999.
std::string_view SeverityPrefix(int code);

// The input or output slot a record concerns, or none.
CIO_T* ErrorIO(const TErrors& record);

// Fills the "%s" and "%d" directives of a string-table text, in order, with the arguments (already
// text); "%%" gives "%". A directive without an argument left gives nothing and surplus arguments
// are ignored, so a text never reads past what it was given and user text is never a format.
std::string FormatPattern(std::string_view pattern, const std::vector<std::string>& arguments);

// The line of a record: the severity prefix, then the string-table text of its number (empty when
// the table has none) formatted by which fields are set:
// - a symbol only: with the symbol's name, and the position too when it is not negative;
// - a symbol and a slot, no signal: with the symbol's name, the name of the slot's signal and the
//   position when the position is above 0; else the body is empty;
// - a signal only: with the signal's name;
// - neither, with a subject: with the subject; a text without a directive has it after two blanks;
// - otherwise (symbol and signal, or neither): the text unformatted.
std::string FormatText(const TErrors& record);

// A new record filled by TErrors::Set.
std::unique_ptr<TErrors> MakeDiagnostic(int code, CLogicModule_T* module, CSignal_T* signal, int position);
