#include "workbench/config/CProgramInspectorMgr.h"

#include "platform/ui/InspectorRows.h"

CProgramInspectorMgr_T* g_pProgramInspectorMgr = nullptr;

CProgramInspectorMgr_T::CProgramInspectorMgr_T(platform::ui::Inspector& inspector) : m_Inspector(inspector) {}

platform::ui::InspectorRow* CProgramInspectorMgr_T::AddNumberedRow()
{
    platform::ui::InspectorRow* row = m_Inspector.AddRow(m_Inspector.RowAt(0), std::to_string(m_RowCounter));
    if (row != nullptr) {
        row->SetCategory(true);
    }
    ++m_RowCounter;
    return row;
}

platform::ui::InspectorRow* CProgramInspectorMgr_T::AddCategoryRow(platform::ui::InspectorRow* parent,
                                                                   const std::string& caption)
{
    platform::ui::InspectorRow* row = m_Inspector.AddRow(parent, caption);
    if (row != nullptr) {
        row->SetCategory(true);
    }
    return row;
}

platform::ui::InspectorRow* CProgramInspectorMgr_T::AddGroupRow(platform::ui::InspectorRow* parent,
                                                                const std::string& caption)
{
    return AddCategoryRow(parent, caption);
}

platform::ui::InspectorRow* CProgramInspectorMgr_T::AddValueRow(platform::ui::InspectorRow* parent,
                                                                const std::string& caption, const std::string& value)
{
    platform::ui::InspectorRow* row = m_Inspector.AddRow(parent, caption);
    if (row != nullptr) {
        row->SetValue(value);
    }
    return row;
}

platform::ui::InspectorRow* CProgramInspectorMgr_T::InsertTopRow(platform::ui::InspectorRow* before,
                                                                 const std::string& caption)
{
    platform::ui::InspectorRow* row = m_Inspector.InsertTopRow(before, caption);
    if (row != nullptr) {
        row->SetCategory(true);
    }
    return row;
}

platform::ui::InspectorRow* CProgramInspectorMgr_T::InsertValueRowAfter(platform::ui::InspectorRow* row,
                                                                        const std::string& caption,
                                                                        const std::string& value)
{
    if (row == nullptr) {
        return nullptr;
    }
    platform::ui::InspectorRow* next = row->NextSibling();
    platform::ui::InspectorRow* added =
        next != nullptr ? m_Inspector.InsertTopRow(next, caption) : m_Inspector.AddRow(row->Parent(), caption);
    if (added != nullptr) {
        added->SetValue(value);
    }
    return added;
}
