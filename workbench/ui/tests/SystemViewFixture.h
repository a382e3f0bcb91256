#pragma once

// The main window with libraries to drag from and a host to drag onto: the device library has a
// page of hosts and a page of network objects (one of them captioned like the host item), the
// symbol library a page with one logic symbol; the host definition 0 names a 600 x 150 picture
// and accepts network objects 3 and 6. A project without a host is open.

#include "UiTestFixture.h"

#include "platform/ui/TreeNodes.h"
#include "workbench/config/CBase.h"
#include "workbench/config/CInterObject.h"
#include "workbench/config/DeviceRows.h"
#include "workbench/config/ObjectMessage.h"
#include "workbench/config/PaletteControl.h"
#include "workbench/ui/LibraryDragData.h"
#include "workbench/ui/LibraryPalette.h"
#include "workbench/ui/SystemPanel.h"

#include <QColor>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>

namespace uitest {

inline constexpr const char* kDeviceLibrary =
    "<?xml version=\"1.0\"?>\r\n"
    "<tree>\r\n"
    "<Record ID=\"1\" ParentID=\"0\" Name=\"Hosts\" TypeID=\"0\"/>\r\n"
    "<Record ID=\"10\" ParentID=\"1\" Name=\"Host A\" TypeID=\"1\" ModueID=\"0\" Hint=\"The plain host\" "
    "ImageID=\"3\"/>\r\n"
    "<Record ID=\"2\" ParentID=\"0\" Name=\"Network\" TypeID=\"0\"/>\r\n"
    "<Record ID=\"20\" ParentID=\"2\" Name=\"Keypad\" TypeID=\"2\" ModueID=\"3\" Hint=\"A keypad\" ImageID=\"4\"/>\r\n"
    "<Record ID=\"21\" ParentID=\"2\" Name=\"Host A\" TypeID=\"2\" ModueID=\"9\" Hint=\"Named like the host\" "
    "ImageID=\"4\"/>\r\n"
    "</tree>\r\n";

inline constexpr const char* kSymbolLibrary =
    "<?xml version=\"1.0\"?>\r\n"
    "<tree>\r\n"
    "<Record ID=\"1\" ParentID=\"0\" Name=\"Logic\" TypeID=\"0\"/>\r\n"
    "<Record ID=\"10\" ParentID=\"1\" Name=\"AND\" TypeID=\"3\" ModueID=\"12\" Hint=\"And gate\" ImageID=\"7\"/>\r\n"
    "</tree>\r\n";

inline constexpr QRgb kHostColour = 0xFF0A78C8;

// A card that hit-tests its rectangle and writes down each message it is offered and each draw.
class RecordingCard : public CInterObject_T {
public:
    explicit RecordingCard(std::vector<std::string>& log, bool takesDrops = false)
        : m_Log(log), m_TakesDrops(takesDrops)
    {
        m_Caption = "Card";
    }
    bool HandleMessage(ObjectMessage_T& message) override
    {
        m_Log.push_back("msg " + std::to_string(message.Data) + "," + std::to_string(message.Msg) + "," +
                        std::to_string(message.X) + "," + std::to_string(message.Y) + "," +
                        std::to_string(message.Param));
        if (message.Msg == OM_DRAGDROP || message.Msg == OM_DRAGOVER) {
            return m_TakesDrops && HitTest(message.X, message.Y);
        }
        return HitTest(message.X, message.Y);
    }
    void Draw(platform::ui::Canvas&) override { m_Log.push_back("draw"); }

private:
    std::vector<std::string>& m_Log;
    bool m_TakesDrops;
};

// A device object that writes down what the device rows hold when it is asked to take them back.
class RecordingDevice : public CBase_T {
public:
    RecordingDevice(std::string name, std::vector<std::string>& log) : m_Name(std::move(name)), m_Log(log) {}
    void ApplyProperties(const TDeviceRowValues& rows) override
    {
        std::string values;
        for (TDeviceRow row :
             {TDeviceRow::Port, TDeviceRow::Baud, TDeviceRow::Data, TDeviceRow::Stop, TDeviceRow::Parit,
              TDeviceRow::Comm, TDeviceRow::HW, TDeviceRow::SW, TDeviceRow::NetID, TDeviceRow::RF}) {
            values += rows.Get(row) + "|";
        }
        m_Log.push_back(m_Name + " applies " + values);
    }
    void ShowProperties() override { m_Log.push_back(m_Name + " shows"); }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

class SystemViewTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        folder.WriteFile("QuarvDB/DevLib.txt", kDeviceLibrary);
        folder.WriteFile("QuarvDB/SymLibTree.txt", kSymbolLibrary);
        folder.WriteFile("QuarvDB/Host0.hst",
                         "<?xml version=\"1.0\"?>\r\n<CONTROL ID=\"0\" PortCout=\"8\" DeviceName=\"Host A\" "
                         "AcceptStr=\"01000001\" AcceptNetStr=\"02003006\" ImageName=\"host.bmp\"/>\r\n");
        folder.WriteFile("QuarvDB/NetObject.txt",
                         "<?xml version=\"1.0\"?>\r\n<NetObject>\r\n<Object ID=\"3\" DeviceName=\"Keypad\" "
                         "AcceptStr=\"04001\" type=\"0\" NetID=\"0\" ImageID=\"1\" PortCout=\"2\" HasForm=\"1\" "
                         "TreeImageID=\"7\"/>\r\n</NetObject>\r\n");
        folder.WriteFile("LogicModules/Logic312.CMX", kTestSymbolDefinition);
        QImage picture(600, 150, QImage::Format_RGB32);
        picture.fill(QColor::fromRgb(kHostColour));
        ASSERT_TRUE(picture.save(QString::fromStdString(folder.PathOf("QuarvDB/host.bmp")), "BMP"));
        MakeWindow();
        g_pProject = new CProject_T;
        for (TLibraryPalette* palette : {form->DevLibPalette, form->SymLibPalette}) {
            palette->SetDragRunner([this](TLibraryDragData* data) { dragged.reset(data); });
        }
    }

