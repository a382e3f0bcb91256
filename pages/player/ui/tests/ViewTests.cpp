/*
 * Drives the real frame and view with mouse events and checks what a user and a controller would
 * notice: the pages shown, the message boxes and the datagrams at the listener. Most tests begin
 * with ShowMain; those about starting up build the frame themselves and call OnInitialUpdate.
 * Delayed jumps and button steps need the event loop, so tests spin it until a condition holds
 * before they compare. Where a number of datagrams is expected, a further wait lets a surplus one
 * arrive and be counted. Settings, project and project path are global, and the fixture resets
 * them around each test.
 */
#include "pages/player/ui/tests/ViewFixture.h"

#include "pages/player/CDFCProgress.h"

#include <QMenu>
#include <QScreen>

namespace pages::player::ui::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono;

class ViewTest : public PlayerWindowTest {};

TEST_F(ViewTest, AnUnusableProjectPathLeadsToTheSettingsAndTheirProjectIsShown)
{
    frame = std::make_unique<CMainFrame>();
    view = frame->GetView();
    CurrentProjectPath() = folder.WriteFile("notes.txt", "not a project");
    int dialogs = 0;
    // Stands in for the user: it stores a usable path and confirms. The view then takes the
    // project from the settings.
    view->runSettingsDialog = [&] {
        ++dialogs;
        GetSettings().configuredPath = projectPath;
        return true;
    };
    testsupport::MessageBoxScript boxes;
    // The answer is queued first because the box opens inside OnInitialUpdate.
    boxes.Answer(platform::ui::IdOk);
    view->OnInitialUpdate();
    frame->show();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Warming: \r\nillegal project path");
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(CurrentProjectPath(), projectPath);
    EXPECT_TRUE(view->GetShownControls().empty());  // the start pause
    ASSERT_TRUE(testsupport::SpinUntil([&] { return ShownNames() == std::vector<std::u16string>{u"Main"}; }, 10000));
    EXPECT_EQ(view->size(), QSize(800, 480));
}

// A project whose StartForm names none of its pages has nothing to show first: the player says
// so instead of showing an empty window without a word. A start page it holds is shown silently.
TEST_F(ViewTest, AStartFormThatNamesNoPageOfTheProjectIsTold)
{
    struct Case {
        std::string startForm;
        bool told;
    };
    // A name that no page has and an empty name are both told; "Main" is the counterpart that must
    // stay silent.
    for (const Case& c : {Case{"Lobby", true}, Case{"", true}, Case{"Main", false}}) {
        SCOPED_TRACE(c.startForm);
        std::string text = ViewProjectXml();
        const std::string start = "StartForm=\"Main\"";
        // Only the StartForm attribute changes, so all cases share the same pages.
        text.replace(text.find(start), start.size(), "StartForm=\"" + c.startForm + "\"");
        const std::string path = folder.WriteFile("start/Project.xml", text);
        frame = std::make_unique<CMainFrame>();
        view = frame->GetView();
        view->runSettingsDialog = [] {
            ADD_FAILURE() << "the settings dialog was not expected";
            return false;
        };
        CurrentProjectPath() = path;
        testsupport::MessageBoxScript boxes;
        if (c.told) {
            boxes.Answer(platform::ui::IdOk);
        }
        view->OnInitialUpdate();
        ASSERT_TRUE(testsupport::SpinUntil([&] { return frame->isVisible(); }, 10000));
        if (c.told) {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, "The project names no page of its own to show first (StartForm \"" +
                                                 c.startForm + "\"):\r\n" + path);
            EXPECT_TRUE(view->GetShownControls().empty());
        } else {
            EXPECT_TRUE(boxes.Calls().empty());
            // The start page is already in place when the frame becomes visible, so no further
            // waiting is needed.
            EXPECT_EQ(ShownNames(), std::vector<std::u16string>{u"Main"});
        }
        // The project is global: without this the next case would begin with the pages of this
        // one.
        frame.reset();
        ClearProject(GetProject());
    }
}

