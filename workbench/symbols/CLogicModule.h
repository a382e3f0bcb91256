#pragma once

#include "workbench/symbols/SymbolLists.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::ui {
class TreeNode;
class InspectorRow;
}  // namespace platform::ui

class TDetailFormHandle;

// A placed logic symbol: one function block of the control program, or the own symbol of a device
// object. It is built from its definition file and then owns its sections, fields, parameter
// descriptions and values, its program-tree nodes, inspector rows and detail window.
//
// Position lists: entry p of Inputs (Outputs, Parameters), when not null, is the member whose Pos
// (Index) is p. Positions before the first section and between sections hold null, and stay null:
// the lists are never compacted. Every consumer skips null entries.
class CLogicModule_T {
public:
    // Builds a symbol from its definition file (".CMX" or ".irc"). A definition that cannot be
    // opened or parsed, has no "Module" or no "IOS" inside it, or declares impossible positions or
    // counts gives no symbol (null): there is never a half-read symbol of type 0.
    static std::unique_ptr<CLogicModule_T> Create(CProject_T* project, const std::string& path);

    CLogicModule_T(const CLogicModule_T&) = delete;
    CLogicModule_T& operator=(const CLogicModule_T&) = delete;
    // Removes the detail window from the main window's list and closes and frees it; deletes the
    // fields (which unbind their signals: signals no other field uses leave the project), sections,
    // parameters and descriptions; deletes the tree node and the inspector row with their children.
    virtual ~CLogicModule_T();

    CProject_T* Project;          // the project the symbol belongs to
    std::string Caption;          // display name of the symbol type
    int ID = 0;                   // type code
    std::string IRUID;            // infrared code identifier; empty for ordinary symbols
    int ImageID = 0;              // picture number of the symbol type
    CBase_T* OwnerDevice = nullptr;  // the device object owning the symbol; null in the logic program
    std::string Name;             // the user's name of the placed symbol
    bool IsComment = false;
    std::unique_ptr<TDetailFormHandle> DetailForm;  // the open detail window, made on demand
    platform::ui::TreeNode* TreeNode = nullptr;     // owned (with its children)
    platform::ui::TreeNode* InputsNode = nullptr;
    platform::ui::TreeNode* OutputsNode = nullptr;
    platform::ui::TreeNode* ParametersNode = nullptr;
    platform::ui::InspectorRow* InspectorRow = nullptr;  // owned (with its children)
    platform::ui::InspectorRow* InputsRow = nullptr;
    platform::ui::InspectorRow* OutputsRow = nullptr;
    platform::ui::InspectorRow* ParametersRow = nullptr;
    IO_vector SelectedIOs;                  // not owning, in the order of selection
    CIO_T* CurrentIO = nullptr;
    Paramete_vector SelectedParameters;     // not owning
    CData_T* CurrentParameter = nullptr;
    IO_vector Inputs;                       // owned, indexed by position, null where there is none
    IO_vector Outputs;                      // owned, indexed by position, null where there is none
    IOSectionDescription_vector InputSections;   // owned, in definition order
    IOSectionDescription_vector OutputSections;  // owned, in definition order
    Paramete_vector Parameters;             // owned, indexed by position, null where there is none
    DataDescription_vector ParameterDescriptions;  // owned, one per parameter section

    // ---- tree hang-in and captions ----

    // Hangs the symbol into the program tree and the inspector under a node and a row its caller
    // has just made: the children "Inputs", "Outputs" and, when there are parameters, "Parameters",
    // a node and row per field and parameter, then the captions; finally the main window renumbers
    // the program items from the node's position on. A null node does nothing.
    void AttachToTree(platform::ui::TreeNode* node, platform::ui::InspectorRow* row);

    // Composes the caption and writes it to the node, the row and the detail window.
    // Program symbol: "<number> : <Caption>[ : <Name>]". Device symbol with a node: the device's
    // part of the node text (before the first " : ", without "*!* " and "//") followed by
    // " : <Caption>[ : <Name>]". A program symbol without a complete field gets "*!* " in front; a
    // commented-out symbol gets "//" in front of everything.
    std::string GetTreeCaption();

    // Name = the text, captions refreshed, project marked modified. The caller has checked it.
    void SetName(const std::string& name);

    // When the flag differs: stores it, marks the project modified and refreshes the caption.
    // The fields and signals are not touched.
    void SetCommentOut(bool comment);

    // Some input or, failing that, some output is complete (bound, no empty parameter value).
    bool HasCompleteIO() const;

    // ---- detail window ----

    // Creates the detail window when there is none (the paged kind for a device symbol of type 24,
    // 25, 54, 55, 57 or 58, with tool button 3 hidden for type 24), places it at 0, 0 and marks the
    // project modified; otherwise restores it to its normal state. Then refreshes the captions and
    // shows the window.
    void ShowDetailForm();
    // Creates the detail window of the kind the symbol needs and stores it; false when the main
    // window made none. Does nothing (true) when the symbol has one.
    bool CreateDetailForm();
    // The display mode of the paged detail window (0, 1 or 2); 0 without a window.
    int DetailDisplayMode() const;

    // ---- detail rows ----

    // The larger of the lengths of Inputs and Outputs, null entries included.
    int GetMaxIOCount() const;
    // Rows the detail window needs for the whole symbol.
    int GetDetailRowCount() const;
    // Rows of the inputs (outputs): a null entry counts 1, a field its parameters (at least 1).
    // Device symbols of the paged types count only the fields their window's display mode shows.
    int GetInputRowCount() const;
    int GetOutputRowCount() const;

    // mode = the detail window's display mode (0 without one). Adds 1 to `digital` for every input
    // of signal type 0 and to `analog` for every input of type 1; the counters are not reset first.
    void CountInputsByType(int& mode, std::uint16_t& digital, std::uint16_t& analog) const;

    // The detail windows of device symbols of these types page their fields by signal type.
    static bool IsPagedDeviceType(int typeCode);

private:
    explicit CLogicModule_T(CProject_T* project);

    // Reads the definition file into this freshly made symbol; false when it cannot be read or
    // fails the checks (see Create).
    bool LoadDefinition(const std::string& path);

    int RowCountOf(const IO_vector& list) const;
    void HangFieldParameters(CIO_T& field);
};
