// Building and changing documents: attributes, added elements and children, removed
// children. The document text shows the result, so the checks read ToText().
#include "platform/xml/XmlDocument.h"

#include "tests/support/BytesEqual.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::xml::XmlDocument;
using testsupport::BytesEqual;

// Checks edits through the position that FindElem, FindChildElem, IntoElem and OutOfElem move: it
// decides where AddElem, AddChildElem, SetAttrib and RemoveChildElem act, and an edit can move it
// in turn. After the edits ToText is compared byte for byte, so order, line ends and untouched
// parts count as well. Loaded parses the starting text and returns a document that has no current
// element until a search succeeds. It uses EXPECT_TRUE because the ASSERT macros of gtest cannot
// be used in a function that returns a value.
XmlDocument Loaded(const std::string& text)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadFromText(text)) << text;
    return doc;
}

TEST(XmlEdit, SetAttribReplacesInPlaceAndAppendsNew)
{
    XmlDocument doc = Loaded("<E a=\"1\" b=\"2\" c=\"3\"/>\r\n");
    ASSERT_TRUE(doc.FindElem("E"));
    // The calls run in the order b, d, a, c, but the result reads a, b, c, d: a known name keeps
    // its place and only the new d goes to the end.
    EXPECT_TRUE(doc.SetAttrib("b", "x"));
    EXPECT_TRUE(doc.SetAttrib("d", 42));
    EXPECT_TRUE(doc.SetAttrib("a", -7));
    // An empty value does not remove the attribute; it is written as c="".
    EXPECT_TRUE(doc.SetAttrib("c", ""));
    EXPECT_TRUE(BytesEqual("<E a=\"-7\" b=\"x\" c=\"\" d=\"42\"/>\r\n", doc.ToText()));
    EXPECT_EQ(doc.GetAttrib("b"), "x");
}

TEST(XmlEdit, SetChildAttribWorksOnTheChild)
{
    XmlDocument doc = Loaded("<R>\r\n<C k=\"1\"/>\r\n<C k=\"2\"/>\r\n</R>\r\n");
    ASSERT_TRUE(doc.FindElem("R"));
    ASSERT_TRUE(doc.FindChildElem("C"));
    // The second search goes on from the first C, so the edits below hit the child with k="2" and
    // k="1" stays.
    ASSERT_TRUE(doc.FindChildElem("C"));
    EXPECT_TRUE(doc.SetChildAttrib("k", "two"));
    // The largest 32-bit int must come out in full decimal digits.
    EXPECT_TRUE(doc.SetChildAttrib("m", 2147483647));
    EXPECT_EQ(doc.GetChildAttrib("m"), "2147483647");
    EXPECT_TRUE(BytesEqual("<R>\r\n<C k=\"1\"/>\r\n<C k=\"two\" m=\"2147483647\"/>\r\n</R>\r\n", doc.ToText()));
}

TEST(XmlEdit, SetAttribWithoutElementFails)
{
    XmlDocument doc = Loaded("<R><C/></R>");
    // Loading selects nothing: R is there, but both setters fail until FindElem makes it current.
    EXPECT_FALSE(doc.SetAttrib("a", "1"));
    EXPECT_FALSE(doc.SetChildAttrib("a", 1));
    ASSERT_TRUE(doc.FindElem("R"));
    EXPECT_FALSE(doc.SetChildAttrib("a", "1"));  // no child position yet
    // The refused calls left no trace. The input had no line breaks; the output puts each tag on
    // its own line.
    EXPECT_TRUE(BytesEqual("<R>\r\n<C/>\r\n</R>\r\n", doc.ToText()));
}

TEST(XmlEdit, InvalidNamesAreRefusedAndChangeNothing)
{
    // Refused are the empty name, a digit or hyphen at the start, and blanks, line ends, quotes or
    // markup characters after a valid first letter. Each name gets a fresh document, so one
    // wrongly accepted name cannot spoil the check of the next.
    for (const char* name : {"", "1a", "-a", "a b", "a<", "a>", "a/", "a=", "a\"", "a'", "a&b", "a\r\n"}) {
        XmlDocument doc = Loaded("<R><C/></R>");
        ASSERT_TRUE(doc.FindElem("R"));
        ASSERT_TRUE(doc.FindChildElem("C"));
        EXPECT_FALSE(doc.SetAttrib(name, "v")) << name;
        EXPECT_FALSE(doc.SetChildAttrib(name, "v")) << name;
        EXPECT_FALSE(doc.AddChildElem(name)) << name;
        EXPECT_FALSE(doc.AddElem(name)) << name;
        // A refused add must not move either position, so R and C are still selected.
        EXPECT_EQ(doc.GetTagName(), "R");
        EXPECT_EQ(doc.GetChildTagName(), "C");
        EXPECT_TRUE(BytesEqual("<R>\r\n<C/>\r\n</R>\r\n", doc.ToText())) << name;
    }
    // One document takes all the accepted names: each AddElem makes the new element current, and
    // SetAttrib then works on it. Digits and hyphens are fine after the first character, and the
    // lone byte 0xC4 shows that a name need not be valid UTF-8.
    XmlDocument doc;
    for (const char* name : {"a", "_a", "a1", "a-b.c", "ns:a", "\xC4nderung"}) {
        EXPECT_TRUE(doc.AddElem(name)) << name;
        EXPECT_TRUE(doc.SetAttrib(name, "v")) << name;
    }
}

