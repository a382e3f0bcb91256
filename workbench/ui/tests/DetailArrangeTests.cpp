// The Window menu's arrangement of the detail windows and Close All; the detail font dialog.

#include "ProgramViewTestFixture.h"

#include "workbench/config/CProject.h"
#include "workbench/ui/ChildForm.h"
#include "workbench/ui/DetailFontDialog.h"
#include "workbench/ui/TFrame5.h"

#include <QAction>
#include <QFontComboBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>

#include <vector>

namespace uitest {
namespace {

// Opens detail windows through their symbols, as the program does, and compares the geometry of
// their frames after a Window menu action.
class DetailArrangeTest : public ProgramViewTest {
protected:
    // Returns the windows in the order they were opened, which is the order the arrangements are
    // expected to follow. The symbols keep ownership of them.
    std::vector<TChildForm*> OpenWindows(int count)
    {
        std::vector<TChildForm*> windows;
        for (int i = 0; i < count; ++i) {
            CLogicModule_T* symbol = Add();
            symbol->ShowDetailForm();
            windows.push_back(dynamic_cast<TChildForm*>(symbol->DetailForm.get()));
        }
        // Pending events run before the mark is cleared, so that a later modified mark comes from
        // the action under test and not from opening the windows.
        QApplication::processEvents();
        g_pProject->SetModified(false);
        return windows;
    }