// The pairs sit on both sides of the limit: 500 to 400 moves exactly 100 and changes nothing, 500
// to 399 moves 101 and shows the next page.
TEST_F(ViewTest, ALeftwardSwipeOfMoreThanAnEighthShowsRightTouchAndARightwardOneLeftTouch)
{
    struct Case {
        int from;
        int to;
        std::u16string shown;
    };
    // Client width 800: an eighth is 100, and the movement must be larger.
    for (const Case& c :
         {Case{500, 400, u"Main"}, Case{500, 399, u"Right"}, Case{500, 600, u"Main"}, Case{500, 601, u"Left"}}) {
        // A new frame for each case, so that every swipe starts from "Main" and not from the page
        // the last one opened.
        ShowMain();
        // Height 420 is below all buttons of "Main", so the press lands on the bare page.
        Press({c.from, 420});
        Move({c.to, 420});
        Release({c.to, 420});
        EXPECT_EQ(ShownNames(), std::vector<std::u16string>{c.shown}) << c.from << " -> " << c.to;
    }
    // Changing pages by swipe sends nothing to the controller.
    EXPECT_EQ(listener.Count(), 0u);
}

TEST_F(ViewTest, APressOnAButtonNeverArmsTheSwipe)
{
    ShowMain();
    masks = {1, 2};
    Press({60, 30});
    // A rightward swipe needs more than 100, so 240 would show "Left" if the press had counted.
    Release({300, 30});  // 240 to the right, but the press was on button B
    EXPECT_EQ(ShownNames(), std::vector<std::u16string>{u"Main"});
}

TEST_F(ViewTest, AMomentaryJumpButtonSendsOnePulseThenOpensTheSubPageAfterItsDelay)
{
    ShowMain();
    // One mask for each packet of the pulse, the press and the release.
    masks = {0x29, 0x23};
    // Taken before the click, so the measured time cannot come out shorter than the delay itself.
    const auto pressed = system_clock::now();
    Click({60, 120});
    EXPECT_EQ(ShownNames(), std::vector<std::u16string>{u"Main"});  // DelayTime 150 still runs
    ASSERT_TRUE(testsupport::SpinUntil([&] { return ShownNames().size() == 2; }, 10000));
    const auto opened = system_clock::now();
    EXPECT_EQ(ShownNames(), (std::vector<std::u16string>{u"Main", u"Sub1"}));
    EXPECT_GE(duration_cast<milliseconds>(opened - pressed).count(), 150);
    ASSERT_TRUE(Await(2));
    Wait(500);
    const auto datagrams = listener.Datagrams();
    ASSERT_EQ(datagrams.size(), 2u);  // one pulse, no repeat
    // Byte 2 tells the kind of event: 1 for the press and 2 for the release of a momentary button,
    // 3 and 4 for a toggle's two changes.
    EXPECT_EQ(datagrams[0].bytes[2], 1);
    EXPECT_EQ(datagrams[1].bytes[2], 2);
    // With 0x29 in byte 3, join 303 (0x012F) travels as 0x28 and 0x06, and JoinOf undoes the XOR.
    EXPECT_EQ(JoinOf(datagrams[0].bytes), 303);
    EXPECT_LT(datagrams[1].at, opened);  // the release packet went out before the page changed
}

TEST_F(ViewTest, InputDuringADelayedJumpIsHandledAfterItInOrder)
{
    ShowMain();
    Click({60, 120});  // J: jump to Sub1 after 150 ms
    Click({60, 30});   // B, held until the jump is done
    // The jump is still pending, so the click on B has only been queued.
    EXPECT_TRUE(view->IsBusy());
    // Two datagrams for each of the two clicks. B lies outside Sub1's area, so it still reacts
    // once the sub-page is open.
    ASSERT_TRUE(Await(4));
    Wait(400);
    const auto datagrams = listener.Datagrams();
    ASSERT_EQ(datagrams.size(), 4u);
    EXPECT_EQ(JoinOf(datagrams[0].bytes), 303);
    EXPECT_EQ(JoinOf(datagrams[1].bytes), 303);
    EXPECT_EQ(JoinOf(datagrams[2].bytes), 300);
    EXPECT_EQ(JoinOf(datagrams[3].bytes), 300);
    EXPECT_EQ(ShownNames(), (std::vector<std::u16string>{u"Main", u"Sub1"}));
}

