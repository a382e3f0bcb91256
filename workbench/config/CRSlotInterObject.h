#pragma once

#include "workbench/config/CInterObject.h"

#include <memory>

// An open slot (card identifier 1): an empty bay that takes a port card from the card library.
// The plugged card lives inside the slot object; the selection and hover flags are the plugged
// card's.
class CRSlotInterObject_T : public CInterObject_T {
public:
    CRSlotInterObject_T();
    ~CRSlotInterObject_T() override;

    // The card attributes (false without a document).
    bool Load(platform::xml::XmlDocument* doc) override;

    // Forwarded to the plugged card; without one nothing happens and IsHighlighted is false.
    void SetSelected(bool selected) override;
    void SetHighlight(bool highlighted) override;
    bool IsHighlighted() const override;

    // The plugged card, null while the slot is empty.
    CInterObject_T* GetInterObject() const { return m_pInterObject.get(); }
    bool HasInterObject() const { return m_pInterObject != nullptr; }

protected:
    std::unique_ptr<CInterObject_T> m_pInterObject;
};
