// The system panel: mouse messages to the host, library items dragged onto it (hosts, network
// objects), logic symbols dragged onto the detail area.

#include "SystemViewFixture.h"

#include "platform/ui/Colors.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CNetObject.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/ui/SystemPanel.h"
#include "workbench/ui/TFrame5.h"

#include <QDragEnterEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>

namespace uitest {
namespace {

// Points of the system panel: on the host picture (15, 8)-(615, 158), and free space.
const QPoint kOnPicture(100, 60);
const QPoint kFreeSpace(650, 200);

TEST_F(SystemViewTest, HostDraggedOntoAnEmptySystemLoadsItsDefinitionAndDrawsIt)
{
    const TLibraryDragData& drag = DragHost();
    EXPECT_EQ(drag.Record().TypeID, 1);
    ASSERT_TRUE(DragMove(form->PaintBoxView, drag, kFreeSpace));
    g_pProject->SetModified(false);
    DropOn(form->PaintBoxView, drag, kFreeSpace);

    const CRHost_T* host = g_pProject->GetHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetDeviceName(), "Host A");
    EXPECT_TRUE(g_pProject->IsModified());
    // The host drew its picture at (15, 8) and the panel shows it.
    EXPECT_EQ(form->PaintBox.Image().pixel(15 + 300, 8 + 70), kHostColour);
    EXPECT_EQ(form->PaintBoxView->grab().toImage().pixel(15 + 300, 8 + 70), kHostColour);
    // The library tree's selected node is the dragged item's.
    ASSERT_NE(form->DevLibTree.Selected(), nullptr);
    EXPECT_EQ(form->DevLibTree.Selected(), Button(form->DevLibPageControl, 0, "Host A").Node);
}

TEST_F(SystemViewTest, AnEmptySystemTakesOnlyAHostAndNothingWithoutAProject)
{
    // The network item captioned like the host item is dragged as what it is.
    const TLibraryDragData& twin = DragDevice(1, "Host A");
    EXPECT_EQ(twin.Record().TypeID, 2);
    EXPECT_FALSE(DragMove(form->PaintBoxView, twin, kFreeSpace));
    EXPECT_EQ(form->DevLibTree.Selected(), Button(form->DevLibPageControl, 1, "Host A").Node);
    DropOn(form->PaintBoxView, twin, kFreeSpace);
    EXPECT_EQ(g_pProject->GetHost(), nullptr);

    EXPECT_FALSE(DragMove(form->PaintBoxView, DragKeypad(), kFreeSpace));

    // A symbol-library item is not for the system panel.
    form->SymLibPalette->StartDrag(Button(form->SymLibPageControl, 0, "AND"));
    EXPECT_FALSE(DragMove(form->PaintBoxView, *dragged, kFreeSpace));

    delete g_pProject;
    g_pProject = nullptr;
    const TLibraryDragData& host = DragHost();
    EXPECT_FALSE(DragMove(form->PaintBoxView, host, kFreeSpace));
    DropOn(form->PaintBoxView, host, kFreeSpace);  // nothing happens
    EXPECT_EQ(g_pProject, nullptr);
}

TEST_F(SystemViewTest, WithAHostTheDragFollowsTheHostAndItsNetworkRule)
{
    LoadHost();
    const struct {
        int page;
        const char* caption;
        QPoint point;
        bool accepted;
    } cases[] = {
        // The host picture answers for the host items it may be replaced by.
        {0, "Host A", kOnPicture, true},
        {0, "Host A", kFreeSpace, false},
        // Network object 3 is on the host's network list, anywhere but on the picture.
        {1, "Keypad", kFreeSpace, true},
        {1, "Keypad", kOnPicture, false},
        {1, "Host A", kFreeSpace, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caption << " on page " << c.page << " at " << c.point.x() << ","
                                        << c.point.y());
        EXPECT_EQ(DragMove(form->PaintBoxView, DragDevice(c.page, c.caption), c.point), c.accepted);
    }
}

TEST_F(SystemViewTest, NetworkObjectDroppedOnFreeSpaceIsAddedUnlessAnObjectTakesIt)
{
    CRHost_T& host = LoadHost();
    g_pProject->SetModified(false);
    const TLibraryDragData& keypad = DragKeypad();
    DropOn(form->PaintBoxView, keypad, kFreeSpace);
    ASSERT_EQ(host.NetObjects().size(), 1u);
    EXPECT_EQ(host.NetObjects()[0]->GetDeviceName(), "Keypad");
    EXPECT_TRUE(g_pProject->IsModified());

    // A card that takes the drop keeps it from the network area.
    auto card = std::make_unique<RecordingCard>(log, true);
    card->SetRect(600, 180, 700, 230);
    host.AddSlotObject(std::move(card));
    DropOn(form->PaintBoxView, DragKeypad(), kFreeSpace);
    EXPECT_EQ(host.NetObjects().size(), 1u);
    EXPECT_EQ(log.front(), "msg 2,27,650,200,3");
}

TEST_F(SystemViewTest, HostDroppedOnTheHostPictureReplacesItAfterAsking)
{
    LoadHost().AddSlotObject(std::make_unique<RecordingCard>(log));
    boxes.Answer(platform::ui::IdYes);
    DropOn(form->PaintBoxView, DragHost(), kOnPicture);
    ASSERT_NE(g_pProject->GetHost(), nullptr);
    // The new host came from the definition and has no card.
    EXPECT_TRUE(g_pProject->GetHost()->SlotObjects().empty());
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(SystemViewTest, ADragThatEntersOverARefusingSpotStillHearsItsMoves)
{
    LoadHost();
    // Qt sends the moves of a drag only to a widget that took its entry: the panel takes every
    // library drag as it enters, and each move answers for its own point.
    const TLibraryDragData& keypad = DragKeypad();
    for (QWidget* target : {static_cast<QWidget*>(form->PaintBoxView), form->Frame51->Panel()->viewport()}) {
        SCOPED_TRACE(target->objectName().toStdString());
        QDragEnterEvent enter(kOnPicture, Qt::CopyAction, &keypad, Qt::LeftButton, Qt::NoModifier);
        enter.ignore();
        Deliver(target, enter);
        EXPECT_TRUE(enter.isAccepted());
    }
    EXPECT_FALSE(DragMove(form->PaintBoxView, keypad, kOnPicture));
    EXPECT_TRUE(DragMove(form->PaintBoxView, keypad, kFreeSpace));

    // Anything else than a library item is not taken at all.
    QMimeData text;
    text.setText(QStringLiteral("Keypad"));
    QDragEnterEvent foreign(kFreeSpace, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    foreign.ignore();
    Deliver(form->PaintBoxView, foreign);
    EXPECT_FALSE(foreign.isAccepted());
}

TEST_F(SystemViewTest, OpenThatFailsAfterReadingLeavesAnEmptyPanel)
{
    LoadHost();
    form->PaintBoxPaint();
    ASSERT_EQ(form->PaintBox.Image().pixel(15 + 300, 8 + 70), kHostColour);
    g_pProject->SetModified(false);

    // The file names no controller this program knows: the project read so far goes.
    openDialog->answers.push_back(folder.WriteFile("unknown.QVZ", "HALF a project"));
    boxes.Answer(platform::ui::IdOk);  // the project manager tells the user the file failed
    form->Action("mOpen")->trigger();

    ASSERT_EQ(g_pProject, nullptr);
    const QRgb face = platform::ui::ToQColor(platform::ui::clBtnFace).rgb();
    EXPECT_EQ(form->PaintBox.Image().pixel(15 + 300, 8 + 70), face);
    EXPECT_EQ(form->PaintBoxView->grab().toImage().pixel(15 + 300, 8 + 70), face);
}

TEST_F(SystemViewTest, MouseDownOnACardSendsTheButtonAndRepaints)
{
    const struct {
        Qt::MouseButton button;
        int param;
    } cases[] = {{Qt::LeftButton, 0}, {Qt::RightButton, 1}, {Qt::MiddleButton, 2}};
    CRHost_T& host = LoadHost();
    auto card = std::make_unique<RecordingCard>(log);
    card->SetRect(51, 108, 126, 148);
    host.AddSlotObject(std::move(card));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        log.clear();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 120), QPointF(60, 120), c.button, c.button,
                          Qt::NoModifier);
        QApplication::sendEvent(form->PaintBoxView, &press);
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log.front(), "msg 0,22,60,120," + std::to_string(c.param));
        // The panel was painted again: the host drew its cards.
        EXPECT_EQ(log.back(), "draw");
    }
}