TEST_F(ViewTest, AJumpToAPageTheProjectLacksIsToldAndThePlayerGoesOn)
{
    ShowMain();
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    Click({60, 320});
    // The box appears only while the event loop runs, not within the click.
    ASSERT_TRUE(testsupport::SpinUntil([&] { return boxes.Calls().size() == 1; }, 10000));
    EXPECT_EQ(boxes.Calls()[0].text, "paramter could not be null ");
    EXPECT_EQ(ShownNames(), std::vector<std::u16string>{u"Main"});
    // A failed jump must also end the busy state, or later input would stay queued for good.
    EXPECT_TRUE(testsupport::SpinUntil([&] { return !view->IsBusy(); }, 10000));
}

TEST_F(ViewTest, AToggleSendsOnePacketPerLatchChange)
{
    ShowMain();
    Click({250, 30});
    Click({250, 30});
    ASSERT_TRUE(Await(2));
    Wait(400);
    const auto datagrams = listener.Datagrams();
    // One datagram per click, where a momentary button sends two: the first click latches (3), the
    // second releases the latch (4).
    ASSERT_EQ(datagrams.size(), 2u);
    EXPECT_EQ(datagrams[0].bytes[2], 3);
    EXPECT_EQ(datagrams[1].bytes[2], 4);
    EXPECT_EQ(JoinOf(datagrams[1].bytes), 305);
}

TEST_F(ViewTest, OpeningASubPageAgainLeavesItOpenOnce)
{
    ShowMain();
    view->ShowSubPage(u"Sub1");
    view->ShowSubPage(u"Sub1");
    EXPECT_EQ(ShownNames(), (std::vector<std::u16string>{u"Main", u"Sub1"}));
    // The page and its six buttons, then Sub1 and its button S. A second copy of Sub1 would add
    // two more.
    EXPECT_EQ(view->GetShownControls().size(), 1u + 6u + 2u);
    view->ShowPage(u"Right");
    EXPECT_EQ(ShownNames(), std::vector<std::u16string>{u"Right"});  // sub-pages go with their page
    // An unknown name leaves the shown page as it is.
    view->ShowPage(u"Nowhere");
    EXPECT_EQ(ShownNames(), std::vector<std::u16string>{u"Right"});
}

TEST_F(ViewTest, APageButtonUnderAnOpenSubPageDoesNotReact)
{
    ShowMain();
    // First shows that Under does react while nothing covers it; otherwise its later silence would
    // prove nothing.
    Click({510, 310});
    ASSERT_TRUE(Await(2));
    listener.Clear();
    view->ShowSubPage(u"Sub1");
    Click({510, 310});  // Under lies below Sub1's area
    // S sits at (150, 150) within Sub1, which itself starts at (400, 250), so it begins at (550,
    // 400) on the page.
    Click({560, 410});  // S, Sub1's own button, does react
    ASSERT_TRUE(Await(2));
    Wait(300);
    const auto datagrams = listener.Datagrams();
    ASSERT_EQ(datagrams.size(), 2u);
    // Under was clicked first, so a reaction of it would put 301 here.
    EXPECT_EQ(JoinOf(datagrams[0].bytes), 302);
}

TEST_F(ViewTest, AReleaseInsideASubPageSendsNothingForAPageToggleUnderIt)
{
    // "Under" made a toggle: it lies below Sub1's area and away from S.
    std::string xml = ViewProjectXml();
    const std::string under = ButtonXml("Under", 500, 300, "JoinNumber=\"301\"");
    // The search text comes from the same ButtonXml call as the project, so it matches exactly. If
    // the two drift apart, find fails and replace throws.
    xml.replace(xml.find(under), under.size(), ButtonXml("Under", 500, 300, "JoinNumber=\"301\" Autolock=\"True\""));
    // Has to be written before ShowMain, which loads the project from this path.
    projectPath = folder.WriteFile("project/Project.xml", xml);
    ShowMain();
    Click({510, 310});  // no sub-page yet: the toggle latches and says so
    ASSERT_TRUE(Await(1));
    Wait(100);
    ASSERT_EQ(listener.Count(), 1u);
    EXPECT_EQ(JoinOf(listener.Datagrams()[0].bytes), 301);
    listener.Clear();

    view->ShowSubPage(u"Sub1");
    Click({510, 310});  // inside Sub1, over the toggle
    Press({560, 410});  // S, then released over the toggle
    Release({510, 310});
    Click({560, 410});  // S again: its pulse marks the end of what was sent
    ASSERT_TRUE(Await(4));
    Wait(300);
    std::vector<int> joins;
    for (const auto& datagram : listener.Datagrams()) {
        joins.push_back(JoinOf(datagram.bytes));
    }
    // Two pulses of S with a press and a release each. S sends its release even though the pointer
    // had left it, and a 301 would mean that the covered toggle answered.
    EXPECT_EQ(joins, (std::vector<int>{302, 302, 302, 302}));
}

