// The property grid's name column: wide enough for every caption it shows at its depth, fitted
// again when rows arrive or the font changes, and widened or narrowed by dragging the divider
// between name and value.

#include "platform/ui/InspectorView.h"

#include "platform/ui/InspectorViewModel.h"
#include "tests/support/GuiApplication.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform::ui {
namespace {

constexpr int Caption = InspectorViewModel::CaptionColumn;

void Flush()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Mouse(QWidget* widget, QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

class InspectorColumnTest : public ::testing::Test {
protected:
    InspectorColumnTest()
    {
        testsupport::EnsureGuiApplication();
        // Four levels of headings, as a program symbol's port parameters hang in the program view.
        InspectorRow* parent = nullptr;
        for (const char* heading : {"Ostrabel Modules", "Slot-01", "Port-02 : COM 2", "Parameters"}) {
            parent = inspector.AddRow(parent, heading);
            parent->SetCategory(true);
        }
        deep = inspector.AddRow(parent, "Communication standard");
        deep->SetValue("RS232");
        shallow = inspector.AddRow(nullptr, "Name");
        shallow->SetValue("Projector");
        view = std::make_unique<InspectorView>(inspector);
        view->resize(500, 300);
        view->show();
        Flush();
    }

    ~InspectorColumnTest() override
    {
        view.reset();
        Flush();
    }

    // The room a row's caption takes in the name column: the tree's indent at its depth and the text.
    int Needed(const InspectorRow* row, int depth) const
    {
        const int indent = view->indentation() * (depth + (view->rootIsDecorated() ? 1 : 0));
        return indent + QFontMetrics(view->font()).horizontalAdvance(QString::fromStdString(row->Caption()));
    }

    int NameWidth() const { return view->header()->sectionSize(Caption); }

    Inspector inspector;
    InspectorRow* deep = nullptr;
    InspectorRow* shallow = nullptr;
    std::unique_ptr<InspectorView> view;
};

TEST_F(InspectorColumnTest, NameColumnFitsTheDeepestCaption)
{
    EXPECT_GE(NameWidth(), Needed(deep, 4));
    EXPECT_GE(NameWidth(), Needed(shallow, 0));
    // Not far wider than that: the value keeps the rest.
    EXPECT_LE(NameWidth(), Needed(deep, 4) + 40);
    EXPECT_EQ(view->header()->sectionResizeMode(Caption), QHeaderView::Interactive);
}

TEST_F(InspectorColumnTest, NameColumnFollowsNewRowsAndTheFont)
{
    InspectorRow* longer = inspector.AddRow(nullptr, "A caption much longer than any before it");
    Flush();
    EXPECT_GE(NameWidth(), Needed(longer, 0));

    const int before = NameWidth();
    QFont bigger = view->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 2);
    view->setFont(bigger);
    Flush();
    EXPECT_GT(NameWidth(), before);
    EXPECT_GE(NameWidth(), Needed(longer, 0));
}

TEST_F(InspectorColumnTest, DraggingTheDividerSetsTheNameColumnAndNewRowsKeepIt)
{
    QWidget* viewport = view->viewport();
    const int divider = view->columnViewportPosition(InspectorViewModel::ValueColumn);
    const int y = view->visualRect(view->IndexOf(shallow)).center().y();
    Mouse(viewport, QEvent::MouseButtonPress, QPoint(divider, y), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseMove, QPoint(divider + 60, y), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, QPoint(divider + 60, y), Qt::NoButton);
    EXPECT_EQ(NameWidth(), divider + 60);
    // Pressing on the divider opened no editor.
    EXPECT_EQ(view->indexWidget(view->IndexOf(shallow, InspectorViewModel::ValueColumn)), nullptr);

    inspector.AddRow(nullptr, "Another");
    Flush();
    EXPECT_EQ(NameWidth(), divider + 60);

    // Never narrower than a few characters.
    Mouse(viewport, QEvent::MouseButtonPress, QPoint(divider + 60, y), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseMove, QPoint(0, y), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, QPoint(0, y), Qt::NoButton);
    EXPECT_GE(NameWidth(), QFontMetrics(view->font()).averageCharWidth() * 3);
}

}  // namespace
}  // namespace platform::ui
