#pragma once

// A running designer whose property pane or page tree holds a value typed and not yet
// confirmed with Enter: the editors are opened and typed into as a user does, and the
// commands are given through the toolbars' buttons, the keys and the menus.

#include "pages/designer/CFileView.h"
#include "pages/designer/CPropertiesWnd.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/InspectorViewModel.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QToolBar>

#include <string>

namespace pages::designer::testing {

class OpenEditsTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        Edits().showRenameWarning = false;
    }
    void TearDown() override
    {
        Edits().showRenameWarning = true;
        DesignerTest::TearDown();
    }

    // The fixture project opened as File > Open opens it (the page tree shows the pages) and
    // saved once, so that nothing is modified and the file is the one this window wrote.
    void OpenAndSaveFixture()
    {
        folder.MakeFolder("project");
        const std::string path = folder.WriteFile("project/Project.xml", FixtureProject);
        frame->FileView()->chooseProjectFile = [path] { return std::optional<std::string>(path); };
        {
            testsupport::MessageBoxScript opening;
            opening.Answer(platform::ui::IdOk);  // the fixture's file is of the older version
            ASSERT_TRUE(frame->FileView()->OnOpenProject());
            QApplication::processEvents();
        }
        ASSERT_TRUE(frame->SaveAll());
        ASSERT_FALSE(frame->AnyPageModified());
        // The frame takes no close request while the save's progress window is up.
        ASSERT_TRUE(QTest::qWaitFor([] { return !model::Designer().m_progressWindowUp; }, 5000));
        ActivateFrame();
    }

    void ActivateFrame()
    {
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    // The pane's value cell of the property with that id, with its editor opened as a click
    // on it opens it, and the editor, which has the focus.
    QWidget* OpenPaneEditor(int id)
    {
        platform::ui::InspectorRow* row = PaneRow(id);
        if (row == nullptr) {
            ADD_FAILURE() << "no row " << id;
            return nullptr;
        }
        platform::ui::InspectorView& view = *frame->PropertiesWnd()->GridView();
        const QModelIndex value = view.Model().IndexOf(row, platform::ui::InspectorViewModel::ValueColumn);
        view.scrollTo(value);
        view.setCurrentIndex(value);
        if (view.indexWidget(value) == nullptr) {
            view.edit(value);
        }
        QWidget* editor = view.indexWidget(value);
        if (editor == nullptr) {
            ADD_FAILURE() << "no editor on row " << id;
            return nullptr;
        }
        editor->setFocus();
        return editor;
    }

    // Types the text into the pane's row of that id over what it shows; no Enter.
    void TypeIntoPane(int id, const QString& text)
    {
        QWidget* editor = OpenPaneEditor(id);
        ASSERT_NE(editor, nullptr);
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->selectAll();
            QTest::keyClicks(spin, text);
        } else {
            auto* line = qobject_cast<QLineEdit*>(editor);
            ASSERT_NE(line, nullptr);
            line->selectAll();
            QTest::keyClicks(line, text);
        }
        QApplication::processEvents();
        ASSERT_TRUE(frame->PropertiesWnd()->Grid().HasPendingEdit());
    }

    // F2 on the page's item in the tree, the new name typed; no Enter.
    void TypeIntoTree(const std::string& page, const QString& text)
    {
        CViewTree& tree = *frame->FileView()->TreeView();
        const QModelIndex index = frame->FileView()->Model().IndexOf(frame->FileView()->FindPageItem(page));
        ASSERT_TRUE(index.isValid());
        tree.setFocus();
        tree.setCurrentIndex(index);
        QTest::keyClick(&tree, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(tree.indexWidget(index));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QApplication::processEvents();
    }

    // A click on the button of the command on the standard or the layout toolbar.
    void ClickToolbar(int id)
    {
        frame->UpdateCommandUI();
        QAction* action = frame->Action(id);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << id;
        QWidget* button = frame->StandardToolBar()->widgetForAction(action);
        if (button == nullptr) {
            button = frame->LayoutToolBar()->widgetForAction(action);
        }
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QApplication::processEvents();
    }

    // A key pressed where the focus is (the open editor).
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        frame->UpdateCommandUI();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
        QApplication::processEvents();
    }
};

}  // namespace pages::designer::testing
