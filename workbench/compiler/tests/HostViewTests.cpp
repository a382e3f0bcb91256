// The view the selection passes take of the host's device objects.

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "platform/xml/XmlDocument.h"
#include "workbench/compiler/CompileHostView.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterObject.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/DeviceFactories.h"

using namespace compilertest;

namespace {

// Builds hosts out of cards, open slots, ports and network objects, hands them to the project and
// checks the view that the compiler takes of them. The small classes set inherited fields
// directly, while ports and some network objects are loaded from XML text. Symbols start with the
// fixture, pass to the device that will own them, and are then looked up in the view by pointer.
// Everything has to be attached before the host goes to the project and the view is read. The last
// test changes the view itself to show that records follow it and not the device.
class TypedHost : public CRHost_T {
public:
    explicit TypedHost(int type) { m_ID = type; }
};

// Cards and network objects as their loaders leave them: identifiers, types, an own symbol.
class StandInCard : public CInterObject_T {
public:
    // The slot shows up in the view as the CardSlot of a symbol whose owner is this card; tests
    // that do not look at it leave it 0.
    StandInCard(int id, int type, CLogicModule_T* own, int slot = 0)
    {
        m_Slot = slot;
        m_ID = id;
        m_Type = type;
        m_pOwnSymbol = own;  // the card owns it from here on
    }
};

class StandInOpenSlot : public CRSlotInterObject_T {
public:
    // A null pointer stands for an open slot with no card in it. The slot has its own identifier,
    // 1, so a test can tell it from the identifier of the plugged card.
    explicit StandInOpenSlot(std::unique_ptr<CInterObject_T> plugged)
    {
        m_ID = 1;
        m_pInterObject = std::move(plugged);
    }
};

class StandInNetObject : public CNetObject_T {
public:
    // The symbol may be null, for a network object without one. The NetID also decides the place
    // in the host, which sorts by it.
    StandInNetObject(int id, int type, int netId, CLogicModule_T* own)
    {
        m_ID = id;
        m_Type = type;
        m_NetID = netId;
        m_pOwnSymbol = own;
    }
};

// A port card whose ports are given to it.
class StandInPortCard : public CRIOPort_T {
public:
    // The ports keep the order of the vector, and the tests rely on that when they index the
    // view's ports.
    StandInPortCard(int type, std::vector<std::unique_ptr<CInterSubObject_T>> ports, int slot = 0)
    {
        m_Slot = slot;
        m_ID = 0;
        m_Type = type;
        m_SubObjects = std::move(ports);
    }
};

// A device object read from its element, as the project loader reads it.
template <class Device>
std::unique_ptr<Device> LoadDevice(const std::string& element, const char* name)
{
    platform::xml::XmlDocument doc;
    // These are EXPECT and not ASSERT because a fatal assertion needs a function that returns
    // void. After a failed load the device is still returned, so later checks may fail as a
    // consequence.
    EXPECT_TRUE(doc.LoadFromText(element));
    EXPECT_TRUE(doc.FindElem(name));
    auto device = std::make_unique<Device>();
    EXPECT_TRUE(device->Load(&doc));
    return device;
}

class HostViewTest : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        // The global points at a member of this fixture. It is set before a test body runs, so it
        // is in place when network objects load their SubObject elements.
        g_pInterSubObjectFactory = &m_SubObjectFactory;
    }
    void TearDown() override
    {
        CompilerTest::TearDown();
        // Cleared here because the factory is destroyed with the fixture and the global would
        // otherwise outlive it.
        g_pInterSubObjectFactory = nullptr;
    }

    // A port of the type with the RF text, holding the symbols.
    std::unique_ptr<CInterSubObject_T> PortWith(int type, const std::string& rf, std::vector<CLogicModule_T*> symbols)
    {
        // Type and RF go through the element's attributes, so the port gets them by loading. The
        // symbols are adopted afterwards, in list order, which is the order the view has to
        // report.
        auto port = LoadDevice<CInterSubCom_T>(
            "<SubObject ID=\"1\" type=\"" + std::to_string(type) + "\" RF=\"" + rf + "\"/>", "SubObject");
        for (CLogicModule_T* symbol : symbols) {
            port->AdoptSymbol(symbol);
        }
        return port;
    }

    // A device symbol handed over to the device that will own it.
    CLogicModule_T* Owned(int type, const std::string& name)
    {
        CLogicModule_T* symbol = AddDevice(type, name);
        for (auto& kept : deviceSymbols) {
            if (kept.get() == symbol) {
                // Gives up the fixture's ownership without deleting the symbol; otherwise both the
                // fixture and the device would delete it. The entry is null from here on, and
                // std::erase removes it after the loop, so the vector does not change while it is
                // being walked.
                kept.release();
            }
        }
        std::erase(deviceSymbols, nullptr);
        return symbol;
    }

