// The network object's messages on the system panel and in its module window, and the painting of
// the module window.

#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/ModuleFormPorts.h"
#include "workbench/symbols/CLogicModule.h"

#include <string>

bool CRNetObjectWithSlot_T::HandleMessage(ObjectMessage_T& message)
{
    // Each handled message makes its own hit test first. A false result lets the host offer the
    // message to its next network object, and true ends the search there.
    switch (message.Msg) {
        case OM_MOUSEDOWN:
            if (!HitTest(message.X, message.Y)) {
                return false;
            }
            // A click on an object without a window still counts as taken, so the host goes on to
            // select it and show its properties.
            if (m_HasForm) {
                OpenModuleForm();
            }
            return true;
        case OM_DRAGDROP:
            if (!HitTest(message.X, message.Y)) {
                return false;
            }
            if (g_pProject != nullptr) {
                CLogicModule_T* symbol = g_pProject->CreateDeviceModule(std::to_string(message.Param));
                if (symbol != nullptr) {
                    // The owner is this object only for the moment; the port that adopts the
                    // symbol becomes its owner device. PlaceSymbol may delete the symbol, so it is
                    // not used after the call.
                    symbol->OwnerDevice = this;
                    PlaceSymbol(symbol);
                }
            }
            // The drop counts as handled even when no symbol was made or no port took it, so the
            // host does not offer it further.
            return true;
        case OM_DRAGOVER:
            if (!HitTest(message.X, message.Y)) {
                return false;
            }
            CheckAccept(message);
            return true;
        case OM_DBLCLICK:
            if (!HitTest(message.X, message.Y)) {
                return false;
            }
            ShowProperties();
            return true;
        default:
            return false;
    }
}

void CRNetObjectWithSlot_T::OpenModuleForm()
{
    ::OpenModuleForm(m_pModuleForm, *this, m_TreeImageID, ModuleFormHeightFor(m_PortCout), m_Caption);
}

bool CRNetObjectWithSlot_T::HandleFormMessage(ObjectMessage_T& message)
{
    if (message.Msg != OM_MOUSEDOWN) {
        return OfferToSubObjects(m_SubObjects, message);
    }
    CInterSubObject_T* port = SelectHitSubObject(m_SubObjects, message);
    if (port == nullptr) {
        return false;
    }
    // Painting comes before the menu so that the newly selected port is shown when the menu pops
    // up.
    Paint();
    PopupPortMenu(m_pModuleForm.get(), *port, message);
    MakePortSelected(*port);
    return true;
}

void CRNetObjectWithSlot_T::Paint()
{
    platform::ui::Canvas* canvas = GetFormCanvas();
    // Without a module window there is no canvas. This test also guards the use of m_pModuleForm
    // below.
    if (canvas == nullptr) {
        return;
    }
    m_pModuleForm->SetCaption(m_Caption);
    DrawSubObjects(m_SubObjects, *canvas);
}
