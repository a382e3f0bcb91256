// The Configure System page: it draws pictures, after start-up the main window's host image list holds
// a 32 x 32 picture for every ImageID that the shipped controllers, cards and network objects name,
// and the demo's network area shows its corner picture and each network object's picture; a card's
// hover highlight and a palette hint go when the pointer or the page goes; a new network object's
// row stands where the tree has it.

#include "data/tests/DemoMainWindowFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterObject.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/PaletteControl.h"
#include "workbench/ui/LibraryDragData.h"
#include "workbench/ui/LibraryPalette.h"
#include "workbench/ui/PageSelector.h"
#include "workbench/ui/PaletteButtonWidget.h"
#include "workbench/ui/SystemPanel.h"

#include <QAction>
#include <QColor>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Every "ImageID" (not "TreeImageID") of the shipped host, card and network-object files.
std::set<int> ShippedImageIds(const std::filesystem::path& root)
{
    // NetObject.txt is listed by hand because the extension test below accepts .hst and .IMC and
    // would pass over it.
    std::vector<std::filesystem::path> files = {root / "QuarvDB" / "NetObject.txt"};
    for (const char* folder : {"QuarvDB", "InterModules"}) {
        // The scan does not go into subfolders, and a missing folder throws, which fails the test
        // instead of leaving a shorter set.
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            // The comparison is case-sensitive: "card.IMC" is taken, "card.imc" is not.
            if (extension == ".hst" || extension == ".IMC") {
                files.push_back(entry.path());
            }
        }
    }
    std::set<int> ids = {0};  // the network area's corner
    // The whitespace before the name keeps TreeImageID out: there the character before "ImageID"
    // is an "e". The raw string needs its own delimiter because the pattern itself contains a
    // closing bracket followed by a quote.
    const std::regex imageId(R"re(\sImageID="(\d+)")re");
    for (const auto& file : files) {
        // A file that cannot be opened reads as empty text and adds no ids, so the caller checks
        // the size of the set before relying on it.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string content = text.str();
        // The matches point into content, so the text has to stay in a named variable that
        // outlives the loop. The default-constructed iterator marks the end.
        for (std::sregex_iterator it(content.begin(), content.end(), imageId), end; it != end; ++it) {
            ids.insert(std::stoi((*it)[1]));
        }
    }
    return ids;
}

// True when the picture has a pixel that is neither transparent nor the background.
bool HasDrawing(const QImage& image, const QRect& area, QRgb background)
{
    // QRect's bottom and right are the last row and column inside the area, hence <=: a height of
    // 32 from row 10 ends at row 41.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Both sides get full alpha, so the colours alone are compared. A half-transparent
            // white pixel 0x80FFFFFF on a white background becomes 0xFFFFFFFF on both sides and
            // does not count as drawing.
            if (qAlpha(pixel) != 0 && (pixel | 0xFF000000) != (background | 0xFF000000)) {
                return true;
            }
        }
    }
    return false;
}

class DemoSystemPictures : public datatest::DemoMainWindowTest {};

TEST_F(DemoSystemPictures, HostImageListHasAPictureForEveryShippedImageId)
{
    const std::set<int> ids = ShippedImageIds(folder.Root());
    // Without a lower bound, a scan that found next to nothing would let the loop below pass with
    // hardly a picture checked.
    ASSERT_GT(ids.size(), 20u);
    for (const int id : ids) {
        SCOPED_TRACE(id);
        const QImage* picture = form->Host32bmpImageList.Image(id);
        // This must be an ASSERT, as the lines below dereference the pointer.
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), QSize(32, 32));
        // Background 0 stands for black here, so a picture passes when it has a visible pixel of
        // another colour; a fully transparent or wholly black one fails.
        EXPECT_TRUE(HasDrawing(*picture, picture->rect(), 0)) << "an empty picture";
    }
}

