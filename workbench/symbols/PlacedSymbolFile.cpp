// A placed symbol in the project file: the element "Moudle" that holds what differs from the
// symbol's definition.

#include "platform/text/NumberConversion.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/DetailFormHandle.h"
#include "workbench/symbols/DetailFormPlacement.h"
#include "workbench/symbols/PositionLists.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlOutput;

int IntAttrib(const XmlDocument& doc, const char* name)
{
    return platform::text::LenientToInt(doc.GetAttrib(name));
}

std::string ValueAttribName(std::size_t index)
{
    return "Value" + std::to_string(index);
}

// How many members to add to a group of `count` members so that it holds `savedCount`, at most
// `maxCount`: 0 when it holds that many already. Counts from the file may be anything an int holds.
int GrowthTowards(int savedCount, int count, int maxCount)
{
    const std::int64_t wanted = std::min<std::int64_t>(savedCount, maxCount) - static_cast<std::int64_t>(count);
    return wanted > 0 ? static_cast<int>(wanted) : 0;
}

// One "Section" child per section: its Count, StartPos and SPos.
void WriteSectionCount(XmlOutput& doc, int count, int startPos, int sPos)
{
    doc.AddElem("Section");
    doc.SetAttrib("Count", count);
    doc.SetAttrib("StartPos", startPos);
    doc.SetAttrib("SPos", sPos);
}

// The expandable sections of one side, inside the element `side` ("Input" or "Output").
void WriteFieldSections(XmlOutput& doc, const char* side, const IOSectionDescription_vector& sections)
{
    doc.AddElem(side);
    doc.IntoElem();
    for (const CIOSectionDescription_T* section : sections) {
        if (section != nullptr && section->IsActiveIO) {
            WriteSectionCount(doc, section->Count, section->StartPos, section->SPos);
        }
    }
    doc.OutOfElem();
}

// A kept "IO" element as read, at its position now.
void WriteKeptField(XmlOutput& doc, const CLogicModule_T::TKeptField& kept)
{
    doc.AddElem(kept.Element->name);
    for (const platform::xml::XmlAttribute& attribute : kept.Element->attributes) {
        if (attribute.name == "Pos") {
            doc.SetAttrib("Pos", kept.Pos);
        } else {
            doc.SetAttrib(attribute.name, attribute.value);
        }
    }
}

// One "IO" per field that is bound or carries parameters, in position order, inside `side`; the
// kept elements of that side go in between by their positions (behind the fields of their own
// position, which a file never holds twice).
void WriteFields(XmlOutput& doc, const char* side, const IO_vector& fields,
                 const std::vector<CLogicModule_T::TKeptField>& kept, bool input)
{
    doc.AddElem(side);
    doc.IntoElem();
    std::vector<const CLogicModule_T::TKeptField*> waiting;
    for (const CLogicModule_T::TKeptField& field : kept) {
        if (field.IsInput == input && field.Element != nullptr) {
            waiting.push_back(&field);
        }
    }
    std::stable_sort(waiting.begin(), waiting.end(), [](const auto* a, const auto* b) { return a->Pos < b->Pos; });
    auto next = waiting.begin();
    for (const CIO_T* field : fields) {
        if (field == nullptr || (field->Signal == nullptr && field->Parameters.empty())) {
            continue;
        }
        for (; next != waiting.end() && (*next)->Pos < field->Pos; ++next) {
            WriteKeptField(doc, **next);
        }
        doc.AddElem("IO");
        doc.SetAttrib("Comment", field->IsComment ? 1 : 0);
        doc.SetAttrib("Pos", field->Pos);
        doc.SetAttrib("ParamCount", static_cast<int>(field->Parameters.size()));
        if (field->Signal != nullptr) {
            doc.SetAttrib("Signal", field->Signal->Name);
        }
        for (std::size_t i = 0; i < field->Parameters.size(); ++i) {
            const CData_T* parameter = field->Parameters[i];
            doc.SetAttrib(ValueAttribName(i),
                          parameter != nullptr ? std::string_view(parameter->Value) : std::string_view());
        }
    }
    for (; next != waiting.end(); ++next) {
        WriteKeptField(doc, **next);
    }
    doc.OutOfElem();
}

}  // namespace

