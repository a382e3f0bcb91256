// The project pane (opening, page tree, menu 329, rename, delete, whole-page copy, start
// page), the property pane and the project dialogs on the real main frame.

#include "pages/designer/CFileView.h"
#include "pages/designer/CPropertiesWnd.h"
#include "pages/designer/CViewTree.h"
#include "pages/designer/EditDialogs.h"
#include "pages/designer/ProjectDialogs.h"
#include "pages/designer/ReadableText.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "pages/model/CDFCPicture.h"
#include "pages/model/CDFCSubpage.h"
#include "pages/model/ControlLifetime.h"
#include "pages/model/XmlValueForms.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/InspectorViewModel.h"
#include "platform/ui/MessageBoxQt.h"
#include "tests/support/ActiveWindow.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ShownMessageBox.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::IdCancel;
using platform::ui::IdOk;
using platform::ui::TreeNode;

// Builds the text of a whole project file with CRLF line ends, as the tests feed it to the pane.
// Version and DeviceIndex are strings so that a test can pass values such as "1.0.2" or "-1" as
// the file holds them. The arguments go in unescaped: a name with a quote, "<" or "&" would make
// the XML unreadable.
std::string ProjectText(const std::string& version, const std::string& deviceIndex, const std::string& body,
                        const std::string& startForm = "Home")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n<Project Name=\"Fixture\" Version=\"" +
           version + "\" StartForm=\"" + startForm + "\" DeviceIndex=\"" + deviceIndex + "\">\r\n" + body +
           "</Project>\r\n";
}

// One page element. The widgets stand inside it, before its Style. `home` sets the HomePage
// attribute of Appearance, which is a different thing from the project's StartForm: ProjectText
// writes that one on its own, and a test may let the two disagree.
std::string Page(const std::string& name, int id, int width, int height, bool home, const std::string& widgets = "")
{
    return "<Object Name=\"" + name + "\" Type=\"DFCForm\" ID=\"" + std::to_string(id) + "\" X=\"0\" Y=\"0\" Width=\"" +
           std::to_string(width) + "\" Height=\"" + std::to_string(height) + "\">" + widgets +
           "<Style Visible=\"True\" Enable=\"True\" BackColor=\"#ffffff\" BkImage=\"\"/>" +
           "<Appearance Grid=\"False\" Border=\"False\" HomePage=\"" + (home ? "True" : "False") + "\"/></Object>\r\n";
}

// One sub-page element, with a fixed size of 300 x 200. It is a SubObject and not an Object, and
// it has no Appearance element, so it cannot carry a HomePage mark.
std::string Subpage(const std::string& name, int id, const std::string& widgets = "")
{
    return "<SubObject Name=\"" + name + "\" Type=\"DFCSubpage\" ID=\"" + std::to_string(id) +
           "\" X=\"0\" Y=\"0\" Width=\"300\" Height=\"200\">" + widgets +
           "<Style Visible=\"True\" Enable=\"True\" BackColor=\"#ffffff\" BkImage=\"\"/></SubObject>\r\n";
}

// One button element of 100 x 50 in the file's own units. At the zoom of 0.6 the canvas starts
// with, the default place (100, 100) shows at (60, 60) to (120, 90), which is where the tests aim
// the mouse.
std::string Button(const std::string& name, int id, int x = 100, int y = 100)
{
    return "<Control Name=\"" + name + "\" Type=\"DFCButton\" ID=\"" + std::to_string(id) + "\" X=\"" +
           std::to_string(x) + "\" Y=\"" + std::to_string(y) + "\" Width=\"100\" Height=\"50\"/>";
}

// Home (start page, one button), sub-page Sub7 (one button), Second.
std::string MixedProject()
{
    // The file order gives the documents their indexes: Home is 0, Sub7 is 1 and Second is 2,
    // while the tree groups the pages apart from the sub-page. The largest ID is 8, so the next id
    // given out is 9. Many tests rest on these indexes and on that number; a widget added here
    // shifts them.
    return ProjectText("2", "0",
                       Page("Home", 1, 800, 480, true, Button("Big", 2)) +
                           Subpage("Sub7", 7, Button("Inner", 8, 10, 10)) +
                           Page("Second", 5, 800, 480, false, Button("Lone", 6)));
}

// Every file and folder below a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string bytes;
        // Only a regular file has its bytes read. A folder is entered with an empty string, so
        // that a folder newly made shows as a difference between two snapshots even when nothing
        // is in it.
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        // The key is the path relative to the root, so the result does not depend on where the
        // test's temporary folder lies.
        entries[fs::relative(entry.path(), root).string()] = bytes;
    }
    return entries;
}

// Opens project texts through the real project pane of a running main frame and reads back what
// the tree, the documents and the property grid then show. The dialogs that would wait for a user
// are replaced by hooks: the file chooser by Open, the New Form dialog by the list `pageNames`,
// message boxes by a script in the test itself.
class PanesTest : public DesignerTest {
protected:
    void SetUp() override
    {
        // The base fixture has to come first, since it is the one that provides `frame`, on which
        // the hook below is set.
        DesignerTest::SetUp();
        // With the warning on, a rename would first ask through a dialog; the tests that are about
        // that warning turn it on again for themselves.
        Edits().showRenameWarning = false;
        // Stands in for the New Form dialog. With `pageNames` empty it accepts the proposed name.
        // Otherwise it hands out the names from the front: after pageNames = {"Extra"} the first
        // new page is called "Extra" and the second one gets its proposal.
        frame->newPageDialog = [this](const std::string& proposal) -> std::optional<std::string> {
            if (pageNames.empty()) {
                return proposal;
            }
            // The name is copied before the erase, because the erase would leave a reference to
            // the front element pointing at something else.
            std::optional<std::string> name = pageNames.front();
            pageNames.erase(pageNames.begin());
            return name;
        };
    }
    void TearDown() override
    {
        // The edit settings and the dialog hooks are shared by the whole test program, so both go
        // back to their defaults here. The hooks must go in particular: a test's lambda may hold
        // `this` or its local variables, which are gone by the time the next test runs.
        Edits().showRenameWarning = true;
        EditDialogs() = EditDialogHooks{};
        DesignerTest::TearDown();
    }

    CFileView& Pane() const { return *frame->FileView(); }
    CViewTree& TreeView() const { return *Pane().TreeView(); }

    // Writes the text as "project/Project.xml" and opens it through the pane.
    bool Open(const std::string& text, const std::string& file = "project/Project.xml")
    {
        // The file's folder is made before the file is written. A test that passes another `file`
        // still has to name one below "project" unless it has made the other folder itself.
        folder.MakeFolder("project");
        const std::string path = folder.WriteFile(file, text);
        // The path is captured by value because the chooser stays set on the pane after this
        // method returns. A later OnOpenProject would choose the same file again until the test
        // sets another chooser.
        Pane().chooseProjectFile = [path] { return std::optional<std::string>(path); };
        // The result is kept while the events run, so that a caller finds the windows, the tree
        // and the grid settled, whether the open succeeded or was refused.
        const bool opened = Pane().OnOpenProject();
        QApplication::processEvents();
        return opened;
    }

    // The captions of the direct children, in tree order; deeper levels are not visited. A null
    // parent gives an empty list, the same as a parent without children, so a test that needs the
    // difference has to check the parent first.
    std::vector<std::string> Captions(TreeNode* parent) const
    {
        std::vector<std::string> captions;
        for (TreeNode* child = parent != nullptr ? parent->FirstChild() : nullptr; child != nullptr;
             child = child->NextSibling()) {
            captions.push_back(child->Caption());
        }
        return captions;
    }
    // The titles in the order of the document list, which is the order of the file and then of
    // creation. Captions gives the order within one tree folder instead, so the two differ for a
    // project with sub-pages: Home, Sub7, Second here against Home, Second under "Page".
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (const auto& document : frame->DocumentList()) {
            titles.push_back(document->GetTitle());
        }
        return titles;
    }
    // Null when no page or sub-page has that name, which the tests use to show that a renamed or
    // deleted item is gone. The node is looked up anew on each call, so it is right after a rename
    // or after another project was opened.
    TreeNode* Item(const std::string& name) const { return Pane().FindPageItem(name); }

    // The menu of an item, as a right click opens it: the enabled commands.
    std::vector<int> EnabledCommands(TreeNode* item)
    {
        // Many tests call this for its side effect alone: the item whose menu was prepared last is
        // the one a following TreeView().RunCommand works on. The result lists the ids in the
        // order of the loop below, so an expected list has to be written in that order too. An
        // item without a menu gives an empty list.
        std::vector<int> enabled;
        QMenu* menu = TreeView().PrepareMenu(item);
        if (menu == nullptr) {
            return enabled;
        }
        for (int id : {ID_TREE_NEW_PAGE, ID_TREE_NEW_SUBPAGE, ID_TREE_TOTAL_COPY, ID_TREE_RENAME, ID_TREE_DELETE,
                       ID_TREE_OPEN_IN_EXPLORER, ID_TREE_SET_START_FORM}) {
            if (TreeView().MenuAction(id)->isEnabled()) {
                enabled.push_back(id);
            }
        }
        return enabled;
    }

    std::string RowValue(int id) const
    {
        // A missing row gives the text "(no row)" and not a null access, so that a comparison
        // fails with a message that tells what was wrong.
        const platform::ui::InspectorRow* row = PaneRow(id);
        return row != nullptr ? row->Value() : std::string("(no row)");
    }
    // The value the widget itself gives the property now.
    static std::string WidgetValue(model::CDFCControl& control, int id)
    {
        // A fresh sheet is filled from the widget, past the grid. Comparing this with RowValue
        // shows whether the grid has kept up with the widget; reading the pane's own items instead
        // would compare the grid with itself.
        model::PropertySheet sheet;
        control.FillProperties(sheet);
        const model::PropertyItem* item = sheet.FindById(id);
        return item != nullptr ? item->value : std::string("(no item)");
    }

    // Ctrl+Z on the canvas, once the frame is the active window and the canvas has the focus
    // (the grid's editor may take it back a moment after an edit).
    void PressCtrlZ(CPaldrinView* canvas)
    {
        // An ASSERT that fails in a helper such as this one leaves the helper only, and the
        // calling test goes on to its next line.
        ASSERT_TRUE(testsupport::MakeActiveWindow(frame.get())) << testsupport::DescribeActiveWindow();
        // The focus is set again on each poll and not once, since the grid may take it back
        // between two polls. The key is sent only after the canvas was seen to have it.
        ASSERT_TRUE(QTest::qWaitFor(
            [canvas] {
                canvas->setFocus();
                return canvas->hasFocus();
            },
            5000));
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
    }

    // F2 on the item opens its label editor; the name is typed and Enter ends the edit.
    void RenameInTree(const std::string& from, const std::string& to)
    {
        // The index is taken from the item's present name, so `from` must be the caption as it
        // stands now. This way goes through the tree's own key handling and editor, where a direct
        // call of OnBeginLabelEdit and OnEndLabelEdit would skip both.
        const QModelIndex index = Pane().Model().IndexOf(Item(from));
        ASSERT_TRUE(index.isValid()) << from;
        TreeView().setFocus();
        TreeView().setCurrentIndex(index);
        QTest::keyClick(&TreeView(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(TreeView().indexWidget(index));
        ASSERT_NE(editor, nullptr) << from;
        // The editor opens with the old name in it. Selecting it all makes the first typed key
        // replace it; otherwise the keys might be added to the old name.
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromStdString(to));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // The pane's row of that id: its list opened in the grid and the choice picked in it.
    void PickInGrid(int id, const QString& choice)
    {
        CPropertiesWnd& pane = *frame->PropertiesWnd();
        platform::ui::InspectorRow* row = PaneRow(id);
        ASSERT_NE(row, nullptr) << id;
        const QModelIndex value = pane.GridView()->Model().IndexOf(row, platform::ui::InspectorViewModel::ValueColumn);
        // The cell is scrolled into view and made the current one before its editor is asked for,
        // as it would be after a user's click on it.
        pane.GridView()->scrollTo(value);
        pane.GridView()->setCurrentIndex(value);
        // The grid opens the editor of the current value cell itself; else it is opened here.
        if (pane.GridView()->indexWidget(value) == nullptr) {
            pane.GridView()->edit(value);
        }
        auto* combo = qobject_cast<QComboBox*>(pane.GridView()->indexWidget(value));
        ASSERT_NE(combo, nullptr) << id;
        // findText gives -1 for a choice the list does not have; the assertion stops there,
        // because -1 as the current index would clear the combo box instead of picking anything.
        const int index = combo->findText(choice);
        ASSERT_GE(index, 0) << choice.toStdString();
        // A combo box reports a change only when the index differs from the one it has. A test
        // that picks the value already shown would therefore see no edit.
        combo->setCurrentIndex(index);
        QApplication::processEvents();
    }

    std::vector<std::string> pageNames;  // the names the New Form dialog answers, then the proposal
};

// ---- opening ----

TEST_F(PanesTest, OpeningBuildsTreeAndDocumentsInFileOrder)
{
    // The script has no answers queued: a file of version "2" is the current kind and must open
    // without a box.
    testsupport::MessageBoxScript boxes;
    ASSERT_TRUE(Open(MixedProject()));
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(model::Project().projectOpen);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Home", "Sub7", "Second"}));
    EXPECT_TRUE(Document(0)->IsPage());
    EXPECT_FALSE(Document(1)->IsPage());
    // The project item is the single root of the tree: it is the first node and has no sibling.
    // Below it stand the two fixed folders, and the pages are sorted into them by kind while
    // keeping their file order within each.
    ASSERT_NE(Pane().ProjectItem(), nullptr);
    EXPECT_EQ(Pane().Tree().NodeAt(0), Pane().ProjectItem());
    EXPECT_EQ(Pane().ProjectItem()->Caption(), "Fixture");
    EXPECT_EQ(Pane().ProjectItem()->NextSibling(), nullptr);
    EXPECT_EQ(Captions(Pane().ProjectItem()), (std::vector<std::string>{"Page", "Subpage"}));
    EXPECT_EQ(Captions(Pane().PageFolder()), (std::vector<std::string>{"Home", "Second"}));
    EXPECT_EQ(Captions(Pane().SubpageFolder()), (std::vector<std::string>{"Sub7"}));
    EXPECT_TRUE(Item("Home")->IsBold());
    EXPECT_FALSE(Item("Second")->IsBold());
    EXPECT_EQ(Pane().Model().TextColor(), QColor(25, 30, 96));
    // The mark is checked a second time through the item model's font role, since that is what the
    // view paints from; the node's flag alone would not show that the user sees it.
    const QModelIndex home = Pane().Model().IndexOf(Item("Home"));
    EXPECT_TRUE(home.data(Qt::FontRole).value<QFont>().bold());
    // The id counter is the largest ID read; the picture folders exist now.
    EXPECT_EQ(model::Project().controlIdCounter, 8);
    EXPECT_TRUE(fs::is_directory(folder.PathOf("project/Resouce_img")));
    EXPECT_TRUE(fs::is_directory(folder.PathOf("project/Widget_img")));
    // The first page's window is the active one.
    EXPECT_EQ(frame->ActiveDocument(), Document(0));
}

// StartForm names A, but the HomePage attribute is on B. The bold mark follows the attribute.
TEST_F(PanesTest, HomePageTrueIsBoldWhateverStartFormSays)
{
    ASSERT_TRUE(Open(ProjectText("2", "0", Page("A", 1, 800, 480, false) + Page("B", 2, 800, 480, true), "A")));
    EXPECT_FALSE(Item("A")->IsBold());
    EXPECT_TRUE(Item("B")->IsBold());
}

// A DeviceIndex of -1 means that the project has a size of its own, which the file does not state
// at the top. It is taken from the pages, and the last one wins: 640 x 400 from A is replaced by
// 1024 x 600 from B.
TEST_F(PanesTest, CustomSizeComesFromTheLastPage)
{
    ASSERT_TRUE(Open(ProjectText("2", "-1", Page("A", 1, 640, 400, true) + Page("B", 2, 1024, 600, false))));
    EXPECT_EQ(model::Project().DeviceIndex, -1);
    EXPECT_EQ(model::Project().screenRect.right, 1024);
    EXPECT_EQ(model::Project().screenRect.bottom, 600);
}

// The first sentence of the box that names the pages opened under a new name.
constexpr const char* kPagesShareANameHead =
    "Pages of this project share a name. Each page is kept with its own widgets; these are opened under a new "
    "name, which the next save writes:";

// Pages are found by name: of two pages of one name, the later one is opened under a name of
// its own, both keep their widgets, the user is told, and the save writes both.
TEST_F(PanesTest, DuplicateNamesOpenEachPageWithItsOwnWidgetsUnderANameOfItsOwn)
{
    // The later "A" cannot become "A_2", because a page further down the file already has that
    // name. So the names of the whole file count, not just those read so far, and the first free
    // one is "A_3".
    testsupport::MessageBoxScript boxes;
    boxes.Answer(IdOk);
    ASSERT_TRUE(Open(ProjectText("2", "0",
                                 Page("A", 1, 800, 480, true, Button("First", 2)) +
                                     Page("A", 3, 800, 480, false, Button("Later", 4)) +
                                     Page("A_2", 5, 800, 480, false, Button("Other", 6)))));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, std::string(kPagesShareANameHead) + "\r\n\"A\" -> \"A_3\"");
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOk | platform::ui::MbIconExclamation);
    ASSERT_EQ(Titles(), (std::vector<std::string>{"A", "A_3", "A_2"}));
    EXPECT_EQ(Captions(Pane().PageFolder()), (std::vector<std::string>{"A", "A_3", "A_2"}));
    EXPECT_EQ(View(0)->Controls().at(1)->GetName(), "First");
    EXPECT_EQ(View(1)->Controls().at(1)->GetName(), "Later");
    EXPECT_EQ(View(1)->PageControl()->GetName(), "A_3");
    EXPECT_EQ(View(2)->Controls().at(1)->GetName(), "Other");
    EXPECT_EQ(model::Project().startPageName, "A");
    // The first "A" is just as the file has it and stays unmodified. The second has a name the
    // file does not hold yet, so it counts as modified and the user is asked to save it.
    EXPECT_FALSE(View(0)->IsPageModified());
    EXPECT_TRUE(View(1)->IsPageModified());

    // A double click on the renamed item brings its own page forward.
    const QRect place = TreeView().visualRect(Pane().Model().IndexOf(Item("A_3")));
    // Both pages had the same name in the file, so opening by the tree item shows that item and
    // document are matched by the new name and not by the old one.
    QTest::mouseDClick(TreeView().viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    QApplication::processEvents();
    EXPECT_EQ(frame->ActiveDocument(), Document(1));

    ASSERT_TRUE(frame->SaveAll());
    const std::string written = folder.ReadFile("project/Project.xml");
    // The "<" right before the name keeps closing tags out, and "<SubObject" does not match
    // either. Each match gives the name in group 2, so the list holds pages and widgets in the
    // order written, with each page followed by its own button.
    const std::regex element("<(Object|Control) Name=\"([^\"]*)\"");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(written.begin(), written.end(), element); it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[2].str());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "First", "A_3", "Later", "A_2", "Other"}));
    // The save brings no second box: after the opening the names differ, so there is nothing left
    // to tell.
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

