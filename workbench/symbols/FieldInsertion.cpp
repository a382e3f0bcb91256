// Inserting fields and parameter values into expandable sections, and renumbering afterwards.

#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/PositionLists.h"
#include "workbench/symbols/SymbolOwner.h"

#include <algorithm>

namespace {

// The field at the same position on the other side when it grows and shrinks together with the
// given field (ActiveType 0); null otherwise.
CIO_T* GrowingPartner(const CIO_T& field, const IO_vector& other)
{
    if (field.Section == nullptr || field.Section->ActiveType != 0) {
        return nullptr;
    }
    return EntryAt(other, field.Pos);
}

void RefreshCaptions(CIO_T& field)
{
    field.GetCaption();
    for (CData_T* parameter : field.Parameters) {
        if (parameter != nullptr) {
            parameter->GetCaption();
        }
    }
}

}  // namespace

// Grows whatever the selection points at. A current field goes first; otherwise the current
// parameter decides: a value without an owner is copied within its section, a value in a growing
// list of a field lengthens that list, and for other values the whole owning field is copied. A
// request beyond the limit is cut down, not refused: with MaxCount 8 and Count 6, asking for 5
// gives 2.
void CLogicModule_T::InsertFields(int n)
{
    if (n <= 0) {
        return;
    }
    if (CurrentIO != nullptr) {
        InsertFieldsAfter(CurrentIO, n, false);
        return;
    }
    CData_T* current = CurrentParameter;
    if (current == nullptr || current->Description == nullptr) {
        return;
    }
    CDataDescription_T& description = *current->Description;
    if (current->Owner == nullptr) {
        // A value of one of the symbol's own parameter sections.
        if (!description.IsActiveParameter || description.MaxCount <= description.Count) {
            return;
        }
        const int k = std::min(description.MaxCount - description.Count, n);
        ClearSelection();
        CData_T* last = nullptr;
        int made = 0;
        // Each copy goes in directly behind current, whose Index stays the same during the loop,
        // so a later copy pushes the earlier ones back. The last one made ends up next to current
        // and becomes the selection.
        for (int i = 0; i < k; ++i) {
            if (CData_T* copy = InsertParameterCopy(current)) {
                last = copy;
                ++made;
            }
        }
        if (made == 0) {
            return;
        }
        SelectParameter(last);
        if (Project != nullptr) {
            Project->SetModified(true);
        }
        // The count is raised here because AfterParametersInserted only moves the StartPos of the
        // sections behind this one and renews the indexes.
        description.Count += made;
        AfterParametersInserted(current, made);
        return;
    }
    if (description.IsActiveParameter) {
        // The field's own parameter list grows.
        const int room = description.MaxCount - static_cast<int>(current->Owner->Parameters.size());
        // The limit is measured against the length of the owner's list, not against
        // description.Count, which this path leaves as it is.
        const int k = std::min(room, n);
        if (k <= 0) {
            return;
        }
        ClearSelection();
        CData_T* last = nullptr;
        for (int i = 0; i < k; ++i) {
            if (CData_T* copy = InsertParameterCopy(current)) {
                last = copy;
            }
        }
        if (last == nullptr) {
            return;
        }
        SelectParameter(last);
        if (Project != nullptr) {
            Project->SetModified(true);
        }
        AfterParametersInserted(current, 0);
        return;
    }
    InsertFieldsAfter(current->Owner, n, true);
}

void CLogicModule_T::InsertFieldsAfter(CIO_T* field, int n, bool selectParameter)
{
    CIOSectionDescription_T* section = field->Section;
    if (section == nullptr || !section->IsActiveIO || section->MaxCount <= section->Count) {
        return;
    }
    int k = std::min(section->MaxCount - section->Count, n);
    // A partner section that grows along is held to its own limit as well.
    const CIO_T* partner = GrowingPartner(*field, field->IsInput() ? Outputs : Inputs);
    // With room for 5 here but for only 2 in the partner's section, k becomes 2, so both sides can
    // take the same number.
    if (partner != nullptr && partner->Section != nullptr && partner->Section->IsActiveIO) {
        k = std::min(k, partner->Section->MaxCount - partner->Section->Count);
    }
    if (k <= 0) {
        return;
    }
    ClearSelection();
    CIO_T* last = nullptr;
    // The field keeps its Pos during the loop, so each copy lands at Pos + 1. Positions behind it
    // are out of date until AfterFieldsInserted has run.
    for (int i = 0; i < k; ++i) {
        last = InsertFieldCopyAttached(field);
    }
    if (selectParameter) {
        SelectParameter(last->Parameters.empty() ? nullptr : last->Parameters.front());
    } else {
        SelectIO(last);
    }
    if (Project != nullptr) {
        Project->SetModified(true);
    }
    // Only the field's own section is counted here; AfterFieldsInserted raises the partner's
    // count.
    section->Count += k;
    AfterFieldsInserted(field, k);
}

