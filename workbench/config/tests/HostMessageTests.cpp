// The host's answers to the system panel's messages: the order in which cards, network objects
// and the host are offered a message, selection by mouse down, hover highlight, the host's popup
// menu, replacing the host by a dropped one, and its property row.

#include "workbench/config/ProgramFolder.h"
#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "workbench/config/CR_PGM.h"

#include <optional>
#include <utility>

using namespace devicetest;
using platform::ui::IdNo;
using platform::ui::IdOk;
using platform::ui::IdYes;

namespace {

constexpr int kCardA = 0;
constexpr int kCardB = 1;

class HostMessageTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        LoadHost();
        // Card A in slot 0 (51..126), card B in slot 1 (137..212); network objects 4 and 5 in
        // the first two cells of the network area (53..111 and 115..173, from y 168 to 226).
        AddCard("A", {51, 108, 126, 148});
        AddCard("B", {137, 108, 212, 148});
        // Added in the order 5, 4 on purpose: the host sorts by NetID, so Net(0) is object 4 and
        // Net(1) is object 5.
        Host()->AddNetObject(std::make_unique<TestNetObject>(log, 5));
        Host()->AddNetObject(std::make_unique<TestNetObject>(log, 4));
        Form().HostPopupMenu.OnPopup = [this](int x, int y) { popups.emplace_back(x, y); };
        // Loading and adding objects leave traces in the flag and the log; both are reset so that
        // a test sees only what its own messages cause.
        g_pProject->SetModified(false);
        log.clear();
    }

    // The host owns the card, and the returned pointer is good only as long as the host keeps it.
    // The cast holds because AddSlotObject hands back the object it was just given. The rectangle
    // is set afterwards, so it is the one that counts.
    TestCard* AddCard(const std::string& name, const TDeviceRect& rect, int type = 0)
    {
        auto* card = static_cast<TestCard*>(Host()->AddSlotObject(std::make_unique<TestCard>(log, name, type)));
        card->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        return card;
    }

    CInterObject_T& Card(int index) const { return *Host()->SlotObjects()[static_cast<std::size_t>(index)]; }
    CNetObject_T& Net(int index) const { return *Host()->NetObjects()[static_cast<std::size_t>(index)]; }

    // The arguments are in another order than the message's fields. The message is local, so an
    // answer written into its Data is lost; tests that need that answer build the message
    // themselves.
    bool Send(int msg, int x, int y, int param = 0, int data = 0)
    {
        ObjectMessage_T message{data, msg, x, y, param};
        return Host()->HandleMessage(message);
    }

    CallLog log;
    std::vector<std::pair<int, int>> popups;
};