TEST(XmlEdit, AddElemGoesAfterCurrentOrAtTheEnd)
{
    struct Case {
        const char* title;
        const char* after;  // element to stand on before adding, "" for none
        const char* expected;
    };
    const Case cases[] = {
        {"after the first", "a", "<R>\r\n<a/>\r\n<new/>\r\n<c/>\r\n</R>\r\n"},
        {"after the last", "c", "<R>\r\n<a/>\r\n<c/>\r\n<new/>\r\n</R>\r\n"},
        {"no current element: at the end", "", "<R>\r\n<a/>\r\n<c/>\r\n<new/>\r\n</R>\r\n"},
    };
    for (const Case& c : cases) {
        XmlDocument doc = Loaded("<R><a/><c/></R>");
        ASSERT_TRUE(doc.FindElem("R"));
        // Inside R no child is current yet. The row with an empty "after" stays in that state,
        // which sends the new element to the end.
        ASSERT_TRUE(doc.IntoElem());
        if (*c.after != '\0') {
            ASSERT_TRUE(doc.FindElem(c.after));
        }
        ASSERT_TRUE(doc.AddElem("new")) << c.title;
        EXPECT_EQ(doc.GetTagName(), "new") << c.title;
        EXPECT_TRUE(BytesEqual(c.expected, doc.ToText())) << c.title;
        // The new element is current: the search goes on after it.
        EXPECT_EQ(doc.FindElem("c"), std::string(c.after) == "a") << c.title;
    }
}

TEST(XmlEdit, AddElemAfterLastFoundRecord)
{
    // Appending a record to a library: visit all records, then add after the last.
    XmlDocument doc = Loaded("<IR>\r\n<Record ID=\"1\" IRID=\"a\"/>\r\n<Record ID=\"2\" IRID=\"b\"/>\r\n</IR>\r\n");
    ASSERT_TRUE(doc.FindElem("IR"));
    ASSERT_TRUE(doc.IntoElem());
    // Starting at "0" gives the first record of an empty library the ID 1, and keeps std::stoi
    // from throwing on an empty string.
    std::string lastId = "0";
    while (doc.FindElem("Record")) {
        lastId = doc.GetAttrib("ID");
    }
    // The loop ends with a failed search, and the add must still land behind the last Record. Here
    // lastId is "2", so the new ID is 3.
    ASSERT_TRUE(doc.AddElem("Record"));
    ASSERT_TRUE(doc.SetAttrib("ID", std::stoi(lastId) + 1));
    ASSERT_TRUE(doc.SetAttrib("IRID", "c"));
    EXPECT_TRUE(
        BytesEqual("<IR>\r\n<Record ID=\"1\" IRID=\"a\"/>\r\n<Record ID=\"2\" IRID=\"b\"/>\r\n"
                   "<Record ID=\"3\" IRID=\"c\"/>\r\n</IR>\r\n",
                   doc.ToText()));
}

TEST(XmlEdit, AddChildElemGoesAfterChildPositionOrAtTheEnd)
{
    XmlDocument doc = Loaded("<R><a/><c/></R>");
    EXPECT_FALSE(doc.AddChildElem("x"));  // no current element
    ASSERT_TRUE(doc.FindElem("R"));
    ASSERT_TRUE(doc.FindChildElem("a"));
    ASSERT_TRUE(doc.AddChildElem("b"));
    EXPECT_EQ(doc.GetChildTagName(), "b");
    EXPECT_TRUE(doc.FindChildElem("c"));  // the search goes on after the new child
    doc.ResetChildPos();
    // Without a child position the new child goes to the end, behind c.
    ASSERT_TRUE(doc.AddChildElem("z"));
    EXPECT_EQ(doc.GetChildTagName(), "z");
    EXPECT_FALSE(doc.FindChildElem());
    EXPECT_TRUE(BytesEqual("<R>\r\n<a/>\r\n<b/>\r\n<c/>\r\n<z/>\r\n</R>\r\n", doc.ToText()));
}