TEST_F(ViewTest, WithoutAProjectTheHiddenFrameIsShownCentredWithTheBackground)
{
    frame = std::make_unique<CMainFrame>();
    view = frame->GetView();
    view->runSettingsDialog = [] { return false; };  // the user cancels the settings
    ASSERT_FALSE(frame->isVisible());
    view->OnInitialUpdate();
    ASSERT_TRUE(frame->isVisible());
    EXPECT_TRUE(view->GetShownControls().empty());
    EXPECT_EQ(view->size(), QSize(CMainFrame::kDefaultWidth, CMainFrame::kDefaultHeight));
    const QRect available = frame->screen()->availableGeometry();
    // Centred within the area the screen leaves for windows, not within the whole screen.
    EXPECT_EQ(frame->pos(), available.center() - QPoint(frame->width() / 2, frame->height() / 2));
}

// 65536 is one more than the two join bytes of a packet can hold (65535), so the button can only
// report it.
TEST_F(ViewTest, Join65536IsToldOncePerButtonAndProjectAndNothingIsSent)
{
    ShowMain();
    // Each click's press and release steps have run before the next action: a release step still
    // waiting when the project is loaded again would belong to the earlier project's button.
    const auto settled = [&] { return testsupport::SpinUntil([&] { return !view->IsBusy(); }, 10000); };
    {
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        Click({60, 220});
        ASSERT_TRUE(settled());
        Click({60, 220});
        ASSERT_TRUE(settled());
        // The second click on the same button adds no box.
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "jionnumb had cross the limited border \r\nerror code:mk_500");
    }
    {
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        // Loading the project again, even the same file, makes the message due once more.
        view->LoadProjectReporting(projectPath);
        view->ShowPage(u"Main");
        Click({60, 220});
        ASSERT_TRUE(settled());
        EXPECT_EQ(boxes.Calls().size(), 1u);
    }
    Wait(300);
    EXPECT_EQ(listener.Count(), 0u);
}

TEST_F(ViewTest, AnUnreachableControllerIsToldOnceUntilTheSettingsChange)
{
    ShowMain();
    // Names under .invalid are reserved and never resolve, so sending fails without depending on
    // the network.
    GetSettings().host = "no-such-host.invalid";
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    Click({60, 30});
    Wait(100);
    Click({60, 30});
    Wait(100);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // Only the beginning is compared, as the text after the colon is left open.
    EXPECT_EQ(boxes.Calls()[0].text.rfind("Cannot send to the controller no-such-host.invalid:", 0), 0u);
    // Confirming is enough to have the failure told again; the host is still the unreachable one.
    view->runSettingsDialog = [] { return true; };  // confirmed, same project
    view->OnSystemConfig();
    boxes.Answer(platform::ui::IdOk);
    Click({60, 30});
    Wait(100);
    // The count goes on from the first box, as the same script is still in use.
    EXPECT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(ShownNames(), std::vector<std::u16string>{u"Main"});
}

TEST_F(ViewTest, ConfirmingTheSettingsWithoutAFolderKeepsTheProjectAndTheWindow)
{
    ShowMain();
    view->runSettingsDialog = [] {
        // Confirmed, but with an empty path: the view must not take that for a project to load.
        GetSettings().configuredPath.clear();
        return true;
    };
    view->OnSystemConfig();
    EXPECT_EQ(ShownNames(), std::vector<std::u16string>{u"Main"});
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(CurrentProjectPath(), projectPath);
}

