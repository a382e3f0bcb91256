// Reading document text: attribute bytes kept exactly (CR LF, entities, 8-bit text),
// round trips byte for byte, and refused texts leaving an empty document.
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlReader.h"

#include "tests/support/BytesEqual.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::xml::kMaxXmlDocumentBytes;
using platform::xml::ProtectCarriageReturnsInAttributes;
using platform::xml::XmlDocument;
using testsupport::BytesEqual;

TEST(XmlReader, RoundTripIsByteIdentical)
{
    const char* const texts[] = {
        // with declaration, CR LF inside an attribute
        "<?xml version=\"1.0\"?>\r\n<PROJECT File=\"TALVERON\" Comment=\"one\r\ntwo\" Dealer=\"a &amp; "
        "&quot;b&quot;\">\r\n"
        "<CONTROL ID=\"0\"/>\r\n<Node Type=\"1\" Caption=\"\">\r\n<Node Type=\"0\">\r\n<Moudle ID=\"5\"/>\r\n"
        "</Node>\r\n</Node>\r\n</PROJECT>\r\n",
        // without declaration, as the infrared device file
        "<Module ID=\"4\" COMMON=\"a\r\n\r\nb\r\n\">\r\n<IOS>\r\n<Inputs>\r\n<IO StartPos=\"0\">\r\n"
        "<Parameter DefaultValue=\"&lt;&amp;&gt;&apos;&quot;\"/>\r\n</IO>\r\n</Inputs>\r\n</IOS>\r\n</Module>\r\n",
        // lone CR, lone LF, tab, blanks at both ends, 8-bit and invalid UTF-8 bytes
        "<?xml version=\"1.0\"?>\r\n<E a=\"x\ry\nz\tw\" b=\"  padded  \" c=\"\xE4\xF6\xFC\xFF\x80\" "
        "d=\"\xC3\xA4\"/>\r\n",
        // 8-bit bytes in names, several top-level elements
        "<\xC4nderung \xE9t\xE9=\"1\"/>\r\n<Second/>\r\n",
        // a declaration of another form is kept as it stands
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<tree/>\r\n",
    };
    for (const char* text : texts) {
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFromText(text)) << text;
        EXPECT_TRUE(BytesEqual(text, doc.ToText()));
    }
}

TEST(XmlReader, AttributeValuesAreDecodedExactly)
{
    struct Case {
        const char* text;
        std::string value;
    };
    const Case cases[] = {
        {"<E a=\"one\r\ntwo\"/>", "one\r\ntwo"},
        {"<E a='one\r\ntwo'/>", "one\r\ntwo"},
        {"<E a=\"\r\n\"/>", "\r\n"},
        {"<E a=\"x\ry\"/>", "x\ry"},
        {"<E a=\"x\ny\"/>", "x\ny"},
        {"<E a=\"&lt;&amp;&gt;&apos;&quot;\"/>", "<&>'\""},
        {"<E a=\"&#65;&#x42;&#13;&#10;\"/>", "AB\r\n"},
        {"<E a='say \"hi\"'/>", "say \"hi\""},
        {"<E a=\"it's\"/>", "it's"},
        {"<E a=\"gt > inside\r\nand more\"/>", "gt > inside\r\nand more"},
        {"<E\r\n  a=\"spread\r\nover\"\r\n/>", "spread\r\nover"},
        {"<E a=\"\xE4\r\n\xFF\"/>", "\xE4\r\n\xFF"},
        {"<E a=\"\"/>", ""},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFromText(c.text)) << c.text;
        ASSERT_TRUE(doc.FindElem("E"));
        EXPECT_TRUE(BytesEqual(c.value, doc.GetAttrib("a"))) << c.text;
    }
}

