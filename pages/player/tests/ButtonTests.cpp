/*
 * Checks how buttons are read from XML and which edges their presses and releases send. A test
 * builds a button from an XML text, calls its press and release handlers with a point, and
 * compares the edges recorded by the fake view, each a name, a join number and 1 or 0. The
 * recorded list keeps growing, so tests either compare the running total or clear it between
 * steps. The interlock tests work on buttons of a loaded project instead, because unlatching needs
 * several members of one group.
 */
#include "pages/model/Base64.h"
#include "pages/model/XmlValueForms.h"
#include "pages/player/CDFCForm.h"
#include "pages/player/tests/PlayerFixture.h"

namespace pages::player::testing {
namespace {

using Edge = FakeView::Edge;
using Edges = std::vector<Edge>;

class ButtonTest : public PlayerTest {
protected:
    // A 100 x 40 button at (10, 10) with the Event attributes given.
    std::shared_ptr<CDFCButton> Button(const std::string& name, const std::string& event, const std::string& style = "")
    {
        return Read<CDFCButton>("<Control Name=\"" + name +
                                "\" Type=\"DFCButton\" X=\"10\" Y=\"10\" Width=\"100\" Height=\"40\"><Style" + style +
                                "/><Event " + event + "/></Control>");
    }
};

TEST_F(ButtonTest, ReadsColoursFlagsAndCaption)
{
    const auto button = Read<CDFCButton>(
        "<Control Name=\"B\" Type=\"DFCButton\" ID=\"7\" X=\"1\" Y=\"2\" Width=\"3\" Height=\"4\">"
        "<Appearance Visible=\"true\" Enable=\"True\" Border=\"TRUE\" BorderColor=\"#000080\" BorderType=\"3D\" "
        "BtnType=\"Label\"/>"
        "<Style Text=\"two&#13;&#10;lines\" TextColor=\"#FF0000\" NormalColor=\"#00ff00\" PressColor=\"0x12\" "
        "ImageStretch=\"False\"/>"
        "<Event JumpPage=\"Next\" JoinNumber=\" +42xyz\" DelayTime=\"250\" Autolock=\"True\"/>"
        "<TargetImg BtnDown=\".\\a.png\"/></Control>");
    EXPECT_EQ(button->GetType(), u"DFCButton");
    EXPECT_EQ(button->GetID(), 7);
    // The rectangle holds edges, not sizes: right is 1 + 3 = 4 and bottom is 2 + 4 = 6.
    EXPECT_EQ(button->GetRect(), (Rect{1, 2, 4, 6}));
    EXPECT_EQ(button->IsVisible(), 0);  // only "True" is true
    EXPECT_EQ(button->IsEnable(), 1);
    EXPECT_EQ(button->HasBorder(), 0);
    EXPECT_EQ(button->GetBorderColor(), 0x000080u);  // red 128
    EXPECT_EQ(button->GetBorderType(), u"3D");
    EXPECT_EQ(button->GetText(), u"two\r\nlines");
    EXPECT_EQ(button->IsMultiLine(), 1);
    EXPECT_EQ(button->GetTextColor(), 0xFF0000u);  // "#FF0000" is blue
    EXPECT_EQ(button->GetNormalColor(), 0x00FF00u);
    EXPECT_EQ(button->GetPressColor(), 0x12u);
    EXPECT_EQ(button->GetImageStretch(), 0);
    EXPECT_EQ(button->GetJumpPage(), u"Next");
    // The leading blank and the plus sign are accepted, and reading stops at the first letter.
    EXPECT_EQ(button->GetJoinNumber(), 42);
    EXPECT_EQ(button->GetDelayTime(), 250);
    EXPECT_EQ(button->GetAutolock(), 1);
}

TEST_F(ButtonTest, FontHeightIsScaledLessFiveAndBadFontsKeepTheDefault)
{
    model::LogFont font;
    font.height = -24;
    font.weight = 700;
    font.SetFaceName(u"Arial");
    const std::string good = model::FontText(font);
    // The scale has to be set before the button is read, because the reader applies it to the font
    // height while reading.
    SetScreenScale(0.5);
    const auto scaled = Button("B", "", " Font=\"" + good + "\"");
    EXPECT_EQ(scaled->GetFont().height, -17);  // t(-24 x 0.5) - 5
    EXPECT_EQ(scaled->GetFont().weight, 700);
    EXPECT_EQ(scaled->GetFont().FaceName(), u"Arial");

    // 93 bytes, 2 bytes, not base64 and the designer's face-and-height form are no record.
    std::vector<std::uint8_t> longer(93, 1);
    int length = 0;
    // Valid base64 whose only fault is its decoded length, so this case tests the size check and
    // not the decoder.
    const std::string tooLong = model::base64(length, longer.data(), longer.size());
    for (const std::string& bad : {std::string("A=="), std::string("AAA="), tooLong, std::string("%%%%"),
                                   std::string("Arial(12)"), std::string()}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Button("B", "", " Font=\"" + bad + "\"")->GetFont(), DefaultGuiFont());
    }
}

TEST_F(ButtonTest, PicturesAreFilesOfTheProjectPictureFolder)
{
    WritePicture("Resouce_img/up.png", 4, 4, Qt::red);
    const auto button = Button("B", "",
                               " NormalImage=\".\\up.png\" PressImage=\"C:\\other\\..\\..\\down.png\" "
                               "IconImage=\"../../../etc/passwd\"");
    const std::string pictures = GetProjectFolder() + "Resouce_img/";
    EXPECT_EQ(button->GetNormalImage(), pictures + "up.png");
    EXPECT_EQ(button->GetPressImage(), pictures + "down.png");
    // Only the text after the last separator survives, so "../../../etc/passwd" becomes a file
    // called "passwd" inside the picture folder.
    EXPECT_EQ(button->GetIconImage(), pictures + "passwd");
    // A name that leaves the folder names no picture; an empty value keeps the path read before.
    EXPECT_EQ(Button("B", "", " NormalImage=\".\\..\"")->GetNormalImage(), "");
}

// A positive join alone gives kind 1, with Autolock 2, with a lock group 3. Autolock and group
// together, or a join of 0 or less, give 0. A caption with a carriage return and line feed gives
// -1 whatever the join, while a lone line feed changes nothing.
TEST_F(ButtonTest, KindTable)
{
    struct Case {
        const char* event;
        const char* text;
        int kind;
    };
    const Case cases[] = {
        {"JoinNumber=\"5\"", "", 1},
        {"JoinNumber=\"5\" Autolock=\"True\"", "", 2},
        {"JoinNumber=\"5\" MutualLockGroup=\"G\"", "", 3},
        {"JoinNumber=\"5\" Autolock=\"True\" MutualLockGroup=\"G\"", "", 0},
        {"JoinNumber=\"0\"", "", 0},
        {"JoinNumber=\"-3\" Autolock=\"True\"", "", 0},
        {"JoinNumber=\"5\"", "a&#13;&#10;b", -1},
        {"JoinNumber=\"5\"", "a&#10;b", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(GetButtonKind(*Button("B", c.event, std::string(" Text=\"") + c.text + "\"")), c.kind);
    }
}

TEST_F(ButtonTest, MomentaryPressSendsOnAtOnceReleaseInsideOffOutsideNothing)
{
    const auto button = Button("M", "JoinNumber=\"9\"");
    button->OnPress(0, 20, 20);
    EXPECT_EQ(view.edges, (Edges{{u"M", 9, 1}}));
    EXPECT_EQ(button->IsDown(), 1);
    button->OnRelease(0, 20, 20);
    EXPECT_EQ(view.edges, (Edges{{u"M", 9, 1}, {u"M", 9, 0}}));
    EXPECT_EQ(button->IsDown(), 0);

    view.edges.clear();
    // The left and top edges belong to the button, so a press at its corner (10, 10) counts.
    button->OnPress(0, 10, 10);
    // The right edge is 10 + 100 = 110 and is excluded. The release therefore sends no off edge,
    // and the list still holds just the on edge of the press.
    button->OnRelease(0, 110, 20);  // the right edge is outside
    EXPECT_EQ(view.edges, (Edges{{u"M", 9, 1}}));
}

TEST_F(ButtonTest, ToggleSendsOnAtFirstReleaseAndOffAtSecond)
{
    const auto button = Button("T", "JoinNumber=\"8\" Autolock=\"True\"");
    struct Step {
        bool press;
        std::uint8_t down;
        Edges edges;
    };
    // The edges are the running total after each step. The second press already turns the down
    // state back to 0, but its off edge waits for the release that follows.
    const Step steps[] = {
        {true, 0, {}},
        {false, 1, {{u"T", 8, 1}}},
        {true, 0, {{u"T", 8, 1}}},
        {false, 0, {{u"T", 8, 1}, {u"T", 8, 0}}},
    };
    for (const Step& step : steps) {
        if (step.press) {
            button->OnPress(0, 20, 20);
        } else {
            button->OnRelease(0, 20, 20);
        }
        EXPECT_EQ(button->IsDown(), step.down);
        EXPECT_EQ(view.edges, step.edges);
    }
}

TEST_F(ButtonTest, JoinNumbersAbove65536MakeNoEdge)
{
    struct Case {
        const char* join;
        bool edge;
    };
    // 65536 is the last join that still sends. The eleven-digit text does not fit a 32-bit int,
    // and it must not wrap round to a join that would send.
    for (const Case c : {Case{"65535", true}, Case{"65536", true}, Case{"70000", false}, Case{"99999999999", false}}) {
        SCOPED_TRACE(c.join);
        view.edges.clear();
        const auto button = Button("J", std::string("JoinNumber=\"") + c.join + "\"");
        button->OnPress(0, 20, 20);
        button->OnRelease(0, 20, 20);
        // Two edges are the on of the press and the off of the release.
        EXPECT_EQ(view.edges.size(), c.edge ? 2u : 0u);
        EXPECT_EQ(button->IsDown(), 0);
    }
}

TEST_F(ButtonTest, MarkerPointReachesTheViewWhereverTheButtonLies)
{
    const auto button = Button("M", "JoinNumber=\"3\"");
    FireButtonEvent(*button, 0, -99, -99);
    // Both coordinates must be -99 to count as the marker. With y = 20 the point is simply outside
    // the button, so the list below holds one edge, from the call before.
    FireButtonEvent(*button, 0, -99, 20);
    EXPECT_EQ(view.edges, (Edges{{u"M", 3, 0}}));
    SetActiveView(nullptr);
    FireButtonEvent(*button, 1, 20, 20);  // no view: the edge goes nowhere
    EXPECT_EQ(view.edges.size(), 1u);
}

class InterlockTest : public ButtonTest {
protected:
    void SetUp() override
    {
        ButtonTest::SetUp();
        // The project has to be loaded first: the controls of the page are then taken from it, and
        // the lock groups are prepared before a test clicks anything.
        LoadFixture("groups");
        panel = GetControls(GetProject(), u"Panel");
        UpdateLockGroups(view.groups, u"Panel", true);
    }

    // Looks for name and join together, because two buttons of this page share the name "A" with
    // joins 11 and 13. When none matches, the test is marked as failed and a fresh button is
    // returned, so that callers can go on without checking for null.
    std::shared_ptr<CDFCButton> Get(const std::u16string& name, int join)
    {
        for (const auto& control : panel) {
            auto button = std::dynamic_pointer_cast<CDFCButton>(control);
            if (button && button->GetName() == name && button->GetJoinNumber() == join) {
                return button;
            }
        }
        ADD_FAILURE() << "no button " << join;
        return std::make_shared<CDFCButton>();
    }

    static void Click(CDFCButton& button)
    {
        // The top left corner counts as inside the button, so the release is taken as one on the
        // button itself.
        const Rect r = button.GetRect();
        button.OnPress(0, r.left, r.top);
        button.OnRelease(0, r.left, r.top);
    }

    ControlList panel;
};

TEST_F(InterlockTest, ReleasingBUnlatchesAFirst)
{
    const auto a = Get(u"A", 11);
    const auto b = Get(u"B", 12);
    a->OnPress(0, a->GetRect().left, a->GetRect().top);
    EXPECT_TRUE(view.edges.empty());  // presses of group members send nothing
    a->OnRelease(0, a->GetRect().left, a->GetRect().top);
    EXPECT_EQ(view.edges, (Edges{{u"A", 11, 1}}));
    Click(*b);
    // A's off edge comes before B's on edge, so at no point in the sequence are both members on.
    EXPECT_EQ(view.edges, (Edges{{u"A", 11, 1}, {u"A", 11, 0}, {u"B", 12, 1}}));
    EXPECT_EQ(a->IsDown(), 0);
    EXPECT_EQ(b->IsDown(), 1);
    EXPECT_GE(view.invalidations, 1);
}

TEST_F(InterlockTest, LatchedMemberStaysLatchedAndAnUnlatchedOneSendsOffThenLatchesAgain)
{
    const auto a = Get(u"A", 11);
    const auto b = Get(u"B", 12);
    Click(*a);
    view.edges.clear();
    Click(*a);  // latched: nothing, stays latched
    EXPECT_TRUE(view.edges.empty());
    EXPECT_EQ(a->IsDown(), 1);
    Click(*b);  // unlatches A
    view.edges.clear();
    Click(*a);  // an off edge, A stays up
    // After B has unlatched it, A needs two clicks to come on. This first one leaves B latched:
    // B's off edge appears only with the click after it.
    EXPECT_EQ(view.edges, (Edges{{u"A", 11, 0}}));
    EXPECT_EQ(a->IsDown(), 0);
    view.edges.clear();
    Click(*a);  // latches again and unlatches B
    EXPECT_EQ(view.edges, (Edges{{u"B", 12, 0}, {u"A", 11, 1}}));
}

// Peers are told apart by name, not by join number. Two members called "A" therefore stay latched
// side by side, and neither sends an off edge for the other.
TEST_F(InterlockTest, MembersWithTheSameNameNeverUnlatchEachOther)
{
    const auto first = Get(u"A", 11);
    const auto second = Get(u"A", 13);
    Click(*first);
    Click(*second);
    EXPECT_EQ(first->IsDown(), 1);
    EXPECT_EQ(second->IsDown(), 1);
    EXPECT_EQ(view.edges, (Edges{{u"A", 11, 1}, {u"A", 13, 1}}));
}

TEST_F(InterlockTest, ButtonsWithoutAKindSendNothingButLatchAndStillUnlatchPeers)
{
    const auto a = Get(u"A", 11);
    Click(*a);
    view.edges.clear();
    // Autolock and a group: kind 0; its release still unlatches A, which sends its off edge.
    const auto both = Get(u"Both", 14);
    Click(*both);
    // The only edge is A's. The clicked button has join 14 but kind 0, so it latches without
    // sending anything of its own.
    EXPECT_EQ(view.edges, (Edges{{u"A", 11, 0}}));
    EXPECT_EQ(both->IsDown(), 1);

    view.edges.clear();
    const auto noJoin = Get(u"NoJoin", 0);
    const auto caption = Get(u"Cap", 17);
    Click(*noJoin);
    Click(*caption);
    EXPECT_TRUE(view.edges.empty());
    EXPECT_EQ(GetButtonKind(*caption), -1);
    caption->OnPress(0, caption->GetRect().left, caption->GetRect().top);
    EXPECT_EQ(caption->IsDown(), 1);  // the look still follows the press
}

}  // namespace
}  // namespace pages::player::testing
