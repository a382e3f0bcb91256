// Another controller dragged from the palette onto the demo's controller: the question names what
// the replace erases and defaults to Cancel; Cancel keeps the whole program, Yes builds the new
// controller in an empty project.

#include "data/tests/DemoMainWindowFixture.h"
#include "platform/ui/MessageBox.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/PaletteControl.h"
#include "workbench/ui/LibraryDragData.h"
#include "workbench/ui/LibraryPalette.h"
#include "workbench/ui/SystemPanel.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

#include <memory>
#include <string>

namespace {

class DemoReplaceController : public datatest::DemoMainWindowTest {
protected:
    // Drags the palette's controller of that caption onto the controller's picture, away from its
    // cards and network objects, and drops it there.
    void DropControllerOnPicture(const std::string& caption)
    {
        std::unique_ptr<TLibraryDragData> dragged;
        form->DevLibPalette->SetDragRunner([&dragged](TLibraryDragData* data) { dragged.reset(data); });
        for (TPalettePage* page : form->DevLibPageControl.Pages()) {
            for (const auto& button : page->Box.Buttons) {
                if (button->Caption == caption) {
                    form->DevLibPalette->StartDrag(*button);
                }
            }
        }
        ASSERT_NE(dragged, nullptr) << caption;
        const QPoint onPicture(25, 20);
        QDragEnterEvent enter(onPicture, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(form->PaintBoxView)->event(&enter);
        QDragMoveEvent move(onPicture, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(form->PaintBoxView)->event(&move);
        ASSERT_TRUE(move.isAccepted());
        QDropEvent drop(QPointF(onPicture), Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(form->PaintBoxView)->event(&drop);
    }
};

TEST_F(DemoReplaceController, QuestionCountsWhatGoesAndCancelKeepsIt)
{
    CRHost_T* host = g_pProject->GetHost();
    const std::size_t netObjects = host->NetObjects().size();
    const std::size_t signalCount = g_pProject->Signals.size();
    ASSERT_EQ(g_pProject->LogicModules.size(), 77u);  // the program's own symbols
    ASSERT_GT(netObjects, 1u);
    g_pProject->SetModified(false);

    boxes.Answer(platform::ui::IdCancel);
    DropControllerOnPicture("QC-110 Controller");

    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 1u);
    const auto& asked = calls[0];
    EXPECT_EQ(asked.text,
              "Replace  QC-100 Controller\n\n"
              "The new controller starts an empty project. These are removed for good:\n"
              "8 cards (with their port devices)\n" +
                  std::to_string(netObjects) + " network objects\nthe logic program: 77 symbols and " +
                  std::to_string(signalCount) + " signals");
    EXPECT_EQ(asked.caption, "Configuration manager");
    EXPECT_EQ(asked.flags & platform::ui::MbTypeMask, platform::ui::MbYesCancel);
    EXPECT_EQ(platform::ui::MessageBoxLayoutFor(asked.flags).defaultButton, platform::ui::IdCancel);
    EXPECT_EQ(g_pProject->GetHost(), host);
    EXPECT_EQ(g_pProject->LogicModules.size(), 77u);
    EXPECT_EQ(g_pProject->Signals.size(), signalCount);
    EXPECT_FALSE(g_pProject->IsModified());

    // Yes still replaces: the new controller in an empty project.
    boxes.Answer(platform::ui::IdYes);
    DropControllerOnPicture("QC-110 Controller");
    ASSERT_NE(g_pProject->GetHost(), nullptr);
    EXPECT_EQ(g_pProject->GetHost()->GetDeviceName(), "QC-110 Controller");
    EXPECT_TRUE(g_pProject->LogicModules.empty());
    EXPECT_TRUE(g_pProject->Signals.empty());
    EXPECT_TRUE(g_pProject->IsModified());

    // On the empty project the plain question stays.
    boxes.Answer(platform::ui::IdNo);
    DropControllerOnPicture("QC-100 Controller");
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[2].text, "Replace  QC-110 Controller");
    EXPECT_EQ(boxes.Calls()[2].flags, platform::ui::MbYesNo | platform::ui::MbIconQuestion);
    EXPECT_EQ(g_pProject->GetHost()->GetDeviceName(), "QC-110 Controller");
}

}  // namespace
