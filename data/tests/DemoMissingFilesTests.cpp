// The demo when files of the program folder are gone: the compile's line about a device whose
// module left the library leads to its port, and a controller picture that cannot be read is named
// in the message that says so.

#include "data/tests/DemoMainWindowFixture.h"
#include "platform/ui/InspectorRows.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/SpinUntil.h"
#include "workbench/ui/CompileCommand.h"
#include "workbench/ui/CompileDlg.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <string>

namespace {

class DemoMissingFiles : public datatest::DemoMainWindowTest {
protected:
    void SetUp() override
    {
        DemoMainWindowTest::SetUp();
        // The compile dialog as the program runs it; OK once the worker is done.
        form->SetCompileDialog([] {
            TCompileDialogHooks hooks;
            hooks.RunModal = [](TCompileForm& dialog) {
                dialog.show();
                EXPECT_TRUE(testsupport::SpinUntil([&dialog] { return dialog.IsFinished(); }, 60000));
                dialog.hide();
                return 1;
            };
            return RunCompileDialog(hooks);
        });
    }

    // A copy of the demo of the site's own, opened after a file of the program folder went.
    std::string OpenSiteWithout(const std::string& gone)
    {
        const std::string site = folder.PathOf("Projects/Site.QVZ");
        std::filesystem::copy_file(folder.PathOf("Projects/Demo.QVZ"), site);
        EXPECT_TRUE(std::filesystem::remove(folder.PathOf(gone))) << gone;
        return site;
    }

    void ClickToolButton(const char* actionName)
    {
        QWidget* button = form->ToolBar->widgetForAction(form->Action(actionName));
        ASSERT_NE(button, nullptr) << actionName;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The caption of the program view's current row; empty without one.
    std::string CurrentProgramRow() const
    {
        platform::ui::InspectorView& view = *form->dxInspectorProViewView;
        const platform::ui::InspectorRow* row = view.RowAt(view.currentIndex());
        return row != nullptr ? row->Caption() : std::string();
    }
};

TEST_F(DemoMissingFiles, TheLineOfADeviceWhoseModuleIsMissingLeadsToItsPort)
{
    const std::string site = OpenSiteWithout("IRModules/IRModule2026121410000042.irc");
    boxes.Answer(platform::ui::IdOk);
    ASSERT_TRUE(form->OpenFile(site));
    ASSERT_EQ(boxes.Calls().size(), 1u);

    ClickToolButton("mCompileForm");
    QListWidget* list = form->CompileResult;
    QListWidgetItem* line = nullptr;
    for (int i = 0; i < list->count() && line == nullptr; ++i) {
        if (list->item(i)->text().contains(QStringLiteral("has no module file in the library"))) {
            line = list->item(i);
        }
    }
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text().toStdString(),
              "[Error]   Lumora[TV-42] 1(Device) has no module file in the library,nothing is saved");

    // Another row is current before the double click.
    platform::ui::InspectorView& view = *form->dxInspectorProViewView;
    view.setCurrentIndex(view.model()->index(0, 0));
    ASSERT_NE(CurrentProgramRow(), "Port-1 : Lumora[TV-42] 1 (module missing)");

    list->scrollToItem(line);
    const QPoint at = list->visualItemRect(line).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();

    EXPECT_EQ(CurrentProgramRow(), "Port-1 : Lumora[TV-42] 1 (module missing)");
    EXPECT_EQ(form->m_EditFocus, 1) << "the program view has the focus";
    EXPECT_TRUE(form->m_DetailForms.empty()) << "no window of another symbol opened";
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(DemoMissingFiles, AControllerPictureThatCannotBeReadIsNamed)
{
    const std::string picture = folder.PathOf("QuarvDB/Host0.bmp");
    ASSERT_TRUE(std::filesystem::exists(picture));
    const std::string site = OpenSiteWithout("QuarvDB/Host0.bmp");
    // The controller is left out, and with it the project.
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk});
    EXPECT_FALSE(form->OpenFile(site));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, "Resource not exist!\n" + picture);
    EXPECT_EQ(boxes.Calls()[0].caption, "error");
    EXPECT_EQ(boxes.Calls()[1].text, "File Open Error");
}

}  // namespace
