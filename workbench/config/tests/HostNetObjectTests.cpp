// Network objects on the host: adding them from the library with their NetIDs, the order and
// cells of the network area, and the free NetIDs.

#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/MessageBox.h"
#include "workbench/config/DeviceStrings.h"

#include <algorithm>

using namespace devicetest;
using platform::ui::IdOk;
using Strings = std::vector<std::string>;

namespace {

// Checks the network object list of a loaded host from two sides. The project's AddNetObject takes
// a record number, looks it up in the library file and settles the NetID, while AddTestNetObjects
// puts ready objects with chosen NetIDs straight into the host. Both ways end in the same list,
// which is kept sorted by NetID and so gives the order of painting and of the cells. The cells in
// turn set the height of the form's PaintBox. A host has to be loaded first, since the helpers
// work on Host().
class HostNetObjectTest : public DeviceTest {
protected:
    // Adds test network objects with these NetIDs, in this order.
    void AddTestNetObjects(const std::vector<int>& netIds)
    {
        // The host takes ownership through the unique_ptr and sorts by NetID, so the order given
        // here need not be the order of the list.
        for (int netId : netIds) {
            Host()->AddNetObject(std::make_unique<TestNetObject>(log, netId));
        }
    }

    std::vector<int> NetIDs() const
    {
        std::vector<int> netIds;
        for (const auto& netObject : Host()->NetObjects()) {
            netIds.push_back(netObject->GetNetID());
        }
        return netIds;
    }

