// Moving through a document: finding at the level and among children, stepping in
// and out, resets. Each case is a small script of moves with the result each move
// must give, then the position it must end at.
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::xml::XmlDocument;

// Every element carries a unique "n" so that a position can be told by its names.
// "Outputs" stands before "Inputs" and "Parameters" after "IOS", as in definitions
// where the later search must not find the earlier element.
const char* const kSample =
    "<?xml version=\"1.0\"?>\r\n"
    "<Module n=\"module\" ID=\"7\">\r\n"
    "<IOS n=\"ios\">\r\n"
    "<Outputs n=\"outputs\">\r\n"
    "<IO n=\"out0\"/>\r\n"
    "</Outputs>\r\n"
    "<Inputs n=\"inputs\">\r\n"
    "<IO n=\"in0\">\r\n"
    "<Parameter n=\"in0p0\"/>\r\n"
    "<Parameter n=\"in0p1\"/>\r\n"
    "</IO>\r\n"
    "<IO n=\"in1\"/>\r\n"
    "</Inputs>\r\n"
    "</IOS>\r\n"
    "<Parameters n=\"parameters\"/>\r\n"
    "</Module>\r\n"
    "<Other n=\"other\"/>\r\n";

// One move and the answer it must give. The name is passed on only for F and C; the other moves
// ignore it, so the cases leave it empty.
struct Step {
    char op;           // F FindElem, C FindChildElem, I IntoElem, O OutOfElem,
                       // R ResetPos, L ResetLevelPos, H ResetChildPos
    std::string name;  // for F and C
    bool expected;     // result of the move (resets always count as true)
};

struct CursorCase {
    // Also becomes the test's name suffix, so it must be unique among the cases and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* title;
    std::vector<Step> steps;
    // Every element of kSample carries a non-empty "n", so an empty string can only mean that
    // there is no current element.
    std::string current;  // "n" of the current element afterwards, "" for none
    std::string child;    // "n" of the current child afterwards, "" for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CursorCase; a failing case is then shown by its title instead of its raw bytes.
void PrintTo(const CursorCase& c, std::ostream* os)
{
    *os << c.title;
}

// Translates a step's letter into the call on the document. Resets have no result to check and
// report true, so their steps must expect true.
bool Apply(XmlDocument& doc, const Step& step)
{
    switch (step.op) {
        case 'F':
            return doc.FindElem(step.name);
        case 'C':
            return doc.FindChildElem(step.name);
        case 'I':
            return doc.IntoElem();
        case 'O':
            return doc.OutOfElem();
        case 'R':
            doc.ResetPos();
            return true;
        case 'L':
            doc.ResetLevelPos();
            return true;
        case 'H':
            doc.ResetChildPos();
            return true;
    }
    // Marks the test as failed whatever the step expected, so a mistyped letter cannot pass by
    // expecting false.
    ADD_FAILURE() << "unknown step " << step.op;
    return false;
}

class XmlCursorMoves : public ::testing::TestWithParam<CursorCase> {};

TEST_P(XmlCursorMoves, EndsAtExpectedPosition)
{
    const CursorCase& c = GetParam();
    XmlDocument doc;
    // Stops here if the sample does not load, since every move afterwards would fail for the wrong
    // reason.
    ASSERT_TRUE(doc.LoadFromText(kSample));
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        // EXPECT lets the script run on after a wrong result, so later steps may fail as a
        // consequence; the lowest step index in the output is the one to look at first.
        EXPECT_EQ(Apply(doc, step), step.expected) << "step " << i << " " << step.op << ":" << step.name;
    }
    // Both positions are checked after each script, so a failed last move is also tested for
    // leaving them where they were.
    EXPECT_EQ(doc.GetAttrib("n"), c.current);
    EXPECT_EQ(doc.GetChildAttrib("n"), c.child);
}

