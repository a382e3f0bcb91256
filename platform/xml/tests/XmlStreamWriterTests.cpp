// The streaming writer prints the same bytes as a document tree filled by the same calls, returns
// the same answers, and says so when a call asks for something only the tree can place.
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStreamWriter.h"

#include "tests/support/BytesEqual.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlOutput;
using platform::xml::XmlStreamWriter;
using testsupport::BytesEqual;

// The calls a script can make on an XmlOutput. Play's switch has one case for each, so a value
// added here needs a case there as well; otherwise its step pushes no answer and the later answers
// no longer line up with their steps.
enum class TOp { Declaration, Add, Attr, Int, Into, Out };

// One call of a script as plain data, so that the same list can be played on a tree and on a
// stream. Op decides which of the other fields count: Name for Add, Attr and Int, Value for Attr,
// Number for Int; the rest stay empty or zero.
struct TStep {
    TOp Op;
    std::string Name;
    std::string Value;
    int Number = 0;
};

TStep Add(std::string name)
{
    return {TOp::Add, std::move(name), {}, 0};
}
TStep Attr(std::string name, std::string value)
{
    return {TOp::Attr, std::move(name), std::move(value), 0};
}
TStep Int(std::string name, int number)
{
    return {TOp::Int, std::move(name), {}, number};
}
// Steps without arguments need no helper function. They stand above the scripts that copy them
// because objects in one source file are initialised in the order of their definitions.
const TStep kInto{TOp::Into, {}, {}, 0};
const TStep kOut{TOp::Out, {}, {}, 0};
const TStep kDeclaration{TOp::Declaration, {}, {}, 0};

// Runs the steps on `out` and lists what each call answered.
std::vector<bool> Play(XmlOutput& out, const std::vector<TStep>& steps)
{
    // Holds one answer per step, so answer i belongs to step i and comparing two lists compares
    // the outputs call by call. A refused call does not end the run: the steps after it are still
    // played, and their answers count too.
    std::vector<bool> answers;
    for (const TStep& step : steps) {
        switch (step.Op) {
            case TOp::Declaration:
                // This call gives no answer to record; the true pushed below only keeps the list
                // in step with the script.
                out.SetDocToDeclaration();
                answers.push_back(true);
                break;
            case TOp::Add:
                answers.push_back(out.AddElem(step.Name));
                break;
            case TOp::Attr:
                answers.push_back(out.SetAttrib(step.Name, step.Value));
                break;
            case TOp::Int:
                // Number is an int, so this takes the overload for numbers, while the Attr case
                // above passes text.
                answers.push_back(out.SetAttrib(step.Name, step.Number));
                break;
            case TOp::Into:
                answers.push_back(out.IntoElem());
                break;
            case TOp::Out:
                answers.push_back(out.OutOfElem());
                break;
        }
    }
    return answers;
}

// A sink that keeps every piece, appended to `pieces`.
XmlStreamWriter::TSink AppendingTo(std::string& pieces)
{
    // The string is captured by reference and must outlive the writer that holds this sink. The
    // bytes are copied during the call, so the view isn't needed afterwards. Returning true asks
    // for further pieces; a false, as in StopsHandingOverOnceTheSinkRefuses, ends the handing
    // over.
    return [&pieces](std::string_view piece) {
        pieces.append(piece);
        return true;
    };
}

struct TScript {
    // Becomes the last part of the test's name, so it must be unique among the scripts and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* Title;
    std::vector<TStep> Steps;
};

class XmlStreamWriterSameAsTree : public ::testing::TestWithParam<TScript> {};

// Plays each script three times: on the tree, whose text and answers are the reference, on a
// stream that keeps its text, and on a stream that hands it to a sink.
TEST_P(XmlStreamWriterSameAsTree, PrintsTheTreeBytesAndAnswersAlike)
{
    const TScript& script = GetParam();
    XmlDocument tree;
    XmlStreamWriter stream;
    const std::vector<bool> treeAnswers = Play(tree, script.Steps);
    const std::vector<bool> streamAnswers = Play(stream, script.Steps);
    EXPECT_EQ(treeAnswers, streamAnswers);
    // Asked before TakeText, which starts the writer over and makes IsComplete true again whatever
    // was refused before.
    ASSERT_TRUE(stream.IsComplete());
    const std::string expected = tree.ToText();
    EXPECT_TRUE(BytesEqual(expected, stream.TakeText()));

    // Handed over in pieces as small as can be, the pieces make the same bytes.
    std::string pieces;
    // With a limit of 1, any finished output is enough for a handover, which gives the most cuts a
    // script can have.
    XmlStreamWriter sunk(AppendingTo(pieces), 1);
    EXPECT_EQ(Play(sunk, script.Steps), treeAnswers);
    ASSERT_TRUE(sunk.IsComplete());
    // Must come before the comparison: the end of the text, with the closing tags of levels still
    // open, reaches `pieces` only through Finish.
    EXPECT_TRUE(sunk.Finish());
    EXPECT_TRUE(BytesEqual(expected, pieces));
}

