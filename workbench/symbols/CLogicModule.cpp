/*
 * Builds a logic symbol from its definition, hangs it into the program tree and the inspector,
 * composes its caption, opens its detail window, counts that window's rows and finally tears
 * everything down. Creation hands out a symbol only after its definition was read; AttachToTree
 * then makes the headings, fields and parameters and ends with the caption. Caption, name, comment
 * flag and window changes all go through GetTreeCaption, which rewrites the node, row and window
 * together. Row counts depend on the owner device, the type code and the window's display mode, so
 * they can change while the field lists stay the same.
 */
#include "workbench/symbols/CLogicModule.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/ProgramNodes.h"
#include "workbench/symbols/QuendralStrings.h"
#include "workbench/symbols/SymbolOwner.h"
#include "workbench/symbols/SymbolViews.h"
#include "workbench/symbols/TreeHangIn.h"

#include <algorithm>
#include <utility>

namespace {

// A child node of a symbol node ("Inputs", "Outputs", "Parameters"): image 0, selected image 1.
platform::ui::TreeNode* NewHeadingNode(platform::ui::TreeNode* parent, int stringNumber)
{
    // A missing parent or missing main window views gives null, which the callers store as the
    // heading. Node and row are made separately, so one can be null while the other exists.
    if (parent == nullptr || SymbolViews() == nullptr) {
        return nullptr;
    }
    platform::ui::TreeNode* node = SymbolViews()->AddNode(parent, platform::ui::AppStrings().Get(stringNumber));
    if (node != nullptr) {
        node->SetImageIndex(0);
        node->SetSelectedIndex(1);
    }
    return node;
}

// The matching category row; none under a null parent row.
platform::ui::InspectorRow* NewHeadingRow(platform::ui::InspectorRow* parent, int stringNumber)
{
    if (parent == nullptr || SymbolViews() == nullptr) {
        return nullptr;
    }
    return SymbolViews()->AddCategoryRow(parent, platform::ui::AppStrings().Get(stringNumber));
}

// Removes one occurrence, wherever it stands in the text; text without the piece stays unchanged.
void EraseFirst(std::string& text, const std::string& piece)
{
    const std::size_t at = text.find(piece);
    if (at != std::string::npos) {
        text.erase(at, piece.size());
    }
}

// For owning lists only. Null entries are harmless, since deleting a null pointer does nothing.
template <class T>
void DeleteAll(std::vector<T*>& list)
{
    for (T* item : list) {
        delete item;
    }
    list.clear();
}

// The symbol when `read` (its definition's read) succeeded; `result`, when given, takes `read`.
std::unique_ptr<CLogicModule_T> Made(std::unique_ptr<CLogicModule_T> symbol, TReadResult read, TReadResult* result)
{
    // The outcome is taken before the move below, because the moved-from read can no longer be
    // relied on.
    const bool ok = read.Ok();
    if (result != nullptr) {
        *result = std::move(read);
    }
    // Returning null lets the unique_ptr destroy the partly read symbol, whose destructor frees
    // what the read had already added.
    if (!ok) {
        return nullptr;
    }
    return symbol;
}

}  // namespace

std::unique_ptr<CLogicModule_T> CLogicModule_T::Create(TSymbolOwner* project, const std::string& path,
                                                       TReadResult* result)
{
    // The constructor is private, so std::make_unique cannot reach it and the new object is
    // wrapped directly.
    std::unique_ptr<CLogicModule_T> symbol(new CLogicModule_T(project));
    TReadResult read = symbol->LoadDefinition(path);
    return Made(std::move(symbol), std::move(read), result);
}

std::unique_ptr<CLogicModule_T> CLogicModule_T::CreateFromText(TSymbolOwner* project, const std::string& path,
                                                               std::string_view text, TReadResult* result)
{
    std::unique_ptr<CLogicModule_T> symbol(new CLogicModule_T(project));
    TReadResult read = symbol->LoadDefinitionText(path, text);
    return Made(std::move(symbol), std::move(read), result);
}

CLogicModule_T::CLogicModule_T(TSymbolOwner* project) : Project(project) {}