// Sixty pages named "Lobby", opened through the pane: the real box names the fifty-nine opened
// under a new name one a line in its scrolling area, in the order of the file, and on the tests'
// screen of 1024 x 768 it stands whole with its OK in sight.
TEST_F(PanesTest, ManyPagesOfOneNameAreListedInABoxThatFitsTheScreen)
{
    // Page i is the i-th of its name, so the first keeps "Lobby" and page i gets "Lobby_i":
    // "Lobby_2" up to "Lobby_60", fifty-nine lines. The expected lines are built in the same loop
    // so that they cannot drift from the pages.
    std::string pages;
    QStringList renamed;
    for (int i = 1; i <= 60; ++i) {
        pages += Page("Lobby", i, 800, 480, i == 1);
        if (i > 1) {
            renamed.push_back(QStringLiteral("\"Lobby\" -> \"Lobby_%1\"").arg(i));
        }
    }

    testsupport::SeenMessageBox seen;
    bool opened = false;
    {
        // The real Qt box is put in place of the scripted one, since its size and its scrolling
        // list are what is tested. The handler is held by a variable of this block, so its use
        // ends with the block.
        const auto qtBoxes =
            platform::ui::InstallMessageBoxHandler(std::make_shared<platform::ui::QtMessageBoxHandler>());
        QTimer look;
        // The look at the box is set up before the open, because Open does not return until the
        // box is closed: the box runs its own event loop, and the timer's slot is what reads it
        // and clicks OK from within that loop.
        testsupport::ClickOkOnTheShownBox(look, seen, QString());
        opened = Open(ProjectText("2", "0", pages));
    }

    ASSERT_TRUE(opened);
    ASSERT_TRUE(seen.found);
    EXPECT_LE(seen.available.width(), 1024);
    EXPECT_LE(seen.available.height(), 768);
    // At most the first line or two: a box that shows the lines as its text is told short.
    EXPECT_EQ(seen.head.left(200).toStdString(), kPagesShareANameHead);
    EXPECT_EQ(seen.lines.join(QLatin1Char('\n')).toStdString(), renamed.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(seen.listScrolls);
    testsupport::ExpectTheBoxInSight(seen, false);
    // All sixty pages are open afterwards, the renamed ones included.
    EXPECT_EQ(Titles().size(), 60u);
}

TEST_F(PanesTest, OlderVersionWarnsAndOpens)
{
    testsupport::MessageBoxScript boxes;
    boxes.Answer(IdOk);
    ASSERT_TRUE(Open(ProjectText("1.0.2", "0", Page("A", 1, 800, 480, true))));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // rfind with the position 0 can match at the very start only, so this compares the beginning
    // of the text and leaves its end, which may hold version numbers, unchecked.
    EXPECT_EQ(boxes.Calls()[0].text.rfind("Load file for the old version", 0), 0u);
    EXPECT_EQ(Titles().size(), 1u);
}

TEST_F(PanesTest, NewerVersionOpensNothingAndTheDesignerRunsOn)
{
    testsupport::MessageBoxScript boxes;
    boxes.Answer(IdOk);
    // Version "3" is above the "2" that the other tests open without a box. The refusal has to
    // come before anything is set up: no document, no tree, and not even the picture folders that
    // a successful open makes.
    EXPECT_FALSE(Open(ProjectText("3", "0", Page("A", 1, 800, 480, true))));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text.rfind("Warning:\r\nThe software can not identification higher version", 0), 0u);
    EXPECT_FALSE(model::Project().projectOpen);
    EXPECT_TRUE(frame->DocumentList().empty());
    EXPECT_EQ(Pane().ProjectItem(), nullptr);
    EXPECT_FALSE(fs::exists(folder.PathOf("project/Resouce_img")));
    EXPECT_TRUE(frame->isVisible());
    // A current file opens afterwards.
    EXPECT_TRUE(Open(ProjectText("2", "0", Page("A", 1, 800, 480, true))));
}

TEST_F(PanesTest, NonXmlFileOpensNothingAndLeavesItsFolderAsItWas)
{
    folder.MakeFolder("project");
    folder.WriteFile("project/notes.txt", "just text, no project");
    // Taken before the open. Open then writes the same text into the same file, so the bytes match
    // and a difference can only come from what the program did.
    const auto before = Snapshot(folder.PathOf("project"));
    testsupport::MessageBoxScript boxes;
    boxes.Answer(IdOk);
    EXPECT_FALSE(Open("just text, no project", "project/notes.txt"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_FALSE(model::Project().projectOpen);
    EXPECT_EQ(Pane().ProjectItem(), nullptr);
    // Closing without an open project and then cancelling the File menu's open are run as well,
    // since either might write into the folder that was tried last.
    frame->CloseProject();
    frame->Action(ID_OPEN_NEW_PROJECT);
    Pane().chooseProjectFile = [] { return std::optional<std::string>(); };
    frame->Action(ID_OPEN_NEW_PROJECT)->trigger();
    // The picture folders would show here as added entries if the refused open had made them.
    EXPECT_EQ(Snapshot(folder.PathOf("project")), before);
}

TEST_F(PanesTest, CancelledOpenChangesNothing)
{
    ASSERT_TRUE(Open(MixedProject()));
    // An empty optional is the chooser's way of saying that the user cancelled. The project
    // already open must stay as it is, with its three documents, and must not be closed before the
    // choice is known.
    Pane().chooseProjectFile = [] { return std::optional<std::string>(); };
    EXPECT_FALSE(Pane().OnOpenProject());
    EXPECT_EQ(Titles().size(), 3u);
}

// ---- menu 329 ----

TEST_F(PanesTest, MenuEnableRulesFollowTheItem)
{
    ASSERT_TRUE(Open(MixedProject()));
    // The expected ids stand in the order in which EnabledCommands asks for them. "New sub-page"
    // is in none of the four lists, and "set as start form" is in that of the page alone: a
    // sub-page cannot be the start page.
    struct Case {
        const char* item;
        std::vector<int> enabled;
    };
    const Case cases[] = {
        {"Page", {ID_TREE_NEW_PAGE, ID_TREE_OPEN_IN_EXPLORER}},
        {"Fixture", {ID_TREE_NEW_PAGE, ID_TREE_OPEN_IN_EXPLORER}},
        {"Second",
         {ID_TREE_NEW_PAGE, ID_TREE_TOTAL_COPY, ID_TREE_RENAME, ID_TREE_DELETE, ID_TREE_OPEN_IN_EXPLORER,
          ID_TREE_SET_START_FORM}},
        {"Sub7", {ID_TREE_NEW_PAGE, ID_TREE_TOTAL_COPY, ID_TREE_RENAME, ID_TREE_DELETE, ID_TREE_OPEN_IN_EXPLORER}},
    };
    for (const Case& c : cases) {
        // The fixed folder and the project root are not pages, so they are fetched from the pane
        // directly; the other names go through the page lookup.
        TreeNode* item = std::string(c.item) == "Page"      ? Pane().PageFolder()
                         : std::string(c.item) == "Fixture" ? Pane().ProjectItem()
                                                            : Item(c.item);
        EXPECT_EQ(EnabledCommands(item), c.enabled) << c.item;
    }
}

TEST_F(PanesTest, SetAsStartFormMovesTheBoldMarkAndHomePage)
{
    ASSERT_TRUE(Open(MixedProject()));
    EnabledCommands(Item("Home"));    // a menu opened and left
    EnabledCommands(Item("Second"));  // the menu of the new start page
    // The command goes to the item of the menu prepared last, which is "Second". Had the first
    // menu's item been kept, Home would simply have stayed the start page.
    TreeView().RunCommand(ID_TREE_SET_START_FORM);
    EXPECT_TRUE(Item("Second")->IsBold());
    EXPECT_FALSE(Item("Home")->IsBold());
    EXPECT_EQ(model::Project().startPageName, "Second");
    // Four places must agree on the start page: the bold mark, the project's start page name, and
    // the HomePage flag of the new and of the old page.
    EXPECT_TRUE(View(2)->IsHomePage());
    EXPECT_FALSE(View(0)->IsHomePage());
}

TEST_F(PanesTest, HomePageChosenInThePropertyPaneMovesTheStartPageMarker)
{
    testsupport::MessageBoxScript boxes;
    ASSERT_TRUE(Open(MixedProject()));
    CPropertiesWnd& pane = *frame->PropertiesWnd();
    CPaldrinView* second = Activate(2);
    // Opening and activating may leave a mark on the document; it is cleared so that the check
    // further down proves that the edit set it.
    Document(2)->ClearModified();
    frame->ShowProperties(second->PageControl());
    platform::ui::InspectorRow* row = pane.FindRow("HomePage");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Value(), "False");
    // The row stands for the page's own property, yet the edit reaches beyond that page: the old
    // start page loses its flag and the tree its old mark, just as with the menu command.
    pane.Edit(row, "True");
    EXPECT_TRUE(Item("Second")->IsBold());
    EXPECT_FALSE(Item("Home")->IsBold());
    EXPECT_EQ(model::Project().startPageName, "Second");
    EXPECT_TRUE(View(2)->IsHomePage());
    EXPECT_FALSE(View(0)->IsHomePage());
    EXPECT_TRUE(Document(2)->IsModified());

    // "False" on the start page asks; Cancel keeps it, OK takes the mark away.
    boxes.Answer(IdCancel);
    // The row is looked up again and the old pointer is not used, because an edit can make the
    // widget show itself anew, which refills the grid with new rows.
    pane.Edit(pane.FindRow("HomePage"), "False");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(Item("Second")->IsBold());
    EXPECT_EQ(model::Project().startPageName, "Second");
    boxes.Answer(IdOk);
    pane.Edit(pane.FindRow("HomePage"), "False");
    EXPECT_FALSE(Item("Second")->IsBold());
    EXPECT_FALSE(Item("Home")->IsBold());
    // With the mark taken away no other page steps in: the start page name is empty and no item is
    // bold.
    EXPECT_EQ(model::Project().startPageName, "");
    EXPECT_FALSE(View(2)->IsHomePage());
    EXPECT_EQ(boxes.Calls().size(), 2u);
}

// ---- rename ----

TEST_F(PanesTest, RenameChecksTheNewName)
{
    struct Case {
        const char* newName;
        const char* message;  // null: accepted
        const char* caption;  // the item afterwards
    };
    // The names of the other pages and sub-pages are refused with one message, those of the fixed
    // folder and of the project with another. The page's own name is no clash with itself, and
    // spaces at the end are cut off: "Third  " becomes "Third".
    const Case cases[] = {
        {"Sub7", "could not repeat the name in the list", "Second"},
        {"Home", "could not repeat the name in the list", "Second"},
        {"Page", "could not repeat the name of the parents node", "Second"},
        {"Fixture", "could not repeat the name of the parents node", "Second"},
        {"Second", nullptr, "Second"},
        {"Third  ", nullptr, "Third"},
    };
    for (const Case& c : cases) {
        // The project is opened anew for each case, because an accepted rename changes the very
        // names that the next case checks against.
        ASSERT_TRUE(Open(MixedProject()));
        for (const auto& document : frame->DocumentList()) {
            document->ClearModified();
            document->GetView()->ClearHistory();
        }
        testsupport::MessageBoxScript boxes;
        if (c.message != nullptr) {
            boxes.Answer(IdOk);
        }
        TreeNode* item = Item("Second");
        // The edit has two halves. The first names the item and says whether it may be renamed;
        // the second applies the text to that item, so it has an effect only after an accepted
        // first half.
        ASSERT_TRUE(TreeView().OnBeginLabelEdit(item));
        TreeView().OnEndLabelEdit(c.newName);
        EXPECT_EQ(item->Caption(), c.caption) << c.newName;
        if (c.message != nullptr) {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, c.message);
            EXPECT_FALSE(frame->AnyPageModified());
        } else {
            // An accepted name has to arrive in the item, the document's title and the page
            // itself. The page counts as modified even when the name typed is the old one, as the
            // "Second" case shows.
            EXPECT_EQ(Document(2)->GetTitle(), c.caption);
            EXPECT_EQ(View(2)->PageControl()->GetName(), c.caption);
            EXPECT_TRUE(frame->AnyPageModified()) << c.newName;
        }
        // The marks are cleared so that closing asks no question; the script has no answer waiting
        // for one.
        for (const auto& document : frame->DocumentList()) {
            document->ClearModified();
        }
        ASSERT_TRUE(frame->CloseProject());
    }
}

