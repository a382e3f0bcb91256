// The device rows the demo's devices show: selecting the host, every card, network object and port
// shows the rows, values, read-only marks and pick lists recorded in the golden file.

#include "data/tests/OpenDemoFixture.h"
#include "platform/ui/InspectorRows.h"
#include "workbench/config/CInterSubObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kGolden = "tests/golden/DemoDeviceRows.txt";

class DemoDeviceRows : public datatest::OpenDemoTest {
protected:
    // Every device row as it stands: caption, shown or hidden, value, read-only, pick list.
    void Record(const std::string& what)
    {
        shown += "== " + what + "\n";
        for (int i = 0; const platform::ui::InspectorRow* row = Form().dxInspector.RowAt(i); ++i) {
            shown += row->Caption() + (row->IsVisible() ? " shown" : " hidden") + " '" + row->Value() + "'";
            if (row->IsReadOnly()) {
                shown += " read-only";
            }
            if (!row->PickItems().empty()) {
                shown += " [";
                for (const std::string& item : row->PickItems()) {
                    shown += item + " ";
                }
                shown += "]";
            }
            shown += "\n";
        }
    }

    void ClickEveryPort(TModuleForm* form, const std::vector<std::unique_ptr<CInterSubObject_T>>& ports)
    {
        ASSERT_NE(form, nullptr);
        for (const auto& port : ports) {
            ASSERT_TRUE(form->FormMouseDown(OM_LEFT_BUTTON, port->GetRect().left + 2, port->GetRect().top + 2));
            Record("port " + port->GetDeviceName());
            // A double click shows the properties of a port that holds symbols.
            ObjectMessage_T message{0, OM_DBLCLICK, port->GetRect().left + 2, port->GetRect().top + 2, OM_LEFT_BUTTON};
            port->HandleMessage(message);
            Record("port " + port->GetDeviceName() + " double-clicked");
        }
    }

    std::string shown;
};

TEST_F(DemoDeviceRows, EveryDeviceShowsItsRecordedRows)
{
    CRHost_T& host = *g_pProject->GetHost();
    host.ShowProperties();
    Record("host");
    for (CRIOPort_T* portCard : CardsWithForms()) {
        ASSERT_TRUE(ClickOnPanel(portCard->GetRect()));
        Record("card " + portCard->GetCaption());
        portCard->ShowProperties();
        Record("card " + portCard->GetCaption() + " shown");
        ClickEveryPort(portCard->GetModuleForm(), portCard->GetSubObjects());
    }
    for (CRNetObjectWithSlot_T* netObject : NetObjectsWithForms()) {
        ASSERT_TRUE(ClickOnPanel(netObject->GetRect()));
        Record("network object " + netObject->GetCaption());
        netObject->ShowProperties();
        Record("network object " + netObject->GetCaption() + " shown");
        ClickEveryPort(netObject->GetModuleForm(), netObject->GetSubObjects());
    }
    g_pProject->SetSelectedObject(nullptr);
    Record("nothing selected");

    // Set QUENDRAL_WRITE_DEVICE_ROWS=1 to record the rows as the golden file.
    if (std::getenv("QUENDRAL_WRITE_DEVICE_ROWS") != nullptr) {
        std::ofstream(datatest::SourceData() / kGolden, std::ios::binary | std::ios::trunc) << shown;
    }
    EXPECT_EQ(shown, datatest::ReadBytes(datatest::SourceData() / kGolden));
    EXPECT_TRUE(boxes.Calls().empty());
}

}  // namespace
