#pragma once

// What a run reads of the system tree: the host's type, its slot objects and its network objects
// with their ports and symbols for the selection passes, and for each device symbol what its
// record body reads of the device object that owns it. The view is taken from the device objects
// at the start of a run (ReadHostView); the compiler reads the hardware through it alone. Tests
// build it directly.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class CBase_T;
class CLogicModule_T;
class CProject_T;
class CRHost_T;
class CInterObject_T;
class CNetObject_T;

// Port types.
inline constexpr int kPortTypeRF = 2;

// A port of a card or network object: its type, its RF text (the member address of an RF port)
// and its symbols in order.
struct TCompilePortView {
    int Type = 0;
    std::string RF;
    std::vector<CLogicModule_T*> Symbols;  // not owned: the project's
    // The devices the port keeps whose module file is missing, by name.
    std::vector<std::string> MissingDevices;
    // The port itself (not owned), named by the diagnostics about its missing devices.
    const CBase_T* Object = nullptr;
};

// A slot object: a card (ID 0) of type 2 with a symbol of its own or of type 1 with ports, or an
// open slot (ID 1) with the card plugged into it (none while the slot is empty).
struct TCompileCardView {
    int ID = 0;
    int Type = 0;
    CLogicModule_T* OwnSymbol = nullptr;
    std::vector<TCompilePortView> Ports;
    std::shared_ptr<const TCompileCardView> Plugged;
};

// A network object: ID 0 makes a receiver group addressed by its NetID; type 2 has a symbol of its
// own, type 1 ports.
struct TCompileNetObjectView {
    int ID = 0;
    int Type = 0;
    int NetID = 0;
    CLogicModule_T* OwnSymbol = nullptr;
    std::vector<TCompilePortView> Ports;
};

// The line settings of a serial port, as its texts hold them.
struct TCompileLineView {
    std::string Band;
    std::string Data;
    std::string Stop;
    std::string Parity;
    std::string CommStd;
};

// What the record body of a device symbol reads of its owner; each part is there when the owner
// has it. A symbol on a port has the port's slot text (and a serial port's line settings) and
// reaches the card or network object of that port; a card's or network object's own symbol has
// that object's slot number or NetID.
struct TCompileOwnerView {
    std::optional<std::string> PortSlot;
    std::optional<TCompileLineView> Line;
    std::optional<int> CardSlot;
    std::optional<int> NetID;
};

struct TCompileHostView {
    int ID = 0;  // the host type number
    std::vector<TCompileCardView> SlotObjects;
    std::vector<TCompileNetObjectView> NetObjects;
    // Every device symbol of the host (a symbol a device object owns), with what its record reads
    // of that owner. A symbol not listed is a symbol of the logic program.
    std::unordered_map<const CLogicModule_T*, TCompileOwnerView> Owners;
};

// What a record body reads of the device object (a port, card, network object, or an object of
// none of these kinds, which gives an empty view).
TCompileOwnerView ReadOwnerView(const CBase_T& owner);

// The view of the project's host; none when the project has no host.
using THostViewReader = std::function<std::optional<TCompileHostView>(const CProject_T& project)>;

// The view of a host from its device objects.
TCompileHostView ReadHostView(const CRHost_T& host);
// The reader a run uses unless told otherwise: ReadHostView of the project's host.
std::optional<TCompileHostView> ReadProjectHostView(const CProject_T& project);
