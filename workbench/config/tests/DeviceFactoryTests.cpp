// The four device factories: which class each type number makes.

#include "platform/xml/XmlDocument.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/CR_PGM.h"
#include "workbench/config/DeviceFactories.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace {

// The class a factory made for the number, or "null".
template <class Made>
std::string ClassOf(const std::unique_ptr<Made>& made)
{
    // Tested first because an empty pointer must not be dereferenced for typeid.
    if (made == nullptr) {
        return "null";
    }
    // typeid on a reference to a polymorphic class gives the class of the object itself, not Made,
    // the base class the factory returns.
    const Made& object = *made;
    return typeid(object).name();
}

TEST(DeviceFactories, TakeTheTypeNumberAsOneByte)
{
    // The text of a type name depends on the compiler, so the expected names are taken from typeid
    // too instead of being written out.
    const std::string host = typeid(CR_PGM_T).name();
    const std::string portCard = typeid(CRIOPort_T).name();
    const std::string openSlot = typeid(CRSlotInterObject_T).name();
    const std::string relay = typeid(CSubObjectRelay_T).name();
    const std::string port = typeid(CInterSubCom_T).name();
    const std::string netObject = typeid(CRNetObjectWithSlot_T).name();
    // The lowest byte decides: 256 and -256 count as 0, 257 as 1, and -1 as 255, which makes
    // nothing. The control and network object factories know only 0; the other two also know 1.
    const struct {
        int identifier;
        std::string control, netObj, interObject, interSubObject;
    } cases[] = {
        {0, host, netObject, portCard, relay},    {1, "null", "null", openSlot, port},
        {2, "null", "null", "null", "null"},      {255, "null", "null", "null", "null"},
        {256, host, netObject, portCard, relay},  {257, "null", "null", openSlot, port},
        {-256, host, netObject, portCard, relay}, {-1, "null", "null", "null", "null"},
    };
    const CControlFactory_T control;
    const CNetObjFactory_T netObj;
    const CInterObjectFactory_T interObject;
    const CInterSubObjectFactory_T interSubObject;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(ClassOf(control.Create(c.identifier)), c.control);
        EXPECT_EQ(ClassOf(netObj.Create(c.identifier)), c.netObj);
        EXPECT_EQ(ClassOf(interObject.Create(c.identifier)), c.interObject);
        EXPECT_EQ(ClassOf(interSubObject.Create(c.identifier)), c.interSubObject);
    }
}

TEST(DeviceFactories, MakeEmptyObjectsThatTakeTheirKindWhenLoaded)
{
    // The factory is a temporary; the card it made belongs to the caller and outlives it.
    std::unique_ptr<CInterObject_T> card = CInterObjectFactory_T().Create(0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetKind(), 0);
    EXPECT_EQ(card->GetDeviceName(), "");
    EXPECT_EQ(card->GetSlot(), 0);
    EXPECT_EQ(card->GetRect(), TDeviceRect{});
    // Loading needs a document.
    EXPECT_FALSE(card->Load(nullptr));

    std::unique_ptr<CInterSubObject_T> relay = CInterSubObjectFactory_T().Create(0);
    std::unique_ptr<CInterSubObject_T> port = CInterSubObjectFactory_T().Create(1);
    platform::xml::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<SubObject ID=\"0\"/>"));
    // Moves to the element, which Load reads from the document's current position.
    ASSERT_TRUE(doc.FindElem());
    EXPECT_TRUE(relay->Load(&doc));
    EXPECT_TRUE(port->Load(&doc));
    // Both objects read the same element, so the differing kinds come from their classes and not
    // from the ID in the text.
    EXPECT_EQ(relay->GetKind(), 6);
    EXPECT_EQ(port->GetKind(), 5);
}

}  // namespace