private:
    CInterSubObjectFactory_T m_SubObjectFactory;
};

TEST_F(HostViewTest, NoHostGivesNoView)
{
    // The project has no host at this point, and the result is an empty optional rather than a
    // view without devices.
    EXPECT_FALSE(ReadProjectHostView(*project).has_value());
}

TEST_F(HostViewTest, ReadsTypeCardsPluggedCardsAndNetworkObjectsInOrder)
{
    CLogicModule_T* cardSymbol = Owned(5, "card");
    CLogicModule_T* pluggedSymbol = Owned(21, "plugged");
    CLogicModule_T* netSymbol = Owned(18, "net");
    auto host = std::make_unique<TypedHost>(3);
    host->AddSlotObject(std::make_unique<StandInCard>(0, 2, cardSymbol));
    // The plugged card is not lifted into the slot's place: the view keeps the slot's own ID 1 and
    // shows card 3 under Plugged.
    host->AddSlotObject(std::make_unique<StandInOpenSlot>(std::make_unique<StandInCard>(3, 2, pluggedSymbol)));
    host->AddSlotObject(std::make_unique<StandInOpenSlot>(nullptr));
    // Added with the higher NetID first, 0x30 before 0x10, so the checks below would fail if the
    // view kept the order of adding.
    host->AddNetObject(std::make_unique<StandInNetObject>(0, 2, 0x30, netSymbol));
    host->AddNetObject(std::make_unique<StandInNetObject>(7, 1, 0x10, nullptr));
    project->SetHost(std::move(host));

    const std::optional<TCompileHostView> view = ReadProjectHostView(*project);
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->ID, 3);
    // The empty open slot still takes up a position, which makes three entries for two cards.
    ASSERT_EQ(view->SlotObjects.size(), 3u);
    EXPECT_EQ(view->SlotObjects[0].ID, 0);
    EXPECT_EQ(view->SlotObjects[0].Type, 2);
    EXPECT_EQ(view->SlotObjects[0].OwnSymbol, cardSymbol);
    EXPECT_EQ(view->SlotObjects[0].Plugged, nullptr);
    EXPECT_EQ(view->SlotObjects[1].ID, 1);
    // Fatal on purpose, as the next lines go through this pointer.
    ASSERT_NE(view->SlotObjects[1].Plugged, nullptr);
    EXPECT_EQ(view->SlotObjects[1].Plugged->ID, 3);
    EXPECT_EQ(view->SlotObjects[1].Plugged->OwnSymbol, pluggedSymbol);
    EXPECT_EQ(view->SlotObjects[2].Plugged, nullptr);
    // The host keeps its network objects sorted by NetID.
    ASSERT_EQ(view->NetObjects.size(), 2u);
    EXPECT_EQ(view->NetObjects[0].NetID, 0x10);
    EXPECT_EQ(view->NetObjects[0].ID, 7);
    EXPECT_EQ(view->NetObjects[0].Type, 1);
    EXPECT_EQ(view->NetObjects[1].NetID, 0x30);
    EXPECT_EQ(view->NetObjects[1].OwnSymbol, netSymbol);
}