// The first object that reports a hit ends the round, so the log shows how far the message got.
// Cards are asked from first to last here. The host itself answers drops and drags over its
// picture but not double clicks, and a point outside the picture, such as (400, 200), is left
// unhandled.
TEST_F(HostMessageTest, MessagesGoToCardsThenNetworkObjectsThenTheHost)
{
    const struct {
        const char* name;
        int msg, x, y;
        CallLog asked;
        bool handled;
    } cases[] = {
        {"drop on card B", OM_DRAGDROP, 212, 148, {"A:27", "B:27"}, true},
        {"drop on network object 5", OM_DRAGDROP, 115, 200, {"A:27", "B:27", "Net4:27", "Net5:27"}, true},
        {"double click on card A", OM_DBLCLICK, 51, 108, {"A:29"}, true},
        {"drag over the picture", OM_DRAGOVER, 400, 20, {"A:28", "B:28", "Net4:28", "Net5:28"}, true},
        {"drag over free space", OM_DRAGOVER, 400, 200, {"A:28", "B:28", "Net4:28", "Net5:28"}, false},
        {"double click on the picture", OM_DBLCLICK, 400, 20, {"A:29", "B:29", "Net4:29", "Net5:29"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_EQ(Send(c.msg, c.x, c.y), c.handled);
        EXPECT_EQ(log, c.asked);
    }
}

// The string reads as a two-digit kind and then three-digit IDs: 01, 000, 001. Data is compared
// with the kind and Param with the IDs. The return value is true even for a refusal; acceptance
// shows only in Data, which becomes OM_ACCEPT or else keeps its value.
TEST_F(HostMessageTest, DragOverThePictureChecksTheHostsAcceptString)
{
    // AcceptStr "01000001": hosts 0 and 1.
    const struct {
        int data, param, dataAfter;
    } cases[] = {{1, 1, OM_ACCEPT}, {1, 0, OM_ACCEPT}, {1, 2, 1}, {2, 1, 2}};
    for (const auto& c : cases) {
        ObjectMessage_T message{c.data, OM_DRAGOVER, 400, 20, c.param};
        EXPECT_TRUE(Host()->HandleMessage(message));
        EXPECT_EQ(message.Data, c.dataAfter) << c.data << "/" << c.param;
    }
}

// Here "02003" means kind 2 with ID 3, so neither ID 4 nor kind 3 passes. Unlike a drag over the
// picture, the answer is the return value, and a caller that wants to report it must set Data
// itself.
TEST_F(HostMessageTest, CheckAcceptNetFollowsTheSecondAcceptStringWithoutTouchingData)
{
    WriteHostDefinition(3, HostElement("DeviceName=\"Net host\" AcceptNetStr=\"02003\" ImageName=\"host.bmp\""));
    // The host from SetUp goes first, so that definition 3 is loaded into a project without one.
    g_pProject->Clear();
    g_pProject->LoadHostDefinition(3);
    ASSERT_NE(Host(), nullptr);
    const struct {
        int data, param;
        bool accepted;
    } cases[] = {{2, 3, true}, {2, 4, false}, {3, 3, false}};
    for (const auto& c : cases) {
        ObjectMessage_T message{c.data, OM_DRAGOVER, 650, 240, c.param};
        EXPECT_EQ(Host()->CheckAcceptNet(message), c.accepted);
        EXPECT_EQ(message.Data, c.data);
    }
}

TEST_F(HostMessageTest, MouseDownOnACardSelectsItAlone)
{
    // One object of each sort is selected beforehand, to show that a new selection clears both the
    // cards and the network objects.
    Net(0).SetSelected(true);
    Card(kCardA).SetSelected(true);
    EXPECT_TRUE(Send(OM_MOUSEDOWN, 140, 120, OM_RIGHT_BUTTON));
    // Cards are asked from the last; the hit card of a plain port card shows no menu and does
    // not become the project's selection.
    EXPECT_EQ(log, (CallLog{"B:22"}));
    EXPECT_TRUE(Card(kCardB).IsSelected());
    EXPECT_FALSE(Card(kCardA).IsSelected());
    EXPECT_FALSE(Net(0).IsSelected());
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(g_pProject->GetSelectedObject(), nullptr);

    log.clear();
    // Point (60, 120) misses card B and hits card A, so both are asked, B first. This is the
    // reverse of the order used for drops and drags.
    EXPECT_TRUE(Send(OM_MOUSEDOWN, 60, 120));
    EXPECT_EQ(log, (CallLog{"B:22", "A:22"}));
    EXPECT_TRUE(Card(kCardA).IsSelected());
    EXPECT_FALSE(Card(kCardB).IsSelected());
}

// The card takes the message, so it counts as handled and goes no further, but the host leaves
// every selection as it was: the card is not selected and card A stays selected.
TEST_F(HostMessageTest, MouseDownOnACardOfType3DoesNothingElse)
{
    AddCard("N", {223, 108, 298, 148}, 3);
    Card(kCardA).SetSelected(true);
    EXPECT_TRUE(Send(OM_MOUSEDOWN, 250, 120));
    EXPECT_EQ(log, (CallLog{"N:22"}));
    EXPECT_FALSE(Card(2).IsSelected());
    EXPECT_TRUE(Card(kCardA).IsSelected());
}

TEST_F(HostMessageTest, MouseDownOnANetworkObjectSelectsItAndOffersItsMenu)
{
    Card(kCardB).SetSelected(true);
    Net(1).SetSelected(true);
    // The scroll positions are set to different values so that a mix-up of the two axes would
    // show: 60 - 5 = 55 and 200 - 7 = 193.
    Form().HostPanel.HorzPosition = 5;
    Form().HostPanel.VertPosition = 7;
    EXPECT_TRUE(Send(OM_MOUSEDOWN, 60, 200, OM_RIGHT_BUTTON));
    EXPECT_TRUE(Net(0).IsSelected());
    EXPECT_FALSE(Net(1).IsSelected());
    EXPECT_FALSE(Card(kCardB).IsSelected());
    EXPECT_EQ(g_pProject->GetSelectedObject(), &Net(0));
    // The log is searched and not compared as a whole, because selecting also repaints and the
    // order of these entries is not the point here.
    EXPECT_NE(std::find(log.begin(), log.end(), "Net4:properties"), log.end());
    // The host repainted: every card and network object drew itself.
    EXPECT_NE(std::find(log.begin(), log.end(), "Net5:draw"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "A:draw-"), log.end());

    // The menu pops up where the mouse is, in the scroll box's client coordinates, and its items
    // reach the object's menu command.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], std::make_pair(55, 193));
    ASSERT_EQ(Form().HostPopupMenu.Items.size(), 2u);
    EXPECT_TRUE(Form().HostPopupMenu.Items[1].Visible);
    log.clear();
    Form().HostPopupMenu.Click(1);
    EXPECT_EQ(log, (CallLog{"Net4:menu1"}));
    // The menu has closed: a stray click reaches nobody.
    log.clear();
    Form().HostPopupMenu.Click(1);
    EXPECT_TRUE(log.empty());

    // The left button selects without a menu.
    EXPECT_TRUE(Send(OM_MOUSEDOWN, 120, 200));
    EXPECT_EQ(g_pProject->GetSelectedObject(), &Net(1));
    EXPECT_EQ(popups.size(), 1u);
}

TEST_F(HostMessageTest, MouseDownOnThePictureSelectsTheHostAndItsMenuDeletesIt)
{
    // Made visible first, so that the check below proves that selecting the host hides this row.
    Form().dxPort->SetVisible(true);
    EXPECT_TRUE(Send(OM_MOUSEDOWN, 400, 20, OM_RIGHT_BUTTON));
    EXPECT_EQ(g_pProject->GetSelectedObject(), Host());
    EXPECT_TRUE(Form().dxName->IsVisible());
    EXPECT_EQ(Form().dxName->Value(), "Host A");
    EXPECT_FALSE(Form().dxPort->IsVisible());
    EXPECT_TRUE(Form().dxInspectorRow15->IsVisible());
    ASSERT_EQ(popups.size(), 1u);

    // "Configure" is hidden; "Delete" asks first.
    Form().HostPopupMenu.Click(0);
    // The answer is set before the click, because the question is asked while the click is being
    // handled.
    boxes.Answer(IdNo);
    Form().HostPopupMenu.Click(1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Delete Host A");
    EXPECT_EQ(boxes.Calls()[0].caption, "Configuration manager");
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbYesNo | platform::ui::MbIconQuestion);
    ASSERT_NE(Host(), nullptr);
    EXPECT_FALSE(g_pProject->IsModified());

    // The earlier click closed the menu, so it has to be opened again before "Delete" can reach
    // the host.
    EXPECT_TRUE(Send(OM_MOUSEDOWN, 400, 20, OM_RIGHT_BUTTON));
    boxes.Answer(IdYes);
    Form().HostPopupMenu.Click(1);
    // After Yes the host is gone, so the project's selection may not point to it any longer and
    // its property rows are hidden.
    EXPECT_EQ(Host(), nullptr);
    EXPECT_EQ(g_pProject->GetSelectedObject(), nullptr);
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_FALSE(Form().dxName->IsVisible());
}

TEST_F(HostMessageTest, HostMenuConfigureShowsTheHostsProperties)
{
    TMenuItem configure{"Configure", 0, true, nullptr};
    // A different value is put in first, so "Host A" can only come from the menu click.
    Form().dxName->SetValue("something else");
    g_pProject->HostMenuClick(configure);
    EXPECT_EQ(Form().dxName->Value(), "Host A");
    TMenuItem other{"Other", 5, true, nullptr};
    g_pProject->HostMenuClick(other);  // no box, nothing
}

// Point (650, 20) lies right of the picture's edge at 615. Everyone is asked before the host gives
// up: the cards from the last to the first, then the network objects in NetID order.
TEST_F(HostMessageTest, MouseDownOnNothingIsNotHandled)
{
    EXPECT_FALSE(Send(OM_MOUSEDOWN, 650, 20));
    EXPECT_EQ(log, (CallLog{"B:22", "A:22", "Net4:22", "Net5:22"}));
    EXPECT_EQ(g_pProject->GetSelectedObject(), nullptr);
}

// Hovering is settled by the host with hit tests alone: the cards are not sent the message, so the
// log holds only draws. The walk goes from the last card to the first.
TEST_F(HostMessageTest, MouseMoveHighlightsTheCardUnderThePoint)
{
    EXPECT_TRUE(Send(OM_MOUSEMOVE, 150, 120));
    EXPECT_TRUE(Card(kCardB).IsHighlighted());
    // Every card before the highlighted one is set back and drawn again.
    EXPECT_EQ(log, (CallLog{"B:draw+", "A:draw-"}));

    log.clear();
    // Moving within the same card draws nothing again.
    EXPECT_TRUE(Send(OM_MOUSEMOVE, 160, 130));
    EXPECT_TRUE(log.empty());

    log.clear();
    EXPECT_TRUE(Send(OM_MOUSEMOVE, 60, 130));
    EXPECT_EQ(log, (CallLog{"B:draw-", "A:draw+"}));
    EXPECT_FALSE(Card(kCardB).IsHighlighted());

    log.clear();
    // Without a card under the point the result is false, even over the picture, and only the card
    // that was still highlighted is drawn again.
    EXPECT_FALSE(Send(OM_MOUSEMOVE, 400, 20));
    EXPECT_EQ(log, (CallLog{"A:draw-"}));
    EXPECT_FALSE(Card(kCardA).IsHighlighted());
}

TEST_F(HostMessageTest, DroppedHostReplacesThisOneAfterAsking)
{
    WritePicture("other.bmp", 500, 120);
    // The definition number 2 picks the file and is what the drop carries in Param; the host's own
    // ID is 1 and comes from the element.
    WriteHostDefinition(2, HostElement("ID=\"1\" DeviceName=\"Host B\" ImageName=\"other.bmp\""));
    // The selected card dies with the old host, so the replacement has to clear the selection or
    // it would point to a destroyed object.
    g_pProject->SetSelectedObject(&Card(kCardA));

    // The question says what the replace erases, and Enter answers Cancel.
    boxes.Answer(platform::ui::IdCancel);
    // The drop counts as handled even when the user cancels, so the return value does not tell
    // whether the host was replaced.
    EXPECT_TRUE(Send(OM_DRAGDROP, 400, 20, 2, 1));
    EXPECT_EQ(boxes.Calls()[0].text,
              "Replace  Host A\n\n"
              "The new controller starts an empty project. These are removed for good:\n"
              "2 cards (with their port devices)\n2 network objects\n"
              "the logic program: 0 symbols and 0 signals");
    EXPECT_EQ(boxes.Calls()[0].caption, "Configuration manager");
    EXPECT_EQ(boxes.Calls()[0].flags,
              platform::ui::MbYesCancel | platform::ui::MbDefButton2 | platform::ui::MbIconWarning);
    EXPECT_EQ(platform::ui::MessageBoxLayoutFor(boxes.Calls()[0].flags).defaultButton, platform::ui::IdCancel);
    EXPECT_EQ(Host()->GetDeviceName(), "Host A");
    EXPECT_FALSE(g_pProject->IsModified());

    boxes.Answer(IdYes);
    // The new host starts without the old one's cards, since its definition names none. Pointers
    // and references to the old host or its objects must not be used after this.
    EXPECT_TRUE(Send(OM_DRAGDROP, 400, 20, 2, 1));
    ASSERT_NE(Host(), nullptr);
    EXPECT_EQ(Host()->GetDeviceName(), "Host B");
    EXPECT_EQ(Host()->GetID(), 1);
    EXPECT_TRUE(Host()->SlotObjects().empty());
    EXPECT_EQ(g_pProject->GetSelectedObject(), nullptr);
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_EQ(Form().SysTree.First()->Caption(), "Host B");
}

TEST_F(HostMessageTest, ReplacementWhoseDefinitionIsMissingKeepsThisHost)
{
    boxes.Answer({IdYes, IdOk});
    EXPECT_TRUE(Send(OM_DRAGDROP, 400, 20, 9, 1));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text, "Host File  Not Exist! Or File is Error!");
    ASSERT_NE(Host(), nullptr);
    EXPECT_EQ(Host()->GetDeviceName(), "Host A");
    EXPECT_EQ(Host()->SlotObjects().size(), 2u);
    EXPECT_FALSE(g_pProject->IsModified());
}

// Here the definition can be read and only its picture is missing. By then the old host has
// already been given up, so the failure leaves no host at all. The boxes come in the order
// question, missing resource, failed host, and each needs its answer.
TEST_F(HostMessageTest, ReplacementThatFailsToLoadLeavesAnEmptyModifiedProject)
{
    WriteHostDefinition(2, HostElement("DeviceName=\"Host B\" ImageName=\"nowhere.bmp\""));
    boxes.Answer({IdYes, IdOk, IdOk});
    EXPECT_TRUE(Send(OM_DRAGDROP, 400, 20, 2, 1));
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].text, "Resource not exist!\n" + DataFolder() + "nowhere.bmp");
    EXPECT_EQ(calls[2].text, "Host Init Error");
    EXPECT_EQ(Host(), nullptr);
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(HostMessageTest, NameRowEditRenamesTheHost)
{
    Form().dxName->SetValue("Main rack");
    // The edited row reaches the host only through this call, which takes the values the rows hold
    // at that moment, so the row has to be changed first.
    Host()->ApplyProperties(Form().DeviceRowValues());
    EXPECT_EQ(Host()->GetDeviceName(), "Main rack");
}

}  // namespace