TEST_F(PanesTest, EnterInThePageTreeEndsTheInPlaceRename)
{
    struct Case {
        std::string typed;
        std::string message;  // empty: the rename is applied
    };
    const Case cases[] = {
        {"Renamed", ""},
        {"Home", "could not repeat the name in the list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        testsupport::MessageBoxScript boxes;
        // One answer is enough for either case, but it is used at a different point. After an
        // accepted rename the page is modified and CloseProject asks, which "No" answers; a
        // refused name uses up the "OK" at once, and closing then has nothing to ask.
        boxes.Answer(c.message.empty() ? platform::ui::IdNo : IdOk);  // the close question, or the refusal
        ASSERT_TRUE(Open(MixedProject()));
        const QModelIndex index = Pane().Model().IndexOf(Item("Second"));
        TreeView().setCurrentIndex(index);
        QTest::keyClick(&TreeView(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(TreeView().indexWidget(index));
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromStdString(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        // No editor may be left on the item after Enter. The item is found by the name it has now:
        // the typed one if accepted, else "Second".
        EXPECT_EQ(TreeView().indexWidget(Pane().Model().IndexOf(Item(c.message.empty() ? c.typed : "Second"))),
                  nullptr);
        if (c.message.empty()) {
            EXPECT_NE(Item(c.typed), nullptr);
            EXPECT_EQ(Item("Second"), nullptr);
            EXPECT_EQ(Titles(), (std::vector<std::string>{"Home", "Sub7", c.typed}));
            // Still empty here: the answer queued above is kept for the question at the close.
            EXPECT_TRUE(boxes.Calls().empty());
        } else {
            EXPECT_NE(Item("Second"), nullptr);
            EXPECT_EQ(Titles(), (std::vector<std::string>{"Home", "Sub7", "Second"}));
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, c.message);
        }
        ASSERT_TRUE(frame->CloseProject());
    }
}

TEST_F(PanesTest, FixedItemsCannotBeRenamed)
{
    ASSERT_TRUE(Open(MixedProject()));
    EXPECT_FALSE(TreeView().OnBeginLabelEdit(Pane().PageFolder()));
    EXPECT_FALSE(TreeView().OnBeginLabelEdit(Pane().ProjectItem()));
    // No edit is in progress, as both tries to begin one were refused, so the end of an edit has
    // nothing to apply and must leave the captions alone.
    EXPECT_FALSE(TreeView().OnEndLabelEdit("Other"));
    EXPECT_EQ(Pane().PageFolder()->Caption(), "Page");
}

// The rename warning counted instead of shown; every rename it lets start goes on.
class RenameWarningTest : public PanesTest {
protected:
    void SetUp() override
    {
        // PanesTest turns the warning off, so its SetUp has to run before the line that turns it
        // on. Its TearDown takes the hook away again, which matters because the hook holds `this`.
        PanesTest::SetUp();
        Edits().showRenameWarning = true;
        // Returning true lets the rename go on, so that a test sees both the count and whether the
        // editor opened.
        EditDialogs().renameWarning = [this](QWidget*) {
            ++warnings;
            return true;
        };
    }

    QPoint CentreOf(const std::string& name) const
    {
        // Worked out anew for each event, since a click may scroll the tree or a new item may move
        // the others. The item must exist and be visible; otherwise the rectangle is empty and the
        // click lands elsewhere.
        return TreeView().visualRect(Pane().Model().IndexOf(Item(name))).center();
    }
    void ClickItem(const std::string& name) const
    {
        QTest::mouseClick(TreeView().viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf(name));
    }
    // A double click as the window system delivers it: press, release, the second press as a
    // double click, release.
    void DoubleClickItem(const std::string& name) const
    {
        ClickItem(name);
        QTest::mouseDClick(TreeView().viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf(name));
        QTest::mouseRelease(TreeView().viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf(name));
    }
    // Looks at the current item alone, which is the one a rename works on.
    bool Renaming() const { return TreeView().indexWidget(TreeView().currentIndex()) != nullptr; }

    int warnings = 0;
};

TEST_F(RenameWarningTest, TheWarningOpensOnlyWhenARenameStarts)
{
    // One way in which a user may come near a rename. `renames` says whether the editor has to
    // open; the warning must then come exactly once, and not at all otherwise.
    struct Road {
        const char* name;
        std::function<void()> act;
        bool renames;
    };
    const std::vector<Road> roads = {
        {"a New Form accepted", [this] { ASSERT_NE(Pane().NewPage(), nullptr); }, false},
        {"a new sub-page, then a click on a page item",
         [this] {
             ASSERT_NE(Pane().NewSubpage(), nullptr);
             ClickItem("Second");
         },
         false},
        {"the current item set", [this] { TreeView().SelectItem(Item("Second")); }, false},
        {"a click on a page item", [this] { ClickItem("Second"); }, false},
        {"a double click on a page item", [this] { DoubleClickItem("Second"); }, false},
        {"a double click on the selected page item",
         [this] {
             // The item is already selected here, so the first click of the pair is the kind that
             // would start a rename by itself. The second click has to call that off.
             TreeView().SelectItem(Item("Second"));
             DoubleClickItem("Second");
         },
         false},
        {"F2",
         [this] {
             TreeView().SelectItem(Item("Second"));
             QTest::keyClick(&TreeView(), Qt::Key_F2);
         },
         true},
        {"the menu's Rename",
         [this] {
             // Preparing the menu names the item, and running the command then acts on it.
             ASSERT_NE(TreeView().PrepareMenu(Item("Second")), nullptr);
             TreeView().RunCommand(ID_TREE_RENAME);
         },
         true},
        {"a click on the selected page item",
         [this] {
             TreeView().SelectItem(Item("Second"));
             ClickItem("Second");
             // The editor opens once no second click followed within the double-click time.
             EXPECT_TRUE(QTest::qWaitFor([this] { return Renaming(); }, 5000));
         },
         true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(Open(MixedProject()));
        TreeView().setFocus();
        // Set to 0 right before the act, so that opening the project cannot add to the count.
        warnings = 0;
        road.act();
        if (!road.renames) {
            // A double click's first click must not start a rename later either.
            QTest::qWait(QApplication::doubleClickInterval() + 100);
        }
        EXPECT_EQ(warnings, road.renames ? 1 : 0);
        EXPECT_EQ(Renaming(), road.renames);
        if (Renaming()) {
            // Escape ends the edit without a new name, so the editor is gone before the project it
            // belongs to is closed.
            QTest::keyClick(TreeView().indexWidget(TreeView().currentIndex()), Qt::Key_Escape);
        }
        // The first two ways add a page, which would bring up the save question at the close.
        for (const auto& document : frame->DocumentList()) {
            document->ClearModified();
        }
        ASSERT_TRUE(frame->CloseProject());
    }
}

TEST_F(RenameWarningTest, ADoubleClickOnAPageItemOnlyBringsItsWindowForward)
{
    ASSERT_TRUE(Open(MixedProject()));
    // The window is hidden first, so that bringing it forward has to show it as well as make it
    // the active one.
    Document(2)->GetFrame()->hide();
    ASSERT_EQ(frame->ActiveDocument(), Document(0));
    DoubleClickItem("Second");
    // A rename started by the first of the two clicks would open its editor only after the
    // double-click time, so the checks wait until that has passed.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(frame->ActiveDocument(), Document(2));
    EXPECT_TRUE(Document(2)->GetFrame()->isVisible());
    EXPECT_EQ(warnings, 0);
    EXPECT_FALSE(Renaming());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Home", "Sub7", "Second"}));
}

// A rename is no step of the page's history: Undo after it takes back the edit made before it
// and leaves the new name in the tree, the title, the pane and StartForm; the file then saved
// names every page once and its start page.
TEST_F(PanesTest, UndoAfterARenameKeepsTheNewNameEverywhereAndTheSaveNamesItsStartPage)
{
    ASSERT_TRUE(Open(MixedProject()));
    CPaldrinView* home = Activate(0);
    frame->activateWindow();
    // A copy and not a reference: the drag changes the widget's own rectangle, and Undo has to
    // bring back this one.
    const model::Rect before = home->Controls().at(1)->GetRect();
    // The press is inside the button, 5 from its corner, and the release is 35 to the right and 25
    // down from that corner, so the pointer travels 30 by 20. This puts the one step into the
    // history that the Undo below has to find.
    Press(home, before.left + 5, before.top + 5);
    DragTo(home, before.left + 20, before.top + 15);
    DragTo(home, before.left + 35, before.top + 25);
    Release(home, before.left + 35, before.top + 25);
    ASSERT_NE(home->Controls().at(1)->GetRect(), before);
    ASSERT_TRUE(home->CanUndo());

    // The rename comes between the edit and its Undo on purpose. If a step in the history brought
    // back the whole page as it was, the old name would return with it.
    RenameInTree("Home", "Lobby");
    ASSERT_EQ(Document(0)->GetTitle(), "Lobby");
    Click(home, 300, 200);  // the page's background: the pane shows the page
    PressCtrlZ(home);
    EXPECT_EQ(home->Controls().at(1)->GetRect(), before);
    EXPECT_EQ(home->PageControl()->GetName(), "Lobby");
    Click(home, 300, 200);  // the undo selected the moved button again: the page is shown
    ASSERT_EQ(frame->PropertiesWnd()->ShownObject(), home->PageControl());
    EXPECT_EQ(RowValue(2), "Lobby");
    EXPECT_EQ(Document(0)->GetFrame()->windowTitle(), QStringLiteral("Lobby"));
    EXPECT_NE(Item("Lobby"), nullptr);
    EXPECT_EQ(Item("Home"), nullptr);
    EXPECT_EQ(model::Project().startPageName, "Lobby");

    // The name another page has is refused; the one no page has any more is free.
    {
        testsupport::MessageBoxScript boxes;
        boxes.Answer(IdOk);
        // "Lobby" is now the name of document 0, so it is refused, and the list of titles shows
        // that the refusal changed nothing.
        RenameInTree("Second", "Lobby");
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "could not repeat the name in the list");
        EXPECT_EQ(Titles(), (std::vector<std::string>{"Lobby", "Sub7", "Second"}));
    }
    // "Home" is free again since the first rename. Giving it to another page also shows that no
    // part of the program still holds it for the old one.
    RenameInTree("Second", "Home");
    ASSERT_EQ(Titles(), (std::vector<std::string>{"Lobby", "Sub7", "Home"}));

    home->setFocus();
    // Saved with the key and not by a call of SaveAll, so that the whole way from the keyboard to
    // the file is covered.
    QTest::keyClick(home, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_FALSE(frame->AnyPageModified());
    const std::string written = folder.ReadFile("project/Project.xml");
    EXPECT_NE(written.find("StartForm=\"Lobby\""), std::string::npos);
    // Unlike the pattern for pages and widgets in the test of duplicate names, this one takes in
    // sub-pages and leaves the widgets out: "<Object" alone does not match "<SubObject".
    const std::regex page("<(Object|SubObject) Name=\"([^\"]*)\"");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(written.begin(), written.end(), page); it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[2].str());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Lobby", "Sub7", "Home"}));
}

TEST_F(PanesTest, RenamingTheStartPageRenamesStartForm)
{
    ASSERT_TRUE(Open(MixedProject()));
    ASSERT_TRUE(TreeView().OnBeginLabelEdit(Item("Home")));
    EXPECT_TRUE(TreeView().OnEndLabelEdit("Lobby"));
    // The start page is stored by its name, so a rename has to change the stored name too; else it
    // would name a page that no longer exists.
    EXPECT_EQ(model::Project().startPageName, "Lobby");
    EXPECT_NE(Item("Lobby"), nullptr);
}

// ---- delete ----

TEST_F(PanesTest, DeletingAPageAsksAndRemovesItsItemAndDocument)
{
    ASSERT_TRUE(Open(MixedProject()));
    std::vector<const model::CDFCControl*> destroyed;
    // The listener holds a local vector by reference, so it has to be removed before the test
    // returns. No assertion that leaves the test stands between the two calls.
    const int listener =
        model::AddControlDestroyedListener([&destroyed](const model::CDFCControl* c) { destroyed.push_back(c); });
    // Kept as an address to compare with, and not used to reach the widget: the delete below
    // destroys it.
    const model::CDFCControl* lone = View(2)->Controls().at(1).get();
    testsupport::MessageBoxScript boxes;
    boxes.Answer(IdOk);
    // Preparing the menu is what makes "Second" the item that the delete command works on.
    EnabledCommands(Item("Second"));
    TreeView().RunCommand(ID_TREE_DELETE);
    model::RemoveControlDestroyedListener(listener);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Warning:\r\nDelete Current Document?");
    EXPECT_EQ(boxes.Calls()[0].caption, "delete object");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Home", "Sub7"}));
    EXPECT_EQ(Item("Second"), nullptr);
    // Deleting the page must destroy its widgets too, and tell so, since other parts may hold
    // pointers to them.
    EXPECT_NE(std::find(destroyed.begin(), destroyed.end(), lone), destroyed.end());
    // The page deleted was not the start page, so the start page stays as it was.
    EXPECT_EQ(model::Project().startPageName, "Home");
}

TEST_F(PanesTest, DeletingTheStartPageEmptiesStartForm)
{
    ASSERT_TRUE(Open(MixedProject()));
    testsupport::MessageBoxScript boxes;
    boxes.Answer(IdOk);
    EnabledCommands(Item("Home"));
    TreeView().RunCommand(ID_TREE_DELETE);
    // The start page's name goes with its page, and neither of the two that are left takes its
    // place.
    EXPECT_EQ(model::Project().startPageName, "");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Sub7", "Second"}));
}

TEST_F(PanesTest, CancelledDeleteKeepsThePage)
{
    ASSERT_TRUE(Open(MixedProject()));
    testsupport::MessageBoxScript boxes;
    // Cancel at the question must leave both the document and its tree item; the two are removed
    // together or not at all.
    boxes.Answer(IdCancel);
    EnabledCommands(Item("Second"));
    TreeView().RunCommand(ID_TREE_DELETE);
    EXPECT_EQ(Titles().size(), 3u);
    EXPECT_NE(Item("Second"), nullptr);
}

TEST_F(PanesTest, DeletingTheOnlyPageAsksAndClosesTheProject)
{
    ASSERT_TRUE(Open(ProjectText("2", "0", Page("A", 1, 800, 480, true))));
    testsupport::MessageBoxScript boxes;
    boxes.Answer(IdOk);
    EnabledCommands(Item("A"));
    TreeView().RunCommand(ID_TREE_DELETE);
    // At least one box: the question must come first, and the test leaves open whether closing the
    // project brings another.
    ASSERT_GE(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text.rfind("Warning\r\nCurrently only one document", 0), 0u);
    EXPECT_TRUE(frame->DocumentList().empty());
    // A project without a page does not stay open: deleting the last page closes it, and the tree
    // and the device index go back to their state without a project.
    EXPECT_FALSE(model::Project().projectOpen);
    EXPECT_EQ(Pane().ProjectItem(), nullptr);
    EXPECT_EQ(model::Project().DeviceIndex, -1);
}

// ---- whole-page copy ----

TEST_F(PanesTest, TotalCopyOfASubpageMakesANewSubpageWithTheSameWidgets)
{
    ASSERT_TRUE(Open(MixedProject()));
    EnabledCommands(Item("Sub7"));
    TreeView().RunCommand(ID_TREE_TOTAL_COPY);
    ASSERT_EQ(Titles().size(), 4u);
    // The new name is made from the next id: the largest in the file is 8, that of the button in
    // Sub7, so the copy is "Subpage9". No name dialog comes up for a sub-page.
    const std::string name = "Subpage" + std::to_string(8 + 1);
    EXPECT_EQ(Titles().back(), name);
    EXPECT_EQ(Captions(Pane().SubpageFolder()), (std::vector<std::string>{"Sub7", name}));
    CPaldrinView* copy = View(3);
    // Two entries: the sub-page itself at index 0 and its button at 1. The type and place are
    // compared with the original's, so a copy that moved or replaced the button would be found.
    ASSERT_EQ(copy->Controls().size(), 2u);
    EXPECT_EQ(copy->Controls()[0]->GetTypeCode(), View(1)->Controls()[0]->GetTypeCode());
    EXPECT_EQ(copy->Controls()[1]->GetTypeCode(), View(1)->Controls()[1]->GetTypeCode());
    EXPECT_EQ(copy->Controls()[1]->GetRect(), View(1)->Controls()[1]->GetRect());
}

TEST_F(PanesTest, TotalCopyWithTheNameDialogCancelledChangesNoPage)
{
    ASSERT_TRUE(Open(MixedProject()));
    // Takes the place of the hook from SetUp, which would accept the proposal. The copy of a page
    // asks for a name, and the empty optional means that the user cancelled.
    frame->newPageDialog = [](const std::string&) { return std::optional<std::string>(); };
    // "Second" is the last document. Its widget count is checked because widgets copied without a
    // new page to hold them might end up in a page that already exists.
    const size_t before = View(2)->Controls().size();
    testsupport::MessageBoxScript boxes;
    boxes.Answer(IdOk);
    EnabledCommands(Item("Home"));
    TreeView().RunCommand(ID_TREE_TOTAL_COPY);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "paramter could not be null!!!\r\nerror code: mk_150");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Home", "Sub7", "Second"}));
    EXPECT_EQ(View(2)->Controls().size(), before);
    EXPECT_TRUE(frame->isVisible());
}

// ---- new pages ----

TEST_F(PanesTest, NewPageAndSubpageAddItems)
{
    ASSERT_TRUE(Open(MixedProject()));
    // One name for the one NewPage call that should succeed; the sub-page made after it does not
    // ask for one.
    pageNames = {"Extra"};
    ASSERT_NE(Pane().NewPage(), nullptr);
    ASSERT_NE(Pane().NewSubpage(), nullptr);
    EXPECT_EQ(Captions(Pane().PageFolder()), (std::vector<std::string>{"Home", "Second", "Extra"}));
    EXPECT_EQ(Captions(Pane().SubpageFolder()).size(), 2u);
    // A cancelled dialog gives no page: the method returns null and the folder keeps its three
    // items.
    frame->newPageDialog = [](const std::string&) { return std::optional<std::string>(); };
    EXPECT_EQ(Pane().NewPage(), nullptr);
    EXPECT_EQ(Captions(Pane().PageFolder()).size(), 3u);
}

// ---- property pane ----

// New page makes the new page the one the pane shows: an edit there changes the new page only,
// and its undo point is the new page's.
TEST_F(PanesTest, AfterNewPageThePaneShowsTheNewPageAndItsEditsStayOnIt)
{
    ASSERT_TRUE(Open(MixedProject()));
    CPaldrinView* home = Activate(0);
    Click(home, 300, 200);  // the page's background
    auto* homePage = dynamic_cast<model::CDFCForm*>(home->PageControl());
    ASSERT_EQ(frame->PropertiesWnd()->ShownObject(), homePage);
    // Kept to show at the end that neither the edit on the new page nor its Undo touched this
    // page.
    const platform::ui::WinColor homeColor = homePage->GetBackColor();

    pageNames = {"Extra"};
    ChooseInTreeMenu(Pane(), Item("Home"), QStringLiteral("New page"));
    ASSERT_EQ(Titles().size(), 4u);
    CPaldrinView* extra = View(3);
    // The new page has to become the active canvas as well as the object shown in the pane. If the
    // pane stayed on Home, the colour picked below would go to the wrong page.
    ASSERT_EQ(frame->ActiveCanvas(), extra);
    EXPECT_EQ(frame->PropertiesWnd()->ShownObject(), extra->PageControl());
    EXPECT_EQ(RowValue(2), "Extra");

    // Red, as a WinColor has its red part in the lowest byte: 0x0000FF shows in the pane as
    // "#FF0000".
    frame->PropertiesWnd()->chooseColor = [](platform::ui::WinColor) {
        return std::optional<platform::ui::WinColor>(0x0000FF);
    };
    // Row 17 is the background colour. Its "Other" entry is the one that asks the colour chooser
    // set above.
    PickInGrid(17, QStringLiteral("Other"));
    EXPECT_EQ(extra->PageControl()->GetBackColor(), 0x0000FFu);
    EXPECT_EQ(homePage->GetBackColor(), homeColor);
    // The undo point must lie in the new page's history and not in that of the page shown before.
    EXPECT_FALSE(home->CanUndo());
    ASSERT_TRUE(extra->CanUndo());
    PressCtrlZ(extra);
    EXPECT_NE(extra->PageControl()->GetBackColor(), 0x0000FFu);
    EXPECT_EQ(homePage->GetBackColor(), homeColor);
}

// The pane may show a widget of a page whose window is not the active one: the undo point of
// an edit there is stored with that page, so that its own Undo takes the edit back.
TEST_F(PanesTest, AnEditOfAPageThatIsNotActiveIsUndoneOnThatPage)
{
    ASSERT_TRUE(Open(MixedProject()));
    CPaldrinView* home = Activate(0);
    Click(home, 300, 200);
    model::CDFCControl* homePage = home->PageControl();
    ASSERT_EQ(frame->PropertiesWnd()->ShownObject(), homePage);
    const platform::ui::WinColor homeColor = homePage->GetBackColor();
    // The other page's window is brought forward by its title bar: the pane keeps Home.
    QMdiSubWindow* second = Document(2)->GetFrame();
    // The click is at the middle of the window's width and 8 below its top edge, which is in the
    // title bar. A click in the page itself would select something there and so change what the
    // pane shows.
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(second->width() / 2, 8));
    QApplication::processEvents();
    ASSERT_EQ(frame->ActiveCanvas(), View(2));
    ASSERT_EQ(frame->PropertiesWnd()->ShownObject(), homePage);

    frame->PropertiesWnd()->chooseColor = [](platform::ui::WinColor) {
        return std::optional<platform::ui::WinColor>(0x0000FF);
    };
    PickInGrid(17, QStringLiteral("Other"));
    ASSERT_EQ(homePage->GetBackColor(), 0x0000FFu);
    // The active page must not get the undo point, though it is the one whose canvas has the
    // user's attention. The edit belongs to Home, and so do its undo point and its modified mark.
    EXPECT_FALSE(View(2)->CanUndo());
    ASSERT_TRUE(home->CanUndo());
    EXPECT_TRUE(home->IsPageModified());
    Activate(0);
    PressCtrlZ(home);
    EXPECT_EQ(homePage->GetBackColor(), homeColor);
}

TEST_F(PanesTest, AValueThatDiffersFromTheFilledOneIsShownBold)
{
    ASSERT_TRUE(Open(MixedProject()));
    CPaldrinView* view = Activate(0);
    frame->ShowProperties(view->Controls().at(1).get());
    CPropertiesWnd& pane = *frame->PropertiesWnd();
    platform::ui::InspectorViewModel& grid = pane.GridView()->Model();
    // Asks the model for the font as the view does when it paints, so the check is about what is
    // seen and not just about the row's state.
    const auto boldValue = [&](const platform::ui::InspectorRow* row) {
        return grid.data(grid.IndexOf(row, platform::ui::InspectorViewModel::ValueColumn), Qt::FontRole)
            .value<QFont>()
            .bold();
    };
    platform::ui::InspectorRow* row = nullptr;
    // Walks the rows until RowAt gives null, which marks the end, and takes the first colour row.
    // ItemOf can give null for a row that stands for no property, hence the test before `kind` is
    // read.
    for (int i = 0; pane.Grid().RowAt(i) != nullptr && row == nullptr; ++i) {
        const model::PropertyItem* item = pane.ItemOf(pane.Grid().RowAt(i));
        if (item != nullptr && item->kind == model::PropertyKind::Color) {
            row = pane.Grid().RowAt(i);
        }
    }
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(boldValue(row));
    // The row's value changes without the widget refilling the grid: its value turns bold.
    row->SetValue(row->Value() == "#FF0000" ? "#00FF00" : "#FF0000");
    EXPECT_TRUE(pane.IsModifiedRow(row));
    EXPECT_TRUE(boldValue(row));
    // Captions stay plain; category rows stay bold.
    EXPECT_FALSE(grid.data(grid.IndexOf(row, platform::ui::InspectorViewModel::CaptionColumn), Qt::FontRole)
                     .value<QFont>()
                     .bold());
}

TEST_F(PanesTest, SelectingAButtonFillsTheGridAndEditsGoToIt)
{
    ASSERT_TRUE(Open(MixedProject()));
    CPaldrinView* view = Activate(0);
    model::CDFCControl* button = view->Controls().at(1).get();
    frame->ShowProperties(button);
    CPropertiesWnd& pane = *frame->PropertiesWnd();
    EXPECT_EQ(pane.ShownObject(), button);
    EXPECT_TRUE(pane.GridView()->header()->isHidden());
    // A sheet of the test's own, filled from the same button, says which rows the grid should
    // have.
    model::PropertySheet sheet;
    button->FillProperties(sheet);
    ASSERT_FALSE(sheet.Items().empty());
    // Every item of the sheet has its row.
    std::function<void(const model::PropertyItem&)> check = [&](const model::PropertyItem& item) {
        // Checked by label and down through the children, so that sub-items of a compound row must
        // have their rows too.
        EXPECT_NE(pane.FindRow(item.label), nullptr) << item.label;
        for (const auto& child : item.children) {
            check(child);
        }
    };
    for (const auto& item : sheet.Items()) {
        check(item);
    }

    // The marks and histories are cleared so that the modified mark at the end can come from the
    // colour edit alone.
    for (const auto& document : frame->DocumentList()) {
        document->ClearModified();
        document->GetView()->ClearHistory();
    }
    // The border colour row: "Other..." with red chosen.
    const model::PropertyItem* border = nullptr;
    for (const auto& group : sheet.Items()) {
        for (const auto& item : group.children) {
            // The first colour among the groups' children, leaving out id 16, the text colour,
            // which belongs with the font. The pointer leads into `sheet`, so the sheet has to
            // live as long as it is used.
            if (item.kind == model::PropertyKind::Color && border == nullptr && item.dataId != 16) {
                border = &item;
            }
        }
    }
    ASSERT_NE(border, nullptr);
    pane.chooseColor = [](platform::ui::WinColor) { return std::optional<platform::ui::WinColor>(0x0000FF); };
    platform::ui::InspectorRow* row = pane.FindRow(border->label);
    // The item brings its own text for the "other colour" entry, and the plain "Other..." is used
    // when it has none. This entry makes the pane ask chooseColor instead of taking the text as a
    // value.
    pane.Edit(row, border->otherText.empty() ? "Other..." : border->otherText);
    EXPECT_EQ(row->Value(), "#FF0000");
    model::PropertySheet after;
    button->FillProperties(after);
    // The value is read from a sheet filled afresh, which shows that the edit reached the widget
    // and not just the grid's row.
    EXPECT_EQ(after.FindById(border->dataId)->value, "#FF0000");
    EXPECT_TRUE(Document(0)->IsModified());
}

TEST_F(PanesTest, RedChosenForTheBorderColourIsSavedInTheFileByteOrder)
{
    ASSERT_TRUE(Open(MixedProject()));
    CPaldrinView* view = Activate(0);
    model::CDFCControl* button = view->Controls().at(1).get();
    frame->ShowProperties(button);
    CPropertiesWnd& pane = *frame->PropertiesWnd();
    model::PropertySheet sheet;
    button->FillProperties(sheet);
    const model::PropertyItem* border = sheet.FindById(13);
    ASSERT_NE(border, nullptr);
    platform::ui::InspectorRow* row = pane.FindRow(border->label);
    ASSERT_NE(row, nullptr);
    // The same red has two spellings. The pane shows it as red, green, blue: "#FF0000". The file
    // holds the number as it is stored, with red in the lowest byte, so 0x0000FF is written as
    // "#0000FF".
    pane.chooseColor = [](platform::ui::WinColor) { return std::optional<platform::ui::WinColor>(0x0000FF); };
    pane.Edit(row, border->otherText.empty() ? "Other..." : border->otherText);
    EXPECT_EQ(row->Value(), "#FF0000");
    EXPECT_TRUE(Document(0)->IsModified());

    ASSERT_TRUE(frame->SaveAll());
    const std::string written = folder.ReadFile("project/Project.xml");
    const size_t big = written.find("Name=\"Big\"");
    ASSERT_NE(big, std::string::npos);
    // The search is cut down to this button's own element, from its name to its closing tag.
    // Another widget with the same border colour could otherwise satisfy it.
    const std::string element = written.substr(big, written.find("</Control>", big) - big);
    EXPECT_NE(element.find("BorderColor=\"#0000FF\""), std::string::npos) << element;
}

TEST_F(PanesTest, EditingASubItemOfACompoundRowReportsItsOwnLevelOneId)
{
    ASSERT_TRUE(Open(MixedProject()));
    CPaldrinView* view = Activate(0);
    model::CDFCControl* button = view->Controls().at(1).get();
    frame->ShowProperties(button);
    CPropertiesWnd& pane = *frame->PropertiesWnd();
    for (const auto& document : frame->DocumentList()) {
        document->ClearModified();
    }
    // "Location" is a disabled "x, y" row; its X sub-item carries id 5.
    platform::ui::InspectorRow* location = pane.FindRow("Location");
    ASSERT_NE(location, nullptr);
    EXPECT_TRUE(location->IsReadOnly());
    EXPECT_EQ(location->Value(), "100, 100");
    platform::ui::InspectorRow* x = location->FirstChild();
    ASSERT_NE(x, nullptr);
    // The edit goes to the child row and has to be reported under the child's id 5. Reported under
    // the parent's id 4, the text "37" would stand for the whole "x, y" pair.
    pane.Edit(x, "37");
    model::PropertySheet after;
    button->FillProperties(after);
    EXPECT_EQ(after.FindById(5)->value, "37");
    // The compound value follows its part: "100, 100" becomes "37, 100", and Y keeps its value.
    EXPECT_EQ(after.FindById(4)->value, "37, 100");
    EXPECT_TRUE(Document(0)->IsModified());
    // The widget showed itself again: the grid is refilled with the new values.
    QApplication::processEvents();
    // Looked up again after the events have run, as the refill replaces the rows and `location`
    // must not be used any more.
    ASSERT_NE(pane.FindRow("Location"), nullptr);
    EXPECT_EQ(pane.FindRow("Location")->Value(), "37, 100");
}

TEST_F(PanesTest, FontItemPushesAnUndoPointOnlyForAChange)
{
    ASSERT_TRUE(Open(MixedProject()));
    CPaldrinView* view = Activate(0);
    auto* button = dynamic_cast<model::CDFCButton*>(view->Controls().at(1).get());
    ASSERT_NE(button, nullptr);
    frame->ShowProperties(button);
    CPropertiesWnd& pane = *frame->PropertiesWnd();
    view->ClearHistory();
    // The count after clearing is the base to compare with, so the test does not rely on an empty
    // history counting as 0.
    const size_t start = view->History().UndoCount();
    // The same font and colour again are no change. An undo point here would give the user an Undo
    // that does nothing visible.
    pane.ApplyFont(button->GetLogFont(), button->GetTextColor());
    EXPECT_EQ(view->History().UndoCount(), start);
    // Only the colour differs, and that alone is a change. One undo point covers the whole call.
    pane.ApplyFont(button->GetLogFont(), platform::ui::RgbColor(0, 128, 0));
    EXPECT_EQ(view->History().UndoCount(), start + 1);
    EXPECT_EQ(button->GetTextColor(), platform::ui::RgbColor(0, 128, 0));
    EXPECT_TRUE(Document(0)->IsModified());
}

TEST_F(PanesTest, ThePaneShowsThePageSizeAndTheFontAsTheyAre)
{
    ASSERT_TRUE(Open(MixedProject()));
    // The zoom matters here. Scaled by 0.6 the page would read 480 x 288; the pane has to show the
    // 800 x 480 of the file.
    ASSERT_DOUBLE_EQ(View(0)->Zoom(), 0.6);
    struct Case {
        const char* what;
        size_t document;
        int control;
        std::vector<std::pair<int, std::string>> rows;
    };
    // The ids of the rows checked: 8 and 9 are width and height, 7 is the "width, height" pair and
    // 14 is the font's name and points.
    const Case cases[] = {
        {"page", 0, 0, {{8, "800"}, {9, "480"}}},
        {"sub-page", 1, 0, {{8, "300"}, {9, "200"}}},
        {"button", 0, 1, {{7, "100, 50"}, {14, "\u5B8B\u4F53, 18"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->ShowProperties(View(c.document)->Controls().at(c.control).get());
        for (const auto& [id, value] : c.rows) {
            EXPECT_EQ(RowValue(id), value) << id;
        }
    }
    // Another font shows by its name and points; the widget keeps the record itself.
    auto* button = dynamic_cast<model::CDFCButton*>(View(0)->Controls().at(1).get());
    ASSERT_NE(button, nullptr);
    frame->ShowProperties(button);
    model::LogFont arial = button->GetLogFont();
    arial.SetFaceName(u"Arial");
    // A negative height gives the size of the characters in pixels. At 96 dots per inch 16 pixels
    // are 16 * 72 / 96 = 12 points, which is the "12" the row shows.
    arial.height = -16;
    frame->PropertiesWnd()->ApplyFont(arial, button->GetTextColor());
    EXPECT_EQ(RowValue(14), "Arial, 12");
    // The text in the row is for reading only. The widget must still hold the full font record and
    // not one rebuilt from "Arial, 12", which would have lost the rest.
    EXPECT_EQ(model::FontText(button->GetLogFont()), model::FontText(arial));
}

TEST_F(PanesTest, ShowingTheFontRowLeavesTheSavedFontBytesAsTheyWere)
{
    ASSERT_TRUE(Open(MixedProject()));
    // The first save is made with an empty pane, so its file shows the font as it is when no row
    // was ever filled from it.
    frame->ShowProperties(nullptr);
    ASSERT_TRUE(frame->SaveAll());
    const std::string before = folder.ReadFile("project/Project.xml");
    frame->ShowProperties(View(0)->Controls().at(1).get());
    ASSERT_EQ(RowValue(14), "\u5B8B\u4F53, 18");
    ASSERT_TRUE(frame->SaveAll());
    // The whole file is compared, since filling the rows must not change the widget at all. The
    // check after it makes sure that the font is really in the file, so that two files without one
    // could not pass.
    EXPECT_EQ(folder.ReadFile("project/Project.xml"), before);
    EXPECT_NE(before.find("Font=\"" + model::FontText(static_cast<model::CDFCButton&>(Control(1)).GetLogFont())),
              std::string::npos);
}

TEST_F(PanesTest, EveryChangeOfTheShownWidgetShowsInItsRows)
{
    ASSERT_TRUE(Open(MixedProject()));
    CPaldrinView* view = Activate(0);
    model::CDFCControl& big = *view->Controls().at(1);  // display (60, 60, 120, 90) at zoom 0.6
    frame->ShowProperties(&big);
    CPropertiesWnd& pane = *frame->PropertiesWnd();
    // One way to change the widget from outside the grid, with the id of the row that has to
    // follow it: 16 text colour, 5 X, 6 Y and 15 text.
    struct Road {
        const char* name;
        std::function<void()> act;
        int row;
    };
    const std::vector<Road> roads = {
        {"a colour chosen with the font",
         [&] { pane.ApplyFont(static_cast<model::CDFCButton&>(big).GetLogFont(), platform::ui::RgbColor(255, 0, 0)); },
         16},
        {"a move with the mouse",
         [&] {
             // Pressed inside the button's place on the canvas and moved 30 to the right and 30
             // down.
             Press(view, 80, 70);
             DragTo(view, 110, 100);
             Release(view, 110, 100);
         },
         5},
        {"an arrow key", [&] { QTest::keyClick(view, Qt::Key_Down); }, 6},
        {"the double-click text dialog",
         [&] {
             // Stands in for the text dialog: it fills in the new text, and true means that the
             // user pressed OK.
             EditDialogs().buttonText = [](QWidget*, model::CDFCButton&, std::string& text, platform::ui::WinColor&) {
                 text = "Typed";
                 return true;
             };
             // Taken from the rectangle the button has now, because the mouse and the arrow key
             // have moved it before this step runs.
             const QPointF at(big.GetRect().left + 10, big.GetRect().top + 10);
             QMouseEvent second(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                                Qt::NoModifier);
             QApplication::sendEvent(view, &second);
         },
         15},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const std::string before = RowValue(road.row);
        road.act();
        QApplication::processEvents();
        ASSERT_EQ(pane.ShownObject(), &big);
        // First that the act changed the widget at all. Without this, a step that did nothing
        // would pass the comparison that follows.
        EXPECT_NE(WidgetValue(big, road.row), before);
        EXPECT_EQ(RowValue(road.row), WidgetValue(big, road.row));
    }
}

TEST_F(PanesTest, SpinRowsRefuseTextsOutsideTheirRange)
{
    ASSERT_TRUE(Open(MixedProject()));
    frame->ShowProperties(Activate(0)->Controls().at(1).get());
    CPropertiesWnd& pane = *frame->PropertiesWnd();
    platform::ui::InspectorRow* spin = nullptr;
    // The first spin row that can be edited; a disabled one would refuse the texts for another
    // reason.
    for (int i = 0; pane.Grid().RowAt(i) != nullptr && spin == nullptr; ++i) {
        const model::PropertyItem* item = pane.ItemOf(pane.Grid().RowAt(i));
        if (item != nullptr && item->kind == model::PropertyKind::Spin && item->enabled) {
            spin = pane.Grid().RowAt(i);
        }
    }
    ASSERT_NE(spin, nullptr);
    const std::string old = spin->Value();
    // Three kinds of refusal: no number, a number below the range, and one that does not fit a
    // 32-bit int, whose largest value is 2147483647. The old value has to stay in each case.
    for (const char* text : {"abc", "-5", "999999999999"}) {
        pane.Edit(spin, text);
        EXPECT_EQ(spin->Value(), old) << text;
    }
}

TEST_F(PanesTest, ANumberRowIsEditedWithASpinBoxHeldToItsRange)
{
    ASSERT_TRUE(Open(MixedProject()));
    frame->ShowProperties(Activate(0)->Controls().at(1).get());
    CPropertiesWnd& pane = *frame->PropertiesWnd();
    platform::ui::InspectorRow* row = nullptr;
    const model::PropertyItem* item = nullptr;
    for (int i = 0; pane.Grid().RowAt(i) != nullptr && row == nullptr; ++i) {
        // `item` is set in the loop's body, and the loop stops as soon as `row` is set, so the two
        // belong together afterwards.
        item = pane.ItemOf(pane.Grid().RowAt(i));
        if (item != nullptr && item->kind == model::PropertyKind::Spin && item->enabled) {
            row = pane.Grid().RowAt(i);
        }
    }
    ASSERT_NE(row, nullptr);
    const QModelIndex value = pane.GridView()->Model().IndexOf(row, platform::ui::InspectorViewModel::ValueColumn);
    pane.GridView()->setCurrentIndex(value);
    pane.GridView()->edit(value);
    // An item view makes its editors children of its viewport, so the open spin box is found
    // there.
    auto* spin = pane.GridView()->viewport()->findChild<QSpinBox*>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), item->spinMin);
    EXPECT_EQ(spin->maximum(), item->spinMax);
    EXPECT_EQ(spin->value(), std::stoi(row->Value()));
    // A value that is in the range and differs from the present one: the lowest, or one above it
    // if the lowest is already shown. With the same value nothing would be modified.
    const int wanted = spin->value() == item->spinMin ? item->spinMin + 1 : item->spinMin;
    spin->setValue(wanted);
    QTest::keyClick(spin, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(pane.FindRow(item->label)->Value(), std::to_string(wanted));
    EXPECT_TRUE(Document(0)->IsModified());
}

TEST_F(PanesTest, ADoubleClickOnTheFontAndFileRowsOpensTheirChoosers)
{
    ASSERT_TRUE(Open(MixedProject()));
    model::CDFCControl* button = Activate(0)->Controls().at(1).get();
    frame->ShowProperties(button);
    CPropertiesWnd& pane = *frame->PropertiesWnd();
    platform::ui::InspectorRow* fontRow = nullptr;
    platform::ui::InspectorRow* fileRow = nullptr;
    for (int i = 0; pane.Grid().RowAt(i) != nullptr; ++i) {
        const model::PropertyItem* item = pane.ItemOf(pane.Grid().RowAt(i));
        if (item != nullptr && item->enabled && item->kind == model::PropertyKind::Font && fontRow == nullptr) {
            fontRow = pane.Grid().RowAt(i);
        }
    }
    ASSERT_NE(fontRow, nullptr);
    int fontAsked = 0;
    // Returning true stands for OK. The font is left alone and only the colour changed, which is
    // enough to see that the result is applied to the button.
    pane.chooseFont = [&](model::LogFont&, platform::ui::WinColor& color) {
        ++fontAsked;
        color = platform::ui::RgbColor(0, 0, 255);
        return true;
    };
    auto& grid = pane.GridView()->Model();
    // The signal is sent directly instead of two mouse clicks, so the test covers what the pane
    // does on a double click and not the view's own mouse handling.
    emit pane.GridView()->doubleClicked(grid.IndexOf(fontRow, platform::ui::InspectorViewModel::ValueColumn));
    EXPECT_EQ(fontAsked, 1);
    EXPECT_EQ(static_cast<model::CDFCButton*>(button)->GetTextColor(), platform::ui::RgbColor(0, 0, 255));
    // A picture widget's picture is a file row.
    model::CDFCPicture picture;
    picture.SetView(Activate(0));
    // This picture is a local object and not part of the page's list of widgets, so it is given
    // its view and its page by hand before the pane may show it.
    picture.SetForm(Activate(0)->Controls().at(0).get());
    frame->ShowProperties(&picture);
    for (int i = 0; pane.Grid().RowAt(i) != nullptr && fileRow == nullptr; ++i) {
        const model::PropertyItem* item = pane.ItemOf(pane.Grid().RowAt(i));
        if (item != nullptr && item->enabled && item->kind == model::PropertyKind::File) {
            fileRow = pane.Grid().RowAt(i);
        }
    }
    ASSERT_NE(fileRow, nullptr);
    int fileAsked = 0;
    pane.chooseFile = [&]() {
        ++fileAsked;
        // An empty optional stands for a cancelled file chooser.
        return std::optional<std::string>();
    };
    // The label and the value are copied, since the row may have been replaced by the time they
    // are compared.
    const std::string label = pane.ItemOf(fileRow)->label;
    const std::string before = fileRow->Value();
    emit pane.GridView()->doubleClicked(grid.IndexOf(fileRow, platform::ui::InspectorViewModel::ValueColumn));
    EXPECT_EQ(fileAsked, 1);
    // A cancelled chooser changes nothing.
    EXPECT_EQ(pane.FindRow(label)->Value(), before);
    // The pane has to let go of the picture here, because the picture is destroyed when the test
    // returns while the pane lives on.
    frame->ShowProperties(nullptr);
}

TEST_F(PanesTest, TheTreeTextReadsOnTheBackgroundOfEverySkin)
{
    ASSERT_TRUE(Open(MixedProject()));
    // The light skins keep the opened project's colour; the dark one takes its own text colour.
    EXPECT_EQ(Pane().Model().TextColor(), QColor(25, 30, 96));
    frame->OnApplicationLook(216);
    QApplication::processEvents();
    const QPalette dark = TreeView().palette();
    // Makes sure that look 216 really gives a dark background; on a light one the checks below
    // would say nothing.
    ASSERT_LT(dark.color(QPalette::Base).lightness(), 128);
    EXPECT_EQ(Pane().Model().TextColor(), dark.color(QPalette::Text));
    const QModelIndex page = Pane().Model().IndexOf(Item("Home"));
    // Checked through the item as well, as the view takes the text colour of an item from this
    // role.
    EXPECT_EQ(page.data(Qt::ForegroundRole).value<QColor>(), dark.color(QPalette::Text));
    frame->OnApplicationLook(215);
    QApplication::processEvents();
    // Going back has to bring the opened project's colour again, so the dark look may use its own
    // colour but must not forget the other.
    EXPECT_EQ(Pane().Model().TextColor(), QColor(25, 30, 96));
}

TEST_F(PanesTest, TheTextSettingDialogReadsOnTheBackgroundOfEverySkin)
{
    ASSERT_TRUE(Open(MixedProject()));
    auto& button = dynamic_cast<model::CDFCButton&>(*View(0)->Controls().at(1));
    // Black text is the hard case: shown as it is, it could not be read on the dark look's
    // background.
    ASSERT_EQ(button.GetTextColor(), platform::ui::RgbColor(0, 0, 0));
    // The light look comes twice, the second time after the dark one, to find a colour left over
    // from it.
    for (const int look : {215, 216, 215}) {
        SCOPED_TRACE(look);
        frame->OnApplicationLook(look);
        QApplication::processEvents();
        CButtonTextDlg dialog(button, frame.get());
        const QPalette palette = dialog.Edit()->palette();
        const QColor text = palette.color(QPalette::Text);
        EXPECT_GE(Contrast(text, palette.color(QPalette::Base)), 4.5) << text.name().toStdString();
        // The light skins show the button's own colour; the dark one its own text colour.
        if (palette.color(QPalette::Base).lightness() >= 128) {
            EXPECT_EQ(text, QColor(0, 0, 0));
        } else {
            // The dialog must not change the button's own colour in its palette only halfway: on
            // the dark look it uses the same text colour as other fields of its kind.
            EXPECT_EQ(text, QApplication::palette(dialog.Edit()).color(QPalette::Text));
        }
    }
}

// The shipped user guide names menu items with their keys ("<b>File &gt; New Page</b> (Ctrl+N)")
// and the items of the page tree's right-click menu: each is there, can be used, and the key
// runs that very item.
TEST_F(PanesTest, TheUserGuideNamesTheItemsAndKeysTheProgramHas)
{
    // The path comes from the build as a macro. The guide is read as it is shipped, so a menu item
    // renamed in the program without the guide makes this test fail.
    std::ifstream in(USER_GUIDE_HTML, std::ios::binary);
    ASSERT_TRUE(in) << USER_GUIDE_HTML;
    // A name may be broken over two lines in the HTML, so line ends become spaces. ">" is written
    // as an entity there and is put back so that the patterns below can use it.
    const QString guide = QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}))
                              .replace(QStringLiteral("\n"), QStringLiteral(" "))
                              .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    ASSERT_TRUE(Open(MixedProject()));
    ASSERT_TRUE(testsupport::MakeActiveWindow(frame.get())) << testsupport::DescribeActiveWindow();
    Activate(0);
    frame->UpdateCommandUI();

    // The text of a menu item holds more than its name: "New\tCtrl+N" has the key after a tab, and
    // "&" marks the underlined letter. Both are taken off to leave the name as the guide writes
    // it.
    const auto itemText = [](const QAction* action) {
        return action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')).trimmed();
    };
    // Every "<b>File > Item</b>" is an item of the File menu; "(Ctrl+K)" behind it runs it.
    const QRegularExpression named(QStringLiteral("<b>File > ([^<]+)</b>\\s*(\\((Ctrl\\+[A-Z])\\))?"));
    int keys = 0;
    for (auto match = named.globalMatch(guide); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QString name = found.captured(1).trimmed();
        SCOPED_TRACE(name.toStdString());
        // The File menu without a project and with one (the frame's commands).
        QAction* item = nullptr;
        for (QAction* action : frame->findChildren<QAction*>()) {
            // Several actions may have the same name. The first one is taken and an enabled one
            // found later replaces it, because the key has to run an item that can be used now.
            if (action->menu() == nullptr && itemText(action) == name && (item == nullptr || action->isEnabled())) {
                item = action;
            }
        }
        ASSERT_NE(item, nullptr) << "the File menu has no such item";
        if (found.captured(3).isEmpty()) {
            continue;
        }
        ++keys;
        EXPECT_TRUE(item->isEnabled());
        int ran = 0;
        // The counter is a local variable that the connection refers to, so the connection is cut
        // again before the variable goes.
        const QMetaObject::Connection counting = QObject::connect(item, &QAction::triggered, [&ran] { ++ran; });
        QTest::keySequence(frame.get(), QKeySequence(found.captured(3)));
        QApplication::processEvents();
        QObject::disconnect(counting);
        // Exactly once: 0 would mean that the key is not connected or that two items claim it, and
        // more than 1 that it is handled twice.
        EXPECT_EQ(ran, 1) << found.captured(3).toStdString() << " does not run it";
    }
    // If the guide's markup changed and the pattern found nothing, the loop would pass without a
    // check. At least one key has to be found; the count of 3 below does the same for the tree's
    // menu.
    EXPECT_GE(keys, 1);

    // The items the guide places in the page tree's right-click menu are there for a page.
    const int menuAt = guide.indexOf(QStringLiteral("right-click menu"));
    ASSERT_GE(menuAt, 0);
    // From the words "right-click menu" to the next full stop. The menu of a page does not offer a
    // new sub-page, so this sentence must not promise one.
    const QString sentence = guide.mid(menuAt, guide.indexOf(QLatin1Char('.'), menuAt) - menuAt);
    EXPECT_FALSE(sentence.contains(QStringLiteral("sub-page"), Qt::CaseInsensitive)) << sentence.toStdString();
    // The texts of the items come from the menu prepared for a page, and only the enabled ones
    // count as offered.
    EnabledCommands(Item("Second"));
    std::vector<QString> offered;
    for (int id : {ID_TREE_NEW_PAGE, ID_TREE_NEW_SUBPAGE, ID_TREE_TOTAL_COPY, ID_TREE_RENAME, ID_TREE_DELETE,
                   ID_TREE_OPEN_IN_EXPLORER, ID_TREE_SET_START_FORM}) {
        if (TreeView().MenuAction(id)->isEnabled()) {
            offered.push_back(itemText(TreeView().MenuAction(id)));
        }
    }
    const QRegularExpression bold(QStringLiteral("<b>([^<]+)</b>"));
    int items = 0;
    // The whole list item around those words is searched, from the last "<li>" before them to the
    // next "</li>", since the bold names may stand on either side of them.
    const qsizetype itemStart = guide.lastIndexOf(QStringLiteral("<li>"), menuAt);
    const QString listItem = guide.mid(itemStart, guide.indexOf(QStringLiteral("</li>"), menuAt) - itemStart);
    for (auto match = bold.globalMatch(listItem); match.hasNext();) {
        const QString name = match.next().captured(1).trimmed();
        if (name.startsWith(QStringLiteral("File >"))) {
            continue;
        }
        ++items;
        EXPECT_NE(std::find(offered.begin(), offered.end(), name), offered.end()) << name.toStdString();
    }
    EXPECT_GE(items, 3);
}

