// The page project file: widget and page elements written and read, the reading rules for
// the root, pages, sub-pages and controls, refusals of bad values, dangling page names,
// lock groups, and the save that can fail.
#include "pages/model/CDFCButton.h"
#include "pages/model/CDFCForm.h"
#include "pages/model/CDFCPicture.h"
#include "pages/model/CDFCProgress.h"
#include "pages/model/CDFCSubpage.h"
#include "pages/model/CDFCVedio.h"
#include "pages/model/DeviceSize.h"
#include "pages/model/ProjectFile.h"
#include "pages/model/ProjectPaths.h"
#include "pages/model/XmlValueForms.h"

#include "pages/model/tests/PageModelFixture.h"

#include "platform/xml/XmlIndentedWriter.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BytesEqual.h"
#include "tests/support/GoldenFiles.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDataFolder.h"

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace pages::model {
namespace {

using platform::ui::RgbColor;
using platform::xml::XmlElement;
using testsupport::BytesEqual;
using testsupport::MessageBoxScript;

// The tests compare these bytes exactly, with the space before "?>" and the CR LF at the end.
// Line() cuts this many characters off what the writer returns, so a declaration of another length
// would shift each text it compares.
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n";
// The expected box texts, compared byte for byte: the leading space, the spelling "paramter" and
// the space before the line break belong to the value. In the tables below this one answers a
// JoinNumber outside 0 to 65535.
const std::string Mk155 = " paramter cross border \r\nerror code: mk_155";
// The text for a DelayTime below 0 or above 99999999. Unlike the one above, it has no leading
// space and none after the colon.
const std::string Mk151 = "paramter illegal \r\nerror code:mk_151";

// A page document over controls it owns.
class OwnedDocument : public IPageDocument {
public:
    // The pointers are borrowed: they hold as long as this document lives and its list is not
    // changed. The order of the list is kept, and in a page read from a file the page itself comes
    // first, its widgets after it.
    std::vector<CDFCControl*> Controls() const override
    {
        std::vector<CDFCControl*> list;
        for (const auto& control : controls) {
            list.push_back(control.get());
        }
        return list;
    }
    void ClearModified() override { modified = false; }

    std::vector<std::unique_ptr<CDFCControl>> controls;
    // Starts as true, so that a save that clears it and a save that fails and leaves it alone can
    // be told apart.
    bool modified = true;
};

// Gives one document for each page, in file order. The controls are moved, so the lists in
// `project` are empty afterwards and anything to be checked through them must be checked first.
// The controls themselves stay at their addresses, so a widget's pointer to its form still holds.
std::vector<std::unique_ptr<OwnedDocument>> Documents(LoadedProject& project)
{
    std::vector<std::unique_ptr<OwnedDocument>> documents;
    for (LoadedPage& page : project.pages) {
        auto document = std::make_unique<OwnedDocument>();
        document->controls = std::move(page.controls);
        documents.push_back(std::move(document));
    }
    return documents;
}

// The writer takes plain pointers, so the owning vector must be kept in a variable until the
// writing is done, as RoundTrip does with `documents`.
std::vector<IPageDocument*> Pointers(const std::vector<std::unique_ptr<OwnedDocument>>& documents)
{
    std::vector<IPageDocument*> list;
    for (const auto& document : documents) {
        list.push_back(document.get());
    }
    return list;
}

// Reads the text as a project, writes it back and returns the bytes written.
std::string RoundTrip(const std::string& text)
{
    LoadedProject project;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot stand
    // in a function that returns a string.
    EXPECT_TRUE(ReadProjectText(text, project));
    const auto documents = Documents(project);
    // The writer gets the documents but not `project`: the root's own values reach it through the
    // shared project state, which reading has filled. A call between the two that changes that
    // state would change the text.
    return ProjectFileText(Pointers(documents));
}

// The single child element of a freshly written widget.
XmlElement WrittenWidget(CDFCControl& widget)
{
    XmlElement parent;
    EXPECT_EQ(widget.WriteXml(parent), 0);
    EXPECT_EQ(parent.children.size(), 1u);
    XmlElement copy;
    // Built piece by piece because the element owns its children through unique_ptr and cannot
    // simply be copied. Name and attributes are copied and the children moved out, so the result
    // outlives `parent`.
    copy.name = parent.children[0]->name;
    copy.attributes = parent.children[0]->attributes;
    copy.children = std::move(parent.children[0]->children);
    return copy;
}

// The element's own tag as the project file shows it, without its children. A copy is put under a
// nameless document element, written, and the declaration cut off. The result starts at the "<",
// as a top element has no indent, and ends with CR LF, as in "<Style ... />\r\n".
std::string Line(const XmlElement& element)
{
    XmlElement document;
    auto copy = std::make_unique<XmlElement>();
    copy->name = element.name;
    copy->attributes = element.attributes;
    document.children.push_back(std::move(copy));
    return platform::xml::WriteIndentedXmlText(document).substr(Declaration.size());
}

// Looks through the direct children and gives the first of that name, or null when there is none.
// The pointer belongs to `element`, so that element has to be a variable that outlives the use.
const XmlElement* Child(const XmlElement& element, const std::string& name)
{
    for (const auto& child : element.children) {
        if (child->name == name) {
            return child.get();
        }
    }
    return nullptr;
}

class ProjectFileTest : public testing::PageModelTest {
protected:
    // The base fixture is set up first, so the values set here are the ones in force when a test
    // begins. The save test looks for the name "Demo" in the file it writes. The picture path ends
    // in a slash, because file names are appended to it directly.
    void SetUp() override
    {
        PageModelTest::SetUp();
        SetDesignerShell(nullptr);
        Project().projectName = "Demo";
        Project().imagePath = temp.MakeFolder("Resouce_img") + "/";
    }

    testsupport::TempDataFolder temp;
};

TEST_F(ProjectFileTest, DefaultProgressBarStyle)
{
    CDFCProgress bar;
    const XmlElement control = WrittenWidget(bar);
    ASSERT_NE(Child(control, "Style"), nullptr);
    // The whole line is compared, so the order of the attributes and the spelling "BackgrundColor"
    // are fixed too; the picture and video test reads a colour under that same spelling.
    EXPECT_TRUE(BytesEqual(Line(*Child(control, "Style")),
                           "<Style IsVertical=\"False\" BackgrundColor=\"#FDF7F3\" ElapsedColor=\"#48D846\" "
                           "MaxValue=\"100\" MinValue=\"0\" Percent=\"20\" />\r\n"));
    std::vector<std::string> names;
    for (const auto& child : control.children) {
        names.push_back(child->name);
    }
    // The elements must come in this order, and a bar with nothing set still writes "TargetImg"
    // and "Event".
    EXPECT_EQ(names, (std::vector<std::string>{"Appearance", "Style", "TargetImg", "Event"}));
}

TEST_F(ProjectFileTest, ButtonColoursAndFlagsAsWritten)
{
    CDFCButton button;
    button.SetBorderColor(RgbColor(255, 0, 0));
    const XmlElement control = WrittenWidget(button);
    const XmlElement* appearance = Child(control, "Appearance");
    const XmlElement* style = Child(control, "Style");
    ASSERT_TRUE(appearance && style);
    // Colours stand in the file with blue first and red last: RgbColor(255, 0, 0), pure red,
    // becomes "#0000FF". The border colour is written in capitals and the normal colour below in
    // small letters, and both forms are compared as they are.
    EXPECT_EQ(*appearance->FindAttribute("BorderColor"), "#0000FF");
    EXPECT_EQ(*style->FindAttribute("NormalColor"), "#d1a282");
    EXPECT_EQ(*style->FindAttribute("TextPos"), "middle");
    EXPECT_EQ(*style->FindAttribute("Transparent"), "255");
    EXPECT_EQ(*style->FindAttribute("Font"), FontText(DefaultButtonFont()));

    // A second button reads what the first one wrote, so nothing can be left over from the first.
    // Red coming back as red shows that reading turns the byte order round the same way as
    // writing.
    CDFCButton read;
    ASSERT_EQ(read.ReadXml(&control), 0);
    EXPECT_EQ(read.GetNormalColor(), 0xD1A282u);
    EXPECT_EQ(read.GetBorderColor(), RgbColor(255, 0, 0));
    EXPECT_EQ(read.GetLogFont(), DefaultButtonFont());
}

// A flag is true just for the exact text "True". "Visible" is given as "true" and "Enable" as
// "True" in the same element, so the page comes out hidden but enabled, and the next save writes
// "False" for the first.
TEST_F(ProjectFileTest, LowerCaseTrueReadsFalseAndIsWrittenFalse)
{
    const std::string text = Declaration +
                             "<Project Name=\"P\" Version=\"2\" StartForm=\"\" DeviceIndex=\"-1\">\r\n"
                             "    <Object Name=\"Main\" Type=\"DFCForm\" ID=\"1\" X=\"0\" Y=\"0\" Width=\"800\" "
                             "Height=\"480\" LeftTouch=\"\" RightTouch=\"\">\r\n"
                             "        <Style Visible=\"true\" Enable=\"True\" BackColor=\"#0000ff\" BkImage=\"\" />\r\n"
                             "    </Object>\r\n"
                             "</Project>\r\n";
    LoadedProject project;
    ASSERT_TRUE(ReadProjectText(text, project));
    ASSERT_EQ(project.pages.size(), 1u);
    const CDFCControl& page = *project.pages[0].controls[0];
    EXPECT_FALSE(page.IsVisible());
    EXPECT_TRUE(page.IsEnable());
    EXPECT_EQ(page.GetBackColor(), RgbColor(255, 0, 0));
    // RoundTrip reads the text anew into its own project, so the page checked above plays no part
    // in what is written here.
    const std::string written = RoundTrip(text);
    EXPECT_NE(written.find("<Style Visible=\"False\" Enable=\"True\" BackColor=\"#0000ff\" BkImage=\"\" />"),
              std::string::npos);
}

TEST_F(ProjectFileTest, ReadingRulesRoundTripGolden)
{
    const std::string input = testsupport::LoadGoldenFile("pages/model/tests/golden/ReadingRulesInput.xml");
    const std::string expected = testsupport::LoadGoldenFile("pages/model/tests/golden/ReadingRulesOutput.xml");
    // No answer is queued, as this input must be read without a message box; the check on Calls()
    // below confirms it.
    MessageBoxScript boxes;
    const std::string written = RoundTrip(input);
    EXPECT_TRUE(BytesEqual(written, expected));
    EXPECT_TRUE(boxes.Calls().empty());
    // What the designer writes reads back to the same bytes.
    EXPECT_TRUE(BytesEqual(RoundTrip(written), expected));
}

TEST_F(ProjectFileTest, RefusalsAndDanglingNamesRoundTripGolden)
{
    const std::string input = testsupport::LoadGoldenFile("pages/model/tests/golden/RefusalsInput.xml");
    const std::string expected = testsupport::LoadGoldenFile("pages/model/tests/golden/RefusalsOutput.xml");
    MessageBoxScript boxes;
    // One answer for each of the five refusals in the input. The texts are compared in order, so
    // the test also fixes the order in which the file's values are read.
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk, platform::ui::IdOk, platform::ui::IdOk, platform::ui::IdOk});
    const std::string written = RoundTrip(input);
    // Gathered before the second round trip further down, so that boxes from the first reading
    // alone are compared.
    std::vector<std::string> texts;
    for (const auto& call : boxes.Calls()) {
        texts.push_back(call.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{Mk155, Mk151, Mk155, Mk151, Mk155}));
    EXPECT_TRUE(BytesEqual(written, expected));
    EXPECT_TRUE(BytesEqual(RoundTrip(written), expected));
}

