// The exact bytes the writer produces: declaration line, CR LF after every tag, no
// indentation, empty-element tags without a blank before "/>", attributes in the
// order set, exactly five entities, every other byte unchanged.
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlWriter.h"

#include "tests/support/BytesEqual.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::xml::EscapeAttributeValue;
using platform::xml::XmlDocument;
using testsupport::BytesEqual;

// AddElem places an element beside the current one, and IntoElem makes the next one a child.
// CONTROL and the first Node are therefore siblings inside PROJECT, while the second Node and
// Moudle each lie one level deeper.
TEST(XmlWriter, ProjectDocumentGolden)
{
    XmlDocument doc;
    doc.SetDocToDeclaration();
    ASSERT_TRUE(doc.AddElem("PROJECT"));
    ASSERT_TRUE(doc.SetAttrib("File", "TALVERON"));
    ASSERT_TRUE(doc.SetAttrib("SysName", ""));
    // The line break goes into the tag as two raw bytes, so PROJECT's start tag runs over two
    // lines of the file.
    ASSERT_TRUE(doc.SetAttrib("Comment", "first line\r\nsecond line"));
    ASSERT_TRUE(doc.SetAttrib("Dealer", "Tom & Jerry's <\"best\">"));
    ASSERT_TRUE(doc.SetAttrib("FontSize", 9));
    ASSERT_TRUE(doc.SetAttrib("isBold", 1));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("CONTROL"));
    ASSERT_TRUE(doc.SetAttrib("ID", 0));
    ASSERT_TRUE(doc.AddElem("Node"));
    ASSERT_TRUE(doc.SetAttrib("Type", 1));
    ASSERT_TRUE(doc.SetAttrib("Caption", "Group 1"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("Node"));
    ASSERT_TRUE(doc.SetAttrib("Type", 0));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("Moudle"));
    ASSERT_TRUE(doc.SetAttrib("ID", 134));
    ASSERT_TRUE(doc.SetAttrib("Name", "Level\tA"));
    // Three steps lead from Moudle's level back to PROJECT. The text does not depend on them: the
    // next test prints its document from the innermost level and still gets every closing tag.
    ASSERT_TRUE(doc.OutOfElem());
    ASSERT_TRUE(doc.OutOfElem());
    ASSERT_TRUE(doc.OutOfElem());

    const std::string expected =
        "<?xml version=\"1.0\"?>\r\n"
        "<PROJECT File=\"TALVERON\" SysName=\"\" Comment=\"first line\r\nsecond line\" "
        "Dealer=\"Tom &amp; Jerry&apos;s &lt;&quot;best&quot;&gt;\" FontSize=\"9\" isBold=\"1\">\r\n"
        "<CONTROL ID=\"0\"/>\r\n"
        "<Node Type=\"1\" Caption=\"Group 1\">\r\n"
        "<Node Type=\"0\">\r\n"
        "<Moudle ID=\"134\" Name=\"Level\tA\"/>\r\n"
        "</Node>\r\n"
        "</Node>\r\n"
        "</PROJECT>\r\n";
    EXPECT_TRUE(BytesEqual(expected, doc.ToText()));
}