void CLogicModule_T::SaveToProject(XmlOutput& doc) const
{
    const auto* placement = dynamic_cast<const TDetailFormPlacement*>(DetailForm.get());
    const bool visible = placement != nullptr && placement->IsShowing();

    doc.AddElem("Moudle");
    doc.SetAttrib("ID", ID);
    doc.SetAttrib("IsComment", IsComment ? 1 : 0);
    doc.SetAttrib("Name", Name);
    doc.SetAttrib("IRUID", IRUID);
    doc.SetAttrib("Visible", visible ? 1 : 0);
    if (visible) {
        const TDetailFormBounds bounds = placement->SavedBounds();
        doc.SetAttrib("top", bounds.Top);
        doc.SetAttrib("left", bounds.Left);
        doc.SetAttrib("width", bounds.Width);
        doc.SetAttrib("Height", bounds.Height);
    }
    doc.IntoElem();

    doc.AddElem("Sections");
    doc.IntoElem();
    WriteFieldSections(doc, "Input", InputSections);
    WriteFieldSections(doc, "Output", OutputSections);
    doc.AddElem("Parameter");
    doc.IntoElem();
    for (const CDataDescription_T* description : ParameterDescriptions) {
        if (description != nullptr) {
            WriteSectionCount(doc, description->Count, description->StartPos, description->SPos);
        }
    }
    doc.OutOfElem();
    doc.OutOfElem();

    doc.AddElem("IOS");
    doc.IntoElem();
    WriteFields(doc, "Input", Inputs, m_KeptFields, true);
    WriteFields(doc, "Output", Outputs, m_KeptFields, false);
    doc.OutOfElem();

    // An empty symbol parameter is left out, so it comes back with its definition default.
    doc.AddElem("Parameter");
    doc.IntoElem();
    for (const CData_T* parameter : Parameters) {
        if (parameter != nullptr && !parameter->Value.empty()) {
            doc.AddElem("Parameter");
            doc.SetAttrib("Value", parameter->Value);
            doc.SetAttrib("Pos", parameter->Index);
        }
    }
    doc.OutOfElem();

    doc.OutOfElem();
}

bool CLogicModule_T::LoadFromProject(XmlDocument& doc)
{
    // Both flags are checked before anything changes, so a refused symbol is left as it was made.
    int isComment = 0;
    int visible = 0;
    if (!platform::text::TryStrToInt(doc.GetAttrib("IsComment"), isComment) ||
        !platform::text::TryStrToInt(doc.GetAttrib("Visible"), visible)) {
        return false;
    }
    IsComment = isComment != 0;
    Name = doc.GetAttrib("Name");
    IRUID = doc.GetAttrib("IRUID");

    if (visible != 0 && CreateDetailForm()) {
        if (auto* placement = dynamic_cast<TDetailFormPlacement*>(DetailForm.get())) {
            TDetailFormBounds bounds;
            bounds.Width = IntAttrib(doc, "width");
            bounds.Height = IntAttrib(doc, "Height");
            bounds.Top = IntAttrib(doc, "top");
            bounds.Left = IntAttrib(doc, "left");
            placement->ApplySavedBounds(bounds);
        }
    }

    doc.IntoElem();
    if (!doc.FindElem("Sections")) {
        // A symbol saved without its sections keeps only the attributes.
        doc.OutOfElem();
        return true;
    }

    doc.IntoElem();
    if (doc.FindElem("Input")) {
        doc.IntoElem();
        while (doc.FindElem("Section")) {
            RestoreFieldSectionCount(EntryAt(InputSections, IntAttrib(doc, "SPos")), IntAttrib(doc, "Count"));
        }
        doc.OutOfElem();
    }
    // After the inputs, which may have grown their output partners along with them, every
    // expandable output section comes back to its saved size, whatever its ActiveType.
    if (doc.FindElem("Output")) {
        doc.IntoElem();
        while (doc.FindElem("Section")) {
            RestoreFieldSectionCount(EntryAt(OutputSections, IntAttrib(doc, "SPos")), IntAttrib(doc, "Count"));
        }
        doc.OutOfElem();
    }
    if (doc.FindElem("Parameter")) {
        doc.IntoElem();
        while (doc.FindElem("Section")) {
            RestoreParameterSectionCount(EntryAt(ParameterDescriptions, IntAttrib(doc, "SPos")),
                                         IntAttrib(doc, "Count"));
        }
        doc.OutOfElem();
    }
    doc.OutOfElem();

    if (doc.FindElem("IOS")) {
        doc.IntoElem();
        if (doc.FindElem("Input")) {
            doc.IntoElem();
            while (doc.FindElem("IO")) {
                RestoreOrKeepField(true, IntAttrib(doc, "Pos"), doc);
            }
            doc.OutOfElem();
        }
        if (doc.FindElem("Output")) {
            doc.IntoElem();
            while (doc.FindElem("IO")) {
                RestoreOrKeepField(false, IntAttrib(doc, "Pos"), doc);
            }
            doc.OutOfElem();
        }
        doc.OutOfElem();
    }

    if (doc.FindElem("Parameter")) {
        doc.IntoElem();
        while (doc.FindElem("Parameter")) {
            RestoreParameterText(EntryAt(Parameters, IntAttrib(doc, "Pos")), doc.GetAttrib("Value"));
        }
        doc.OutOfElem();
    }

    doc.OutOfElem();
    return true;
}

