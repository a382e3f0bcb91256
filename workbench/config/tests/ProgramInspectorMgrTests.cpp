#include "workbench/config/CProgramInspectorMgr.h"

#include "platform/ui/InspectorRows.h"
#include "workbench/symbols/tests/SymbolTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::ui::Inspector;
using platform::ui::InspectorRow;

namespace {

using Strings = std::vector<std::string>;

Strings TopLevel(const Inspector& inspector)
{
    Strings captions;
    for (int i = 0; i < inspector.TopLevelCount(); ++i) {
        captions.push_back(inspector.TopLevel(i)->Caption());
    }
    return captions;
}

TEST(ProgramInspectorMgr, InsertTopRowInsertsBeforeOrAppends)
{
    Inspector inspector;
    CProgramInspectorMgr_T mgr(inspector);
    InspectorRow* signals = mgr.InsertTopRow(nullptr, "Signal List");
    InspectorRow* logic = mgr.InsertTopRow(signals, "Logic");
    mgr.InsertTopRow(logic, "NetWork Modules");
    mgr.InsertTopRow(nullptr, "Last");
    EXPECT_EQ(TopLevel(inspector), (Strings{"NetWork Modules", "Logic", "Signal List", "Last"}));
    for (int i = 0; i < inspector.TopLevelCount(); ++i) {
        EXPECT_TRUE(inspector.TopLevel(i)->IsCategory());
    }
}

TEST(ProgramInspectorMgr, CategoryGroupAndValueRows)
{
    Inspector inspector;
    CProgramInspectorMgr_T mgr(inspector);
    InspectorRow* parent = mgr.InsertTopRow(nullptr, "Logic");
    InspectorRow* category = mgr.AddCategoryRow(parent, "Inputs");
    InspectorRow* group = mgr.AddGroupRow(parent, "New Sub Group");
    InspectorRow* value = mgr.AddValueRow(category, "In1", "");
    InspectorRow* filled = mgr.AddValueRow(category, "In2", "sig");
    EXPECT_TRUE(category->IsCategory());
    EXPECT_TRUE(group->IsCategory());
    EXPECT_EQ(group->Parent(), parent);
    EXPECT_EQ(group->Index(), 1);
    EXPECT_FALSE(value->IsCategory());
    EXPECT_EQ(value->Value(), "");
    EXPECT_EQ(filled->Caption(), "In2");
    EXPECT_EQ(filled->Value(), "sig");
    EXPECT_EQ(filled->Parent(), category);
}

TEST(ProgramInspectorMgr, ValueRowAfterAGivenRow)
{
    Inspector inspector;
    CProgramInspectorMgr_T mgr(inspector);
    InspectorRow* parent = mgr.InsertTopRow(nullptr, "Inputs");
    InspectorRow* a = mgr.AddValueRow(parent, "a", "");
    InspectorRow* c = mgr.AddValueRow(parent, "c", "");
    InspectorRow* b = mgr.InsertValueRowAfter(a, "b", "v");
    InspectorRow* d = mgr.InsertValueRowAfter(c, "d", "");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(d, nullptr);
    Strings captions;
    for (int i = 0; i < parent->Count(); ++i) {
        captions.push_back(parent->Child(i)->Caption());
    }
    EXPECT_EQ(captions, (Strings{"a", "b", "c", "d"}));
    EXPECT_EQ(b->Value(), "v");
    EXPECT_FALSE(b->IsCategory());
    EXPECT_EQ(mgr.InsertValueRowAfter(nullptr, "x", ""), nullptr);
}

// The numbered rows count for the whole run, across projects.
class NumberedRowTest : public symboltest::SymbolTest {};

TEST_F(NumberedRowTest, NumbersGoOnAfterAProjectSwitch)
{
    InspectorRow* first = ProgramInspector().RowAt(0);
    ASSERT_EQ(first, Form().dxInspectorProViewRow1);
    Strings captions;
    for (int i = 0; i < 3; ++i) {
        InspectorRow* row = g_pProgramInspectorMgr->AddNumberedRow();
        EXPECT_EQ(row->Parent(), first);
        EXPECT_TRUE(row->IsCategory());
        captions.push_back(row->Caption());
    }
    EXPECT_EQ(captions, (Strings{"0", "1", "2"}));

    // Close the project (its rows go) and open another.
    first->Child(0)->Delete();
    project.reset();
    project = std::make_unique<CProject_T>();
    g_pProject = project.get();
    EXPECT_EQ(g_pProgramInspectorMgr->AddNumberedRow()->Caption(), "3");
}

TEST(ProgramInspectorMgr, NumberedRowInAnEmptyInspectorGoesToTheTopLevel)
{
    Inspector inspector;
    CProgramInspectorMgr_T mgr(inspector);
    InspectorRow* row = mgr.AddNumberedRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Parent(), nullptr);
    EXPECT_EQ(row->Caption(), "0");
    EXPECT_EQ(mgr.AddNumberedRow()->Parent(), row);
}

}  // namespace
