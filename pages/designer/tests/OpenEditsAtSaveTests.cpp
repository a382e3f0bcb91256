// A value typed into the property pane or the page tree and not yet confirmed with Enter counts
// for every command that saves or closes the project: the toolbar's Save, File > Save, Ctrl+S,
// Close Project and Exit store it first, so the file holds it and the save question is asked.

#include "pages/designer/CFileView.h"
#include "pages/designer/CPropertiesWnd.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/InspectorViewModel.h"
#include "tests/support/SpinUntil.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>

#include <functional>

namespace pages::designer::testing {
namespace {

using platform::ui::IdYes;

class OpenEditsAtSaveTest : public DesignerTest {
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

    std::string ProjectXml() const { return folder.ReadFile("project/Project.xml"); }

    void ActivateFrame()
    {
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    // The pane's value cell of the property with that id, with its editor opened as a click
    // on it opens it, and the editor.
    QWidget* OpenPaneEditor(int id)
    {
        CPropertiesWnd& pane = *frame->PropertiesWnd();
        platform::ui::InspectorRow* row = nullptr;
        for (int i = 0; pane.Grid().RowAt(i) != nullptr && row == nullptr; ++i) {
            const model::PropertyItem* item = pane.ItemOf(pane.Grid().RowAt(i));
            if (item != nullptr && item->dataId == id) {
                row = pane.Grid().RowAt(i);
            }
        }
        if (row == nullptr) {
            ADD_FAILURE() << "no row " << id;
            return nullptr;
        }
        platform::ui::InspectorView& view = *pane.GridView();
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

    // A click on the standard toolbar's button of the command.
    void ClickToolbar(int id)
    {
        frame->UpdateCommandUI();
        QAction* action = frame->Action(id);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        QWidget* button = frame->StandardToolBar()->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QApplication::processEvents();
    }

    // Ctrl+S where the focus is (the open editor).
    void PressCtrlS()
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([this] { return frame->Action(ID_FILE_SAVE)->isEnabled(); }, 5000));
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }
};

TEST_F(OpenEditsAtSaveTest, AValueTypedAndNotConfirmedIsSavedAndAskedAbout)
{
    struct Case {
        const char* what;
        std::function<void()> type;     // the edit left open
        std::function<void()> command;  // what the user then chooses
        int question;                   // 0: none is asked
        std::string written;            // what the file then holds
    };
    const auto typeText = [this] { TypeIntoPane(15, QStringLiteral("Zeta")); };
    const auto typeX = [this] { TypeIntoPane(5, QStringLiteral("333")); };
    const auto typeName = [this] { TypeIntoTree("Second", QStringLiteral("Lobby")); };
    const auto toolbarSave = [this] { ClickToolbar(ID_FILE_SAVE); };
    const auto menuSave = [this] { ChooseMenu(QStringLiteral("File"), QStringLiteral("&Save\tCtrl+S")); };
    const auto ctrlS = [this] { PressCtrlS(); };
    const auto closeProject = [this] { ChooseMenu(QStringLiteral("File"), QStringLiteral("Close Project")); };
    const auto exit = [this] { ChooseMenu(QStringLiteral("File"), QStringLiteral("Exist")); };
    const std::string zeta = "Text=\"Zeta\"";
    const std::string x333 = "<Control Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"333\"";
    const std::string lobby = "<Object Name=\"Lobby\"";
    const Case cases[] = {
        {"Text, the toolbar's Save", typeText, toolbarSave, 0, zeta},
        {"X, the toolbar's Save", typeX, toolbarSave, 0, x333},
        {"X, File > Save", typeX, menuSave, 0, x333},
        {"Text, Ctrl+S", typeText, ctrlS, 0, zeta},
        {"a page renamed, the toolbar's Save", typeName, toolbarSave, 0, lobby},
        {"a page renamed, File > Save", typeName, menuSave, 0, lobby},
        {"a page renamed, Ctrl+S", typeName, ctrlS, 0, lobby},
        {"Text, Close Project", typeText, closeProject, IdsCloseProjectQuestion, zeta},
        {"a page renamed, Close Project", typeName, closeProject, IdsCloseProjectQuestion, lobby},
        {"X, Exit", typeX, exit, IdsQuitQuestion, x333},
        {"a page renamed, Exit", typeName, exit, IdsQuitQuestion, lobby},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->show();
        // Opened as File > Open opens it, so that the page tree shows the pages.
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
        CPaldrinView* home = Activate(0);
        Click(home, 70, 70);  // Big
        ASSERT_EQ(frame->PropertiesWnd()->ShownObject(), &Control(1));
        testsupport::MessageBoxScript boxes;
        if (c.question != 0) {
            boxes.Answer(IdYes);
        }
        c.type();
        ASSERT_EQ(ProjectXml().find(c.written), std::string::npos);
        c.command();
        if (c.question != 0) {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, platform::ui::AppStrings().Get(c.question));
        } else {
            EXPECT_TRUE(boxes.Calls().empty());
        }
        EXPECT_NE(ProjectXml().find(c.written), std::string::npos) << ProjectXml();
        if (!frame->DocumentList().empty()) {
            EXPECT_FALSE(frame->AnyPageModified());
            ASSERT_TRUE(frame->CloseProject());
        }
    }
}

}  // namespace
}  // namespace pages::designer::testing
