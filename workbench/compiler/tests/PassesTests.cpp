// The signal check and the selection passes.

#include "workbench/compiler/tests/CompilerTestFixture.h"

using namespace compilertest;

namespace {

// Drives the signal check and the three selection passes over host views built by hand, then
// checks what lands in the module list, the late list, the receiver groups and the messages.
// RunPasses runs them in a fixed order on one compiler, so symbols of cards and network objects
// come ahead of the program's logic and the tests can rely on the first places of Modules(). The
// helpers build the nested views, and DeviceDriving gives a device the signal without which it is
// left out, unless its type needs none.
class PassesTest : public CompilerTest {
protected:
    // Runs the passes as the driver does, over the host view.
    std::unique_ptr<Compile_T> RunPasses(const TCompileHostView& host)
    {
        auto compiler = MakeCompiler(host);
        // Replaces the view that MakeCompiler was given by one that also tells the owners of the
        // symbols.
        TCompileProbe::HostView(*compiler) = WithOwners(host);
        // The check comes first, so its hints and warnings stand ahead of those of the selection
        // in the error list.
        compiler->CheckSignals();
        compiler->SelectInterModules();
        compiler->SelectNetModules();
        compiler->SelectLogicModules();
        return compiler;
    }

    // Ports of type 2 are the wireless ones in these tests, and rf is the member's address as a
    // hex text: "1A" is read as 26. Other ports leave it empty.
    static TCompilePortView Port(int type, std::vector<CLogicModule_T*> symbols, std::string rf = "")
    {
        TCompilePortView port;
        port.Type = type;
        port.RF = std::move(rf);
        port.Symbols = std::move(symbols);
        return port;
    }

    // The tests give cards of type 2 no ports and cards of type 1 no symbol of their own, so each
    // card brings its symbols in one way only.
    static TCompileCardView Card(int id, int type, CLogicModule_T* own, std::vector<TCompilePortView> ports = {})
    {
        TCompileCardView card;
        card.ID = id;
        card.Type = type;
        card.OwnSymbol = own;
        card.Ports = std::move(ports);
        return card;
    }

    static TCompileCardView OpenSlot(TCompileCardView plugged)
    {
        TCompileCardView slot;
        slot.ID = 1;
        // The slot has no symbol or port itself; the card hangs in Plugged, shared and const, so
        // copies of the view point to the same card.
        slot.Plugged = std::make_shared<const TCompileCardView>(std::move(plugged));
        return slot;
    }

    // The two numbers play different parts: id decides whether the object forms a group, and netId
    // becomes the address of that group.
    static TCompileNetObjectView Net(int id, int type, int netId, CLogicModule_T* own,
                                     std::vector<TCompilePortView> ports = {})
    {
        TCompileNetObjectView net;
        net.ID = id;
        net.Type = type;
        net.NetID = netId;
        net.OwnSymbol = own;
        net.Ports = std::move(ports);
        return net;
    }

