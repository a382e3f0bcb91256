/*
 * Checks how a button carries its events (delay, autolock, lock group, page jump) and the join
 * number that a jump displaces. Most tests build a state with the setters, apply one change, and
 * read back both the field meant to change and those meant to survive. Group membership lives in
 * the button and in the registry behind BtnLock(), so tests that join or leave a group tend to
 * compare the two. Some setters clear competing events and others leave them alone, which makes
 * the order of the setup calls part of each test. Refused input is observed through scripted
 * message boxes.
 */
#include "pages/model/CDFCButton.h"
#include "pages/model/tests/PageModelFixture.h"
#include "tests/support/MessageBoxScript.h"

#include <gtest/gtest.h>

#include <string>

namespace pages::model::testing {
namespace {

// Compared with the whole message text, so the leading space, the spelling and the line break must
// stay in step with what the button shows.
const char* const JoinRefused = " paramter cross border \r\nerror code: mk_155";

class ButtonEventTest : public PageModelTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first. A failed ASSERT_TRUE in SetUp makes GoogleTest skip the
        // test body, so no test runs without its two groups.
        PageModelTest::SetUp();
        ASSERT_TRUE(BtnLock().AddGroup("G1"));
        ASSERT_TRUE(BtnLock().AddGroup("G2"));
    }

    // A button holding every event at once (as an old project file can), and a join number.
    void LoadEveryEvent(CDFCButton& button)
    {
        // Autolock has to come first, because switching it on clears the delay and the group. The
        // join number has to precede the jump, because an accepted join number empties the jump
        // page, while SetJumpPage leaves the join number alone. In another order the button would
        // not hold everything at once.
        button.SetAutolock(true);
        JoinLockGroupOnLoad("G1", &button);
        button.SetDelayTime(500);
        button.SetJoinNumber(7);
        button.SetJumpPage("P2");
    }
};

TEST_F(ButtonEventTest, NewButtonHasTheDocumentedDefaults)
{
    CDFCButton button;
    EXPECT_EQ(button.GetTypeCode(), TypeButton);
    EXPECT_EQ(button.GetType(), "DFCButton");
    EXPECT_EQ(button.GetName(), "Button");
    EXPECT_EQ(button.GetText(), "Button");
    EXPECT_EQ(button.GetBorderType(), "3D");
    // Colours are stored as 0x00BBGGRR, so this value is the one a property row writes as #82A2D1.
    EXPECT_EQ(button.GetNormalColor(), 0x00D1A282u);
    EXPECT_EQ(button.GetPressColor(), 0x00B86D3Au);
    EXPECT_TRUE(button.GetImageStretch());
    EXPECT_EQ(button.GetLogFont().height, -24);
    EXPECT_EQ(button.GetLogFont().weight, 400);
    // The face text is kept as the project file writes it, whatever face draws it here.
    EXPECT_EQ(button.GetLogFont().FaceName(), u"\u5B8B\u4F53");
    EXPECT_EQ(button.GetBtnType(), "NormalBtn");
}