TEST_F(DemoSystemPictures, NetworkAreaAndEveryNetworkObjectShowTheirPictures)
{
    // The page is painted first, so that the image copied next holds the current drawing.
    form->PaintBoxPaint();
    // What the system panel shows.
    const QImage shown = form->PaintBox.Image();
    // The window colour serves as the background: an area that was merely cleared to it has no
    // drawing.
    const QRgb window = platform::ui::ToQColor(platform::ui::clWindow).rgb();
    const CRHost_T* host = g_pProject->GetHost();
    const int left = host->GetNetworkAreaLeft();
    const int top = host->GetNetworkAreaTop();
    EXPECT_TRUE(HasDrawing(shown, QRect(left, top, 32, 32), window)) << "the network area's corner";
    // An empty list would make the loop pass without testing a picture.
    ASSERT_FALSE(host->NetObjects().empty());
    for (const auto& netObject : host->NetObjects()) {
        SCOPED_TRACE(netObject->GetDeviceName());
        const TDeviceRect rect = netObject->GetRect();
        // The picture sits at the top of the object's cell, above its number and caption.
        EXPECT_TRUE(HasDrawing(shown, QRect(rect.left, rect.top, rect.right - rect.left, 32), window));
    }
}

}  // namespace

namespace {

class DemoSystemPage : public datatest::DemoMainWindowTest {
protected:
    // Delivers a move with no button held straight to the widget. sendEvent returns after the
    // handler has run, so callers can check the effect at once, and the real pointer plays no
    // part.
    static void MoveMouse(QWidget* widget, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    TPaletteButtonWidget* PaletteButton(const std::string& caption) const
    {
        for (TPaletteButtonWidget* widget : form->DevLibPalette->ButtonWidgets()) {
            if (widget->Button().Caption == caption) {
                return widget;
            }
        }
        return nullptr;
    }
};

TEST_F(DemoSystemPage, CardHighlightGoesWhenThePointerLeavesThePanel)
{
    form->ShowConfigurePage(true);
    // at() throws when the host has fewer than two slots. The reference stays bound to the same
    // slot, so both checks below see its current state.
    const CInterObject_T& slot = *g_pProject->GetHost()->SlotObjects().at(1);
    const TDeviceRect rect = slot.GetRect();
    MoveMouse(form->PaintBoxView, QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    // The highlight has to be there first, or the check after the leave event would pass without
    // proving anything.
    ASSERT_TRUE(slot.IsHighlighted());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form->PaintBoxView, &leave);
    EXPECT_FALSE(slot.IsHighlighted());
}

TEST_F(DemoSystemPage, PaletteHintGoesWithItsPageAndWithTheConfigurePage)
{
    form->ShowConfigurePage(true);
    // The test clicks the tab with index 1, which needs at least two pages.
    ASSERT_GT(form->DevLibPalette->PageSelector()->Count(), 1);
    // Puts a hint in the first status panel by hovering over the first button of the page now
    // shown. The buttons are fetched on each call because the page may have changed. A failing
    // ASSERT in here leaves the lambda, not the test.
    const auto hover = [this] {
        ASSERT_FALSE(form->DevLibPalette->ButtonWidgets().empty());
        MoveMouse(form->DevLibPalette->ButtonWidgets()[0], QPoint(5, 5));
        ASSERT_FALSE(form->StatusPanels[0]->text().isEmpty());
    };
    hover();
    form->DevLibPalette->PageSelector()->Tab(1)->click();
    // The idle handler is called directly, so the test need not wait for the event loop to become
    // idle before it looks at the hint.
    form->ApplicationIdle();
    EXPECT_TRUE(form->StatusPanels[0]->text().isEmpty()) << form->StatusPanels[0]->text().toStdString();

    // The hint is set again, since the first half ended with an empty panel and the second would
    // otherwise have nothing to clear.
    hover();
    form->Action("mProgramsystem")->trigger();
    form->ApplicationIdle();
    EXPECT_TRUE(form->StatusPanels[0]->text().isEmpty()) << form->StatusPanels[0]->text().toStdString();
}

TEST_F(DemoSystemPage, NewNetworkObjectTakesItsPlaceInTheProgramView)
{
    form->ShowConfigurePage(true);
    std::unique_ptr<TLibraryDragData> dragged;
    // Stands in for the real drag loop: the runner keeps the data in dragged, which owns it from
    // then on, and the test plays the drag events itself.
    form->DevLibPalette->SetDragRunner([&dragged](TLibraryDragData* data) { dragged.reset(data); });
    // Borrowed from the palette page, which goes on owning the button. The search does not stop at
    // a match, so the last one would win.
    const TPaletteButton* keypad = nullptr;
    for (TPalettePage* page : form->DevLibPageControl.Pages()) {
        for (const auto& button : page->Box.Buttons) {
            if (button->Caption == "Keypad 8") {
                keypad = button.get();
            }
        }
    }
    ASSERT_NE(keypad, nullptr);
    form->DevLibPalette->StartDrag(*keypad);
    ASSERT_NE(dragged, nullptr);
    CRHost_T* host = g_pProject->GetHost();
    const std::size_t before = host->NetObjects().size();
    // Free space of the network area, right of the last cell.
    const TDeviceRect last = host->NetObjects().back()->GetRect();
    // With a last cell whose right edge is 200 and top is 300, the point is (280, 310).
    const QPoint free(last.right + 80, last.top + 10);
    // The events go in the order Qt gives them: enter, move, drop. They borrow the data from
    // dragged, which therefore has to live until the drop is handled.
    QDragEnterEvent enter(free, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    // event() is protected in QWidget but public in QObject. The cast makes the call compile, and
    // as the function is virtual it still reaches the widget's own handler.
    static_cast<QObject*>(form->PaintBoxView)->event(&enter);
    QDragMoveEvent move(free, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(form->PaintBoxView)->event(&move);
    // Qt delivers a drop where the move before it was accepted, so an unaccepted move would make
    // the drop below unrealistic.
    ASSERT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(free), Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(form->PaintBoxView)->event(&drop);
    ASSERT_EQ(host->NetObjects().size(), before + 1);

    // The rows under "NetWork Modules" stand in the order of their NetIDs, as the tree's nodes do.
    const platform::ui::InspectorRow* network = host->GetNetworkRow();
    const platform::ui::TreeNode* networkNode = host->GetNetworkNode();
    ASSERT_NE(network, nullptr);
    // Equal counts make every index of the loop valid in both the rows and the tree.
    ASSERT_EQ(network->Count(), networkNode->Count());
    for (int i = 0; i < network->Count(); ++i) {
        EXPECT_EQ(network->Child(i)->Caption(), networkNode->Child(i)->Caption()) << i;
        if (i > 0) {
            // Neighbours must be strictly ascending, so two equal captions fail as well. The first
            // row has no neighbour before it.
            EXPECT_LT(platform::ui::CompareCaptions(network->Child(i - 1)->Caption(), network->Child(i)->Caption()), 0);
        }
    }
    // rfind with position 0 tests for a prefix: it gives 0 when the caption starts with the text
    // and npos otherwise.
    EXPECT_EQ(network->Child(network->Count() - 1)->Caption().rfind("NetID-FE", 0), 0u);
}

}  // namespace

namespace {

TEST_F(DemoSystemPage, CaptionsOnThreeLinesFitOnTheSystemPanel)
{
    const CRHost_T* host = g_pProject->GetHost();
    platform::ui::Canvas& canvas = form->PaintBox.Canvas();
    // The line height comes from the panel's own canvas, so the expected bottom follows whichever
    // font is in use.
    const int lineHeight = canvas.TextHeight("A");
    for (const auto& netObject : host->NetObjects()) {
        if (netObject->GetCaption() != "Touch Panel") {
            continue;
        }
        // The picture, the NetID, "Touch" and "Panel" below each other.
        const int bottom = netObject->GetRect().top + 32 + 3 * lineHeight;
        EXPECT_GE(form->PaintBox.Height(), bottom);
        form->PaintBoxPaint();
        EXPECT_GE(form->PaintBox.Image().height(), bottom);
        return;
    }
    // Reached when no object has the caption, since the first match returns from the test. Without
    // it a demo lacking that object would pass unchecked.
    FAIL() << "the demo has a touch panel";
}

}  // namespace
