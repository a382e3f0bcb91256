#pragma once

// A running designer for the tests: the application object with a settings file and layout
// settings of the test's own, the main frame shown offscreen, and a fixture project folder
// whose pages are opened through the page documents' LoadPage, as the project pane does.

#include "pages/designer/CFileView.h"
#include "pages/designer/CMainFrame.h"
#include "pages/designer/CPaldrinApp.h"
#include "pages/designer/CPaldrinDoc.h"
#include "pages/designer/CPaldrinView.h"
#include "pages/designer/CPropertiesWnd.h"
#include "pages/designer/CViewTree.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/model/CDFCButton.h"
#include "pages/model/CDFCForm.h"
#include "pages/model/DeviceSize.h"
#include "pages/model/GUIbtnlock.h"
#include "pages/model/IdPool.h"
#include "pages/model/ProjectPaths.h"
#include "pages/model/ProjectState.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/StringTable.h"
#include "platform/xml/XmlReader.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/PopupMenuPick.h"
#include "tests/support/SpinUntil.h"
#include "tests/support/TempDataFolder.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace pages::designer::testing {

// Page "Home" (800 x 480, the start page) with three buttons: "Big" and "Over" overlap, "Far"
// stands alone; and page "Second" with one button. At zoom 0.6 the buttons lie at
// Big (60, 60, 180, 120), Over (120, 90, 240, 150), Far (300, 180, 360, 240).
inline constexpr const char* FixtureProject =
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
    "<Project Name=\"Fixture\" Version=\"1\" StartForm=\"Home\" DeviceIndex=\"0\">\r\n"
    "    <Object Name=\"Home\" Type=\"DFCForm\" ID=\"1\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">\r\n"
    "        <Control Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"100\" Y=\"100\" Width=\"200\" Height=\"100\"/>\r\n"
    "        <Control Name=\"Over\" Type=\"DFCButton\" ID=\"3\" X=\"200\" Y=\"150\" Width=\"200\" Height=\"100\"/>\r\n"
    "        <Control Name=\"Far\" Type=\"DFCButton\" ID=\"4\" X=\"500\" Y=\"300\" Width=\"100\" Height=\"100\"/>\r\n"
    "        <Style Visible=\"True\" Enable=\"True\" BackColor=\"#ffffff\" BkImage=\"\"/>\r\n"
    "        <Appearance Grid=\"False\" Border=\"False\" HomePage=\"True\"/>\r\n"
    "    </Object>\r\n"
    "    <Object Name=\"Second\" Type=\"DFCForm\" ID=\"5\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">\r\n"
    "        <Control Name=\"Lone\" Type=\"DFCButton\" ID=\"6\" X=\"100\" Y=\"100\" Width=\"100\" Height=\"100\"/>\r\n"
    "        <Style Visible=\"True\" Enable=\"True\" BackColor=\"#ffffff\" BkImage=\"\"/>\r\n"
    "        <Appearance Grid=\"False\" Border=\"False\" HomePage=\"False\"/>\r\n"
    "    </Object>\r\n"
    "</Project>\r\n";

class DesignerTest : public ::testing::Test {
protected:
    // The item of that text in the menu of that title: the title clicked in the menu bar,
    // then the item in the menu that opens.
    void ChooseMenu(const QString& title, const QString& item)
    {
        frame->UpdateCommandUI();
        testsupport::ChooseFromMenuBar(frame->menuBar(), title, item);
    }

    std::string ProjectXml() const { return folder.ReadFile("project/Project.xml"); }

