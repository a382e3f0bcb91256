#pragma once

#include "workbench/config/PopupMenuModel.h"
#include "workbench/symbols/ReadResult.h"
#include "workbench/symbols/SignalIndex.h"
#include "workbench/symbols/SymbolLists.h"
#include "workbench/symbols/SymbolOwner.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform::ui {
class TreeNode;
class InspectorRow;
}  // namespace platform::ui

namespace platform::xml {
class XmlDocument;
class XmlOutput;
}  // namespace platform::xml

class CRHost_T;
class TModuleFolders;

// The header texts of a project. Programmer is edited in the header dialog and compiled into the
// program header; System, LastModifyTime, Compiler and OPS are kept as the file has them.
struct TProjectHeader {
    std::string SysName;
    std::string Dealer;
    std::string Programmer;
    std::string System;
    std::string LastModifyTime;
    std::string Compiler;
    std::string OPS;
    std::string Comment;  // may hold several lines
};

// The font of the symbol detail windows (an empty name: the application's default font).
struct TProjectFont {
    std::string Name;
    int Size = 10;
    bool Bold = false;
    bool Italic = false;
};

// The open project: header texts, file path, modified flag, the host (which carries the system
// tree and the program's "Logic" root), the placed symbols of the program, the device symbols, the
// signals and the detail windows' font. At most one project is open, held in g_pProject. It owns
// its host, its program symbols and its signals; the device objects own their device symbols.
class CProject_T : public TSymbolOwner {
public:
    // Makes the "Signal List" node at the top level of the program tree (image 0, selected image 1,
    // string 139) and the matching category row last at the top level of the program inspector.
    CProject_T();
    CProject_T(const CProject_T&) = delete;
    CProject_T& operator=(const CProject_T&) = delete;
    // Clear; then a project with a file path joins the recent-files menu; then the "Signal List"
    // node and row go.
    virtual ~CProject_T();

    // Stores the flag; the main window's Save action is enabled exactly while it is set. Every
    // mark (also one on a project already marked) counts as a change.
    void SetModified(bool modified) override;
    bool IsModified() const;
    // How many times the project was marked modified since it was made: a compiled program is the
    // project's as long as this has not moved (saving does not move it).
    unsigned long long GetChangeCount() const { return m_ChangeCount; }

    // The full path of the project file; empty for a project that was never saved.
    void SetFileName(const std::string& path);
    const std::string& GetFileName() const;

    const std::string& GetSysName() const { return Header.SysName; }
    const std::string& GetDealer() const { return Header.Dealer; }
    const std::string& GetProgrammer() const { return Header.Programmer; }
    const std::string& GetComment() const { return Header.Comment; }

    // The header dialog (MainForm->HeaderDialog) with SysName, Dealer, Programmer and Comment; on
    // OK (1) the four texts are stored and the project is marked modified. Nothing without a dialog.
    void EditHeader();

    // ---- host ----

    CRHost_T* GetHost() const;
    // Makes the host the project's own. A project that has a host is cleared first (the program
    // hangs below the old host's "Logic" node); a null host just clears.
    void SetHost(std::unique_ptr<CRHost_T> host);
    // The host's "Logic" node and row; null without a host.
    platform::ui::TreeNode* GetLogicNode() const;
    platform::ui::InspectorRow* GetLogicRow() const;

    // Adds an object by kind:
    // - 1, a host: the control factory's host of that type number (only type 0 makes one; any
    //   other makes nothing and changes nothing) becomes the project's host, drawing on the main
    //   window's system panel. It is not loaded: the caller loads it. A project with a host is
    //   cleared first.
    // - 2, a network object: AddNetObject(identifier).
    // - 3, a program symbol: the symbol of that type, its detail window opened, placed by
    //   AddLogicModule with the four positions.
    // Any other kind does nothing.
    void AddObject(int kind, int identifier, platform::ui::TreeNode* parentNode = nullptr,
                   platform::ui::TreeNode* siblingNode = nullptr, platform::ui::InspectorRow* parentRow = nullptr,
                   platform::ui::InspectorRow* siblingRow = nullptr);
    // Adds the network object whose record in "QuarvDB/NetObject.txt" has this "ID": it is made
    // by the network-object factory, loads itself from the record, gets its NetID (record 6:
    // 0xFD, record 7: 0xFE, any other the host's first free NetID) and joins the host, which
    // arranges its network area; the project is marked modified. A missing or broken library
    // shows string 118. Nothing is added without a host, without a matching record, or when no
    // NetID is free. True when an object was added.
    bool AddNetObject(int identifier);