    // The arrangement moves the frame around the form, so the frame's geometry is the one to
    // compare.
    static QRect Geometry(TChildForm* window) { return window->FrameWindow()->geometry(); }
};

TEST_F(DetailArrangeTest, CascadePlacesOnlyVisibleWindowsInListOrder)
{
    std::vector<TChildForm*> w = OpenWindows(4);
    // A place and size that no cascade step produces, so any move of the closed window would show.
    w[1]->FrameWindow()->setGeometry(300, 310, 200, 150);
    w[1]->Close();
    g_pProject->SetModified(false);
    form->Action("mCasCade")->trigger();
    EXPECT_EQ(Geometry(w[0]), QRect(0, 0, 250, 250));
    // The offset grows by 20 for each visible window, not for each entry in the list. The closed
    // w[1] uses up no step, so w[2] lands at 20 and w[3] at 40.
    EXPECT_EQ(Geometry(w[2]), QRect(20, 20, 250, 250));
    EXPECT_EQ(Geometry(w[3]), QRect(40, 40, 250, 250));
    EXPECT_EQ(Geometry(w[1]), QRect(300, 310, 200, 150));
    EXPECT_TRUE(w[1]->FrameWindow()->isHidden());
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(DetailArrangeTest, TilesFillTenCellsThenTheNextColumnOrRow)
{
    EXPECT_EQ(TMainForm::TileCells(), 10);
    // Twelve windows fill one line of ten cells and put two in the next, which reaches the wrap.
    std::vector<TChildForm*> w = OpenWindows(12);
    struct Case {
        const char* action;
        QPoint tenth, eleventh, twelfth;
    };
    // Window k goes to cell k % 10 of line k / 10, with 250 pixels to a cell. For tiling
    // vertically, k = 9 gives (0, 2250), k = 10 gives (250, 0) and k = 11 gives (250, 250); tiling
    // horizontally swaps x and y.
    for (const Case& c : {Case{"mTileVertical", {0, 2250}, {250, 0}, {250, 250}},
                          Case{"mTileHorizontal", {2250, 0}, {0, 250}, {250, 250}}}) {
        form->Action(c.action)->trigger();
        for (int k = 0; k < 10; ++k) {
            const QPoint expected = std::string(c.action) == "mTileVertical" ? QPoint(0, 250 * k) : QPoint(250 * k, 0);
            EXPECT_EQ(Geometry(w[static_cast<std::size_t>(k)]), QRect(expected, QSize(250, 250))) << c.action << k;
        }
        EXPECT_EQ(Geometry(w[9]).topLeft(), c.tenth) << c.action;
        EXPECT_EQ(Geometry(w[10]).topLeft(), c.eleventh) << c.action;
        EXPECT_EQ(Geometry(w[11]).topLeft(), c.twelfth) << c.action;
    }
}

TEST_F(DetailArrangeTest, MaximisedActiveWindowIsNormalBeforeArranging)
{
    std::vector<TChildForm*> w = OpenWindows(2);
    form->SetActiveDetailForm(w[1]);
    w[1]->Maximize();
    ASSERT_TRUE(w[1]->IsMaximized());
    form->Action("mTileHorizontal")->trigger();
    EXPECT_FALSE(w[1]->IsMaximized());
    // Once restored, the window takes the second cell like any other, with the standard size of
    // 250 by 250.
    EXPECT_EQ(Geometry(w[1]), QRect(250, 0, 250, 250));
    EXPECT_EQ(form->Frame51->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(DetailArrangeTest, CloseAllThenTilePlacesNothingAndMarksModified)
{
    std::vector<TChildForm*> w = OpenWindows(3);
    const QRect before = Geometry(w[0]);
    form->Action("mCloseAllSymbolDetails")->trigger();
    for (TChildForm* window : w) {
        EXPECT_TRUE(window->FrameWindow()->isHidden());
    }
    // Closing only hides the windows: all three stay registered, so the tiling below has to skip
    // them by visibility.
    EXPECT_EQ(form->m_DetailForms.size(), 3u);
    EXPECT_TRUE(g_pProject->IsModified());
    g_pProject->SetModified(false);
    form->Action("mTileVertical")->trigger();
    EXPECT_EQ(Geometry(w[0]), before);
    // The project is marked as modified even though no window was visible to be placed.
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(DetailArrangeTest, FontApplyShowsAtOnceAndCancelRestores)
{
    std::vector<TChildForm*> w = OpenWindows(1);
    // A copy, not a reference: Apply changes the project's font while the dialog is open, and the
    // checks need the font from before.
    const TProjectFont old = g_pProject->Font;
    int sizeSeenAfterApply = 0;
    bool modifiedAfterApply = false;
    g_pProject->SetModified(false);  // as just saved
    // The runner takes the place of the modal loop, so the test can work the dialog's controls and
    // choose the result itself.
    form->SetModalRunner([&](QDialog& dialog) {
        auto* font = dynamic_cast<TDetailFontDialog*>(&dialog);
        // A fatal assertion needs a function returning void, so this one is non-fatal and the null
        // case returns by hand.
        EXPECT_NE(font, nullptr);
        if (font == nullptr) {
            return 0;
        }
        EXPECT_EQ(font->FontSize->value(), old.Size);
        font->FontSize->setValue(old.Size + 6);
        font->btnApply->click();
        // Sampled while the dialog is still open, because the rejection below undoes both the size
        // and the mark.
        sizeSeenAfterApply = TDetailSheetWidget::DetailFont(w[0]->Symbol()).size;
        modifiedAfterApply = g_pProject->IsModified();
        return static_cast<int>(QDialog::Rejected);
    });
    form->Action("mDetailFont")->trigger();
    EXPECT_EQ(sizeSeenAfterApply, old.Size + 6);
    EXPECT_TRUE(modifiedAfterApply);
    EXPECT_EQ(g_pProject->Font.Size, old.Size);
    EXPECT_EQ(TDetailSheetWidget::DetailFont(w[0]->Symbol()).size, old.Size);
    EXPECT_FALSE(g_pProject->IsModified()) << "Cancel takes back the modified mark that Apply set";

    // OK keeps the chosen font and marks the project modified.
    g_pProject->SetModified(false);
    form->SetModalRunner([&](QDialog& dialog) {
        auto* font = dynamic_cast<TDetailFontDialog*>(&dialog);
        // Apply is not pressed this time, so accepting the dialog must by itself carry the new
        // size into the project.
        font->FontSize->setValue(old.Size + 2);
        return static_cast<int>(QDialog::Accepted);
    });
    form->Action("mDetailFont")->trigger();
    EXPECT_EQ(g_pProject->Font.Size, old.Size + 2);
    EXPECT_TRUE(g_pProject->IsModified());
}

}  // namespace
}  // namespace uitest