// Searches go forwards from the current position and an empty name matches any element. With
// Parameters as current child, looking for IOS fails because IOS stands before it. IntoElem makes
// the current child the current element of the inner level, or stands before the first child when
// none is selected. DeepWalk shows both kinds of search: it goes down to "in0", finds its two
// Parameter children, and the third search fails and leaves "in0p1" as the child.
INSTANTIATE_TEST_SUITE_P(
    Xml, XmlCursorMoves,
    ::testing::Values(
        CursorCase{"FindAtTopLevel", {{'F', "Module", true}}, "module", ""},
        CursorCase{"EmptyNameFindsAnyElementInTurn", {{'F', "", true}, {'F', "", true}, {'F', "", false}}, "other", ""},
        CursorCase{"FindNothingMoreLeavesPosition", {{'F', "Module", true}, {'F', "Module", false}}, "module", ""},
        CursorCase{"FindUnknownLeavesPosition", {{'F', "Module", true}, {'F', "Nothing", false}}, "module", ""},
        CursorCase{"FindSearchesOnlyAfterCurrent", {{'F', "Other", true}, {'F', "Module", false}}, "other", ""},
        CursorCase{"OutputsBeforeInputsIsNotFound",
                   {{'F', "Module", true},
                    {'I', "", true},
                    {'F', "IOS", true},
                    {'I', "", true},
                    {'F', "Inputs", true},
                    {'F', "Outputs", false}},
                   "inputs",
                   ""},
        CursorCase{"ParametersAfterIosIsFound",
                   {{'F', "Module", true}, {'I', "", true}, {'F', "IOS", true}, {'F', "Parameters", true}},
                   "parameters",
                   ""},
        CursorCase{"FindChild", {{'F', "Module", true}, {'C', "IOS", true}}, "module", "ios"},
        CursorCase{"FindChildAfterChildPosition",
                   {{'F', "Module", true}, {'C', "Parameters", true}, {'C', "IOS", false}},
                   "module",
                   "parameters"},
        CursorCase{"FindChildWithoutCurrentElementFails", {{'C', "Module", false}, {'C', "", false}}, "", ""},
        CursorCase{"FindingTheElementAgainResetsChild",
                   {{'F', "Module", true}, {'C', "IOS", true}, {'L', "", true}, {'F', "Module", true}},
                   "module",
                   ""},
        CursorCase{"IntoMakesChildCurrent",
                   {{'F', "Module", true}, {'C', "Parameters", true}, {'I', "", true}, {'F', "IOS", false}},
                   "parameters",
                   ""},
        CursorCase{
            "IntoWithoutChildStartsBeforeFirst", {{'F', "Module", true}, {'I', "", true}, {'F', "", true}}, "ios", ""},
        CursorCase{"IntoWithoutCurrentFails", {{'I', "", false}, {'F', "Module", true}}, "module", ""},
        CursorCase{"OutAtTopFails", {{'F', "Other", true}, {'O', "", false}}, "other", ""},
        CursorCase{
            "OutRestoresElementAndChild",
            {{'F', "Module", true}, {'I', "", true}, {'F', "IOS", true}, {'O', "", true}, {'C', "Parameters", true}},
            "module",
            "parameters"},
        CursorCase{"OutOfLevelWithoutCurrentLeavesNoChild",
                   {{'F', "Module", true}, {'I', "", true}, {'O', "", true}, {'C', "IOS", true}},
                   "module",
                   "ios"},
        CursorCase{"DeepWalk",
                   {{'F', "Module", true},
                    {'I', "", true},
                    {'F', "IOS", true},
                    {'I', "", true},
                    {'F', "Inputs", true},
                    {'I', "", true},
                    {'F', "IO", true},
                    {'C', "Parameter", true},
                    {'C', "Parameter", true},
                    {'C', "Parameter", false}},
                   "in0",
                   "in0p1"},
        CursorCase{"ResetPosGoesToTopBeforeFirst",
                   {{'F', "Module", true},
                    {'I', "", true},
                    {'F', "IOS", true},
                    {'R', "", true},
                    {'O', "", false},
                    {'F', "", true}},
                   "module",
                   ""},
        CursorCase{
            "ResetLevelPosKeepsLevel",
            {{'F', "Module", true}, {'I', "", true}, {'F', "Parameters", true}, {'L', "", true}, {'F', "IOS", true}},
            "ios",
            ""},
        CursorCase{"ResetChildPosRestartsChildSearch",
                   {{'F', "Module", true}, {'C', "Parameters", true}, {'H', "", true}, {'C', "IOS", true}},
                   "module",
                   "ios"}),
    [](const ::testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.title); });