// Each script must be one the stream can follow to the end, since the test asserts IsComplete;
// calls it has to refuse belong in RefusesWhatOnlyTheTreeCanPlace. Calls that both outputs turn
// down are welcome, because the answers are compared too. In AttributeSetAgain, x goes from "1" to
// "longer & longer" to "<", so A ends as x="&lt;" y="7" z="". The smallest int is spelled
// -2147483647 - 1 because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Scripts, XmlStreamWriterSameAsTree,
    ::testing::Values(TScript{"Empty", {}}, TScript{"OnlyDeclaration", {kDeclaration}},
                      TScript{"NestedWithEscapes",
                              {kDeclaration,
                               Add("PROJECT"),
                               Attr("File", "TALVERON"),
                               Attr("Comment", "first\r\nsecond"),
                               Attr("Dealer", "Tom & Jerry's <\"best\">"),
                               Int("FontSize", 9),
                               kInto,
                               Add("CONTROL"),
                               Int("ID", 0),
                               Add("Node"),
                               Int("Type", 1),
                               Attr("Caption", "Group 1"),
                               kInto,
                               Add("Node"),
                               Int("Type", 0),
                               kInto,
                               Add("Moudle"),
                               Int("ID", -134),
                               Attr("Name", "Level\tA\xE9"),
                               kOut,
                               kOut,
                               kOut}},
                      // Entered but left without children: one empty-element tag.
                      TScript{"SteppedIntoWithoutChildren",
                              {Add("IOS"), kInto, Add("Input"), kInto, kOut, Add("Output"), kInto, Add("IO"),
                               Int("Pos", 3), kOut, kOut}},
                      // Attributes set again keep their place, whether the value grows, shrinks or needs escaping.
                      TScript{"AttributeSetAgain",
                              {Add("A"), Attr("x", "1"), Attr("y", "22"), Attr("z", "3"), Attr("x", "longer & longer"),
                               Int("y", 7), Attr("z", ""), Attr("x", "<")}},
                      TScript{"InvalidNamesAndNoCurrentElement",
                              {Attr("early", "1"), kInto, kOut, Add("1bad"), Add(""), Add("Good"),
                               Attr("bad name", "v"), Attr("", "v"), kInto, Attr("none", "yet"), kInto, kOut, kOut}},
                      // Stepping again into an element with children puts the next child after its last one.
                      TScript{"SteppedIntoAgain",
                              {Add("Root"), kInto, Add("First"), Attr("n", "1"), kOut, kInto, Add("Second"), kInto,
                               Add("Leaf"), kOut, kOut}},
                      TScript{"SeveralTopLevelElementsAndOpenLevelsAtTheEnd",
                              {Add("One"), Add("Two"), Int("v", 2147483647), kInto, Add("Three"),
                               Int("w", -2147483647 - 1), kInto, Add("Four")}}),
    [](const ::testing::TestParamInfo<TScript>& info) { return std::string(info.param.Title); });

// Each case has a writer of its own, because a refusal keeps IsComplete false until the writer
// starts over and would hide the result of the next case.
TEST(XmlStreamWriter, RefusesWhatOnlyTheTreeCanPlace)
{
    // An attribute for an element whose children are printed already.
    {
        XmlStreamWriter stream;
        Play(stream, {Add("Root"), kInto, Add("Child"), kOut});
        EXPECT_FALSE(stream.SetAttrib("late", "1"));
        EXPECT_FALSE(stream.IsComplete());
    }
    // An attribute for a finished child, stepped into again.
    {
        XmlStreamWriter stream;
        Play(stream, {Add("Root"), kInto, Add("Child"), kOut, kInto});
        EXPECT_FALSE(stream.SetAttrib("late", "1"));
        EXPECT_FALSE(stream.IsComplete());
    }
    // Children for a finished child.
    {
        XmlStreamWriter stream;
        Play(stream, {Add("Root"), kInto, Add("Child"), kOut, kInto});
        EXPECT_FALSE(stream.IntoElem());
        EXPECT_FALSE(stream.IsComplete());
    }
}

