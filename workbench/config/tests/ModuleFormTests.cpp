// Module windows of port cards and network objects: opening, selecting a port, the list box of a
// port with several symbols and the delete it names, the popup menu, drops in the window,
// activation, painting, and windows that go with their device.

#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/Colors.h"
#include "platform/ui/MessageBox.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/ModuleForm.h"
#include "workbench/symbols/CLogicModule.h"

#include <QImage>

#include <algorithm>

using namespace devicetest;
using platform::ui::IdNo;
using platform::ui::IdYes;
using platform::ui::WinColor;
using Strings = std::vector<std::string>;

namespace {

std::string Gate(int id, const std::string& caption)
{
    return "<?xml version=\"1.0\"?>\r\n<Module ID=\"" + std::to_string(id) + "\" Caption=\"" + caption +
           "\">\r\n<IOS>\r\n<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
           "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Out\" "
           "SignalType=\"0\"/>\r\n</Outputs>\r\n</IOS>\r\n</Module>\r\n";
}

// A port card "Amp" in slot 1 with a module window of four positions: a serial port holding one
// symbol, a relay, an infrared port holding three symbols, and an empty serial port.
const char* const kCard =
    "<Object ID=\"0\" DeviceName=\"Amp\" type=\"0\" slot=\"1\" ImageID=\"3\" HasForm=\"1\" PortCout=\"4\">\r\n"
    "<SubObject ID=\"1\" type=\"0\" slot=\"1\" DeviceName=\"COM\" AcceptStr=\"03012\"><Moudle "
    "ID=\"12\"/></SubObject>\r\n"
    "<SubObject ID=\"0\" slot=\"2\" DeviceName=\"Relay\"/>\r\n"
    "<SubObject ID=\"1\" type=\"1\" slot=\"3\" DeviceName=\"IR\" AcceptStr=\"05\">"
    "<Moudle IRUID=\"111111111111111\"/><Moudle IRUID=\"222222222222222\"/><Moudle IRUID=\"333333333333333\"/>"
    "</SubObject>\r\n"
    "<SubObject ID=\"1\" type=\"0\" slot=\"4\" DeviceName=\"COM2\" AcceptStr=\"03012\"/>\r\n"
    "</Object>\r\n";

const char* const kNetObject =
    "<NetObject ID=\"3\" DeviceName=\"Keypad\" NetID=\"4\" HasForm=\"1\" PortCout=\"2\" TreeImageID=\"7\" "
    "AcceptStr=\"03012\">\r\n"
    "<SubObject ID=\"1\" type=\"0\" slot=\"1\" DeviceName=\"COM\" AcceptStr=\"03012\"/>\r\n"
    "<SubObject ID=\"1\" type=\"0\" slot=\"2\" DeviceName=\"COM2\" AcceptStr=\"03012\"/>\r\n"
    "</NetObject>\r\n";

WinColor At(const QImage& image, int x, int y)
{
    return platform::ui::FromQColor(QColor::fromRgb(image.pixel(x, y)));
}

class ModuleFormTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        folder.WriteFile("LogicModules/Logic12.CMX", Gate(12, "AND"));
        folder.WriteFile("IRModules/IRModule111111111111111.irc", Gate(40, "TV"));
        folder.WriteFile("IRModules/IRModule222222222222222.irc", Gate(40, "DVD"));
        folder.WriteFile("IRModules/IRModule333333333333333.irc", Gate(40, "Tuner"));
        SetModuleFormShowHandler([this](TModuleForm& form) { shown.push_back(&form); });
    }

    void TearDown() override
    {
        SetModuleFormShowHandler(nullptr);
        DeviceTest::TearDown();
    }

    CRIOPort_T& Card() { return dynamic_cast<CRIOPort_T&>(*Host()->SlotObjects().at(0)); }

    // A mouse-down of the host on the middle of the card or network object.
    bool ClickOnPanel(const TDeviceRect& rect, int button = OM_LEFT_BUTTON)
    {
        ObjectMessage_T message{0, OM_MOUSEDOWN, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, button};
        return Host()->HandleMessage(message);
    }

    // Opens the card's window through the system panel.
    TModuleForm& OpenCardWindow()
    {
        EXPECT_TRUE(ClickOnPanel(Card().GetRect()));
        EXPECT_NE(Card().GetModuleForm(), nullptr);
        return *Card().GetModuleForm();
    }

    static bool ClickOnPort(TModuleForm& form, const CInterSubObject_T& port, int button = OM_LEFT_BUTTON)
    {
        return form.FormMouseDown(button, port.GetRect().left + 2, port.GetRect().top + 2);
    }

    static std::vector<bool> Selection(const std::vector<std::unique_ptr<CInterSubObject_T>>& list)
    {
        std::vector<bool> selected;
        for (const auto& subObject : list) {
            selected.push_back(subObject->IsSelected());
        }
        return selected;
    }

    static Strings SymbolCaptions(const CInterSubObject_T& port)
    {
        Strings captions;
        for (const CLogicModule_T* symbol : port.GetSymbols()) {
            captions.push_back(symbol->Caption);
        }
        return captions;
    }

    std::vector<TModuleForm*> shown;
};

