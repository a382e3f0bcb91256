// Reading a symbol definition file (".CMX", or ".irc" for infrared devices) into a new symbol.

#include "platform/text/NumberConversion.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/DefinitionLimits.h"

#include <memory>

namespace {

using platform::xml::XmlDocument;

int IntAttrib(const XmlDocument& doc, const char* name)
{
    return platform::text::LenientToInt(doc.GetAttrib(name));
}

bool FlagAttrib(const XmlDocument& doc, const char* name)
{
    return IntAttrib(doc, name) != 0;
}

// A position read from a definition is used to size a list: it must not lie before the entries
// already made (sections ascending, not overlapping) and must stay below the cap.
bool IsUsablePosition(int startPos, std::size_t entriesSoFar)
{
    return startPos >= 0 && startPos < kMaxDefinitionPosition && static_cast<std::size_t>(startPos) >= entriesSoFar;
}

bool IsUsableMaxCount(int maxCount)
{
    return maxCount >= 0 && maxCount <= kMaxDefinitionCount;
}

// The attributes a "Parameter" element shares in both places it appears.
std::unique_ptr<CDataDescription_T> ReadDescription(const XmlDocument& doc)
{
    auto description = std::make_unique<CDataDescription_T>(IntAttrib(doc, "DataType"));
    description->Unit = doc.GetAttrib("Unit");
    description->MaxValue = doc.GetAttrib("MaxValue");
    description->MinValue = doc.GetAttrib("MinValue");
    description->DefaultValue = doc.GetAttrib("DefaultValue");
    description->IsCanBeNull = FlagAttrib(doc, "IsCanBeNull");
    description->BaseStr = doc.GetAttrib("BaseStr");
    description->IsActiveParameter = FlagAttrib(doc, "IsActiveParameter");
    description->MaxCount = IntAttrib(doc, "MaxCount");
    return description;
}

// Reads the "IO" elements of an "Inputs" or "Outputs" element the document has stepped into.
bool LoadSections(XmlDocument& doc, CLogicModule_T& symbol, bool isInput)
{
    IO_vector& fields = isInput ? symbol.Inputs : symbol.Outputs;
    IOSectionDescription_vector& sections = isInput ? symbol.InputSections : symbol.OutputSections;
    int counter = 0;
    while (doc.FindElem("IO")) {
        const int startPos = IntAttrib(doc, "StartPos");
        const int maxCount = IntAttrib(doc, "MaxCount");
        if (!IsUsablePosition(startPos, fields.size()) || !IsUsableMaxCount(maxCount)) {
            return false;
        }
        auto* section =
            new CIOSectionDescription_T(startPos, maxCount, FlagAttrib(doc, "IsActiveIO"), IntAttrib(doc, "ActiveType"),
                                        doc.GetAttrib("BaseStr"), IntAttrib(doc, "SignalType"), isInput);
        section->SPos = counter;
        sections.push_back(section);

        // The field stands at index StartPos; the positions before it hold null.
        auto* field = new CIO_T(&symbol, startPos, section);
        fields.resize(static_cast<std::size_t>(startPos), nullptr);
        fields.push_back(field);

        doc.IntoElem();
        while (doc.FindElem("Parameter")) {
            std::unique_ptr<CDataDescription_T> templ = ReadDescription(doc);
            templ->IsCanBeEdit = FlagAttrib(doc, "IsCanBeEdit");
            if (!IsUsableMaxCount(templ->MaxCount)) {
                return false;
            }
            auto* value = new CData_T(field);
            value->Value = templ->DefaultValue;
            value->Description = templ.get();
            value->Index = static_cast<int>(field->Parameters.size());
            section->ParameterTemplates.push_back(templ.release());
            field->Parameters.push_back(value);
        }
        doc.OutOfElem();
        ++counter;
    }
    return true;
}

// Reads the "Parameter" elements of the "Parameters" element the document has stepped into.
bool LoadParameters(XmlDocument& doc, CLogicModule_T& symbol)
{
    int counter = 0;
    while (doc.FindElem("Parameter")) {
        std::unique_ptr<CDataDescription_T> description = ReadDescription(doc);
        description->StartPos = IntAttrib(doc, "StartPos");
        description->SPos = counter;
        // "IsCanBeEdit" is not read for the symbol's own parameters: they stay editable.
        if (!IsUsablePosition(description->StartPos, symbol.Parameters.size()) ||
            !IsUsableMaxCount(description->MaxCount)) {
            return false;
        }
        auto* value = new CData_T(nullptr);
        value->Value = description->DefaultValue;
        value->Description = description.get();
        value->Index = description->StartPos;
        symbol.Parameters.resize(static_cast<std::size_t>(description->StartPos), nullptr);
        symbol.Parameters.push_back(value);
        symbol.ParameterDescriptions.push_back(description.release());
        ++counter;
    }
    return true;
}

// Reads the definition loaded into `doc` into the freshly made `symbol`.
TReadResult ReadDefinition(XmlDocument& doc, CLogicModule_T& symbol, const std::string& path)
{
    if (!doc.FindElem("Module")) {
        return TReadResult::Failure(TReadResult::TKind::WrongType, path, "no \"Module\"");
    }
    symbol.ID = IntAttrib(doc, "ID");
    symbol.Caption = doc.GetAttrib("Caption");
    symbol.ImageID = IntAttrib(doc, "ImageID");
    symbol.IRUID = doc.GetAttrib("IRUID");

    doc.IntoElem();
    if (!doc.FindElem("IOS")) {
        return TReadResult::Failure(TReadResult::TKind::Broken, path, "no \"IOS\"");
    }
    doc.IntoElem();
    // "Outputs" is looked for after "Inputs" only: written before it, it is not found.
    if (doc.FindElem("Inputs")) {
        doc.IntoElem();
        if (!LoadSections(doc, symbol, true)) {
            return TReadResult::Failure(TReadResult::TKind::Broken, path, "an input section");
        }
        doc.OutOfElem();
    }
    if (doc.FindElem("Outputs")) {
        doc.IntoElem();
        if (!LoadSections(doc, symbol, false)) {
            return TReadResult::Failure(TReadResult::TKind::Broken, path, "an output section");
        }
        doc.OutOfElem();
    }
    doc.OutOfElem();

    // "Parameters" is looked for after "IOS" only.
    if (doc.FindElem("Parameters")) {
        doc.IntoElem();
        if (!LoadParameters(doc, symbol)) {
            return TReadResult::Failure(TReadResult::TKind::Broken, path, "a parameter section");
        }
        doc.OutOfElem();
    }
    return TReadResult::Success(path);
}

}  // namespace

TReadResult CLogicModule_T::LoadDefinition(const std::string& path)
{
    XmlDocument doc;
    if (!doc.Load(path, platform::xml::kMaxDefinitionFileBytes)) {
        return TReadResult::Failure(TReadResult::TKind::WrongType, path, "not an XML document");
    }
    return ReadDefinition(doc, *this, path);
}

TReadResult CLogicModule_T::LoadDefinitionText(const std::string& path, std::string_view text)
{
    XmlDocument doc;
    if (!doc.LoadFromText(text)) {
        return TReadResult::Failure(TReadResult::TKind::WrongType, path, "not an XML document");
    }
    return ReadDefinition(doc, *this, path);
}