TEST(XmlReader, CarriageReturnsOutsideAttributeValuesAreLeftAlone)
{
    const std::string text =
        "<?xml version=\"1.0\"?>\r\n<!-- note \"x\r\ny\" -->\r\n<R k=\"1\r\n2\">\r\ntext \"a\r\nb\"\r\n"
        "<![CDATA[ <x a=\"\r\n\"> ]]>\r\n<C v='3\r\n4'/>\r\n</R>\r\n";
    const std::string expected =
        "<?xml version=\"1.0\"?>\r\n<!-- note \"x\r\ny\" -->\r\n<R k=\"1&#13;\n2\">\r\ntext \"a\r\nb\"\r\n"
        "<![CDATA[ <x a=\"\r\n\"> ]]>\r\n<C v='3&#13;\n4'/>\r\n</R>\r\n";
    EXPECT_TRUE(BytesEqual(expected, ProtectCarriageReturnsInAttributes(text)));

    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText(text));
    ASSERT_TRUE(doc.FindElem("R"));
    EXPECT_EQ(doc.GetAttrib("k"), "1\r\n2");
    ASSERT_TRUE(doc.FindChildElem());
    EXPECT_EQ(doc.GetChildTagName(), "C");
    EXPECT_EQ(doc.GetChildAttrib("v"), "3\r\n4");
    EXPECT_FALSE(doc.FindChildElem());
}

// In "<?>" and "<!-->" the start and the end of the markup overlap; the parser looks for the end
// after the start, and so must the step that protects carriage returns in attribute values, or a
// quote inside such markup hides the values that follow (and the printed text no longer reads).
TEST(XmlReader, MarkupWhoseStartAndEndOverlapIsReadAsTheParserReadsIt)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<?><\"?><i/>"));
    const std::string printed = doc.ToText();
    EXPECT_TRUE(BytesEqual("<?><\"?>\r\n<i/>\r\n", printed));
    XmlDocument again;
    ASSERT_TRUE(again.LoadFromText(printed));
    EXPECT_TRUE(BytesEqual(printed, again.ToText()));

    XmlDocument commented;
    ASSERT_TRUE(commented.LoadFromText("<!--><a b=\"--><E c=\"1\r2\"/>"));
    ASSERT_TRUE(commented.FindElem("E"));
    EXPECT_TRUE(BytesEqual("1\r2", commented.GetAttrib("c")));
}

// Other "<!" markup ends at its first '>' to the parser, whatever '[' or quote comes before it:
// the tags after it are counted and protected as the parser reads them, so that an element with
// too many attributes is refused, a carriage return in a value after it is kept, and what is
// printed reads again.
TEST(XmlReader, DeclarationMarkupEndsWhereTheParserEndsIt)
{
    struct Case {
        const char* markup;
    };
    for (const Case c :
         {Case{"<![CD version=\"1.0\"?>"}, Case{"<!DOCTYPE R [<!ENTITY e \"x\">"}, Case{"<!DOCTYPE R SYSTEM \"a>"}}) {
        SCOPED_TRACE(c.markup);
        std::string tooMany = std::string(c.markup) + "\r\n<E";
        for (std::size_t i = 0; i <= platform::xml::kMaxXmlAttributesPerElement; ++i) {
            tooMany += " a" + std::to_string(i) + "=\"v\"";
        }
        tooMany += "/>\r\n";
        XmlDocument refused;
        EXPECT_FALSE(refused.LoadFromText(tooMany));

        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFromText(std::string(c.markup) + "\r\n<E a=\"1\r\n2\"/>\r\n"));
        ASSERT_TRUE(doc.FindElem("E"));
        EXPECT_TRUE(BytesEqual("1\r\n2", doc.GetAttrib("a")));
        const std::string printed = doc.ToText();
        XmlDocument again;
        ASSERT_TRUE(again.LoadFromText(printed));
        EXPECT_TRUE(BytesEqual(printed, again.ToText()));
    }
}

TEST(XmlReader, TextCommentsAndIndentationDoNotHideElements)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<!-- head -->\n<R>\n  text<A n=\"1\"/>\n  <!-- c -->more\n  <B>inner</B>\n</R>\n"));
    EXPECT_FALSE(doc.HasDeclaration());
    ASSERT_TRUE(doc.FindElem("R"));
    ASSERT_TRUE(doc.FindChildElem());
    EXPECT_EQ(doc.GetChildTagName(), "A");
    ASSERT_TRUE(doc.FindChildElem());
    EXPECT_EQ(doc.GetChildTagName(), "B");
    EXPECT_FALSE(doc.FindChildElem());
    // Written back in the file layout; element text is not kept.
    EXPECT_TRUE(BytesEqual("<R>\r\n<A n=\"1\"/>\r\n<B/>\r\n</R>\r\n", doc.ToText()));
}