    // Makes the project's host from the host definition "QuarvDB/Host<identifier>.hst". A file
    // that is missing, does not load or has no root "CONTROL" shows string 120 and changes
    // nothing. Otherwise as MakeHostFromDefinition.
    void LoadHostDefinition(int identifier);
    // Reads the host definition "QuarvDB/Host<identifier>.hst" into the document and puts it on
    // its root "CONTROL"; false (the document then says nothing) when the file is missing, does
    // not load or has another root.
    static bool ReadHostDefinition(int identifier, platform::xml::XmlDocument& doc);
    // Makes the project's host (AddObject kind 1, type 0) and loads it from the "CONTROL" element
    // the document stands on; a host that fails to load shows string 124 and is removed again
    // (Clear). Either way the project is marked modified.
    void MakeHostFromDefinition(platform::xml::XmlDocument& doc);

    // Pops up the main window's host menu at a point of the system panel (the scroll box's
    // positions taken off), with "Delete" shown and `handler` as both items' click handler.
    void ShowHostPopupMenu(int x, int y, TMenuItem::ClickHandler handler);
    // The host menu's command: tag 0 shows the host's properties; tag 1 asks string 116 "Delete "
    // + the host's name (caption 113, Yes and No) and on Yes clears the selection, clears the
    // project, marks it modified and redraws the system panel. Other tags, or no host: nothing.
    void HostMenuClick(const TMenuItem& sender);

    // ---- program symbols ----

    // Builds the program symbol of the type from "LogicModules/Logic3<type>.CMX" in the program's
    // folder. The project owns the result, which is in no list yet. Type 87 gets today's date
    // ("yy/MM/dd") as the first value of output 5 and the time ("HH:mm") as parameter 0. A type
    // that is not a decimal number, a missing file or a definition that does not load shows string
    // 119 and gives null.
    CLogicModule_T* CreateLogicModule(const std::string& type);
    // The same for a device symbol ("Logic<type>.CMX", no presets); the symbol is listed among the
    // device symbols and belongs to the device object that asked for it.
    CLogicModule_T* CreateDeviceModule(const std::string& type);
    // The module files of the open that LoadXml is reading (each module file read once for every
    // symbol of its type, its folder walked once and held until the open ends); null when no open
    // reads.
    TModuleFolders* OpenModuleFiles() const { return m_OpenModules; }

    // Lists a program symbol and hangs it into the program tree and the inspector:
    // - under the parent node and the parent row when a parent node is given;
    // - else under the sibling node's parent (and the sibling row's parent) when a sibling is given;
    // - else under the selected program node when it is a sub-group directly below "Logic" (the
    //   row under that group's row), otherwise last under "Logic"; without a host at the top level.
    void AddLogicModule(CLogicModule_T* symbol, platform::ui::TreeNode* parentNode, platform::ui::TreeNode* siblingNode,
                        platform::ui::InspectorRow* parentRow, platform::ui::InspectorRow* siblingRow);
    // Deletes a listed program symbol (its nodes, rows, window and signal bindings go with it) and
    // marks the project modified; false for a null or unlisted symbol.
    bool DeleteLogicModule(CLogicModule_T* symbol);

    // The device-symbol list; a null symbol is ignored, a listed one is not listed twice.
    void AddDeviceModule(CLogicModule_T* symbol);
    void RemoveDeviceModule(CLogicModule_T* symbol);

    // ---- signals ----

    // The first signal whose name equals `name` when both are taken in upper case; null when none.
    // Looked up through the index of names, not by going through the list.
    CSignal_T* FindSignal(const std::string& name) const override;
    // Appends a new signal to the list (the project owns it from now on).
    void AddSignal(CSignal_T* signal) override;
    // The index behind FindSignal; it also knows whether "Signal List" is in name order.
    CSignalIndex_T& SignalIndex() const override { return m_SignalIndex; }
    // Deletes a signal of the list (its node and row go with it) and takes it out; false for a
    // signal the list does not hold. The project is not marked modified here.
    bool RemoveSignal(CSignal_T* signal) override;

    // Where signals hang in: the "Signal List" node, and the top-level inspector row captioned
    // "Signal List" (the project's own row when no such row is found).
    platform::ui::TreeNode* GetSignalListNode() const override;
    platform::ui::InspectorRow* GetSignalListRow() const override;

    // ---- selected device object ----