// The property pane takes a colour with red first, the file with blue first. "#FF0000" typed in
// the pane must therefore be stored as red and come out in the file as "#0000FF"; a missing turn
// on either side would show as a blue border.
TEST_F(ProjectFileTest, PropertyPaneColourWrittenInFileOrder)
{
    CDFCButton button;
    button.OnPropertyChanged(13, "#FF0000");
    ASSERT_EQ(button.GetBorderColor(), RgbColor(255, 0, 0));
    const XmlElement control = WrittenWidget(button);
    EXPECT_EQ(*Child(control, "Appearance")->FindAttribute("BorderColor"), "#0000FF");
}

TEST_F(ProjectFileTest, ReadingRulesObjects)
{
    const std::string input = testsupport::LoadGoldenFile("pages/model/tests/golden/ReadingRulesInput.xml");
    LoadedProject project;
    ASSERT_TRUE(ReadProjectText(input, project));
    ASSERT_EQ(project.pages.size(), 2u);
    const LoadedPage& main = project.pages[0];
    ASSERT_GE(main.controls.size(), 1u);
    EXPECT_EQ(main.controls[0]->GetTypeCode(), TypeForm);
    // Starts at 1 because entry 0 is the page itself. The widgets after it must point to exactly
    // that object and not to an equal one, as they find their page through this pointer.
    for (size_t i = 1; i < main.controls.size(); ++i) {
        EXPECT_EQ(main.controls[i]->GetForm(), main.controls[0].get());
    }
    const LoadedPage& sub = project.pages[1];
    EXPECT_TRUE(sub.isSubpage);
    ASSERT_FALSE(sub.controls.empty());
    EXPECT_EQ(sub.controls[0]->GetTypeCode(), TypeSubpage);
}

