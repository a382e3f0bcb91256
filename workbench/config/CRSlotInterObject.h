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

    // The card attributes; a child "Object" is the plugged card, always a port card, which gets
    // the slot's rectangle and number. False without a document.
    bool Load(platform::xml::XmlDocument* doc) override;
    // The "Object" element and, inside it, the plugged card's element.
    void Save(platform::xml::XmlOutput* doc) override;

    // On the system panel, for a point inside the slot: a mouse-down goes to the plugged card
    // (true for an empty slot); a drop plugs in the card file that Param names, when the slot is
    // empty; a drag-over is accepted by the accept-string rule only while the slot is empty.
    // Outside, or any other message: false.
    bool HandleMessage(ObjectMessage_T& message) override;

    // The empty bay (gradient inactive caption, sunken frame, white slot number), then the
    // plugged card over it.
    void Draw(platform::ui::Canvas& canvas) override;

    // Tag 1 asks and unplugs the card (deleting it); the selection is cleared when it is the card
    // or one of its ports, and the project is marked modified.
    void MenuCommand(const TMenuItem& sender) override;

    // Plugs in the card of the card file "InterModules/InterObject<n>.IMC". A missing file shows
    // string 127 and the slot stays empty; so does a file without an "Object" element.
    void PlugIn(int cardNumber);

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