// A refused call leaves the text usable: it comes out without the late attribute. Taking it clears
// the text, the open levels and the refusal, so the second take gives the bare declaration and
// Again stands at the top level, not inside Root.
TEST(XmlStreamWriter, StartsOverAfterTakingTheText)
{
    XmlStreamWriter stream;
    Play(stream, {Add("Root"), kInto, Add("Child"), kOut});
    EXPECT_FALSE(stream.SetAttrib("late", "1"));
    const std::string first = stream.TakeText();
    EXPECT_EQ(first, "<?xml version=\"1.0\"?>\r\n<Root>\r\n<Child/>\r\n</Root>\r\n");
    EXPECT_TRUE(stream.IsComplete());
    EXPECT_EQ(stream.TakeText(), "<?xml version=\"1.0\"?>\r\n");
    Play(stream, {Add("Again")});
    EXPECT_EQ(stream.TakeText(), "<?xml version=\"1.0\"?>\r\n<Again/>\r\n");
}

TEST(XmlStreamWriter, HandsOverPiecesBetweenElements)
{
    std::vector<std::string> pieces;
    XmlStreamWriter stream(
        [&pieces](std::string_view piece) {
            pieces.emplace_back(piece);
            return true;
        },
        40);
    // The 50 x's alone exceed the limit of 40, yet First must not leave while its attributes can
    // still change: the expected text has the later value "short". The declaration and Root's line
    // make 23 + 8 = 31 bytes and First's final line adds 23, so the first cut that satisfies the
    // checks below comes at 54 bytes.
    Play(stream, {Add("Root"), kInto, Add("First"), Attr("text", std::string(50, 'x')), Attr("text", "short"),
                  Add("Second"), Int("n", 2), kInto, Add("Leaf")});
    EXPECT_TRUE(stream.Finish());
    // With a single piece the loop below would check no cut at all.
    ASSERT_GE(pieces.size(), 2u);
    std::string whole;
    for (const std::string& piece : pieces) {
        // Every piece but the last ends a line: pieces are cut between elements only.
        if (&piece != &pieces.back()) {
            // The last piece is exempt because it is whatever remained at Finish. It is recognised
            // by its address, not its text, so the loop must go by reference.
            EXPECT_GE(piece.size(), 40u);
            EXPECT_EQ(piece.substr(piece.size() - 2), "\r\n");
        }
        whole += piece;
    }
    EXPECT_EQ(whole,
              "<?xml version=\"1.0\"?>\r\n<Root>\r\n<First text=\"short\"/>\r\n<Second n=\"2\">\r\n<Leaf/>\r\n"
              "</Second>\r\n</Root>\r\n");
}

TEST(XmlStreamWriter, StopsHandingOverOnceTheSinkRefuses)
{
    int calls = 0;
    XmlStreamWriter stream(
        [&calls](std::string_view) {
            ++calls;
            return false;
        },
        1);
    // After the refusal of the first piece, the later elements and Finish would each be an
    // occasion to call the sink again; the count of 1 shows that none does.
    Play(stream, {Add("Root"), kInto, Add("First"), Add("Second"), Add("Third")});
    EXPECT_FALSE(stream.Finish());
    EXPECT_EQ(calls, 1);
    // Starting over forgets the failure.
    EXPECT_TRUE(stream.IsComplete());
}

TEST(XmlStreamWriter, CannotStartOverOnceAPieceIsHandedOver)
{
    std::string pieces;
    XmlStreamWriter stream(AppendingTo(pieces), 1);
    Play(stream, {kDeclaration, Add("Root"), Add("Second")});
    // Makes sure the case is the intended one: if nothing had been handed over yet, starting over
    // would be possible, as in the scripts that begin with a declaration.
    ASSERT_FALSE(pieces.empty());
    stream.SetDocToDeclaration();
    EXPECT_FALSE(stream.IsComplete());
}

}  // namespace