TEST_F(PanesTest, PageWindowsCascadeByATitleBarAndStartAgainAfterAProjectClosed)
{
    // Made large enough for the first windows to stand in their cascade without wrapping around at
    // once.
    frame->resize(1600, 1200);
    QApplication::processEvents();
    const std::string pages =
        Page("A", 1, 800, 480, true) + Page("B", 2, 800, 480, false) + Subpage("S", 3) + Page("C", 4, 800, 480, false);
    ASSERT_TRUE(Open(ProjectText("2", "0", pages, "A")));
    // The step is asked from the style, because the height of a title bar differs from one style
    // to another.
    const int step = frame->MdiArea()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame->MdiArea());
    ASSERT_GT(step, 0);
    auto placeOf = [this](const std::string& name) { return Pane().Getdoc_byname(name)->GetFrame()->pos(); };
    EXPECT_EQ(placeOf("A"), QPoint(0, 0));
    EXPECT_EQ(placeOf("B"), QPoint(step, step));
    // A sub-page's window stands where the sub-page shows; it takes no place of the cascade.
    EXPECT_EQ(placeOf("S"), QPoint(0, 0));
    EXPECT_EQ(placeOf("C"), QPoint(2 * step, 2 * step));
    // A zoom step fits the windows where they are.
    Activate(2)->OnZoomOut();
    QApplication::processEvents();
    EXPECT_EQ(placeOf("C"), QPoint(2 * step, 2 * step));
    // New pages go on down the cascade and come back to the top-left before leaving the area.
    const QSize area = frame->MdiArea()->viewport()->size();
    bool wrapped = false;
    // The limit of 40 keeps the loop from running on if the cascade never comes back to the
    // top-left; the check after it then fails.
    for (int i = 0; i < 40 && !wrapped; ++i) {
        CPaldrinDoc* page = Pane().NewPage();
        ASSERT_NE(page, nullptr);
        const QRect window = page->GetFrame()->geometry();
        // A window may start where it still fits as a whole, or in the first half of the area if
        // it is too large for that. In an area 1000 wide, a window 700 wide may start at up to
        // max(300, 500) = 500.
        EXPECT_TRUE(window.left() <= std::max(area.width() - window.width(), area.width() / 2) &&
                    window.top() <= std::max(area.height() - window.height(), area.height() / 2))
            << window.left() << "," << window.top();
        wrapped = window.topLeft() == QPoint(0, 0);
    }
    EXPECT_TRUE(wrapped);
    // After the project is closed the first page window starts at the top-left again.
    ASSERT_NE(Pane().NewPage(), nullptr);
    ASSERT_EQ(frame->DocumentList().back()->GetFrame()->pos(), QPoint(step, step));
    for (const auto& document : frame->DocumentList()) {
        document->ClearModified();
    }
    ASSERT_TRUE(frame->CloseProject());
    ASSERT_TRUE(Open(ProjectText("2", "0", pages, "A")));
    EXPECT_EQ(placeOf("A"), QPoint(0, 0));
    EXPECT_EQ(placeOf("B"), QPoint(step, step));
}

