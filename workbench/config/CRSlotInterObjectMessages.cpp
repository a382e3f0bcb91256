// The open slot's messages on the system panel.

#include "workbench/config/CHostBase.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CRSlotInterObject.h"

bool CRSlotInterObject_T::HandleMessage(ObjectMessage_T& message)
{
    switch (message.Msg) {
        case OM_MOUSEDOWN:
            if (!HitTest(message.X, message.Y)) {
                return false;
            }
            return m_pInterObject == nullptr || m_pInterObject->HandleMessage(message);
        case OM_DRAGDROP:
            if (!HitTest(message.X, message.Y)) {
                return false;
            }
            // An occupied slot refuses the drag; a drop that comes anyway keeps the card it holds.
            if (m_pInterObject == nullptr) {
                PlugIn(message.Param);
                if (m_pInterObject != nullptr && g_pProject != nullptr) {
                    g_pProject->SetModified(true);
                }
            }
            return true;
        case OM_DRAGOVER:
            if (!HitTest(message.X, message.Y)) {
                return false;
            }
            if (m_pInterObject == nullptr) {
                CheckAccept(message);
            }
            return true;
        default:
            return false;
    }
}