TEST_F(ModuleFormTest, PortCardOpensOneWindowSizedForItsPorts)
{
    LoadHost(kCard);
    TModuleForm& form = OpenCardWindow();
    EXPECT_TRUE(Card().IsSelected());
    // A selected card of identifier 0 is not the project's selected object until its window is
    // activated.
    EXPECT_EQ(g_pProject->GetSelectedObject(), nullptr);
    EXPECT_EQ(form.Height(), 216);
    EXPECT_EQ(form.Width(), TModuleForm::kClientWidth);
    EXPECT_EQ(form.Left, 0);
    EXPECT_EQ(form.Top, 2);
    EXPECT_EQ(form.Caption(), "Amp");
    EXPECT_EQ(form.IconIndex, 3);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(&form.Device(), &Card());
    EXPECT_EQ(form.Configure1().Tag, 0);
    EXPECT_FALSE(form.Configure1().Visible);
    EXPECT_EQ(form.Delete1().Caption, "Delete");
    EXPECT_EQ(shown, std::vector<TModuleForm*>{&form});

    // Closed and clicked again: the same window comes back where it was put.
    form.Left = 40;
    form.Close();
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(ClickOnPanel(Card().GetRect()));
    EXPECT_EQ(Card().GetModuleForm(), &form);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.Left, 0);
    EXPECT_EQ(shown.size(), 2u);

    form.FormActivate();
    EXPECT_EQ(g_pProject->GetSelectedObject(), &Card());
    EXPECT_EQ(MainForm->dxName->Value(), "Amp");
    EXPECT_TRUE(MainForm->dxName->IsVisible());
}

TEST_F(ModuleFormTest, CardWithoutWindowIsSelectedWithoutOne)
{
    LoadHost("<Object ID=\"0\" DeviceName=\"Plain\" slot=\"1\" PortCout=\"2\"/>\r\n");
    EXPECT_TRUE(ClickOnPanel(Card().GetRect()));
    EXPECT_TRUE(Card().IsSelected());
    EXPECT_EQ(Card().GetModuleForm(), nullptr);
    EXPECT_EQ(Card().GetFormCanvas(), nullptr);
    Card().Paint();  // nothing to paint on
    EXPECT_TRUE(shown.empty());
}

TEST_F(ModuleFormTest, NetworkObjectOpensItsWindowWithItsTreeImage)
{
    LoadHost(kNetObject);
    auto& object = dynamic_cast<CRNetObjectWithSlot_T&>(*Host()->NetObjects().at(0));
    EXPECT_TRUE(ClickOnPanel(object.GetRect()));
    ASSERT_NE(object.GetModuleForm(), nullptr);
    TModuleForm& form = *object.GetModuleForm();
    EXPECT_EQ(form.Height(), 2 * 39 + 60);
    EXPECT_EQ(form.IconIndex, 7);
    EXPECT_EQ(form.Caption(), "Keypad");
    EXPECT_TRUE(object.IsSelected());
    EXPECT_EQ(g_pProject->GetSelectedObject(), &object);
}

