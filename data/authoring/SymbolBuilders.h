#pragma once

// Short builders for the symbol tables.

#include "data/authoring/SymbolDefinitions.h"

#include <string>
#include <utility>
#include <vector>

namespace qdata::build {

// A fixed section of one field.
inline SectionDef One(int pos, std::string base, int signal, std::vector<ParameterDef> parameters = {})
{
    SectionDef s;
    s.startPos = pos;
    s.baseStr = std::move(base);
    s.signalType = signal;
    s.parameters = std::move(parameters);
    return s;
}

// An expandable section of up to `max` fields. Active type 0 grows the field at the same position
// on the other side with it; 1 (inputs) and 2 (outputs) grow alone.
inline SectionDef Many(int pos, std::string base, int signal, int max, int activeType,
                       std::vector<ParameterDef> parameters = {})
{
    SectionDef s = One(pos, std::move(base), signal, std::move(parameters));
    s.expandable = true;
    s.maxCount = max;
    s.activeType = activeType;
    return s;
}

// Fixed sections at consecutive positions from `first`, one per caption.
inline std::vector<SectionDef> Row(int first, const std::vector<std::string>& captions, int signal)
{
    std::vector<SectionDef> sections;
    for (const std::string& caption : captions) {
        sections.push_back(One(first++, caption, signal));
    }
    return sections;
}

inline std::vector<SectionDef> Join(std::vector<SectionDef> a, const std::vector<SectionDef>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline ParameterDef Param(int type, std::string base, std::string unit, std::string min, std::string max,
                          std::string def, bool canBeNull)
{
    ParameterDef p;
    p.dataType = type;
    p.baseStr = std::move(base);
    p.unit = std::move(unit);
    p.minValue = std::move(min);
    p.maxValue = std::move(max);
    p.defaultValue = std::move(def);
    p.canBeNull = canBeNull;
    return p;
}

// A time in seconds (a number, 0 to 6000 s).
inline ParameterDef Seconds(std::string base, std::string def)
{
    return Param(kNumber, std::move(base), "s", "0", "6000", std::move(def), false);
}

// A level in percent (0 to 100).
inline ParameterDef Percent(std::string base, std::string def, bool canBeNull = false)
{
    return Param(kInteger, std::move(base), "%", "0", "100", std::move(def), canBeNull);
}

inline ParameterDef Whole(std::string base, std::string min, std::string max, std::string def)
{
    return Param(kInteger, std::move(base), "", std::move(min), std::move(max), std::move(def), false);
}

// A command text in the escape notation of serial commands.
inline ParameterDef Command(std::string base, std::string def, bool canBeNull = true)
{
    return Param(kText, std::move(base), "", "", "", std::move(def), canBeNull);
}

inline ParameterDef Expandable(ParameterDef p, int max)
{
    p.expandable = true;
    p.maxCount = max;
    return p;
}

inline ParameterDef At(ParameterDef p, int startPos)
{
    p.startPos = startPos;
    return p;
}

inline SymbolDef Symbol(int id, std::string caption, std::string hint, std::vector<SectionDef> inputs,
                        std::vector<SectionDef> outputs, std::vector<ParameterDef> parameters = {})
{
    SymbolDef s;
    s.id = id;
    s.caption = std::move(caption);
    s.hint = std::move(hint);
    s.inputs = std::move(inputs);
    s.outputs = std::move(outputs);
    s.parameters = std::move(parameters);
    return s;
}

}  // namespace qdata::build