TEST_F(ButtonEventTest, SetEventKindKeepsOnlyTheChosenEvent)
{
    // Apart from the kind passed in, the columns are the state expected afterwards, starting from
    // delay 500, autolock on, group G1, jump P2 and join number 7.
    struct Case {
        int kind;
        int delay;
        bool autolock;
        std::string group;
        std::string jump;
        int join;
    };
    // Kind 0 keeps the delay, 1 autolock, 2 the group and 3 the jump. Only kind 3 also drops the
    // join number, from 7 to 0.
    const Case cases[] = {
        {0, 500, false, "", "", 7},
        {1, 0, true, "", "", 7},
        {2, 0, false, "G1", "", 7},
        {3, 0, false, "", "P2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CDFCButton button;
        LoadEveryEvent(button);
        button.SetEventKind(c.kind);
        EXPECT_EQ(button.GetDelayTime(), c.delay);
        EXPECT_EQ(button.GetAutolock(), c.autolock);
        EXPECT_EQ(button.GetMutualLockGroup(), c.group);
        // The registry must agree with the button's own field: for kinds 0, 1 and 3 the button has
        // to be out of G1 on both sides.
        EXPECT_EQ(BtnLock().GroupOf(&button), c.group);
        EXPECT_EQ(button.GetJumpPage(), c.jump);
        EXPECT_EQ(button.GetJoinNumber(), c.join);
    }
}

TEST_F(ButtonEventTest, JoinNumberIsKeptByEveryKindButTheJump)
{
    for (int kind : {0, 1, 2}) {
        CDFCButton button;
        button.SetJoinNumber(12);
        button.SetEventKind(kind);
        EXPECT_EQ(button.GetJoinNumber(), 12) << kind;
    }
    CDFCButton jumping;
    jumping.SetJoinNumber(12);
    // The checked setter resets the join number from 12 to 0, which plain SetJumpPage does not do.
    jumping.SetJumpPageChecked("P3");
    EXPECT_EQ(jumping.GetJoinNumber(), 0);
    EXPECT_EQ(jumping.GetJumpPage(), "P3");
}

TEST_F(ButtonEventTest, AutolockOnClearsTheOtherEventsOffChangesNothingElse)
{
    CDFCButton button;
    button.SetDelayTime(300);
    JoinLockGroupOnLoad("G2", &button);
    button.SetAutolock(true);
    EXPECT_TRUE(button.GetAutolock());
    EXPECT_EQ(button.GetDelayTime(), 0);
    EXPECT_EQ(button.GetMutualLockGroup(), "");
    EXPECT_EQ(BtnLock().GroupOf(&button), "");

    // A delay is put back after autolock cleared it, so that switching autolock off has something
    // it could wrongly erase.
    button.SetDelayTime(300);
    button.SetAutolock(false);
    EXPECT_FALSE(button.GetAutolock());
    EXPECT_EQ(button.GetDelayTime(), 300);
}

TEST_F(ButtonEventTest, JoinNumbersAboveTheSixteenBitRangeAreRefused)
{
    struct Case {
        long long value;
        bool accepted;
    };
    // 65535 is the last accepted value. 65537 cut to sixteen bits would be 1, and -1 would become
    // 65535, so both catch a range check made after narrowing.
    const Case cases[] = {{0, true}, {1, true}, {65535, true}, {65536, false}, {65537, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        testsupport::MessageBoxScript boxes;
        // An answer is queued only where a box is expected; accepted values must raise none.
        if (!c.accepted) {
            boxes.Answer(platform::ui::IdOk);
        }
        CDFCButton button;
        button.SetJoinNumber(40);
        // The jump is set after the join number, so both are present and a refusal can be seen to
        // leave 40 and P1 untouched.
        button.SetJumpPage("P1");
        button.SetJoinNumber(static_cast<int>(c.value));
        if (c.accepted) {
            EXPECT_EQ(button.GetJoinNumber(), c.value);
            // Any accepted number empties the jump, and the first case shows that this includes 0.
            EXPECT_EQ(button.GetJumpPage(), "");
            EXPECT_TRUE(boxes.Calls().empty());
        } else {
            EXPECT_EQ(button.GetJoinNumber(), 40);
            EXPECT_EQ(button.GetJumpPage(), "P1");
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, JoinRefused);
            // Only the button-set bits are compared, so the icon and other flags may differ.
            EXPECT_EQ(boxes.Calls()[0].flags & platform::ui::MbTypeMask, platform::ui::MbOk);
        }
    }
}

TEST_F(ButtonEventTest, JoinNumberRowRefusesWhatTheSetterRefuses)
{
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    CDFCButton button;
    button.OnPropertyChanged(32, "65535");
    EXPECT_EQ(button.GetJoinNumber(), 65535);
    // One past the limit, typed as row text: the 65535 from the previous edit stays. The single
    // recorded box also proves that the first edit raised none.
    button.OnPropertyChanged(32, "65536");
    EXPECT_EQ(button.GetJoinNumber(), 65535);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, JoinRefused);
}

