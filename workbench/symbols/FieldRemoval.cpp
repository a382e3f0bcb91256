// Removing fields and parameter values from expandable sections.

#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/PositionLists.h"
#include "workbench/symbols/QuendralMessages.h"
#include "workbench/symbols/QuendralStrings.h"
#include "workbench/symbols/SymbolOwner.h"

#include <algorithm>

namespace {

// How many members a removal of n from position i takes out of a group of c members starting at s,
// and the position t of the member that is current afterwards. The group never loses its last
// member; count is 0 when nothing can go.
struct RemovalPlan {
    int count = 0;
    int current = 0;
};

// Take a group at positions 4, 5, 6 (s = 4, c = 3). From i = 5 with n = 5, a is 2, so 5 and 6 go
// and 4 becomes current. With n = 1 only 5 goes, and the former 6, now at 5, is current. From i =
// 4 with n = 5, n is cut to 3 and then to 2, so the last member survives and moves to 4.
RemovalPlan PlanRemoval(int i, int s, int c, int n)
{
    RemovalPlan plan;
    if (i < s || i >= s + c) {
        return plan;
    }
    const int a = c - (i - s);  // members from i to the end of the group
    int t = i;
    if (n > a) {
        n = a;
        if (i == s) {
            n -= 1;
        } else {
            t = i - 1;
        }
    } else if (n == a && i > s) {
        t = i - 1;
    }
    // Catches a request for exactly the whole group from its first member, which the branches
    // above let through: 3 of 3 becomes 2.
    if (n >= c) {
        n = c - 1;
    }
    plan.count = std::max(n, 0);
    plan.current = t;
    return plan;
}

}  // namespace

void CLogicModule_T::RemoveFields(int n)
{
    if (n < 1) {
        return;
    }
    if (CurrentIO != nullptr) {
        RemoveFieldsFrom(CurrentIO, n, false);
        return;
    }
    CData_T* current = CurrentParameter;
    if (current == nullptr || current->Description == nullptr) {
        return;
    }
    CDataDescription_T& description = *current->Description;
    if (current->Owner == nullptr) {
        // Values of one of the symbol's own parameter sections.
        if (!description.IsActiveParameter) {
            return;
        }
        const int i = current->Index;  // the current value goes with the others
        const RemovalPlan plan = PlanRemoval(i, description.StartPos, description.Count, n);
        if (plan.count <= 0) {
            return;
        }
        ClearParameterSelection();
        // Going down matters because RemoveParameter finds these values by their Index, which
        // still matches the list for the lower ones. The last round deletes current itself, so
        // only i and description may be used afterwards.
        for (int q = i + plan.count - 1; q >= i; --q) {
            RemoveParameter(EntryAt(Parameters, q));
        }
        description.Count -= plan.count;
        CData_T* now = EntryAt(Parameters, plan.current);
        if (now != nullptr) {
            SelectParameter(now);
            now->Index = plan.current;
            // The value now current lies in the same section, so the negative shift moves the
            // sections behind it back by the number removed.
            AfterParametersInserted(now, -plan.count);
        }
        if (Project != nullptr) {
            Project->SetModified(true);
        }
        return;
    }
    CIO_T* field = current->Owner;
    if (!description.IsActiveParameter) {
        RemoveFieldsFrom(field, n, true);
        return;
    }
    // The field's own parameter list shrinks.
    if (current->Index == 0 && field->Section != nullptr && field->Section->IsActiveIO) {
        // This comes before any planning, so while the first parameter of such a field is current,
        // nothing is removed even from a long list.
        ShowQuendralWarning(kStrOnlyInputParameter);
        return;
    }
    const int i = current->Index;
    // The whole list counts as one group starting at 0, so at least one parameter stays.
    const RemovalPlan plan = PlanRemoval(i, 0, static_cast<int>(field->Parameters.size()), n);
    if (plan.count <= 0) {
        return;
    }
    ClearParameterSelection();
    for (int q = i + plan.count - 1; q >= i; --q) {
        RemoveParameter(EntryAt(field->Parameters, q));
    }
    CData_T* now = EntryAt(field->Parameters, plan.current);
    SelectParameter(now);
    if (now != nullptr) {
        AfterParametersInserted(now, 0);
    }
    if (Project != nullptr) {
        Project->SetModified(true);
    }
}