CIO_T* CLogicModule_T::InsertFieldCopyAttached(CIO_T* field)
{
    return InsertFieldCopyImpl(field, true);
}

CIO_T* CLogicModule_T::InsertFieldCopy(CIO_T* field)
{
    return InsertFieldCopyImpl(field, false);
}

// Makes one copy behind the field and keeps the two sides aligned by position. Without attach the
// lists change but no tree or inspector entries are made. Counting and renumbering are left to the
// caller.
CIO_T* CLogicModule_T::InsertFieldCopyImpl(CIO_T* field, bool attach)
{
    if (field == nullptr) {
        return nullptr;
    }
    const bool input = field->IsInput();
    IO_vector& own = input ? Inputs : Outputs;
    IO_vector& other = input ? Outputs : Inputs;

    auto* copy = new CIO_T(*field);
    copy->DisconnectSignal();
    // The reset works on the copy's parameters, so copying a CIO_T has to produce CData_T objects
    // of its own; shared ones would lose the source field's values here.
    for (CData_T* parameter : copy->Parameters) {
        if (parameter != nullptr) {
            parameter->ResetToDefault();
        }
    }
    if (attach) {
        // The copy's parameters follow the field's last one, in order.
        const CData_T* lastOfField = field->Parameters.empty() ? nullptr : field->Parameters.back();
        platform::ui::TreeNode* node = lastOfField != nullptr ? lastOfField->TreeNode : nullptr;
        platform::ui::InspectorRow* row = lastOfField != nullptr ? lastOfField->InspectorRow : nullptr;
        for (CData_T* parameter : copy->Parameters) {
            // The anchor moves on only after a successful insertion. For source parameters A1, A2
            // and copies B1, B2, the copy B1 is anchored at A2 and B2 at B1, or again at A2 if B1
            // got no entries.
            if (parameter != nullptr && parameter->InsertIntoTree(node, row)) {
                node = parameter->TreeNode;
                row = parameter->InspectorRow;
            }
        }
        copy->InsertIntoTree(field->TreeNode, field->InspectorRow);
    }
    InsertEntry(own, field->Pos + 1, copy);

    // An empty slot opposite gets another empty slot behind it, whatever the ActiveType, so that
    // later positions still face each other. A real partner is copied only for ActiveType 0;
    // otherwise the other side stays as it is.
    if (HasEntry(other, field->Pos)) {
        CIO_T* partner = other[static_cast<std::size_t>(field->Pos)];
        if (partner == nullptr) {
            InsertEntry(other, field->Pos + 1, static_cast<CIO_T*>(nullptr));
        } else if (field->Section != nullptr && field->Section->ActiveType == 0) {
            // The partner's copy keeps its values; its parameters get no tree entries.
            auto* partnerCopy = new CIO_T(*partner);
            partnerCopy->DisconnectSignal();
            if (attach) {
                partnerCopy->InsertIntoTree(partner->TreeNode, partner->InspectorRow);
            }
            InsertEntry(other, partner->Pos + 1, partnerCopy);
        }
    }
    return copy;
}

CData_T* CLogicModule_T::InsertParameterCopy(CData_T* parameter)
{
    if (parameter == nullptr) {
        return nullptr;
    }
    Paramete_vector& list = parameter->Owner != nullptr ? parameter->Owner->Parameters : Parameters;
    auto* copy = new CData_T(*parameter);
    copy->ResetToDefault();
    copy->InsertIntoTree(parameter->TreeNode, parameter->InspectorRow);
    InsertEntry(list, parameter->Index + 1, copy);
    return copy;
}

