// The designer in the Chinese locale: the property pane's groups, rows and choices come from
// the Chinese string table where it has texts of its own, and the choices still work.

#include "pages/designer/CPropertiesWnd.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "pages/model/PropertySheet.h"

namespace pages::designer::testing {
namespace {

// Checks that the property pane takes its labels and choices from the Chinese strings and that
// choosing one of them still edits the widget. SetUp loads the strings before the pages are
// opened; a test then shows a control in the pane and looks its rows up by label. The string table
// is shared, so TearDown puts the other language back.
class ChineseLocaleTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        AddDesignerStrings(platform::ui::AppStrings(), true);
        OpenFixture();
    }

    void TearDown() override
    {
        DesignerTest::TearDown();
        AddDesignerStrings(platform::ui::AppStrings(), false);
    }

    CPropertiesWnd& Pane() const { return *frame->PropertiesWnd(); }

    // Returns a reference, so a missing row needs an object that outlives the call: the static
    // empty item. The failure is recorded and the test goes on.
    const model::PropertyItem& Item(const std::string& label) const
    {
        const platform::ui::InspectorRow* row = Pane().FindRow(label);
        static const model::PropertyItem none;
        if (row == nullptr || Pane().ItemOf(row) == nullptr) {
            ADD_FAILURE() << "no row " << label;
            return none;
        }
        return *Pane().ItemOf(row);
    }

    testsupport::MessageBoxScript boxes;
};

TEST_F(ChineseLocaleTest, ThePropertyPaneShowsTheChineseNames)
{
    struct Case {
        int control;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {1, {"外观", "事件", "风格", "文本", "文本颜色", "边框"}},
        {0, {"外观", "网格", "边框", "主页设置", "主页", "背景色", "背景图片", "左边页面", "右边页面"}},
    };
    for (const Case& c : cases) {
        frame->ShowProperties(&Control(c.control));
        for (const std::string& label : c.labels) {
            EXPECT_NE(Pane().FindRow(label), nullptr) << label;
        }
        // The English label must be gone, so the Chinese one replaces it and is not added beside
        // it.
        EXPECT_EQ(Pane().FindRow("Appearance"), nullptr);
    }
    frame->ShowProperties(&Control(0));
    EXPECT_EQ(Item("右边页面").description, "鼠标/触屏向左滑动切换的页面");
    EXPECT_EQ(Item("背景图片").choices, (std::vector<std::string>{"清空", "浏览文件..."}));
}

TEST_F(ChineseLocaleTest, TheChineseEmptyChoiceTakesAButtonOutOfItsGroup)
{
    auto& big = dynamic_cast<model::CDFCButton&>(Control(1));
    // The group has to exist before the button is put into it.
    ASSERT_TRUE(model::BtnLock().AddGroup("G"));
    model::BtnLock().AddButton("G", &big);
    frame->ShowProperties(&big);
    // The label stays "LockGroup" while its choices are Chinese, as not all texts are translated.
    const std::vector<std::string>& choices = Item("LockGroup").choices;
    ASSERT_GE(choices.size(), 2u);
    EXPECT_EQ(choices[0], "清空");
    EXPECT_EQ(Item("Normal Image").choices, (std::vector<std::string>{"清空", "浏览文件..."}));
    // The translated word has to be understood as "no group" and not stored as a group's name.
    Pane().Edit(Pane().FindRow("LockGroup"), "清空");
    EXPECT_EQ(big.GetMutualLockGroup(), "");
    // The button's own field and the group register are separate, so both have to be cleared.
    EXPECT_EQ(model::BtnLock().GroupOf(&big), "");
}

}  // namespace
}  // namespace pages::designer::testing
