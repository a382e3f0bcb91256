// A device from the palette dragged into the demo's card window: the drag comes in over the
// window's empty area, moves onto a free port and is dropped there, as a user's hand does it.

#include "data/tests/DemoMainWindowFixture.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/ModuleForm.h"
#include "workbench/config/PaletteControl.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/ui/LibraryDragData.h"
#include "workbench/ui/LibraryPalette.h"
#include "workbench/ui/ModuleFormWidget.h"
#include "workbench/ui/SystemPanel.h"
#include "workbench/ui/TFrame5.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <memory>
#include <string>

namespace {

class DemoDeviceWindowDrag : public datatest::DemoMainWindowTest {
protected:
    // The plugged-in card of that name.
    static CRIOPort_T* Card(const std::string& name)
    {
        for (const auto& slot : g_pProject->GetHost()->SlotObjects()) {
            if (auto* open = dynamic_cast<CRSlotInterObject_T*>(slot.get())) {
                if (auto* card = dynamic_cast<CRIOPort_T*>(open->GetInterObject());
                    card != nullptr && card->GetDeviceName() == name) {
                    return card;
                }
            }
        }
        return nullptr;
    }

    // The widget of the card's window in the module area.
    TModuleFormWidget* WindowOf(const CRIOPort_T& card) const
    {
        for (QMdiSubWindow* sub : form->Frame52->Panel()->subWindowList()) {
            auto* widget = qobject_cast<TModuleFormWidget*>(sub->widget());
            if (widget != nullptr && widget->Form() == card.GetModuleForm()) {
                return widget;
            }
        }
        return nullptr;
    }

    // Qt hands the events of a drag only to the widgets of a drag it runs itself: the test hands
    // them over where that delivery ends, at the widget.
    static void Deliver(QWidget* widget, QEvent& event) { static_cast<QObject*>(widget)->event(&event); }

    // Starts dragging the device palette's item of that caption; the drag's data.
    const TLibraryDragData* DragDevice(const std::string& caption)
    {
        form->DevLibPalette->SetDragRunner([this](TLibraryDragData* data) { dragged.reset(data); });
        for (TPalettePage* page : form->DevLibPageControl.Pages()) {
            for (const auto& button : page->Box.Buttons) {
                if (button->Caption == caption) {
                    form->DevLibPalette->StartDrag(*button);
                    return dragged.get();
                }
            }
        }
        return nullptr;
    }

    std::unique_ptr<TLibraryDragData> dragged;
};

TEST_F(DemoDeviceWindowDrag, DeviceThatEntersOverEmptySpaceLandsOnThePortItIsDroppedOn)
{
    CRIOPort_T* serial = Card("Serial 4");
    ASSERT_NE(serial, nullptr);
    const TDeviceRect cardRect = serial->GetRect();
    const QPointF onCard((cardRect.left + cardRect.right) / 2, (cardRect.top + cardRect.bottom) / 2);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, onCard, form->PaintBoxView->mapToGlobal(onCard), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form->PaintBoxView, &click);
    }
    TModuleFormWidget* window = WindowOf(*serial);
    ASSERT_NE(window, nullptr) << "a click on the card opens its window";

    // COM 4 is the demo's free serial port.
    CInterSubObject_T& port = *serial->GetSubObjects().at(3);
    ASSERT_TRUE(port.GetSymbols().empty());
    const TDeviceRect portRect = port.GetRect();
    const QPoint onPort((portRect.left + portRect.right) / 2, (portRect.top + portRect.bottom) / 2);
    const QPoint empty(window->width() - 4, window->height() - 4);
    for (const auto& other : serial->GetSubObjects()) {
        ASSERT_FALSE(other->HitTest(empty.x(), empty.y())) << "the corner is no port";
    }

    const TLibraryDragData* drag = DragDevice("Video Projector");
    ASSERT_NE(drag, nullptr);
    g_pProject->SetModified(false);

    QDragEnterEvent enter(empty, Qt::CopyAction, drag, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    Deliver(window, enter);
    EXPECT_TRUE(enter.isAccepted()) << "without the entry Qt sends the window none of the drag's moves";

    QDragMoveEvent overEmpty(empty, Qt::CopyAction, drag, Qt::LeftButton, Qt::NoModifier);
    Deliver(window, overEmpty);
    EXPECT_FALSE(overEmpty.isAccepted()) << "nothing lands on the empty area";
    QDropEvent dropOnEmpty(QPointF(empty), Qt::CopyAction, drag, Qt::LeftButton, Qt::NoModifier);
    Deliver(window, dropOnEmpty);
    EXPECT_TRUE(port.GetSymbols().empty());

    QDragMoveEvent overPort(onPort, Qt::CopyAction, drag, Qt::LeftButton, Qt::NoModifier);
    Deliver(window, overPort);
    EXPECT_TRUE(overPort.isAccepted());
    QDropEvent drop(QPointF(onPort), Qt::CopyAction, drag, Qt::LeftButton, Qt::NoModifier);
    Deliver(window, drop);

    ASSERT_EQ(port.GetSymbols().size(), 1u);
    EXPECT_EQ(port.GetSymbols()[0]->Caption, "Video Projector");
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_TRUE(boxes.Calls().empty());
}

}  // namespace
