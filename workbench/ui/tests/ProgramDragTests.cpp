// Drag and drop on the program inspector: palette symbols dropped onto program items, and program
// items moved inside the inspector.

#include "SystemViewFixture.h"

#include "platform/ui/InspectorView.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/ProgramNodes.h"
#include "workbench/ui/ChildForm.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <string>
#include <vector>

namespace uitest {
namespace {

class ProgramDragTest : public SystemViewTest {
protected:
    // Root children [S1, group "Lights" [S2, S3], S4], numbered.
    void MakeProgram()
    {
        LoadHost();
        logicNode = g_pProject->GetLogicNode();
        logicRow = g_pProject->GetLogicRow();
        ASSERT_NE(logicNode, nullptr);
        s1 = Add(logicNode, logicRow);
        group = g_pProgramTreeMgr->AddGroupNode(logicNode, "Lights");
        group->SetGroupMarker();
        groupRow = g_pProgramInspectorMgr->AddGroupRow(logicRow, "Lights");
        s2 = Add(group, groupRow);
        s3 = Add(group, groupRow);
        s4 = Add(logicNode, logicRow);
        form->RenumberProgramItems(0);
        g_pProject->SetModified(false);
        form->resize(1000, 700);
        form->show();
        form->ShowConfigurePage(false);
        QApplication::processEvents();
    }

    CLogicModule_T* Add(platform::ui::TreeNode* parent, platform::ui::InspectorRow* row)
    {
        CLogicModule_T* symbol = g_pProject->CreateLogicModule("12");
        EXPECT_NE(symbol, nullptr);
        g_pProject->AddLogicModule(symbol, parent, nullptr, row, nullptr);
        return symbol;
    }

    QPoint PointOf(const platform::ui::InspectorRow* row) const
    {
        platform::ui::InspectorView& view = *form->dxInspectorProViewView;
        const QModelIndex index = view.IndexOf(row);
        view.scrollTo(index);
        QApplication::processEvents();
        return view.visualRect(index).center();
    }

    // Presses the row (as the start of a drag) and gives the drag's data.
    std::unique_ptr<QMimeData> PressAndDrag(const platform::ui::InspectorRow* row)
    {
        std::unique_ptr<QMimeData> data;
        form->SetProgramDragRunner([&data](QDrag& drag) {
            // The drag keeps its own data: the test holds a copy of it.
            data = std::make_unique<QMimeData>();
            for (const QString& format : drag.mimeData()->formats()) {
                data->setData(format, drag.mimeData()->data(format));
            }
        });
        form->dxInspectorProViewMouseDown(PointOf(row));
        form->StartProgramRowDrag();
        EXPECT_NE(data, nullptr);
        return data;
    }

    // The program as captions, depth first.
    std::vector<std::string> Program() const
    {
        std::vector<std::string> out;
        Describe(logicNode, out);
        return out;
    }
    static void Describe(const platform::ui::TreeNode* node, std::vector<std::string>& out)
    {
        for (int i = 0; i < node->Count(); ++i) {
            std::string caption = node->Child(i)->Caption();
            if (caption.rfind("*!* ", 0) == 0) {
                caption.erase(0, 4);
            }
            out.push_back(caption.substr(0, caption.find(' ')));
            if (IsGroupNode(node->Child(i))) {
                Describe(node->Child(i), out);
            }
        }
    }