TEST_F(PanesTest, ClosingTheProjectEmptiesTreeAndGrid)
{
    ASSERT_TRUE(Open(MixedProject()));
    frame->ShowProperties(Activate(0)->Controls().at(1).get());
    // The grid must have rows before the close, or finding it empty afterwards would prove
    // nothing.
    ASSERT_NE(frame->PropertiesWnd()->Grid().RowAt(0), nullptr);
    ASSERT_TRUE(frame->CloseProject());
    EXPECT_EQ(frame->PropertiesWnd()->Grid().RowAt(0), nullptr);
    EXPECT_EQ(Pane().Tree().NodeAt(0), nullptr);
    // The project's values are kept outside the frame and outlive a project, so the close has to
    // put them back. Ids counted on from the old project, or its screen size, would otherwise get
    // into the next one.
    EXPECT_EQ(model::Project().controlIdCounter, 0);
    EXPECT_EQ(model::Project().DeviceIndex, -1);
    EXPECT_EQ(model::Project().screenRect, R(0, 0, 100, 100));
    EXPECT_DOUBLE_EQ(model::Designer().m_zoom, 0.6);
    EXPECT_FALSE(model::Project().projectOpen);
}

// ---- dialogs ----

// ---- progress window ----

TEST_F(PanesTest, SaveAllOfThreePagesShowsTheProgressWindowWhichClosesByItself)
{
    ASSERT_TRUE(Open(MixedProject()));
    ASSERT_EQ(frame->DocumentList().size(), 3u);
    // The file is removed first, so that finding it after the save shows that this save wrote it.
    fs::remove(folder.PathOf("project/Project.xml"));
    ASSERT_TRUE(frame->SaveAll());
    // A QPointer turns null when its object is destroyed. That is how the test sees the window go,
    // since it closes and deletes itself.
    QPointer<Myprocess> window = frame->ProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_NEAR(window->windowOpacity(), 140.0 / 255.0, 0.01);
    EXPECT_EQ(window->Bar()->maximum(), 300);
    EXPECT_TRUE(model::Designer().m_progressWindowUp);
    // The file is there while the window is still up: the window does not hold back the save.
    EXPECT_TRUE(folder.Exists("project/Project.xml"));

    // A close request while the window is up is refused.
    EXPECT_FALSE(frame->close());

    int lastValue = window->Bar()->value();
    // The last value is noted as it comes, because the bar can no longer be asked once the window
    // is gone. It shows that the bar ran to its end before the window closed.
    QObject::connect(window->Bar(), &QProgressBar::valueChanged, [&lastValue](int value) { lastValue = value; });
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isNull(); }, 10000));
    EXPECT_EQ(lastValue, 300);
    EXPECT_FALSE(model::Designer().m_progressWindowUp);
    // The frame must not keep a pointer to the closed window either.
    EXPECT_EQ(frame->ProgressWindow(), nullptr);
}