struct RefusalCase {
    std::string attribute;
    std::string value;
    std::string message;  // empty: none
    // The piece of text the file must hold after the round trip. For a refused value it shows the
    // 0 that took its place.
    std::string written;
};

// Tries both sides of each limit. JoinNumber takes 65535 and refuses 65536; 65537 would turn into
// 1 if it were cut to 16 bits, so it must be refused before any such cut. 99999999999 does not fit
// into 32 bits and is refused like the others. DelayTime takes 99999999 and refuses 100000000. A
// refused value shows one box and is written as 0.
TEST_F(ProjectFileTest, EventValuesRefusedTable)
{
    const RefusalCase cases[] = {
        {"JoinNumber", "65536", Mk155, "JoinNumber=\"0\""},
        {"JoinNumber", "65537", Mk155, "JoinNumber=\"0\""},
        {"JoinNumber", "-1", Mk155, "JoinNumber=\"0\""},
        {"JoinNumber", "65535", "", "JoinNumber=\"65535\""},
        {"JoinNumber", "99999999999", Mk155, "JoinNumber=\"0\""},
        {"DelayTime", "-3", Mk151, "DelayTime=\"0\""},
        {"DelayTime", "100000000", Mk151, "DelayTime=\"0\""},
        {"DelayTime", "99999999", "", "DelayTime=\"99999999\""},
    };
    for (const RefusalCase& c : cases) {
        const std::string text =
            Declaration + "<Project Name=\"P\" Version=\"2\" StartForm=\"Main\" DeviceIndex=\"-1\">\r\n" +
            "<Object Name=\"Main\" Type=\"DFCForm\" ID=\"\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">\r\n"
            "<Control Name=\"b\" Type=\"DFCButton\" ID=\"5\" X=\"1\" Y=\"2\" Width=\"30\" Height=\"40\">\r\n"
            "<Event " +
            c.attribute + "=\"" + c.value + "\" />\r\n</Control>\r\n</Object>\r\n</Project>\r\n";
        MessageBoxScript boxes;
        // An answer is queued just for the cases that must show a box, so the script matches what
        // each case expects.
        if (!c.message.empty()) {
            boxes.Answer(platform::ui::IdOk);
        }
        const std::string written = RoundTrip(text);
        const auto calls = boxes.Calls();
        if (c.message.empty()) {
            EXPECT_TRUE(calls.empty()) << c.attribute << "=" << c.value;
        } else {
            // ASSERT, because the next line reads the first call and there would be none to read
            // if no box was shown.
            ASSERT_EQ(calls.size(), 1u) << c.attribute << "=" << c.value;
            EXPECT_EQ(calls[0].text, c.message);
        }
        EXPECT_NE(written.find(c.written), std::string::npos) << c.attribute << "=" << c.value;
    }
}

