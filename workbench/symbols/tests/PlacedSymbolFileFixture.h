#pragma once

// Saving placed symbols into a small parent element and reading them back, with the definitions
// the project-file tests share.

#include "platform/xml/XmlDocument.h"
#include "tests/support/MessageBoxScript.h"
#include "workbench/symbols/EditResultCodes.h"
#include "workbench/symbols/tests/SymbolTestFixture.h"

#include <string>

namespace symboltest {

// A mixer: an expandable input section whose fields carry an integer parameter (0 to 100, empty
// allowed), a fixed digital output, an expandable analog output section behind it (ActiveType 1),
// and two symbol parameter sections, the second expandable.
inline constexpr const char* kMixerDefinition =
    "<?xml version=\"1.0\"?>\r\n"
    "<Module ID=\"40\" Caption=\"MIX\" ImageID=\"3\">\r\n"
    "<IOS>\r\n"
    "<Inputs>\r\n"
    "<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\" IsActiveIO=\"1\" ActiveType=\"1\" MaxCount=\"8\">\r\n"
    "<Parameter DataType=\"1\" BaseStr=\"Delay\" DefaultValue=\"5\" MinValue=\"0\" MaxValue=\"100\" "
    "IsCanBeNull=\"1\" IsCanBeEdit=\"1\"/>\r\n"
    "</IO>\r\n"
    "</Inputs>\r\n"
    "<Outputs>\r\n"
    "<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\" IsActiveIO=\"0\" MaxCount=\"1\"/>\r\n"
    "<IO StartPos=\"1\" BaseStr=\"Aux\" SignalType=\"1\" IsActiveIO=\"1\" ActiveType=\"1\" MaxCount=\"4\"/>\r\n"
    "</Outputs>\r\n"
    "</IOS>\r\n"
    "<Parameters>\r\n"
    "<Parameter DataType=\"2\" BaseStr=\"Label\" DefaultValue=\"lamp\" IsCanBeNull=\"1\" StartPos=\"0\"/>\r\n"
    "<Parameter DataType=\"0\" BaseStr=\"Level\" DefaultValue=\"1.5\" MinValue=\"0\" MaxValue=\"10\" "
    "IsCanBeNull=\"1\" StartPos=\"1\" IsActiveParameter=\"1\" MaxCount=\"4\"/>\r\n"
    "</Parameters>\r\n"
    "</Module>\r\n";

// The mixer after editing: inputs grown to 3 (the first and third bound, the third's value
// emptied), the fixed output bound and commented out, the expandable output section grown to 2
// (the first unbound and so left out, the second bound), the second parameter section grown to 2.
inline constexpr const char* kEditedMixerMoudle =
    "<Moudle ID=\"40\" IsComment=\"0\" Name=\"mix &amp; &quot;match&quot;\" IRUID=\"\" Visible=\"0\">\r\n"
    "<Sections>\r\n"
    "<Input>\r\n"
    "<Section Count=\"3\" StartPos=\"0\" SPos=\"0\"/>\r\n"
    "</Input>\r\n"
    "<Output>\r\n"
    "<Section Count=\"2\" StartPos=\"1\" SPos=\"1\"/>\r\n"
    "</Output>\r\n"
    "<Parameter>\r\n"
    "<Section Count=\"1\" StartPos=\"0\" SPos=\"0\"/>\r\n"
    "<Section Count=\"2\" StartPos=\"1\" SPos=\"1\"/>\r\n"
    "</Parameter>\r\n"
    "</Sections>\r\n"
    "<IOS>\r\n"
    "<Input>\r\n"
    "<IO Comment=\"0\" Pos=\"0\" ParamCount=\"1\" Signal=\"start\" Value0=\"5\"/>\r\n"
    "<IO Comment=\"0\" Pos=\"1\" ParamCount=\"1\" Value0=\"12\"/>\r\n"
    "<IO Comment=\"0\" Pos=\"2\" ParamCount=\"1\" Signal=\"stop\" Value0=\"\"/>\r\n"
    "</Input>\r\n"
    "<Output>\r\n"
    "<IO Comment=\"1\" Pos=\"0\" ParamCount=\"0\" Signal=\"done\"/>\r\n"
    "<IO Comment=\"0\" Pos=\"2\" ParamCount=\"0\" Signal=\"lvl\"/>\r\n"
    "</Output>\r\n"
    "</IOS>\r\n"
    "<Parameter>\r\n"
    "<Parameter Value=\"hall\" Pos=\"0\"/>\r\n"
    "<Parameter Value=\"1.5\" Pos=\"1\"/>\r\n"
    "<Parameter Value=\"7\" Pos=\"2\"/>\r\n"
    "</Parameter>\r\n"
    "</Moudle>\r\n";

// The document a project file holds around one placed symbol: a program-tree "Node" of type 0.
inline std::string NodeText(const std::string& moudle)
{
    return "<?xml version=\"1.0\"?>\r\n<Node Type=\"0\">\r\n" + moudle + "</Node>\r\n";
}

class PlacedSymbolFileTest : public SymbolTest {
protected:
    // The symbol's "Moudle" written inside a "Node", as the project writes program symbols.
    std::string SaveInNode(const CLogicModule_T& symbol)
    {
        platform::xml::XmlDocument doc;
        doc.SetDocToDeclaration();
        doc.AddElem("Node");
        doc.SetAttrib("Type", 0);
        doc.IntoElem();
        symbol.SaveToProject(doc);
        EXPECT_EQ(doc.GetTagName(), "Moudle") << "the new element is current after saving";
        doc.OutOfElem();
        return doc.ToText();
    }

    // Reads the first "Moudle" of the first "Node" of the text into the symbol.
    bool LoadFromNode(CLogicModule_T& symbol, const std::string& text)
    {
        platform::xml::XmlDocument doc;
        EXPECT_TRUE(doc.LoadFromText(text)) << text;
        EXPECT_TRUE(doc.FindElem("Node"));
        doc.IntoElem();
        EXPECT_TRUE(doc.FindElem("Moudle"));
        const bool result = symbol.LoadFromProject(doc);
        EXPECT_EQ(doc.GetTagName(), "Moudle") << "the element is current again after loading";
        return result;
    }

    // Any message box fails the test: the model restores without asking or telling.
    testsupport::MessageBoxScript boxes;
};

}  // namespace symboltest
