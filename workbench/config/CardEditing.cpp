// The cards' device-inspector rows and popup-menu commands.

#include "platform/ui/MessageBox.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/DeviceRows.h"
#include "workbench/config/DeviceStrings.h"
#include "workbench/config/PopupMenuModel.h"

// Offers the caption as the one row to edit; ApplyProperties reads the same row back.
void CRIOPort_T::ShowProperties()
{
    TDeviceRowChanges rows;
    if (g_pProject != nullptr) {
        rows.HideAll();
    }
    ShowDeviceRows(rows.Show(TDeviceRow::Name, m_Caption));
}

void CRIOPort_T::ApplyProperties(const TDeviceRowValues& values)
{
    m_Caption = values.Get(TDeviceRow::Name);
    CRHost_T* host = g_pProject != nullptr ? g_pProject->GetHost() : nullptr;
    if (host != nullptr) {
        // The caption is painted as part of the slot row, so the row is redrawn to show the new
        // one. Without a project or host the caption still changes.
        host->DrawSlotObjects();
    }
}

void CRIOPort_T::MenuCommand(const TMenuItem& sender)
{
    if (sender.Tag == 0) {
        ShowProperties();
    }
}

// Tag 1 deletes the card in this slot after a question; the slot itself stays, empty.
void CRSlotInterObject_T::MenuCommand(const TMenuItem& sender)
{
    if (sender.Tag != 1) {
        return;
    }
    const int answer = platform::ui::ShowMessageBox(AppText(kStrDelete) + m_Caption, AppText(kStrConfigurationManager),
                                                    platform::ui::MbYesNo | platform::ui::MbIconQuestion);
    if (answer != platform::ui::IdYes || m_pInterObject == nullptr) {
        return;
    }
    CProject_T* project = g_pProject;
    if (project != nullptr) {
        // The selection may not name the card or one of its ports once they are gone.
        CBase_T* selected = project->GetSelectedObject();
        // Compared while the card still exists, as its ports are needed for the check and are
        // freed with it.
        bool ours = selected == m_pInterObject.get();
        // Only a port card is searched for sub-objects; for another kind of card the cast gives
        // null and the card itself is the only match.
        if (const auto* card = dynamic_cast<const CRIOPort_T*>(m_pInterObject.get())) {
            for (const auto& subObject : card->GetSubObjects()) {
                ours = ours || selected == subObject.get();
            }
        }
        if (ours) {
            project->SetSelectedObject(nullptr);
        }
    }
    // Freed before the redraw, so that Draw finds no card and paints the bare slot.
    m_pInterObject.reset();
    CRHost_T* host = project != nullptr ? project->GetHost() : nullptr;
    if (host != nullptr) {
        host->DrawSlotObjects();
    }
    if (project != nullptr) {
        project->SetModified(true);
    }
}
