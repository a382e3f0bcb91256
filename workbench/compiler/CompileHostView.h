#pragma once

// What the selection passes read of the system tree: the host's type, its slot objects and its
// network objects with their ports and symbols. The view is taken from the device objects at the
// start of a run (ReadHostView); tests build it directly.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    std::vector<CLogicModule_T*> Symbols;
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

struct TCompileHostView {
    int ID = 0;  // the host type number
    std::vector<TCompileCardView> SlotObjects;
    std::vector<TCompileNetObjectView> NetObjects;
};

// The view of the project's host; none when the project has no host.
using THostViewReader = std::function<std::optional<TCompileHostView>(const CProject_T& project)>;

// The view of a host from its device objects.
TCompileHostView ReadHostView(const CRHost_T& host);
// The reader a run uses unless told otherwise: ReadHostView of the project's host.
std::optional<TCompileHostView> ReadProjectHostView(const CProject_T& project);
