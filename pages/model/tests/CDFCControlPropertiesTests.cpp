/*
 * Checks the rows that a control offers to a property sheet and what an edited row does to the
 * control. Data runs both ways: the fill functions write rows, each with a number, and
 * OnPropertyChanged takes such a number with the typed text back into the control. The fixture
 * puts one control on an 800 x 480 page through a view, so clamping, undo points and refreshes of
 * the shell can be counted. Tests that build a control of their own, without a view, cover the
 * paths where there is no page to clamp to.
 */
#include "pages/model/CDFCControl.h"
#include "pages/model/XmlValueForms.h"

#include "PageModelFixture.h"
#include "RecordingPropertySheet.h"

#include <gtest/gtest.h>

namespace pages::model {
namespace {

// The page is itself a CDFCControl and serves both as the view's page and as the form of the
// control under test. Undo counts come from view and refreshes from shell, both inherited, so
// tests that loop over cases reset what they count.
class PropertiesTest : public testing::PageModelTest {
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so the base part runs only because of this call.
        testing::PageModelTest::SetUp();
        page.SetRect(0, 0, 800, 480);
        view.page = &page;
        control.SetView(&view);
        control.SetForm(&page);
        // Left, top, right, bottom: the width is 200 - 100 = 100 and the height 110 - 50 = 60. The
        // expected values in the tests below start from these numbers.
        control.SetRect(100, 50, 200, 110);
        control.SetName("B1");
        control.SetID("7");
    }

    // The labels of the top-level items and their children, "Group: child, child".
    static std::vector<std::string> Outline(const PropertySheet& sheet)
    {
        // One line per group with the group's number in brackets, so a group numbered 4 with
        // children 5 and 6 reads "Location (4): X=5 Y=6". Only one level of children is walked.
        std::vector<std::string> lines;
        for (const PropertyItem& group : sheet.Items()) {
            std::string line = group.label + " (" + std::to_string(group.dataId) + "):";
            for (const PropertyItem& item : group.children) {
                line += " " + item.label + "=" + std::to_string(item.dataId);
            }
            lines.push_back(line);
        }
        return lines;
    }

    // Declared before control and so destroyed after it: the page handed over as view page and
    // form still exists while control is being destroyed.
    CDFCControl page;
    CDFCControl control;
};

TEST_F(PropertiesTest, FillPropertiesBuildsTheFourCommonGroups)
{
    // Three different components, so a swap of red and blue would show in the text of the colour
    // row.
    control.SetBorderColor(platform::ui::RgbColor(0x12, 0x34, 0x56));
    PropertySheet sheet;
    control.FillProperties(sheet);
    control.FillProperties(sheet);  // from scratch every time

    // Two fills still give four groups; a fill that appended would give eight.
    EXPECT_EQ(Outline(sheet), (std::vector<std::string>{
                                  "Object (0): Name=2 Type=3 ID=3",
                                  "Location (4): X=5 Y=6",
                                  "Size (7): Width=8 Height=9",
                                  "Appearance (0): Visible=10 Enable=11 Border=12 BorderColor=13",
                              }));
    const PropertyItem* name = sheet.FindById(2);
    // ASSERT ends the test here on null, before the pointer is used in the lines that follow.
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->value, "B1");
    // The name is shown but locked, which agrees with OtherIdsChangeNothing, where an edit of row
    // 2 leaves the name as it was.
    EXPECT_FALSE(name->enabled);
    // Type and ID both carry number 3 in this sheet, so a search by number cannot tell them apart
    // and the label is used.
    const PropertyItem* type = sheet.FindByLabel("Type");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->description, "DFCControl");

    const PropertyItem* location = sheet.FindById(4);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->value, "100, 50");
    EXPECT_FALSE(location->enabled);
    const PropertyItem* x = sheet.FindById(5);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->kind, PropertyKind::Spin);
    EXPECT_EQ(x->value, "100");
    // The spin limits belong to the row only. OnPropertyChanged takes text beyond them, such as
    // 5000 in WithoutACanvasNothingIsClamped.
    EXPECT_EQ(x->spinMin, 0);
    EXPECT_EQ(x->spinMax, 2000);
    // The parent row joins its children's values: 200 - 100 and 110 - 50.
    EXPECT_EQ(sheet.FindById(7)->value, "100, 60");
    EXPECT_EQ(sheet.FindById(8)->spinMin, 5);
    EXPECT_EQ(sheet.FindById(9)->value, "60");

    const PropertyItem* visible = sheet.FindById(10);
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(visible->kind, PropertyKind::Bool);
    EXPECT_EQ(visible->value, "True");

    const PropertyItem* color = sheet.FindById(13);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->kind, PropertyKind::Color);
    EXPECT_EQ(color->value, "#123456");  // red first
    EXPECT_EQ(color->otherText, "Other");
    EXPECT_EQ(color->autoText, "Default");
    // All three bytes are equal, so this value reads the same in either byte order.
    EXPECT_EQ(color->autoColor, 0xF0F0F0u);
    EXPECT_FALSE(color->allowEdit);
}

