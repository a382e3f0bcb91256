// Network objects with ports: reading and writing their sub-objects and own symbol, placing a
// dropped symbol on a port, and what goes when the object goes.

#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/BytesEqual.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/symbols/CLogicModule.h"

using namespace devicetest;
using platform::ui::IdOk;

namespace {

// A module with one input and one output, written to disk as Logic12.CMX. Its ID 12 is the one the
// tests name in their Moudle elements and in CreateDeviceModule, and its caption turns up in the
// tree caption "NetID-04 : AND".
constexpr const char* kGate =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"12\" Caption=\"AND\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
    "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n</Module>\r\n";

// Serves both as the text loaded and as the text expected back, so attribute order, the empty
// attributes and the line ends are all part of the check. The relay has no AcceptStr to RF
// attributes, while the type 2 sub-object keeps them even when they are empty.
const char* const kNetObjectSaved =
    "<NetObject ID=\"3\" DeviceName=\"Keypad\" PortCout=\"2\" AcceptStr=\"04001\" type=\"0\" ImageID=\"1\" "
    "NetID=\"4\" HasForm=\"1\" TreeImageID=\"7\" Caption=\"Keypad\">\r\n"
    "<SubObject ID=\"0\" DeviceName=\"Relay\" ImageID=\"0\" type=\"0\" slot=\"1\" TreeImageID=\"0\"/>\r\n"
    "<SubObject ID=\"1\" DeviceName=\"RF\" ImageID=\"2\" type=\"2\" slot=\"2\" TreeImageID=\"3\" AcceptStr=\"\" "
    "Band=\"\" Data=\"\" Stop=\"\" Parity=\"\" CommStd=\"\" HW=\"\" SW=\"\" RF=\"20\"/>\r\n"
    "</NetObject>\r\n";

class NetObjectPortTest : public DeviceTest {
protected:
    // The declaration is switched off so that the text starts at the NetObject element. That makes
    // it comparable with kNetObjectSaved and lets it be handed straight back to LoadHost.
    static std::string Saved(CNetObject_T& object)
    {
        platform::xml::XmlDocument doc;
        doc.SetDeclaration(false);
        object.Save(&doc);
        return doc.ToText();
    }

    // Looks the object up in the host anew on each call, so a test calls it again after another
    // LoadHost. An index past the end throws from at().
    CRNetObjectWithSlot_T& NetObject(std::size_t index = 0)
    {
        auto* object = dynamic_cast<CRNetObjectWithSlot_T*>(Host()->NetObjects().at(index).get());
        EXPECT_NE(object, nullptr);
        return *object;
    }

    // A network object whose sub-objects are serial ports holding the given numbers of symbols.
    CRNetObjectWithSlot_T& ObjectWithPorts(const std::vector<int>& counts)
    {
        // The module file has to be in place before the load, because the Moudle children refer to
        // module 12.
        folder.WriteFile("LogicModules/Logic12.CMX", kGate);
        std::string children;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            // Counts of {2, 1, 0} give three sub-objects in slots 1 to 3: the first with two
            // Moudle children, the second with one, the third with none. ID 1 with type 0 makes a
            // serial port; ID 0 would make a relay.
            children += "<SubObject ID=\"1\" type=\"0\" slot=\"" + std::to_string(i + 1) + "\">";
            for (int k = 0; k < counts[i]; ++k) {
                children += "<Moudle ID=\"12\"/>";
            }
            children += "</SubObject>\r\n";
        }
        LoadHost("<NetObject ID=\"3\" DeviceName=\"Keypad\" NetID=\"4\">\r\n" + children + "</NetObject>\r\n");
        return NetObject();
    }
};

TEST_F(NetObjectPortTest, SubObjectsAreReadAndWrittenBackByteExact)
{
    LoadHost(kNetObjectSaved);
    CRNetObjectWithSlot_T& object = NetObject();
    ASSERT_EQ(object.GetSubObjects().size(), 2u);
    // A sub-object belongs to a network object or to a card; here the card side has to stay null.
    EXPECT_EQ(object.GetSubObjects()[1]->GetOwnerNetObject(), &object);
    EXPECT_EQ(object.GetSubObjects()[1]->GetOwnerCard(), nullptr);
    EXPECT_EQ(object.GetSubObjects()[1]->GetRect(), (TDeviceRect{100, 64, 200, 99}));
    EXPECT_EQ(object.GetSubObjects()[0]->GetSysTreeNode()->Parent(), object.GetSysTreeNode());
    testsupport::ExpectBytesEqual(kNetObjectSaved, Saved(object));
}

