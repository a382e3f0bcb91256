#pragma once

#include "workbench/symbols/SymbolLists.h"

#include <string>

// One section of inputs or of outputs, as the symbol's definition declares it (one "IO" element).
// The section occupies the positions StartPos .. StartPos + Count - 1 of its symbol's Inputs or
// Outputs. It owns its parameter templates.
class CIOSectionDescription_T {
public:
    CIOSectionDescription_T(int startPos, int maxCount, bool isActiveIO, int activeType, std::string baseStr,
                            int signalType, bool isInput);
    // Copies every field and deep-copies the templates.
    CIOSectionDescription_T(const CIOSectionDescription_T& source);
    CIOSectionDescription_T& operator=(const CIOSectionDescription_T&) = delete;
    virtual ~CIOSectionDescription_T();

    int Count = 1;        // fields the section holds now
    int StartPos;         // position of the section's first field
    int SPos = 0;         // the section's index within InputSections / OutputSections
    int MaxCount;         // most fields the section may hold
    bool IsActiveIO;      // expandable: fields may be inserted and removed, and are numbered in captions
    int ActiveType;       // how an expandable section grows together with its partner on the other side
    std::string BaseStr;  // caption stem of the section's fields
    int SignalType;       // SignalTypeCode of the section's fields
    bool IsInput;
    DataDescription_vector ParameterTemplates;  // owned
};