TEST_F(HostViewTest, ARunOverRealDevicesTakesTheirSymbols)
{
    CLogicModule_T* cardSymbol = Owned(3, "card");  // no record body
    Bind(cardSymbol->Inputs[0], "1");
    auto host = std::make_unique<TypedHost>(0);
    host->AddSlotObject(std::make_unique<StandInCard>(0, 2, cardSymbol));
    project->SetHost(std::move(host));
    project->SetFileName(folder.PathOf("Hall.QVZ"));

    // Built directly on the project and not from a prepared view, so the compile has to read the
    // devices itself.
    Compile_T compiler(&progress, project.get(), &errors);
    compiler.Compile();
    EXPECT_TRUE(errors.empty());
    // The card's symbol belongs to no logic program, so its presence in the module list shows that
    // the selection went through the real host.
    EXPECT_EQ(compiler.Modules(), LogicModule_vector{cardSymbol});
    EXPECT_EQ(compiler.Host(), project->GetHost());
    EXPECT_EQ(compiler.SavedFile(), folder.PathOf("Hall.pgu"));
}

TEST_F(HostViewTest, ReadsThePortsOfCardsAndNetworkObjects)
{
    CLogicModule_T* serial = Owned(1, "serial");
    CLogicModule_T* rfOnCard = Owned(22, "rfOnCard");
    CLogicModule_T* rfOnNet = Owned(22, "rfOnNet");
    CLogicModule_T* infrared1 = Owned(15, "ir1");
    CLogicModule_T* infrared2 = Owned(15, "ir2");

    std::vector<std::unique_ptr<CInterSubObject_T>> ports;
    // A relay port has no symbols to adopt. It still needs its entry in the view, or the ports
    // behind it would move up by one.
    ports.push_back(LoadDevice<CSubObjectRelay_T>("<SubObject ID=\"0\" type=\"4\"/>", "SubObject"));
    ports.push_back(PortWith(0, "", {serial}));
    ports.push_back(PortWith(kPortTypeRF, "1A", {rfOnCard}));
    auto host = std::make_unique<TypedHost>(0);
    // The ports belong to the card inside the slot, so the view shows them under Plugged and not
    // at the slot.
    host->AddSlotObject(std::make_unique<StandInOpenSlot>(std::make_unique<StandInPortCard>(1, std::move(ports))));

    auto net = LoadDevice<CRNetObjectWithSlot_T>(
        "<NetObject ID=\"0\" type=\"1\" NetID=\"9\">"
        "<SubObject ID=\"1\" type=\"1\" RF=\"\"/>"
        "<SubObject ID=\"1\" type=\"2\" RF=\"05\"/>"
        "</NetObject>",
        "NetObject");
    ASSERT_EQ(net->GetSubObjects().size(), 2u);
    // The list holds base class pointers and AdoptSymbol is called on the derived class. The cast
    // is not checked at run time, so these elements have to load as CInterSubCom_T. The symbols
    // must be adopted before the network object is moved into the host.
    static_cast<CInterSubCom_T*>(net->GetSubObjects()[0].get())->AdoptSymbol(infrared1);
    static_cast<CInterSubCom_T*>(net->GetSubObjects()[0].get())->AdoptSymbol(infrared2);
    static_cast<CInterSubCom_T*>(net->GetSubObjects()[1].get())->AdoptSymbol(rfOnNet);
    host->AddNetObject(std::move(net));
    project->SetHost(std::move(host));

    const TCompileHostView view = *ReadProjectHostView(*project);
    ASSERT_EQ(view.SlotObjects.size(), 1u);
    ASSERT_NE(view.SlotObjects[0].Plugged, nullptr);
    const std::vector<TCompilePortView>& cardPorts = view.SlotObjects[0].Plugged->Ports;
    ASSERT_EQ(cardPorts.size(), 3u);
    EXPECT_EQ(cardPorts[0].Type, 4);  // a relay: no symbols
    EXPECT_TRUE(cardPorts[0].Symbols.empty());
    EXPECT_EQ(cardPorts[1].Symbols, std::vector<CLogicModule_T*>{serial});
    EXPECT_EQ(cardPorts[2].Type, kPortTypeRF);
    EXPECT_EQ(cardPorts[2].RF, "1A");
    EXPECT_EQ(cardPorts[2].Symbols, std::vector<CLogicModule_T*>{rfOnCard});

    ASSERT_EQ(view.NetObjects.size(), 1u);
    const std::vector<TCompilePortView>& netPorts = view.NetObjects[0].Ports;
    ASSERT_EQ(netPorts.size(), 2u);
    EXPECT_EQ(netPorts[0].Type, 1);
    // Two symbols on one port stay in the order in which they were adopted.
    EXPECT_EQ(netPorts[0].Symbols, (std::vector<CLogicModule_T*>{infrared1, infrared2}));
    EXPECT_EQ(netPorts[1].RF, "05");
    EXPECT_EQ(netPorts[1].Symbols, std::vector<CLogicModule_T*>{rfOnNet});
}