TEST(XmlEdit, RemoveChildElemLetsTheScanContinue)
{
    // Removing every record with ID 2 in one FindChildElem loop must still visit
    // every record once.
    struct Case {
        const char* title;
        const char* text;
        // Number of Record children in the text before any removal, which is also the number of
        // visits expected.
        int records;
        const char* expected;
    };
    // A removed record takes its subtree with it, and a parent left without children is written as
    // a single empty tag.
    const Case cases[] = {
        {"middle ones", "<IR><Record ID=\"1\"/><Record ID=\"2\"/><Record ID=\"2\"/><Record ID=\"3\"/></IR>", 4,
         "<IR>\r\n<Record ID=\"1\"/>\r\n<Record ID=\"3\"/>\r\n</IR>\r\n"},
        {"first and last", "<IR><Record ID=\"2\"/><Record ID=\"1\"/><Record ID=\"2\"/></IR>", 3,
         "<IR>\r\n<Record ID=\"1\"/>\r\n</IR>\r\n"},
        {"all, with a subtree", "<IR><Record ID=\"2\"><Sub/></Record><Record ID=\"2\"/></IR>", 2, "<IR/>\r\n"},
        {"none", "<IR><Record ID=\"1\"/></IR>", 1, "<IR>\r\n<Record ID=\"1\"/>\r\n</IR>\r\n"},
    };
    for (const Case& c : cases) {
        XmlDocument doc = Loaded(c.text);
        ASSERT_TRUE(doc.FindElem("IR"));
        int visited = 0;
        // This works because a removal steps back to the previous child. In the first row,
        // removing the first "2" returns to "1", the next search finds the second "2", and after
        // that "3": four visits. Stepping forward instead would skip the second "2".
        while (doc.FindChildElem("Record")) {
            ++visited;
            if (doc.GetChildAttrib("ID") == "2") {
                ASSERT_TRUE(doc.RemoveChildElem());
                // Removing a child leaves the parent current, which the next FindChildElem depends
                // on.
                EXPECT_EQ(doc.GetTagName(), "IR");
            }
        }
        EXPECT_EQ(visited, c.records) << c.title;
        EXPECT_TRUE(BytesEqual(c.expected, doc.ToText())) << c.title;
    }
}

TEST(XmlEdit, RemoveChildElemMovesToPreviousChild)
{
    XmlDocument doc = Loaded("<R><a/><b/><c/></R>");
    ASSERT_TRUE(doc.FindElem("R"));
    EXPECT_FALSE(doc.RemoveChildElem());  // no child position
    ASSERT_TRUE(doc.FindChildElem("b"));
    ASSERT_TRUE(doc.RemoveChildElem());
    EXPECT_EQ(doc.GetChildTagName(), "a");
    ASSERT_TRUE(doc.RemoveChildElem());
    EXPECT_EQ(doc.GetChildTagName(), "");  // it was the first: no child position
    EXPECT_FALSE(doc.RemoveChildElem());
    // With no child position the search starts at the first child left, which is c.
    EXPECT_TRUE(doc.FindChildElem());
    EXPECT_EQ(doc.GetChildTagName(), "c");
}

TEST(XmlEdit, BuildingTopDownInANewDocument)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.IsEmpty());
    ASSERT_TRUE(doc.AddElem("Module"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("IOS"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("Inputs"));
    ASSERT_TRUE(doc.IntoElem());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(doc.AddElem("IO"));
        ASSERT_TRUE(doc.SetAttrib("StartPos", i));
        // AddChildElem leaves IO current, so the child's attribute can be set without going into
        // IO, and the next AddElem puts the second IO beside the first.
        ASSERT_TRUE(doc.AddChildElem("Parameter"));
        ASSERT_TRUE(doc.SetChildAttrib("DefaultValue", i == 0 ? "Power" : "Mute"));
    }
    // Three steps out match the three IntoElem calls and end on Module. The fourth fails at the
    // top level and leaves the position where it is.
    ASSERT_TRUE(doc.OutOfElem());
    ASSERT_TRUE(doc.OutOfElem());
    ASSERT_TRUE(doc.OutOfElem());
    EXPECT_FALSE(doc.OutOfElem());
    EXPECT_EQ(doc.GetTagName(), "Module");
    EXPECT_FALSE(doc.IsEmpty());
    // A document that was never loaded writes the declaration line by itself.
    EXPECT_TRUE(
        BytesEqual("<?xml version=\"1.0\"?>\r\n<Module>\r\n<IOS>\r\n<Inputs>\r\n"
                   "<IO StartPos=\"0\">\r\n<Parameter DefaultValue=\"Power\"/>\r\n</IO>\r\n"
                   "<IO StartPos=\"1\">\r\n<Parameter DefaultValue=\"Mute\"/>\r\n</IO>\r\n"
                   "</Inputs>\r\n</IOS>\r\n</Module>\r\n",
                   doc.ToText()));
}

TEST(XmlEdit, ClearEmptiesButKeepsDeclarationSetting)
{
    XmlDocument doc = Loaded("<R a=\"1\"/>");
    ASSERT_TRUE(doc.FindElem("R"));
    // The saved position refers to an element that Clear removes, so restoring it later has to
    // fail.
    doc.SavePos("p");
    doc.Clear();
    EXPECT_TRUE(doc.IsEmpty());
    // The loaded text had no declaration and Clear keeps it so, which is why ToText gives nothing
    // at all, unlike a new document.
    EXPECT_FALSE(doc.HasDeclaration());
    EXPECT_EQ(doc.ToText(), "");
    EXPECT_EQ(doc.GetTagName(), "");
    EXPECT_FALSE(doc.RestorePos("p"));
    EXPECT_FALSE(doc.FindElem());
}

}  // namespace
