// Reading a page element into a page document.

#include "pages/designer/tests/DesignerFixture.h"

namespace pages::designer::testing {
namespace {

// Checks what a page document holds once it has been loaded from project XML: which control
// elements turn into widgets, in what order, and how they link back to their page and view. The
// tests open one shared two-page project through the fixture and read the result from the
// documents and views. The parsed XML tree stays alive in the fixture, so a page's element can be
// compared by address.
class DocumentTest : public DesignerTest {};

// Both pages have equal sizes, style values and control places. The first lists Style and
// Appearance ahead of its controls, the second behind them. Names, IDs and HomePage differ, so the
// comparison of the two pages leaves these out.
constexpr const char* KindsProject =
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
    "<Project Name=\"Kinds\" Version=\"1\" StartForm=\"Before\" DeviceIndex=\"0\">\r\n"
    "    <Object Name=\"Before\" Type=\"DFCForm\" ID=\"1\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">\r\n"
    "        <Style Visible=\"True\" Enable=\"True\" BackColor=\"#102030\" BkImage=\"\"/>\r\n"
    "        <Appearance Grid=\"True\" Border=\"False\" HomePage=\"True\"/>\r\n"
    "        <Control Name=\"Caption\" Type=\"DFCLabel\" ID=\"2\" X=\"10\" Y=\"10\" Width=\"100\" Height=\"50\"/>\r\n"
    "        <Control Name=\"Old\" Type=\"DFCStatic\" ID=\"3\" X=\"10\" Y=\"100\" Width=\"100\" Height=\"50\"/>\r\n"
    "        <Control Name=\"Bar\" Type=\"DFCProgress\" ID=\"4\" X=\"10\" Y=\"200\" Width=\"100\" Height=\"50\"/>\r\n"
    "    </Object>\r\n"
    "    <Object Name=\"After\" Type=\"DFCForm\" ID=\"5\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">\r\n"
    "        <Control Name=\"Caption\" Type=\"DFCLabel\" ID=\"6\" X=\"10\" Y=\"10\" Width=\"100\" Height=\"50\"/>\r\n"
    "        <Control Name=\"Old\" Type=\"DFCStatic\" ID=\"7\" X=\"10\" Y=\"100\" Width=\"100\" Height=\"50\"/>\r\n"
    "        <Control Name=\"Bar\" Type=\"DFCProgress\" ID=\"8\" X=\"10\" Y=\"200\" Width=\"100\" Height=\"50\"/>\r\n"
    "        <Style Visible=\"True\" Enable=\"True\" BackColor=\"#102030\" BkImage=\"\"/>\r\n"
    "        <Appearance Grid=\"True\" Border=\"False\" HomePage=\"False\"/>\r\n"
    "    </Object>\r\n"
    "</Project>\r\n";

TEST_F(DocumentTest, ALabelElementBecomesAButtonAndAStaticOneIsPassedOver)
{
    OpenFixture(KindsProject);
    ASSERT_EQ(frame->DocumentList().size(), 2u);
    for (size_t page = 0; page < 2; ++page) {
        CPaldrinView* view = View(page);
        // Three is the page itself at index 0, the label and the progress bar. The DFCStatic
        // element leaves no gap, so the bar is at index 2.
        ASSERT_EQ(view->ControlCount(), 3) << page;
        EXPECT_EQ(Control(1, page).GetType(), "DFCButton");
        EXPECT_EQ(Control(1, page).GetName(), "Caption");
        EXPECT_EQ(Control(2, page).GetType(), "DFCProgress");
        EXPECT_EQ(Control(1, page).GetForm(), &Control(0, page));
        EXPECT_EQ(Control(1, page).GetView(), view);
    }
    EXPECT_EQ(Document(0)->GetTitle(), "Before");
    EXPECT_EQ(Document(1)->GetTitle(), "After");
    EXPECT_TRUE(Document(0)->IsPage());
}

TEST_F(DocumentTest, WidgetsBeforeOrAfterThePageStyleGiveTheSamePage)
{
    OpenFixture(KindsProject);
    // A cast to a reference throws if index 0 is not a form, which ends the test here.
    const auto& before = dynamic_cast<const model::CDFCForm&>(Control(0, 0));
    const auto& after = dynamic_cast<const model::CDFCForm&>(Control(0, 1));
    EXPECT_EQ(before.GetBackColor(), after.GetBackColor());
    EXPECT_EQ(before.HasGrid(), after.HasGrid());
    EXPECT_EQ(before.GetRect(), after.GetRect());
    EXPECT_EQ(Control(1, 0).GetDesignRect(), Control(1, 1).GetDesignRect());
}

TEST_F(DocumentTest, LoadPageKeepsThePageElementAndTheOpenerShowsTheWindow)
{
    OpenFixture(KindsProject);
    const platform::xml::XmlElement& root = *document->children.front();
    // Compares addresses: a copy with equal content would fail.
    EXPECT_EQ(Document(0)->PageElement(), root.children[0].get());
    EXPECT_TRUE(Document(0)->GetFrame()->isVisible());
}

}  // namespace
}  // namespace pages::designer::testing