void CLogicModule_T::RemoveFieldsFrom(CIO_T* field, int n, bool selectParameter)
{
    CIOSectionDescription_T* section = field->Section;
    if (section == nullptr || !section->IsActiveIO || section->Count <= 1) {
        return;
    }
    // Kept in a local because the loop below ends by deleting the field itself.
    const int i = field->Pos;
    const RemovalPlan plan = PlanRemoval(i, section->StartPos, section->Count, n);
    if (plan.count <= 0) {
        return;
    }
    // Selections are dropped while the selected objects still exist; the new selection is made
    // only after the deletions.
    if (selectParameter) {
        ClearParameterSelection();
    }
    ClearIOSelection();
    IO_vector& fields = section->IsInput ? Inputs : Outputs;
    // From the highest position down, so the lower positions stay where they are.
    for (int q = i + plan.count - 1; q >= i; --q) {
        RemoveField(EntryAt(fields, q));
    }
    section->Count -= plan.count;
    CIO_T* now = EntryAt(fields, plan.current);
    if (now != nullptr) {
        if (selectParameter) {
            SelectParameter(now->Parameters.empty() ? nullptr : now->Parameters.front());
        } else {
            SelectIO(now);
        }
        // AfterFieldsInserted reads the position from the field, so it has to be set first. After
        // removing two fields at position 5, the field now there still carries 7.
        now->Pos = plan.current;
        AfterFieldsInserted(now, -plan.count);
    }
    if (Project != nullptr) {
        Project->SetModified(true);
    }
}

// Deletes the field and takes its slot out of the other side as well when that slot is empty or
// its partner goes along (ActiveType 0). Section counts and the positions of the remaining fields
// are left to the caller.
void CLogicModule_T::RemoveField(CIO_T* field)
{
    if (field == nullptr) {
        return;
    }
    const bool input = field->IsInput();
    IO_vector& own = input ? Inputs : Outputs;
    IO_vector& other = input ? Outputs : Inputs;
    const int p = field->Pos;
    if (HasEntry(other, p)) {
        CIO_T* partner = other[static_cast<std::size_t>(p)];
        if (partner == nullptr) {
            EraseEntry(other, p);
        } else if (field->Section != nullptr && field->Section->ActiveType == 0) {
            ForgetField(partner);
            EraseEntry(other, p);
            delete partner;
        }
    }
    ForgetField(field);
    // Erasing by position is right only while Pos matches the list; otherwise the field is looked
    // up by its pointer.
    if (EntryAt(own, p) == field) {
        EraseEntry(own, p);
    } else {
        EraseMember(own, field);
    }
    delete field;
}

// A value without an owner is found by Index, so that must match the list at the time of the call.
// A field's parameter is found by pointer, which works with a stale Index too. Either way the
// object is forgotten, unlisted and then deleted.
void CLogicModule_T::RemoveParameter(CData_T* parameter)
{
    if (parameter == nullptr) {
        return;
    }
    if (parameter->Owner == nullptr) {
        const int index = parameter->Index;
        if (!HasEntry(Parameters, index)) {
            return;
        }
        CData_T* value = Parameters[static_cast<std::size_t>(index)];
        ForgetParameter(value);
        EraseEntry(Parameters, index);
        delete value;
        return;
    }
    Paramete_vector& list = parameter->Owner->Parameters;
    const auto it = std::find(list.begin(), list.end(), parameter);
    if (it == list.end()) {
        return;
    }
    ForgetParameter(parameter);
    list.erase(it);
    delete parameter;
}
