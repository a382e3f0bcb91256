/*
 * Builds the demo project in the global g_pProject and returns it as the bytes of a project file.
 * BuildDemoProject works in a fixed order: host, cards and network objects first, then the device
 * symbols dropped on them, then the program's symbols, and last the signals, because each step
 * needs the objects of the one before. The helpers find their targets by slot or record number and
 * report failures through GoogleTest, so the code has to run inside a test. DemoFileBytes writes
 * the current project and can also be called by itself.
 */
#include "data/tests/DemoProject.h"

#include "data/authoring/Devices.h"
#include "data/authoring/Libraries.h"
#include "data/authoring/SymbolDefinitions.h"
#include "platform/ui/TreeNodes.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ObjectMessage.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/EditResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>

namespace datatest {

namespace {

// Drops a library item on a device object, as the main window does at the object's top-left.
bool Drop(CBase_T& target, const TDeviceRect& rect, int kind, int number)
{
    // The message carries the library kind in Data and the item's number in Param. The point lies
    // one unit inside the corner, so a rectangle starting at 10, 20 is hit at 11, 21.
    ObjectMessage_T message;
    message.Data = kind;
    message.Msg = OM_DRAGDROP;
    message.X = rect.left + 1;
    message.Y = rect.top + 1;
    message.Param = number;
    return target.HandleMessage(message);
}

CRIOPort_T* PluggedCard(CRHost_T& host, int slot)
{
    // The card is held by the slot object and is not itself in the list. The result is null when
    // no such slot exists, when it is empty or when it holds something other than a CRIOPort_T.
    for (const auto& object : host.SlotObjects()) {
        auto* open = dynamic_cast<CRSlotInterObject_T*>(object.get());
        if (open != nullptr && open->GetSlot() == slot) {
            return dynamic_cast<CRIOPort_T*>(open->GetInterObject());
        }
    }
    return nullptr;
}

CRNetObjectWithSlot_T* NetObjectOfRecord(CRHost_T& host, int record)
{
    for (const auto& object : host.NetObjects()) {
        // Null means either that no object has this record or that the one found is not a
        // CRNetObjectWithSlot_T; DropOnNetObject reports both.
        if (object->GetID() == record) {
            return dynamic_cast<CRNetObjectWithSlot_T*>(object.get());
        }
    }
    return nullptr;
}

void PlugCards(CRHost_T& host)
{
    for (const qdata::CardFile& card : qdata::Cards()) {
        for (const auto& object : host.SlotObjects()) {
            auto* open = dynamic_cast<CRSlotInterObject_T*>(object.get());
            // A card's number is also its slot: card 2 goes into slot 2. PlaceDeviceSymbols relies
            // on this when it asks for slots 1 to 3.
            if (open != nullptr && open->GetSlot() == card.number) {
                open->PlugIn(card.number);
            }
        }
        EXPECT_NE(PluggedCard(host, card.number), nullptr) << "card " << card.number;
    }
}

void DropOnPort(CRIOPort_T* card, std::size_t port, int kind, int number)
{
    // A missing card or port ends this one drop with a failure, and the caller goes on with the
    // next.
    ASSERT_NE(card, nullptr);
    ASSERT_LT(port, card->GetSubObjects().size());
    CInterSubObject_T& target = *card->GetSubObjects()[port];
    EXPECT_TRUE(Drop(target, target.GetRect(), kind, number));
    EXPECT_FALSE(target.GetSymbols().empty()) << "nothing placed on port " << port << " for " << number;
}

void DropOnNetObject(CRNetObjectWithSlot_T* object, int kind, int number)
{
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(Drop(*object, object->GetRect(), kind, number));
}

void PlaceDeviceSymbols(CRHost_T& host)
{
    using namespace qdata;
    CRIOPort_T* serial = PluggedCard(host, 1);
    // Ports count from 0, while slots and cards count from 1.
    DropOnPort(serial, 0, kKindSerialDevice, 1);
    DropOnPort(serial, 1, kKindSerialDevice, 501);
    DropOnPort(serial, 2, kKindSerialDevice, 502);
    CRIOPort_T* infrared = PluggedCard(host, 2);
    // Each infrared device gets a port of its own in list order, so the card needs at least as
    // many ports as there are devices.
    for (std::size_t i = 0; i < IRDevices().size(); ++i) {
        DropOnPort(infrared, i, kKindIRDevice, IRDevices()[i].record);
    }
    CRIOPort_T* receiver = PluggedCard(host, 3);
    DropOnPort(receiver, 0, kKindSerialDevice, 24);
    DropOnPort(receiver, 1, kKindSerialDevice, 24);
    DropOnNetObject(NetObjectOfRecord(host, 0), kKindSerialDevice, 24);
    // All four devices go to the same network object, one drop after the other.
    for (const int zoneDevice : {23, 25, 55, 57}) {
        DropOnNetObject(NetObjectOfRecord(host, 5), kKindNetDevice, zoneDevice);
    }
}

// The program's groups, one per symbol-library page, with the symbols of that page.
void PlaceProgramSymbols(CProject_T& project)
{
    const std::vector<qdata::LibraryRecord> library = qdata::SymbolLibrary();
    std::map<int, platform::ui::TreeNode*> groups;
    for (const qdata::LibraryRecord& record : library) {
        // A record without a parent is a library page and becomes a group. Pages must come before
        // their symbols in the library, since groups.at() below throws for a page not yet seen.
        if (record.parentId == 0) {
            platform::ui::TreeNode* group = InsertProgramSubGroup(project.GetLogicNode());
            ASSERT_NE(group, nullptr);
            group->SetCaption(record.name);
            // The caption is kept twice, in the tree node and in the inspector row, so both are
            // set.
            if (platform::ui::InspectorRow* row = FindRowForNode(group)) {
                row->SetCaption(record.name);
            }
            groups[record.id] = group;
            continue;
        }
        CLogicModule_T* symbol = project.CreateLogicModule(std::to_string(record.modueId));
        ASSERT_NE(symbol, nullptr) << record.name;
        platform::ui::TreeNode* group = groups.at(record.parentId);
        project.AddLogicModule(symbol, group, nullptr, FindRowForNode(group), nullptr);
        // Each record is placed once, so the suffix is a plain 1: a record named "AND" becomes
        // "AND 1", the name by which tests look it up.
        symbol->SetName(record.name + " 1");
    }
    // The date and time symbol gets a fixed date and time of its own.
    for (CLogicModule_T* symbol : project.LogicModules) {
        if (symbol->ID == 87) {
            EXPECT_EQ(symbol->SetParameterText(symbol->Outputs.at(5)->Parameters.at(0), "26/12/24"), 0);
            EXPECT_EQ(symbol->SetParameterText(symbol->Parameters.at(0), "18:30"), 0);
        }
    }
}

// Every symbol of the project in a fixed order: the cards' symbols, the network objects', then the
// program's.
std::vector<CLogicModule_T*> AllSymbols(CProject_T& project)
{
    // The order decides which signal number each field gets in Wire. A change here would move
    // names such as "Sig058" to other symbols and upset tests that expect them.
    std::vector<CLogicModule_T*> symbols;
    auto addPorts = [&symbols](const std::vector<std::unique_ptr<CInterSubObject_T>>& ports) {
        for (const auto& port : ports) {
            for (CLogicModule_T* s : port->GetSymbols()) {
                symbols.push_back(s);
            }
        }
    };
    CRHost_T* host = project.GetHost();
    for (const auto& object : host->SlotObjects()) {
        auto* open = dynamic_cast<CRSlotInterObject_T*>(object.get());
        // An entry is either a slot object with a card plugged in or the card itself. An empty
        // slot gives null and is skipped.
        auto* card = dynamic_cast<CRIOPort_T*>(open != nullptr ? open->GetInterObject() : object.get());
        if (card == nullptr) {
            continue;
        }
        if (card->GetOwnSymbol() != nullptr) {
            symbols.push_back(card->GetOwnSymbol());
        }
        addPorts(card->GetSubObjects());
    }
    for (const auto& object : host->NetObjects()) {
        if (object->GetOwnSymbol() != nullptr) {
            symbols.push_back(object->GetOwnSymbol());
        }
        if (auto* withPorts = dynamic_cast<CRNetObjectWithSlot_T*>(object.get())) {
            addPorts(withPorts->GetSubObjects());
        }
    }
    for (CLogicModule_T* s : project.LogicModules) {
        symbols.push_back(s);
    }
    return symbols;
}

// Inputs that hold a steady state are tied to the constant signals.
const char* ConstantFor(const std::string& stem)
{
    // The whole stem must match, including case: "Enable" gives "1", "Reset" gives "0", and any
    // other stem gives null, which leaves the input to be wired to a signal.
    static const std::set<std::string> on = {"Enable"};
    static const std::set<std::string> off = {"Reset", "Clear", "Stop", "Hold", "Off"};
    if (on.count(stem) != 0) {
        return "1";
    }
    return off.count(stem) != 0 ? "0" : nullptr;
}

// Binds every field: per signal type, the outputs drive n signals and the inputs read them, n
// being the smaller of the two counts, so that every signal has a driver and a target. Inputs of
// a type no output drives read the constant "1".
void Wire(CProject_T& project)
{
    struct Field {
        CLogicModule_T* symbol;
        CIO_T* field;
    };
    const char* const prefixes[] = {"Sig", "Level", "Text"};
    std::array<std::vector<Field>, 3> outputs;
    std::array<std::vector<Field>, 3> inputs;
    for (CLogicModule_T* symbol : AllSymbols(project)) {
        for (CIO_T* output : symbol->Outputs) {
            if (output != nullptr) {
                const int type = output->Section->SignalType;
                // Type 3 shares the list of type 0, and so its signal names; types 0 to 2 are used
                // directly as index into the lists and prefixes.
                outputs[type == 3 ? 0 : type].push_back({symbol, output});
            }
        }
        for (CIO_T* input : symbol->Inputs) {
            if (input == nullptr) {
                continue;
            }
            // Inputs tied to a constant are bound at once and stay out of the lists, so they don't
            // count towards n.
            if (const char* constant = ConstantFor(input->Section->BaseStr)) {
                EXPECT_EQ(symbol->ConnectSignal(input, constant), ConnectBound);
                continue;
            }
            const int type = input->Section->SignalType;
            inputs[type == 3 ? 0 : type].push_back({symbol, input});
        }
    }
    for (std::size_t type = 0; type < 3; ++type) {
        const std::size_t n = std::min(outputs[type].size(), inputs[type].size());
        auto name = [&](std::size_t k) {
            char text[32];
            // Numbers wrap around after n. With 5 outputs and 3 inputs of type 0, n is 3: the
            // outputs drive Sig001, Sig002, Sig003, Sig001, Sig002 and the inputs read Sig001 to
            // Sig003.
            std::snprintf(text, sizeof text, "%s%03zu", prefixes[type], k % n + 1);
            return std::string(text);
        };
        // The test for n also keeps name() from dividing by zero. Where a type has no inputs left
        // to wire, its outputs stay unbound.
        for (std::size_t k = 0; n != 0 && k < outputs[type].size(); ++k) {
            EXPECT_EQ(outputs[type][k].symbol->ConnectSignal(outputs[type][k].field, name(k)), ConnectBound);
        }
        for (std::size_t k = 0; k < inputs[type].size(); ++k) {
            const std::string signal = n != 0 ? name(k) : std::string("1");
            EXPECT_EQ(inputs[type][k].symbol->ConnectSignal(inputs[type][k].field, signal), ConnectBound)
                << inputs[type][k].symbol->Caption;
        }
    }
}

}  // namespace

std::string DemoFileBytes()
{
    const std::string path = g_pProject->GetFileName();
    // The file name is part of what is saved, so a bare name stands in during the save and the
    // bytes don't depend on the folder. The real path is put back before returning.
    g_pProject->SetFileName("Demo.QVZ");
    platform::xml::XmlDocument doc;
    EXPECT_TRUE(g_pProject->SaveXml(&doc));
    g_pProject->SetFileName(path);
    return doc.ToText();
}

std::string BuildDemoProject()
{
    // The old project is destroyed first, so pointers to its symbols, nodes or host must not be
    // used after this call.
    delete g_pProject;
    g_pProject = new CProject_T;
    CProject_T& project = *g_pProject;
    project.Header.SysName = "Demo";
    project.Header.Dealer = "Quendral";
    project.Header.Programmer = "Installer";
    project.Header.Comment = "Meeting room: every card, network object and symbol type in use";
    project.LoadHostDefinition(kDemoHost);
    CRHost_T* host = project.GetHost();
    // Everything below needs the host, so a failed load is reported and ends in an empty string.
    if (host == nullptr) {
        ADD_FAILURE() << "the demo host did not load";
        return std::string();
    }
    PlugCards(*host);
    for (const qdata::DeviceDef& object : qdata::NetObjects()) {
        EXPECT_TRUE(project.AddNetObject(object.id)) << object.deviceName;
    }
    PlaceDeviceSymbols(*host);
    // The device symbols are named like the program's: caption and a number.
    std::map<std::string, int> counts;
    for (CLogicModule_T* symbol : AllSymbols(project)) {
        if (symbol->OwnerDevice != nullptr) {
            // Numbers run separately for each caption: two symbols captioned "X" become "X 1" and
            // "X 2". The program's symbols are not there yet and get their names when they are
            // placed.
            symbol->SetName(symbol->Caption + " " + std::to_string(++counts[symbol->Caption]));
        }
    }
    PlaceProgramSymbols(project);
    // Wiring comes last because it spreads the signals over all symbols present; one added later
    // would have no bindings.
    Wire(project);
    // The project can also be built without a main window; the program items are then not
    // renumbered here.
    if (MainForm != nullptr) {
        MainForm->RenumberProgramItems(0);
    }
    return DemoFileBytes();
}

}  // namespace datatest
