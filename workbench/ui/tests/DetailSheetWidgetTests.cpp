// The sheet in a symbol's detail window: a double click on the symbol's row opens a window that
// shows the symbol's sheet, and a press on a field selects it and repaints it highlighted.

#include "ProgramViewTestFixture.h"

#include "platform/ui/Colors.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/ChildForm.h"
#include "workbench/ui/DetailSheetWidget.h"

#include <QHelpEvent>
#include <QImage>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include <string>

namespace uitest {
namespace {

class DetailSheetWidgetTest : public ProgramViewTest {
protected:
    // The gate with its input bound to Sig058 and its output to Sig076, opened by a double click
    // on its row.
    TDetailSheetWidget* OpenGate()
    {
        gate = Add();
        EXPECT_EQ(gate->ConnectSignal(gate->Inputs[0], "Sig058"), 0);
        EXPECT_EQ(gate->ConnectSignal(gate->Outputs[0], "Sig076"), 0);
        form->dxInspectorProViewMouseDown(PointOf(gate->InspectorRow));
        form->dxInspectorProViewDblClick();
        auto* window = dynamic_cast<TChildForm*>(gate->DetailForm.get());
        EXPECT_NE(window, nullptr);
        if (window == nullptr) {
            return nullptr;
        }
        // A new window makes the first input current; these tests start from an unselected sheet.
        gate->ClearSelection();
        gate->CurrentIO = nullptr;
        window->FormPaint();
        QApplication::processEvents();
        return window->Sheet();
    }

    static QImage Picture(TDetailSheetWidget& sheet)
    {
        return sheet.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static QColor Colour(platform::ui::WinColor color) { return platform::ui::ToQColor(color); }

    // A press with the modifiers at a point of the sheet's view.
    static void PressAt(TDetailSheetWidget& sheet, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), sheet.viewport()->mapToGlobal(QPointF(at)),
                          Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(sheet.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), sheet.viewport()->mapToGlobal(QPointF(at)),
                            Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(sheet.viewport(), &release);
        QApplication::processEvents();
    }