// A font written as "name(size)" is understood and is written back in the encoded form. A text
// that gives no font ("AAAA", "A==" or nothing) leaves the button with its default font, and that
// is what gets written.
TEST_F(ProjectFileTest, FontAttributeForms)
{
    const struct {
        std::string font;
        std::string written;
    } cases[] = {
        {"Arial(12)",
         "DAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAEEAcgBpAGEAbAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
         "AAAAAAAAAAAAAA="},
        {"AAAA", FontText(DefaultButtonFont())},
        {"A==", FontText(DefaultButtonFont())},
        {"", FontText(DefaultButtonFont())},
    };
    for (const auto& c : cases) {
        XmlElement control;
        control.name = "Control";
        control.SetAttribute("Name", "b");
        control.SetAttribute("Type", "DFCButton");
        auto style = std::make_unique<XmlElement>();
        style->name = "Style";
        style->SetAttribute("Font", c.font);
        control.children.push_back(std::move(style));
        // A new button for each case, so that a default font seen below comes from this button and
        // not from the case before.
        CDFCButton button;
        button.ReadXml(&control);
        const XmlElement written = WrittenWidget(button);
        EXPECT_EQ(*Child(written, "Style")->FindAttribute("Font"), c.written) << c.font;
    }
}

// Writing also tidies up: a page name that no document holds is emptied in the widgets as well as
// in the text. "Gone" is such a name; "Other" is a sub-page in a second document and must be kept,
// so names are looked up across the documents and not just within the page's own.
TEST_F(ProjectFileTest, DanglingPageNamesClearedInMemoryAndFile)
{
    auto document = std::make_unique<OwnedDocument>();
    auto page = std::make_unique<CDFCForm>();
    page->SetName("Main");
    page->SetLeftTouch("Gone");
    page->SetRightTouch("Other");
    auto other = std::make_unique<CDFCSubpage>();
    other->SetName("Other");
    auto button = std::make_unique<CDFCButton>();
    button->SetForm(page.get());
    button->SetJumpPage("Gone");
    auto kept = std::make_unique<CDFCButton>();
    kept->SetForm(page.get());
    kept->SetJumpPage("Other");
    // Taken before the moves below, which leave `page`, `button` and `kept` null. The objects do
    // not move, so these pointers, and the form pointer the buttons hold, stay good while
    // `document` lives.
    CDFCForm* pagePtr = page.get();
    CDFCButton* buttonPtr = button.get();
    CDFCButton* keptPtr = kept.get();
    document->controls.push_back(std::move(page));
    document->controls.push_back(std::move(button));
    document->controls.push_back(std::move(kept));
    auto subDocument = std::make_unique<OwnedDocument>();
    subDocument->controls.push_back(std::move(other));

    // Both documents have to be passed: without the second one "Other" would belong to no page and
    // be emptied too.
    const std::string text = ProjectFileText({document.get(), subDocument.get()});
    EXPECT_NE(text.find("LeftTouch=\"\" RightTouch=\"Other\""), std::string::npos);
    EXPECT_NE(text.find("<Event JumpPage=\"\" "), std::string::npos);
    EXPECT_NE(text.find("<Event JumpPage=\"Other\" "), std::string::npos);
    EXPECT_EQ(pagePtr->GetLeftTouch(), "");
    EXPECT_EQ(pagePtr->GetRightTouch(), "Other");
    EXPECT_EQ(buttonPtr->GetJumpPage(), "");
    EXPECT_EQ(keptPtr->GetJumpPage(), "Other");
    // Widgets lie inside their page's element, sub-pages beside the pages.
    const size_t object = text.find("<Object ");
    const size_t control = text.find("<Control ");
    const size_t objectEnd = text.find("</Object>");
    const size_t subObject = text.find("<SubObject ");
    EXPECT_LT(object, control);
    EXPECT_LT(control, objectEnd);
    EXPECT_LT(objectEnd, subObject);
    EXPECT_NE(text.find("\r\n    <SubObject "), std::string::npos);
}

