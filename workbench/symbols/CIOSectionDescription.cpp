/*
 * Sets up, copies and frees a field section together with the parameter templates it owns. Because
 * the templates are raw owning pointers, the copy constructor clones each one, so a section and
 * its copy can be destroyed in either order.
 */
#include "workbench/symbols/CIOSectionDescription.h"

#include "workbench/symbols/CDataDescription.h"

#include <utility>

// Count and SPos are not passed in: a new section starts with one field and index 0.
CIOSectionDescription_T::CIOSectionDescription_T(int startPos, int maxCount, bool isActiveIO, int activeType,
                                                 std::string baseStr, int signalType, bool isInput)
    : StartPos(startPos),
      MaxCount(maxCount),
      IsActiveIO(isActiveIO),
      ActiveType(activeType),
      BaseStr(std::move(baseStr)),
      SignalType(signalType),
      IsInput(isInput)
{}

CIOSectionDescription_T::CIOSectionDescription_T(const CIOSectionDescription_T& source)
    : Count(source.Count),
      StartPos(source.StartPos),
      SPos(source.SPos),
      MaxCount(source.MaxCount),
      IsActiveIO(source.IsActiveIO),
      ActiveType(source.ActiveType),
      BaseStr(source.BaseStr),
      SignalType(source.SignalType),
      IsInput(source.IsInput)
{
    ParameterTemplates.reserve(source.ParameterTemplates.size());
    // A null template is copied as null, which keeps the others at their index.
    for (const CDataDescription_T* templ : source.ParameterTemplates) {
        ParameterTemplates.push_back(templ ? new CDataDescription_T(*templ) : nullptr);
    }
}

CIOSectionDescription_T::~CIOSectionDescription_T()
{
    for (CDataDescription_T* templ : ParameterTemplates) {
        delete templ;
    }
    ParameterTemplates.clear();
}
