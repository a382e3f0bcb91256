#include "workbench/compiler/CompileHostView.h"

#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterObject.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"

namespace {

std::vector<TCompilePortView> ReadPorts(const std::vector<std::unique_ptr<CInterSubObject_T>>& subObjects)
{
    std::vector<TCompilePortView> ports;
    for (const auto& subObject : subObjects) {
        if (subObject == nullptr) {
            continue;
        }
        TCompilePortView port;
        port.Type = subObject->GetType();
        if (const auto* com = dynamic_cast<const CInterSubCom_T*>(subObject.get())) {
            port.RF = com->GetRF();
        }
        port.Symbols = subObject->GetSymbols();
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
    return view;
}

std::optional<TCompileHostView> ReadProjectHostView(const CProject_T& project)
{
    const CRHost_T* host = project.GetHost();
    if (host == nullptr) {
        return std::nullopt;
    }
    return ReadHostView(*host);
}