// Brings positions and section starts in line after d fields were added, or taken away when d is
// negative, as RemoveFieldsFrom does. The field's Pos must already be right, because both sides
// are renumbered from it.
void CLogicModule_T::AfterFieldsInserted(CIO_T* field, int d)
{
    if (field == nullptr) {
        return;
    }
    const bool input = field->IsInput();
    const int p = field->Pos;
    if (input) {
        RenumberInputs(p, d);
    } else {
        RenumberOutputs(p, d);
    }
    IO_vector& other = input ? Outputs : Inputs;
    if (!HasEntry(other, p)) {
        return;
    }
    CIO_T* partner = other[static_cast<std::size_t>(p)];
    if (partner != nullptr) {
        // The same condition as in InsertFieldCopyImpl: a partner that did not grow along has kept
        // its positions, so its side must not be shifted.
        if (field->Section == nullptr || field->Section->ActiveType != 0) {
            return;
        }
        if (partner->Section != nullptr) {
            partner->Section->Count += d;
        }
    }
    if (input) {
        RenumberOutputs(p, d);
    } else {
        RenumberInputs(p, d);
    }
}

void CLogicModule_T::RenumberInputs(int p, int d)
{
    RenumberFields(Inputs, InputSections, p, d);
    MoveKeptFields(true, p, d);
}

void CLogicModule_T::RenumberOutputs(int p, int d)
{
    RenumberFields(Outputs, OutputSections, p, d);
    MoveKeptFields(false, p, d);
}

// The sections must stand in order of position, since those behind the treated one are all moved
// by d. Starts 0, 3, 7 with two fields added to the first section become 0, 5, 9.
void CLogicModule_T::RenumberFields(IO_vector& fields, IOSectionDescription_vector& sections, int p, int d)
{
    if (!HasEntry(fields, p)) {
        return;
    }
    CIO_T* atP = fields[static_cast<std::size_t>(p)];
    // The first section to treat: that of the field at p, or of the first field behind p.
    const CIO_T* first = atP;
    for (std::size_t q = static_cast<std::size_t>(p) + 1; first == nullptr && q < fields.size(); ++q) {
        first = fields[q];
    }
    if (first == nullptr) {
        return;
    }
    const auto s0 = std::find(sections.begin(), sections.end(), first->Section);
    if (s0 == sections.end()) {
        return;
    }
    // With a field at p, its own section keeps its start and only the later ones move. With an
    // empty slot at p, the section found belongs to a field further back, so its start moves too.
    for (auto it = s0; it != sections.end(); ++it) {
        if (it != s0 || atP == nullptr) {
            (*it)->StartPos += d;
        }
    }
    // Every field from there on takes its index as position.
    for (std::size_t q = static_cast<std::size_t>(std::max(0, std::min(p, (*s0)->StartPos))); q < fields.size(); ++q) {
        if (CIO_T* field = fields[q]) {
            field->Pos = static_cast<int>(q);
            RefreshCaptions(*field);
        }
    }
}

// Takes a remaining parameter of the changed section or list. For a field's list d plays no part,
// as the indexes are simply counted anew from 0; callers pass 0 there.
void CLogicModule_T::AfterParametersInserted(CData_T* parameter, int d)
{
    if (parameter == nullptr) {
        return;
    }
    if (parameter->Owner != nullptr) {
        Paramete_vector& list = parameter->Owner->Parameters;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] != nullptr) {
                list[i]->Index = static_cast<int>(i);
                list[i]->GetCaption();
            }
        }
        return;
    }
    const auto first = std::find(ParameterDescriptions.begin(), ParameterDescriptions.end(), parameter->Description);
    if (first == ParameterDescriptions.end()) {
        return;
    }
    // Adding 3 values to the second of sections starting at 0, 2 and 5 moves only the third, to 8;
    // the values are then renumbered from 2 on.
    for (auto it = first + 1; it != ParameterDescriptions.end(); ++it) {
        (*it)->StartPos += d;
    }
    for (std::size_t q = static_cast<std::size_t>(std::max(0, (*first)->StartPos)); q < Parameters.size(); ++q) {
        if (CData_T* value = Parameters[q]) {
            value->Index = static_cast<int>(q);
            value->GetCaption();
        }
    }
}