TEST_F(ProjectFileTest, LockGroupsRebuiltFromButtons)
{
    // The lock groups are shared state that outlives a project. A group is put there first to show
    // that reading a project drops what was there and builds the list anew from the buttons.
    BtnLock().AddGroup("Stale");
    const std::string text =
        Declaration +
        "<Project Name=\"P\" Version=\"2\" StartForm=\"Main\" DeviceIndex=\"-1\">\r\n"
        "<Object Name=\"Main\" Type=\"DFCForm\" ID=\"\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">\r\n"
        "<Control Name=\"b1\" Type=\"DFCButton\"><Event MutualLockGroup=\"B\" /></Control>\r\n"
        "<Control Name=\"b2\" Type=\"DFCButton\"><Event MutualLockGroup=\"A\" /></Control>\r\n"
        "<Control Name=\"b3\" Type=\"DFCButton\"><Event MutualLockGroup=\"B\" /></Control>\r\n"
        "</Object>\r\n</Project>\r\n";
    LoadedProject project;
    ASSERT_TRUE(ReadProjectText(text, project));
    // The buttons name B, A and B again; the list holds each name once and in sorted order.
    EXPECT_EQ(BtnLock().GetGroupNames(), (std::vector<std::string>{"A", "B"}));
    const auto documents = Documents(project);
    // Done after reading and before writing, so both changes must reach the buttons: b2 was in "A"
    // and is written with "Lobby", while b1 and b3 were in "B" and are written without it.
    EXPECT_TRUE(BtnLock().RenameGroup("A", "Lobby"));
    BtnLock().DeleteGroup("B");
    const std::string written = ProjectFileText(Pointers(documents));
    EXPECT_NE(written.find("MutualLockGroup=\"Lobby\""), std::string::npos);
    EXPECT_EQ(written.find("MutualLockGroup=\"B\""), std::string::npos);
    EXPECT_EQ(written.find("MutualLockGroup=\"A\""), std::string::npos);
    EXPECT_EQ(written.find("Group1"), std::string::npos);
    EXPECT_EQ(written.find("Stale"), std::string::npos);
}

