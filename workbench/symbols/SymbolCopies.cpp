// Copies of symbols, fields and parameter values (the clipboard and field insertion use them).

#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/DetailFormHandle.h"

#include <algorithm>

// Takes over these four members and nothing else. Owner and Description still point at what the
// source uses, so code that gives the copy a new home has to redirect them, as the copying code
// below does.
CData_T::CData_T(const CData_T& source)
    : Value(source.Value), Index(source.Index), Owner(source.Owner), Description(source.Description)
{}

// Copies the parameter values but shares the signal. Owner and Section stay those of the source
// until the caller sets them, as CopyFieldSections does.
CIO_T::CIO_T(const CIO_T& source)
    : Owner(source.Owner), Section(source.Section), Pos(source.Pos), IsComment(source.IsComment)
{
    Parameters.reserve(source.Parameters.size());
    for (const CData_T* parameter : source.Parameters) {
        CData_T* copy = nullptr;
        if (parameter != nullptr) {
            copy = new CData_T(*parameter);
            copy->Owner = this;
        }
        // A null entry is copied as null, so value i of the copy still answers to value i of the
        // source.
        Parameters.push_back(copy);
    }
    if (source.Signal != nullptr) {
        Signal = source.Signal;
        // The signal keeps track of the fields that use it, so the new field has to be added as a
        // user of its own.
        Signal->AddUser(this);
    }
}

CLogicModule_T::CLogicModule_T(const CLogicModule_T& source)
    : Project(source.Project),
      Caption(source.Caption),
      ID(source.ID),
      IRUID(source.IRUID),
      ImageID(source.ImageID),
      OwnerDevice(source.OwnerDevice),
      IsComment(source.IsComment)
{
    // Sections lead the copying: a field or parameter that no section covers is not taken over.
    CopyFieldSections(source.InputSections, source.Inputs, InputSections, Inputs);
    CopyFieldSections(source.OutputSections, source.Outputs, OutputSections, Outputs);
    CopyParameterSections(source);
}

void CLogicModule_T::CopyFieldSections(const IOSectionDescription_vector& sourceSections, const IO_vector& sourceFields,
                                       IOSectionDescription_vector& sections, IO_vector& fields)
{
    for (const CIOSectionDescription_T* sourceSection : sourceSections) {
        if (sourceSection == nullptr) {
            continue;
        }
        auto* section = new CIOSectionDescription_T(*sourceSection);
        sections.push_back(section);
        const DataDescription_vector& templates = section->ParameterTemplates;
        // Each field lands at its own position; the places before it stay null.
        const int start = std::max(section->StartPos, 0);
        // The range is cut to the fields the source really has: StartPos 2 and Count 3 with 4
        // source fields gives positions 2 and 3. A negative Count gives an empty range.
        const int end = std::min(start + std::max(section->Count, 0), static_cast<int>(sourceFields.size()));
        // The list only grows here, so a section with lower positions never cuts off fields placed
        // by an earlier one.
        if (static_cast<int>(fields.size()) < end) {
            fields.resize(static_cast<std::size_t>(end), nullptr);
        }
        for (int p = start; p < end; ++p) {
            const CIO_T* sourceField = sourceFields[static_cast<std::size_t>(p)];
            CIO_T*& slot = fields[static_cast<std::size_t>(p)];
            // Where sections overlap, the first one keeps the position; a second copy would
            // overwrite the only pointer to the first.
            if (sourceField == nullptr || slot != nullptr) {
                continue;
            }
            auto* field = new CIO_T(*sourceField);
            // Until these assignments the copy names the source's symbol and section.
            field->Owner = this;
            field->Section = section;
            field->Pos = p;
            // One template serves every value; with several, value i uses template i.
            if (!templates.empty()) {
                // Values beyond the last template use the last one: with 2 templates and 3 values
                // they get templates 0, 1 and 1.
                for (std::size_t i = 0; i < field->Parameters.size(); ++i) {
                    if (field->Parameters[i] != nullptr) {
                        field->Parameters[i]->Description = templates[std::min(i, templates.size() - 1)];
                    }
                }
            }
            slot = field;
        }
    }
}

// Works like CopyFieldSections, except that one description serves its whole range of values.
void CLogicModule_T::CopyParameterSections(const CLogicModule_T& source)
{
    for (const CDataDescription_T* sourceDescription : source.ParameterDescriptions) {
        if (sourceDescription == nullptr) {
            continue;
        }
        auto* description = new CDataDescription_T(*sourceDescription);
        ParameterDescriptions.push_back(description);
        const int start = std::max(description->StartPos, 0);
        const int end = std::min(start + std::max(description->Count, 0), static_cast<int>(source.Parameters.size()));
        if (static_cast<int>(Parameters.size()) < end) {
            Parameters.resize(static_cast<std::size_t>(end), nullptr);
        }
        for (int p = start; p < end; ++p) {
            const CData_T* sourceValue = source.Parameters[static_cast<std::size_t>(p)];
            CData_T*& slot = Parameters[static_cast<std::size_t>(p)];
            if (sourceValue == nullptr || slot != nullptr) {
                continue;
            }
            auto* value = new CData_T(*sourceValue);
            // The value must follow the new description, since the copied pointer still names the
            // source's.
            value->Description = description;
            value->Index = p;
            slot = value;
        }
    }
}
