#include "workbench/config/CRSlotInterObject.h"

CRSlotInterObject_T::CRSlotInterObject_T() = default;

CRSlotInterObject_T::~CRSlotInterObject_T() = default;

bool CRSlotInterObject_T::Load(platform::xml::XmlDocument* doc)
{
    return CInterObject_T::Load(doc);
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