TEST_F(ProjectFileTest, DeviceIndexAndRootAttributes)
{
    // The three pages have different sizes, so the screen size shows where it came from: 1024 x
    // 600 is that of B, not of the first page A nor of the sub-page S.
    const std::string pages =
        "<Object Name=\"A\" Type=\"DFCForm\" ID=\"\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\" />\r\n"
        "<SubObject Name=\"S\" Type=\"DFCSubpage\" ID=\"\" X=\"0\" Y=\"0\" Width=\"50\" Height=\"60\" />\r\n"
        "<Object Name=\"B\" Type=\"DFCForm\" ID=\"\" X=\"0\" Y=\"0\" Width=\"1024\" Height=\"600\" />\r\n"
        "</Project>\r\n";
    {
        LoadedProject project;
        ASSERT_TRUE(ReadProjectText(
            Declaration + "<Project Name=\"P\" Version=\"2\" StartForm=\"A\" DeviceIndex=\"-1\">\r\n" + pages,
            project));
        EXPECT_EQ(project.deviceIndex, -1);
        EXPECT_EQ(Project().screenRect, (Rect{0, 0, 1024, 600}));
    }
    {
        MessageBoxScript boxes;
        // Index 99 is refused with one box. The result and the shared project both fall back to
        // -1, and the screen size is then taken from the pages, as in the case above.
        boxes.Answer(platform::ui::IdOk);
        LoadedProject project;
        ASSERT_TRUE(ReadProjectText(
            Declaration + "<Project Name=\"P\" Version=\"2\" StartForm=\"A\" DeviceIndex=\"99\">\r\n" + pages,
            project));
        EXPECT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(project.deviceIndex, -1);
        EXPECT_EQ(Project().DeviceIndex, -1);
        EXPECT_EQ(Project().screenRect, (Rect{0, 0, 1024, 600}));
    }
    {
        // Two attributes: read by position, the rest empty, DeviceIndex -1.
        LoadedProject project;
        ASSERT_TRUE(ReadProjectText(Declaration + "<Project Name=\"P\" Version=\"2\">\r\n" + pages, project));
        EXPECT_EQ(project.name, "P");
        EXPECT_EQ(project.version, "2");
        EXPECT_EQ(project.deviceIndex, -1);
        EXPECT_EQ(project.pages.size(), 3u);
    }
    {
        // All four names present in another order: read by name.
        LoadedProject project;
        ASSERT_TRUE(ReadProjectText(
            Declaration + "<Project DeviceIndex=\"-1\" StartForm=\"B\" Version=\"2\" Name=\"Q\">\r\n" + pages,
            project));
        // Reading by position would give "-1" here, since DeviceIndex is the first attribute in
        // this root.
        EXPECT_EQ(project.name, "Q");
        EXPECT_EQ(project.startForm, "B");
        // Reading fills the shared project state along with `project`; the writer depends on that.
        EXPECT_EQ(Project().projectName, "Q");
    }
    {
        LoadedProject project;
        // A text that is no XML and an empty one are both reported through the return value, with
        // no box scripted for either.
        EXPECT_FALSE(ReadProjectText("not xml", project));
        EXPECT_FALSE(ReadProjectText("", project));
    }
}