CLogicModule_T::~CLogicModule_T()
{
    // The window goes first, while the fields it displays still exist. It leaves the main window's
    // list before it is freed, so that the list does not keep a dead pointer.
    if (DetailForm != nullptr) {
        if (SymbolViews() != nullptr) {
            SymbolViews()->RemoveDetailForm(DetailForm.get());
        }
        DetailForm->Close();
        DetailForm.reset();
    }
    // These lists and pointers only refer to members owned by the lists below, so they are dropped
    // without deleting.
    SelectedIOs.clear();
    SelectedParameters.clear();
    OwnerDevice = nullptr;
    CurrentIO = nullptr;
    CurrentParameter = nullptr;

    ReleaseKeptFields();
    // Fields point to their sections and parameters to their descriptions, so the users are
    // deleted before what they refer to.
    DeleteAll(Inputs);
    DeleteAll(Outputs);
    DeleteAll(InputSections);
    DeleteAll(OutputSections);
    DeleteAll(Parameters);
    DeleteAll(ParameterDescriptions);

    DeleteNodeAndRow(TreeNode, InspectorRow);
    // The headings are children of the node and row just deleted; they are only set to null, as
    // deleting them again would free them twice.
    InputsNode = OutputsNode = ParametersNode = nullptr;
    InputsRow = OutputsRow = ParametersRow = nullptr;
}

// ---- tree hang-in and captions ----

void CLogicModule_T::HangFieldParameters(CIO_T& field)
{
    // The heading is made on demand: a symbol without parameters of its own still needs it once a
    // field has some. Later fields find the node set and share it.
    if (ParametersNode == nullptr) {
        ParametersNode = NewHeadingNode(TreeNode, kStrParameters);
        ParametersRow = NewHeadingRow(InspectorRow, kStrParameters);
    }
    for (CData_T* parameter : field.Parameters) {
        if (parameter != nullptr) {
            platform::ui::InspectorRow* row = NewValueRowUnder(ParametersRow);
            parameter->SetTreeNode(NewNodeUnder(ParametersNode), row);
        }
    }
}

void CLogicModule_T::AttachToTree(platform::ui::TreeNode* node, platform::ui::InspectorRow* row)
{
    if (node == nullptr) {
        return;
    }
    TreeNode = node;
    InspectorRow = row;
    node->SetImageIndex(ImageID);
    node->SetSelectedIndex(ImageID);
    // The node leads back to the symbol through this pointer, which stays valid because the
    // destructor deletes the node.
    node->SetData(this);

    InputsNode = NewHeadingNode(node, kStrInputs);
    InputsRow = NewHeadingRow(row, kStrInputs);
    OutputsNode = NewHeadingNode(node, kStrOutputs);
    OutputsRow = NewHeadingRow(row, kStrOutputs);

    // Cleared first because HangFieldParameters takes a null node as the sign that the heading is
    // still to be made.
    ParametersNode = nullptr;
    ParametersRow = nullptr;
    if (!Parameters.empty()) {
        ParametersNode = NewHeadingNode(node, kStrParameters);
        ParametersRow = NewHeadingRow(row, kStrParameters);
    }

    for (CIO_T* field : Inputs) {
        if (field != nullptr) {
            platform::ui::InspectorRow* fieldRow = NewValueRowUnder(InputsRow);
            field->SetTreeNode(NewNodeUnder(InputsNode), fieldRow);
        }
    }
    for (CIO_T* field : Outputs) {
        if (field != nullptr) {
            platform::ui::InspectorRow* fieldRow = NewValueRowUnder(OutputsRow);
            field->SetTreeNode(NewNodeUnder(OutputsNode), fieldRow);
        }
    }

    // Field parameters in position order; where input and output of one position both carry
    // parameters, the input's are shown.
    const int count = GetMaxIOCount();
    for (int i = 0; i < count; ++i) {
        // The lists may differ in length. With 2 inputs and 4 outputs, positions 2 and 3 have a
        // null input and only the output is looked at.
        CIO_T* input = i < static_cast<int>(Inputs.size()) ? Inputs[static_cast<std::size_t>(i)] : nullptr;
        CIO_T* output = i < static_cast<int>(Outputs.size()) ? Outputs[static_cast<std::size_t>(i)] : nullptr;
        if (input != nullptr && !input->Parameters.empty()) {
            HangFieldParameters(*input);
        } else if (output != nullptr && !output->Parameters.empty()) {
            HangFieldParameters(*output);
        }
    }

    // The symbol's own parameters follow the field parameters under the same heading.
    for (CData_T* parameter : Parameters) {
        if (parameter != nullptr) {
            platform::ui::InspectorRow* parameterRow = NewValueRowUnder(ParametersRow);
            parameter->SetTreeNode(NewNodeUnder(ParametersNode), parameterRow);
        }
    }

    GetTreeCaption();
    // Inside a load the program is renumbered once, when the load ends.
    if (SymbolViews() != nullptr && !SymbolViews()->DeferRenumbering(node->Index())) {
        SymbolViews()->RenumberProgramItems(node->Index());
    }
}

