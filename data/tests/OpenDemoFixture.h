#pragma once

// The shipped demo project opened from its file, with module windows that open without showing:
// its cards and network objects that have a module window, and a click on a device's panel.

#include "data/tests/ShippedDataFixture.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/ModuleForm.h"
#include "workbench/config/ObjectMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace datatest {

class OpenDemoTest : public ShippedDataTest {
protected:
    void SetUp() override
    {
        ShippedDataTest::SetUp();
        ASSERT_TRUE(g_pProMgr->OpenProject(folder.PathOf("Projects/Demo.QVZ")));
        ASSERT_NE(g_pProject, nullptr);
        ASSERT_NE(g_pProject->GetHost(), nullptr);
        SetModuleFormShowHandler([](TModuleForm&) {});
    }

    void TearDown() override
    {
        SetModuleFormShowHandler(nullptr);
        ShippedDataTest::TearDown();
    }

    // A left click in the middle of a device's panel on the host.
    static bool ClickOnPanel(const TDeviceRect& rect)
    {
        ObjectMessage_T message{0, OM_MOUSEDOWN, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2,
                                OM_LEFT_BUTTON};
        return g_pProject->GetHost()->HandleMessage(message);
    }

    // The port cards plugged into the host's slots that have a module window, in slot order.
    static std::vector<CRIOPort_T*> CardsWithForms()
    {
        std::vector<CRIOPort_T*> cards;
        for (const auto& slot : g_pProject->GetHost()->SlotObjects()) {
            CInterObject_T* card = slot.get();
            if (auto* open = dynamic_cast<CRSlotInterObject_T*>(card)) {
                card = open->GetInterObject();
            }
            auto* portCard = dynamic_cast<CRIOPort_T*>(card);
            if (portCard != nullptr && portCard->HasForm()) {
                cards.push_back(portCard);
            }
        }
        return cards;
    }

    // The host's network objects that have a module window, in the host's order.
    static std::vector<CRNetObjectWithSlot_T*> NetObjectsWithForms()
    {
        std::vector<CRNetObjectWithSlot_T*> netObjects;
        for (const auto& object : g_pProject->GetHost()->NetObjects()) {
            auto* netObject = dynamic_cast<CRNetObjectWithSlot_T*>(object.get());
            if (netObject != nullptr && netObject->HasForm()) {
                netObjects.push_back(netObject);
            }
        }
        return netObjects;
    }
};

}  // namespace datatest
