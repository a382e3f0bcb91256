/*
 * Copies the hardware tree of a host into plain view structs that hold values, texts and unowned
 * pointers. The kind of a device object is found by dynamic_cast, and a part that its kind does
 * not have stays at its default. ReadHostView works in two steps: it reads the cards and network
 * objects first, then walks the finished copies to fill Owners from the symbols found there.
 * Symbol and port pointers lead back into the project, so the project's objects must outlive the
 * view.
 */
#include "workbench/compiler/CompileHostView.h"

#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterObject.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"

#include "workbench/symbols/CLogicModule.h"

namespace {

using OwnerViews = std::unordered_map<const CLogicModule_T*, TCompileOwnerView>;

// The first entry for a symbol stays: one met again is skipped before its owner is read a second
// time. A symbol without an OwnerDevice gets no entry.
void NoteOwner(const CLogicModule_T* symbol, OwnerViews& owners)
{
    if (symbol != nullptr && symbol->OwnerDevice != nullptr && !owners.contains(symbol)) {
        owners.emplace(symbol, ReadOwnerView(*symbol->OwnerDevice));
    }
}

void NoteOwners(const std::vector<TCompilePortView>& ports, OwnerViews& owners)
{
    for (const TCompilePortView& port : ports) {
        for (const CLogicModule_T* symbol : port.Symbols) {
            NoteOwner(symbol, owners);
        }
    }
}

// Calls itself for the plugged card, so symbols behind an open slot get their entries as well.
void NoteOwners(const TCompileCardView& card, OwnerViews& owners)
{
    NoteOwner(card.OwnSymbol, owners);
    NoteOwners(card.Ports, owners);
    if (card.Plugged != nullptr) {
        NoteOwners(*card.Plugged, owners);
    }
}

std::vector<TCompilePortView> ReadPorts(const std::vector<std::unique_ptr<CInterSubObject_T>>& subObjects)
{
    std::vector<TCompilePortView> ports;
    for (const auto& subObject : subObjects) {
        // A null entry is left out, so a port's index in the result can be lower than its index in
        // subObjects.
        if (subObject == nullptr) {
            continue;
        }
        TCompilePortView port;
        port.Type = subObject->GetType();
        if (const auto* com = dynamic_cast<const CInterSubCom_T*>(subObject.get())) {
            port.RF = com->GetRF();
            for (const CInterSubCom_T::TMissingDevice& device : com->GetMissingDevices()) {
                // Falls back to the identifier so that the diagnostic still has a text to show
                // when the name is empty.
                port.MissingDevices.push_back(device.Name.empty() ? device.Identifier : device.Name);
            }
        }
        port.Symbols = subObject->GetSymbols();
        port.Object = subObject.get();
        ports.push_back(std::move(port));
    }
    return ports;
}

TCompileCardView ReadCard(const CInterObject_T& card)
{
    TCompileCardView view;
    view.ID = card.GetID();
    view.Type = card.GetType();
    view.OwnSymbol = card.GetOwnSymbol();
    if (const auto* portCard = dynamic_cast<const CRIOPort_T*>(&card)) {
        view.Ports = ReadPorts(portCard->GetSubObjects());
    }
    if (const auto* slot = dynamic_cast<const CRSlotInterObject_T*>(&card)) {
        if (const CInterObject_T* plugged = slot->GetInterObject()) {
            // Copies of the view share this one plugged card, which is const and so cannot be
            // changed through any of them.
            view.Plugged = std::make_shared<const TCompileCardView>(ReadCard(*plugged));
        }
    }
    return view;
}

TCompileNetObjectView ReadNetObject(const CNetObject_T& netObject)
{
    TCompileNetObjectView view;
    view.ID = netObject.GetID();
    view.Type = netObject.GetType();
    view.NetID = netObject.GetNetID();
    view.OwnSymbol = netObject.GetOwnSymbol();
    if (const auto* withPorts = dynamic_cast<const CRNetObjectWithSlot_T*>(&netObject)) {
        view.Ports = ReadPorts(withPorts->GetSubObjects());
    }
    return view;
}

}  // namespace

// A port is the one kind that reaches further, to its card or network object. For a serial port on
// the card in slot 2, PortSlot holds the port's text, Line its settings and CardSlot 2, while
// NetID stays empty unless the port also has a network object.
TCompileOwnerView ReadOwnerView(const CBase_T& owner)
{
    TCompileOwnerView view;
    if (const auto* port = dynamic_cast<const CInterSubObject_T*>(&owner)) {
        view.PortSlot = port->GetSlot();
        if (const auto* serial = dynamic_cast<const CInterSubCom_T*>(port)) {
            view.Line = TCompileLineView{serial->GetBand(), serial->GetData(), serial->GetStop(), serial->GetParity(),
                                         serial->GetCommStd()};
        }
        if (const CInterObject_T* card = port->GetOwnerCard()) {
            view.CardSlot = card->GetSlot();
        }
        if (const CNetObject_T* netObject = port->GetOwnerNetObject()) {
            view.NetID = netObject->GetNetID();
        }
    }
    if (const auto* card = dynamic_cast<const CInterObject_T*>(&owner)) {
        view.CardSlot = card->GetSlot();
    }
    if (const auto* netObject = dynamic_cast<const CNetObject_T*>(&owner)) {
        view.NetID = netObject->GetNetID();
    }
    return view;
}

TCompileHostView ReadHostView(const CRHost_T& host)
{
    TCompileHostView view;
    view.ID = host.GetID();
    for (const auto& card : host.SlotObjects()) {
        if (card != nullptr) {
            view.SlotObjects.push_back(ReadCard(*card));
        }
    }
    for (const auto& netObject : host.NetObjects()) {
        if (netObject != nullptr) {
            view.NetObjects.push_back(ReadNetObject(*netObject));
        }
    }
    for (const TCompileCardView& card : view.SlotObjects) {
        NoteOwners(card, view.Owners);
    }
    for (const TCompileNetObjectView& netObject : view.NetObjects) {
        NoteOwner(netObject.OwnSymbol, view.Owners);
        NoteOwners(netObject.Ports, view.Owners);
    }
    return view;
}

std::optional<TCompileHostView> ReadProjectHostView(const CProject_T& project)
{
    const CRHost_T* host = project.GetHost();
    // The empty result keeps a project without a host apart from a host that has no cards.
    if (host == nullptr) {
        return std::nullopt;
    }
    return ReadHostView(*host);
}
