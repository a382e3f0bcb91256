// The indented layout: declaration line, four spaces per level, " />" on elements
// without children, CR LF line ends, five entities and hex references for bytes
// below 0x20; values read back through the parser come out as they went in.
#include "platform/xml/XmlIndentedWriter.h"
#include "platform/xml/XmlReader.h"

#include "tests/support/BytesEqual.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::xml::EscapeIndentedValue;
using platform::xml::ParseXmlText;
using platform::xml::WriteIndentedXmlText;
using platform::xml::XmlElement;
using testsupport::BytesEqual;

// Builds element trees by hand, writes them with WriteIndentedXmlText and compares the bytes, and
// in one test parses them back with ParseXmlText. In both directions the outermost XmlElement is a
// nameless holder whose children are the top-level elements. AddChild gives the parent ownership
// and returns a plain pointer, which stays valid while siblings are added because each child has
// its own heap allocation.
XmlElement* AddChild(XmlElement& parent, const std::string& name)
{
    parent.children.push_back(std::make_unique<XmlElement>());
    parent.children.back()->name = name;
    return parent.children.back().get();
}

TEST(XmlIndentedWriter, NestedDocumentGolden)
{
    XmlElement document;
    XmlElement* root = AddChild(document, "Root");
    root->SetAttribute("Version", "1");
    root->SetAttribute("Name", "");
    XmlElement* page = AddChild(*root, "Object");
    page->SetAttribute("Type", "DFCForm");
    XmlElement* control = AddChild(*page, "Control");
    control->SetAttribute("Text", "A & B");
    AddChild(*control, "Style")->SetAttribute("IsVertical", "False");
    // Added to the root after the deeper levels are done, so the indentation has to fall back from
    // twelve spaces to four.
    AddChild(*root, "Empty");

    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"
        "<Root Version=\"1\" Name=\"\">\r\n"
        "    <Object Type=\"DFCForm\">\r\n"
        "        <Control Text=\"A &amp; B\">\r\n"
        "            <Style IsVertical=\"False\" />\r\n"
        "        </Control>\r\n"
        "    </Object>\r\n"
        "    <Empty />\r\n"
        "</Root>\r\n";
    EXPECT_TRUE(BytesEqual(WriteIndentedXmlText(document), expected));
}

TEST(XmlIndentedWriter, EscapesTable)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // The rows mark the limits of escaping: 0x1F becomes a reference while the blank, 0x20, stays,
    // and so do 0x7F and bytes above it. References have two hex digits, so a tab gives &#x09;.
    // The explicit length 3 takes exactly the three control bytes.
    const Case cases[] = {
        {"&<>\"'", "&amp;&lt;&gt;&quot;&apos;"},
        {"A\r\nB", "A&#x0D;&#x0A;B"},
        {std::string("\x01\t\x1F", 3), "&#x01;&#x09;&#x1F;"},
        {" ~\x7F", " ~\x7F"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(BytesEqual(EscapeIndentedValue(c.in), c.out)) << c.in;
    }
}

TEST(XmlIndentedWriter, ControlBytesReadBackUnchanged)
{
    XmlElement document;
    XmlElement* root = AddChild(document, "Control");
    const std::string text = "A\r\nB\t<&>\"'\xE4\xB8\xAD";
    root->SetAttribute("Text", text);
    const std::string bytes = WriteIndentedXmlText(document);
    // Searching from the attribute to the line end also covers the " />" of an element without
    // children.
    EXPECT_NE(bytes.find("Text=\"A&#x0D;&#x0A;B&#x09;&lt;&amp;&gt;&quot;&apos;\xE4\xB8\xAD\" />\r\n"),
              std::string::npos);

    XmlElement parsed;
    std::string declaration;
    ASSERT_TRUE(ParseXmlText(bytes, parsed, declaration));
    // The parser hands the declaration back separately, without its line end, and it does not
    // count as a child.
    EXPECT_EQ(declaration, "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>");
    ASSERT_EQ(parsed.children.size(), 1u);
    const std::string* value = parsed.children[0]->FindAttribute("Text");
    // Must stop the test on null, as the next line dereferences the pointer.
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(BytesEqual(*value, text));
}

TEST(XmlIndentedWriter, NoByteOrderMarkAndOnlyDeclarationWhenEmpty)
{
    XmlElement document;
    // The comparison starts at the first byte, so a byte order mark before the declaration would
    // fail it.
    EXPECT_TRUE(BytesEqual(WriteIndentedXmlText(document),
                           "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"));
}

}  // namespace