TEST_F(PropertiesTest, EveryFillerStartsFromAnEmptySheet)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*fill)(CDFCControl&, IPropertySheet&);
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"FillProperties",
         [](CDFCControl& c, IPropertySheet& s) { c.FillProperties(s); },
         {"RemoveAll", "Add Object", "Add Location", "Add Size", "Add Appearance"}},
        {"FillObjectGroup",
         [](CDFCControl& c, IPropertySheet& s) { c.FillObjectGroup(s); },
         {"RemoveAll", "Add Object", "Add Location", "Add Size", "Add Appearance"}},
        {"FillCommonGroups",
         [](CDFCControl& c, IPropertySheet& s) { c.FillCommonGroups(s); },
         {"RemoveAll", "Add Object", "Add Location", "Add Size", "Add Appearance"}},
        {"FillNameGroup",
         [](CDFCControl& c, IPropertySheet& s) { c.FillNameGroup(s, true); },
         {"RemoveAll", "Add Object", "Add Size", "Add Style"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::RecordingPropertySheet sheet;
        sheet.AddProperty(PropertyItem{});  // left over from the widget shown before
        // Drops the log entry of the set-up's own AddProperty, so that only calls made by the
        // filler are compared.
        sheet.calls.clear();
        c.fill(control, sheet);
        // The comparison includes the order: RemoveAll has to come before the first Add, or it
        // would wipe new rows.
        EXPECT_EQ(sheet.calls, c.calls);
        // RemoveAll is logged but adds no item, hence the minus one: five calls leave four groups.
        // If the old item survived, there would be five.
        EXPECT_EQ(sheet.Items().size(), c.calls.size() - 1);
    }
}

// Differs from FillProperties in two ways: Border and BorderColor are missing, and the ID row
// carries number 1 instead of 3.
TEST_F(PropertiesTest, ObjectGroupLeavesOutTheBorderRows)
{
    PropertySheet sheet;
    control.FillObjectGroup(sheet);
    EXPECT_EQ(Outline(sheet), (std::vector<std::string>{
                                  "Object (0): Name=2 Type=3 ID=1",
                                  "Location (4): X=5 Y=6",
                                  "Size (7): Width=8 Height=9",
                                  "Appearance (0): Visible=10 Enable=11",
                              }));
}

TEST_F(PropertiesTest, CommonGroupsUseFixedEnglishLabels)
{
    // Gives the string table another text for this entry; the outline below must still say
    // "Object", which shows that FillCommonGroups does not take the label from there.
    platform::ui::AppStrings().Add(40038, "Objekt");
    PropertySheet sheet;
    control.FillCommonGroups(sheet);
    EXPECT_EQ(Outline(sheet), (std::vector<std::string>{
                                  "Object (0): Name=2 Type=3 ID=1",
                                  "Location (4): X=5 Y=6",
                                  "Size (7): Width=8 Height=9",
                                  "Appearance (0): Visible=10 Enabled=11 Border=12",
                              }));
    // Puts the text back, as the table is not part of the fixture. A failed EXPECT does not end
    // the test, so this line is reached after a mismatch as well.
    platform::ui::AppStrings().Add(40038, "Object");
}