TEST_F(PanesTest, EscapeClosesTheProgressWindowEarly)
{
    ASSERT_TRUE(Open(MixedProject()));
    ASSERT_TRUE(frame->SaveAll());
    QPointer<Myprocess> window = frame->ProgressWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window.data(), Qt::Key_Escape);
    // Escape must lead to the same end as running out: the window is destroyed and the flag that
    // blocks a close of the frame is taken back.
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isNull(); }, 10000));
    EXPECT_FALSE(model::Designer().m_progressWindowUp);
}

// New Project with its own user data folder and its own current folder, so that nothing of
// the machine's is touched.
class NewProjectDialogTest : public PanesTest {
protected:
    void SetUp() override
    {
        PanesTest::SetUp();
        savedDataHome = qgetenv("XDG_DATA_HOME");
        // Kept apart from the value, since qgetenv gives an empty array both for a variable that
        // is empty and for one that is not set.
        hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder.MakeFolder("data")));
        savedCurrent = fs::current_path();
        // An empty folder of its own as the current one: a project path that was wrongly taken as
        // relative would leave something in it, which the tests look for.
        fs::current_path(folder.MakeFolder("started-in"));
    }
    void TearDown() override
    {
        // The current folder is left before the base fixture's tear-down, so that the process is
        // no longer in a folder of this test when that one ends.
        fs::current_path(savedCurrent);
        if (hadDataHome) {
            qputenv("XDG_DATA_HOME", savedDataHome);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
        PanesTest::TearDown();
    }

    QByteArray savedDataHome;
    bool hadDataHome = false;
    fs::path savedCurrent;
};