    // A symbol with one output that drives a signal some program symbol reads.
    CLogicModule_T* DeviceDriving(int type, const std::string& name)
    {
        CLogicModule_T* symbol = AddDevice(type, name);
        // The reader is a program symbol, so the signal has an active target. It is compiled too
        // and follows the devices in Modules(), which is why the tests look at single places or
        // counts and not at the whole list.
        CLogicModule_T* reader = AddLogic(9, name + "-reader");
        Wire(symbol, 0, reader, 0, name + "-sig");
        return symbol;
    }
};

// Good has both ends and draws no message. FromOff has a reader, but its driver is commented out,
// which gives a hint; Lonely has neither end and gives a hint and a warning. With the warning for
// the symbol off itself that makes 2 hints and 2 warnings.
TEST_F(PassesTest, SignalCheckCountsOnlyActiveDriversAndTargets)
{
    CLogicModule_T* a = AddLogic(12, "a");
    CLogicModule_T* b = AddLogic(12, "b", Positions(2, 1));
    CLogicModule_T* off = AddLogic(12, "off");
    Wire(a, 0, b, 0, "Good");
    Bind(off->Outputs[0], "FromOff");  // its only driver is on a commented-out symbol
    Bind(b->Inputs[1], "FromOff");
    off->IsComment = true;
    AddSignal("Lonely");
    Bind(a->Inputs[0], "1");  // constants are never reported
    Bind(b->Outputs[0], "0");

    auto compiler = RunPasses(Host(0));
    EXPECT_EQ(Lines(errors), (std::vector<std::string>{
                                 "[Hint]   FromOff(Signal) has no driver",
                                 "[Hint]   Lonely(Signal) has no driver",
                                 "[Warning]   Lonely(Signal) has no target,it doesn't be compiled",
                                 "[Warning]   off(Module) has no singal,it doesn't be compiled",
                             }));
    EXPECT_EQ(compiler->HintCount(), 2);
    EXPECT_EQ(compiler->WarningCount(), 2);
    EXPECT_EQ(progress.Label(TCompileLabel::Hints), "2");
    EXPECT_EQ(progress.Label(TCompileLabel::Warnings), "2");
    // Without an error the label isn't set to 0 but not written at all.
    EXPECT_FALSE(progress.WasShown(TCompileLabel::Errors));
    EXPECT_EQ(compiler->Modules(), (LogicModule_vector{a, b}));
}

TEST_F(PassesTest, CommentedOutFieldIsNoActiveTarget)
{
    CLogicModule_T* a = AddLogic(12, "a");
    CLogicModule_T* b = AddLogic(12, "b");
    Wire(a, 0, b, 0, "S");
    // The symbol b stays active and only this field is commented out, which is enough to take the
    // target from S.
    b->Inputs[0]->SetCommentOut(true);
    auto compiler = RunPasses(Host(0));
    // Only the first line is compared, so the test leaves open which messages a and b get
    // themselves.
    EXPECT_EQ(Lines(errors)[0], "[Warning]   S(Signal) has no target,it doesn't be compiled");
}

TEST_F(PassesTest, ConstantInputMakesASymbolSelectable)
{
    CLogicModule_T* gate = AddLogic(12, "gate");
    // No named signal touches the gate; the constant alone keeps it from being dropped with a
    // warning.
    Bind(gate->Inputs[0], "1");
    auto compiler = RunPasses(Host(0));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(compiler->Modules(), (LogicModule_vector{gate}));
}

TEST_F(PassesTest, CardRuleTakesUsableSymbolsSilentlyAndHoldsBackType4)
{
    CLogicModule_T* own = DeviceDriving(5, "own");
    CLogicModule_T* type4 = DeviceDriving(4, "four");
    CLogicModule_T* idle = AddDevice(6, "idle");  // no signal: left out without a word
    CLogicModule_T* onPort = DeviceDriving(1, "port");
    TCompileHostView host = Host(0);
    host.SlotObjects.push_back(Card(0, 2, own));
    // One card mixes a symbol that is held back, one without a signal and one on a wireless port.
    // "zz" is no hex number, and no error comes of it, as no group is formed here.
    host.SlotObjects.push_back(Card(0, 1, nullptr, {Port(0, {type4, idle}), Port(2, {onPort}, "zz")}));
    host.SlotObjects.push_back(Card(5, 2, AddDevice(5, "unknown-id")));
    host.SlotObjects.push_back(OpenSlot(Card(0, 2, nullptr)));  // a plugged card without its symbol
    auto compiler = RunPasses(host);

    EXPECT_EQ(Codes(errors), std::vector<int>{});
    // Guards the two reads below; the list may be longer, since the readers of the devices follow.
    ASSERT_GE(compiler->Modules().size(), 2u);
    EXPECT_EQ(compiler->Modules()[0], own);
    // An RF port of a card in a slot of its own is no group member: its symbol is taken as usual.
    EXPECT_EQ(compiler->Modules()[1], onPort);
    EXPECT_EQ(compiler->LateModules(), (LogicModule_vector{type4}));
    EXPECT_TRUE(compiler->Receivers().empty());
}

// The plugged cards have id 3, which forms a group in an open slot; the same kind of card with id
// 4 in the next test forms none.
TEST_F(PassesTest, ReceiverCardInOpenSlotGroupsItsRfSymbols)
{
    CLogicModule_T* first = DeviceDriving(22, "rf1");
    CLogicModule_T* second = DeviceDriving(22, "rf2");
    CLogicModule_T* wired = DeviceDriving(5, "wired");
    TCompileHostView host = Host(0);
    // The wired port between the two wireless ones checks that members are chosen by port type and
    // keep their order.
    host.SlotObjects.push_back(
        OpenSlot(Card(3, 1, nullptr, {Port(2, {first}, "1A"), Port(0, {wired}), Port(2, {second}, "ff")})));
    host.SlotObjects.push_back(OpenSlot(Card(3, 2, nullptr)));  // a second receiver: a group without members
    auto compiler = RunPasses(host);

    ASSERT_EQ(compiler->Receivers().size(), 2u);
    const WirelessReceiver_T& group = *compiler->Receivers()[0];
    EXPECT_EQ(group.Address, 3);
    ASSERT_NE(group.Items, nullptr);
    ASSERT_EQ(group.Items->size(), 2u);
    // The address is read as hex in either case of letters: "1A" is 26, and "ff" below is 255.
    EXPECT_EQ((*group.Items)[0].Address, 0x1A);
    EXPECT_EQ((*group.Items)[0].Module, first);
    EXPECT_EQ((*group.Items)[1].Address, 0xFF);
    EXPECT_EQ((*group.Items)[1].Module, second);
    // A group without members has a null list, not an empty one, so code that walks Items has to
    // test it first.
    EXPECT_EQ(compiler->Receivers()[1]->Items, nullptr);
    // Members are reached through their group and must not stand in the module list as well, while
    // the wired symbol stands there once.
    EXPECT_EQ(std::count(compiler->Modules().begin(), compiler->Modules().end(), first), 0);
    EXPECT_EQ(std::count(compiler->Modules().begin(), compiler->Modules().end(), wired), 1);
}

// Neither id 4 on a plugged card nor id 2 on a network object forms a group, so the symbols have
// nowhere to go. Each gives error 7005, the card's first because slots are passed before network
// objects, and the passes still run to their end.
TEST_F(PassesTest, RfSymbolWithoutAGroupIsAnErrorNamingIt)
{
    CLogicModule_T* onCard = DeviceDriving(22, "rfCard");
    CLogicModule_T* onNet = DeviceDriving(22, "rfNet");
    TCompileHostView host = Host(0);
    host.SlotObjects.push_back(OpenSlot(Card(4, 1, nullptr, {Port(2, {onCard}, "01")})));
    host.NetObjects.push_back(Net(2, 1, 0x10, nullptr, {Port(2, {onNet}, "02")}));
    auto compiler = RunPasses(host);

    EXPECT_EQ(Codes(errors), (std::vector<int>{7005, 7005}));
    EXPECT_EQ(errors[0]->Module, onCard);
    EXPECT_EQ(errors[1]->Module, onNet);
    EXPECT_EQ(Lines(errors)[0],
              "[Error]   rfCard(Module) is on a wireless port without receiver,it doesn't be compiled");
    EXPECT_EQ(progress.Label(TCompileLabel::Errors), "2");
    EXPECT_TRUE(compiler->Receivers().empty());
}

// The objects at 0x21 and 0x23 have id 0 and form groups; the one at 0x22 has id 5 and doesn't, so
// two receivers are left. A network symbol without signals is warned about, where the card pass
// leaves one out in silence.
TEST_F(PassesTest, NetworkObjectsMakeGroupsAndWarnAboutSymbolsWithoutSignals)
{
    CLogicModule_T* relay = AddDevice(18, "relay18");  // type 18 is compiled without signals
    CLogicModule_T* silent = AddDevice(23, "silent");
    CLogicModule_T* portIdle = AddDevice(15, "portIdle");
    CLogicModule_T* portUsed = DeviceDriving(15, "portUsed");
    CLogicModule_T* member = DeviceDriving(28, "member");
    TCompileHostView host = Host(0);
    host.NetObjects.push_back(Net(0, 2, 0x21, relay));
    host.NetObjects.push_back(Net(5, 2, 0x22, silent));
    host.NetObjects.push_back(Net(0, 1, 0x23, nullptr, {Port(0, {portIdle, portUsed}), Port(2, {member}, "7")}));
    auto compiler = RunPasses(host);

    EXPECT_EQ(Lines(errors), (std::vector<std::string>{
                                 "[Warning]   silent(Module) has no singal,it doesn't be compiled",
                                 "[Warning]   portIdle(Module) has no singal,it doesn't be compiled",
                             }));
    ASSERT_EQ(compiler->Receivers().size(), 2u);
    EXPECT_EQ(compiler->Receivers()[0]->Address, 0x21);
    EXPECT_EQ(compiler->Receivers()[0]->Items, nullptr);
    EXPECT_EQ(compiler->Receivers()[1]->Address, 0x23);
    ASSERT_NE(compiler->Receivers()[1]->Items, nullptr);
    EXPECT_EQ((*compiler->Receivers()[1]->Items)[0].Address, 7);
    ASSERT_GE(compiler->Modules().size(), 2u);
    EXPECT_EQ(compiler->Modules()[0], relay);
    EXPECT_EQ(compiler->Modules()[1], portUsed);
}

TEST_F(PassesTest, SpecialModulesCountDevice24TwiceAnd5xxOnce)
{
    auto compiler = MakeCompiler(Host(0));
    CLogicModule_T* device24 = AddDevice(24, "d24");
    CLogicModule_T* logic24 = AddLogic(24, "l24");
    CLogicModule_T* high = AddLogic(512, "high");
    CLogicModule_T* three = AddLogic(3, "three");
    CLogicModule_T* plain = AddLogic(9, "plain");
    // The two symbols of type 24 differ only in being a device or logic, so the compiler needs the
    // owners before it notes them.
    SeeOwners(*compiler);
    for (CLogicModule_T* symbol : {device24, logic24, high, three, plain}) {
        compiler->NoteSpecialModule(symbol);
    }
    // device24 stands twice in a row and logic24 once. 512 is noted although it isn't among
    // SpecialTypes(), 3 is among them, and 9 is left out.
    EXPECT_EQ(compiler->SpecialModules(), (LogicModule_vector{device24, device24, logic24, high, three}));
}

// OrderModules puts these types first, so a change to the set also changes the orders expected in
// the order tests and the place a type must take in the program with a symbol of each type. There
// 87, 54 and 55 lead because they are in the set.
TEST_F(PassesTest, SpecialTypesAreTheFixedTwentyThree)
{
    auto compiler = MakeCompiler(Host(0));
    const std::unordered_set<int> expected{1,  2,  3,  5,  8,  12, 14, 15, 16, 18, 19, 21,
                                           22, 24, 25, 26, 27, 28, 29, 54, 55, 57, 87};
    EXPECT_EQ(compiler->SpecialTypes(), expected);
}

}  // namespace