TEST(XmlWriter, InfraredDeviceFileWithoutDeclarationGolden)
{
    XmlDocument doc;
    // A new document has its declaration switched on, as EmptyDocuments shows, so it must be
    // switched off for the text to begin with Module's tag.
    doc.SetDeclaration(false);
    ASSERT_TRUE(doc.AddElem("Module"));
    // The order of the rows is the order of the attributes in the expected text, so moving a row
    // here means moving it there. The values are passed as text and come out as given: "2.0" is
    // not shortened to "2".
    const char* const moduleAttributes[][2] = {{"ID", "4"},
                                               {"IRUID", "202401311200057"},
                                               {"Caption", "Acme[TV-1]"},
                                               {"ImageID", "14"},
                                               {"VER", "2.0"},
                                               {"MFG_NAME", "Acme"},
                                               {"DEVICE", "TV"},
                                               {"MODEL", "TV-1"},
                                               {"FUNC_QTY", "1"},
                                               {"COMMON", "living room\r\nleft wall"},
                                               {"LASTUPDATE", "2024-01-31"}};
    for (const auto& attribute : moduleAttributes) {
        ASSERT_TRUE(doc.SetAttrib(attribute[0], attribute[1]));
    }
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("IOS"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("Inputs"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("IO"));
    // StartPos is set as a number and SignalType as text, and both come out as "0" in quotes; the
    // bytes do not show which overload was used.
    ASSERT_TRUE(doc.SetAttrib("StartPos", 0));
    ASSERT_TRUE(doc.SetAttrib("SignalType", "0"));
    ASSERT_TRUE(doc.SetAttrib("IsActiveIO", "0"));
    ASSERT_TRUE(doc.SetAttrib("ActiveType", "0"));
    // An empty value still counts as an attribute and is written as BaseStr="", not left out.
    ASSERT_TRUE(doc.SetAttrib("BaseStr", ""));
    ASSERT_TRUE(doc.SetAttrib("MaxCount", 0));
    ASSERT_TRUE(doc.SetAttrib("crDate", ""));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("Parameter"));
    const char* const parameterAttributes[][2] = {{"DataType", "2"},
                                                  {"Unit", ""},
                                                  {"MinValue", "None"},
                                                  {"MaxValue", ""},
                                                  {"DefaultValue", "Vol \"+\" & more"},
                                                  {"IsCanBeNull", "0"},
                                                  {"BaseStr", ""},
                                                  {"IsCanBeEdit", "0"}};
    for (const auto& attribute : parameterAttributes) {
        ASSERT_TRUE(doc.SetAttrib(attribute[0], attribute[1]));
    }

    const std::string expected =
        "<Module ID=\"4\" IRUID=\"202401311200057\" Caption=\"Acme[TV-1]\" ImageID=\"14\" VER=\"2.0\" "
        "MFG_NAME=\"Acme\" DEVICE=\"TV\" MODEL=\"TV-1\" FUNC_QTY=\"1\" COMMON=\"living room\r\nleft wall\" "
        "LASTUPDATE=\"2024-01-31\">\r\n"
        "<IOS>\r\n"
        "<Inputs>\r\n"
        "<IO StartPos=\"0\" SignalType=\"0\" IsActiveIO=\"0\" ActiveType=\"0\" BaseStr=\"\" MaxCount=\"0\" "
        "crDate=\"\">\r\n"
        "<Parameter DataType=\"2\" Unit=\"\" MinValue=\"None\" MaxValue=\"\" "
        "DefaultValue=\"Vol &quot;+&quot; &amp; more\" IsCanBeNull=\"0\" BaseStr=\"\" IsCanBeEdit=\"0\"/>\r\n"
        "</IO>\r\n"
        "</Inputs>\r\n"
        "</IOS>\r\n"
        "</Module>\r\n";
    EXPECT_TRUE(BytesEqual(expected, doc.ToText()));
}

// The declaration is a switch apart from the content: with no elements, the text is either the
// declaration line alone or nothing at all.
TEST(XmlWriter, EmptyDocuments)
{
    XmlDocument withDeclaration;
    EXPECT_TRUE(withDeclaration.HasDeclaration());
    EXPECT_EQ(withDeclaration.ToText(), "<?xml version=\"1.0\"?>\r\n");

    XmlDocument without;
    without.SetDeclaration(false);
    EXPECT_EQ(without.ToText(), "");
    without.SetDeclaration(true);
    EXPECT_EQ(without.ToText(), "<?xml version=\"1.0\"?>\r\n");

    XmlDocument reset;
    // The loaded text has no declaration, and loading takes that over: the switch, on in a new
    // document, is now off. SetDocToDeclaration then does two things, dropping A with its child
    // and turning the switch back on.
    ASSERT_TRUE(reset.LoadFromText("<A><B/></A>"));
    EXPECT_FALSE(reset.HasDeclaration());
    reset.SetDocToDeclaration();
    EXPECT_TRUE(reset.IsEmpty());
    EXPECT_EQ(reset.ToText(), "<?xml version=\"1.0\"?>\r\n");
}

// Escaping works byte by byte without looking at what the text means. "&amp;" becomes "&amp;amp;"
// because its ampersand is escaped like any other, so a value escaped beforehand would be escaped
// twice. The single byte E4 and the pair C3 A4 both pass unchanged, whatever encoding they belong
// to.
TEST(XmlWriter, EscapesExactlyFiveCharacters)
{
    struct Case {
        std::string value;
        std::string written;
    };
    // The strings are built from plain literals, which end at the first zero byte, so a case
    // containing one would need an explicit length. The blanks between the hex escapes also keep a
    // following digit or letter from being read as part of the escape.
    const Case cases[] = {
        {"<", "&lt;"},
        {"&", "&amp;"},
        {">", "&gt;"},
        {"'", "&apos;"},
        {"\"", "&quot;"},
        {"&amp;", "&amp;amp;"},
        {"a\r\nb\rc\nd\te", "a\r\nb\rc\nd\te"},
        {"\xE4\xF6\xFC \xC3\xA4 \x01 \x7F", "\xE4\xF6\xFC \xC3\xA4 \x01 \x7F"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(BytesEqual(c.written, EscapeAttributeValue(c.value)));
    }
}

}  // namespace