// Safe to call repeatedly, since a device symbol's old suffix is cut before the new one is added.
// With Caption "Out", Name "Pump" and the comment flag set, the node text "//Relay : Out : Lamp"
// is stripped to "Relay" and becomes "//Relay : Out : Pump".
std::string CLogicModule_T::GetTreeCaption()
{
    std::string caption;
    if (OwnerDevice != nullptr && TreeNode != nullptr) {
        // The device wrote the part before the first " : "; the symbol owns what follows.
        caption = TreeNode->Caption();
        EraseFirst(caption, "*!* ");
        EraseFirst(caption, "//");
        const std::size_t cut = caption.find(" : ");
        if (cut != std::string::npos) {
            caption.erase(cut);
        }
    } else {
        // A device symbol without a tree node also comes here, as there is no text to take the
        // device's part from.
        caption = GetNodeNumber(TreeNode);
    }
    caption += " : " + Caption;
    if (!Name.empty()) {
        caption += " : " + Name;
    }
    if (OwnerDevice == nullptr && !HasCompleteIO()) {
        caption = "*!* " + caption;
    }
    if (IsComment) {
        caption = "//" + caption;
    }
    if (TreeNode != nullptr) {
        TreeNode->SetCaption(caption);
        if (InspectorRow != nullptr) {
            InspectorRow->SetCaption(caption);
        }
    }
    if (DetailForm != nullptr) {
        DetailForm->SetCaption(caption);
    }
    return caption;
}

void CLogicModule_T::SetName(const std::string& name)
{
    Name = name;
    GetTreeCaption();
    if (Project != nullptr) {
        Project->SetModified(true);
    }
}

void CLogicModule_T::SetCommentOut(bool comment)
{
    // An unchanged flag must not mark the project as modified.
    if (comment == IsComment) {
        return;
    }
    IsComment = comment;
    if (Project != nullptr) {
        Project->SetModified(true);
    }
    GetTreeCaption();
}

bool CLogicModule_T::HasCompleteIO() const
{
    // One complete field is enough. Null positions count as incomplete, so a symbol with only null
    // entries is incomplete too.
    const auto complete = [](const CIO_T* field) { return field != nullptr && field->IsComplete(); };
    return std::any_of(Inputs.begin(), Inputs.end(), complete) || std::any_of(Outputs.begin(), Outputs.end(), complete);
}

// ---- detail window ----

bool CLogicModule_T::IsPagedDeviceType(int typeCode)
{
    // The type code alone does not decide: the callers here also require an owner device, so a
    // program symbol with one of these codes gets the plain window and unpaged counts.
    switch (typeCode) {
        case 24:
        case 25:
        case 54:
        case 55:
        case 57:
        case 58:
            return true;
        default:
            return false;
    }
}

bool CLogicModule_T::CreateDetailForm()
{
    if (DetailForm != nullptr) {
        return true;
    }
    if (SymbolViews() == nullptr) {
        return false;
    }
    const bool paged = OwnerDevice != nullptr && IsPagedDeviceType(ID);
    DetailForm = SymbolViews()->CreateDetailForm(*this, paged ? TDetailFormKind::Paged : TDetailFormKind::Plain);
    if (DetailForm == nullptr) {
        return false;
    }
    if (paged && ID == 24) {
        DetailForm->HideToolButton(3);
    }
    return true;
}

