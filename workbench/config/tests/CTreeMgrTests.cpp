// Building the library trees and palettes from their record files, the drag start from the tree,
// clearing and the failures of a load.

#include "workbench/config/tests/LibraryTreeTestFixture.h"

#include "workbench/config/CTreeMgr.h"
#include "workbench/config/LibraryNodeData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace libtreetest;
using platform::ui::TreeNode;

namespace {

// Three pages; the first page's items (and their children) come out sorted, the second keeps file
// order; "Before its parent" precedes its parent and "No parent" names no record, so neither is
// shown; "Zeta variant ..." and "TV" have parents that are no page, so they get no button.
const char* const kSmallLibrary =
    "<Record ID=\"1\" ParentID=\"0\" Name=\"Hosts\" TypeID=\"0\" ImageID=\"2\" SelectedImageID=\"3\"/>\r\n"
    "<Record ID=\"2\" ParentID=\"0\" Name=\"Network\"/>\r\n"
    "<Record ID=\"3\" ParentID=\"0\" Name=\"IR Devices\"/>\r\n"
    "<Record ID=\"10\" ParentID=\"1\" Name=\"Zeta host\" TypeID=\"1\" ModueID=\"7\" Hint=\"Big host\" ImageID=\"14\" "
    "SelectedImageID=\"15\"/>\r\n"
    "<Record ID=\"11\" ParentID=\"1\" Name=\"alpha host\" TypeID=\"1\" ModueID=\"2\" Hint=\"Small host\" "
    "ImageID=\"5\"/>\r\n"
    "<Record ID=\"12\" ParentID=\"10\" Name=\"Zeta variant B\" TypeID=\"1\" ModueID=\"9\"/>\r\n"
    "<Record ID=\"13\" ParentID=\"10\" Name=\"Zeta variant a\" TypeID=\"1\" ModueID=\"8\"/>\r\n"
    "<Record ID=\"20\" ParentID=\"2\" Name=\"Touch panel\" TypeID=\"2\" ModueID=\"3\" Hint=\"Panel\" "
    "ImageID=\"5\"/>\r\n"
    "<Record ID=\"21\" ParentID=\"2\" Name=\"Keypad\" TypeID=\"2\" ModueID=\"4\" ImageID=\" 6x\"/>\r\n"
    "<Record ID=\"31\" ParentID=\"30\" Name=\"Before its parent\" TypeID=\"5\"/>\r\n"
    "<Record ID=\"30\" ParentID=\"3\" Name=\"Remote group\"/>\r\n"
    "<Record ID=\"32\" ParentID=\"99\" Name=\"No parent\" TypeID=\"5\"/>\r\n"
    "<Record ID=\"33\" ParentID=\"30\" Name=\"TV\" TypeID=\"5\" ModueID=\"12\"/>\r\n";

// `length` records, each the only child of the one before.
std::string Chain(int length)
{
    // The first record is written outside the loop because its parent is 0, the top level.
    // Chain(3) gives 1000 under 0, 1001 under 1000 and 1002 under 1001; a length below 2 still
    // gives one record.
    std::string records = "<Record ID=\"1000\" ParentID=\"0\"/>";
    for (int i = 1; i < length; ++i) {
        records += "<Record ID=\"" + std::to_string(1000 + i) + "\" ParentID=\"" + std::to_string(999 + i) + "\"/>";
    }
    return records;
}

// Owns the manager under test, so that a test can load, clear and destroy it at the moment it
// needs to. The tree and palette belong to the base fixture and stay the same across several loads
// in one test.
class CTreeMgrTest : public LibraryTreeTest {
protected:
    // Loads the records into the device library tree and palette with a manager of its own.
    CTreeMgr_T& Load(const std::string& records)
    {
        // The new manager is made before the assignment destroys the previous one. Destroying a
        // manager leaves its nodes in the tree, so a test that loads twice has to call Clear in
        // between.
        m_manager = std::make_unique<CTreeMgr_T>(Tree());
        m_manager->LoadFromFile(WriteLibrary(records), Palette());
        return *m_manager;
    }

    void TearDown() override
    {
        // The manager works on the fixture's tree and palette, so it has to go before the base
        // class takes its own state down.
        m_manager.reset();
        LibraryTreeTest::TearDown();
    }

