/*
 * Exercises widgets from end to end in two ways: drawing a page with its button and progress bar
 * in export mode, and copying widgets through a snapshot as undo does. The export test reads the
 * written pictures back from the project's widget picture folder and checks sizes, pixels and the
 * file names the widgets then report. The copy test destroys the originals before restoring, so
 * each restored value must come from the snapshot. Both depend on shared state, Designer() for the
 * export mode and BtnLock() for the button groups.
 */
#include "pages/model/CDFCButton.h"
#include "pages/model/CDFCForm.h"
#include "pages/model/CDFCProgress.h"
#include "pages/model/tests/WidgetFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pages::model::testing {
namespace {

class WidgetExportTest : public WidgetTest {};

QImage Saved(const std::string& name)
{
    // The name is appended directly, so widgetImagePath must end in a separator. A file that can't
    // be loaded gives a null image of size 0 by 0, which fails the size checks.
    return QImage(QString::fromStdString(Project().widgetImagePath + name));
}

TEST_F(WidgetExportTest, PageWithButtonAndBarAtCanvasZoomPointSix)
{
    // A zoom other than 1 shows whether it leaks into the export: the 400 by 240 page would come
    // out as 240 by 144, and the 120 by 50 button as 72 by 30.
    view.zoom = 0.6;
    CDFCForm page;
    page.SetView(&view);
    page.SetID("1");
    page.SetDesignRect(0, 0, 400, 240);
    page.SetRect(0, 0, 400, 240);
    CDFCButton button;
    button.SetView(&view);
    button.SetForm(&page);
    button.SetID("2");
    button.SetDesignRect(20, 20, 140, 70);
    CDFCProgress bar;
    bar.SetView(&view);
    bar.SetForm(&page);
    bar.SetID("3");
    bar.SetDesignRect(20, 100, 220, 140);
    bar.SetBorderColor(0x000000FF);

    QImage surface(400, 240, QImage::Format_RGB32);
    surface.fill(Qt::white);
    // Export mode is shared state, so it is on only around the drawing and is switched off once
    // the canvas is gone.
    Designer().m_exportMode = true;
    {
        platform::ui::QtCanvas canvas(surface);
        // The page export draws the page, then every widget, each at its design size.
        page.DrawForExport(canvas);
        button.DrawForExport(canvas);
        bar.DrawForExport(canvas);
    }
    Designer().m_exportMode = false;

    EXPECT_EQ(Saved("DFCForm_1.png").size(), QSize(400, 240));
    const QImage normal = Saved("Button_2_normal.png");
    const QImage press = Saved("Button_2_press.png");
    // This must stop the test on a mismatch, because the pixel reads below go up to column 119.
    ASSERT_EQ(normal.size(), QSize(120, 50));
    EXPECT_EQ(press.size(), QSize(120, 50));
    // The shadow is 6 px whatever the canvas shows.
    EXPECT_EQ(platform::ui::FromQColor(QColor::fromRgb(normal.pixel(119, 25))), 0x00CD6633u);
    // The shadow covers columns 114 to 119 of 120. Scaled by 0.6 it would be 3.6 px wide and would
    // not reach column 114.
    EXPECT_EQ(platform::ui::FromQColor(QColor::fromRgb(normal.pixel(114, 25))), 0x00CD6633u);
    EXPECT_NE(platform::ui::FromQColor(QColor::fromRgb(normal.pixel(113, 25))), 0x00CD6633u);
    EXPECT_EQ(Saved("DFCProgress_Process_3_foreground.png").size(), QSize(200, 40));
    EXPECT_EQ(Saved("DFCProgress_Process_3_bkground.png").size(), QSize(200, 40));
    EXPECT_EQ(page.GetPageImg(), ".\\DFCForm_1.png");
    EXPECT_EQ(button.GetBtnDownUpImage(), ".\\Button_2_normal.png");
    EXPECT_EQ(bar.GetForeImage(), ".\\DFCProgress_Process_3_foreground.png");
    EXPECT_TRUE(Designer().m_exportFailures.empty());
}

TEST_F(WidgetExportTest, DeleteAndUndoBringsBarsAndButtonsBackWhole)
{
    // Undo keeps a copy made by CreateByType and CloneFrom, and restores from it the same way.
    auto bar = std::make_unique<CDFCProgress>();
    bar->SetName("Volume");
    bar->SetID("5");
    bar->SetRect(10, 10, 210, 50);
    bar->SetMinValue(-20);
    bar->SetMaxValue(20);
    bar->SetPercent(5);
    bar->SetEnable(false);
    bar->SetJoinNumber(300);
    bar->SetForeImage(".\\fore.png");
    bar->SetBackImage(".\\back.png");
    auto button = std::make_unique<CDFCButton>();
    button->SetName("Go");
    button->SetID("6");
    button->SetBackColor(0x00445566);
    button->SetBtnDownUpImage(".\\Go_6_normal.png");
    button->SetBtnDownImage(".\\Go_6_press.png");
    BtnLock().AddGroup("Inputs");
    button->SetMutualLockGroup("Inputs");

    std::vector<std::unique_ptr<CDFCControl>> snapshot;
    // The casts give both pointers one common type, without which the braced list could not be
    // deduced.
    for (CDFCControl* control : {static_cast<CDFCControl*>(bar.get()), static_cast<CDFCControl*>(button.get())}) {
        snapshot.push_back(CDFCControl::CreateByType(control->GetTypeCode()));
        snapshot.back()->CloneFrom(*control);
    }
    bar.reset();
    button.reset();  // deleting leaves the group empty
    // The group name must outlast the deleted button, so that the restored one has a group to
    // rejoin.
    EXPECT_EQ(BtnLock().GetGroupNames(), std::vector<std::string>{"Inputs"});

    std::vector<std::unique_ptr<CDFCControl>> restored;
    for (const auto& kept : snapshot) {
        restored.push_back(CDFCControl::CreateByType(kept->GetTypeCode()));
        // This is a copy of a copy, so a field that CloneFrom drops is missing here.
        restored.back()->CloneFrom(*kept);
    }
    const auto* bar2 = dynamic_cast<const CDFCProgress*>(restored[0].get());
    const auto* button2 = dynamic_cast<const CDFCButton*>(restored[1].get());
    ASSERT_NE(bar2, nullptr);
    ASSERT_NE(button2, nullptr);
    EXPECT_EQ(bar2->GetName(), "Volume");
    EXPECT_EQ(bar2->GetMinValue(), -20);
    EXPECT_EQ(bar2->GetMaxValue(), 20);
    EXPECT_EQ(bar2->GetPercent(), 5);
    EXPECT_FALSE(bar2->IsEnable());
    EXPECT_EQ(bar2->GetJoinNumber(), 300);
    EXPECT_EQ(bar2->GetForeImage(), ".\\fore.png");
    EXPECT_EQ(bar2->GetBackImage(), ".\\back.png");
    EXPECT_EQ(button2->GetName(), "Go");
    EXPECT_EQ(button2->GetBackColor(), 0x00445566u);
    EXPECT_EQ(button2->GetBtnDownUpImage(), ".\\Go_6_normal.png");
    EXPECT_EQ(button2->GetBtnDownImage(), ".\\Go_6_press.png");
    EXPECT_EQ(button2->GetMutualLockGroup(), "Inputs");
    // The lookup goes by the button's address, so the restored object itself must be a member;
    // carrying the group's name is not enough.
    EXPECT_EQ(BtnLock().GroupOf(button2), "Inputs");
}

}  // namespace
}  // namespace pages::model::testing