TEST_F(HostViewTest, ListsEveryDeviceSymbolWithWhatItsRecordReadsOfItsOwner)
{
    CLogicModule_T* serial = Owned(1, "serial");
    CLogicModule_T* cardOwn = Owned(6, "card");
    CLogicModule_T* netOwn = Owned(15, "net");
    CLogicModule_T* infrared = Owned(16, "ir");
    // The card that gets this symbol is never entered as its OwnerDevice, which is why its entry
    // in the view has nothing filled in.
    CLogicModule_T* loose = Owned(3, "loose");  // its owner is none of the kinds a record reads
    CLogicModule_T* logic = AddLogic(3, "logic");

    std::vector<std::unique_ptr<CInterSubObject_T>> ports;
    ports.push_back(
        LoadDevice<CInterSubCom_T>("<SubObject ID=\"1\" type=\"0\" slot=\"2\" Band=\"19200\" Data=\"7\" "
                                   "Stop=\"2\" Parity=\"E\" CommStd=\"(RS485)\" RF=\"\"/>",
                                   "SubObject"));
    // Adopting is all that connects the symbol with its port here; it has to come before the
    // vector is moved into the card.
    static_cast<CInterSubCom_T*>(ports[0].get())->AdoptSymbol(serial);
    auto portCard = std::make_unique<StandInPortCard>(1, std::move(ports), 9);
    // The way from the serial symbol to card slot 9 leads over its port, so the port needs this
    // link back to its card. Moving the unique_ptr into the open slot later does not move the
    // card, and the pointer stays valid.
    portCard->GetSubObjects()[0]->SetOwnerCard(portCard.get());
    auto card = std::make_unique<StandInCard>(0, 2, cardOwn, 11);
    cardOwn->OwnerDevice = card.get();
    auto net = std::make_unique<StandInNetObject>(1, 2, 0x42, netOwn);
    netOwn->OwnerDevice = net.get();
    auto netWithPort = LoadDevice<CRNetObjectWithSlot_T>(
        "<NetObject ID=\"1\" type=\"1\" NetID=\"9\">"
        "<SubObject ID=\"1\" type=\"1\" slot=\"3\" RF=\"\"/>"
        "</NetObject>",
        "NetObject");
    ASSERT_EQ(netWithPort->GetSubObjects().size(), 1u);
    static_cast<CInterSubCom_T*>(netWithPort->GetSubObjects()[0].get())->AdoptSymbol(infrared);
    // The counterpart of the link to a card: it lets the symbol on this port find NetID 9.
    netWithPort->GetSubObjects()[0]->SetOwnerNetObject(netWithPort.get());

    auto host = std::make_unique<TypedHost>(0);
    host->AddSlotObject(std::make_unique<StandInOpenSlot>(std::move(portCard)));
    host->AddSlotObject(std::move(card));
    host->AddSlotObject(std::make_unique<StandInCard>(0, 2, loose));
    host->AddNetObject(std::move(net));
    host->AddNetObject(std::move(netWithPort));
    project->SetHost(std::move(host));

    const TCompileHostView view = *ReadProjectHostView(*project);
    // Five device symbols have an entry, the one without a readable owner included; the logic
    // symbol has none.
    ASSERT_EQ(view.Owners.size(), 5u);
    EXPECT_FALSE(view.Owners.contains(logic));

    const TCompileOwnerView& onSerial = view.Owners.at(serial);
    EXPECT_EQ(onSerial.PortSlot, "2");
    // Line is an optional too, and has to be filled before the checks below go through it. Its
    // settings stay texts, just as the element spells them.
    ASSERT_TRUE(onSerial.Line.has_value());
    EXPECT_EQ(onSerial.Line->Band, "19200");
    EXPECT_EQ(onSerial.Line->Data, "7");
    EXPECT_EQ(onSerial.Line->Stop, "2");
    EXPECT_EQ(onSerial.Line->Parity, "E");
    EXPECT_EQ(onSerial.Line->CommStd, "(RS485)");
    // Comparing an optional with a plain value also fails when the optional is empty, so no
    // separate check is needed.
    EXPECT_EQ(onSerial.CardSlot, 9);
    EXPECT_FALSE(onSerial.NetID.has_value());

    const TCompileOwnerView& onCard = view.Owners.at(cardOwn);
    EXPECT_EQ(onCard.CardSlot, 11);
    // A symbol that the card owns directly has no port, and so neither a port slot nor line
    // settings.
    EXPECT_FALSE(onCard.PortSlot.has_value() || onCard.Line.has_value() || onCard.NetID.has_value());

    const TCompileOwnerView& onNet = view.Owners.at(netOwn);
    EXPECT_EQ(onNet.NetID, 0x42);
    EXPECT_FALSE(onNet.PortSlot.has_value() || onNet.CardSlot.has_value());

    const TCompileOwnerView& onNetPort = view.Owners.at(infrared);
    // Two owners contribute here: slot "3" is from the port and NetID 9 from the network object
    // that holds it. There is no card on the way, so CardSlot stays empty.
    EXPECT_EQ(onNetPort.PortSlot, "3");
    EXPECT_EQ(onNetPort.NetID, 9);
    EXPECT_FALSE(onNetPort.CardSlot.has_value());

    // The entry exists although its fields are empty: at() would throw for a symbol that is not
    // listed.
    const TCompileOwnerView& onNothing = view.Owners.at(loose);
    EXPECT_FALSE(onNothing.PortSlot || onNothing.Line || onNothing.CardSlot || onNothing.NetID);
}

