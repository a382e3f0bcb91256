// The port card's messages on the system panel and in its module window, and the painting of the
// module window.

#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/ModuleFormPorts.h"
#include "workbench/symbols/CLogicModule.h"

using namespace platform::ui;

// True means the message was handled, even if nothing came of it, such as a drop whose Data is not
// 2.
bool CRIOPort_T::HandleMessage(ObjectMessage_T& message)
{
    switch (message.Msg) {
        case OM_MOUSEDOWN:
            if (!HitTest(message.X, message.Y)) {
                return false;
            }
            if (m_HasForm) {
                OpenModuleForm();
            }
            return true;
        case OM_DRAGDROP:
            if (!HitTest(message.X, message.Y)) {
                return false;
            }
            if (message.Data == 2 && g_pProject != nullptr) {
                g_pProject->AddNetObject(message.Param);
            }
            return true;
        case OM_DRAGOVER:
            if (!HitTest(message.X, message.Y)) {
                return false;
            }
            CheckAccept(message);
            return true;
        case OM_DBLCLICK:
            return HitTest(message.X, message.Y);
        default:
            return false;
    }
}

void CRIOPort_T::OpenModuleForm()
{
    ::OpenModuleForm(m_pModuleForm, *this, m_ImageID, ModuleFormHeight(), m_Caption);
}

bool CRIOPort_T::HandleFormMessage(ObjectMessage_T& message)
{
    if (message.Msg != OM_MOUSEDOWN) {
        return OfferToSubObjects(m_SubObjects, message);
    }
    TModuleForm* form = m_pModuleForm.get();
    if (form != nullptr) {
        // Hidden on every mouse-down, before the hit is known, so that the symbols of an earlier
        // port do not stay on show when the click misses or hits a port with fewer than two
        // symbols.
        form->ListBox.Visible = false;
    }
    CInterSubObject_T* port = SelectHitSubObject(m_SubObjects, message);
    if (port == nullptr) {
        return false;
    }
    // Repainted after the selection has changed, so that the ports are drawn in their new state.
    Paint();
    if (form != nullptr && port->GetSymbols().size() > 1) {
        // The symbols of the port, so that a delete can name the one it removes.
        TModuleListBox& list = form->ListBox;
        list.Visible = true;
        list.Clear();
        list.Left = port->GetRect().left;
        list.Top = port->GetRect().top;
        // The handler keeps a plain pointer to the port, so it must not be called once the
        // sub-objects are gone; the destructor drops the window first for that reason.
        list.MenuHandler = [port](const TMenuItem& sender) { port->MenuCommand(sender); };
        form->SetMenuHandler(list.MenuHandler);
        for (const CLogicModule_T* symbol : port->GetSymbols()) {
            list.Items.push_back(symbol->Caption);
        }
    }
    PopupPortMenu(form, *port, message);
    // Selecting a port only shows it: its DeviceName is what the project file holds, and the
    // inspector's "Name" row shows and takes back exactly that.
    MakePortSelected(*port);
    return true;
}

// Outer frame first, then the caption box inside it, then the ports. The two frames pass highlight
// and shadow in opposite order, which makes one raised and the other sunken.
void CRIOPort_T::Paint()
{
    Canvas* canvas = GetFormCanvas();
    if (canvas == nullptr) {
        return;
    }
    // With four ports the column takes (4 + 35) x 4 = 156 pixels: the frame ends at 181 and the
    // window is 216 high. The frame's right edge, 100, is where the first port begins.
    const TDeviceRect outer = ModuleFrameRect();
    const TDeviceRect captionBox{25, 10, 95, 26};
    canvas->Pen().width = 1;
    canvas->Brush().color = clBtnFace;
    canvas->Brush().style = BrushStyle::Solid;
    canvas->Pen().color = clBlack;
    DrawFrame(*canvas, outer.left, outer.top, outer.right, outer.bottom, clBtnHighlight, clBtnShadow);
    canvas->Font().color = clBlue;
    DrawText(*canvas, captionBox, m_Caption, 3);
    DrawFrame(*canvas, captionBox.left, captionBox.top, captionBox.right, captionBox.bottom, clBtnShadow,
              clBtnHighlight);
    // Uses the window unchecked, relying on GetFormCanvas to give a canvas only while there is
    // one.
    m_pModuleForm->SetCaption(m_Caption);
    canvas->Font().color = clMaroon;
    // The pen, brush and maroon font set above are still in force on the canvas when the ports are
    // drawn.
    DrawSubObjects(m_SubObjects, *canvas);
}