// Stands in for the group dialog. An empty chooseGroup acts as Cancel. Otherwise the choice
// travels through BtnLock().OnSelectGroup, and the return value says only that the dialog was
// confirmed.
class GroupShell : public FakeShell {
public:
    bool RunLockGroupDialog() override
    {
        ++dialogs;
        if (chooseGroup.empty()) {
            return false;
        }
        BtnLock().OnSelectGroup(chooseGroup);
        return true;
    }
    std::string chooseGroup;
    int dialogs = 0;
};

TEST_F(ButtonEventTest, LockGroupChoicesFollowTheLocalizedTexts)
{
    GroupShell groupShell;
    groupShell.activeView = &view;
    SetDesignerShell(&groupShell);

    CDFCButton button;
    button.SetDelayTime(100);
    // Joining a group through this setter clears the delay of 100, since the two events exclude
    // each other.
    button.SetMutualLockGroup("G1");
    EXPECT_EQ(button.GetMutualLockGroup(), "G1");
    EXPECT_EQ(button.GetDelayTime(), 0);

    // "Group Management" cancelled: nothing changes.
    button.SetMutualLockGroup("Group Management");
    EXPECT_EQ(groupShell.dialogs, 1);
    EXPECT_EQ(button.GetMutualLockGroup(), "G1");

    // Confirmed: the group chosen in the dialog.
    groupShell.chooseGroup = "G2";
    button.SetMutualLockGroup("Group Management");
    EXPECT_EQ(button.GetMutualLockGroup(), "G2");
    EXPECT_EQ(BtnLock().GroupOf(&button), "G2");

    // The current group again: nothing happens, the event stays.
    button.SetJumpPage("");
    button.SetMutualLockGroup("G2");
    EXPECT_EQ(button.GetMutualLockGroup(), "G2");

    // "Empty" leaves the group and touches nothing else.
    button.SetJoinNumber(9);
    button.SetMutualLockGroup("Empty");
    EXPECT_EQ(button.GetMutualLockGroup(), "");
    EXPECT_EQ(BtnLock().GroupOf(&button), "");
    EXPECT_EQ(button.GetJoinNumber(), 9);
    // The designer shell is set by pointer, so the fixture's shell must be back before groupShell
    // goes out of scope. A failed ASSERT earlier in this body would return before this line, which
    // is why the checks above use EXPECT.
    SetDesignerShell(&shell);
}

TEST_F(ButtonEventTest, ChineseTextsAreTheChoicesUnderTheChineseTable)
{
    // The choice that leaves the group is recognised by the text under id 62004, not by a fixed
    // English word, so replacing the entry changes what the setter accepts.
    platform::ui::AppStrings().Add({{62004, "\u6E05\u7A7A"}});
    CDFCButton button;
    button.SetMutualLockGroup("G1");
    button.SetMutualLockGroup("\u6E05\u7A7A");
    EXPECT_EQ(button.GetMutualLockGroup(), "");
    // Puts the English word back for tests that pass "Empty".
    platform::ui::AppStrings().Add({{62004, "Empty"}});
}

TEST_F(ButtonEventTest, DestroyedButtonIsForgottenByItsGroup)
{
    {
        CDFCButton button;
        button.SetMutualLockGroup("G1");
        // Without real membership here, the deletion below would prove nothing.
        ASSERT_EQ(BtnLock().GroupOf(&button), "G1");
    }
    // Deleting the group walks its buttons; a dangling one would be written to here (the
    // sanitizer build catches that).
    BtnLock().DeleteGroup("G1");
    EXPECT_FALSE(BtnLock().HasGroup("G1"));
}

