// The demo project in the program inspector's view: opening it in one batch shows the same rows,
// captions, values, headings and expansion as building it step by step did, and the view hears of
// the whole open as one reset.

#include "data/tests/DemoProject.h"
#include "data/tests/ShippedDataFixture.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/InspectorViewDelegate.h"
#include "platform/ui/InspectorViewModel.h"
#include "workbench/config/CProject.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct ShownRow {
    int depth;
    std::string caption;
    std::string value;
    bool spanned;
    bool expanded;
    friend bool operator==(const ShownRow&, const ShownRow&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ShownRow& row)
    {
        return out << row.depth << " '" << row.caption << "' = '" << row.value << "'" << (row.spanned ? " spanned" : "")
                   << (row.expanded ? " expanded" : "");
    }
};

// A heading's value cell draws over the whole row, from the caption cell's left edge on.
bool Spanned(const platform::ui::InspectorView& view, const QModelIndex& caption)
{
    const auto* delegate = dynamic_cast<const platform::ui::InspectorViewDelegate*>(view.itemDelegate());
    const QModelIndex value = caption.siblingAtColumn(platform::ui::InspectorViewModel::ValueColumn);
    QStyleOptionViewItem option;
    option.widget = &view;
    option.rect = view.visualRect(value);
    const QRect drawn = delegate->HeadingRect(option, value);
    // A value cell draws from its own left edge; a heading's from where the caption begins.
    return drawn.left() == view.visualRect(caption).left() && drawn.left() != option.rect.left() &&
           drawn.right() == option.rect.right();
}

// Every row the view shows, top to bottom, as the user sees it.
std::vector<ShownRow> Shown(const platform::ui::InspectorView& view)
{
    std::vector<ShownRow> rows;
    const platform::ui::InspectorViewModel& model = view.Model();
    for (QModelIndex index = model.index(0, 0); index.isValid(); index = view.indexBelow(index)) {
        if (view.isRowHidden(index.row(), index.parent())) {
            continue;
        }
        int depth = 0;
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) {
            ++depth;
        }
        const QModelIndex value = index.siblingAtColumn(platform::ui::InspectorViewModel::ValueColumn);
        rows.push_back({depth, model.data(index).toString().toStdString(), model.data(value).toString().toStdString(),
                        Spanned(view, index), view.isExpanded(index)});
        const platform::ui::InspectorRow* row = view.RowAt(index);
        EXPECT_EQ(rows.back().spanned, row->IsCategory()) << rows.back();
    }
    return rows;
}

class DemoInspectorView : public datatest::ShippedDataTest {
protected:
    // What a view made now over the program inspector shows: it reads the rows as they are.
    std::vector<ShownRow> ShownByAFreshView()
    {
        platform::ui::InspectorView fresh(Form().dxInspectorProView);
        fresh.resize(600, 800);
        return Shown(fresh);
    }

    static void ExpectSameRows(const std::vector<ShownRow>& shown, const std::vector<ShownRow>& expected)
    {
        EXPECT_EQ(shown.size(), expected.size());
        for (size_t i = 0; i < shown.size() && i < expected.size(); ++i) {
            if (shown[i] != expected[i]) {
                ADD_FAILURE() << "row " << i << " shows " << shown[i] << " instead of " << expected[i];
                return;
            }
        }
    }
};

TEST_F(DemoInspectorView, AViewFollowingTheOpenInOneResetShowsTheRowsOfTheProject)
{
    // A view that followed the demo being built step by step shows what a fresh view shows.
    platform::ui::InspectorView view(Form().dxInspectorProView);
    view.resize(600, 800);
    const std::string bytes = datatest::BuildDemoProject();
    ASSERT_FALSE(bytes.empty());
    const std::vector<ShownRow> built = Shown(view);
    ASSERT_GT(built.size(), 500u);
    ExpectSameRows(built, ShownByAFreshView());

    // Opening it from its file reaches the view as one reset, after which it shows the opened
    // project's rows in order, headings spanned and rows with children expanded.
    const std::string path = folder.WriteFile("Projects/Again.QVZ", bytes);
    g_pProject->SetModified(false);
    int resets = 0;
    int insertsOrRemovals = 0;
    QObject::connect(&view.Model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&view.Model(), &QAbstractItemModel::rowsInserted, [&] { ++insertsOrRemovals; });
    QObject::connect(&view.Model(), &QAbstractItemModel::rowsRemoved, [&] { ++insertsOrRemovals; });
    ASSERT_TRUE(g_pProMgr->OpenProject(path));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(insertsOrRemovals, 0);
    const std::vector<ShownRow> opened = Shown(view);
    EXPECT_EQ(opened.size(), built.size());
    ExpectSameRows(opened, ShownByAFreshView());
    EXPECT_TRUE(boxes.Calls().empty());
}

}  // namespace
