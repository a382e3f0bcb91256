// The Configure System panel's menu, as a user reaches it: a right-click on a card, a network
// object or the controller picture pops up "Delete" at the pointer; choosing it asks, and Yes
// deletes what was clicked (No keeps it).

#include "data/tests/DemoMainWindowFixture.h"
#include "data/tests/DemoProject.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TreeNodes.h"
#include "tests/support/PopupMenuPick.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/DeviceStrings.h"
#include "workbench/ui/SystemPanel.h"

#include <QAction>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

class DemoSystemPanelMenu : public datatest::DemoMainWindowTest {
protected:
    void SetUp() override
    {
        DemoMainWindowTest::SetUp();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        form->Action("mConfigureSystem")->trigger();
        QApplication::processEvents();
    }

    // The slot that holds the card of that name; null when none does.
    static CRSlotInterObject_T* SlotHolding(const std::string& name)
    {
        for (const auto& slot : g_pProject->GetHost()->SlotObjects()) {
            auto* open = dynamic_cast<CRSlotInterObject_T*>(slot.get());
            if (open != nullptr && open->GetInterObject() != nullptr &&
                open->GetInterObject()->GetDeviceName() == name) {
                return open;
            }
        }
        return nullptr;
    }

    static CNetObject_T* NetObjectNamed(const std::string& name)
    {
        for (const auto& netObject : g_pProject->GetHost()->NetObjects()) {
            if (netObject->GetDeviceName() == name) {
                return netObject.get();
            }
        }
        return nullptr;
    }

    static QPoint Middle(const TDeviceRect& rect)
    {
        return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    // A right-click on the system panel at the point, choosing `item` from the menu that pops up;
    // the captions of that menu (empty when none came up).
    std::vector<std::string> RightClickAndChoose(QPoint point, const std::string& item)
    {
        testsupport::PopupMenuPick pick(item);
        QTest::mouseClick(form->PaintBoxView, Qt::RightButton, Qt::NoModifier, point);
        QApplication::processEvents();
        EXPECT_TRUE(pick.Shown()) << "no menu came up";
        EXPECT_TRUE(!pick.Shown() || pick.Chosen()) << item << " is not in the menu";
        return pick.Items();
    }
};

TEST_F(DemoSystemPanelMenu, ACardAndANetworkObjectAreDeletedThroughTheirMenuAfterTheQuestion)
{
    const std::string path = folder.PathOf("Projects/Demo.QVZ");
    struct Case {
        const char* name;
        std::function<QPoint()> where;
        std::function<bool()> present;
    } cases[] = {
        {"Serial 4", [] { return Middle(SlotHolding("Serial 4")->GetRect()); },
         [] { return SlotHolding("Serial 4") != nullptr; }},
        {"RF Gateway", [] { return Middle(NetObjectNamed("RF Gateway")->GetRect()); },
         [] { return NetObjectNamed("RF Gateway") != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.present());
        const QPoint point = c.where();

        // No keeps it.
        const std::size_t asked = boxes.Calls().size();
        boxes.Answer(platform::ui::IdNo);
        EXPECT_EQ(RightClickAndChoose(point, "Delete"), std::vector<std::string>{"Delete"});
        ASSERT_EQ(boxes.Calls().size(), asked + 1);
        EXPECT_EQ(boxes.Calls()[asked].caption, "Configuration manager");
        EXPECT_EQ(boxes.Calls()[asked].text.rfind("Delete ", 0), 0u) << boxes.Calls()[asked].text;
        EXPECT_TRUE(c.present());
        EXPECT_FALSE(g_pProject->IsModified());

        // Yes deletes it, and the save leaves it out.
        boxes.Answer(platform::ui::IdYes);
        EXPECT_EQ(RightClickAndChoose(point, "Delete"), std::vector<std::string>{"Delete"});
        EXPECT_EQ(boxes.Calls().size(), asked + 2);
        EXPECT_FALSE(c.present());
        EXPECT_TRUE(g_pProject->IsModified());
        ASSERT_TRUE(form->mSaveExecute());
        EXPECT_EQ(datatest::ReadBytes(path).find(std::string("DeviceName=\"") + c.name + "\""), std::string::npos);
        EXPECT_NE(g_pProject->GetHost(), nullptr);
    }
}

TEST_F(DemoSystemPanelMenu, TheControllerIsDeletedThroughTheMenuOfItsPicture)
{
    const TDeviceRect picture = g_pProject->GetHost()->GetPictureRect();
    const QPoint onPicture(picture.left + 4, picture.top + 4);

    boxes.Answer(platform::ui::IdYes);
    EXPECT_EQ(RightClickAndChoose(onPicture, "Delete"), std::vector<std::string>{"Delete"});
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Delete QC-100 Controller");
    EXPECT_EQ(g_pProject->GetHost(), nullptr);
    EXPECT_TRUE(g_pProject->LogicModules.empty());
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_EQ(form->SysTree.TopLevel(0)->Caption(), kEmptySystemCaption);
}

}  // namespace