    CLogicModule_T* gate = nullptr;
};

TEST_F(DetailSheetWidgetTest, DoubleClickOpensAWindowShowingTheSheet)
{
    TDetailSheetWidget* sheet = OpenGate();
    ASSERT_NE(sheet, nullptr);
    auto* window = dynamic_cast<TChildForm*>(gate->DetailForm.get());
    EXPECT_TRUE(window->FrameWindow()->widget()->isAncestorOf(sheet)) << "the window's content holds the sheet";
    ASSERT_TRUE(sheet->isVisible());

    const int h = gate->GetRowHeight();
    const int w = sheet->SheetClientWidth() / 3;
    ASSERT_GT(h, 5);
    ASSERT_GT(w, 20);
    const QImage picture = Picture(*sheet);
    EXPECT_EQ(sheet->SheetHeight(), gate->GetDetailHeight() + 10);

    const int top = h + 25;  // row 0
    // The body's button face beside the caption cell, white outside the body.
    EXPECT_EQ(picture.pixelColor(w + 2, 12), Colour(platform::ui::clBtnFace));
    EXPECT_EQ(picture.pixelColor(w / 2, 5), Colour(platform::ui::clWhite));
    // Input 0: its signal cell white, the blue line of a digital input under it.
    EXPECT_EQ(picture.pixelColor(w - 10, top + 1), Colour(platform::ui::clWhite));
    EXPECT_EQ(picture.pixelColor(5 + 10, top + h - 2), Colour(platform::ui::clBlue));
    // Output 0 likewise in the right column.
    EXPECT_EQ(picture.pixelColor(2 * w + 10, top + h - 2), Colour(platform::ui::clBlue));
    // The names are written in the cells: dark pixels at their left ends.
    const auto hasInk = [&](int left, int right) {
        for (int x = left; x < right; ++x) {
            for (int y = top; y < top + h - 8; ++y) {
                if (picture.pixelColor(x, y).lightness() < 100) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(hasInk(7, w / 2));
    EXPECT_TRUE(hasInk(2 * w + 2, 2 * w + w / 2));
    EXPECT_FALSE(hasInk(w - 22, w - 14));  // behind the name, before the line's arrow
}

TEST_F(DetailSheetWidgetTest, TooltipOverTheMiddleColumnShowsTheLabelThere)
{
    TDetailSheetWidget* sheet = OpenGate();
    ASSERT_NE(sheet, nullptr);
    const int h = gate->GetRowHeight();
    const int w = sheet->SheetClientWidth() / 3;
    const int top = h + 25;  // row 0
    const auto tipAt = [&](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, sheet->viewport()->mapToGlobal(at));
        help.accept();
        QApplication::sendEvent(sheet->viewport(), &help);
        // A point without a label leaves the event to the widget behind.
        return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    // A label shortened to fit is read whole here: the input's at the left of the middle column,
    // the output's at its right.
    EXPECT_EQ(tipAt(QPoint(w + 6, top + 4)), gate->Inputs[0]->CaptionStem());
    EXPECT_EQ(tipAt(QPoint(2 * w - 8, top + 4)), gate->Outputs[0]->CaptionStem());
    EXPECT_EQ(tipAt(QPoint(w / 2, top + 4)), "") << "no tooltip over a signal cell";
    QToolTip::hideText();
}

TEST_F(DetailSheetWidgetTest, PressSelectsTheFieldAndRepaintsIt)
{
    TDetailSheetWidget* sheet = OpenGate();
    ASSERT_NE(sheet, nullptr);
    const int h = gate->GetRowHeight();
    const int w = sheet->SheetClientWidth() / 3;
    const QPoint input(w - 10, h + 25 + 3);

    PressAt(*sheet, input);
    EXPECT_EQ(gate->CurrentIO, gate->Inputs[0]);
    EXPECT_TRUE(gate->Inputs[0]->IsSelected);
    EXPECT_EQ(Picture(*sheet).pixelColor(w - 10, h + 25 + 1), Colour(platform::ui::clHotLight));

    // Ctrl from the event toggles it off again.
    PressAt(*sheet, input, Qt::ControlModifier);
    EXPECT_FALSE(gate->Inputs[0]->IsSelected);
    EXPECT_EQ(Picture(*sheet).pixelColor(w - 10, h + 25 + 1), Colour(platform::ui::clWhite));

    // A press on nothing selects nothing.
    PressAt(*sheet, QPoint(2, 2));
    EXPECT_TRUE(gate->SelectedIOs.empty());
}

TEST_F(DetailSheetWidgetTest, ScrolledSheetMapsPressesAndPaintingToSheetRows)
{
    TDetailSheetWidget* sheet = OpenGate();
    ASSERT_NE(sheet, nullptr);
    auto* window = dynamic_cast<TChildForm*>(gate->DetailForm.get());
    window->FrameWindow()->resize(window->FrameWindow()->width(), 80);
    QApplication::processEvents();
    Picture(*sheet);  // paints: the sheet's height sets the scroll range
    ASSERT_GT(sheet->verticalScrollBar()->maximum(), 10);
    EXPECT_EQ(sheet->verticalScrollBar()->singleStep(), gate->GetRowHeight() + 5) << "one step is one row pitch";
    sheet->verticalScrollBar()->setValue(10);
    QApplication::processEvents();

    const int h = gate->GetRowHeight();
    const int w = sheet->SheetClientWidth() / 3;
    PressAt(*sheet, QPoint(w - 10, h + 25 + 3 - 10));
    EXPECT_EQ(gate->CurrentIO, gate->Inputs[0]);
    // The press also scrolls the pressed field's row into view.
    const int scroll = sheet->ScrollPosition();
    EXPECT_EQ(scroll, TChildForm::ScrollPositionShowing(10, sheet->viewport()->height(), h + 5, h + 25));
    const QImage picture = Picture(*sheet);
    ASSERT_GT(picture.height(), h + 25 + 1 - scroll);
    EXPECT_EQ(picture.pixelColor(w - 10, h + 25 + 1 - scroll), Colour(platform::ui::clHotLight));
    EXPECT_EQ(picture.pixelColor(w - 10, h + 25 + 1 - scroll - 3), Colour(platform::ui::clWhite));
}

}  // namespace
}  // namespace uitest