void CLogicModule_T::RestoreFieldSectionCount(CIOSectionDescription_T* section, int savedCount)
{
    // Only expandable sections change size; a section never shrinks on load.
    if (section == nullptr || !section->IsActiveIO) {
        return;
    }
    IO_vector& fields = section->IsInput ? Inputs : Outputs;
    CIO_T* first = EntryAt(fields, section->StartPos);
    if (first == nullptr || first->Section != section) {
        return;
    }
    int n = GrowthTowards(savedCount, section->Count, section->MaxCount);
    // A partner section that grows along (ActiveType 0) is held to its own limit as well.
    if (section->ActiveType == 0) {
        const CIO_T* partner = EntryAt(section->IsInput ? Outputs : Inputs, first->Pos);
        if (partner != nullptr && partner->Section != nullptr && partner->Section->IsActiveIO) {
            n = std::min(n, std::max(0, partner->Section->MaxCount - partner->Section->Count));
        }
    }
    if (n <= 0) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        InsertFieldCopy(first);
    }
    section->Count += n;
    AfterFieldsInserted(first, n);
}

void CLogicModule_T::RestoreParameterSectionCount(CDataDescription_T* description, int savedCount)
{
    if (description == nullptr || !description->IsActiveParameter) {
        return;
    }
    CData_T* first = EntryAt(Parameters, description->StartPos);
    if (first == nullptr || first->Description != description) {
        return;
    }
    const int n = GrowthTowards(savedCount, description->Count, description->MaxCount);
    if (n <= 0) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        InsertParameterCopy(first);
    }
    description->Count += n;
    AfterParametersInserted(first, n);
}

std::string CLogicModule_T::TKeptField::SignalName() const
{
    const std::string* signal = Element != nullptr ? Element->FindAttribute("Signal") : nullptr;
    return signal != nullptr ? *signal : std::string();
}

std::string* CLogicModule_T::TKeptField::SignalText() const
{
    if (Element == nullptr) {
        return nullptr;
    }
    for (platform::xml::XmlAttribute& attribute : Element->attributes) {
        if (attribute.name == "Signal") {
            return &attribute.value;
        }
    }
    return nullptr;
}

std::string CLogicModule_T::TKeptField::FirstValue() const
{
    const std::string* value = Element != nullptr ? Element->FindAttribute(ValueAttribName(0)) : nullptr;
    return value != nullptr ? *value : std::string();
}

void CLogicModule_T::RestoreOrKeepField(bool input, int pos, const XmlDocument& doc)
{
    if (CIO_T* field = EntryAt(input ? Inputs : Outputs, pos)) {
        RestoreField(field, doc);
        return;
    }
    // No field at that position (the definition has fewer): the element stays as read.
    m_KeptFields.push_back({input, pos, doc.CopyCurrentElem(), false});
}

void CLogicModule_T::MoveKeptFields(bool input, int p, int d)
{
    for (TKeptField& kept : m_KeptFields) {
        if (kept.IsInput == input && kept.Pos > p) {
            kept.Pos += d;
        }
    }
}

void CLogicModule_T::RestoreField(CIO_T* field, const XmlDocument& doc)
{
    if (field == nullptr) {
        return;
    }
    // A name the binding refuses leaves the field unbound; an absent one does nothing.
    ConnectSignal(field, doc.GetAttrib("Signal"), true);
    if (IntAttrib(doc, "Comment") == 1) {
        field->SetCommentOut(true);
    }

    // A field whose values share one expandable description grows to the saved number of values,
    // at most its MaxCount.
    const int paramCount = IntAttrib(doc, "ParamCount");
    CData_T* first = field->Parameters.empty() ? nullptr : field->Parameters.front();
    if (paramCount > 1 && first != nullptr && first->Description != nullptr && first->Description->IsActiveParameter) {
        const int n =
            GrowthTowards(paramCount, static_cast<int>(field->Parameters.size()), first->Description->MaxCount);
        for (int i = 0; i < n; ++i) {
            InsertParameterCopy(first);
        }
        AfterParametersInserted(first, 0);
    }

    // Values come back as they were saved; one the checks refuse leaves the default.
    for (std::size_t i = 0; i < field->Parameters.size(); ++i) {
        RestoreParameterText(field->Parameters[i], doc.GetAttrib(ValueAttribName(i)));
    }
}