    std::unique_ptr<CTreeMgr_T> m_manager;
};

TEST_F(CTreeMgrTest, SmallLibraryBuildsItsPagesAndTree)
{
    WritePicture(5, 32, 24);
    CTreeMgr_T& manager = Load(kSmallLibrary);
    EXPECT_TRUE(boxes.Calls().empty());

    // Sorting ignores case: by character code "Zeta host" would come before "alpha host", and
    // "Zeta variant B" before "Zeta variant a". "Touch panel" stays ahead of "Keypad" because only
    // the first page is sorted.
    EXPECT_EQ(Outline(Tree().Items),
              "Hosts[alpha host,Zeta host[Zeta variant a,Zeta variant B]],"
              "Network[Touch panel,Keypad],IR Devices[Remote group[TV]]");

    // One page per top-level record, in file order, listed by the manager and the palette.
    EXPECT_EQ(PageCaptions(Palette()), (Strings{"Hosts", "Network", "IR Devices"}));
    // Stops the test here when the count is wrong, since the loop below indexes three pages.
    ASSERT_EQ(manager.Pages().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The palette lists the very page objects that the manager holds, not copies, which is why
        // the pages vanish from the palette when the manager goes.
        EXPECT_EQ(manager.Pages()[static_cast<std::size_t>(i)].get(), Palette().Pages()[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Palette().Pages()[static_cast<std::size_t>(i)]->ImageIndex, 0);
        EXPECT_TRUE(Palette().Pages()[static_cast<std::size_t>(i)]->Box.SingleBorder);
    }
    EXPECT_EQ(Palette().ActivePageIndex(), 0);
    // Buttons in file order on the page their ParentID names.
    EXPECT_EQ(ButtonCaptions(*Palette().Pages()[0]), (Strings{"Zeta host", "alpha host"}));
    EXPECT_EQ(ButtonCaptions(*Palette().Pages()[1]), (Strings{"Touch panel", "Keypad"}));
    // "TV" names record 30 as its parent, which is a node in the tree but no page, so only "Remote
    // group" has a button here.
    EXPECT_EQ(ButtonCaptions(*Palette().Pages()[2]), (Strings{"Remote group"}));

    // Item data and images of the nodes.
    TreeNode* alpha = FindNode(Tree().Items, "alpha host");
    ASSERT_NE(alpha, nullptr);
    const _TREENODEDATA* record = alpha->DataAs<_TREENODEDATA>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->TypeID, 1);
    EXPECT_EQ(record->ModueID, 2);
    EXPECT_EQ(record->Hint, "Small host");
    EXPECT_EQ(alpha->ImageIndex(), 5);
    // The record of "alpha host" has no SelectedImageID, and a missing number reads as 0.
    EXPECT_EQ(alpha->SelectedIndex(), 0);
    TreeNode* hosts = Tree().Items.First();
    EXPECT_EQ(hosts->ImageIndex(), 2);
    EXPECT_EQ(hosts->SelectedIndex(), 3);
    // Page nodes carry a record too; its TypeID of 0 is what keeps them from being dragged out of
    // the tree.
    ASSERT_NE(hosts->DataAs<_TREENODEDATA>(), nullptr);
    EXPECT_EQ(hosts->DataAs<_TREENODEDATA>()->TypeID, 0);

    // The buttons stand for their nodes and were laid out in 65-pixel cells.
    const TPaletteButton& zeta = *Palette().Pages()[0]->Box.Buttons[0];
    const TPaletteButton& alphaButton = *Palette().Pages()[0]->Box.Buttons[1];
    EXPECT_EQ(zeta.Node, FindNode(Tree().Items, "Zeta host"));
    EXPECT_EQ(alphaButton.Node, alpha);
    EXPECT_EQ(alphaButton.Hint, "Small host");
    // Cells are 65 pixels apart and start at 1: the first button takes 1 to 64, one pixel stays
    // free, and the second starts at 1 + 65 = 66.
    EXPECT_EQ(zeta.Left, 1);
    EXPECT_EQ(alphaButton.Left, 66);
    EXPECT_EQ(alphaButton.Top, 1);
    EXPECT_EQ(alphaButton.Width, 64);
    EXPECT_EQ(alphaButton.Height, 64);
    EXPECT_EQ(alphaButton.TransparentColor, 0x646464u);
    EXPECT_EQ(Palette().Width, 205);
}

TEST_F(CTreeMgrTest, OnlyImage14ShowsTheCaptionAndMissingPicturesLeaveTheButtonEmpty)
{
    // Only picture 5 is written, so the buttons with images 14 and 6 cover the case of a missing
    // file.
    WritePicture(5, 32, 24);
    Load(kSmallLibrary);
    const TPaletteButton& zeta = *Palette().Pages()[0]->Box.Buttons[0];    // ImageID 14
    const TPaletteButton& alpha = *Palette().Pages()[0]->Box.Buttons[1];   // ImageID 5
    const TPaletteButton& panel = *Palette().Pages()[1]->Box.Buttons[0];   // ImageID 5
    const TPaletteButton& keypad = *Palette().Pages()[1]->Box.Buttons[1];  // ImageID " 6x": 6
    EXPECT_EQ(zeta.CaptionLeft, 0);
    EXPECT_EQ(zeta.CaptionTop, 17);
    // A caption at 200, 200 lies outside the 64 by 64 button and is therefore not seen; this is
    // how a button hides its caption.
    for (const TPaletteButton* button : {&alpha, &panel, &keypad}) {
        EXPECT_EQ(button->CaptionLeft, 200) << button->Caption;
        EXPECT_EQ(button->CaptionTop, 200) << button->Caption;
    }
    // Pictures come from "Image/<n>.bmp" in the program's folder, the number read as an integer.
    EXPECT_EQ(alpha.PicturePath, folder.PathOf("Image/5.bmp"));
    ASSERT_NE(alpha.Picture, nullptr);
    EXPECT_EQ(alpha.Picture->size(), QSize(32, 24));
    // The pointers are compared, not the pixels: two buttons with the same image number share one
    // loaded picture.
    EXPECT_EQ(panel.Picture, alpha.Picture);  // one picture, loaded once
    // The path is built from the number 6 that was read, not from the attribute's text " 6x". It
    // is set even though no such file exists.
    EXPECT_EQ(keypad.PicturePath, folder.PathOf("Image/6.bmp"));
    EXPECT_EQ(zeta.PicturePath, folder.PathOf("Image/14.bmp"));
    EXPECT_EQ(zeta.Picture, nullptr);
    EXPECT_EQ(keypad.Picture, nullptr);
}

TEST_F(CTreeMgrTest, NestedVisitsUnderTheSameParentIDMoveTheOuterVisitOn)
{
    // The visit of a record's children saves its position under the decimal parent ID; a nested
    // visit saving under the same name makes the outer one go on after what the nested one saw.
    const std::string sixPages =
        "<Record ID=\"1\" ParentID=\"0\" Name=\"P1\"/>"
        "<Record ID=\"2\" ParentID=\"0\" Name=\"P2\"/>"
        "<Record ID=\"3\" ParentID=\"0\" Name=\"P3\"/>"
        "<Record ID=\"4\" ParentID=\"0\" Name=\"P4\"/>"
        "<Record ID=\"5\" ParentID=\"0\" Name=\"P5\"/>"
        "<Record ID=\"6\" ParentID=\"0\" Name=\"P6\"/>";
    // In the third case P1 and "b" both have ID 1. The visit below P1 finds "a", below it "b", and
    // the visit below "b" takes "c"; the outer visit then goes on after "c", so "c" appears once.
    // In the fourth case "A" has no ID, which reads as 0, so its own children are the later
    // records with ParentID 0, and "B" ends up below it.
    const struct {
        const char* name;
        std::string records;
        // Tree and buttons follow different rules, so each case states both. In the second case
        // "b" comes before record 2 and is left out of the tree, while "d" comes after it and is
        // shown. Neither gets a button, because record 2 lies under 7 and is no page.
        std::string outline;
        std::vector<Strings> buttons;  // per page
    } cases[] = {
        {"record 41 takes the later records of parent 6; parent 42 goes to page 5",
         sixPages + "<Record ID=\"42\" ParentID=\"6\" Name=\"Forty-two\"/>"
                    "<Record ID=\"60\" ParentID=\"42\" Name=\"Z\"/>"
                    "<Record ID=\"41\" ParentID=\"6\" Name=\"Group\"/>"
                    "<Record ID=\"50\" ParentID=\"6\" Name=\"X\"/>"
                    "<Record ID=\"51\" ParentID=\"6\" Name=\"Y\"/>",
         "P1,P2,P3,P4,P5,P6[Forty-two[Z],Group[X,Y]]",
         {{}, {}, {}, {}, {}, {"Forty-two", "Z", "Group", "X", "Y"}}},
        {"a button goes only to a page made before it",
         "<Record ID=\"1\" ParentID=\"0\" Name=\"P1\"/>"
         "<Record ID=\"7\" ParentID=\"1\" Name=\"a\"/>"
         "<Record ID=\"8\" ParentID=\"2\" Name=\"b\"/>"
         "<Record ID=\"2\" ParentID=\"7\" Name=\"c\"/>"
         "<Record ID=\"9\" ParentID=\"2\" Name=\"d\"/>",
         "P1[a[c[d]]]",
         {{"a"}}},
        {"a record that reuses its ancestor's ID",
         "<Record ID=\"1\" ParentID=\"0\" Name=\"P1\"/>"
         "<Record ID=\"2\" ParentID=\"1\" Name=\"a\"/>"
         "<Record ID=\"1\" ParentID=\"2\" Name=\"b\"/>"
         "<Record ID=\"3\" ParentID=\"1\" Name=\"c\"/>",
         "P1[a[b[c]]]",
         {{"a", "c"}}},
        {"top-level records without an ID",
         "<Record ParentID=\"0\" Name=\"A\"/>"
         "<Record ParentID=\"0\" Name=\"B\"/>",
         "A[B]",
         {{}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.records);
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(Outline(Tree().Items), c.outline);
        // Pages are counted by ParentID 0, not by place in the tree: the records without an ID
        // make the outline A[B] and still two pages.
        ASSERT_EQ(static_cast<std::size_t>(Palette().PageCount()), c.buttons.size());
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            EXPECT_EQ(ButtonCaptions(*Palette().Pages()[i]), c.buttons[i]) << "page " << i;
        }
        // Empties the tree for the next case, as the nodes would otherwise survive the change of
        // manager in Load.
        m_manager->Clear();
    }
}

TEST_F(CTreeMgrTest, UnreadableFilesShowTheirMessageAndLeaveTreeAndPaletteEmpty)
{
    // One page and kMaxRecords children make one record more than the bound, in a tree only two
    // levels deep, so depth plays no part in the refusal.
    std::string manyRecords = "<Record ID=\"1\" ParentID=\"0\" Name=\"P\"/>";
    for (int i = 0; i < CTreeMgr_T::kMaxRecords; ++i) {
        manyRecords += "<Record ID=\"2\" ParentID=\"1\" Name=\"x\"/>";
    }
    const std::string deepChain = Chain(CTreeMgr_T::kMaxDepth + 1);
    // Two records of every ID under both of the previous ID: the tree doubles at every level.
    std::string doubling;
    // The 28 records would grow into 2 + 4 + ... + 16384 = 32766 nodes over 14 levels, so a bound
    // on the records alone would not stop a small file from filling the tree.
    for (int i = 1; i <= 14; ++i) {
        const std::string record =
            "<Record ID=\"" + std::to_string(i) + "\" ParentID=\"" + std::to_string(i - 1) + "\"/>";
        doubling += record + record;
    }
    // The missing file has to stay the first case: all cases use one path, and every later case
    // writes a file there.
    const struct {
        const char* name;
        std::optional<std::string> content;  // none: no file
    } cases[] = {
        {"missing file", std::nullopt},
        {"empty file", std::string()},
        {"not XML", std::string("Record ID=1")},
        {"cut short", std::string("<tree><Record ID=\"1\" ParentID=\"0\" Name=\"P\"/>")},
        {"another root", std::string("<IR><Record ID=\"1\" ParentID=\"0\" Name=\"P\"/></IR>")},
        {"too many records", TreeFile(manyRecords)},
        {"too deep", TreeFile(deepChain)},
        {"too many nodes", TreeFile(doubling)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.PathOf("QuarvDB/Broken.txt");
        if (c.content) {
            folder.WriteFile("QuarvDB/Broken.txt", *c.content);
        }
        // Each case has its own script, so the call count starts from zero and exactly one box is
        // expected per load.
        testsupport::MessageBoxScript script;
        script.Answer(platform::ui::IdOk);
        CTreeMgr_T manager(Tree());
        manager.LoadFromFile(path, Palette());
        ASSERT_EQ(script.Calls().size(), 1u);
        EXPECT_EQ(script.Calls()[0].text, "Tree File is Error");
        EXPECT_EQ(script.Calls()[0].caption, "error");
        EXPECT_EQ(script.Calls()[0].flags, platform::ui::MbOk | platform::ui::MbIconError);
        // Nothing of a refused file is kept, not even the complete record that the "cut short"
        // case holds before its end.
        EXPECT_EQ(Tree().Items.Count(), 0);
        EXPECT_EQ(Palette().PageCount(), 0);
        EXPECT_TRUE(manager.Pages().empty());
    }
}

// ReadFromFile leaves the telling to its caller: the same kind of content that makes LoadFromFile
// show a box only comes back as a result here. Content that is no tree file at all is WrongType,
// while a tree file that breaks a bound is Broken.
TEST_F(CTreeMgrTest, ReaderReturnsWhatFailedAndTellsNobody)
{
    using Kind = TReadResult::TKind;
    // The good file stands last because its nodes outlive its manager; a failing case after it
    // would not start from an empty tree.
    const struct {
        const char* name;
        std::string content;
        Kind kind;
    } cases[] = {
        {"not XML", "Record ID=1", Kind::WrongType},
        {"another root", "<IR><Record ID=\"1\" ParentID=\"0\" Name=\"P\"/></IR>", Kind::WrongType},
        {"too deep", TreeFile(Chain(CTreeMgr_T::kMaxDepth + 1)), Kind::Broken},
        {"good", TreeFile(kSmallLibrary), Kind::Read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.WriteFile("QuarvDB/Read.txt", c.content);
        testsupport::MessageBoxScript script;  // any box fails the test
        CTreeMgr_T manager(Tree());
        const TReadResult read = manager.ReadFromFile(path, Palette());
        EXPECT_EQ(read.Kind, c.kind);
        // The path is part of the result on success as well as on failure.
        EXPECT_EQ(read.File, path);
        // A detail text is there exactly when the read failed.
        EXPECT_EQ(read.Detail.empty(), c.kind == Kind::Read);
        EXPECT_EQ(Tree().Items.Count() > 0, c.kind == Kind::Read);
        EXPECT_TRUE(script.Calls().empty());
    }
}

TEST_F(CTreeMgrTest, ATreeWithinTheBoundsLoads)
{
    // The other side of the depth bound: the tests above show that kMaxDepth + 1 levels are
    // refused.
    Load(Chain(CTreeMgr_T::kMaxDepth - 1));
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(Tree().Items.Count(), CTreeMgr_T::kMaxDepth - 1);
    // Levels count from 0, so the last node of a chain of n records is on level n - 1; here n is
    // kMaxDepth - 1.
    EXPECT_EQ(Tree().Items.NodeAt(Tree().Items.Count() - 1)->Level(), CTreeMgr_T::kMaxDepth - 2);
}

TEST_F(CTreeMgrTest, OnlyALeftPressOnTheSelectedDraggableNodeStartsADrag)
{
    Load(kSmallLibrary);
    TreeNode* alpha = FindNode(Tree().Items, "alpha host");
    TreeNode* hosts = FindNode(Tree().Items, "Hosts");  // TypeID 0
    TreeNode* underMouse = nullptr;
    std::vector<int> drags;
    // The function holds underMouse by reference, so each case below sets what lies at 10, 20
    // without installing it again. At any other position it reports no node, which also checks
    // that the manager passes the coordinates on.
    Tree().SetNodeAtFunction([&underMouse](int x, int y) { return x == 10 && y == 20 ? underMouse : nullptr; });
    // Records the threshold of each drag instead of starting one, so the list shows both whether
    // and how a drag began.
    Tree().SetDragStarter([&drags](int threshold) { drags.push_back(threshold); });

    const struct {
        const char* name;
        TreeNode* selected;
        TreeNode* under;
        TMouseButton button;
        bool drags;
    } cases[] = {
        {"left on the selected item", alpha, alpha, TMouseButton::Left, true},
        {"right button", alpha, alpha, TMouseButton::Right, false},
        {"middle button", alpha, alpha, TMouseButton::Middle, false},
        {"another node than the selected one", hosts, alpha, TMouseButton::Left, false},
        {"nothing selected", nullptr, alpha, TMouseButton::Left, false},
        {"an item that makes nothing (TypeID 0)", hosts, hosts, TMouseButton::Left, false},
        {"no node under the mouse", alpha, nullptr, TMouseButton::Left, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drags.clear();
        // The selection is made before the press, since a press on a node not yet selected must
        // not start a drag.
        Tree().Select(c.selected);
        underMouse = c.under;
        m_manager->TreeMouseDown(Tree(), c.button, 0, 10, 20);
        // A drag is expected once and with threshold 0, so it begins without the mouse having to
        // move first.
        EXPECT_EQ(drags, c.drags ? std::vector<int>{0} : std::vector<int>{});
    }
    // Palette buttons drag at once, whatever their item makes.
    for (const TPalettePage* page : Palette().Pages()) {
        // The buttons start their drags themselves and do not pass through TreeMouseDown, so its
        // TypeID check does not reach them: "Remote group", with no TypeID, is draggable here.
        for (const auto& button : page->Box.Buttons) {
            EXPECT_TRUE(button->DragAutomatic) << button->Caption;
        }
    }
}

TEST_F(CTreeMgrTest, ClearEmptiesTreeAndPaletteForAReload)
{
    CTreeMgr_T& manager = Load(kSmallLibrary);
    const std::string outline = Outline(Tree().Items);
    // A selected node checks that Clear also drops the selection, which would otherwise point to a
    // removed node.
    Tree().Select(FindNode(Tree().Items, "Keypad"));
    manager.Clear();
    EXPECT_EQ(Tree().Items.Count(), 0);
    EXPECT_EQ(Tree().Selected(), nullptr);
    EXPECT_EQ(Palette().PageCount(), 0);
    // With no pages left the active index is -1, not 0.
    EXPECT_EQ(Palette().ActivePageIndex(), -1);
    EXPECT_TRUE(manager.Pages().empty());

    // The same manager loads the same file again, so anything left over from the first load would
    // show as extra nodes or pages.
    manager.LoadFromFile(folder.PathOf("QuarvDB/DevLib.txt"), Palette());
    EXPECT_EQ(Outline(Tree().Items), outline);
    EXPECT_EQ(PageCaptions(Palette()), (Strings{"Hosts", "Network", "IR Devices"}));
}

TEST_F(CTreeMgrTest, DestroyingTheManagerLeavesTheNodesWithoutTheirData)
{
    Load(kSmallLibrary);
    // Counted before the manager goes, to show that no node disappears with it.
    const int nodes = Tree().Items.Count();
    m_manager.reset();
    EXPECT_EQ(Tree().Items.Count(), nodes);
    for (int i = 0; i < nodes; ++i) {
        // The manager owns the records that the nodes point to, so it has to detach them; a node
        // that kept its data would point to freed memory.
        EXPECT_FALSE(Tree().Items.NodeAt(i)->HasData()) << Tree().Items.NodeAt(i)->Caption();
    }
    EXPECT_EQ(Palette().PageCount(), 0);
}

TEST_F(CTreeMgrTest, PaletteButtonsShowTheirHintInTheStatusBar)
{
    Load(kSmallLibrary);
    const TPaletteButton& alpha = *Palette().Pages()[0]->Box.Buttons[1];
    // A different text beforehand makes sure that the hint seen below was written by the mouse
    // move.
    Form().StatusBar.Panels[0] = "something else";
    // The button comes from the device palette although the handler is named after the symbol
    // library; it works from the button it is given.
    Form().SymLibMouseMove(alpha);
    EXPECT_EQ(Form().StatusBar.Panels[0], "Small host");
    EXPECT_EQ(Form().StatusBar.Panels[1], "");
}

}  // namespace