// One "Style" element is read by both widgets, which treat its path differently. The picture keeps
// the path as it stands, even one into another folder. The video area takes a path that starts
// with ".\" and finds it below the program folder.
TEST_F(ProjectFileTest, PictureAndVideoBackgrounds)
{
    XmlElement control;
    control.name = "Control";
    auto style = std::make_unique<XmlElement>();
    style->name = "Style";
    style->SetAttribute("BackgrundColor", "#102030");
    style->SetAttribute("BackgroundImage", "/old/place/Resouce_img/p.png");
    control.children.push_back(std::move(style));

    CDFCPicture picture;
    ASSERT_EQ(picture.ReadXml(&control), 0);
    EXPECT_TRUE(picture.HasImage());
    EXPECT_EQ(picture.GetBkImage(), "/old/place/Resouce_img/p.png");
    EXPECT_EQ(picture.GetBackColor(), 0x102030u);
    const XmlElement pictureWritten = WrittenWidget(picture);
    EXPECT_EQ(*Child(pictureWritten, "Style")->FindAttribute("BackgroundImage"), "/old/place/Resouce_img/p.png");
    // The file's name for this type is spelled this way. It is part of the format, so a corrected
    // spelling would change what is saved.
    EXPECT_EQ(*pictureWritten.FindAttribute("Type"), "DFCPictrue");

    CDFCVedio video;
    ASSERT_EQ(video.ReadXml(&control), 0);
    EXPECT_TRUE(video.HasImage());
    // Not in the ".\" form: the picture stays as constructed.
    EXPECT_NE(video.GetBkImage(), "/old/place/Resouce_img/p.png");
    // Reached through `control`, because `style` gave its element away above and is null now.
    control.children[0]->SetAttribute("BackgroundImage", ".\\image\\video.png");
    ASSERT_EQ(video.ReadXml(&control), 0);
    EXPECT_EQ(video.GetBkImage(), GetAppPath() + "image/video.png");
    const XmlElement videoWritten = WrittenWidget(video);
    // The backslashes become slashes under GetAppPath() when read and are turned back when
    // written, so the file stays free of the path of the program folder.
    EXPECT_EQ(*Child(videoWritten, "Style")->FindAttribute("BackgroundImage"), ".\\image\\video.png");
}

// A negative ID is reported but kept, and the reading still succeeds with 0. This differs from
// JoinNumber and DelayTime, where a refused value is replaced by 0.
TEST_F(ProjectFileTest, NegativeIdShownAndKept)
{
    XmlElement control;
    control.name = "Control";
    control.SetAttribute("ID", "-4");
    MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    CDFCProgress bar;
    ASSERT_EQ(bar.ReadXml(&control), 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.find("the enter should not smaller than 0"), std::string::npos);
    EXPECT_EQ(bar.GetID(), "-4");
}

// A button is a widget and cannot be a page, so the element gives a page without controls. Code
// that uses a page read this way must check for an empty list before it takes the first entry as
// the page.
TEST_F(ProjectFileTest, UnknownPageTypeGivesEmptyList)
{
    XmlElement element;
    element.name = "Object";
    element.SetAttribute("Name", "X");
    element.SetAttribute("Type", "DFCButton");
    const LoadedPage page = ReadPageElement(element, nullptr);
    EXPECT_TRUE(page.controls.empty());
}

// Sizes and positions have rules of their own. A width of 0 is raised to 1 and a height of 99999
// lowered to 8000. A position may be negative, so -5 stays, while 99999999999, too large for 32
// bits, ends at MaxFilePosition.
TEST_F(ProjectFileTest, SizesFromFileAreBounded)
{
    XmlElement control;
    control.name = "Control";
    control.SetAttribute("X", "99999999999");
    control.SetAttribute("Y", "-5");
    control.SetAttribute("Width", "0");
    control.SetAttribute("Height", "99999");
    CDFCProgress bar;
    bar.ReadXml(&control);
    EXPECT_EQ(bar.GetDesignRect().Width(), 1);
    EXPECT_EQ(bar.GetDesignRect().Height(), 8000);
    EXPECT_EQ(bar.GetDesignRect().top, -5);
    EXPECT_EQ(bar.GetDesignRect().left, MaxFilePosition);
}

