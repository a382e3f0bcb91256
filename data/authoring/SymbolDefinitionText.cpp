/*
 * Turns one symbol table entry into the path and the XML bytes of its definition file.
 * DefinitionText walks the entry from the outside in and passes its sections to WriteSections,
 * which passes their template parameters to WriteParameter. They share one XmlDocument whose
 * current position is implicit state, so each IntoElem needs its OutOfElem before the next sibling
 * is added.
 */
#include "data/authoring/SymbolDefinitions.h"

#include "platform/xml/XmlDocument.h"

namespace qdata {

namespace {

// Attributes land on the child just added. A symbol parameter carries its position; a section's
// template carries its edit flag instead.
void WriteParameter(platform::xml::XmlDocument& doc, const ParameterDef& p, bool symbolParameter)
{
    doc.AddChildElem("Parameter");
    doc.SetChildAttrib("DataType", p.dataType);
    doc.SetChildAttrib("BaseStr", p.baseStr);
    doc.SetChildAttrib("Unit", p.unit);
    doc.SetChildAttrib("MinValue", p.minValue);
    doc.SetChildAttrib("MaxValue", p.maxValue);
    doc.SetChildAttrib("DefaultValue", p.defaultValue);
    doc.SetChildAttrib("IsCanBeNull", p.canBeNull ? 1 : 0);
    if (symbolParameter) {
        doc.SetChildAttrib("StartPos", p.startPos);
    } else {
        doc.SetChildAttrib("IsCanBeEdit", p.canBeEdit ? 1 : 0);
    }
    doc.SetChildAttrib("IsActiveParameter", p.expandable ? 1 : 0);
    doc.SetChildAttrib("MaxCount", p.maxCount);
}

void WriteSections(platform::xml::XmlDocument& doc, const char* name, const std::vector<SectionDef>& sections)
{
    doc.AddChildElem(name);
    doc.IntoElem();
    for (const SectionDef& s : sections) {
        doc.AddChildElem("IO");
        doc.SetChildAttrib("StartPos", s.startPos);
        doc.SetChildAttrib("BaseStr", s.baseStr);
        doc.SetChildAttrib("SignalType", s.signalType);
        doc.SetChildAttrib("IsActiveIO", s.expandable ? 1 : 0);
        doc.SetChildAttrib("ActiveType", s.activeType);
        doc.SetChildAttrib("MaxCount", s.maxCount);
        if (!s.parameters.empty()) {
            doc.IntoElem();
            for (const ParameterDef& p : s.parameters) {
                WriteParameter(doc, p, false);
            }
            doc.OutOfElem();
        }
    }
    doc.OutOfElem();
}

}  // namespace

// A program symbol gets a 3 before its id: id 12 gives "LogicModules/Logic312.CMX", while a device
// symbol with id 12 gives "LogicModules/Logic12.CMX".
std::string DefinitionPath(const SymbolDef& symbol)
{
    return std::string("LogicModules/Logic") + (symbol.program ? "3" : "") + std::to_string(symbol.id) + ".CMX";
}

std::string DefinitionText(const SymbolDef& symbol)
{
    platform::xml::XmlDocument doc;
    doc.SetDocToDeclaration();
    doc.AddElem("Module");
    doc.SetAttrib("ID", symbol.id);
    doc.SetAttrib("Caption", symbol.caption);
    doc.SetAttrib("ImageID", symbol.imageId);
    // IOS is written even when both section lists are empty; Inputs, Outputs and Parameters appear
    // only when they have content.
    doc.AddChildElem("IOS");
    doc.IntoElem();
    if (!symbol.inputs.empty()) {
        WriteSections(doc, "Inputs", symbol.inputs);
    }
    if (!symbol.outputs.empty()) {
        WriteSections(doc, "Outputs", symbol.outputs);
    }
    doc.OutOfElem();
    if (!symbol.parameters.empty()) {
        doc.AddChildElem("Parameters");
        doc.IntoElem();
        for (const ParameterDef& p : symbol.parameters) {
            WriteParameter(doc, p, true);
        }
        doc.OutOfElem();
    }
    return doc.ToText();
}

}  // namespace qdata
