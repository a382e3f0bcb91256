#pragma once

// A designer test that takes the property pane's choices as the user takes them: a click on the
// row's value opens its list, a click on the choice in the list's popup runs what it opens, and the
// modal dialog that comes up gets a step from inside its own run.

#include "pages/designer/CPropertiesWnd.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/InspectorViewModel.h"
#include "platform/ui/StringTable.h"
#include "tests/support/SpinUntil.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>

namespace pages::designer::testing {

// The steps over a designer fixture `Base` (DesignerTest, or one derived from it, such as the team
// folder's TeamFolderTest).
template <class Base>
class PropertyPickOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        m_driver.setInterval(5);
        QObject::connect(&m_driver, &QTimer::timeout, [this] { DriveModal(); });
    }

    void TearDown() override
    {
        m_driver.stop();
        Base::TearDown();
    }

    CPropertiesWnd& PropertyPane() const { return *this->frame->PropertiesWnd(); }
    platform::ui::InspectorView& GridView() const { return *PropertyPane().GridView(); }

    // The next modal dialog that comes up gets the step from inside its own run.
    void OnNextModal(std::function<void(QWidget&)> step)
    {
        m_step = std::move(step);
        m_ran = false;
        m_driver.start();
    }

    // A click on the row's value opens its list; a click on the choice in the list's popup picks
    // it. Returns once the pick has been handled (the dialog it opened has been closed).
    void PickThroughTheEditor(int id, const std::string& choice)
    {
        platform::ui::InspectorRow* row = this->PaneRow(id);
        ASSERT_NE(row, nullptr) << id;
        const QModelIndex value = GridView().IndexOf(row, platform::ui::InspectorViewModel::ValueColumn);
        // The designer's window is the active one, as under the user's hands.
        this->frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(this->frame.get()));
        GridView().scrollTo(value);
        QTest::mouseClick(GridView().viewport(), Qt::LeftButton, Qt::NoModifier, GridView().visualRect(value).center());
        QPointer<QComboBox> combo = qobject_cast<QComboBox*>(GridView().indexWidget(value));
        ASSERT_NE(combo, nullptr) << "the row's list did not open";
        const int item = combo->findText(QString::fromStdString(choice));
        ASSERT_GE(item, 0) << choice;
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->hasFocus(); })) << "the list has not got the focus";
        // The list must outlive the dialog its pick opens: Qt goes on inside it once its signal
        // returns. (A use after the free inside Qt's own code is not seen by the sanitizers.)
        m_editorDeletedUnderDialog = false;
        m_pickedEditor = combo.data();
        QObject::connect(combo, &QObject::destroyed, &m_driver, [this](QObject* gone) {
            m_editorDeletedUnderDialog |= gone == m_pickedEditor && QApplication::activeModalWidget() != nullptr;
        });
        combo->showPopup();
        QAbstractItemView* popup = combo->view();
        ASSERT_TRUE(testsupport::SpinUntil([&] { return popup->isVisible(); }, 5000));
        const QRect at = popup->visualRect(popup->model()->index(item, combo->modelColumn()));
        QTest::mouseMove(popup->viewport(), at.center());
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
        ASSERT_TRUE(testsupport::SpinUntil([&] { return m_ran; }, 10000)) << "no dialog came up for " << choice;
        // Whatever the event loop still has to do for the pick runs now.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_FALSE(m_editorDeletedUnderDialog) << "the list was deleted while its pick's dialog was up";
    }

    // "Browse File..." of the BackgroundImage row of the page whose properties the pane shows,
    // through the row's list, the file chooser answered with `path`. Returns once the choice has
    // been handled.
    void BrowseForThePageBackground(const std::string& path)
    {
        OnNextModal([path](QWidget& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr) << dialog.metaObject()->className();
            files->selectFile(QString::fromStdString(path));
            QMetaObject::invokeMethod(files, "accept");
        });
        PickThroughTheEditor(18, platform::ui::AppStrings().Get(62005));
    }

    bool m_ran = false;
    bool m_editorDeletedUnderDialog = false;
    const QObject* m_pickedEditor = nullptr;  // not owned: only compared

private:
    void DriveModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !m_step) {
            return;
        }
        m_driver.stop();
        auto step = std::move(m_step);
        m_step = nullptr;
        step(*modal);
        m_ran = true;
    }

    QTimer m_driver;
    std::function<void(QWidget&)> m_step;
};

// The steps over the plain designer.
using PropertyPickTest = PropertyPickOn<DesignerTest>;

}  // namespace pages::designer::testing