    void TearDown() override
    {
        dragged.reset();
        MainWindowTest::TearDown();
    }

    // The palette button of that caption on that page of the palette's model.
    static const TPaletteButton& Button(TPaletteControl& control, int page, const std::string& caption)
    {
        for (const auto& button : control.Pages().at(static_cast<std::size_t>(page))->Box.Buttons) {
            if (button->Caption == caption) {
                return *button;
            }
        }
        throw std::runtime_error("no button " + caption);
    }

    // Starts dragging that button of the device palette; the drag's data.
    const TLibraryDragData& DragDevice(int page, const std::string& caption)
    {
        form->DevLibPalette->StartDrag(Button(form->DevLibPageControl, page, caption));
        EXPECT_NE(dragged, nullptr);
        return *dragged;
    }
    const TLibraryDragData& DragHost() { return DragDevice(0, "Host A"); }
    const TLibraryDragData& DragKeypad() { return DragDevice(1, "Keypad"); }

    // Qt hands drag events only to the widgets of a drag it runs itself; the tests hand them over
    // where that delivery ends: the widget's drop filter when it has one, else the widget.
    static void Deliver(QWidget* target, QEvent& event)
    {
        if (auto* filter = target->findChild<TLibraryDropTarget*>(QString(), Qt::FindDirectChildrenOnly)) {
            static_cast<QObject*>(filter)->eventFilter(target, &event);
        } else {
            static_cast<QObject*>(target)->event(&event);
        }
    }
    // A drag move over the widget at the point; true when accepted.
    static bool DragMove(QWidget* target, const QMimeData& data, QPoint point)
    {
        QDragMoveEvent event(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        Deliver(target, event);
        return event.isAccepted();
    }
    static void DropOn(QWidget* target, const QMimeData& data, QPoint point)
    {
        QDropEvent event(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        Deliver(target, event);
    }

    CRHost_T& LoadHost()
    {
        g_pProject->LoadHostDefinition(0);
        EXPECT_NE(g_pProject->GetHost(), nullptr);
        return *g_pProject->GetHost();
    }

    std::unique_ptr<TLibraryDragData> dragged;
    std::vector<std::string> log;
};

}  // namespace uitest
