// The library palettes as widgets: the buttons in the layout's cells, the page selector that wraps
// into rows, hints, and the drag of a button's item.

#include "SystemViewFixture.h"

#include "workbench/ui/PageSelector.h"
#include "workbench/ui/PaletteButtonWidget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>

#include <memory>
#include <vector>

namespace uitest {
namespace {

// A palette without a main window over its own model and tree.
class LibraryPaletteTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is constructed. The palette is
    // therefore not built here but in each test, after the test has added its pages.
    LibraryPaletteTest() { testsupport::EnsureGuiApplication(); }

    // A page of `count` buttons "B0", "B1", ..., each with a tree node that carries a record.
    TPalettePage& AddPage(const std::string& caption, int count)
    {
        // The vector holds pointers, so the reference returned at the end stays valid when later
        // pages make the vector grow.
        pages.push_back(std::make_unique<TPalettePage>(caption));
        TPalettePage& page = *pages.back();
        platform::ui::TreeNode* parent = tree.Items.AddChild(nullptr, caption);
        for (int i = 0; i < count; ++i) {
            auto record = std::make_unique<_TREENODEDATA>();
            record->TypeID = 2;
            // Numbers start at 100, so button "B1" carries 101. The drag tests recognise a
            // button's record by this number.
            record->ModueID = 100 + i;
            record->Hint = caption + " hint " + std::to_string(i);
            auto button = std::make_unique<TPaletteButton>();
            button->Caption = "B" + std::to_string(i);
            button->Hint = record->Hint;
            button->Node = tree.Items.AddChild(parent, button->Caption);
            // The node gets a bare pointer; `records` keeps the ownership. Moving the unique_ptr
            // on the next line does not move the record itself, so the pointer in the node stays
            // good.
            button->Node->SetData(record.get());
            records.push_back(std::move(record));
            page.Box.Buttons.push_back(std::move(button));
        }
        // The page joins the control with its buttons already in the box.
        page.SetPageControl(&control);
        return page;
    }

    // Reads the geometry afresh at each call, so the result is that of the latest LayOutPalette().
    std::vector<QRect> ButtonPlaces() const
    {
        std::vector<QRect> places;
        for (const TPaletteButtonWidget* widget : palette->ButtonWidgets()) {
            places.push_back(widget->geometry());
        }
        return places;
    }

