// A module window shown by its device appears in the main window's module area, follows the
// model's caption, size and visibility, and goes when the model's window goes.

#include "SystemViewFixture.h"

#include "workbench/config/ModuleForm.h"
#include "workbench/ui/ModuleFormWidget.h"
#include "workbench/ui/TFrame5.h"

#include <QColor>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace uitest {
namespace {

TEST_F(SystemViewTest, AShownModuleWindowLivesInTheModuleAreaAndGoesWithItsModel)
{
    std::vector<std::string> log;
    RecordingCard card(log);
    auto window = std::make_unique<TModuleForm>(card);
    window->SetCaption("Slot-02:  Serial 4");
    window->SetHeight(216);
    QMdiArea* area = form->Frame52->Panel();
    ASSERT_TRUE(area->subWindowList().isEmpty());

    window->Show();
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* sub = area->subWindowList().front();
    auto* widget = qobject_cast<TModuleFormWidget*>(sub->widget());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->Form(), window.get());
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Slot-02:  Serial 4"));
    EXPECT_EQ(widget->size(), QSize(TModuleForm::kClientWidth, 216));

    // Shown again: the same sub-window, not a second one.
    window->Close();
    window->Show();
    EXPECT_EQ(area->subWindowList().size(), 1);

    // The model's window goes: so does its widget, and nothing refers to the freed window.
    QPointer<TModuleFormWidget> watched(widget);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched == nullptr || watched->Form() == nullptr);
}

TEST_F(SystemViewTest, AModuleWindowFrameHasACloseButtonOnlyAndClosingClosesTheModel)
{
    std::vector<std::string> log;
    RecordingCard card(log);
    auto window = std::make_unique<TModuleForm>(card);
    window->SetCaption("Slot-01");
    // Its device's picture is the frame's icon.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    form->DeviceImageList.Clear();
    window->IconIndex = form->DeviceImageList.Add(picture);
    window->Show();
    QMdiArea* area = form->Frame52->Panel();
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* sub = area->subWindowList().front();
    const Qt::WindowFlags flags = sub->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    // The frame draws its close button only with the system menu.
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    ASSERT_FALSE(sub->windowIcon().isNull());
    EXPECT_EQ(sub->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

    ASSERT_TRUE(window->Visible());
    sub->close();
    EXPECT_FALSE(window->Visible()) << "the model's window is closed with its frame";
    EXPECT_TRUE(sub->isHidden());

    // The next showing (a press on its card) brings the same frame back.
    window->Show();
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_FALSE(sub->isHidden());
    EXPECT_TRUE(window->Visible());
}

}  // namespace
}  // namespace uitest