TEST_F(NewProjectDialogTest, TheFolderOfferedIsTheOneChosenLastOrTheUsersDataFolder)
{
    folder.MakeFolder("settings");
    // Asked for after SetUp has set XDG_DATA_HOME, so the folder offered lies below the test's
    // "data" folder.
    const std::string offered = DefaultProjectFolder();
    EXPECT_EQ(offered.rfind(folder.PathOf("data") + "/", 0), 0u) << offered;
    // "/Temp project/" has 14 characters, so this compares the end of the path, slash included.
    EXPECT_EQ(offered.substr(offered.size() - 14), "/Temp project/");
    testsupport::MessageBoxScript boxes;
    {
        CNewProjectDlg dialog(app->IniFile(), frame.get());
        EXPECT_EQ(dialog.PathEdit()->text().toStdString(), offered);
        EXPECT_TRUE(fs::is_directory(offered));
        // The folder the program was started in stays as it was.
        EXPECT_TRUE(fs::is_empty(fs::current_path()));
        // The dialog is filled in with a folder of the user's choice and confirmed, which is what
        // stores that folder for the next time.
        dialog.NameEdit()->setText(QStringLiteral("First"));
        dialog.PathEdit()->setText(QString::fromStdString(folder.MakeFolder("chosen")));
        dialog.CustomButton()->click();
        dialog.WidthEdit()->setText(QStringLiteral("800"));
        dialog.HeightEdit()->setText(QStringLiteral("480"));
        ASSERT_TRUE(dialog.OnOK());
        EXPECT_TRUE(boxes.Calls().empty());
    }
    CNewProjectDlg next(app->IniFile(), frame.get());
    // The chosen folder comes from the settings now, and it has a slash at its end even though it
    // was entered without one.
    EXPECT_EQ(next.PathEdit()->text().toStdString(), folder.PathOf("chosen") + "/");
    EXPECT_TRUE(fs::is_empty(fs::current_path()));
}

TEST_F(NewProjectDialogTest, OkChecksEveryEntry)
{
    struct Case {
        std::string name;
        std::string path;  // "" for none; "@" for the base folder
        bool custom;
        std::string width;
        std::string height;
        bool accepted;
        std::string message;  // the start of the message
    };
    // Exists before the dialogs are used, for the case of a name that is already taken.
    folder.MakeFolder("base/Taken");
    folder.MakeFolder("settings");
    model::CDeviceSize::get_instance().AddBrandNames("Brand");
    // The limits are tried from both sides. 4999 is accepted and 5000 refused, in width as in
    // height; a name of 255 characters is accepted, the most a folder name can have on Linux file
    // systems in common use, and one of 300 is refused. "P3" can be used again and again because a
    // refused entry makes no folder.
    const std::vector<Case> cases = {
        {"", "@", false, "", "", false, "Project could not be null"},
        {"P1", "", false, "", "", false, "Project path could not be null"},
        {"P1", "/no/such/folder/", false, "", "", false, "Project path does not exist"},
        {"P2", "@", true, "4999", "4999", true, ""},
        {"P3", "@", true, "5000", "100", false, "Height and width box could not huger or equal  than 5000"},
        {"P3", "@", true, "100", "5000", false, "Height and width box could not huger or equal  than 5000"},
        {"P3", "@", true, "", "100", false, "Height or width box could not be empty"},
        {"Taken", "@", false, "", "", false, "Could not enter the exist project name"},
        {"a/b", "@", false, "", "", false, "A project name cannot hold"},
        {"..", "@", false, "", "", false, "A project name cannot start with"},
        {"x\ty", "@", false, "", "", false, "A project name cannot hold control characters"},
        {std::string(300, 'n'), "@", false, "", "", false, "The project name is too long for a folder name"},
        {std::string(255, 'n'), "@", false, "", "", true, ""},
        {"P4", "@", false, "", "", true, ""},
    };
    const std::string base = folder.PathOf("base") + "/";
    for (const Case& c : cases) {
        CNewProjectDlg dialog(app->IniFile(), frame.get());
        // The state a new dialog starts in: a device size from the list and not one typed in.
        EXPECT_EQ(dialog.SizeList()->currentIndex(), 16);
        EXPECT_TRUE(dialog.DefaultButton()->isChecked());
        dialog.NameEdit()->setText(QString::fromStdString(c.name));
        dialog.PathEdit()->setText(QString::fromStdString(c.path == "@" ? base : c.path));
        if (c.custom) {
            dialog.CustomButton()->click();
            dialog.WidthEdit()->setText(QString::fromStdString(c.width));
            dialog.HeightEdit()->setText(QString::fromStdString(c.height));
        }
        // An answer is queued for a refusal only. An accepted entry must bring no box, as there
        // would be no answer for it.
        testsupport::MessageBoxScript boxes;
        if (!c.accepted) {
            boxes.Answer(IdOk);
        }
        EXPECT_EQ(dialog.OnOK(), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_TRUE(fs::is_directory(base + c.name + "/Widget_img")) << c.name;
            // The base folder is stored and not the project's own, so the next project is offered
            // a place beside this one.
            EXPECT_EQ(app->IniFile().ReadString("Path", "ProjectPath", ""), base);
        } else {
            ASSERT_EQ(boxes.Calls().size(), 1u) << c.name;
            EXPECT_EQ(boxes.Calls()[0].text.rfind(c.message, 0), 0u) << c.name << ": " << boxes.Calls()[0].text;
        }
    }
    // With the slash let through, "a/b" would have meant a folder "b" in a folder "a"; not even
    // the first part may have been made.
    EXPECT_FALSE(fs::exists(base + "a"));
}

TEST_F(NewProjectDialogTest, TheDefaultFolderIsMadeAgainWhenItWasRemovedButATypedOneMustExist)
{
    folder.MakeFolder("settings");
    model::CDeviceSize::get_instance().AddBrandNames("Brand");
    const std::string offered = DefaultProjectFolder();
    testsupport::MessageBoxScript boxes;
    // Twice, because the path has a different origin the second time: by then it is in the
    // settings, and it must still count as the default folder that may be made again.
    for (const char* name : {"First", "Second"}) {
        SCOPED_TRACE(name);
        CNewProjectDlg dialog(app->IniFile(), frame.get());
        ASSERT_EQ(dialog.PathEdit()->text().toStdString(), offered);
        // Removed while the dialog is up (or since the last project was made there).
        fs::remove_all(offered);
        dialog.NameEdit()->setText(QString::fromUtf8(name));
        ASSERT_TRUE(dialog.OnOK());
        EXPECT_TRUE(fs::is_directory(offered + name));
        EXPECT_EQ(app->IniFile().ReadString("Path", "ProjectPath", ""), offered);
    }
    EXPECT_TRUE(boxes.Calls().empty());

    // A folder the user typed is not made.
    boxes.Answer(IdOk);
    // A path the user typed may have a slip in it, so a missing folder is told and not made. Only
    // the default folder is the program's own to make.
    CNewProjectDlg dialog(app->IniFile(), frame.get());
    dialog.NameEdit()->setText(QStringLiteral("Third"));
    dialog.PathEdit()->setText(QString::fromStdString(folder.PathOf("typed") + "/"));
    EXPECT_FALSE(dialog.OnOK());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text.rfind("Project path does not exist", 0), 0u);
    EXPECT_FALSE(fs::exists(folder.PathOf("typed")));
}

// A folder typed through a link that another user planted in a shared sticky folder (such as
// /tmp) is refused as a save there would be: nothing is made in the user's own folder that the
// link points at. The user's own link there is followed.
TEST_F(NewProjectDialogTest, AFolderReachedThroughAnotherUsersLinkInASharedFolderIsRefused)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    const uid_t nobodyUid = testsupport::NobodyUid();
    folder.MakeFolder("settings");
    model::CDeviceSize::get_instance().AddBrandNames("Brand");
    ::chmod(folder.Root().c_str(), 0755);
    const std::string shared = folder.MakeFolder("shared");
    // Everyone may write here, and the sticky bit keeps users from removing each other's entries.
    // So another user can put a link here, which is the case to be told apart.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string mine = folder.MakeFolder("mine");
    ::chmod(mine.c_str(), 0700);
    struct Case {
        const char* name;
        uid_t linkOwner;
        bool made;
    };
    // The two cases differ in the owner of the link alone. Both links lead to the same folder of
    // the user's, so the link's owner decides and not its target.
    for (const Case& c : {Case{"Planted", nobodyUid, false}, Case{"Own", ::geteuid(), true}}) {
        SCOPED_TRACE(c.name);
        const std::string link = shared + "/" + c.name;
        ASSERT_EQ(::symlink(mine.c_str(), link.c_str()), 0);
        // lchown changes the owner of the link itself; chown would follow it and give the user's
        // folder away.
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0);
        testsupport::MessageBoxScript boxes;
        if (!c.made) {
            boxes.Answer(IdOk);
        }
        CNewProjectDlg dialog(app->IniFile(), frame.get());
        // The dialog is shown and its OK button clicked, instead of calling OnOK, so that the test
        // can also see whether the dialog closes: it does after a success and stays open after the
        // refusal.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.NameEdit()->setText(QString::fromUtf8(c.name) + QStringLiteral("Room"));
        dialog.PathEdit()->setText(QString::fromStdString(link + "/"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
        // Looked for in the real folder and not through the link, since the question is whether
        // something was made there.
        EXPECT_EQ(fs::is_directory(mine + "/" + c.name + "Room/Widget_img"), c.made);
        if (c.made) {
            EXPECT_TRUE(boxes.Calls().empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        } else {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text,
                      link +
                          " is a link that another user made in a shared folder; it is not followed, and nothing "
                          "was written");
            EXPECT_TRUE(dialog.isVisible());
        }
    }
    // Just the one project made through the user's own link; the refused case left nothing behind.
    EXPECT_EQ(testsupport::SortedNames(mine), std::vector<std::string>{"OwnRoom"});
    ::chmod(shared.c_str(), 0755);
}