    // Drag events as the platform's drag loop delivers them to the viewport (its filters first):
    // an enter, which makes the viewport the drag's target when it accepts, then a move.
    bool Over(const QMimeData& data, QPoint point)
    {
        QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.ignore();
        QApplication::sendEvent(form->dxInspectorProViewView->viewport(), &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDragMoveEvent event(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        QApplication::sendEvent(form->dxInspectorProViewView->viewport(), &event);
        return event.isAccepted();
    }
    void Drop(const QMimeData& data, QPoint point)
    {
        if (!Over(data, point)) {
            return;
        }
        QDropEvent event(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->dxInspectorProViewView->viewport(), &event);
    }

    platform::ui::TreeNode* logicNode = nullptr;
    platform::ui::InspectorRow* logicRow = nullptr;
    platform::ui::TreeNode* group = nullptr;
    platform::ui::InspectorRow* groupRow = nullptr;
    CLogicModule_T *s1 = nullptr, *s2 = nullptr, *s3 = nullptr, *s4 = nullptr;
};

TEST_F(ProgramDragTest, MovingTheLastSymbolOntoTheFirstRenumbersAll)
{
    MakeProgram();
    EXPECT_EQ(Program(), (std::vector<std::string>{"1", "2:Lights", "2.1", "2.2", "3"}));
    std::unique_ptr<QMimeData> data = PressAndDrag(s4->InspectorRow);
    const QPoint onS1 = PointOf(s1->InspectorRow);
    ASSERT_TRUE(Over(*data, onS1));
    Drop(*data, onS1);
    EXPECT_EQ(logicNode->Child(0), s4->TreeNode);
    EXPECT_EQ(logicNode->Child(1), s1->TreeNode);
    EXPECT_EQ(logicNode->Child(2), group);
    EXPECT_EQ(Program(), (std::vector<std::string>{"1", "2", "3:Lights", "3.1", "3.2"}));
    EXPECT_EQ(group->Caption(), "3:Lights");
    // The inspector's rows follow in the same order.
    EXPECT_EQ(logicRow->Child(0), s4->InspectorRow);
    EXPECT_EQ(logicRow->Child(2), groupRow);
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(ProgramDragTest, PressAndMoveOnASymbolRowStartsTheDrag)
{
    MakeProgram();
    int started = 0;
    form->SetProgramDragRunner([&started](QDrag&) { ++started; });
    QWidget* viewport = form->dxInspectorProViewView->viewport();
    const QPoint at = PointOf(s4->InspectorRow);
    const auto send = [viewport](QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(point), viewport->mapToGlobal(QPointF(point)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(form->SelectedProgramNode(), s4->TreeNode);
    send(QEvent::MouseMove, at + QPoint(0, 1), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(started, 0);  // not yet past the drag distance
    send(QEvent::MouseMove, at + QPoint(0, 3 * QApplication::startDragDistance()), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(started, 1);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);

    // A field's row starts none.
    send(QEvent::MouseButtonPress, PointOf(s4->Inputs[0]->InspectorRow), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, PointOf(s4->Inputs[0]->InspectorRow) + QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(started, 1);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

TEST_F(ProgramDragTest, GroupDroppedOnItsOwnMemberDoesNothing)
{
    MakeProgram();
    const std::vector<std::string> before = Program();
    std::unique_ptr<QMimeData> data = PressAndDrag(groupRow);
    Drop(*data, PointOf(s2->InspectorRow));
    EXPECT_EQ(Program(), before);
    EXPECT_EQ(s2->TreeNode->Parent(), group);
    EXPECT_FALSE(g_pProject->IsModified());

    // A symbol moved into the group goes last there.
    data = PressAndDrag(s1->InspectorRow);
    Drop(*data, PointOf(groupRow));
    EXPECT_EQ(group->LastChild(), s1->TreeNode);
    EXPECT_EQ(groupRow->LastChild(), s1->InspectorRow);
    EXPECT_EQ(Program(), (std::vector<std::string>{"1:Lights", "1.1", "1.2", "1.3", "2"}));
}

TEST_F(ProgramDragTest, PaletteSymbolDroppedOnGroupGoesLastAndOpens)
{
    MakeProgram();
    const TLibraryDragData& drag = [&]() -> const TLibraryDragData& {
        form->SymLibPalette->StartDrag(Button(form->SymLibPageControl, 0, "AND"));
        return *dragged;
    }();
    const QPoint onGroup = PointOf(groupRow);
    ASSERT_TRUE(Over(drag, onGroup));
    Drop(drag, onGroup);
    ASSERT_EQ(group->Count(), 3);
    CLogicModule_T* made = group->LastChild()->DataAs<CLogicModule_T>();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->TreeNode->Caption().find("2.3 : "), std::string::npos) << made->TreeNode->Caption();
    ASSERT_NE(made->DetailForm, nullptr);
    EXPECT_TRUE(dynamic_cast<TChildForm*>(made->DetailForm.get())->IsShowing());

    // Onto a symbol it goes before that symbol.
    Drop(drag, PointOf(s4->InspectorRow));
    ASSERT_EQ(logicNode->Count(), 4);
    EXPECT_EQ(logicNode->Child(3), s4->TreeNode);
    EXPECT_EQ(logicRow->Child(3), s4->InspectorRow);
    EXPECT_EQ(Program().back(), "4");
}

// The events of a drag that comes into the viewport over one row, moves to another and is dropped
// there: whether the enter, the move over the first row, the move over the second and the drop
// were accepted.
struct DragPath {
    bool enter = false, firstMove = false, secondMove = false, drop = false;
};

DragPath EnterMoveAndDrop(QWidget* viewport, const QMimeData& data, QPoint first, QPoint second)
{
    DragPath path;
    QDragEnterEvent enter(first, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(viewport, &enter);
    path.enter = enter.isAccepted();
    if (!path.enter) {
        return path;  // Qt sends the widget nothing more of this drag
    }
    QDragMoveEvent overFirst(first, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    overFirst.ignore();
    QApplication::sendEvent(viewport, &overFirst);
    path.firstMove = overFirst.isAccepted();
    QDragMoveEvent overSecond(second, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    overSecond.ignore();
    QApplication::sendEvent(viewport, &overSecond);
    path.secondMove = overSecond.isAccepted();
    QDropEvent drop(QPointF(second), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QApplication::sendEvent(viewport, &drop);
    path.drop = drop.isAccepted();
    return path;
}

TEST_F(ProgramDragTest, ADragThatEntersOverAFieldRowLandsOnTheSymbolRowItIsDroppedOn)
{
    MakeProgram();
    QWidget* viewport = form->dxInspectorProViewView->viewport();

    // A palette "AND" comes in over the first symbol's "Inputs" row and is dropped on S4.
    form->SymLibPalette->StartDrag(Button(form->SymLibPageControl, 0, "AND"));
    ASSERT_NE(dragged, nullptr);
    DragPath path = EnterMoveAndDrop(viewport, *dragged, PointOf(s1->InputsRow), PointOf(s4->InspectorRow));
    EXPECT_TRUE(path.enter);
    EXPECT_FALSE(path.firstMove) << "nothing lands on an \"Inputs\" row";
    EXPECT_TRUE(path.secondMove);
    EXPECT_TRUE(path.drop);
    ASSERT_EQ(logicNode->Count(), 4);
    EXPECT_EQ(logicNode->Child(3), s4->TreeNode);
    EXPECT_EQ(logicRow->Child(3), s4->InspectorRow);

    // The last symbol moved onto the first: its drag comes in over a field's row of its own.
    std::unique_ptr<QMimeData> data = PressAndDrag(s4->InspectorRow);
    path = EnterMoveAndDrop(viewport, *data, PointOf(s4->Inputs[0]->InspectorRow), PointOf(s1->InspectorRow));
    EXPECT_TRUE(path.enter);
    EXPECT_TRUE(path.drop);
    EXPECT_EQ(logicNode->Child(0), s4->TreeNode);
    EXPECT_EQ(logicRow->Child(0), s4->InspectorRow);

    // Dropped on a field's row, a drag does nothing and the drop is refused.
    const std::vector<std::string> before = Program();
    path = EnterMoveAndDrop(viewport, *dragged, PointOf(s1->InspectorRow), PointOf(s1->Outputs[0]->InspectorRow));
    EXPECT_TRUE(path.firstMove);
    EXPECT_FALSE(path.secondMove);
    EXPECT_FALSE(path.drop);
    EXPECT_EQ(Program(), before);
}

TEST_F(ProgramDragTest, DevicePaletteAndDragsWithoutHostAreRefused)
{
    // No host: the palette symbol is refused.
    {
        form->SymLibPalette->StartDrag(Button(form->SymLibPageControl, 0, "AND"));
        ASSERT_NE(dragged, nullptr);
        EXPECT_FALSE(form->dxInspectorProViewDragOver(dragged.get(), QPoint(5, 5)));
    }
    MakeProgram();
    const QPoint onGroup = PointOf(groupRow);
    const TLibraryDragData& device = DragKeypad();
    EXPECT_FALSE(Over(device, onGroup));
    Drop(device, onGroup);
    EXPECT_EQ(group->Count(), 2);
    QMimeData text;
    text.setText(QStringLiteral("AND"));
    EXPECT_FALSE(Over(text, onGroup));
}

}  // namespace
}  // namespace uitest
