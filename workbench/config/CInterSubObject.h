#pragma once

#include "workbench/config/CBase.h"

struct TMenuItem;

// A port or relay of a port card or network object, drawn in a column of its owner's module
// window: the relay (CSubObjectRelay_T, kind 6) and the port that carries logic symbols
// (CInterSubCom_T, kind 5). Made by CInterSubObjectFactory_T from the "SubObject" element's "ID".
class CInterSubObject_T : public CBase_T {
public:
    ~CInterSubObject_T() override = default;

    // ---- operations of the sub-object branch ----

    // Draws the sub-object in its owner's module window (nothing here).
    virtual void Draw(platform::ui::Canvas& canvas);
    // Appends its "SubObject" element (nothing here).
    virtual void Save(platform::xml::XmlDocument* doc);
    // The click of a popup-menu item (nothing here).
    virtual void MenuCommand(const TMenuItem& sender);

protected:
    CInterSubObject_T() = default;
};

// A relay or other passive output (sub-object identifier 0).
class CSubObjectRelay_T : public CInterSubObject_T {
public:
    CSubObjectRelay_T() = default;
    // Kind 6; false without a document.
    bool Load(platform::xml::XmlDocument* doc) override;
};

// A port that carries logic symbols: serial, infrared or RF (sub-object identifier 1).
class CInterSubCom_T : public CInterSubObject_T {
public:
    CInterSubCom_T() = default;
    // Kind 5; false without a document.
    bool Load(platform::xml::XmlDocument* doc) override;
};