TEST_F(NetObjectPortTest, PlaceSymbolChoosesThePortBySymbolCounts)
{
    // The chosen port holds the smallest count in each case, but ties do not go one way: {1, 0, 0}
    // takes the first of the two empty ports, while {2, 1, 1} takes the later of the two ports
    // with one symbol. A change to the choice has to keep both.
    const struct {
        std::vector<int> counts;
        int chosen;
    } cases[] = {
        {{1, 0, 0}, 1}, {{0, 1, 1}, 0}, {{2, 1, 0}, 2}, {{2, 1, 1}, 2}, {{1, 1, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.counts));
        CRNetObjectWithSlot_T& object = ObjectWithPorts(c.counts);
        // Taken after the load, since the symbols read from the text already have their nodes in
        // the program tree.
        const int childrenBefore = object.GetProgramTreeNode()->Count();
        // Loading may leave the flag either way, so it is lowered here; the check below then shows
        // that it was raised after this point.
        g_pProject->SetModified(false);

        CLogicModule_T* symbol = g_pProject->CreateDeviceModule("12");
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(object.PlaceSymbol(symbol), c.chosen);

        const CInterSubObject_T& port = *object.GetSubObjects()[static_cast<std::size_t>(c.chosen)];
        // The new symbol goes behind those the port already had.
        EXPECT_EQ(port.GetSymbols().back(), symbol);
        EXPECT_EQ(symbol->OwnerDevice, &port);
        EXPECT_TRUE(g_pProject->IsModified());
        // One new node for the new symbol; the port's earlier symbols keep theirs.
        EXPECT_EQ(object.GetProgramTreeNode()->Count(), childrenBefore + 1);
        EXPECT_EQ(symbol->TreeNode->Parent(), object.GetProgramTreeNode());
        // Each case builds its own host, so the project is emptied in between. The symbols loaded
        // with the ports have to leave DeviceModules too, not just the one placed.
        g_pProject->Clear();
        EXPECT_TRUE(g_pProject->DeviceModules.empty());
    }
}

TEST_F(NetObjectPortTest, PlaceSymbolPassesOverRelays)
{
    folder.WriteFile("LogicModules/Logic12.CMX", kGate);
    LoadHost(
        "<NetObject ID=\"3\" DeviceName=\"Keypad\" NetID=\"4\">\r\n"
        "<SubObject ID=\"0\" slot=\"1\"/>\r\n<SubObject ID=\"1\" type=\"0\" slot=\"2\"/>\r\n</NetObject>\r\n");
    CLogicModule_T* symbol = g_pProject->CreateDeviceModule("12");
    // Index 0 is the relay, so the result 1 counts positions among all sub-objects and not among
    // the ports alone.
    EXPECT_EQ(NetObject().PlaceSymbol(symbol), 1);

    // Without any port the symbol is not kept.
    g_pProject->Clear();
    LoadHost("<NetObject ID=\"3\" DeviceName=\"Keypad\" NetID=\"4\"><SubObject ID=\"0\" slot=\"1\"/></NetObject>\r\n");
    symbol = g_pProject->CreateDeviceModule("12");
    // With a relay as the only sub-object there is no place for the symbol. PlaceSymbol answers -1
    // and the symbol leaves the project's list, so the caller must not go on using the pointer.
    EXPECT_EQ(NetObject().PlaceSymbol(symbol), -1);
    EXPECT_TRUE(g_pProject->DeviceModules.empty());
}

TEST_F(NetObjectPortTest, OwnSymbolAndPortSymbolsGoWithTheObject)
{
    folder.WriteFile("LogicModules/Logic12.CMX", kGate);
    LoadHost(
        "<NetObject ID=\"3\" DeviceName=\"Keypad\" NetID=\"4\" type=\"2\">\r\n<Moudle ID=\"12\"/>\r\n"
        "<SubObject ID=\"1\" type=\"0\" slot=\"1\"><Moudle ID=\"12\"/></SubObject>\r\n</NetObject>\r\n");
    CRNetObjectWithSlot_T& object = NetObject();
    ASSERT_NE(object.GetOwnSymbol(), nullptr);
    // The object's own symbol shares the object's node in the program tree, unlike a symbol placed
    // on a port, which gets a child node.
    EXPECT_EQ(object.GetOwnSymbol()->TreeNode, object.GetProgramTreeNode());
    // The caption joins the NetID, 4 written with two digits, and the caption of the module.
    EXPECT_EQ(object.GetProgramTreeNode()->Caption(), "NetID-04 : AND");
    // One is the object's own symbol, the other sits on its port.
    EXPECT_EQ(g_pProject->DeviceModules.size(), 2u);

    // Saved before the project is cleared; the text is a copy and outlives the object.
    const std::string saved = Saved(object);
    EXPECT_NE(saved.find("<NetObject ID=\"3\""), std::string::npos);
    g_pProject->Clear();
    EXPECT_TRUE(g_pProject->DeviceModules.empty());
    // The loading flag is up for this reload alone and is lowered again before the result is
    // compared.
    g_pOptionMgr->SetLoading(true);
    LoadHost(saved);
    g_pOptionMgr->SetLoading(false);
    // Saving the reloaded object has to give the first text again, which covers the own symbol and
    // the port's symbol without spelling out the expected bytes.
    testsupport::ExpectBytesEqual(saved, Saved(NetObject()));
}

}  // namespace
