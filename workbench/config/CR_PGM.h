#pragma once

#include "workbench/config/CHostBase.h"

// The controller host (host type 0, the one class CControlFactory_T makes): loads its cards and
// network objects, draws them, routes the system panel's messages to them (cards first, then
// network objects, then itself) and replaces itself when a host is dropped on its picture.
class CR_PGM_T : public CRHost_T {
public:
    CR_PGM_T();
    ~CR_PGM_T() override;

    // The host's part (false when it fails, e.g. the picture is missing), then its nodes (the
    // system tree's first node becomes the host's, captioned DeviceName, image 45; "NetWork
    // Modules" and "Logic" before "Signal List" in the program tree and inspector), then the
    // "Object" children as cards in the slot row (an unknown "ID" leaves its slot empty; a card
    // of type 3 gets a system-tree node under the host and holds the network objects' nodes),
    // then the "NetObject" children. False without a document.
    bool Load(platform::xml::XmlDocument* doc) override;

    // Mouse down selects the card, network object or host hit (right button: their popup menu);
    // mouse move highlights the card under the point; other messages go to the cards, then the
    // network objects, then a drop on the picture replaces the host and a drag over the picture
    // is checked against AcceptStr.
    bool HandleMessage(ObjectMessage_T& message) override;
    // The accept-string rule on AcceptStr.
    void CheckAccept(ObjectMessage_T& message) override;
    // DeviceName := the "Name" row's text.
    void ApplyProperties(const TDeviceRowValues& values) override;

    // Each card draws itself in its slot, then paints its module window.
    void DrawSlotObjects() override;
    // The network area in the window colour with host picture 0 at its corner, then each network
    // object draws itself in its cell and paints its module window.
    void DrawNetObjects() override;
    // Asks string 112 "Replace  " + DeviceName (caption 113). When the project holds cards, network
    // objects, program symbols or signals, the question lists them with their counts and has Yes
    // and Cancel, Cancel the default, with a warning icon; otherwise it is the plain question (Yes
    // and No, question icon). On Yes the host definition numbered Param is read first: when it is
    // missing or broken, string 120 and this host stays. Otherwise the project is cleared (this
    // host is deleted: nothing of it is touched afterwards), marked modified and given the new host.
    void ReplaceHost(ObjectMessage_T& message) override;
    // The text of that question for the project.
    std::string ReplaceQuestion(const CProject_T* project) const;
    // The accept-string rule on AcceptNetStr; the message is not changed.
    bool CheckAcceptNet(ObjectMessage_T& message) override;

private:
    void AttachToTrees();
    bool MouseDown(const ObjectMessage_T& message);
    bool HoverHighlight(const ObjectMessage_T& message);
};