TEST_F(ProjectFileTest, SaveWritesFileAndClearsModified)
{
    SetProjectPath(temp.MakeFolder("project"));
    OwnedDocument document;
    document.controls.push_back(std::make_unique<CDFCForm>());
    // With no documents there is nothing to save: the call reports success but makes no file, and
    // below it leaves a file that is already there as it was.
    EXPECT_TRUE(WriteProjectXml({}));
    EXPECT_FALSE(temp.Exists("project/Project.xml"));
    temp.WriteFile("project/Project.xml", "kept");
    EXPECT_TRUE(WriteProjectXml({}));
    EXPECT_EQ(temp.ReadFile("project/Project.xml"), "kept");
    // The same file is now replaced, because there is a document to write, and the document's flag
    // is cleared.
    ASSERT_TRUE(WriteProjectXml({&document}));
    EXPECT_FALSE(document.modified);
    const std::string bytes = temp.ReadFile("project/Project.xml");
    // rfind with position 0 can match at the very start alone, so this checks that the file begins
    // with the declaration.
    EXPECT_EQ(bytes.rfind(Declaration, 0), 0u);
    EXPECT_NE(bytes.find("<Project Name=\"Demo\" Version=\"2\""), std::string::npos);
}

TEST_F(ProjectFileTest, SaveIntoReadOnlyFolderFails)
{
    SetProjectPath(temp.MakeFolder("project"));
    const std::string old = "old bytes";
    temp.WriteFile("project/Project.xml", old);
    // Comes after WriteFile, which needs to create the old file in this folder. Mode 0555 then
    // lets nobody without special rights make a file in it.
    ASSERT_EQ(::chmod(temp.PathOf("project").c_str(), 0555), 0);
    // The save below runs without root rights and has to be able to pass through the temporary
    // folder to reach the project.
    ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);

    // Root is not held back by the folder's mode, so the save runs without those rights. What went
    // wrong comes back as text, empty for success, and is checked outside by the test itself.
    const std::string failure = testsupport::RunWithoutRootRights([]() -> std::string {
        MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        OwnedDocument document;
        document.controls.push_back(std::make_unique<CDFCForm>());
        if (WriteProjectXml({&document})) {
            return "the save reported success";
        }
        // After a failed save the changes are still unsaved, so the flag must stay set.
        if (!document.modified) {
            return "the modified flag was cleared";
        }
        const auto calls = boxes.Calls();
        if (calls.size() != 1 || calls[0].text.find(GetProjectPath() + "Project.xml") == std::string::npos) {
            return "no message naming the file";
        }
        return "";
    });
    ::chmod(temp.PathOf("project").c_str(), 0755);
    EXPECT_EQ(failure, "");
    // A save that fails must leave the former file whole, neither emptied nor half written.
    EXPECT_TRUE(BytesEqual(temp.ReadFile("project/Project.xml"), old));
}

// The exported pictures a file names are the file names of its "TargetImg" values, whichever
// separator comes before them; other attributes name none.
TEST_F(ProjectFileTest, ThePicturesAFileNamesAreTheFileNamesOfItsTargetImgValues)
{
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
        "<Project Name=\"P\" Version=\"2\" StartForm=\"Home\" DeviceIndex=\"0\">\r\n"
        "    <Object Name=\"Home\" Type=\"DFCForm\" ID=\"1\">\r\n"
        "        <Style BkImage=\".\\wall.png\"/>\r\n"
        "        <TargetImg PageImg=\"./DFCForm_1.png\"/>\r\n"
        "        <Control Name=\"B\" Type=\"DFCButton\" ID=\"3\">\r\n"
        "            <TargetImg BtnDownUp=\".\\B_3_normal.png\" BtnDown=\"B_3_press.png\"/>\r\n"
        "        </Control>\r\n"
        "        <Control Name=\"P\" Type=\"DFCProgress\" ID=\"4\">\r\n"
        "            <TargetImg Process_fore=\"\"/>\r\n"
        "        </Control>\r\n"
        "    </Object>\r\n"
        "</Project>\r\n";
    // "wall.png" is missing because it stands in "BkImage", and the empty "Process_fore" adds no
    // empty name. The three that count show the forms of a path: "./" before the name, ".\" before
    // it, and the bare name. The result is a set, so the order in the file does not matter.
    EXPECT_EQ(ExportedPicturesNamed(text), (std::set<std::string>{"DFCForm_1.png", "B_3_normal.png", "B_3_press.png"}));
    // A text that cannot be read as XML names no pictures; the caller gets an empty set and no
    // error.
    EXPECT_TRUE(ExportedPicturesNamed("not a document").empty());
}

}  // namespace
}  // namespace pages::model
