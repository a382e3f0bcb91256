#include "workbench/ui/CompileResultList.h"

#include "platform/ui/StringTable.h"
#include "workbench/config/CProject.h"
#include "workbench/config/TErrors.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

#include <algorithm>
#include <cstddef>

namespace {

enum class Severity { None, Hint, Warning, Error };

Severity SeverityOf(int code)
{
    if (code >= 5000 && code <= 5999) {
        return Severity::Hint;
    }
    if (code >= 6000 && code <= 6999) {
        return Severity::Warning;
    }
    if (code >= 7000 && code <= 7999) {
        return Severity::Error;
    }
    return Severity::None;
}

const char* PrefixOf(Severity severity)
{
    switch (severity) {
    case Severity::Hint:
        return "[Hint]   ";
    case Severity::Warning:
        return "[Warning]   ";
    case Severity::Error:
        return "[Error]   ";
    case Severity::None:
        break;
    }
    return "";
}

template <class T>
bool Holds(const std::vector<T*>& list, const T* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

}  // namespace

std::string FormatDiagnosticText(const std::string& format, const std::vector<std::string>& arguments)
{
    std::string result;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            result += c;
            continue;
        }
        const char directive = format[i + 1];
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
            result += c;
        }
    }
    return result;
}

std::string FormatCompileLine(const TErrors& record)
{
    const std::string& text = platform::ui::AppStrings().Get(record.Code);
    std::string body;
    if (record.Module != nullptr && record.Signal == nullptr && record.Object == nullptr) {
        std::vector<std::string> arguments{record.Module->Name};
        if (record.Position >= 0) {
            arguments.push_back(std::to_string(record.Position));
        }
        body = FormatDiagnosticText(text, arguments);
    } else if (record.Module != nullptr && record.Signal == nullptr) {
        // A record about one field of the symbol; the field's signal is not known here.
        body.clear();
    } else if (record.Module == nullptr && record.Signal != nullptr) {
        body = FormatDiagnosticText(text, {record.Signal->Name});
    } else {
        body = text;
    }
    return PrefixOf(SeverityOf(record.Code)) + body;
}

platform::ui::WinColor CompileResultColor(const std::vector<TErrors*>& records)
{
    Severity worst = Severity::None;
    for (const TErrors* record : records) {
        if (record != nullptr) {
            worst = std::max(worst, SeverityOf(record->Code));
        }
    }
    switch (worst) {
    case Severity::Warning:
        return platform::ui::clOlive;
    case Severity::Error:
        return platform::ui::clRed;
    case Severity::None:
    case Severity::Hint:
        break;
    }
    return platform::ui::clBlack;
}

TCompileResultTarget ResolveCompileResultTarget(const TErrors& record, const CProject_T* project)
{
    TCompileResultTarget target;
    if (project == nullptr) {
        return target;
    }
    if (record.Module != nullptr) {
        if (Holds(project->LogicModules, record.Module) || Holds(project->DeviceModules, record.Module)) {
            target.Module = record.Module;
        }
        return target;
    }
    if (record.Signal != nullptr && Holds(project->Signals, record.Signal)) {
        target.Signal = record.Signal;
    }
    return target;
}
