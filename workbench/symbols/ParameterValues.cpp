// Parameter values: the one gate through which a value is checked and stored.

#include "platform/text/NumberConversion.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/EditResultCodes.h"
#include "workbench/symbols/ParameterChecks.h"
#include "workbench/symbols/SymbolOwner.h"

#include <cstdint>
#include <optional>

namespace {

// Compares the text with the limits that are present, converting each side with `convert`
// (bool(const std::string&, T&)). The text is converted only when a limit needs it.
template <class T, class Convert>
int CheckRange(const CDataDescription_T& description, const std::string& text, Convert convert)
{
    // Holds the converted text, so that with both limits present it is converted once and not
    // twice.
    std::optional<T> value;
    const auto converted = [&]() -> bool {
        if (!value) {
            T v{};
            if (!convert(text, v)) {
                return false;
            }
            value = v;
        }
        return true;
    };
    // An empty limit text means there is no limit, and a value equal to a limit passes.
    // ParameterInvalid is also the answer when the limit itself cannot be converted.
    if (!description.MaxValue.empty()) {
        T limit{};
        if (!converted() || !convert(description.MaxValue, limit)) {
            return ParameterInvalid;
        }
        if (*value > limit) {
            return ParameterOutOfRange;
        }
    }
    if (!description.MinValue.empty()) {
        T limit{};
        if (!converted() || !convert(description.MinValue, limit)) {
            return ParameterInvalid;
        }
        if (*value < limit) {
            return ParameterOutOfRange;
        }
    }
    return ParameterStored;
}

bool TextToDouble(const std::string& text, double& value)
{
    return platform::text::TryStrToFloat(text, value);
}

}  // namespace

// Stores the text as well as checking it: on ParameterStored, Value and the caption are already
// new, while with the other results Value is untouched. Without a Description, and for data types
// not listed in the switch, there is no range or format check.
int CData_T::CheckValue(const std::string& text)
{
    // Comes before the other checks, so an empty text on an empty Value is ParameterUnchanged even
    // where empty is not allowed.
    if (text == Value) {
        return ParameterUnchanged;
    }
    if (text.empty()) {
        if (Description != nullptr && !Description->IsCanBeNull) {
            return ParameterEmptyNotAllowed;
        }
        Value.clear();
        // The caption shows the stored value, the empty one too.
        GetCaption();
        return ParameterStored;
    }
    if (Description != nullptr) {
        int result = ParameterStored;
        switch (Description->DataType) {
            case DataFloat:
                result = CheckRange<double>(*Description, text, TextToDouble);
                break;
            case DataInteger:
                result = CheckRange<std::int64_t>(*Description, text, TryTextToInt64);
                break;
            case DataDate:
                // The range first: a date the conversion reads but written in another form still
                // fails the format check afterwards.
                result = CheckRange<std::int32_t>(*Description, text, TryTextToDate);
                // "24/2/5" within the limits converts but gives ParameterBadDate; "24/02/30" with
                // a limit present already fails in CheckRange with ParameterInvalid.
                if (result == ParameterStored && !IsValidDateText(text)) {
                    result = ParameterBadDate;
                }
                break;
            case DataTime:
                result = CheckRange<std::int32_t>(*Description, text, TryTextToTime);
                // "08:15:30" converts, but its seconds fail the format check.
                if (result == ParameterStored && !IsValidTimeText(text)) {
                    result = ParameterBadTime;
                }
                break;
            default:
                break;
        }
        if (result != ParameterStored) {
            return result;
        }
    }
    Value = text;
    GetCaption();
    return ParameterStored;
}

// Sets the default directly, without CheckValue, and leaves the project's modified mark to the
// caller.
void CData_T::ResetToDefault()
{
    Value = Description != nullptr ? Description->DefaultValue : std::string();
    GetCaption();
}

int CLogicModule_T::SetParameterText(CData_T* parameter, const std::string& text)
{
    if (parameter == nullptr) {
        return ParameterUnchanged;
    }
    const std::string unit = parameter->Description != nullptr ? parameter->Description->Unit : std::string();
    return StoreParameterText(parameter, StripTypedUnit(text, unit));
}

// Unlike SetParameterText, takes the text exactly as given, so a value that ends in the unit's
// letters is not shortened.
int CLogicModule_T::RestoreParameterText(CData_T* parameter, const std::string& text)
{
    if (parameter == nullptr) {
        return ParameterUnchanged;
    }
    return StoreParameterText(parameter, text);
}

// Both public ways of setting a text end here, after their null check, as the parameter is used
// without one. A refused or unchanged text neither renews the tree caption nor marks the project
// as modified.
int CLogicModule_T::StoreParameterText(CData_T* parameter, const std::string& text)
{
    const int result = parameter->CheckValue(text);
    if (result == ParameterStored) {
        GetTreeCaption();
        if (Project != nullptr) {
            Project->SetModified(true);
        }
    }
    return result;
}