void CLogicModule_T::ShowDetailForm()
{
    // Only a newly made window is placed and marks the project modified, since the saved project
    // records whether the window is shown and where. An existing window keeps its place.
    if (DetailForm == nullptr) {
        if (CreateDetailForm()) {
            DetailForm->MoveTo(0, 0);
            if (Project != nullptr) {
                Project->SetModified(true);
            }
        }
    } else {
        DetailForm->RestoreNormal();
    }
    GetTreeCaption();
    // Creation may have failed; the caption is then still refreshed, but there is nothing to show.
    if (DetailForm != nullptr) {
        DetailForm->Show();
    }
}

int CLogicModule_T::DetailDisplayMode() const
{
    return DetailForm != nullptr ? DetailForm->DisplayMode() : 0;
}

// ---- detail rows ----

int CLogicModule_T::GetMaxIOCount() const
{
    return static_cast<int>(std::max(Inputs.size(), Outputs.size()));
}

// Paged counting relies on the list order digital, analog, serial. For one-row fields digital,
// digital, null, analog, serial, mode 0 gives 3 (two digital and the null), mode 1 gives 2 (the
// null and the analog) and mode 2 gives 2 (the null and the serial).
int CLogicModule_T::RowCountOf(const IO_vector& list) const
{
    int total = 0;
    if (OwnerDevice == nullptr || !IsPagedDeviceType(ID)) {
        for (const CIO_T* field : list) {
            total += field != nullptr ? field->GetRowCount() : 1;
        }
        return total;
    }
    // The paged window shows one kind of field per page: digital (mode 0), analog and the rest
    // before serial (mode 1), everything but digital and analog (mode 2).
    const int mode = DetailDisplayMode();
    // An unknown mode shows no page, so not even null entries are counted.
    if (mode < 0 || mode > 2) {
        return 0;
    }
    for (const CIO_T* field : list) {
        // A null position takes one row in each mode, as long as the loop has not stopped before
        // it.
        if (field == nullptr) {
            total += 1;
            continue;
        }
        // A field without a section is treated as digital.
        const int type = field->Section != nullptr ? field->Section->SignalType : SignalDigital;
        if (mode == 0) {
            if (type != SignalDigital) {
                // Stops instead of skipping: a digital field behind the first other one is not
                // counted.
                return total;
            }
            total += field->GetRowCount();
        } else if (mode == 1) {
            if (type == SignalDigital) {
                continue;
            }
            if (type == SignalSerial) {
                return total;
            }
            total += field->GetRowCount();
        } else {
            if (type == SignalDigital || type == SignalAnalog) {
                continue;
            }
            total += field->GetRowCount();
        }
    }
    return total;
}

int CLogicModule_T::GetInputRowCount() const
{
    return RowCountOf(Inputs);
}

int CLogicModule_T::GetOutputRowCount() const
{
    return RowCountOf(Outputs);
}

// Inputs and outputs normally share rows, so the longer side decides; in the stacked case they add
// up. If the first input has 4 parameters, the second takes 1 row and there are 3 outputs,
// stacking gives 5 + 3 = 8 rows, side by side max(5, 3) = 5.
int CLogicModule_T::GetDetailRowCount() const
{
    const CIO_T* first = Inputs.empty() ? nullptr : Inputs.front();
    // Each pointer is tested before it is followed; if any link is missing, the side-by-side count
    // applies.
    if (first != nullptr && !first->Parameters.empty() && first->Section != nullptr && first->Section->IsActiveIO &&
        first->Parameters.front() != nullptr && first->Parameters.front()->Description != nullptr &&
        first->Parameters.front()->Description->IsActiveParameter) {
        // The first input's growing parameter list fills the middle column: outputs go below.
        const auto outputs = std::count_if(Outputs.begin(), Outputs.end(), [](const CIO_T* f) { return f != nullptr; });
        return GetInputRowCount() + static_cast<int>(outputs);
    }
    return std::max(GetInputRowCount(), GetOutputRowCount());
}

void CLogicModule_T::CountInputsByType(int& mode, std::uint16_t& digital, std::uint16_t& analog) const
{
    mode = DetailDisplayMode();
    for (const CIO_T* field : Inputs) {
        // Unlike in RowCountOf, a field without a section is left out here instead of passing as
        // digital.
        if (field == nullptr || field->Section == nullptr) {
            continue;
        }
        if (field->Section->SignalType == SignalDigital) {
            ++digital;
        } else if (field->Section->SignalType == SignalAnalog) {
            // Inputs of other signal types, such as serial, change neither counter.
            ++analog;
        }
    }
}
