/*
 * Checks the button's side of the property sheet: the rows it offers and what it does with edited
 * row texts. FillProperties rebuilds the sheet from the button and the shell's open documents, and
 * may correct the button on the way. OnPropertyChanged takes a row id and a text, converts the
 * text and stores it, and an undo point is expected only when the value really changes. Rows are
 * looked up by id, so the numbers here must match those the button uses.
 */
#include "pages/model/CDFCButton.h"
#include "pages/model/CDFCForm.h"
#include "pages/model/tests/PageModelFixture.h"
#include "pages/model/tests/RecordingPropertySheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pages::model::testing {
namespace {

class ButtonPropertiesTest : public PageModelTest {
protected:
    void OpenPages(int count)
    {
        // Clearing first lets a test call this again with another count. The pages are named P0 up
        // to one less than the count.
        shell.documents.clear();
        for (int i = 0; i < count; ++i) {
            shell.documents.push_back({"P" + std::to_string(i), true});
        }
    }
};

TEST_F(ButtonPropertiesTest, GroupsComeAfterTheBaseGroupsInOrder)
{
    CDFCButton button;
    RecordingPropertySheet sheet;
    button.FillProperties(sheet);
    // RemoveAll leads, so filling the same sheet again replaces its rows instead of adding to
    // them.
    const std::vector<std::string> expected{"RemoveAll",      "Add Object", "Add Location", "Add Size",
                                            "Add Appearance", "Add Style",  "Add Event"};
    EXPECT_EQ(sheet.calls, expected);
    const PropertyItem* join = sheet.FindById(32);
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->spinMax, 65535);
    EXPECT_EQ(sheet.FindById(33)->spinMax, 99999999);
    EXPECT_EQ(sheet.FindById(20)->choices, (std::vector<std::string>{"2D", "3D", "Transparent"}));
    EXPECT_EQ(sheet.FindById(14)->kind, PropertyKind::Font);
}

TEST_F(ButtonPropertiesTest, JumpPageChoicesDependOnTheNumberOfPages)
{
    CDFCForm page;
    // The button's own page is left out of its jump choices, so P0 must not appear below.
    page.SetName("P0");
    CDFCButton button;
    button.SetForm(&page);

    OpenPages(7);
    PropertySheet sheet;
    button.FillProperties(sheet);
    EXPECT_EQ(sheet.FindById(29)->choices, (std::vector<std::string>{"Empty", "P1", "P2", "P3", "P4", "P5", "P6"}));

    // The limit lies between seven and eight pages: six other pages are listed by name, seven are
    // replaced by the entry that opens a dialog.
    OpenPages(8);
    button.FillProperties(sheet);
    EXPECT_EQ(sheet.FindById(29)->choices, (std::vector<std::string>{"Empty", "Other..."}));
}

TEST_F(ButtonPropertiesTest, AJumpToAClosedPageIsEmptiedBeforeTheRowShowsIt)
{
    OpenPages(3);
    CDFCButton button;
    button.SetJumpPageChecked("P2");
    PropertySheet sheet;
    button.FillProperties(sheet);
    EXPECT_EQ(sheet.FindById(29)->value, "P2");
    button.SetJumpPageChecked("Gone");
    // Filling the sheet changes the button here: no open page is called Gone, so the stored jump
    // itself is emptied.
    button.FillProperties(sheet);
    EXPECT_EQ(button.GetJumpPage(), "");
}

TEST_F(ButtonPropertiesTest, LabelShowsItsEventRowsDisabled)
{
    CDFCButton button;
    button.SetLabel(true);
    PropertySheet sheet;
    button.FillProperties(sheet);
    // The rows must still exist for a label; they are only disabled.
    for (int id : {29, 32, 33, 34, 35}) {
        ASSERT_NE(sheet.FindById(id), nullptr) << id;
        EXPECT_FALSE(sheet.FindById(id)->enabled) << id;
    }
}

TEST_F(ButtonPropertiesTest, EditsWithTheirUndoPoints)
{
    struct Case {
        int id;
        const char* value;
        int undo;
    };
    CDFCButton button;
    // One button takes all the edits in turn, so order matters. Most ids first receive their
    // current value, which costs no undo point, then a new one. Colour text is red, green, blue,
    // with an optional # and leading space: " #010203" is stored as 0x00030201.
    const Case cases[] = {
        {15, "Button", 0},  {15, "Play", 1}, {21, "#82A2D1", 0}, {21, " #010203", 1}, {22, "3A6DB8", 0},
        {16, "#FF0000", 1}, {23, "True", 0}, {23, "False", 1},   {20, "3D", 0},       {20, "2D", 1},
        {33, "0", 0},       {33, "250", 1},  {34, "False", 0},   {34, "True", 1},     {29, "Empty", 0},
    };
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.value);
        button.OnPropertyChanged(c.id, c.value);
        total += c.undo;
        EXPECT_EQ(view.undoPoints, total);
    }
    EXPECT_EQ(button.GetText(), "Play");
    EXPECT_EQ(button.GetNormalColor(), 0x00030201u);
    EXPECT_EQ(button.GetTextColor(), 0x000000FFu);
    EXPECT_FALSE(button.GetImageStretch());
    EXPECT_EQ(button.GetBorderType(), "2D");
    // AutoLock on cleared the delay.
    EXPECT_TRUE(button.GetAutolock());
    EXPECT_EQ(button.GetDelayTime(), 0);
}

TEST_F(ButtonPropertiesTest, TransparentEmptiesTheText)
{
    CDFCButton button;
    button.OnPropertyChanged(20, "Transparent");
    EXPECT_EQ(button.GetText(), "");
    EXPECT_EQ(button.GetBorderType(), "Transparent");
    EXPECT_FALSE(shell.shown.empty());
}

TEST_F(ButtonPropertiesTest, JumpPageRowAndOtherPageDialog)
{
    class PageShell : public FakeShell {
    public:
        std::optional<std::string> ChoosePage(const std::vector<std::string>& names) override
        {
            // Keeps the names offered, so the test can count them. An empty answer stands for a
            // cancelled dialog.
            offered = names;
            return answer;
        }
        std::vector<std::string> offered;
        std::optional<std::string> answer;
    } pages;
    pages.activeView = &view;
    SetDesignerShell(&pages);
    for (int i = 0; i < 9; ++i) {
        pages.documents.push_back({"P" + std::to_string(i), true});
    }
    CDFCForm page;
    page.SetName("P0");
    CDFCButton button;
    button.SetForm(&page);
    button.SetJoinNumber(40);

    button.OnPropertyChanged(29, "Other...");
    // Nine pages less the button's own P0. The cancelled dialog must also leave the join number at
    // 40.
    EXPECT_EQ(pages.offered.size(), 8u);
    EXPECT_EQ(button.GetJumpPage(), "");
    EXPECT_EQ(button.GetJoinNumber(), 40);

    pages.answer = "P5";
    button.OnPropertyChanged(29, "Other...");
    EXPECT_EQ(button.GetJumpPage(), "P5");
    EXPECT_EQ(button.GetJoinNumber(), 0);

    button.OnPropertyChanged(29, "Empty");
    EXPECT_EQ(button.GetJumpPage(), "");
    // The local shell is about to go out of scope, so the pointer to it must be replaced first.
    SetDesignerShell(&shell);
}

}  // namespace
}  // namespace pages::model::testing