TEST_F(SystemViewTest, MouseMoveHighlightsTheCardUnderIt)
{
    CRHost_T& host = LoadHost();
    auto card = std::make_unique<RecordingCard>(log);
    card->SetRect(51, 108, 126, 148);
    CInterObject_T* shown = host.AddSlotObject(std::move(card));
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 120), QPointF(60, 120), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form->PaintBoxView, &move);
    EXPECT_TRUE(shown->IsHighlighted());
    form->PaintBoxMouseMove(kFreeSpace.x(), kFreeSpace.y());
    EXPECT_FALSE(shown->IsHighlighted());
}

TEST_F(SystemViewTest, MouseWithoutAHostDoesNothing)
{
    form->PaintBoxMouseDown(60, 120, TMouseButton::Left);
    form->PaintBoxMouseMove(60, 120);
    delete g_pProject;
    g_pProject = nullptr;
    form->PaintBoxMouseDown(60, 120, TMouseButton::Right);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(SystemViewTest, LogicSymbolDraggedOntoTheDetailAreaJoinsTheProgram)
{
    QWidget* detailArea = form->Frame51->Panel()->viewport();
    form->SymLibPalette->StartDrag(Button(form->SymLibPageControl, 0, "AND"));
    ASSERT_NE(dragged, nullptr);
    EXPECT_FALSE(DragMove(detailArea, *dragged, QPoint(40, 40))) << "no host yet";

    LoadHost();
    EXPECT_TRUE(DragMove(detailArea, *dragged, QPoint(40, 40)));
    DropOn(detailArea, *dragged, QPoint(40, 40));
    ASSERT_EQ(g_pProject->LogicModules.size(), 1u);
    EXPECT_EQ(g_pProject->LogicModules[0]->ID, 12);

    // A device item is not for the detail area.
    EXPECT_FALSE(DragMove(detailArea, DragKeypad(), QPoint(40, 40)));
}

TEST_F(SystemViewTest, SystemTreeTakesAHostItemFromTheLibraryTreeOnItsFirstNode)
{
    platform::ui::TreeNode* hostNode = form->SysTree.First();
    platform::ui::TreeNode* other = form->SysTree.AddChild(nullptr, "Other");
    // The library tree's own drag of its selected item.
    form->DevLibTree.Select(Button(form->DevLibPageControl, 0, "Host A").Node);
    TLibraryDragData fromTree(form->DevLibTree);
    EXPECT_EQ(fromTree.GetOrigin(), TLibraryDragData::Origin::LibraryTree);
    EXPECT_EQ(fromTree.Record().TypeID, 1);
    EXPECT_TRUE(form->SysTreeDragOver(hostNode, fromTree, 5, 5));
    EXPECT_FALSE(form->SysTreeDragOver(other, fromTree, 5, 5));
    // A palette button is no drag source the system tree knows.
    EXPECT_FALSE(form->SysTreeDragOver(hostNode, DragHost(), 5, 5));

    form->SysTreeDragDrop(hostNode, fromTree, 5, 5);
    ASSERT_NE(g_pProject->GetHost(), nullptr);
    EXPECT_EQ(form->PaintBox.Image().pixel(15 + 300, 8 + 70), kHostColour);
}

}  // namespace
}  // namespace uitest
