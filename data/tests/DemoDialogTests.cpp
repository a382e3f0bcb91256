// The demo project in Quendral's main window, its dialogs used as a user uses them: the signal
// list (F6) and the routing view, Find, About, Preferences, Edit Program Head and the forms opened
// by name.

#include "data/tests/DemoMainWindowFixture.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/FindInProgramForm.h"
#include "workbench/ui/MainForm.h"
#include "workbench/ui/PlaceholderForm.h"
#include "workbench/ui/ShowRoutForm.h"
#include "workbench/ui/SignListForm.h"
#include "workbench/ui/UiStrings.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the main window's dialogs without a user: a runner set on the form receives each modal
// dialog, notes its object name, may press its controls, and returns the result. One test follows
// a signal from the list through the routing view to a target field. The other triggers a row of
// commands and compares the names of the dialogs they opened.
class DemoDialogs : public datatest::DemoMainWindowTest {
protected:
    // Modal dialogs run the main window's own way.
    bool AnswersModalDialogs() const override { return false; }
};

TEST_F(DemoDialogs, SignalListRoutingViewAndGotoATarget)
{
    CSignal_T* signal = g_pProject->FindSignal("Sig058");
    ASSERT_NE(signal, nullptr);
    ASSERT_FALSE(signal->Targets.empty());
    CIO_T* target = signal->Targets.front();
    std::vector<std::string> shown;
    form->SetModalRunner([&](QDialog& dialog) {
        shown.push_back(dialog.objectName().toStdString());
        if (auto* list = dynamic_cast<TSignListForm*>(&dialog)) {
            dialog.show();
            const QList<QListWidgetItem*> found =
                list->lsvSignals->findItems(QStringLiteral("Sig058"), Qt::MatchExactly);
            // EXPECT and a guard are used because an ASSERT cannot return from a lambda that
            // yields a value.
            EXPECT_EQ(found.size(), 1);
            if (!found.isEmpty()) {
                // The double-click handler takes no item, so the current one must be set first.
                list->lsvSignals->setCurrentItem(found.front());
                list->lsvSignalsDblClick();
            }
        } else if (auto* view = dynamic_cast<TShowRoutForm*>(&dialog)) {
            dialog.show();
            EXPECT_EQ(view->windowTitle().toStdString(), "Signal: Sig058");
            EXPECT_EQ(view->SignalListView->topLevelItemCount(), static_cast<int>(signal->Targets.size()));
            EXPECT_EQ(view->DrivingListView->topLevelItemCount(), static_cast<int>(signal->Drivers.size()));
            // Row 0 has to stand for Targets.front(), the field checked at the end, so the view
            // must list targets in the signal's order.
            QTreeWidgetItem* item = view->SignalListView->topLevelItem(0);
            view->SignalListView->setCurrentItem(item);
            view->SignalListViewClick();
            view->btnGoto->click();
        }
        return dialog.result();
    });
    form->Action("mSignListForm")->trigger();
    EXPECT_EQ(shown, (std::vector<std::string>{"SignListForm", "ShowRoutForm"}));
    EXPECT_EQ(SignListForm, nullptr);
    EXPECT_EQ(ShowRoutForm, nullptr);
    CLogicModule_T* symbol = target->Owner;
    // Going to the target must have opened its owner's window and made the field current.
    ASSERT_NE(symbol->DetailForm, nullptr);
    EXPECT_EQ(symbol->CurrentIO, target);
    EXPECT_TRUE(target->IsSelected);
}

TEST_F(DemoDialogs, CommandsOpenRealDialogs)
{
    std::vector<std::string> shown;
    form->SetModalRunner([&shown](QDialog& dialog) {
        shown.push_back(dialog.objectName().toStdString());
        EXPECT_EQ(dynamic_cast<TPlaceholderForm*>(&dialog), nullptr) << shown.back();
        // 0 is QDialog::Rejected, so each command carries on as if its dialog had been cancelled.
        return 0;
    });
    for (const char* action : {"AboutForm", "PrefereForm", "HeaderForm", "StartForm", "aCommentOutForm",
                               "FindInLibForm", "AddSuffixForm", "ImportIRForm"}) {
        // A disabled QAction ignores trigger, and its dialog would then be missing from the list.
        form->Action(action)->setEnabled(true);
        form->Action(action)->trigger();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"AboutForm", "PrefereForm", "HeaderForm", "StartForm", "CommentOutForm",
                                               "FindInLibForm", "AddSuffixForm", "ImportIRForm"}));

    // Find stays open after its command returns, so it is checked through its global pointer
    // instead of the recorded names.
    form->Action("aFindInProgramForm")->trigger();
    ASSERT_NE(FindInProgramForm, nullptr);
    EXPECT_TRUE(FindInProgramForm->isVisible());
}

}  // namespace
