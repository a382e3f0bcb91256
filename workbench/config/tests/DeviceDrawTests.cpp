// Cards drawn in their slots and network objects in their cells.

#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/Colors.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/RecordingCanvas.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"

#include <QImage>

using namespace devicetest;
using platform::ui::WinColor;

namespace {

class DeviceDrawTest : public DeviceTest {};

WinColor At(const QImage& image, int x, int y)
{
    return platform::ui::FromQColor(QColor::fromRgb(image.pixel(x, y)));
}

TEST_F(DeviceDrawTest, PortCardFillsItsSlotByHoverAndFramesBySelection)
{
    LoadHost("<Object ID=\"0\" DeviceName=\"Amp\" slot=\"10\"/>\r\n");
    CInterObject_T& card = *Host()->SlotObjects().at(0);
    card.SetRect(2, 2, 60, 40);
    const struct {
        bool highlighted, selected;
        WinColor fill, topLeft, bottomEdge;
    } cases[] = {
        {false, false, platform::ui::clGradientInactiveCaption, platform::ui::clBtnHighlight, platform::ui::clBtnShadow},
        {true, false, WinColor{0xFF00FF}, platform::ui::clBtnHighlight, platform::ui::clBtnShadow},
        {false, true, platform::ui::clGradientInactiveCaption, platform::ui::clBtnShadow, platform::ui::clBtnHighlight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.highlighted) + std::to_string(c.selected));
        QImage image(64, 44, QImage::Format_RGB32);
        image.fill(Qt::white);
        card.SetHighlight(c.highlighted);
        card.SetSelected(c.selected);
        {
            platform::ui::QtCanvas canvas(image);
            card.Draw(canvas);
        }
        EXPECT_EQ(At(image, 50, 35), platform::ui::ResolveColor(c.fill));
        EXPECT_EQ(At(image, 2, 20), platform::ui::ResolveColor(c.topLeft));
        EXPECT_EQ(At(image, 30, 38), platform::ui::ResolveColor(c.bottomEdge));
    }

    platform::ui::RecordingCanvas recorder;
    card.SetSelected(false);
    card.Draw(recorder);
    const std::string text = recorder.Text();
    // "Amp" is 18 pixels wide in the recorder's metric: x = 2 + (58 - 18) / 2.
    EXPECT_NE(text.find("TextOut 3,3 \"0A\" font=0x000000"), std::string::npos) << text;
    EXPECT_NE(text.find("TextOut 22,14 \"Amp\""), std::string::npos) << text;
}

TEST_F(DeviceDrawTest, OpenSlotDrawsItsBayThenThePluggedCard)
{
    LoadHost("<Object ID=\"1\" DeviceName=\"Open\" slot=\"2\">\r\n<Object ID=\"0\" DeviceName=\"Amp\"/>\r\n</Object>\r\n");
    CInterObject_T& slot = *Host()->SlotObjects().at(0);
    slot.SetRect(0, 0, 50, 40);
    platform::ui::RecordingCanvas recorder;
    slot.Draw(recorder);
    const std::vector<std::string>& entries = recorder.Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().rfind("FillRect", 0), 0u);
    EXPECT_NE(recorder.Text().find("\"02\" font=0xFFFFFF"), std::string::npos) << recorder.Text();
    EXPECT_NE(recorder.Text().find("\"Amp\""), std::string::npos);
}

TEST_F(DeviceDrawTest, NetworkObjectDrawsItsNetIDOnlyWhenItFitsAndItsCaptionBelow)
{
    LoadHost("<NetObject ID=\"3\" DeviceName=\"Pad\" NetID=\"5\"/>\r\n");
    CNetObject_T& object = *Host()->NetObjects().at(0);
    object.SetRect(10, 20, 50, 70);
    platform::ui::RecordingCanvas wide;
    object.Draw(wide);
    // NetID "05" (12 wide) centred in 40: x = 10 + 14; caption one line (13) below y 52.
    EXPECT_NE(wide.Text().find("TextOut 24,52 \"05\" font=0x000000"), std::string::npos) << wide.Text();
    EXPECT_NE(wide.Text().find("TextRect 10,65,50,78 21,65 \"Pad\""), std::string::npos) << wide.Text();

    object.SetRect(10, 20, 20, 70);
    platform::ui::RecordingCanvas narrow;
    object.Draw(narrow);
    EXPECT_EQ(narrow.Text().find("\"05\""), std::string::npos) << narrow.Text();
}

}  // namespace
