// The project manager's start-up makes and loads the two library trees; shutdown frees them.

#include "workbench/config/tests/LibraryTreeTestFixture.h"

#include "workbench/config/CTreeMgr.h"

using namespace libtreetest;

namespace {

// Adds the files that Init reads at start-up, with the contents of the device and symbol trees
// chosen by each test.
class LibraryStartupTest : public LibraryTreeTest {
protected:
    void WriteOtherLibraries(const std::string& devLib, const std::string& symLib)
    {
        folder.WriteFile("QuarvDB/DevLib.txt", devLib);
        folder.WriteFile("QuarvDB/SymLibTree.txt", symLib);
        // An IR library with an empty root loads without a message box, so a box seen in these
        // tests comes from one of the two trees.
        folder.WriteFile("QuarvDB/IRLib.txt", "<IR/>");
    }
};

TEST_F(LibraryStartupTest, InitLoadsBothLibrariesAndShutdownFreesThem)
{
    // H2 stands before H1 in the file on purpose, so that the outline below shows the sorting.
    WriteOtherLibraries(TreeFile("<Record ID=\"1\" ParentID=\"0\" Name=\"Hosts\"/>"
                                 "<Record ID=\"2\" ParentID=\"1\" Name=\"H2\" TypeID=\"1\" ModueID=\"2\"/>"
                                 "<Record ID=\"3\" ParentID=\"1\" Name=\"H1\" TypeID=\"1\" ModueID=\"1\"/>"),
                        TreeFile("<Record ID=\"1\" ParentID=\"0\" Name=\"Logic\"/>"
                                 "<Record ID=\"2\" ParentID=\"0\" Name=\"Timers\"/>"
                                 "<Record ID=\"3\" ParentID=\"2\" Name=\"Delay\" TypeID=\"3\" ModueID=\"40\"/>"));
    ASSERT_TRUE(g_pProMgr->Init());
    EXPECT_TRUE(boxes.Calls().empty());
    ASSERT_NE(g_pDevLibTreeMgr, nullptr);
    ASSERT_NE(g_pSymLibTreeMgr, nullptr);
    EXPECT_EQ(&g_pDevLibTreeMgr->TreeView(), &Form().DevLibTree);
    EXPECT_EQ(&g_pSymLibTreeMgr->TreeView(), &Form().SymLibTree);
    EXPECT_EQ(Outline(Form().DevLibTree.Items), "Hosts[H1,H2]");
    EXPECT_EQ(PageCaptions(Form().DevLibPageControl), (Strings{"Hosts"}));
    EXPECT_EQ(Outline(Form().SymLibTree.Items), "Logic,Timers[Delay]");
    // "Logic" has no items but still gets a page, which makes "Timers" page 1.
    ASSERT_EQ(Form().SymLibPageControl.PageCount(), 2);
    EXPECT_EQ(ButtonCaptions(*Form().SymLibPageControl.Pages()[1]), (Strings{"Delay"}));

    g_pProMgr->Shutdown();
    EXPECT_EQ(g_pDevLibTreeMgr, nullptr);
    EXPECT_EQ(g_pSymLibTreeMgr, nullptr);
    EXPECT_EQ(Form().DevLibPageControl.PageCount(), 0);
    EXPECT_EQ(Form().SymLibPageControl.PageCount(), 0);
    // The nodes belong to the tree view and outlive the manager: Hosts, H1 and H2 are still there,
    // but their records are gone.
    EXPECT_EQ(Form().DevLibTree.Items.Count(), 3);
    EXPECT_FALSE(FindNode(Form().DevLibTree.Items, "H1")->HasData());
}

TEST_F(LibraryStartupTest, ABrokenLibraryIsReportedAndStartUpGoesOn)
{
    // The symbol tree breaks off inside a tag, while the device tree is well formed and must still
    // load.
    WriteOtherLibraries(TreeFile("<Record ID=\"1\" ParentID=\"0\" Name=\"Hosts\"/>"), "<tree><Record");
    boxes.Answer(platform::ui::IdOk);
    // Only a missing file makes the result false.
    EXPECT_TRUE(g_pProMgr->Init());
    // One box proves that the device tree and the IR library loaded without complaint.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Tree File is Error");
    // A failed load leaves the manager in place with an empty tree, so code that uses the pointer
    // after start-up still finds an object.
    ASSERT_NE(g_pSymLibTreeMgr, nullptr);
    EXPECT_EQ(Form().SymLibTree.Items.Count(), 0);
    EXPECT_EQ(Form().SymLibPageControl.PageCount(), 0);
    EXPECT_EQ(Outline(Form().DevLibTree.Items), "Hosts");
    EXPECT_NE(g_pProMgr->IRLibrary(), nullptr);
}

}  // namespace