TEST_F(ButtonEventTest, CopyFromTakesTheSourceEventInOrderOfPrecedence)
{
    struct Case {
        const char* what;
        std::string jump;
        int delay;
        bool autolock;
        std::string group;
    };
    // Each row removes the winner of the row before, so the next event in line must be taken:
    // jump, then delay, then autolock, then group.
    const Case cases[] = {
        {"jump", "P5", 200, true, "G1"},
        {"delay", "", 200, true, "G1"},
        {"autolock", "", 0, true, "G1"},
        {"group", "", 0, false, "G1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set directly so the source holds several events at once, as an old file can.
        CDFCButton source;
        source.SetText("Src");
        // Autolock goes first because switching it on would clear a group or delay already set.
        source.SetAutolock(c.autolock);
        JoinLockGroupOnLoad(c.group, &source);
        source.SetDelayTime(c.delay);
        source.SetJumpPage(c.jump);

        CDFCButton target;
        target.SetJoinNumber(33);
        // The target's own delay must give way to whichever event the source brings: in the
        // "group" row it goes from 900 to 0.
        target.SetDelayTime(900);
        target.CopyFrom(source, false);
        EXPECT_EQ(target.GetText(), "Src");
        const std::string what = c.what;
        EXPECT_EQ(target.GetJumpPage(), what == "jump" ? "P5" : "");
        EXPECT_EQ(target.GetDelayTime(), what == "delay" ? 200 : 0);
        EXPECT_EQ(target.GetAutolock(), what == "autolock");
        EXPECT_EQ(target.GetMutualLockGroup(), what == "group" ? "G1" : "");
        // Without the properties-only flag the copy starts with join number 0.
        EXPECT_EQ(target.GetJoinNumber(), 0);
    }
}

TEST_F(ButtonEventTest, CopyFromWithoutSourceEventKeepsTheTargetsAndPropertiesOnlyKeepsJoinAndText)
{
    // The source has no event, so nothing replaces the target's delay of 900. The true flag
    // protects the text and join number, yet the border type is still copied.
    CDFCButton source;
    source.SetText("Src");
    source.SetBorderType("2D");
    CDFCButton target;
    target.SetText("Mine");
    target.SetJoinNumber(33);
    target.SetDelayTime(900);
    target.CopyFrom(source, true);
    EXPECT_EQ(target.GetText(), "Mine");
    EXPECT_EQ(target.GetJoinNumber(), 33);
    EXPECT_EQ(target.GetDelayTime(), 900);
    EXPECT_EQ(target.GetBorderType(), "2D");
}

TEST_F(ButtonEventTest, CloneFromCopiesEveryPersistentFieldAndRejoinsTheGroup)
{
    CDFCButton source;
    source.SetName("B7");
    source.SetID("7");
    source.SetRect(10, 20, 110, 60);
    source.SetBackColor(0x00123456);
    source.SetBkImage("/x/back.png");
    source.SetBorderType("2D");
    source.SetNormalImage("/x/n.png");
    source.SetPressImage("/x/p.png");
    source.SetIconImage("/x/i.png");
    source.SetIconAlign("Left");
    source.SetIcon(true);
    source.SetBtnDownUpImage(".\\B7_7_normal.png");
    source.SetBtnDownImage(".\\B7_7_press.png");
    source.SetBtnType("IconBtn");
    source.SetJoinNumber(321);
    source.SetDelayTime(50);
    source.SetTag("tag");
    // Choosing the group clears the delay of 50 set above, so the source reaches CloneFrom with
    // the group as its event. The join number 321 survives this.
    source.SetMutualLockGroup("G2");

    CDFCButton copy;
    copy.CloneFrom(source);
    EXPECT_EQ(copy.GetName(), "B7");
    EXPECT_EQ(copy.GetID(), "7");
    EXPECT_EQ(copy.GetRect(), source.GetRect());
    EXPECT_EQ(copy.GetDesignRect(), source.GetDesignRect());
    EXPECT_EQ(copy.GetBackColor(), 0x00123456u);
    EXPECT_EQ(copy.GetBkImage(), "/x/back.png");
    EXPECT_EQ(copy.GetBorderType(), "2D");
    EXPECT_EQ(copy.GetNormalImage(), "/x/n.png");
    EXPECT_EQ(copy.GetPressImage(), "/x/p.png");
    EXPECT_EQ(copy.GetIconImage(), "/x/i.png");
    EXPECT_EQ(copy.GetIconAlign(), "Left");
    EXPECT_TRUE(copy.GetIcon());
    EXPECT_EQ(copy.GetBtnDownUpImage(), ".\\B7_7_normal.png");
    EXPECT_EQ(copy.GetBtnDownImage(), ".\\B7_7_press.png");
    EXPECT_EQ(copy.GetBtnType(), "IconBtn");
    // The exact copy keeps the join number (a paste would reset it).
    EXPECT_EQ(copy.GetJoinNumber(), 321);
    EXPECT_EQ(copy.GetTag(), "tag");
    EXPECT_EQ(copy.GetMutualLockGroup(), "G2");
    // The copy must be registered in G2 in its own right, beside the source.
    EXPECT_EQ(BtnLock().GroupOf(&copy), "G2");
}

class RestoringView : public FakeView {
public:
    bool IsRestoring() const override { return true; }
};

TEST_F(ButtonEventTest, CloneWhileRestoringDropsAJumpToAPageThatIsGone)
{
    RestoringView restoring;
    shell.activeView = &restoring;
    // Menu is among these documents, so its jump survives the clone. Deleted is not, so that clone
    // ends with an empty jump.
    shell.documents = {{"Home", true}, {"Menu", true}};
    CDFCButton source;
    source.SetJumpPageChecked("Menu");
    CDFCButton kept;
    kept.CloneFrom(source);
    EXPECT_EQ(kept.GetJumpPage(), "Menu");

    source.SetJumpPageChecked("Deleted");
    CDFCButton dropped;
    dropped.CloneFrom(source);
    EXPECT_EQ(dropped.GetJumpPage(), "");
}

TEST_F(ButtonEventTest, BtnTypeFollowsTheTwoFlags)
{
    CDFCButton button;
    button.SetBtnType("IconBtn");
    EXPECT_EQ(button.GetBtnType(), "IconBtn");
    // The type text and the label flag are one state: choosing TextBtn is what makes IsLabel()
    // true.
    button.SetBtnType("TextBtn");
    EXPECT_EQ(button.GetBtnType(), "TextBtn");
    EXPECT_TRUE(button.IsLabel());
    // An unknown type name is ignored and does not fall back to NormalBtn.
    button.SetBtnType("Whatever");
    EXPECT_EQ(button.GetBtnType(), "TextBtn");
}

TEST_F(ButtonEventTest, IsSameFontIgnoresTheHeightOnly)
{
    LogFont a;
    a.height = -24;
    a.weight = 400;
    a.SetFaceName(u"Arial");
    LogFont b = a;
    b.height = -12;
    EXPECT_TRUE(IsSameFont(a, b));
    // Each pass changes one field of a fresh copy, so a field left out of the comparison shows up
    // by its number.
    for (int field = 0; field < 5; ++field) {
        LogFont c = a;
        switch (field) {
            case 0:
                c.weight = 700;
                break;
            case 1:
                c.italic = 1;
                break;
            case 2:
                c.underline = 1;
                break;
            case 3:
                c.strikeOut = 1;
                break;
            default:
                // The new name begins with the old one, so comparing only the shared prefix would
                // wrongly report the same font.
                c.SetFaceName(u"Arial Black");
                break;
        }
        EXPECT_FALSE(IsSameFont(a, c)) << field;
    }
}

}  // namespace
}  // namespace pages::model::testing