TEST_F(HostViewTest, RecordsReadTheOwnerThroughTheViewAlone)
{
    CNetObject_T* netObject = AddNetObject(0x42);
    // Both symbols have the same type, shape and owner, so a difference between them can come from
    // the view alone.
    CLogicModule_T* symbol = AddOwned(netObject, 55, "net55", Positions(1, 1));
    CLogicModule_T* notListed = AddOwned(netObject, 55, "unlisted55", Positions(1, 1));

    auto compiler = MakeCompiler(Host(0));
    // A reference into the compiler, so the two changes below act on the view that the record is
    // written from.
    TCompileHostView& view = TCompileProbe::HostView(*compiler);
    view.Owners.erase(notListed);
    view.Owners.at(symbol).NetID = 0x24;  // the view, not the device, says what is written
    // Writes this one record without a full compile, so the stream starts with the record and its
    // first byte is at index 0.
    compiler->WriteModuleRecord(symbol);
    const std::string listed = compiler->Stream().Bytes();
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[0], '\x17');  // a device symbol of type 55 has record byte 23
    EXPECT_EQ(listed[1], '\x24');

    // A symbol the view does not list is one of the logic program, whatever owns it.
    EXPECT_FALSE(compiler->IsDeviceSymbol(notListed));
    // Without an entry there is no owner view to return, even though the network object still owns
    // the symbol.
    EXPECT_EQ(compiler->OwnerOf(notListed), nullptr);
    // The same type 55 gives record byte 55 for a logic symbol and 23 for a device symbol, so a
    // missing entry changes the kind of record and not just its owner data.
    EXPECT_EQ(Compile_T::RecordByte(notListed, compiler->IsDeviceSymbol(notListed)), 55);
}

}  // namespace
