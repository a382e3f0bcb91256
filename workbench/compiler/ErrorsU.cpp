/*
 * Makes diagnostic records and turns them into the lines a user reads. The code number does double
 * duty: its range decides the severity and it is the key of the text, so renumbering a diagnostic
 * can change its prefix and the counter Compile_T::RaiseDiagnostic raises. FormatText chooses the
 * arguments by the fields that are set, and FormatPattern puts them into the text.
 */
#include "workbench/compiler/ErrorsU.h"

#include "platform/ui/StringTable.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

TDiagnosticSeverity SeverityOf(int code)
{
    if (code >= 5000 && code <= 5999) {
        return TDiagnosticSeverity::Hint;
    }
    if (code >= 6000 && code <= 6999) {
        return TDiagnosticSeverity::Warning;
    }
    if (code >= 7000 && code <= 7999) {
        return TDiagnosticSeverity::Error;
    }
    return TDiagnosticSeverity::None;
}

std::string_view SeverityPrefix(int code)
{
    switch (SeverityOf(code)) {
        case TDiagnosticSeverity::Hint:
            return "[Hint]   ";
        case TDiagnosticSeverity::Warning:
            return "[Warning]   ";
        case TDiagnosticSeverity::Error:
            return "[Error]   ";
        case TDiagnosticSeverity::None:
            break;
    }
    return {};
}

CIO_T* ErrorIO(const TErrors& record)
{
    return record.IO;
}

std::string FormatPattern(std::string_view pattern, const std::vector<std::string>& arguments)
{
    std::string result;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A "%" at the very end is copied as it is, which keeps the read of pattern[i + 1] in
        // bounds.
        if (c != '%' || i + 1 >= pattern.size()) {
            result += c;
            continue;
        }
        const char directive = pattern[i + 1];
        if (directive == '%') {
            result += '%';
            ++i;
        } else if (directive == 's' || directive == 'd') {
            if (next < arguments.size()) {
                result += arguments[next];
            }
            ++next;
            ++i;
        } else {
            // Only the "%" is written; the next pass copies the letter, so "%x" stays "%x".
            result += c;
        }
    }
    return result;
}

std::string FormatText(const TErrors& record)
{
    const std::string& text = platform::ui::AppStrings().Get(record.Code);
    const CIO_T* io = ErrorIO(record);
    std::string body;
    if (record.Module != nullptr && record.Signal == nullptr && io == nullptr) {
        std::vector<std::string> arguments{record.Module->Name};
        // Position 0 is printed here and a negative one means none, whereas the slot branch below
        // needs a position above 0.
        if (record.Position >= 0) {
            arguments.push_back(std::to_string(record.Position));
        }
        body = FormatPattern(text, arguments);
    } else if (record.Module != nullptr && record.Signal == nullptr) {
        if (record.Position > 0) {
            // An unbound slot passes an empty name rather than no argument, so the position still
            // lands on the third directive.
            const std::string signalName = io->Signal != nullptr ? io->Signal->Name : std::string();
            body = FormatPattern(text, {record.Module->Name, signalName, std::to_string(record.Position)});
        }
    } else if (record.Module == nullptr && record.Signal != nullptr) {
        body = FormatPattern(text, {record.Signal->Name});
    } else if (record.Module == nullptr && !record.Subject.empty()) {
        body = FormatPattern(text, {record.Subject});
        // The raw text is searched, not the body, since the subject may itself contain a "%".
        if (text.find('%') == std::string::npos) {
            // A text with no place for what the record names (the internal error): it follows.
            body += "  " + record.Subject;
        }
    } else {
        body = text;
    }
    return std::string(SeverityPrefix(record.Code)) + body;
}

// The caller owns the record and fills in Subject and Device itself; RaiseDiagnostic does so
// before releasing it to the error list.
std::unique_ptr<TErrors> MakeDiagnostic(int code, CLogicModule_T* module, CSignal_T* signal, int position)
{
    auto record = std::make_unique<TErrors>();
    record->Set(code, module, signal, position);
    return record;
}