TEST(XmlCursor, TagNamesAndAttributesOfCurrentAndChild)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText(kSample));
    // A loaded document stands before its first element, so every getter must give an empty string
    // until a search succeeds.
    EXPECT_EQ(doc.GetTagName(), "");
    EXPECT_EQ(doc.GetChildTagName(), "");
    EXPECT_EQ(doc.GetAttrib("ID"), "");

    ASSERT_TRUE(doc.FindElem("Module"));
    EXPECT_EQ(doc.GetTagName(), "Module");
    EXPECT_EQ(doc.GetAttrib("ID"), "7");
    // A missing attribute reads the same as having no current element: an empty string.
    EXPECT_EQ(doc.GetAttrib("Missing"), "");
    // Finding an element selects none of its children; that takes a search of its own.
    EXPECT_EQ(doc.GetChildTagName(), "");
    EXPECT_EQ(doc.GetChildAttrib("n"), "");

    // Without a name the search takes the next child of any name, here the first one, IOS.
    ASSERT_TRUE(doc.FindChildElem());
    EXPECT_EQ(doc.GetChildTagName(), "IOS");
    EXPECT_EQ(doc.GetChildAttrib("n"), "ios");
    // "ID" stands on Module only, so this shows that reading the child does not fall back to its
    // parent.
    EXPECT_EQ(doc.GetChildAttrib("ID"), "");
}

TEST(XmlCursor, VisitsRepeatedElementsInDocumentOrder)
{
    XmlDocument doc;
    // The Skip element between the records shows that the search passes over other names; the text
    // also has no declaration line, which loading must accept.
    ASSERT_TRUE(doc.LoadFromText("<IR><Record ID=\"1\"/><Skip/><Record ID=\"2\"/><Record ID=\"3\"/></IR>"));
    ASSERT_TRUE(doc.FindElem("IR"));
    // No child is selected, so this stands before the first Record and the loop below starts with
    // ID 1.
    ASSERT_TRUE(doc.IntoElem());
    std::string seen;
    // Each search starts after the current element, so the loop visits each record once and ends
    // when none is left, without a reset in between.
    while (doc.FindElem("Record")) {
        seen += doc.GetAttrib("ID");
    }
    EXPECT_EQ(seen, "123");
    // The failed search left the last record current.
    EXPECT_EQ(doc.GetAttrib("ID"), "3");
}

}  // namespace

namespace {

// A copy of the current element holds its attributes in order and everything inside it, and
// stays as it was when the document changes afterwards.
TEST(XmlCopyCurrentElem, CopiesTheWholeElementAndOutlivesEditsOfTheDocument)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText(kSample));
    EXPECT_EQ(doc.CopyCurrentElem(), nullptr) << "no current element yet";
    ASSERT_TRUE(doc.FindElem("Module"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("IOS"));
    const std::unique_ptr<platform::xml::XmlElement> copy = doc.CopyCurrentElem();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "IOS");
    // The sizes are asserted before the children are indexed, as an index past the end would be
    // undefined behaviour instead of a failed test.
    ASSERT_EQ(copy->children.size(), 2u);
    const platform::xml::XmlElement& inputs = *copy->children[1];
    EXPECT_EQ(inputs.name, "Inputs");
    ASSERT_EQ(inputs.children.size(), 2u);
    ASSERT_EQ(inputs.children[0]->children.size(), 2u);
    // The path runs from IOS to Inputs (its second child, after Outputs), then to "in0" and its
    // second Parameter, so the copy is shown to reach three levels down.
    EXPECT_EQ(*inputs.children[0]->children[1]->FindAttribute("n"), "in0p1");

    // From here on only the document changes: IOS gets another "n" and loses Outputs. The copy
    // must still say "ios" and hold two children, which would fail if it shared nodes with the
    // tree.
    ASSERT_TRUE(doc.SetAttrib("n", "changed"));
    // RemoveChildElem works on the current child, so Outputs has to be selected first.
    ASSERT_TRUE(doc.FindChildElem("Outputs"));
    ASSERT_TRUE(doc.RemoveChildElem());
    EXPECT_EQ(*copy->FindAttribute("n"), "ios");
    EXPECT_EQ(copy->children.size(), 2u);
}

}  // namespace