    // For a move, `button` is Qt::NoButton and the held ones stand in `buttons`; for a press, the
    // pressed button appears in both.
    static void Mouse(QWidget* target, QEvent::Type type, QPoint point, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        // sendEvent() delivers at once and does not take the event over. It may therefore live on
        // the stack, and the handlers have run when this returns.
        QMouseEvent event(type, QPointF(point), QPointF(target->mapToGlobal(point)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // Members are destroyed in reverse order: the palette goes first, while the control and the
    // tree it was built on still exist, then the pages, then the records the tree nodes point to.
    TLibraryTreeView tree;
    TPaletteControl control;
    std::vector<std::unique_ptr<_TREENODEDATA>> records;
    std::vector<std::unique_ptr<TPalettePage>> pages;
    std::unique_ptr<TLibraryPalette> palette;
};

TEST_F(LibraryPaletteTest, ButtonsSitInTheCellsOfTheLayoutAndThePaletteTakesItsWidth)
{
    AddPage("Devices", 7);
    palette = std::make_unique<TLibraryPalette>(control, tree);
    ASSERT_EQ(palette->ButtonWidgets().size(), 7u);

    // A cell is the 64 pixel button plus 1 pixel of gap. At 200 pixels three columns fit (3 * 65 =
    // 195), so button i sits at column i % 3 and row i / 3: button 6 is at column 0, row 2, which
    // is x 1 and y 2 * 65 + 1 = 131.
    control.Width = 200;
    LayOutPalette(control);
    const std::vector<QRect> places = ButtonPlaces();
    EXPECT_EQ(places[0].topLeft(), QPoint(1, 1));
    EXPECT_EQ(places[1].topLeft(), QPoint(66, 1));
    EXPECT_EQ(places[2].topLeft(), QPoint(131, 1));
    EXPECT_EQ(places[3].topLeft(), QPoint(1, 66));
    EXPECT_EQ(places[6].topLeft(), QPoint(1, 131));
    EXPECT_EQ(places[0].size(), QSize(64, 64));
    // Compared with control.Width and not with 200, because the layout writes the width it settled
    // on back into the control.
    EXPECT_EQ(palette->width(), control.Width);

    // 60 pixels hold one column.
    control.Width = 60;
    LayOutPalette(control);
    for (std::size_t i = 0; i < 7; ++i) {
        // A width below the 64 pixels of one button still gives one column. Button 6 then sits at
        // y 6 * 65 + 1 = 391.
        EXPECT_EQ(ButtonPlaces()[i].topLeft(), QPoint(1, static_cast<int>(i) * 65 + 1)) << i;
    }
    EXPECT_EQ(palette->width(), control.Width);
}

TEST_F(LibraryPaletteTest, ABoxHighEnoughNeedsNoRoomForAScrollBar)
{
    AddPage("Devices", 7);
    palette = std::make_unique<TLibraryPalette>(control, tree);
    palette->resize(205, 400);
    palette->show();
    control.Width = 200;
    LayOutPalette(control);
    ASSERT_GE(palette->ButtonBox()->viewport()->height(), 130);
    // The layout takes the box height from the viewport of the scroll area, which is why the
    // palette is sized and shown before it runs.
    EXPECT_EQ(control.Pages()[0]->Box.Height, palette->ButtonBox()->viewport()->height());
    // Three columns of 65 make 195, and 10 more pixels go around them: 205.
    EXPECT_EQ(control.Width, 205);

    palette->resize(control.Width, 100);
    // Lets the smaller size reach the scroll area before the layout reads the height of its
    // viewport.
    QApplication::processEvents();
    LayOutPalette(control);
    // Seven buttons in three columns need three rows, about 195 pixels, and the palette now has
    // 100. The layout adds 16 pixels for the scroll bar: 205 + 16 = 221.
    EXPECT_EQ(control.Width, 221);
}

TEST_F(LibraryPaletteTest, PageSelectorWrapsIntoRowsAndSwitchesThePage)
{
    for (const char* caption : {"Controllers", "Interfaces", "Network objects", "Infrared", "Relays"}) {
        AddPage(caption, 2);
    }
    // Three buttons where the other pages have two, so the switch of page below shows in the
    // number of button widgets.
    AddPage("Last", 3);
    palette = std::make_unique<TLibraryPalette>(control, tree);
    std::vector<int> changes;
    // The callback reads the index from the control it is given, so the list also proves that the
    // control has already switched when it is told.
    palette->OnPageChange = [&changes](TPaletteControl& changed) { changes.push_back(changed.ActivePageIndex()); };
    TPageSelector* selector = palette->PageSelector();
    ASSERT_EQ(selector->Count(), 6);
    EXPECT_EQ(selector->ActiveIndex(), 0);
    EXPECT_TRUE(selector->Tab(0)->isChecked());

    // 120 pixels wide: the tabs wrap into rows.
    palette->resize(120, 300);
    palette->show();
    QApplication::processEvents();
    ASSERT_EQ(selector->width(), 120);
    EXPECT_GT(selector->RowCount(), 1);
    EXPECT_GE(selector->height(), selector->heightForWidth(120));
    // Checks that the height depends on the width: the same tabs need more height at 120 pixels
    // than at 2000.
    EXPECT_GT(selector->heightForWidth(120), selector->heightForWidth(2000));
    // No tab reaches beyond the width unless it stands alone at the start of its row.
    for (int i = 0; i < selector->Count(); ++i) {
        // QRect::right() is the last pixel inside, left + width - 1, so a tab that ends exactly at
        // the edge has right() == 119.
        const QRect place = selector->Tab(i)->geometry();
        EXPECT_TRUE(place.left() == 0 || place.right() < 120) << i;
    }

    selector->Tab(5)->click();
    EXPECT_EQ(control.ActivePageIndex(), 5);
    // One click gives one notice, with the new index.
    EXPECT_EQ(changes, std::vector<int>{5});
    EXPECT_TRUE(selector->Tab(5)->isChecked());
    EXPECT_FALSE(selector->Tab(0)->isChecked());
    ASSERT_EQ(palette->ButtonWidgets().size(), 3u);
    // The addresses are compared: the widget refers to the page's own button and not to a copy of
    // it.
    EXPECT_EQ(&palette->ButtonWidgets()[0]->Button(), pages[5]->Box.Buttons[0].get());

    // The tab that is down stays down and tells nobody.
    selector->Tab(5)->click();
    EXPECT_TRUE(selector->Tab(5)->isChecked());
    EXPECT_EQ(changes.size(), 1u);

    // Pages that go take their tabs with them.
    pages[5].reset();
    // Destroying the page is enough; the test makes no call to the selector. The page destroyed
    // was the active one, so control and selector have to agree on one that remains.
    EXPECT_EQ(selector->Count(), 5);
    EXPECT_EQ(selector->ActiveIndex(), control.ActivePageIndex());
}

TEST_F(LibraryPaletteTest, MouseOverAButtonTellsItsHintAndAMoveWithTheLeftButtonDragsItsItem)
{
    AddPage("Devices", 3);
    palette = std::make_unique<TLibraryPalette>(control, tree);
    std::vector<std::string> hints;
    palette->OnButtonMouseMove = [&hints](const TPaletteButton& button) { hints.push_back(button.Hint); };
    std::unique_ptr<TLibraryDragData> dragged;
    // The runner takes the place of the drag loop and receives a bare pointer. `dragged` takes it
    // over, which keeps the data alive for the checks below.
    palette->SetDragRunner([&dragged](TLibraryDragData* data) { dragged.reset(data); });

    TPaletteButtonWidget* second = palette->ButtonWidgets()[1];
    // With no button held the move tells the hint and starts no drag.
    Mouse(second, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(hints, std::vector<std::string>{"Devices hint 1"});
    EXPECT_EQ(dragged, nullptr);

    Mouse(second, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    // The pointer moves by one pixel, from 10 to 11, and that is enough: the drag does not wait
    // for a longer way.
    Mouse(second, QEvent::MouseMove, QPoint(11, 10), Qt::NoButton, Qt::LeftButton);
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->Caption(), "B1");
    EXPECT_EQ(dragged->Record().TypeID, 2);
    EXPECT_EQ(dragged->Record().ModueID, 101);
    EXPECT_EQ(dragged->GetOrigin(), TLibraryDragData::Origin::PaletteButton);
    // The drag remembers the tree it came from, so a receiver can tell apart the entries of
    // several libraries.
    EXPECT_TRUE(dragged->IsFromTree(tree));
    EXPECT_EQ(LibraryDragOf(dragged.get()), dragged.get());

    // Choosing the entry selects the button's own node.
    EXPECT_EQ(tree.Selected(), nullptr);
    EXPECT_EQ(dragged->ChooseEntry().ModueID, 101);
    // The selection was empty two lines above, so it is ChooseEntry() that set it and not the
    // start of the drag.
    EXPECT_EQ(tree.Selected(), pages[0]->Box.Buttons[1]->Node);

    // A right-button move drags nothing.
    dragged.reset();
    // `dragged` was emptied first; otherwise the data of the left-button drag would still be there
    // and hide the result.
    Mouse(second, QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton, Qt::RightButton);
    Mouse(second, QEvent::MouseMove, QPoint(20, 10), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(dragged, nullptr);
}

TEST_F(LibraryPaletteTest, DragOutlivesItsTreeNode)
{
    AddPage("Devices", 2);
    palette = std::make_unique<TLibraryPalette>(control, tree);
    TLibraryDragData drag(tree, *pages[0]->Box.Buttons[0]);
    // The nodes go while the drag is still alive. The records stay, because the fixture owns them.
    tree.Items.Clear();
    // The record taken at the start is used; nothing is selected.
    EXPECT_EQ(drag.ChooseEntry().ModueID, 100);
    EXPECT_EQ(tree.Selected(), nullptr);
}

TEST_F(SystemViewTest, PaletteHintsShowInTheStatusBar)
{
    TLibraryPalette* palette = form->DevLibPalette;
    ASSERT_FALSE(palette->ButtonWidgets().empty());
    TPaletteButtonWidget* button = palette->ButtonWidgets()[0];
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    // The label and the panel text in the model both hold the hint right after the event, without
    // a SyncWithModel() call by the test.
    EXPECT_EQ(form->StatusPanels[0]->text().toStdString(), "The plain host");
    EXPECT_EQ(form->StatusBar.Panels[0], "The plain host");
}

TEST_F(SystemViewTest, TheMainWindowsPalettesShowTheLibrariesPages)
{
    EXPECT_EQ(form->DevLibPalette->PageSelector()->Count(), 2);
    EXPECT_EQ(form->DevLibPalette->PageSelector()->Tab(1)->text().toStdString(), "Network");
    EXPECT_EQ(form->SymLibPalette->ButtonWidgets().size(), 1u);
    // Three columns again: 3 * 65 + 10 = 205.
    EXPECT_EQ(form->DevLibPageControl.Width, 205);

    form->DevLibPalette->PageSelector()->Tab(1)->click();
    ASSERT_EQ(form->DevLibPalette->ButtonWidgets().size(), 2u);
    EXPECT_EQ(form->DevLibPalette->ButtonWidgets()[1]->Button().Hint, "Named like the host");
}

TEST_F(SystemViewTest, MovingTheSplitterLaysThePaletteOutAgain)
{
    form->resize(1200, 800);
    form->ShowConfigurePage(true);
    form->show();
    QApplication::processEvents();
    auto* splitter = form->findChild<QSplitter*>(QStringLiteral("Splitter4"));
    ASSERT_NE(splitter, nullptr);
    QList<int> sizes = splitter->sizes();
    // This line has to come before the next, because it needs the old sizes[0]. What the first
    // pane gives up goes to the second, so the sum stays the same and the splitter has no reason
    // to scale the sizes: 400 and 700 would become 300 and 800.
    sizes[1] += sizes[0] - 300;
    sizes[0] = 300;
    splitter->setSizes(sizes);
    ASSERT_EQ(form->DevLibPalette->width(), 300);
    // QSplitter::setSizes() does not emit splitterMoved, so the handler is called directly.
    form->Splitter4Moved();
    // 4 columns; room for a scroll bar only when the box is too low.
    const int expected = form->DevLibPalette->ButtonBox()->viewport()->height() < 10 ? 286 : 270;
    // 300 pixels hold four columns: 4 * 65 + 10 = 270, or 286 with the 16 pixels for a scroll bar.
    // The palette shrinks from the splitter's 300 to that width.
    EXPECT_EQ(form->DevLibPageControl.Width, expected);
    EXPECT_EQ(form->DevLibPalette->width(), expected);
    form->hide();
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST(PaletteButtonPicture, TheTransparentColourLetsTheFaceShowAndTheRestIsDrawn)
{
    testsupport::EnsureGuiApplication();
    // Format_RGB32 has no alpha channel, so transparency can come from the colour of a pixel
    // alone.
    auto picture = std::make_shared<QImage>(64, 64, QImage::Format_RGB32);
    picture->fill(QColor(0x64, 0x64, 0x64));
    for (int y = 20; y < 44; ++y) {
        for (int x = 20; x < 44; ++x) {
            picture->setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    TPaletteButton button;
    button.Picture = picture;
    TPaletteButtonWidget widget(button);
    QPalette face = widget.palette();
    // Blue occurs nowhere in the picture, so the face cannot be mistaken for a part of it.
    face.setColor(QPalette::Window, QColor(0, 0, 255));
    widget.setPalette(face);
    widget.setAutoFillBackground(true);
    // grab() renders the widget without showing it on the screen.
    const QImage shown = widget.grab().toImage();
    ASSERT_FALSE(shown.isNull());
    // Pixel (32, 32) lies in the red square, which covers 20 to 43 both ways; (5, 5) lies in the
    // grey around it, which must not show.
    EXPECT_EQ(QColor(shown.pixel(32, 32)), QColor(255, 0, 0));
    EXPECT_NE(QColor(shown.pixel(5, 5)), QColor(0x64, 0x64, 0x64));
}

// A caption shown on an imported device's button: whole when it fits (wrapped at words, or inside
// a word wider than the button), else cut at its end with the whole caption as the tooltip.
TEST(PaletteButtonCaption, ACaptionIsShownWholeWhenItFitsAndElseCutAtItsEndWithATooltip)
{
    testsupport::EnsureGuiApplication();
    struct Case {
        const char* caption;
        bool cut;
    };
    const Case cases[] = {
        {"TV", false},
        {"Lumora[TV-42]", false},
        {"Lumora[MP-7]", false},
        {"uTest[BX-100]Projector Ceiling Mount Left Side Rear", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TPaletteButton button;
        button.Caption = c.caption;
        // This position puts the caption inside the button, under a strip of 17 pixels. The button
        // at the end of the test keeps its default position instead.
        button.CaptionLeft = 0;
        button.CaptionTop = 17;
        TPaletteButtonWidget widget(button);
        const QString whole = QString::fromUtf8(c.caption);
        const QString shown = widget.ShownCaption();
        if (!c.cut) {
            EXPECT_EQ(shown, whole);
            EXPECT_TRUE(widget.toolTip().isEmpty());
            continue;
        }
        // A cut caption ends in the single character U+2026, which is why chopped(1) below removes
        // the whole mark.
        ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
        // Cut at the end only: the shown text begins as the caption does, and fits one line.
        EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
        // At least one character of the caption stands before the mark.
        EXPECT_GT(shown.size(), 1);
        EXPECT_LE(widget.fontMetrics().horizontalAdvance(shown), button.Width - 2);
        EXPECT_EQ(widget.toolTip(), whole);
    }
    // A caption placed outside the button is not shown and has no tooltip.
    TPaletteButton hidden;
    hidden.Caption = "uTest[BX-100]Projector";
    TPaletteButtonWidget widget(hidden);
    EXPECT_TRUE(widget.toolTip().isEmpty());
}

// Two devices of one maker read differently on their buttons, and the picture strip above the
// caption does not cover it.
TEST(PaletteButtonCaption, DevicesOfOneMakerReadDifferentlyBelowTheirPicture)
{
    testsupport::EnsureGuiApplication();
    // The strip covers rows 0 to 15, and the caption starts at row 17.
    auto strip = std::make_shared<QImage>(48, 16, QImage::Format_RGB32);
    strip->fill(QColor(255, 0, 0));
    std::vector<QImage> drawn;
    for (const char* caption : {"Lumora[TV-42]", "Lumora[MP-7]"}) {
        TPaletteButton button;
        button.Caption = caption;
        button.CaptionLeft = 0;
        button.CaptionTop = 17;
        button.Picture = strip;
        TPaletteButtonWidget widget(button);
        const QImage shown = widget.grab().toImage();
        ASSERT_FALSE(shown.isNull());
        for (int y = 17; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                // ASSERT and not EXPECT, so the first covered pixel ends the test instead of
                // reporting thousands of them.
                ASSERT_NE(QColor(shown.pixel(x, y)), QColor(255, 0, 0)) << "the picture covers the caption at y " << y;
            }
        }
        EXPECT_EQ(QColor(shown.pixel(32, 8)), QColor(255, 0, 0)) << "the picture shows above the caption";
        // Keeps just the part below the strip. The strip is the same on both buttons, so a
        // difference between the two images comes from the captions.
        drawn.push_back(shown.copy(0, 17, shown.width(), shown.height() - 17));
    }
    EXPECT_NE(drawn[0], drawn[1]) << "both captions read the same";
}

}  // namespace
}  // namespace uitest
