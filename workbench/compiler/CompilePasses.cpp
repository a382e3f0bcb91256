// The signal check and the three selection passes.

#include "workbench/compiler/Compile.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/CompilerStrings.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

namespace {

// A bound field of the signal that counts: neither the field nor its symbol is commented out.
bool IsActive(const CIO_T* field)
{
    // A field without an owner symbol is judged by its own comment flag alone.
    return field != nullptr && !field->IsComment && (field->Owner == nullptr || !field->Owner->IsComment);
}

// False for an empty list too, so a signal with no drivers and one whose drivers are all commented
// out are treated alike.
bool HasActive(const IO_vector& fields)
{
    for (const CIO_T* field : fields) {
        if (IsActive(field)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Raises one diagnostic for each missing device, with the port as its object, for the ports of
// slot cards, of cards plugged into them and of network objects.
void Compile_T::CheckMissingDevices()
{
    const auto check = [this](const std::vector<TCompilePortView>& ports) {
        for (const TCompilePortView& port : ports) {
            for (const std::string& device : port.MissingDevices) {
                RaiseDiagnostic(kDiagDeviceModuleMissing, nullptr, nullptr, -1, device, port.Object);
            }
        }
    };
    for (const TCompileCardView& card : m_HostView.SlotObjects) {
        check(card.Ports);
        if (card.Plugged != nullptr) {
            check(card.Plugged->Ports);
        }
    }
    for (const TCompileNetObjectView& netObject : m_HostView.NetObjects) {
        check(netObject.Ports);
    }
}

// Must run before the selection passes, because HasUsableSignal reads the two sets filled here. A
// signal can land in both. With no active driver but one active target it goes into
// m_NoDriverSignals alone, and an input bound to it then no longer makes its symbol usable.
void Compile_T::CheckSignals()
{
    ShowStatus(kStrCheckSignal, std::string());
    for (CSignal_T* signal : m_pProject->Signals) {
        if (signal == nullptr) {
            continue;
        }
        ShowStatus(kStrCheckSignal, signal->Name);
        // Constant signals skip both checks and enter neither set here, so an input bound to one
        // counts as usable even without a driver.
        if (IsConstantSignal(signal)) {
            continue;
        }
        if (!HasActive(signal->Drivers)) {
            m_NoDriverSignals.insert(signal);
            RaiseDiagnostic(kDiagNoDriver, nullptr, signal, -1);
        }
        if (!HasActive(signal->Targets)) {
            m_NoTargetSignals.insert(signal);
            RaiseDiagnostic(kDiagNoTarget, nullptr, signal, -1);
        }
    }
}

// One good connection is enough. Inputs are held against the signals without a driver, outputs
// against those without a target. A null or commented-out symbol, or one with no bound signal,
// gives false.
bool Compile_T::HasUsableSignal(const CLogicModule_T* symbol) const
{
    if (symbol == nullptr || symbol->IsComment) {
        return false;
    }
    for (const CIO_T* input : symbol->Inputs) {
        if (input != nullptr && input->Signal != nullptr && !m_NoDriverSignals.contains(input->Signal)) {
            return true;
        }
    }
    for (const CIO_T* output : symbol->Outputs) {
        if (output != nullptr && output->Signal != nullptr && !m_NoTargetSignals.contains(output->Signal)) {
            return true;
        }
    }
    return false;
}

void Compile_T::NoteSpecialModule(CLogicModule_T* symbol)
{
    if (m_SpecialTypes.contains(symbol->ID)) {
        m_SpecialModules.push_back(symbol);
    }
    // Both ends of the range count, so 500 and 599 are special; ID 24 is special here only on a
    // device symbol.
    if ((symbol->ID >= 500 && symbol->ID <= 599) || (IsDeviceSymbol(symbol) && symbol->ID == 24)) {
        m_SpecialModules.push_back(symbol);
    }
}

// Needs a non-null symbol, which the callers make sure of. A held-back symbol of ID 4 goes to
// m_LateModules instead of m_Modules, but is noted as special in the same way. The slot card pass
// asks for this; the network and logic passes keep such symbols in their normal order.
void Compile_T::Take(CLogicModule_T* symbol, bool holdBackType4)
{
    NoteSpecialModule(symbol);
    if (holdBackType4 && symbol->ID == 4) {
        m_LateModules.push_back(symbol);
    } else {
        m_Modules.push_back(symbol);
    }
}

// The prefix makes the RF text read as hexadecimal: "1F" gives member address 31, and "10" gives
// 16, not 10.
WirelessTPStruct_T Compile_T::MakeMember(const TCompilePortView& port, CLogicModule_T* symbol)
{
    // The platform conversion raises for a text that is no hexadecimal number (the empty one too).
    return WirelessTPStruct_T{platform::text::StrToInt("0x" + port.RF), symbol};
}

void Compile_T::AddMember(WirelessReceiver_T& group, WirelessTPStruct_T member)
{
    // The list is made with the first member, so code that reads a group must allow for Items
    // being null.
    if (group.Items == nullptr) {
        group.Items = std::make_unique<WirelessTPStructs_T>();
    }
    group.Items->push_back(member);
}

void Compile_T::SelectCardSymbol(CLogicModule_T* symbol)
{
    if (symbol == nullptr) {
        return;
    }
    ShowStatus(kStrSelectInterModules, symbol->Name);
    // A card symbol without a usable signal is passed over with no diagnostic, unlike in the
    // network and logic passes.
    if (HasUsableSignal(symbol)) {
        Take(symbol, true);
    }
}

void Compile_T::SelectPluggedCard(const TCompileCardView& card)
{
    WirelessReceiver_T* group = nullptr;
    // The group is opened before any symbol is looked at, so it exists even when no member
    // follows.
    if (card.ID == 3) {
        m_Receivers.push_back(std::make_unique<WirelessReceiver_T>());
        // The pointer stays good when m_Receivers grows, since the groups are held through
        // unique_ptr and do not move themselves.
        group = m_Receivers.back().get();
        group->Address = 3;
    }
    if (card.Type == 2) {
        SelectCardSymbol(card.OwnSymbol);
        return;
    }
    if (card.Type != 1) {
        return;
    }
    for (const TCompilePortView& port : card.Ports) {
        for (CLogicModule_T* symbol : port.Symbols) {
            if (symbol == nullptr) {
                continue;
            }
            ShowStatus(kStrSelectInterModules, symbol->Name);
            if (!HasUsableSignal(symbol)) {
                continue;
            }
            // An RF symbol goes only into its receiver group. It does not pass through Take, so it
            // enters neither the module lists nor m_SpecialModules here.
            if (port.Type != kPortTypeRF) {
                Take(symbol, true);
            } else if (group != nullptr) {
                AddMember(*group, MakeMember(port, symbol));
            } else {
                // Only a receiver card makes a group; the symbol must not vanish without a word.
                RaiseDiagnostic(kDiagNoReceiverGroup, symbol, nullptr, -1);
            }
        }
    }
}

// Cards with ID 0 hand over their symbols whatever the port type, so no receiver group comes from
// them. Groups arise only behind an open slot, in SelectPluggedCard. Cards with other IDs are
// skipped.
void Compile_T::SelectInterModules()
{
    m_pHost = m_pProject->GetHost();
    for (const TCompileCardView& card : m_HostView.SlotObjects) {
        if (card.ID == 0 && card.Type == 2) {
            SelectCardSymbol(card.OwnSymbol);
        } else if (card.ID == 0 && card.Type == 1) {
            for (const TCompilePortView& port : card.Ports) {
                for (CLogicModule_T* symbol : port.Symbols) {
                    SelectCardSymbol(symbol);
                }
            }
        } else if (card.ID == 1) {
            if (card.Plugged != nullptr) {
                SelectPluggedCard(*card.Plugged);
            }
        }
    }
}

// Each network object with ID 0 opens its own group. For example, NetID 5 with a usable symbol on
// an RF port whose text is "1F" gives a group with Address 5 and a member with address 31.
void Compile_T::SelectNetModules()
{
    m_pHost = m_pProject->GetHost();
    for (const TCompileNetObjectView& netObject : m_HostView.NetObjects) {
        WirelessReceiver_T* group = nullptr;
        if (netObject.ID == 0) {
            m_Receivers.push_back(std::make_unique<WirelessReceiver_T>());
            group = m_Receivers.back().get();
            group->Address = netObject.NetID;
        }
        if (netObject.Type == 2) {
            CLogicModule_T* symbol = netObject.OwnSymbol;
            if (symbol == nullptr) {
                continue;
            }
            ShowStatus(kStrSelectNetModules, symbol->Name);
            const int type = symbol->ID;
            // These four types are taken even without a usable signal. The exception holds for a
            // network object's own symbol, not for symbols on its ports.
            if (HasUsableSignal(symbol) || type == 16 || type == 18 || type == 19 || type == 29) {
                Take(symbol, false);
            } else {
                RaiseDiagnostic(kDiagNoSignal, symbol, nullptr, -1);
            }
        } else if (netObject.Type == 1) {
            for (const TCompilePortView& port : netObject.Ports) {
                for (CLogicModule_T* symbol : port.Symbols) {
                    if (symbol == nullptr) {
                        continue;
                    }
                    ShowStatus(kStrSelectNetModules, symbol->Name);
                    // The signal test comes first, so an unusable symbol on an RF port is reported
                    // for its signal and not for a missing group.
                    if (!HasUsableSignal(symbol)) {
                        RaiseDiagnostic(kDiagNoSignal, symbol, nullptr, -1);
                    } else if (port.Type != kPortTypeRF) {
                        Take(symbol, false);
                    } else if (group != nullptr) {
                        AddMember(*group, MakeMember(port, symbol));
                    } else {
                        RaiseDiagnostic(kDiagNoReceiverGroup, symbol, nullptr, -1);
                    }
                }
            }
        }
    }
}

// Takes the symbols in project order, with ID 4 left in its place among the others.
void Compile_T::SelectLogicModules()
{
    for (CLogicModule_T* symbol : m_pProject->LogicModules) {
        if (symbol == nullptr) {
            continue;
        }
        ShowStatus(kStrSelectLogicModules, symbol->Name);
        if (HasUsableSignal(symbol)) {
            Take(symbol, false);
        } else {
            // Commented-out symbols arrive here too, since HasUsableSignal turns them down.
            RaiseDiagnostic(kDiagNoSignal, symbol, nullptr, -1);
        }
    }
}
