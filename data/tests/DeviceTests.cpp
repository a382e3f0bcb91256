// Every shipped host definition, card file and network-object record loads through the project's
// own loaders without a message, and the project's writers write each of them back as shipped.

#include "data/authoring/Devices.h"
#include "data/tests/ShippedDataFixture.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/symbols/CLogicModule.h"

#include <gtest/gtest.h>

namespace {

using datatest::ReadBytes;
using datatest::SourceData;

// A device's own symbol is written by the project file writer with its whole placed state; the
// shipped files name it by its definition number alone, which is all a card or library loader
// reads of it. Cuts the placed state away so the rest can be compared byte for byte.
std::string WithBareOwnSymbol(std::string text)
{
    const std::size_t start = text.find("<Moudle ID=\"");
    if (start == std::string::npos) {
        return text;
    }
    const std::size_t idEnd = text.find('"', start + 12);
    const std::string end = "</Moudle>\r\n";
    const std::size_t close = text.find(end, start);
    if (idEnd == std::string::npos || close == std::string::npos) {
        return text;
    }
    return text.substr(0, idEnd + 1) + "/>\r\n" + text.substr(close + end.size());
}

class ShippedDevices : public datatest::ShippedDataTest {
protected:
    CRHost_T* NewProjectWithHost(int number)
    {
        delete g_pProject;
        g_pProject = new CProject_T;
        g_pProject->LoadHostDefinition(number);
        return g_pProject->GetHost();
    }

    static CRSlotInterObject_T* OpenSlot(CRHost_T& host, int slot)
    {
        for (const auto& object : host.SlotObjects()) {
            auto* open = dynamic_cast<CRSlotInterObject_T*>(object.get());
            if (open != nullptr && open->GetSlot() == slot) {
                return open;
            }
        }
        return nullptr;
    }
};

TEST_F(ShippedDevices, EveryHostLoadsAndIsWrittenBackAsShipped)
{
    for (const qdata::HostDef& def : qdata::Hosts()) {
        SCOPED_TRACE(def.deviceName);
        CRHost_T* host = NewProjectWithHost(def.number);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->GetID(), def.id);
        EXPECT_EQ(host->GetDeviceName(), def.deviceName);
        ASSERT_EQ(host->SlotObjects().size(), static_cast<std::size_t>(def.openSlots + 1));
        // Slot 0 carries the network; the others are open slots.
        EXPECT_EQ(host->SlotObjects()[0]->GetType(), 3);
        for (int slot = 1; slot <= def.openSlots; ++slot) {
            EXPECT_NE(OpenSlot(*host, slot), nullptr) << slot;
        }
        platform::xml::XmlDocument doc;
        doc.SetDocToDeclaration();
        host->Save(&doc);
        EXPECT_EQ(doc.ToText(), ReadBytes(SourceData() / qdata::HostPath(def)));
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(ShippedDevices, EveryCardPlugsInAndIsWrittenBackAsShipped)
{
    CRHost_T* host = NewProjectWithHost(0);
    ASSERT_NE(host, nullptr);
    for (const qdata::CardFile& file : qdata::Cards()) {
        SCOPED_TRACE(file.card.deviceName);
        CRSlotInterObject_T* slot = OpenSlot(*host, file.number);
        ASSERT_NE(slot, nullptr);
        slot->PlugIn(file.number);
        auto* card = dynamic_cast<CRIOPort_T*>(slot->GetInterObject());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->GetID(), file.card.id);
        EXPECT_EQ(card->GetType(), file.card.type);
        EXPECT_EQ(card->GetSubObjects().size(), file.card.subObjects.size());
        if (file.card.ownSymbol != 0) {
            ASSERT_NE(card->GetOwnSymbol(), nullptr);
            EXPECT_EQ(card->GetOwnSymbol()->ID, file.card.ownSymbol);
        } else {
            EXPECT_EQ(card->GetOwnSymbol(), nullptr);
        }
        // Written back at slot 0, where the card file has it.
        card->SetSlot(0);
        platform::xml::XmlDocument doc;
        doc.SetDocToDeclaration();
        card->Save(&doc);
        EXPECT_EQ(WithBareOwnSymbol(doc.ToText()), ReadBytes(SourceData() / qdata::CardPath(file)));
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(ShippedDevices, EveryNetworkObjectIsAddedWithItsNetID)
{
    CRHost_T* host = NewProjectWithHost(0);
    ASSERT_NE(host, nullptr);
    const std::string library = ReadBytes(SourceData() / qdata::NetObjectLibraryPath());
    int nextFree = 4;
    for (const qdata::DeviceDef& def : qdata::NetObjects()) {
        SCOPED_TRACE(def.deviceName);
        ASSERT_TRUE(g_pProject->AddNetObject(def.id));
        CNetObject_T* added = nullptr;
        for (const auto& object : host->NetObjects()) {
            if (object->GetID() == def.id) {
                added = object.get();
            }
        }
        ASSERT_NE(added, nullptr);
        const int expectedNetID = def.id == 6 ? 0xFD : def.id == 7 ? 0xFE : nextFree++;
        EXPECT_EQ(added->GetNetID(), expectedNetID);
        EXPECT_EQ(added->GetType(), def.type);
        EXPECT_EQ(added->GetOwnSymbol() != nullptr, def.ownSymbol != 0);
        // The project file writes the object as a "NetObject" element with its NetID; the library
        // record is the same element named "Object" with NetID 0.
        platform::xml::XmlDocument doc;
        doc.SetDeclaration(false);
        added->Save(&doc);
        std::string written = WithBareOwnSymbol(doc.ToText());
        const std::string netId = "NetID=\"" + std::to_string(expectedNetID) + "\"";
        written.replace(written.find(netId), netId.size(), "NetID=\"0\"");
        written.replace(0, 10, "<Object");
        if (const std::size_t end = written.rfind("</NetObject>"); end != std::string::npos) {
            written.replace(end, 12, "</Object>");
        }
        EXPECT_NE(library.find(written), std::string::npos) << written;
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

}  // namespace