// The flag does not change which rows appear. It only locks Width and Height: with true both are
// disabled, with false both can be edited.
TEST_F(PropertiesTest, NameGroupOfPageAndSubpage)
{
    control.SetBkImage(".\\bg.png");
    for (const bool pageFlag : {true, false}) {
        SCOPED_TRACE(pageFlag);
        PropertySheet sheet;
        control.FillNameGroup(sheet, pageFlag);
        EXPECT_EQ(Outline(sheet), (std::vector<std::string>{
                                      "Object (0): Name=2 Type=3 ID=1",
                                      "Size (7): Width=8 Height=9",
                                      "Style (0): Visible=10 Enable=11 BackColor=17 BackgroundImage=18",
                                  }));
        EXPECT_EQ(sheet.FindById(8)->enabled, !pageFlag);
        EXPECT_EQ(sheet.FindById(9)->enabled, !pageFlag);
        const PropertyItem* back = sheet.FindById(17);
        EXPECT_EQ(back->kind, PropertyKind::Color);
        EXPECT_EQ(back->value, "#F0F0F0");
        const PropertyItem* image = sheet.FindById(18);
        // The value need not be one of the choices: the row shows the path while its list offers
        // only "Empty" and "Browse File...".
        EXPECT_EQ(image->value, ".\\bg.png");
        EXPECT_EQ(image->kind, PropertyKind::List);
        EXPECT_EQ(image->choices, (std::vector<std::string>{"Empty", "Browse File..."}));
        EXPECT_FALSE(image->allowEdit);
    }
}