TEST_F(ViewTest, ChoosingAnotherProjectLoadsItAndShowsItsStartPage)
{
    ShowMain();
    const std::string other = folder.WriteFile(
        "other/Project.xml",
        "<Project Name=\"O\" StartForm=\"Big\"><Object Name=\"Big\" Type=\"DFCForm\" X=\"0\" Y=\"0\" Width=\"1920\" "
        "Height=\"1080\"/></Project>");
    view->runSettingsDialog = [&] {
        GetSettings().configuredPath = other;
        return true;
    };
    view->OnSystemConfig();
    // As at the start of the player, the old page goes at once and the new one follows after a
    // pause.
    EXPECT_TRUE(view->GetShownControls().empty());
    ASSERT_TRUE(testsupport::SpinUntil([&] { return ShownNames() == std::vector<std::u16string>{u"Big"}; }, 10000));
    // The page of 1920 x 1080 appears at half its size.
    EXPECT_EQ(view->size(), QSize(960, 540));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(CurrentProjectPath(), other);
}

TEST_F(ViewTest, TheRightButtonOpensTheSettingsPopupBesideTheCursor)
{
    ShowMain();
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QMenu* popup = view->GetPopupMenu();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return popup->isVisible(); }, 5000));
    // The popup opens 10 to the right of the cursor and 8 below it.
    EXPECT_EQ(popup->pos(), view->mapToGlobal(QPoint(110, 108)));
    ASSERT_EQ(popup->actions().size(), 1);
    EXPECT_EQ(popup->actions()[0]->text(), QString::fromUtf8("系统设置"));
    bool ran = false;
    // Replaced before the entry is triggered, because the dialog set by ShowMain fails the test
    // when it runs.
    view->runSettingsDialog = [&] {
        ran = true;
        return false;
    };
    popup->hide();
    popup->actions()[0]->trigger();
    EXPECT_TRUE(ran);
}

TEST_F(ViewTest, ABarFollowsThePointerUnclampedWhileDragged)
{
    const std::string xml =
        "<Project Name=\"P\" StartForm=\"Main\"><Object Name=\"Main\" Type=\"DFCForm\" X=\"0\" Y=\"0\" "
        "Width=\"800\" Height=\"480\"><Control Name=\"Bar\" Type=\"DFCProgress\" X=\"100\" Y=\"100\" Width=\"204\" "
        "Height=\"30\"><Style MaxValue=\"100\" MinValue=\"0\" Percent=\"0\"/></Control></Object></Project>";
    projectPath = folder.WriteFile("bar/Project.xml", xml);
    ShowMain();
    // Index 0 is the page itself, the bar is its only control.
    const auto bar = std::dynamic_pointer_cast<CDFCProgress>(view->GetShownControls().at(1));
    ASSERT_NE(bar, nullptr);
    Press({198, 110});  // 100 * (198 - 100 + 2) / 200
    EXPECT_EQ(bar->GetPercent(), 50);
    // 303 is the bar's last pixel column (100 + 204 - 1). The result of 102.5 is cut to 102 and
    // may exceed the MaxValue of 100.
    Move({303, 110});  // still on the bar: 100 * 205 / 200
    EXPECT_EQ(bar->GetPercent(), 102);
    Release({303, 110});
    // A bar still being dragged would go to 76 here, from 100 * 152 / 200.
    Move({250, 110});  // released: no longer dragged
    EXPECT_EQ(bar->GetPercent(), 102);
}

TEST_F(ViewTest, WithoutAProjectTheViewShowsTheBackgroundPicture)
{
    frame = std::make_unique<CMainFrame>();
    view = frame->GetView();
    // The frame is shown directly, without OnInitialUpdate, so no settings dialog comes up.
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    EXPECT_EQ(view->size(), QSize(960, 640));
    const QImage shown = view->grab().toImage();
    const QImage picture(QStringLiteral(":/tobrel/background.png"));
    // A picture that failed to load would have an empty size, and comparing its pixels would mean
    // nothing.
    ASSERT_EQ(picture.size(), QSize(960, 640));
    EXPECT_EQ(shown.pixel(5, 5), picture.pixel(5, 5));
    // The view is as large as the picture, so the same coordinates hold for both; points near two
    // opposite corners would reveal a shift or scaling.
    EXPECT_EQ(shown.pixel(900, 600), picture.pixel(900, 600));
}

}  // namespace
}  // namespace pages::player::ui::testing