TEST_F(NewProjectDialogTest, ANameTooLongAndAFolderThatCannotBeMadeAreToldInTheUsersLanguage)
{
    folder.MakeFolder("settings");
    model::CDeviceSize::get_instance().AddBrandNames("Brand");
    const std::string base = folder.MakeFolder("base") + "/";
    struct Case {
        bool chinese;
        std::string name;
        std::string path;
        std::string message;
    };
    // "/sys/" is a folder in which no folder can be made, not even by the superuser.
    const Case cases[] = {
        {false, std::string(300, 'n'), base,
         "The project name is too long for a folder name. \r\nPlease enter a shorter project name"},
        {true, std::string(300, 'n'), base, "项目名太长，不能作为文件夹名。\r\n请输入较短的项目名"},
        {false, "P1", "/sys/", "The project name already exists. Please enter a project name again"},
        {true, "P1", "/sys/", "项目名已经存在，请重新输入项目名"},
    };
    // A default-made QLocale is a copy of the default locale of that moment, which is put back at
    // the end.
    const QLocale savedLocale;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The language is set in two places, the locale and the string table, and both before the
        // dialog is made, so that it takes its texts from the right one.
        QLocale::setDefault(c.chinese ? QLocale(QLocale::Chinese, QLocale::China) : QLocale(QLocale::English));
        AddDesignerStrings(platform::ui::AppStrings(), c.chinese);
        CNewProjectDlg dialog(app->IniFile(), frame.get());
        dialog.NameEdit()->setText(QString::fromStdString(c.name));
        dialog.PathEdit()->setText(QString::fromStdString(c.path));
        testsupport::MessageBoxScript boxes;
        boxes.Answer(IdOk);
        EXPECT_FALSE(dialog.OnOK());
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.message);
    }
    // Both are shared by the whole test program, so the tests that follow need the old locale and
    // the English strings again.
    QLocale::setDefault(savedLocale);
    AddDesignerStrings(platform::ui::AppStrings(), false);
    // The name that was too long was refused in both languages before a folder was tried in the
    // base folder.
    EXPECT_TRUE(fs::is_empty(base));
}

TEST_F(NewProjectDialogTest, NewProjectMakesTheTreeAndClosingUnsavedRemovesTheFolder)
{
    folder.MakeFolder("base");
    folder.MakeFolder("settings");
    const std::string base = folder.PathOf("base") + "/";
    folder.MakeFolder("base/Neighbour");
    // Does what the accepted dialog would do for the frame: the folder is made, the project path
    // set, and the name returned with the base folder, which ends in a slash.
    frame->newProjectDialog = [base]() -> std::optional<std::pair<std::string, std::string>> {
        fs::create_directory(base + "Fresh");
        model::SetProjectPath(base + "Fresh");
        return std::make_pair(std::string("Fresh"), base);
    };
    ASSERT_TRUE(frame->OnNewProject());
    EXPECT_TRUE(model::Project().projectOpen);
    ASSERT_NE(Pane().ProjectItem(), nullptr);
    EXPECT_EQ(Pane().ProjectItem()->Caption(), "Fresh");
    EXPECT_EQ(Captions(Pane().PageFolder()).size(), 1u);
    // A new project has its own text colour in the tree, different from the (25, 30, 96) of an
    // opened one.
    EXPECT_EQ(Pane().Model().TextColor(), QColor(105, 32, 0));
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdNo);
    ASSERT_TRUE(frame->CloseProject());
    // The project was never saved, so the folder made for it goes with it, while its neighbour in
    // the same base folder stays.
    EXPECT_FALSE(fs::exists(base + "Fresh"));
    EXPECT_TRUE(fs::exists(base + "Neighbour"));
}

// How an unsaved new project is closed, and what a member of the team does between New and Close.
enum class Closing { CloseProject, CloseWindow };
// What the other member does in between. Swapped puts a different folder under the project's name;
// MovedInside leaves the project's folder but puts a foreign one in it.
enum class Exchange { None, Swapped, MovedInside };

// One run of the test: a way of closing together with one exchange. The name becomes part of the
// test's name, so it may hold letters, digits and underscores only.
struct UnsavedCloseCase {
    const char* name;
    Closing closing;
    Exchange exchange;
};

// GoogleTest finds this function by the argument's type and prints the name with a failure;
// without it the bytes of the struct would be printed.
void PrintTo(const UnsavedCloseCase& c, std::ostream* out)
{
    *out << c.name;
}

// The parameter is added through WithParamInterface because the fixture is already a test class;
// deriving from TestWithParam as well would bring in the base class Test a second time.
class UnsavedNewProjectTest : public NewProjectDialogTest, public ::testing::WithParamInterface<UnsavedCloseCase> {};

// In a team's folder its group may write (0775, no sticky bit), File > New makes "NewProj" with one
// page, and the project is closed without saving (No), by Close Project or by closing the window.
// In between, a member of the group (another user) may:
// - do nothing: the folder New Project made goes, and nothing else of the team's folder;
// - rename "NewProj" away and rename the user's own folder "Assets" to "NewProj": Assets keeps every
//   file (also drafts/plan.txt, which the member may not delete); the folder New Project made stays
//   where it was moved, and a box says that it was left and where it is now;
// - move the team's folder "Shared" into the new project's "Widget_img", which the group may write:
//   Shared keeps every file (drafts/plan.txt, which the member may not delete), and so do the
//   folders that now hold it; the empty "Resouce_img" New Project made goes.
TEST_P(UnsavedNewProjectTest, ClosingRemovesOnlyWhatNewProjectMade)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a member of the team is another user: that needs the superuser's rights";
    }
    const UnsavedCloseCase c = GetParam();
    const gid_t teamGroup = testsupport::NobodyGid();
    folder.MakeFolder("settings");
    model::CDeviceSize::get_instance().AddBrandNames("Brand");
    ::chmod(folder.Root().c_str(), 0755);
    const std::string team = folder.MakeFolder("team");
    // The folder belongs to the user and to the team's group. With the mode 0775 set next, a
    // member may rename what is in it, even entries that are not his.
    ASSERT_EQ(::chown(team.c_str(), 0, teamGroup), 0);
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
    folder.WriteFile("team/Assets/logo.png", "the user's logo");
    folder.WriteFile("team/Assets/drafts/plan.txt", "the user's plan");
    const std::string shared = folder.MakeFolder("team/Shared");
    ASSERT_EQ(::chown(shared.c_str(), 0, teamGroup), 0);
    ASSERT_TRUE(testsupport::MakeTeamFolder(shared, 0775));
    folder.WriteFile("team/Shared/drafts/plan.txt", "the team's plan");
    // Taken before the exchange, so that the folders can be compared afterwards wherever they then
    // are.
    const auto assetsBefore = testsupport::FolderSnapshot(team + "/Assets");
    const auto sharedBefore = testsupport::FolderSnapshot(shared);

    // The New Project dialog, filled in and confirmed with its OK button.
    frame->newProjectDialog = [&]() -> std::optional<std::pair<std::string, std::string>> {
        CNewProjectDlg dialog(app->IniFile(), frame.get());
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.NameEdit()->setText(QStringLiteral("NewProj"));
        dialog.PathEdit()->setText(QString::fromStdString(team + "/"));
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
        if (dialog.result() != QDialog::Accepted) {
            return std::nullopt;
        }
        return std::make_pair(dialog.m_strProjectName, dialog.m_strProjectPath);
    };
    // ChooseMenu has assertions of its own; this macro makes a failure inside it end the test too.
    ASSERT_NO_FATAL_FAILURE(ChooseMenu(QStringLiteral("File"), QStringLiteral("New\tCtrl+N")));
    ASSERT_EQ(frame->DocumentList().size(), 1u);
    const std::string made = team + "/NewProj";
    ASSERT_TRUE(fs::is_directory(made + "/Widget_img"));
    ASSERT_TRUE(fs::is_directory(made + "/Resouce_img"));

    const std::string moved = team + "/NewProj-moved";
    std::string exchanged;
    if (c.exchange == Exchange::Swapped) {
        // The renames run without the superuser's rights, since root could rename anything and the
        // folders' modes would not be tested. Within one folder a rename needs write access to
        // that folder only, so "Assets" can be moved although its contents are not the member's to
        // change.
        exchanged = testsupport::RunWithoutRootRights([&]() -> std::string {
            // The order matters: "NewProj" has to be moved away first to make its name free. The
            // second rename is not tried if the first one failed, and errno then tells of the one
            // that did.
            if (::rename(made.c_str(), moved.c_str()) != 0 || ::rename((team + "/Assets").c_str(), made.c_str()) != 0) {
                return std::string("rename: ") + std::strerror(errno);
            }
            return "";
        });
    } else if (c.exchange == Exchange::MovedInside) {
        // Moving a folder into another one needs write access to both parents and to the folder
        // itself, as its ".." changes. That is why "Widget_img" is given to the team here and
        // "Shared" was above.
        const std::string widgets = made + "/Widget_img";
        ASSERT_EQ(::chown(widgets.c_str(), 0, teamGroup), 0);
        ASSERT_TRUE(testsupport::MakeTeamFolder(widgets, 0775));
        exchanged = testsupport::RunWithoutRootRights([&]() -> std::string {
            return ::rename(shared.c_str(), (widgets + "/Shared").c_str()) == 0
                       ? ""
                       : std::string("rename: ") + std::strerror(errno);
        });
    }
    ASSERT_EQ(exchanged, "");

    testsupport::MessageBoxScript boxes;
    // The first answer is for the save question. The second is needed after a swap alone, where a
    // box tells that the folder was left.
    boxes.Answer(platform::ui::IdNo);
    if (c.exchange == Exchange::Swapped) {
        boxes.Answer(IdOk);
    }
    if (c.closing == Closing::CloseProject) {
        ASSERT_NO_FATAL_FAILURE(ChooseMenu(QStringLiteral("File"), QStringLiteral("Close Project")));
        EXPECT_TRUE(frame->DocumentList().empty());
    } else {
        ASSERT_NE(frame->windowHandle(), nullptr);
        // Closing the native window is the way a click on the window's close button takes, so the
        // question comes from the frame's own close handling.
        frame->windowHandle()->close();
        QApplication::processEvents();
        EXPECT_FALSE(frame->isVisible());
    }

    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), c.exchange == Exchange::Swapped ? 2u : 1u);
    // The two ways of closing ask with different texts, but what becomes of the folder must be the
    // same for both.
    EXPECT_EQ(calls[0].text, platform::ui::AppStrings().Get(c.closing == Closing::CloseProject ? IdsCloseProjectQuestion
                                                                                               : IdsQuitQuestion));
    switch (c.exchange) {
        case Exchange::None:
            EXPECT_EQ(testsupport::SortedNames(team), (std::vector<std::string>{"Assets", "Shared"}));
            EXPECT_EQ(testsupport::FolderSnapshot(team + "/Assets"), assetsBefore);
            EXPECT_EQ(testsupport::FolderSnapshot(shared), sharedBefore);
            break;
        case Exchange::Swapped: {
            EXPECT_EQ(testsupport::SortedNames(team), (std::vector<std::string>{"NewProj", "NewProj-moved", "Shared"}));
            // The folder that has the project's name now is the user's "Assets". It has to be told
            // apart from the one New Project made by more than its path, and it keeps every file.
            EXPECT_EQ(testsupport::FolderSnapshot(made), assetsBefore);
            // The folder really made for the project is left where it was moved, with its two
            // picture folders still empty.
            EXPECT_EQ(testsupport::FolderSnapshot(moved),
                      (std::map<std::string, std::string>{{"Resouce_img", "folder"}, {"Widget_img", "folder"}}));
            EXPECT_EQ(testsupport::FolderSnapshot(shared), sharedBefore);
            // The box names both places: the path at which the folder was made, and the path where
            // it is now, with links resolved as fs::canonical gives it.
            EXPECT_EQ(calls[1].text,
                      "The new project was closed without saving, but the folder made for it was not removed:\r\n" +
                          made +
                          "\r\nis no longer that folder (it was moved or replaced since it was made), and nothing "
                          "there was touched.\r\nThe folder made for the project is now:\r\n" +
                          fs::canonical(moved).string());
            EXPECT_EQ(calls[1].flags, platform::ui::MbOk | platform::ui::MbIconExclamation);
            break;
        }
        case Exchange::MovedInside:
            EXPECT_EQ(testsupport::SortedNames(team), (std::vector<std::string>{"Assets", "NewProj"}));
            // "Resouce_img" was empty and is gone. "Widget_img" holds the team's folder, so it
            // stays, and with it the project's folder above it: a folder is removed only when
            // nothing foreign is in it.
            EXPECT_EQ(testsupport::SortedNames(made), std::vector<std::string>{"Widget_img"});
            EXPECT_EQ(testsupport::SortedNames(made + "/Widget_img"), std::vector<std::string>{"Shared"});
            EXPECT_EQ(testsupport::FolderSnapshot(made + "/Widget_img/Shared"), sharedBefore);
            EXPECT_EQ(testsupport::FolderSnapshot(team + "/Assets"), assetsBefore);
            break;
    }
}

// The three exchanges are run with both ways of closing, six runs in all, and each run carries its
// case's name so that a failure can be run again alone.
INSTANTIATE_TEST_SUITE_P(
    Exchanges, UnsavedNewProjectTest,
    ::testing::Values(UnsavedCloseCase{"CloseProject_NothingExchanged", Closing::CloseProject, Exchange::None},
                      UnsavedCloseCase{"CloseProject_FolderSwapped", Closing::CloseProject, Exchange::Swapped},
                      UnsavedCloseCase{"CloseProject_FolderMovedInside", Closing::CloseProject, Exchange::MovedInside},
                      UnsavedCloseCase{"CloseWindow_NothingExchanged", Closing::CloseWindow, Exchange::None},
                      UnsavedCloseCase{"CloseWindow_FolderSwapped", Closing::CloseWindow, Exchange::Swapped},
                      UnsavedCloseCase{"CloseWindow_FolderMovedInside", Closing::CloseWindow, Exchange::MovedInside}),
    [](const ::testing::TestParamInfo<UnsavedCloseCase>& info) { return std::string(info.param.name); });

TEST_F(PanesTest, NewFormDialogRefusesEmptyAndTakenNames)
{
    ASSERT_TRUE(Open(MixedProject()));
    // The argument is the name the dialog proposes. It comes back into the field after a name that
    // is taken.
    CNewPage dialog("Form9", frame.get());
    testsupport::MessageBoxScript boxes;
    // One answer for each of the two refusals; the accepted name at the end must bring no further
    // box.
    boxes.Answer({IdOk, IdOk});
    dialog.NameEdit()->setText(QString());
    EXPECT_FALSE(dialog.OnOK());
    // The name of a sub-page is taken for a page as well: pages and sub-pages share one set of
    // names.
    dialog.NameEdit()->setText(QStringLiteral("Sub7"));
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("Form9"));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, "Project name cannot be empty!");
    EXPECT_EQ(boxes.Calls()[0].caption, "Prompt");
    EXPECT_EQ(boxes.Calls()[1].text, "Can not repeat the document name!!");
    dialog.NameEdit()->setText(QStringLiteral("Fresh"));
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(dialog.m_name, "Fresh");
}

}  // namespace
}  // namespace pages::designer::testing
