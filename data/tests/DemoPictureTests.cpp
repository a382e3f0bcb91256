// The demo project in Quendral's main window with the shipped pictures: the detail windows, the
// signal list, the routing view and the list of commented-out symbols show a picture for each
// kind of row.

#include "data/tests/DemoMainWindowFixture.h"
#include "platform/ui/InspectorView.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/CommentOutForm.h"
#include "workbench/ui/DetailWindow.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/ShowRoutForm.h"
#include "workbench/ui/SignListForm.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

using DemoPictures = datatest::DemoMainWindowTest;

// The pixels of an icon at the size the lists draw it; an empty image for a null icon.
QImage Drawn(const QIcon& icon)
{
    return icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage();
}

TEST_F(DemoPictures, TheDeviceImageListHoldsTheShippedPictures)
{
    // The pictures the lists ask for: the signal types, the routing view's marker and the
    // symbols' own pictures.
    for (const int index : {TSignListForm::TypeImage(0), TSignListForm::TypeImage(1), TSignListForm::TypeImage(2),
                            TSignListForm::TypeImage(3), 5}) {
        const QImage* image = form->DeviceImageList.Image(index);
        ASSERT_NE(image, nullptr) << index;
        EXPECT_FALSE(image->isNull()) << index;
    }
    for (const CLogicModule_T* symbol : g_pProject->LogicModules) {
        const QImage* image = form->DeviceImageList.Image(symbol->ImageID);
        ASSERT_NE(image, nullptr) << symbol->Caption;
        EXPECT_FALSE(image->isNull()) << symbol->Caption;
    }
}

TEST_F(DemoPictures, DetailWindowsSignalListRoutingViewAndCommentedOutListShowPictures)
{
    // A detail window carries its symbol's picture as its icon.
    CLogicModule_T* symbol = g_pProject->LogicModules.front();
    symbol->ShowDetailForm();
    const auto* window = dynamic_cast<const TDetailWindowWidget*>(symbol->DetailForm.get());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->FrameWindow(), nullptr);
    EXPECT_EQ(Drawn(window->FrameWindow()->windowIcon()), Drawn(DeviceImageIcon(symbol->ImageID)));
    EXPECT_FALSE(Drawn(window->FrameWindow()->windowIcon()).isNull());

    // Every signal of the list has the picture of its type; the demo has digital and analog ones.
    TSignListForm list(form.get());
    std::set<int> types;
    for (int i = 0; i < list.lsvSignals->count(); ++i) {
        const QListWidgetItem* item = list.lsvSignals->item(i);
        types.insert(item->data(kImageIndexRole).toInt());
        EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
    }
    EXPECT_GE(types.size(), 2u);

    // The routing view marks the row it was opened from.
    CSignal_T* signal = g_pProject->FindSignal("Sig058");
    ASSERT_NE(signal, nullptr);
    ASSERT_FALSE(signal->Targets.empty());
    TShowRoutForm view(form.get(), signal->Targets.front(), signal);
    int marked = 0;
    for (int i = 0; i < view.SignalListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = view.SignalListView->topLevelItem(i);
        if (item->data(0, kImageIndexRole).toInt() >= 0) {
            ++marked;
            EXPECT_FALSE(item->icon(0).isNull());
        }
    }
    EXPECT_EQ(marked, 1);

    // A commented-out symbol is listed with its picture.
    symbol->SetCommentOut(true);
    TCommentOutForm commented(form.get());
    ASSERT_EQ(commented.lsvSymbols->topLevelItemCount(), 1);
    EXPECT_FALSE(commented.lsvSymbols->topLevelItem(0)->icon(0).isNull());
    symbol->SetCommentOut(false);
}

}  // namespace

namespace {

// Walking through the program view with the keys and looking at the lists changes nothing: the
// project stays unmodified and is saved byte for byte as it was opened.
TEST_F(DemoPictures, ArrowingThroughEveryRowAndOpeningTheListsChangesNoByte)
{
    // The file as saved straight after opening (a save writes the project's own path into it).
    const std::string path = folder.PathOf("Projects/Demo.QVZ");
    ASSERT_TRUE(form->mSaveExecute());
    const std::string opened = datatest::ReadBytes(path);
    QTreeView* view = form->dxInspectorProViewView;
    view->setFocus();
    const auto press = [view](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    press(Qt::Key_Home);
    QModelIndex last;
    for (int i = 0; i < 5000 && view->currentIndex() != last; ++i) {
        last = view->currentIndex();
        press(Qt::Key_Down);
    }
    EXPECT_NE(form->SelectedProgramNode(), nullptr) << "the last row is selected";
    TSignListForm list(form.get());
    TCommentOutForm commented(form.get());
    EXPECT_FALSE(g_pProject->IsModified());

    ASSERT_TRUE(form->mSaveExecute());
    EXPECT_TRUE(datatest::ReadBytes(path) == opened);
}

}  // namespace
