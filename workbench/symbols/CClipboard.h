#pragma once

#include "workbench/symbols/SymbolLists.h"

#include <memory>
#include <string>
#include <vector>

// The program editor's own clipboard: a copied symbol with the names of the signals its inputs and
// outputs were bound to, signal names, or a text. The system clipboard is not involved.
class CClipboard_T {
public:
    // What was stored last; the main window enables Paste by it.
    enum KindCode : int { KindNothing = 0, KindSymbol = 1, KindSignalNames = 2, KindText = 3 };

    CClipboard_T();
    CClipboard_T(const CClipboard_T&) = delete;
    CClipboard_T& operator=(const CClipboard_T&) = delete;
    virtual ~CClipboard_T();

    // Deletes the stored symbol, empties the lists and the text; Kind 0.
    void Clear();

    // Clears, then stores an unbound copy of the symbol, the names of the signals its inputs and
    // outputs were bound to (one per position; "" for an empty position or an unbound field); Kind
    // 1. The copied symbol keeps its own bindings. A null symbol does nothing.
    void CopySymbol(CLogicModule_T* symbol);

    // A new symbol made from the stored copy, belonging to the project (the current one, as the
    // caller passes it) and to no device, with its inputs and outputs bound to the stored names in
    // that project (signals that no longer exist are made again; an empty name leaves the field
    // unbound). The stored copy stays for further pastes. Null when no symbol is stored or no
    // project is given. The caller places the symbol.
    std::unique_ptr<CLogicModule_T> PasteSymbol(TSymbolOwner* project) const;

    // Appends a name to SignalNames (nothing is cleared); Kind 2.
    void AddSignalName(const std::string& name);
    // Text = the text (nothing else is cleared); Kind 3.
    void SetText(const std::string& text);

    // The stored copy: unbound, and belonging to no project until it is pasted.
    std::unique_ptr<CLogicModule_T> Symbol;
    std::vector<std::string> InputSignalNames;
    std::vector<std::string> OutputSignalNames;
    std::string Text;
    std::vector<std::string> SignalNames;
    int Kind = KindNothing;
};

// The symbol clipboard; the main window makes it when it is created and frees it when it closes.
extern CClipboard_T* g_pClipboard;