TEST(XmlReader, RefusedTextGivesEmptyDocument)
{
    const std::string texts[] = {
        "",
        "   \r\n",
        "not xml at all",
        "<?xml version=\"1.0\"?>\r\n",
        "<!-- only a comment -->",
        "<a>",
        "<a></b>",
        "<a b=1/>",
        "<a b=\"1/>",
        std::string("<a/>\0<b/>", 9),
        std::string("<a v=\"x\0y\"/>", 12),
    };
    for (const std::string& text : texts) {
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFromText("<Old a=\"1\"/>"));
        ASSERT_TRUE(doc.FindElem("Old"));
        doc.SavePos("old");
        EXPECT_FALSE(doc.LoadFromText(text)) << text;
        EXPECT_TRUE(doc.IsEmpty()) << text;
        EXPECT_EQ(doc.GetTagName(), "") << text;
        EXPECT_FALSE(doc.FindElem()) << text;
        EXPECT_FALSE(doc.RestorePos("old")) << text;
        EXPECT_TRUE(doc.HasDeclaration()) << text;
        EXPECT_EQ(doc.ToText(), "<?xml version=\"1.0\"?>\r\n") << text;
    }
}

TEST(XmlReader, SuccessfulLoadReplacesDocumentAndResetsPosition)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<?xml version=\"1.0\"?>\r\n<A><B/></A>"));
    ASSERT_TRUE(doc.FindElem("A"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.LoadFromText("<C/>"));
    EXPECT_FALSE(doc.HasDeclaration());
    EXPECT_EQ(doc.GetTagName(), "");
    EXPECT_FALSE(doc.OutOfElem());
    EXPECT_FALSE(doc.FindElem("A"));
    EXPECT_TRUE(doc.FindElem("C"));
}

TEST(XmlReader, TextLongerThanTheLimitIsRefused)
{
    const std::string head = "<R a=\"";
    const std::string tail = "\"/>";
    std::string text = head + std::string(kMaxXmlDocumentBytes - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(text.size(), kMaxXmlDocumentBytes);
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadFromText(text));

    text.insert(head.size(), "y");
    EXPECT_FALSE(doc.LoadFromText(text));
    EXPECT_TRUE(doc.IsEmpty());
}

TEST(XmlReader, DeeplyNestedTextIsRefusedNotCrashing)
{
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += "<a>";
    }
    XmlDocument doc;
    EXPECT_FALSE(doc.LoadFromText(text));
    EXPECT_TRUE(doc.IsEmpty());
}

}  // namespace

namespace {

// A document whose root element has `count` attributes a0="v" a1="v" ...
std::string ManyAttributes(std::size_t count)
{
    std::string text = "<?xml version=\"1.0\"?>\r\n<E";
    for (std::size_t i = 0; i < count; ++i) {
        text += " a" + std::to_string(i) + "=\"v\"";
    }
    return text + "/>\r\n";
}

TEST(XmlReader, ElementWithMoreAttributesThanTheBoundIsRefusedBeforeParsing)
{
    using platform::xml::kMaxXmlAttributesPerElement;
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText(ManyAttributes(kMaxXmlAttributesPerElement)));
    ASSERT_TRUE(doc.FindElem("E"));
    EXPECT_EQ(doc.GetAttrib("a999"), "v");
    EXPECT_FALSE(doc.LoadFromText(ManyAttributes(kMaxXmlAttributesPerElement + 1)));
    EXPECT_TRUE(doc.IsEmpty());

    // The shape that would hold the parser for minutes: 200,000 attributes in about 3 MB. A
    // child element over the bound counts as well; values in single quotes too.
    const std::string huge = ManyAttributes(200000);
    EXPECT_GT(huge.size(), 2u * 1024u * 1024u);
    EXPECT_FALSE(doc.LoadFromText(huge));
    std::string nested = "<R><C";
    for (std::size_t i = 0; i <= kMaxXmlAttributesPerElement; ++i) {
        nested += " b" + std::to_string(i) + "='w'";
    }
    EXPECT_FALSE(doc.LoadFromText(nested + "/></R>"));
    // Quotes inside a value or in text are no attributes.
    EXPECT_TRUE(doc.LoadFromText("<R a=\"" + std::string(3000, '\'') + "\">" + std::string(3000, '"') + "</R>"));
}

}  // namespace