    // The exported pictures the project file on disk names (".\name.png").
    std::vector<std::string> NamedPictures() const
    {
        std::vector<std::string> names;
        const std::string text = ProjectXml();
        const std::regex reference(R"re("\.\\([^"\\]+\.png)")re");
        for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
            names.push_back((*it)[1].str());
        }
        return names;
    }

    // The property pane's row of the property with that id, or null.
    platform::ui::InspectorRow* PaneRow(int id) const
    {
        CPropertiesWnd& pane = *frame->PropertiesWnd();
        for (int i = 0; pane.Grid().RowAt(i) != nullptr; ++i) {
            const model::PropertyItem* item = pane.ItemOf(pane.Grid().RowAt(i));
            if (item != nullptr && item->dataId == id) {
                return pane.Grid().RowAt(i);
            }
        }
        return nullptr;
    }

    void SetUp() override
    {
        testsupport::EnsureGuiApplication();
        model::Project() = model::ProjectState{};
        model::Designer() = model::DesignerState{};
        model::findbigelement::get_instance().clear();
        model::BtnLock().RemoveAll();
        AddDesignerStrings(platform::ui::AppStrings(), false);
        StartWispel();
    }

    // Wispel started: a new application and main window, with the test folder's settings.
    void StartWispel()
    {
        app = std::make_unique<CPaldrinApp>(folder.PathOf("settings/Wispel.ini"),
                                            QString::fromStdString(folder.PathOf("settings/layout.ini")));
        frame = std::make_unique<CMainFrame>(*app);
        // New pages take the proposed name instead of asking through the New Form dialog.
        frame->newPageDialog = nullptr;
        frame->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        frame.reset();
        app.reset();
        model::Project() = model::ProjectState{};
        model::Designer() = model::DesignerState{};
        model::BtnLock().RemoveAll();
    }

    // Writes the fixture project into "project/" and opens its pages.
    std::string OpenFixture(const std::string& text = FixtureProject)
    {
        const std::string projectFolder = folder.MakeFolder("project");
        folder.WriteFile("project/Project.xml", text);
        OpenFolder(projectFolder);
        return projectFolder;
    }

    void OpenFolder(const std::string& projectFolder)
    {
        model::SetProjectPath(projectFolder);
        std::string declaration;
        document = std::make_unique<platform::xml::XmlElement>();
        ASSERT_TRUE(platform::xml::ParseXmlText(folder.ReadFile("project/Project.xml"), *document, declaration));
        const platform::xml::XmlElement& root = *document->children.front();
        model::Project().projectName = *root.FindAttribute("Name");
        model::Project().DeviceIndex = 0;
        model::CDeviceSize::get_instance().update_screensize();
        model::Project().projectOpen = true;
        for (const auto& child : root.children) {
            frame->OpenPage(*child);
        }
        model::Project().startPageName = *root.FindAttribute("StartForm");
        QApplication::processEvents();
    }

    CPaldrinDoc* Document(size_t index) const { return frame->DocumentList().at(index).get(); }
    CPaldrinView* View(size_t index = 0) const { return Document(index)->GetView(); }
    // The window of a page becomes the active one, as a click on it would make it.
    CPaldrinView* Activate(size_t index)
    {
        frame->MdiArea()->setActiveSubWindow(Document(index)->GetFrame());
        QApplication::processEvents();
        return View(index);
    }
    model::CDFCControl& Control(int index, size_t page = 0) const { return *View(page)->Controls().at(index); }

    // Mouse events on the canvas at client coordinates.
    static void Press(CPaldrinView* view, int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(view, Qt::LeftButton, modifiers, QPoint(x, y));
    }
    static void Release(CPaldrinView* view, int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseRelease(view, Qt::LeftButton, modifiers, QPoint(x, y));
    }
    // A move with the left button held, Ctrl as given.
    static void DragTo(CPaldrinView* view, int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF local(x, y);
        QMouseEvent move(QEvent::MouseMove, local, view->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(view, &move);
    }
    static void Click(CPaldrinView* view, int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Press(view, x, y, modifiers);
        Release(view, x, y, modifiers);
    }

    testsupport::TempDataFolder folder;
    std::unique_ptr<CPaldrinApp> app;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<platform::xml::XmlElement> document;
};

// A right click on the page tree's item opens menu 329, where the command of that text is
// clicked.
inline void ChooseInTreeMenu(CFileView& pane, platform::ui::TreeNode* item, const QString& text)
{
    CViewTree& tree = *pane.TreeView();
    const QRect place = tree.visualRect(pane.Model().IndexOf(item));
    ASSERT_TRUE(place.isValid());
    bool clicked = false;
    std::function<void()> click = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            QTimer::singleShot(10, click);
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->text() == text && action->isEnabled()) {
                clicked = true;
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                return;
            }
        }
        menu->close();
    };
    QTimer::singleShot(0, click);
    QContextMenuEvent event(QContextMenuEvent::Mouse, place.center(), tree.viewport()->mapToGlobal(place.center()));
    QApplication::sendEvent(tree.viewport(), &event);
    QApplication::processEvents();
    EXPECT_TRUE(clicked) << text.toStdString();
}

inline model::Rect R(int l, int t, int r, int b)
{
    return {l, t, r, b};
}

}  // namespace pages::designer::testing
