#pragma once

#include "workbench/symbols/SymbolLists.h"

#include <string>

// The description of one parameter: its data type, limits and default. A symbol's own parameter
// descriptions are parameter sections (SPos, Count, StartPos say where their values stand in the
// symbol's Parameters); the templates of an input or output section keep SPos -1.
class CDataDescription_T {
public:
    explicit CDataDescription_T(int dataType);
    CDataDescription_T(const CDataDescription_T& source) = default;
    CDataDescription_T& operator=(const CDataDescription_T& source) = default;
    virtual ~CDataDescription_T();

    int DataType;              // DataTypeCode; any other value is taken without a value check
    std::string BaseStr;       // caption stem
    std::string Unit;          // shown behind the value, removed from typed values
    std::string MaxValue;      // empty: no upper limit
    std::string MinValue;      // empty: no lower limit
    std::string DefaultValue;  // the value a new parameter receives
    bool IsCanBeNull = true;
    bool IsCanBeEdit = true;
    bool IsActiveParameter = false;  // further values of this description may be inserted
    int MaxCount = 0;
    int SPos = -1;
    int Count = 1;
    int StartPos = 0;
};
