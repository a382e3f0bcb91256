// Cards drawn in their slots and network objects in their cells.

#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/Colors.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/RecordingCanvas.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/symbols/CLogicModule.h"

#include <QImage>

using namespace devicetest;
using platform::ui::WinColor;

namespace {

// The tests load a small host description, take a device from the host, give it a rectangle and
// draw it. Drawing goes either into a recorder, whose text is searched for single operations with
// their coordinates and colours, or onto an image, whose pixels show what is left after
// overdrawing. The searches look for substrings, so further operations around the expected ones do
// not fail a test.
class DeviceDrawTest : public DeviceTest {};

// QImage::pixel returns red in the high bits while WinColor holds red in its lowest byte (clRed is
// recorded as 0x0000FF), so the raw numbers cannot be compared and the pixel goes through QColor.
WinColor At(const QImage& image, int x, int y)
{
    return platform::ui::FromQColor(QColor::fromRgb(image.pixel(x, y)));
}

TEST_F(DeviceDrawTest, PortCardFillsItsSlotByHoverAndFramesBySelection)
{
    // The slot attribute is decimal but drawn as two hexadecimal digits: 10 becomes the "0A"
    // expected below.
    LoadHost("<Object ID=\"0\" DeviceName=\"Amp\" slot=\"10\"/>\r\n");
    CInterObject_T& card = *Host()->SlotObjects().at(0);
    card.SetRect(2, 2, 60, 40);
    // Highlighting changes the fill and leaves the frame; selecting swaps the two frame colours
    // and leaves the fill.
    const struct {
        bool highlighted, selected;
        WinColor fill, topLeft, bottomEdge;
    } cases[] = {
        {false, false, platform::ui::clGradientInactiveCaption, platform::ui::clBtnHighlight,
         platform::ui::clBtnShadow},
        {true, false, WinColor{0xFF00FF}, platform::ui::clBtnHighlight, platform::ui::clBtnShadow},
        {false, true, platform::ui::clGradientInactiveCaption, platform::ui::clBtnShadow, platform::ui::clBtnHighlight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.highlighted) + std::to_string(c.selected));
        // A fresh image for each case keeps the pixels of the case before from satisfying the
        // checks.
        QImage image(64, 44, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Both flags are set every time because the card is shared: the highlight of the second
        // case would otherwise last into the third.
        card.SetHighlight(c.highlighted);
        card.SetSelected(c.selected);
        {
            platform::ui::QtCanvas canvas(image);
            card.Draw(canvas);
        }
        // The points avoid the texts: (50,35) lies right of and below the centred caption, (2,20)
        // on the left edge, (30,38) on the lower frame line.
        EXPECT_EQ(At(image, 50, 35), platform::ui::ResolveColor(c.fill));
        EXPECT_EQ(At(image, 2, 20), platform::ui::ResolveColor(c.topLeft));
        EXPECT_EQ(At(image, 30, 38), platform::ui::ResolveColor(c.bottomEdge));
    }

    // Selected or not, the slot number and caption keep a readable contrast on the card.
    for (const bool selected : {false, true}) {
        card.SetHighlight(false);
        card.SetSelected(selected);
        platform::ui::RecordingCanvas drawn;
        card.Draw(drawn);
        // This reads the font colour that Draw leaves on the recorder, so it depends on the card
        // not restoring it.
        EXPECT_GE(platform::ui::ContrastRatio(drawn.Font().color, platform::ui::clGradientInactiveCaption), 3.0)
            << selected;
    }

    platform::ui::RecordingCanvas recorder;
    // The loop above ended with the card selected, so the flag is cleared before the black slot
    // number is expected.
    card.SetSelected(false);
    card.Draw(recorder);
    const std::string text = recorder.Text();
    // "Amp" is 18 pixels wide in the recorder's metric: x = 2 + (58 - 18) / 2.
    EXPECT_NE(text.find("TextOut 3,3 \"0A\" font=0x000000"), std::string::npos) << text;
    EXPECT_NE(text.find("TextOut 22,14 \"Amp\""), std::string::npos) << text;
}

TEST_F(DeviceDrawTest, OpenSlotDrawsItsBayThenThePluggedCard)
{
    LoadHost(
        "<Object ID=\"1\" DeviceName=\"Open\" slot=\"2\">\r\n<Object ID=\"0\" DeviceName=\"Amp\"/>\r\n</Object>\r\n");
    // The outer element with ID 1 is the slot, the nested one its plugged card, which has no slot
    // number of its own.
    CInterObject_T& slot = *Host()->SlotObjects().at(0);
    slot.SetRect(0, 0, 50, 40);
    platform::ui::RecordingCanvas recorder;
    slot.Draw(recorder);
    const std::vector<std::string>& entries = recorder.Entries();
    ASSERT_FALSE(entries.empty());
    // rfind with position 0 can match only at the start, so this is a prefix test: the bay has to
    // come first or it would cover the card.
    EXPECT_EQ(entries.front().rfind("FillRect", 0), 0u);
    // The slot number stands out from the light bay: black, not white on light blue.
    EXPECT_NE(recorder.Text().find("\"02\" font=0x000000"), std::string::npos) << recorder.Text();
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
    // "Pad" is 18 wide: x = 10 + (40 - 18) / 2 = 21. The clip rectangle is one line high, 65 to
    // 78.
    EXPECT_NE(wide.Text().find("TextRect 10,65,50,78 21,65 \"Pad\""), std::string::npos) << wide.Text();

    // Now 10 wide, less than the 12 that "05" needs, so the number is left out rather than cut.
    object.SetRect(10, 20, 20, 70);
    platform::ui::RecordingCanvas narrow;
    object.Draw(narrow);
    EXPECT_EQ(narrow.Text().find("\"05\""), std::string::npos) << narrow.Text();
}

TEST_F(DeviceDrawTest, NetworkObjectCaptionWiderThanTheObjectGoesOntoLinesOfWholeWords)
{
    LoadHost("<NetObject ID=\"3\" DeviceName=\"Volume Knob 2\" NetID=\"5\"/>\r\n");
    CNetObject_T& object = *Host()->NetObjects().at(0);
    // "Volume Knob" would take 66 of the 40 pixels, so it breaks after "Volume"; "Knob 2" fits,
    // starting at 10 + (40 - 36) / 2 = 12 and 13 pixels lower.
    object.SetRect(10, 20, 50, 70);
    platform::ui::RecordingCanvas drawn;
    object.Draw(drawn);
    // 6 pixels a character: "Volume" (36) on the first line, "Knob 2" (36) on the next, each
    // centred in the 40 of the object and clipped to it, so no neighbour's caption is overdrawn.
    EXPECT_NE(drawn.Text().find("TextRect 10,65,50,78 12,65 \"Volume\""), std::string::npos) << drawn.Text();
    EXPECT_NE(drawn.Text().find("TextRect 10,78,50,91 12,78 \"Knob 2\""), std::string::npos) << drawn.Text();
}

TEST_F(DeviceDrawTest, PortDrawsSlotPictureLineAndItsSymbolsCaptions)
{
    const auto definition = [](const std::string& caption) {
        return "<?xml version=\"1.0\"?>\r\n<Module ID=\"40\" Caption=\"" + caption +
               "\">\r\n<IOS>\r\n<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
               "</IOS>\r\n</Module>\r\n";
    };
    // The digits in the file name are the IRUID by which the port's Moudle elements refer to the
    // symbol.
    folder.WriteFile("IRModules/IRModule111111111111111.irc", definition("TV"));
    folder.WriteFile("IRModules/IRModule222222222222222.irc", definition("DVD"));
    LoadHost(
        "<Object ID=\"0\" DeviceName=\"Amp\" slot=\"1\">\r\n"
        "<SubObject ID=\"1\" type=\"1\" slot=\"12\" ImageID=\"1\">"
        "<Moudle IRUID=\"111111111111111\"/><Moudle IRUID=\"222222222222222\"/></SubObject>\r\n"
        "<SubObject ID=\"0\" slot=\"2\" ImageID=\"1\"/>\r\n</Object>\r\n");
    // Picture 1 of the host image list: a green square.
    QImage green(32, 32, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    MainForm->Host32bmpImageList.Clear();
    // A filler at index 0, so that the green picture gets index 1, the ImageID of both the port
    // and the relay.
    MainForm->Host32bmpImageList.Add(QImage(32, 32, QImage::Format_RGB32));
    MainForm->Host32bmpImageList.Add(green);
    auto& card = dynamic_cast<CRIOPort_T&>(*Host()->SlotObjects().at(0));
    CInterSubObject_T& port = *card.GetSubObjects()[0];
    CInterSubObject_T& relay = *card.GetSubObjects()[1];
    // An assertion, since the coordinates below derive from this rectangle: number at 100 - 3 - 12
    // = 85, picture at 100 - 56 = 44, text area from 104 to 196.
    ASSERT_EQ(port.GetRect(), (TDeviceRect{100, 25, 200, 60}));

    // The recorded operations: "12" (12 wide) right-aligned 3 pixels before the port on the
    // button face, the picture 56 to the left, the red bottom line, the captions on white.
    platform::ui::RecordingCanvas recorder;
    // An unusual colour shows two things: the slot number takes the font colour the canvas came
    // with (0x000080), and the black set for the captions is undone afterwards.
    recorder.Font().color = platform::ui::clMaroon;
    port.Draw(recorder);
    const std::string text = recorder.Text();
    EXPECT_NE(text.find("TextOut 85,35 \"12\" font=0x000080"), std::string::npos) << text;
    EXPECT_NE(text.find("Draw 44,25 32x32"), std::string::npos) << text;
    EXPECT_NE(text.find("MoveTo 100,60"), std::string::npos) << text;
    EXPECT_NE(text.find("LineTo 200,60 pen=0x0000FF"), std::string::npos) << text;
    // Each caption is followed by a space, the last one too, hence the blank before the closing
    // quote.
    EXPECT_NE(text.find("TextRect 104,25,196,60 105,25 \"TV DVD \" font=0x000000 brush=0xFFFFFF"), std::string::npos)
        << text;
    // The colours are given back.
    EXPECT_EQ(recorder.Font().color, platform::ui::clMaroon);
    EXPECT_EQ(recorder.Brush().color, platform::ui::clWhite);

    QImage image(230, 110, QImage::Format_RGB32);
    // Black tells pixels that were not drawn apart from the white text area.
    image.fill(Qt::black);
    {
        platform::ui::QtCanvas canvas(image);
        port.Draw(canvas);
        relay.Draw(canvas);
    }
    const auto colour = [](WinColor c) { return platform::ui::ResolveColor(c); };
    EXPECT_EQ(At(image, 60, 40), colour(WinColor{0x00C800}));    // the port's picture
    EXPECT_EQ(At(image, 150, 60), colour(platform::ui::clRed));  // bottom line
    // The last pixel before the line's end at x 200.
    EXPECT_EQ(At(image, 199, 60), colour(platform::ui::clRed));
    EXPECT_EQ(At(image, 190, 50), colour(platform::ui::clWhite));  // text area
    EXPECT_EQ(At(image, 102, 50), colour(WinColor{0}));            // 4 pixels kept free
    EXPECT_EQ(At(image, 64, 70), colour(WinColor{0x00C800}));      // the relay's picture
    // The relay's red line lies 10 pixels above its bottom edge, unlike the port's, which lies on
    // it; the row below stays black.
    EXPECT_EQ(At(image, 150, relay.GetRect().bottom - 10), colour(platform::ui::clRed));
    EXPECT_EQ(At(image, 150, relay.GetRect().bottom - 9), colour(WinColor{0}));

    // Selected: the text area in the highlight colour and the text white.
    port.SetSelected(true);
    platform::ui::RecordingCanvas selected;
    port.Draw(selected);
    EXPECT_NE(selected.Text().find("\"TV DVD \" font=0xFFFFFF"), std::string::npos) << selected.Text();
    // Together with the check above: the text is white and its background is not. The highlight
    // colour itself is not compared.
    EXPECT_EQ(selected.Text().find("\"TV DVD \" font=0xFFFFFF brush=0xFFFFFF"), std::string::npos) << selected.Text();
}

}  // namespace