TEST_F(ModuleFormTest, MouseDownSelectsThePortHitAndShowsIt)
{
    LoadHost(kCard);
    TModuleForm& form = OpenCardWindow();
    const auto& ports = Card().GetSubObjects();

    EXPECT_TRUE(ClickOnPort(form, *ports[0]));
    EXPECT_EQ(Selection(ports), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(g_pProject->GetSelectedObject(), ports[0].get());
    // Selecting changes nothing of the port: the inspector shows the port's own name.
    EXPECT_EQ(ports[0]->GetDeviceName(), "COM");
    EXPECT_EQ(MainForm->dxName->Value(), "COM");
    EXPECT_TRUE(MainForm->dxBaud->IsVisible());
    EXPECT_FALSE(form.ListBox.Visible);

    // The relay is selected like a port; a relay shows no rows of its own.
    EXPECT_TRUE(ClickOnPort(form, *ports[1]));
    EXPECT_EQ(Selection(ports), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(g_pProject->GetSelectedObject(), ports[1].get());

    // Nothing hit: not handled, and nothing stays selected.
    EXPECT_FALSE(form.FormMouseDown(OM_LEFT_BUTTON, 10, 10));
    EXPECT_EQ(Selection(ports), (std::vector<bool>(4, false)));
}

TEST_F(ModuleFormTest, PortWithSeveralSymbolsListsThemAndTheListGoesAtTheNextClick)
{
    LoadHost(kCard);
    TModuleForm& form = OpenCardWindow();
    const auto& ports = Card().GetSubObjects();

    EXPECT_TRUE(ClickOnPort(form, *ports[2]));
    EXPECT_TRUE(form.ListBox.Visible);
    EXPECT_EQ(form.ListBox.Items, (Strings{"TV", "DVD", "Tuner"}));
    EXPECT_EQ(form.ListBox.ItemIndex, -1);
    EXPECT_EQ(form.ListBox.Left, ports[2]->GetRect().left);
    EXPECT_EQ(form.ListBox.Top, ports[2]->GetRect().top);
    EXPECT_TRUE(form.Delete1().OnClick != nullptr);
    EXPECT_TRUE(form.Configure1().OnClick != nullptr);
    EXPECT_EQ(ports[2]->GetDeviceName(), "IR");

    // A port with exactly one symbol shows no list.
    EXPECT_TRUE(ClickOnPort(form, *ports[0]));
    EXPECT_FALSE(form.ListBox.Visible);
}

TEST_F(ModuleFormTest, RightButtonPopsUpThePortMenuOnlyForAPortHoldingSymbols)
{
    LoadHost(kCard);
    TModuleForm& form = OpenCardWindow();
    const auto& ports = Card().GetSubObjects();
    std::vector<std::pair<int, int>> popups;
    form.PopupMenu.OnPopup = [&popups](int x, int y) { popups.emplace_back(x, y); };

    const struct {
        std::size_t port;
        int button;
        bool popsUp;
    } cases[] = {
        {0, OM_RIGHT_BUTTON, true},   // a serial port with its symbol
        {0, OM_LEFT_BUTTON, false},   // the left button
        {1, OM_RIGHT_BUTTON, false},  // the relay
        {3, OM_RIGHT_BUTTON, false},  // an empty port
        {2, OM_RIGHT_BUTTON, true},   // the infrared port with its list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.port) + "/" + std::to_string(c.button));
        popups.clear();
        const TDeviceRect& rect = ports[c.port]->GetRect();
        EXPECT_TRUE(form.FormMouseDown(c.button, rect.left + 3, rect.top + 4));
        EXPECT_EQ(popups.size(), c.popsUp ? 1u : 0u);
        if (c.popsUp) {
            EXPECT_EQ(popups[0], std::make_pair(rect.left + 3, rect.top + 4));
        }
    }

    // The menu's Configure runs the port's command: its properties show.
    EXPECT_TRUE(ClickOnPort(form, *ports[0], OM_RIGHT_BUTTON));
    MainForm->dxName->SetValue("");
    form.PopupMenu.Items[0].Visible = true;  // the window layer may show it; the command is the port's
    form.PopupMenu.Click(0);
    EXPECT_EQ(MainForm->dxName->Value(), "COM");
}

TEST_F(ModuleFormTest, DeleteRemovesTheSymbolPickedInTheListBox)
{
    LoadHost(kCard);
    TModuleForm& form = OpenCardWindow();
    CInterSubObject_T& port = *Card().GetSubObjects()[2];
    EXPECT_TRUE(ClickOnPort(form, port, OM_RIGHT_BUTTON));
    g_pProject->SetModified(false);

    // No item picked: the question comes, nothing goes.
    boxes.Answer(IdYes);
    form.PopupMenu.Click(1);
    EXPECT_EQ(boxes.Calls().back().text, "Delete IR");
    EXPECT_EQ(SymbolCaptions(port), (Strings{"TV", "DVD", "Tuner"}));
    EXPECT_FALSE(g_pProject->IsModified());

    // The second symbol picked: it goes, from the port, the list, the tree and the project.
    form.ListBoxPopup(5, 5);
    form.ListBoxClick(1);
    CLogicModule_T* dvd = port.GetSymbols()[1];
    const std::size_t deviceSymbols = g_pProject->DeviceModules.size();
    boxes.Answer(IdYes);
    form.PopupMenu.Click(1);
    EXPECT_EQ(SymbolCaptions(port), (Strings{"TV", "Tuner"}));
    EXPECT_EQ(form.ListBox.Items, (Strings{"TV", "Tuner"}));
    EXPECT_TRUE(form.ListBox.Visible);
    EXPECT_EQ(g_pProject->DeviceModules.size(), deviceSymbols - 1);
    EXPECT_EQ(std::find(g_pProject->DeviceModules.begin(), g_pProject->DeviceModules.end(), dvd),
              g_pProject->DeviceModules.end());
    EXPECT_TRUE(g_pProject->IsModified());

    // "No" keeps the picked symbol.
    form.ListBoxPopup(5, 5);
    form.ListBoxClick(1);
    boxes.Answer(IdNo);
    form.PopupMenu.Click(1);
    EXPECT_EQ(SymbolCaptions(port), (Strings{"TV", "Tuner"}));

    // The last one picked: one item is left and the list hides.
    form.ListBoxPopup(5, 5);
    form.ListBoxClick(1);
    boxes.Answer(IdYes);
    form.PopupMenu.Click(1);
    EXPECT_EQ(SymbolCaptions(port), (Strings{"TV"}));
    EXPECT_FALSE(form.ListBox.Visible);

    // Without the list the first symbol is the one.
    form.ListBoxPopup(5, 5);  // the list is hidden: no menu
    EXPECT_FALSE(form.Delete1().OnClick != nullptr);
    EXPECT_TRUE(ClickOnPort(form, port, OM_RIGHT_BUTTON));
    boxes.Answer(IdYes);
    form.PopupMenu.Click(1);
    EXPECT_TRUE(port.GetSymbols().empty());
}

TEST_F(ModuleFormTest, DragsDropsAndDoubleClicksGoToThePortUnderThePoint)
{
    LoadHost(kCard);
    TModuleForm& form = OpenCardWindow();
    const auto& ports = Card().GetSubObjects();
    const TDeviceRect& empty = ports[3]->GetRect();
    const TDeviceRect& relay = ports[1]->GetRect();

    EXPECT_TRUE(form.FormDragOver(3, 12, empty.left + 1, empty.top + 1));
    EXPECT_FALSE(form.FormDragOver(3, 13, empty.left + 1, empty.top + 1));
    EXPECT_FALSE(form.FormDragOver(3, 12, relay.left + 1, relay.top + 1));
    EXPECT_FALSE(form.FormDragOver(3, 12, 5, 5));

    g_pProject->SetModified(false);
    EXPECT_TRUE(form.FormDragDrop(3, 12, empty.left + 1, empty.top + 1));
    EXPECT_EQ(SymbolCaptions(*ports[3]), Strings{"AND"});
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_FALSE(form.FormDragDrop(3, 12, 5, 5));

    // A double click is sent at the last mouse-down point.
    EXPECT_TRUE(ClickOnPort(form, *ports[0]));
    MainForm->dxName->SetValue("");
    EXPECT_TRUE(form.FormDblClick());
    EXPECT_EQ(MainForm->dxName->Value(), "COM");
    EXPECT_FALSE(form.FormMouseDown(OM_LEFT_BUTTON, 5, 5));
    EXPECT_FALSE(form.FormDblClick());
}

TEST_F(ModuleFormTest, CardWindowPaintsItsFrameCaptionAndPorts)
{
    LoadHost(kCard);
    TModuleForm& form = OpenCardWindow();
    const auto& ports = Card().GetSubObjects();
    const QImage image = form.Surface().Image().copy();
    const auto colour = [](WinColor c) { return platform::ui::ResolveColor(c); };

    // The raised outer frame (20, 5, 100, 181): light top and left, dark right and bottom.
    EXPECT_EQ(At(image, 20, 100), colour(platform::ui::clBtnHighlight));
    EXPECT_EQ(At(image, 60, 5), colour(platform::ui::clBtnHighlight));
    EXPECT_EQ(At(image, 98, 100), colour(platform::ui::clBtnShadow));
    EXPECT_EQ(At(image, 60, 179), colour(platform::ui::clBtnShadow));
    // The sunken caption box (25, 10, 95, 26).
    EXPECT_EQ(At(image, 25, 18), colour(platform::ui::clBtnShadow));
    EXPECT_EQ(At(image, 93, 18), colour(platform::ui::clBtnHighlight));
    // Outside everything: the button face.
    EXPECT_EQ(At(image, 5, 200), colour(platform::ui::clBtnFace));
    // A port: the red line along its bottom, its symbol's text on white.
    const TDeviceRect& port = ports[0]->GetRect();
    EXPECT_EQ(At(image, 150, port.bottom), colour(platform::ui::clRed));
    EXPECT_EQ(At(image, port.right - 6, port.top + 20), colour(platform::ui::clWhite));
    // The relay: its red line 10 pixels above its bottom, and no text area.
    const TDeviceRect& relay = ports[1]->GetRect();
    EXPECT_EQ(At(image, 150, relay.bottom - 10), colour(platform::ui::clRed));
    EXPECT_EQ(At(image, 150, relay.top + 5), colour(platform::ui::clBtnFace));

    // A selected port is drawn highlighted.
    EXPECT_TRUE(ClickOnPort(form, *ports[0]));
    EXPECT_EQ(At(form.Surface().Image(), port.right - 6, port.top + 20), colour(platform::ui::clHighlight));
}

TEST_F(ModuleFormTest, NetworkObjectWindowShowsOnlyItsPorts)
{
    LoadHost(kNetObject);
    auto& object = dynamic_cast<CRNetObjectWithSlot_T&>(*Host()->NetObjects().at(0));
    EXPECT_TRUE(ClickOnPanel(object.GetRect()));
    TModuleForm& form = *object.GetModuleForm();
    const QImage& image = form.Surface().Image();
    const auto colour = [](WinColor c) { return platform::ui::ResolveColor(c); };
    EXPECT_EQ(At(image, 20, 50), colour(platform::ui::clBtnFace));  // no frame
    const TDeviceRect& port = object.GetSubObjects()[1]->GetRect();
    EXPECT_EQ(At(image, 150, port.bottom), colour(platform::ui::clRed));

    // The mouse-down selects the port and the right button pops its menu once it holds a symbol.
    std::vector<std::pair<int, int>> popups;
    form.PopupMenu.OnPopup = [&popups](int x, int y) { popups.emplace_back(x, y); };
    EXPECT_TRUE(form.FormMouseDown(OM_RIGHT_BUTTON, port.left + 1, port.top + 1));
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(g_pProject->GetSelectedObject(), object.GetSubObjects()[1].get());
    EXPECT_TRUE(form.FormDragDrop(3, 12, port.left + 1, port.top + 1));
    EXPECT_TRUE(form.FormMouseDown(OM_RIGHT_BUTTON, port.left + 1, port.top + 1));
    EXPECT_EQ(popups.size(), 1u);
    // A network object never uses the list box nor renames its port.
    EXPECT_FALSE(form.ListBox.Visible);
    EXPECT_EQ(object.GetSubObjects()[1]->GetDeviceName(), "COM2");
}

TEST_F(ModuleFormTest, WindowsGoWithTheirDevices)
{
    LoadHost(std::string("<Object ID=\"1\" DeviceName=\"Open\" slot=\"2\">\r\n") + kCard + "</Object>\r\n" +
             kNetObject);
    auto& slot = dynamic_cast<CRSlotInterObject_T&>(*Host()->SlotObjects().at(0));
    auto& object = dynamic_cast<CRNetObjectWithSlot_T&>(*Host()->NetObjects().at(0));
    EXPECT_TRUE(ClickOnPanel(slot.GetRect()));
    EXPECT_TRUE(ClickOnPanel(object.GetRect()));
    ASSERT_NE(slot.GetInterObject()->GetModuleForm(), nullptr);
    ASSERT_NE(object.GetModuleForm(), nullptr);
    int destroyed = 0;
    slot.GetInterObject()->GetModuleForm()->OnDestroyed = [&destroyed] { ++destroyed; };
    object.GetModuleForm()->OnDestroyed = [&destroyed] { ++destroyed; };

    // A port of the plugged card is selected; unplugging takes card, window and selection.
    TModuleForm& cardForm = *slot.GetInterObject()->GetModuleForm();
    auto& card = dynamic_cast<CRIOPort_T&>(*slot.GetInterObject());
    EXPECT_TRUE(ClickOnPort(cardForm, *card.GetSubObjects()[2], OM_RIGHT_BUTTON));
    boxes.Answer(IdYes);
    slot.MenuCommand(TMenuItem{"Delete", 1, true, {}});
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(g_pProject->GetSelectedObject(), nullptr);

    // The network object's delete takes its window.
    TModuleForm& netForm = *object.GetModuleForm();
    EXPECT_TRUE(netForm.FormMouseDown(OM_LEFT_BUTTON, 101, 26));
    boxes.Answer(IdYes);
    object.MenuCommand(TMenuItem{"Delete", 1, true, {}});
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(Host()->NetObjects().empty());
    EXPECT_EQ(g_pProject->GetSelectedObject(), nullptr);
}

TEST_F(ModuleFormTest, ListBoxPicksOutsideTheListSelectNothing)
{
    LoadHost(kCard);
    TModuleForm& form = OpenCardWindow();
    int changes = 0;
    form.OnChanged = [&changes] { ++changes; };
    form.ListBox.Items = {"a", "b"};
    const struct {
        int pick, selected;
    } cases[] = {{1, 1}, {2, -1}, {0, 0}, {-5, -1}};
    for (const auto& c : cases) {
        form.ListBoxClick(c.pick);
        EXPECT_EQ(form.ListBox.ItemIndex, c.selected) << c.pick;
    }
    EXPECT_EQ(changes, 4);
    form.ListBox.ItemIndex = 1;
    form.ListBox.DeleteItem(2);  // nothing there
    EXPECT_EQ(form.ListBox.Items, (Strings{"a", "b"}));
    EXPECT_EQ(form.ListBox.ItemIndex, 1);
    form.ListBox.DeleteItem(0);
    EXPECT_EQ(form.ListBox.Items, Strings{"b"});
    EXPECT_EQ(form.ListBox.ItemIndex, -1);
}

}  // namespace
