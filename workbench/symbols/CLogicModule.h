#pragma once

#include "workbench/symbols/ReadResult.h"
#include "workbench/symbols/SymbolLists.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class TreeNode;
class InspectorRow;
struct CanvasPoint;
}  // namespace platform::ui

namespace platform::xml {
class XmlDocument;
class XmlOutput;
struct XmlElement;
}  // namespace platform::xml

class TDetailFormHandle;
class TDetailSheetView;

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
    // counts gives no symbol (null): there is never a half-read symbol of type 0. Nobody is told;
    // `result`, when given, says what failed (WrongType: not XML or no "Module"; Broken: the rest).
    static std::unique_ptr<CLogicModule_T> Create(TSymbolOwner* project, const std::string& path,
                                                  TReadResult* result = nullptr);
    // The same for a definition file already read: `text` holds the bytes of the file `path`.
    static std::unique_ptr<CLogicModule_T> CreateFromText(TSymbolOwner* project, const std::string& path,
                                                          std::string_view text, TReadResult* result = nullptr);

    // A copy for the clipboard: same project, owner device, type, caption, pictures and comment
    // flag, an empty Name, no detail window, tree node, row or selection; copies of the sections,
    // fields and parameters at the same positions. The copied fields are bound to the source's
    // signals (listed by them like the source's fields) until they are unbound or deleted.
    CLogicModule_T(const CLogicModule_T& source);
    CLogicModule_T& operator=(const CLogicModule_T&) = delete;
    // Removes the detail window from the main window's list and closes and frees it; the kept
    // fields let go of their signals and the fields are deleted (which unbind theirs: signals
    // nothing else uses leave the project); deletes the sections, parameters and descriptions;
    // deletes the tree node and the inspector row with their children.
    virtual ~CLogicModule_T();

    TSymbolOwner* Project;           // the project the symbol belongs to (not owned)
    std::string Caption;             // display name of the symbol type
    int ID = 0;                      // type code
    std::string IRUID;               // infrared code identifier; empty for ordinary symbols
    int ImageID = 0;                 // picture number of the symbol type
    CBase_T* OwnerDevice = nullptr;  // the device object owning the symbol; null in the logic program
    std::string Name;                // the user's name of the placed symbol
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
    IO_vector SelectedIOs;  // not owning, in the order of selection
    CIO_T* CurrentIO = nullptr;
    Paramete_vector SelectedParameters;  // not owning
    CData_T* CurrentParameter = nullptr;
    IO_vector Inputs;                              // owned, indexed by position, null where there is none
    IO_vector Outputs;                             // owned, indexed by position, null where there is none
    IOSectionDescription_vector InputSections;     // owned, in definition order
    IOSectionDescription_vector OutputSections;    // owned, in definition order
    Paramete_vector Parameters;                    // owned, indexed by position, null where there is none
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

    // ---- bindings without a field ----

    // An input or output the project file holds for a position at which the definition has no
    // field (a new version of an infrared module with fewer functions): LoadFromProject keeps its
    // "IO" element as read, and SaveToProject writes it back after the fields before it, so that a
    // save drops nothing the user did not delete. It goes with the symbol (the device deleted or
    // replaced). Inserted or removed fields move it along like the fields behind them.
    //
    // Its binding counts as a use of the signal it names, as a bound field's does (BindKeptFields):
    // the signal stays while it is kept, its name is taken, and a rename of the signal is written
    // into the element's "Signal".
    struct TKeptField {
        bool IsInput = true;
        int Pos = 0;
        std::shared_ptr<platform::xml::XmlElement> Element;  // its "IO" element as read
        // Its "Signal" is listed among the KeptBindings of the project's signal of that name.
        bool Bound = false;
        // Its "Signal" ("" when none) and its first value ("Value0").
        std::string SignalName() const;
        std::string FirstValue() const;
        // The text of its "Signal" in the element; null when it has none.
        std::string* SignalText() const;
    };
    const std::vector<TKeptField>& KeptFields() const { return m_KeptFields; }
    // Binds each kept field that names a signal (a name a load binds a field to) to the project's
    // signal of that name, made (of any type) when the project has none: the signal lists the
    // element's "Signal" among its KeptBindings. Called once the whole project is read, so that the
    // live fields give their signals their types first; a kept field bound already is left alone.
    void BindKeptFields();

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

    // ---- selection (kept by the detail window) ----

    // The member becomes current, its selected flag is set and it joins the selection list
    // (once). A null member does nothing.
    void SelectIO(CIO_T* field);
    void SelectParameter(CData_T* parameter);
    // Clear the selected flags and empty the lists; CurrentIO and CurrentParameter stay.
    void ClearIOSelection();
    void ClearParameterSelection();
    void ClearSelection();
    // Only a selected member in its list: its flag is cleared and it leaves the list (the others
    // keep their order); when it was current, the first remaining entry becomes current (none
    // when the list is empty).
    void DeselectIO(CIO_T* field);
    void DeselectParameter(CData_T* parameter);
    // Selects every filled input, then every filled output (the last one becomes current); no
    // current parameter.
    void SelectAllSignals();
    // Selects the parameters of the fields in body order (at each position the input's when it
    // has any, else the output's); no current input/output.
    void SelectAllIOParameters();
    // Selects every filled symbol parameter; no current input/output.
    void SelectAllLogicParameters();
    // Orders SelectedIOs by position (an input and an output of one position compare equal).
    void SortIOSelection();

    // ---- detail sheet geometry and drawing ----
    //
    // The sheet has three columns of w = client width / 3: inputs, the body, outputs. Row r of the
    // inputs and outputs starts at p * (r + 1) + 20 with the row height h and the pitch p = h + 5;
    // the symbol parameters follow below them in the body column. All of it needs the detail
    // window's sheet (TDetailSheetView); without one nothing is drawn and nothing is hit.

    // The window's sheet, or null when the symbol has no detail window or it shows no sheet.
    TDetailSheetView* DetailSheet() const;
    // h: text height of "A" in the detail font + 5; 0 without a sheet.
    int GetRowHeight() const;
    // H: (R + N + 1) * p + 20, 10 more with symbol parameters (N slots, R = GetDetailRowCount).
    int GetDetailHeight() const;
    // The extra rows the parameters of the first input section take beyond one row per input.
    int GetFirstSectionExtraRows() const;
    // A device symbol of a paged type: each page shows the fields of one signal type.
    bool IsPagedLayout() const;
    // Not paged, and the first input carries an expandable parameter list in an expandable section:
    // the outputs go below all input rows.
    bool IsStackedLayout() const;
    // The sheet row each input (output) slot is drawn on, -1 where the slot is not drawn; one entry
    // per slot. Drawing, hit-testing and the editor's origins all place fields by these rows.
    std::vector<int> GetInputSheetRows() const;
    std::vector<int> GetOutputSheetRows() const;
    // Draws the whole sheet on the window's canvas (sheet coordinates; the window sets the origin
    // and the font) and gives the window the sheet's height H + 10.
    virtual void DrawDetail();

    // ---- detail sheet mouse ----

    // Selects the field under the point (sheet coordinates) as a click with the modifiers does:
    // plain selects one field, Shift a range from the current field, Ctrl toggles. True on a hit.
    bool SelectAtPoint(int x, int y, bool shift, bool ctrl);
    // The input or output whose signal cell holds the point, or null.
    CIO_T* GetIOAtPoint(int x, int y) const;
    // The input or output whose label the middle column shows at the point, or null.
    CIO_T* GetLabelAtPoint(int x, int y) const;
    // The parameter whose value cell holds the point, or null.
    CData_T* GetParameterAtPoint(int x, int y) const;

    // ---- detail sheet keyboard ----

    // The arrow keys: move the current field; true when it moved.
    bool MoveCurrentLeft();
    bool MoveCurrentRight();
    bool MoveCurrentDown();
    bool MoveCurrentUp();
    // Shift+Up and Shift+Down around the current field (the anchor): shrink a run on the far side
    // first, else grow the selection by one field; true when the selection changed.
    bool ExtendSelectionUp();
    bool ExtendSelectionDown();
    // Home and End: the first (last) filled input, output, symbol parameter, and field parameter in
    // body order; null when there is none.
    CIO_T* GetFirstInput() const;
    CIO_T* GetFirstOutput() const;
    CData_T* GetFirstLogicParameter() const;
    CData_T* GetFirstIOParameter() const;
    CIO_T* GetLastInput() const;
    CIO_T* GetLastOutput() const;
    CData_T* GetLastLogicParameter() const;
    CData_T* GetLastIOParameter() const;
    // The fields that carry parameters in body order: at each position the input when it has
    // parameters, else the output when it has; null where neither has.
    CIO_T* GetBodyField(int pos) const;

    // ---- detail sheet field editing ----

    // The top left corner of the current field's cell (signal cell or value cell) in sheet
    // coordinates; false without a current field or a sheet.
    bool GetCurrentFieldOrigin(platform::ui::CanvasPoint& origin) const;
    bool GetIOFieldOrigin(const CIO_T* field, platform::ui::CanvasPoint& origin) const;
    bool GetParameterFieldOrigin(const CData_T* parameter, platform::ui::CanvasPoint& origin) const;
    // The editor's starting text: the current field's signal name, or the current parameter's value
    // with its unit (empty for an empty value).
    std::string GetCurrentFieldText() const;
    // Delete: unbinds the selected fields (with a current field) or resets the selected parameters
    // to their defaults (with a current parameter); captions refreshed and the project marked
    // modified; the selection stays. False, with nothing changed, without a current field.
    bool ClearSelectedFields();
    // The nearest filled slot before the current field in its own list, or null.
    CIO_T* GetPreviousIO() const;
    // The parameter before the current one (symbol parameters: the nearest filled slot before;
    // field parameters: in body order), or null.
    CData_T* GetPreviousParameter() const;
    // F7: the current field gets the previous field's signal name (the current parameter the
    // previous value) with its trailing number incremented. Refused names and values are dropped
    // silently. Always false.
    bool FillFromPrevious();

    // ---- the project file ----

    // Adds the element "Moudle" after the document's current position at the current level and
    // writes the placed state into it: the attributes (type code, comment mark, name, infrared
    // identifier, whether the detail window is shown and, when it is, its place), the sizes of the
    // expandable sections and of every parameter section, the inputs and outputs that are bound or
    // carry parameters with their signal, comment mark and values, and the symbol parameters that
    // are not empty. On return the new "Moudle" is the current element. The model is not changed.
    void SaveToProject(platform::xml::XmlOutput& doc) const;
    // Applies the "Moudle" that is the document's current element to this symbol, freshly made from
    // the definition that "ID" names; on return that element is current again. Grows the
    // expandable sections to their saved sizes (never past MaxCount, never shrinking), binds the
    // signals, comments fields out and restores the values as they were saved. Values and names the
    // checks refuse are left as the definition made them, without a message; an element whose
    // position or section names nothing is skipped. False, with nothing changed, when "IsComment"
    // or "Visible" is not an integer: the caller reports the symbol.
    bool LoadFromProject(platform::xml::XmlDocument& doc);

    // ---- parameter values ----

    // A value typed by the user. A trailing unit the user typed is removed first (the blank before
    // it stays; a unit that is only the tail of a word, "class" with unit "s", stays too); then the
    // text is checked and stored (CData_T::CheckValue). On 0 the symbol's caption is refreshed and
    // the project marked modified. Codes: see ParameterCheckResult; 6 for a null parameter.
    int SetParameterText(CData_T* parameter, const std::string& text);
    // The same for a value read back from a project file: stored as it was saved, without
    // touching a unit, so reopening a project never changes a value.
    int RestoreParameterText(CData_T* parameter, const std::string& text);

    // ---- signals ----

    // Binds the field to the project's signal of that name (found without regard to case), which
    // is made when there is none: hung sorted under "Signal List" and appended to the project's
    // signals. Codes: see ConnectResult. On a new binding the symbol's caption is refreshed and the
    // project marked modified; binding the signal the field already has gives 0 and changes
    // nothing. The first-character rule guards names the user types; a name restored from a
    // project file (`restoring`) may also begin with a byte of 0x80 or above (a name in a
    // multi-byte code page), as it was saved.
    int ConnectSignal(CIO_T* field, const std::string& name, bool restoring = false);

    // ---- inserting and removing fields and values of expandable sections ----

    // Inserts n copies after the current field or parameter, as far as MaxCount allows; the copy
    // made last (right after the current member) is selected and the project marked modified.
    // Nothing happens when nothing fits.
    void InsertFields(int n);
    // Removes n members from the current one towards the end of its group; a group keeps at least
    // one member. The member that takes the current place (or the one before) is selected.
    void RemoveFields(int n);

    // The steps of the two commands; the project loader uses some of them directly.
    // A copy of F right after it, with default values and without signal, with tree entries after
    // F's; with an ActiveType-0 section the field at F's place on the other side gets a copy too
    // (unbound, values kept, no parameter tree entries), a null there gets a null. Pos and Count
    // are left to AfterFieldsInserted.
    CIO_T* InsertFieldCopyAttached(CIO_T* field);
    // The same without tree entries (while a project loads).
    CIO_T* InsertFieldCopy(CIO_T* field);
    // A copy of P with the default value right after P in its list (tree entry after P's when P
    // has one). Indexes are left to AfterParametersInserted.
    CData_T* InsertParameterCopy(CData_T* parameter);
    // Deletes the field (and its ActiveType-0 partner) and erases their entries.
    void RemoveField(CIO_T* field);
    // Deletes the parameter and erases its entry.
    void RemoveParameter(CData_T* parameter);
    // Renumbers after d fields were inserted (negative: removed) behind the field.
    void AfterFieldsInserted(CIO_T* field, int d);
    // Shifts the later parameter sections by d and renumbers the values (a field's own list: d 0).
    void AfterParametersInserted(CData_T* parameter, int d);
    // Shift the sections from the one at position p on by d and renumber their fields.
    void RenumberInputs(int p, int d);
    void RenumberOutputs(int p, int d);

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
    explicit CLogicModule_T(TSymbolOwner* project);

    int StoreParameterText(CData_T* parameter, const std::string& text);

    // Project file steps: grow one section to the count the file saved; restore one input or
    // output from its "IO" element, the document's current element.
    void RestoreFieldSectionCount(CIOSectionDescription_T* section, int savedCount);
    void RestoreParameterSectionCount(CDataDescription_T* description, int savedCount);
    void RestoreField(CIO_T* field, const platform::xml::XmlDocument& doc);
    // The input (output) at the position restores from the current "IO" element; without one the
    // element is kept (TKeptField).
    void RestoreOrKeepField(bool input, int pos, const platform::xml::XmlDocument& doc);

    // Copy constructor steps: the sections of one side with their fields, the parameter sections.
    void CopyFieldSections(const IOSectionDescription_vector& sourceSections, const IO_vector& sourceFields,
                           IOSectionDescription_vector& sections, IO_vector& fields);
    void CopyParameterSections(const CLogicModule_T& source);

    CIO_T* InsertFieldCopyImpl(CIO_T* field, bool attach);
    // Inserts copies of the field into its section (insert command cases 1 and 4).
    void InsertFieldsAfter(CIO_T* field, int n, bool selectParameter);
    // Removes fields of the field's section from it on (remove command cases 1 and 4).
    void RemoveFieldsFrom(CIO_T* field, int n, bool selectParameter);
    void RenumberFields(IO_vector& fields, IOSectionDescription_vector& sections, int p, int d);
    // The kept fields of that side behind position p move by d.
    void MoveKeptFields(bool input, int p, int d);
    // The kept fields let go of their signals: a signal nothing else uses leaves the project, as
    // it does when its last field is unbound.
    void ReleaseKeptFields();
    // Drops a member about to be deleted from the selection and the current references.
    void ForgetField(CIO_T* field);
    void ForgetParameter(CData_T* parameter);

    // Reads the definition file into this freshly made symbol; a failure when it cannot be read
    // or fails the checks (see Create).
    TReadResult LoadDefinition(const std::string& path);
    // The same for the bytes `text` of the definition file `path`.
    TReadResult LoadDefinitionText(const std::string& path, std::string_view text);

    int RowCountOf(const IO_vector& list) const;
    void HangFieldParameters(CIO_T& field);

    std::vector<TKeptField> m_KeptFields;  // in the order the file holds them
};