    // The test objects write their draw and paint calls into this one log, so it shows the order
    // across objects as well as within one.
    CallLog log;
};

// Record 3 has no number of its own and takes the lowest free NetID, so adding it twice gives 4
// and 5. Record 6 has the fixed number 253, which the captions show in hexadecimal as FD.
TEST_F(HostNetObjectTest, LibraryObjectsGetTheFreeNetIDsOrTheirFixedOnes)
{
    WriteNetLibrary(NetRecord(3, "Keypad") + NetRecord(6, "Gateway") + NetRecord(7, "Bridge"));
    LoadHost();
    // Cleared after the load, so that the flag found set below can come only from the adds.
    g_pProject->SetModified(false);
    ASSERT_TRUE(g_pProject->AddNetObject(3));
    ASSERT_TRUE(g_pProject->AddNetObject(3));
    ASSERT_TRUE(g_pProject->AddNetObject(6));
    EXPECT_EQ(NetIDs(), (std::vector<int>{4, 5, 253}));
    EXPECT_TRUE(g_pProject->IsModified());

    const CNetObject_T& gateway = *Host()->NetObjects()[2];
    EXPECT_EQ(gateway.GetDeviceName(), "Gateway");
    EXPECT_EQ(gateway.GetKind(), 3);
    EXPECT_EQ(gateway.GetProgramTreeNode()->Caption(), "NetID-FD:  Gateway");
    EXPECT_EQ(gateway.GetInspectorRow()->Caption(), "NetID-FD:  Gateway");
    EXPECT_TRUE(gateway.GetInspectorRow()->IsCategory());
    EXPECT_EQ(gateway.GetProgramTreeNode()->ImageIndex(), 7);
    EXPECT_EQ(Captions(Form().ProViewTree, Host()->GetNetworkNode()),
              (Strings{"NetID-04:  Keypad", "NetID-05:  Keypad", "NetID-FD:  Gateway"}));
    // Without a card of type 3 the system-tree nodes stand at the top level.
    EXPECT_EQ(gateway.GetSysTreeNode()->Caption(), "Gateway");
    EXPECT_EQ(NodeObject(gateway.GetSysTreeNode()), &gateway);

    // Record 7 is always 254, whatever is in use.
    ASSERT_TRUE(g_pProject->AddNetObject(7));
    EXPECT_EQ(NetIDs(), (std::vector<int>{4, 5, 253, 254}));
}

TEST_F(HostNetObjectTest, UnknownRecordOrMissingLibraryAddsNothing)
{
    LoadHost();
    g_pProject->SetModified(false);

    boxes.Answer(IdOk);
    EXPECT_FALSE(g_pProject->AddNetObject(3));
    EXPECT_EQ(boxes.Calls().back().text, "Net Module File  Not Exist! Or File is Error!");
    EXPECT_EQ(boxes.Calls().back().caption, "error");

    // This text is well-formed and names an object 3, yet the add fails and a box appears. Calls()
    // still holds the first box, hence the count of 2.
    folder.WriteFile("QuarvDB/NetObject.txt", "<Objects><Object ID=\"3\"/></Objects>");
    boxes.Answer(IdOk);
    EXPECT_FALSE(g_pProject->AddNetObject(3));
    EXPECT_EQ(boxes.Calls().size(), 2u);

    WriteNetLibrary(NetRecord(3, "Keypad"));
    // The library can be read now but has no record 4: the add fails without leaving an object or
    // setting the modified flag.
    EXPECT_FALSE(g_pProject->AddNetObject(4));
    EXPECT_TRUE(Host()->NetObjects().empty());
    EXPECT_FALSE(g_pProject->IsModified());
}

TEST_F(HostNetObjectTest, NetworkAreaIsDrawnInNetIDOrderAndTheNextFreeNetIDIsFound)
{
    LoadHost();
    AddTestNetObjects({9, 4, 5, 7, 6});
    EXPECT_EQ(NetIDs(), (std::vector<int>{4, 5, 6, 7, 9}));
    // 8 is the gap below 9: the lowest unused number is taken, not the one after the highest.
    EXPECT_EQ(Host()->GetFreeNetID(), 8);

    // Emptied so that only the calls made by painting are compared. An object is drawn and painted
    // before the next one has its turn.
    log.clear();
    Form().PaintBoxPaint();
    EXPECT_EQ(log, (CallLog{"Net4:draw", "Net4:paint", "Net5:draw", "Net5:paint", "Net6:draw", "Net6:paint",
                            "Net7:draw", "Net7:paint", "Net9:draw", "Net9:paint"}));
}

// Fills the number range in three steps. With 4 to 0x7F taken, 0x80 is passed over and 0x81 comes
// next; with 0x81 to 0x8F taken as well, 0x90 is passed over for 0x91.
TEST_F(HostNetObjectTest, FreeNetIDsSkipTheValuesThePickListLeavesOut)
{
    LoadHost();
    EXPECT_EQ(Host()->GetFreeNetID(), 4);
    std::vector<int> used;
    for (int netId = 4; netId < 0x80; ++netId) {
        used.push_back(netId);
    }
    AddTestNetObjects(used);
    EXPECT_EQ(Host()->GetFreeNetID(), 0x81);
    used.clear();
    for (int netId = 0x81; netId < 0x90; ++netId) {
        used.push_back(netId);
    }
    AddTestNetObjects(used);
    EXPECT_EQ(Host()->GetFreeNetID(), 0x91);

    // The fixed objects' values do not count as free, nor do values above 0xFC.
    used.clear();
    for (int netId = 0x91; netId <= 0xFC; ++netId) {
        used.push_back(netId);
    }
    AddTestNetObjects(used);
    // 0 means that no NetID is free. The list now holds 124 + 15 + 108 = 247 objects, as many as
    // the pick list has values.
    EXPECT_EQ(Host()->GetFreeNetID(), 0);
    EXPECT_EQ(Host()->NetObjects().size(), NetIDPickValues().size());

    // With every NetID in use nothing more is added; a fixed object still is.
    WriteNetLibrary(NetRecord(3, "Keypad") + NetRecord(6, "Gateway"));
    g_pProject->SetModified(false);
    EXPECT_FALSE(g_pProject->AddNetObject(3));
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_TRUE(g_pProject->AddNetObject(6));
    EXPECT_EQ(Host()->NetObjects().back()->GetNetID(), 0xFD);
}

TEST_F(HostNetObjectTest, CellsFillRowsAsWideAsThePanel)
{
    LoadHost();
    std::vector<int> netIds;
    for (int netId = 4; netId < 15; ++netId) {
        netIds.push_back(netId);
    }
    AddTestNetObjects(netIds);
    const auto& objects = Host()->NetObjects();
    // Cells are 58 wide and stand 62 apart, starting at 53. The tenth begins at 53 + 9 * 62 = 611
    // and ends at 669, while an eleventh in the same row would end at 731.
    EXPECT_EQ(objects[0]->GetRect(), (TDeviceRect{53, 168, 111, 226}));
    EXPECT_EQ(objects[1]->GetRect(), (TDeviceRect{115, 168, 173, 226}));
    // Ten cells fit the 671 pixels of the panel; the eleventh starts a second row.
    EXPECT_EQ(objects[9]->GetRect(), (TDeviceRect{611, 168, 669, 226}));
    EXPECT_EQ(objects[10]->GetRect(), (TDeviceRect{53, 230, 111, 288}));
    EXPECT_EQ(Form().PaintBox.Height(), 245 + 62);

    // On a panel narrower than the first cell even the first object starts a new row.
    Form().PaintBox.SetWidth(111);
    Host()->ArrangeNetObjects();
    // The first cell would end at 111, which equals the new width, and it still wraps: a cell has
    // to end before the panel's edge.
    EXPECT_EQ(objects[0]->GetRect(), (TDeviceRect{53, 230, 111, 288}));
    EXPECT_EQ(objects[1]->GetRect(), (TDeviceRect{53, 292, 111, 350}));
    EXPECT_EQ(Form().PaintBox.Height(), 245 + 11 * 62);

    // Without network objects the panel is 245 high again.
    while (!Host()->NetObjects().empty()) {
        // RemoveNetObject hands the object back, and the unused result deletes it.
        Host()->RemoveNetObject(Host()->NetObjects().back().get());
    }
    Host()->ArrangeNetObjects();
    EXPECT_EQ(Form().PaintBox.Height(), 245);
}

TEST_F(HostNetObjectTest, PanelKeepsRoomForTheNetworkAreaOfATallPicture)
{
    WritePicture("host.bmp", 600, 300);
    WriteHostDefinition(0, HostElement(kHostAttributes));
    g_pProject->LoadHostDefinition(0);
    ASSERT_NE(Host(), nullptr);
    // Room for one row is kept even while the list is empty. The area starts 18 below the picture,
    // at 318, and a cell is 58 high, so the panel is 376 high and the first object does not change
    // that.
    EXPECT_EQ(Form().PaintBox.Height(), 318 + 58);
    AddTestNetObjects({4});
    EXPECT_EQ(Host()->NetObjects()[0]->GetRect(), (TDeviceRect{53, 318, 111, 376}));
    EXPECT_EQ(Form().PaintBox.Height(), 376);
}

TEST_F(HostNetObjectTest, PanelKeepsRoomForACaptionOnMoreLinesThanTheCellHolds)
{
    WritePicture("host.bmp", 600, 300);
    WriteHostDefinition(0, HostElement(kHostAttributes));
    WriteNetLibrary(
        "<Object ID=\"3\" DeviceName=\"Touch Panel\" Caption=\"Touch Panel\" AcceptStr=\"07\" type=\"2\" "
        "NetID=\"0\" ImageID=\"34\" PortCout=\"1\" HasForm=\"0\" TreeImageID=\"34\"/>\r\n");
    g_pProject->LoadHostDefinition(0);
    ASSERT_NE(Host(), nullptr);
    ASSERT_TRUE(g_pProject->AddNetObject(3));
    const CNetObject_T& panel = *Host()->NetObjects().at(0);
    ASSERT_EQ(panel.GetCaption(), "Touch Panel");
    // The picture, the NetID, then "Touch" and "Panel" on lines of their own (a cell is 58 wide).
    const int lineHeight = Form().PaintBox.Canvas().TextHeight("A");
    ASSERT_GT(Form().PaintBox.Canvas().TextWidth("Touch Panel"), 58);
    // Only a lower bound, because the line height comes from the canvas: 32 for the picture and
    // three text lines have to fit below the top of the cell.
    EXPECT_GE(Form().PaintBox.Height(), panel.GetRect().top + 32 + 3 * lineHeight);
}

TEST_F(HostNetObjectTest, RemovedObjectIsHandedBack)
{
    LoadHost();
    AddTestNetObjects({4, 5});
    CNetObject_T* first = Host()->NetObjects()[0].get();
    // The result keeps the object alive, so the pointer is still valid when it is looked up again
    // below. A pointer that is no longer in the list gives null, as null itself does.
    std::unique_ptr<CNetObject_T> removed = Host()->RemoveNetObject(first);
    EXPECT_EQ(removed.get(), first);
    EXPECT_EQ(NetIDs(), (std::vector<int>{5}));
    EXPECT_EQ(Host()->RemoveNetObject(first), nullptr);
    EXPECT_EQ(Host()->RemoveNetObject(nullptr), nullptr);
}

}  // namespace