// A position that goes too far moves the whole widget back and keeps its size: X = 750 would put
// the right edge at 850, so left becomes 800 - 100 = 700. A size that goes too far is cut at the
// page edge: Width = 1000 from left 100 ends at 800, which leaves 700.
TEST_F(PropertiesTest, PositionAndSizeClampToThePageWithOneUndoPointPerChange)
{
    struct Case {
        const char* name;
        int id;
        std::string value;
        Rect design;
        int undoPoints;
    };
    // The widget's design rectangle is (100, 50, 200, 110); the page shows 800 x 480.
    const std::vector<Case> cases = {
        {"X inside", 5, "300", {300, 50, 400, 110}, 1},
        {"X past the right edge lies flush", 5, "750", {700, 50, 800, 110}, 1},
        {"X unchanged", 5, "100", {100, 50, 200, 110}, 0},
        {"Y past the bottom", 6, "460", {100, 420, 200, 480}, 1},
        {"Y unchanged", 6, "50", {100, 50, 200, 110}, 0},
        {"Width", 8, "150", {100, 50, 250, 110}, 1},
        {"Width past the page", 8, "1000", {100, 50, 800, 110}, 1},
        {"Width unchanged", 8, "100", {100, 50, 200, 110}, 0},
        {"Height past the page", 9, "999", {100, 50, 200, 480}, 1},
        {"Height unchanged", 9, "60", {100, 50, 200, 110}, 0},
        {"text without digits reads 0", 5, "abc", {0, 50, 100, 110}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one control. SetRect restores the design rectangle too, which the
        // unchanged cases rely on.
        control.SetRect(100, 50, 200, 110);
        view.undoPoints = 0;
        shell.shown.clear();
        control.OnPropertyChanged(c.id, c.value);
        EXPECT_EQ(control.GetDesignRect(), c.design);
        EXPECT_EQ(view.undoPoints, c.undoPoints);
        // The shell is told once even when the value is unchanged and no undo point is taken.
        // ASSERT also guards the index on the next line.
        ASSERT_EQ(shell.shown.size(), 1u);
        EXPECT_EQ(shell.shown[0], &control);
        EXPECT_EQ(control.GetRect(), (Rect{100, 50, 200, 110}));  // the display waits for ApplyZoom
    }
}

TEST_F(PropertiesTest, LocationAndSizeRowsSetTheDisplayRectangle)
{
    // The display rectangle is set as typed and the design one is derived by dividing by the zoom
    // and rounding: 40 / 0.6 = 66.7 gives 67 and 130 / 0.6 = 216.7 gives 217.
    view.zoom = 0.6;
    control.OnPropertyChanged(4, "30, 40");
    EXPECT_EQ(control.GetRect(), (Rect{30, 40, 130, 100}));
    EXPECT_EQ(control.GetDesignRect(), (Rect{50, 67, 217, 167}));
    // Left and top stay; right becomes 30 + 50 = 80 and bottom 40 + 60 = 100.
    control.OnPropertyChanged(7, "50, 60");
    EXPECT_EQ(control.GetRect(), (Rect{30, 40, 80, 100}));
    EXPECT_EQ(view.undoPoints, 0);
    EXPECT_TRUE(shell.shown.empty());
}

TEST_F(PropertiesTest, FlagsTakeTrueOrFalseAndRecordRealChangesOnly)
{
    struct Case {
        int id;
        bool before;
        std::string value;
        bool after;
        int undoPoints;
    };
    const std::vector<Case> cases = {
        {10, true, "True", true, 0},    {10, true, "False", false, 1}, {10, false, "True", true, 1},
        {10, false, "False", false, 0}, {11, true, "False", false, 1}, {12, false, "True", true, 1},
        {12, true, "true", false, 0},  // only the exact text counts; no undo point for it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.value);
        control.SetVisible(c.before);
        control.SetEnable(c.before);
        control.SetBorder(c.before);
        // Reset after the setters, so that only the edit itself can add to the count.
        view.undoPoints = 0;
        control.OnPropertyChanged(c.id, c.value);
        const bool flag = c.id == 10 ? control.IsVisible() : c.id == 11 ? control.IsEnable() : control.HasBorder();
        EXPECT_EQ(flag, c.after);
        EXPECT_EQ(view.undoPoints, c.undoPoints);
    }
}

TEST_F(PropertiesTest, BorderColorReadsRedFirst)
{
    control.OnPropertyChanged(13, "#FF0000");
    EXPECT_EQ(control.GetBorderColor(), platform::ui::RgbColor(255, 0, 0));
    EXPECT_EQ(view.undoPoints, 1);
    // Without the leading "#" the text takes no undo point; the count moves on to 2 only with the
    // next well-formed colour.
    control.OnPropertyChanged(13, "FF0000");
    EXPECT_EQ(view.undoPoints, 1);
    control.OnPropertyChanged(13, "#00FF80");
    EXPECT_EQ(control.GetBorderColor(), platform::ui::RgbColor(0, 255, 0x80));
    EXPECT_EQ(view.undoPoints, 2);
}

TEST_F(PropertiesTest, OtherIdsChangeNothing)
{
    control.OnPropertyChanged(99, "x");
    control.OnPropertyChanged(2, "NewName");
    EXPECT_EQ(control.GetName(), "B1");
    EXPECT_EQ(control.GetDesignRect(), (Rect{100, 50, 200, 110}));
    EXPECT_EQ(view.undoPoints, 0);
}

TEST_F(PropertiesTest, WithoutACanvasNothingIsClamped)
{
    // With neither view nor form there is no page edge, so 5000 stands although the page of the
    // other tests ends at 800.
    CDFCControl loose;
    loose.OnPropertyChanged(5, "5000");
    EXPECT_EQ(loose.GetDesignRect().left, 5000);
}

TEST_F(PropertiesTest, TypedPositionsAndSizesAreHeldToTheFilePositionRange)
{
    struct Case {
        int id;
        const char* value;
        Rect design;   // the design rectangle after the edit, from 0, 0, 10, 10
        Rect display;  // the display rectangle after the edit, from 0, 0, 10, 10
    };
    // The limit holds the typed number, not the far edge: X at the limit with a width of 10 puts
    // the right edge at most + 10. Text too large for an int, such as 99999999999, ends at the
    // same limit.
    const int most = MaxFilePosition;
    const Case cases[] = {
        {5, "2147483647", {most, 0, most + 10, 10}, {0, 0, 10, 10}},
        {5, "-2147483648", {-most, 0, -most + 10, 10}, {0, 0, 10, 10}},
        {6, "99999999999", {0, most, 10, most + 10}, {0, 0, 10, 10}},
        {8, "2147483647", {0, 0, most, 10}, {0, 0, 10, 10}},
        {9, "-2147483648", {0, 0, 10, -most}, {0, 0, 10, 10}},
        // Without a canvas the design rectangle follows the display one.
        {4, "2147483647, -2147483648", {most, -most, most + 10, -most + 10}, {most, -most, most + 10, -most + 10}},
        {7, "2147483647, 2147483647", {0, 0, most, most}, {0, 0, most, most}},
        {5, "999999", {999999, 0, 1000009, 10}, {0, 0, 10, 10}},  // inside the range: as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.value);
        // A fresh control per case, given no view or form, so the number range is the only limit
        // at work. Rows 5, 6, 8 and 9 change just the design rectangle, while 4 and 7 change both.
        CDFCControl loose;
        loose.SetDesignRect(0, 0, 10, 10);
        loose.SetRect(0, 0, 10, 10);
        loose.OnPropertyChanged(c.id, c.value);
        EXPECT_EQ(loose.GetDesignRect(), c.design);
        EXPECT_EQ(loose.GetRect(), c.display);
    }
}

}  // namespace
}  // namespace pages::model
