/*
 * Keeps at most one plugged card, owned by the slot, and moves it between XML and memory. A card
 * comes from the slot's own element in Load or from a card file in PlugIn; either way it is stored
 * only once it has been loaded and given the slot's rectangle and number. Selection and highlight
 * are not kept here but passed on, so an empty slot ignores them.
 */
#include "workbench/config/CRSlotInterObject.h"

#include "platform/xml/XmlDocument.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/DeviceFactories.h"
#include "workbench/config/DeviceStrings.h"
#include "workbench/config/ProgramFolder.h"

#include <filesystem>

CRSlotInterObject_T::CRSlotInterObject_T() = default;

CRSlotInterObject_T::~CRSlotInterObject_T() = default;

bool CRSlotInterObject_T::Load(platform::xml::XmlDocument* doc)
{
    if (!CInterObject_T::Load(doc)) {
        return false;
    }
    doc->IntoElem();
    // Only the first child "Object" is read, and its card is made with the fixed number 0,
    // whatever identifier the element carries.
    if (doc->FindElem("Object") && g_pInterObjectFactory != nullptr) {
        std::unique_ptr<CInterObject_T> card = g_pInterObjectFactory->Create(0);
        if (card != nullptr) {
            card->Load(doc);
            // The slot's own rectangle must be set before Load runs, since it is copied here.
            // CR_PGM_T::Load keeps that order.
            card->SetRect(m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom);
            card->SetSlot(m_Slot);
            m_pInterObject = std::move(card);
        }
    }
    doc->OutOfElem();
    return true;
}

void CRSlotInterObject_T::Save(platform::xml::XmlOutput* doc)
{
    if (doc == nullptr) {
        return;
    }
    CInterObject_T::Save(doc);
    // An empty slot is written without a child element, which Load reads back as an empty slot.
    if (m_pInterObject == nullptr) {
        return;
    }
    doc->IntoElem();
    m_pInterObject->Save(doc);
    doc->OutOfElem();
}

void CRSlotInterObject_T::PlugIn(int cardNumber)
{
    // Card number 7 gives "InterModules/InterObject7.IMC" below the program folder.
    const std::string path = ProgramFolder() + "InterModules/InterObject" + std::to_string(cardNumber) + ".IMC";
    std::error_code error;
    // With the error_code overload a file system error does not throw; it gives false and is
    // reported like a missing file.
    if (!std::filesystem::is_regular_file(path, error)) {
        ShowErrorText(AppText(kStrInterObjectFileMissing));
        return;
    }
    platform::xml::XmlDocument doc;
    // FindElem also moves the document to the "Object" element, where card->Load expects it. A
    // file that cannot be read or has no such element ends here without a message.
    if (!doc.Load(path, platform::xml::kMaxDefinitionFileBytes) || !doc.FindElem("Object") ||
        g_pInterObjectFactory == nullptr) {
        return;
    }
    std::unique_ptr<CInterObject_T> card = g_pInterObjectFactory->Create(0);
    if (card == nullptr) {
        return;
    }
    card->SetRect(m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom);
    card->Load(&doc);
    card->SetSlot(m_Slot);
    // Every earlier return leaves m_pInterObject as it was. HandleMessage relies on this: it marks
    // the project modified only when a card is present after the call.
    m_pInterObject = std::move(card);
}

void CRSlotInterObject_T::SetSelected(bool selected)
{
    if (m_pInterObject != nullptr) {
        m_pInterObject->SetSelected(selected);
    }
}

void CRSlotInterObject_T::SetHighlight(bool highlighted)
{
    if (m_pInterObject != nullptr) {
        m_pInterObject->SetHighlight(highlighted);
    }
}

bool CRSlotInterObject_T::IsHighlighted() const
{
    return m_pInterObject != nullptr && m_pInterObject->IsHighlighted();
}