    // The object whose properties the device inspector shows. Selecting another object first
    // applies the inspector's pending edit to the old one; selecting none hides the device rows.
    void SetSelectedObject(CBase_T* object);
    CBase_T* GetSelectedObject() const;
    // Hides every device row of the property inspector but dxInspectorRow15.
    void HidePropertyRows();

    // Removes everything the project holds: the selection (a pending inspector edit is dropped),
    // the program symbols, then every field still bound is unbound (device symbols included),
    // then the signals, then the host; the device rows are hidden. The device-symbol list is left
    // to the devices, which leave it as the host destroys them.
    void Clear();

    // ---- the project file ----

    // Builds the whole project file in the document: the declaration, "PROJECT" with its header
    // attributes (Programmer last), the host's "CONTROL" and the program's "Node" elements. False
    // only without a document.
    bool SaveXml(platform::xml::XmlOutput* doc) const;
    // Reads the whole document, which stands on "PROJECT", into this (new, empty) project: the
    // header, the host and the program. The file path is not taken from the file. False, after
    // which the caller discards the project, when "FontSize" or a "Node" "Type" is not an integer
    // or the host does not load. Symbols that cannot be made are left out and appended to
    // `leftOut` as Missing (their definition file named), symbols whose placed state cannot be read
    // as Broken; the caller tells the user (strings 119 and 134).
    bool LoadXml(platform::xml::XmlDocument& doc, std::vector<TReadResult>& leftOut);
    // Writes one program-tree node and what is below it at the document's current level: the
    // "Logic" node writes its children, a group a "Node" of "Type" 1, a symbol a "Node" of "Type"
    // 0 holding its "Moudle". Other nodes, a null node or document: nothing.
    void SaveProgramTree(platform::xml::XmlOutput* doc, const platform::ui::TreeNode* node) const;
    // Reads the "Node" elements at the document's current level below the parent node and row;
    // symbols left out are appended to `leftOut` (see LoadXml). False when a "Type" is not an
    // integer.
    bool LoadProgramTree(platform::xml::XmlDocument& doc, platform::ui::TreeNode* parentNode,
                         platform::ui::InspectorRow* parentRow, std::vector<TReadResult>& leftOut);
    // A number no other project made in this run has; it tells whether g_pProject was replaced.
    unsigned long long GetSerial() const { return m_Serial; }

    TProjectHeader Header;
    TProjectFont Font;
    LogicModule_vector LogicModules;   // owned: the program symbols, in the order they were added
    LogicModule_vector DeviceModules;  // not owned: the device objects' symbols
    Signal_vector Signals;             // owned, in order of creation

private:
    // Builds a symbol from "LogicModules/<prefix><type>.CMX"; null, with `failure` saying why
    // (Missing, the file named), when the type is no type code, the file is missing or cannot be
    // read, or the definition does not load. Tells nobody. While LoadXml reads, the file comes from
    // that open's module files (read once for every symbol of its type); else it is read here.
    CLogicModule_T* LoadModule(const std::string& type, const std::string& filePrefix, TReadResult& failure);
    // CreateLogicModule without the message: null with `failure` saying why.
    CLogicModule_T* ReadLogicModule(const std::string& type, TReadResult& failure);
    platform::ui::InspectorRow* TargetGroupRow(platform::ui::TreeNode* group) const;
    void UnbindAllFields();
    // A program symbol of the file was read (or left out): the reading's progress is told every
    // hundred symbols.
    void SymbolRead();

    unsigned long long m_Serial = NextSerial();
    static unsigned long long NextSerial();
    bool m_Modified = false;
    unsigned long long m_ChangeCount = 0;
    bool m_Clearing = false;  // Clear is at work: signals left without fields wait for its end
    int m_SymbolsRead = 0;    // LoadXml: program symbols read so far, of m_SymbolsToRead
    int m_SymbolsToRead = 0;
    TModuleFolders* m_OpenModules = nullptr;  // not owned: LoadXml's module files while it reads
    std::string m_FileName;
    std::unique_ptr<CRHost_T> m_pHost;
    CBase_T* m_pSelectedObject = nullptr;                   // not owned
    mutable CSignalIndex_T m_SignalIndex;                   // Signals by name
    std::unordered_set<const CLogicModule_T*> m_Listed;     // the members of LogicModules
    platform::ui::TreeNode* m_SignalListNode = nullptr;     // owned
    platform::ui::InspectorRow* m_SignalListRow = nullptr;  // owned
};

// The current project, 0 when none is open.
extern CProject_T* g_pProject;
