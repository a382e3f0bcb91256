// The project file: the exact bytes of the "PROJECT" element, opening and saving whole projects
// with a host, cards, network objects and a program, and what an open does with files it cannot
// read.

#include "tests/support/OpenedFiles.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/file/AtomicWriter.h"
#include "platform/ui/InspectorRows.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BytesEqual.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/ProjectFileStrings.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/EditResultCodes.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>

using namespace devicetest;
using platform::ui::IdOk;
using platform::ui::TreeNode;

namespace {

constexpr const char* kGate =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"12\" Caption=\"AND\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
    "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n</Module>\r\n";

// The header of the example, with the Programmer attribute last.
const std::string kHeaderOnly =
    "<?xml version=\"1.0\"?>\r\n"
    "<PROJECT File=\"TALVERON\" ProName=\"/p/plant.QVZ\" SysName=\"A&amp;B &quot;x&quot;\" Dealer=\"&lt;D&gt;\" "
    "System=\"\" LastModifyTime=\"\" Compiler=\"\" OPS=\"\" Comment=\"it&apos;s\r\ntwo\" FontName=\"Sans\" "
    "FontSize=\"12\" isBold=\"1\" isItalic=\"0\" Programmer=\"\"/>\r\n";

// A card with its relay and a network object, as the host writes them.
const char* const kDevices =
    "<Object ID=\"0\" DeviceName=\"Card\" type=\"1\" slot=\"1\" ImageID=\"3\" HasForm=\"1\" PortCout=\"4\" "
    "TreeImageID=\"5\"/>\r\n"
    "<NetObject ID=\"3\" DeviceName=\"Keypad\" AcceptStr=\"04001\" ImageID=\"1\" PortCout=\"2\" NetID=\"4\" "
    "HasForm=\"1\" TreeImageID=\"7\"/>\r\n";

class ProjectFileTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        UseRealFileManager();
        folder.WriteFile("LogicModules/Logic312.CMX", kGate);
    }

    std::string SaveTo(const std::string& relative)
    {
        const std::string path = folder.PathOf(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(g_pFileMgr->SaveProjectFile(path));
        return folder.ReadFile(relative);
    }

    // A project file whose "PROJECT" element has these attributes and children.
    std::string WriteProject(const std::string& relative, const std::string& attributes,
                             const std::string& children = std::string())
    {
        const std::string head = "<?xml version=\"1.0\"?>\r\n<PROJECT File=\"TALVERON\" " + attributes;
        return folder.WriteFile(relative,
                                children.empty() ? head + "/>\r\n" : head + ">\r\n" + children + "</PROJECT>\r\n");
    }

    // A program node holding one gate "Moudle" with these attributes.
    static std::string GateNode(const std::string& moudleAttributes)
    {
        return "<Node Type=\"0\">\r\n<Moudle ID=\"12\" " + moudleAttributes + "/>\r\n</Node>\r\n";
    }

    static std::vector<std::string> Texts(const std::vector<platform::ui::MessageBoxCall>& calls)
    {
        std::vector<std::string> texts;
        for (const auto& call : calls) {
            texts.push_back(call.text);
        }
        return texts;
    }

    CLogicModule_T* AddGate(const std::string& name, TreeNode* parent, platform::ui::InspectorRow* row)
    {
        CLogicModule_T* gate = g_pProject->CreateLogicModule("12");
        gate->Name = name;
        g_pProject->AddLogicModule(gate, parent, nullptr, row, nullptr);
        return gate;
    }
};

TEST_F(ProjectFileTest, ProjectWithoutHostIsWrittenExactlyAndReopensFromItsOwnPath)
{
    g_pProject->SetFileName("/p/plant.QVZ");
    g_pProject->Header.SysName = "A&B \"x\"";
    g_pProject->Header.Dealer = "<D>";
    g_pProject->Header.Comment = "it's\r\ntwo";
    g_pProject->Font = TProjectFont{"Sans", 12, true, false};
    testsupport::ExpectBytesEqual(kHeaderOnly, SaveTo("a/plant.QVZ"));

    const std::string other = folder.WriteFile("b/copy.QVZ", kHeaderOnly);
    ASSERT_TRUE(g_pFileMgr->OpenProjectFile(other));
    ASSERT_NE(g_pProject, nullptr);
    EXPECT_EQ(g_pProject->GetFileName(), other);
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_EQ(g_pProject->GetHost(), nullptr);
    EXPECT_TRUE(g_pProject->LogicModules.empty());
    EXPECT_EQ(g_pProject->Header.SysName, "A&B \"x\"");
    EXPECT_EQ(g_pProject->Header.Dealer, "<D>");
    EXPECT_EQ(g_pProject->Header.Comment, "it's\r\ntwo");
    EXPECT_EQ(g_pProject->Font.Name, "Sans");
    EXPECT_EQ(g_pProject->Font.Size, 12);
    EXPECT_TRUE(g_pProject->Font.Bold);
    EXPECT_FALSE(g_pProject->Font.Italic);
    EXPECT_FALSE(g_pOptionMgr->IsLoading());
}

TEST_F(ProjectFileTest, ProgrammerIsSavedAndReadAndOlderFilesReadItEmpty)
{
    g_pProject->Header.Programmer = "Jo & Co";
    const std::string saved = SaveTo("a/p.QVZ");
    EXPECT_NE(saved.find(" isItalic=\"0\" Programmer=\"Jo &amp; Co\"/>\r\n"), std::string::npos) << saved;
    ASSERT_TRUE(g_pFileMgr->OpenProjectFile(folder.PathOf("a/p.QVZ")));
    EXPECT_EQ(g_pProject->GetProgrammer(), "Jo & Co");

    ASSERT_TRUE(g_pFileMgr->OpenProjectFile(WriteProject("old.QVZ", "FontSize=\"9\"")));
    EXPECT_EQ(g_pProject->GetProgrammer(), "");
}

TEST_F(ProjectFileTest, FontStyleFollowsTheStyleRule)
{
    const struct {
        const char* attributes;
        bool bold;
        bool italic;
    } cases[] = {
        {"isBold=\"1\" isItalic=\"1\"", true, true},
        {"isBold=\"0\" isItalic=\"2\"", false, true},
        {"isBold=\"1\" isItalic=\"x\"", true, false},
        {"isBold=\"0\" isItalic=\"0\"", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        const std::string path = WriteProject("f.QVZ", std::string("FontSize=\"8\" ") + c.attributes);
        ASSERT_TRUE(g_pFileMgr->OpenProjectFile(path)) << c.attributes;
        EXPECT_EQ(g_pProject->Font.Bold, c.bold) << c.attributes;
        EXPECT_EQ(g_pProject->Font.Italic, c.italic) << c.attributes;
        EXPECT_EQ(g_pProject->Font.Size, 8);
    }
}

TEST_F(ProjectFileTest, FileThatIsNoProjectFileIsRefusedAndTheOpenProjectStays)
{
    const char* const contents[] = {
        "not xml at all <",
        "<?xml version=\"1.0\"?>\r\n<CONTROL File=\"TALVERON\"/>\r\n",
        "<?xml version=\"1.0\"?>\r\n<PROJECT File=\"talveron\" FontSize=\"9\"/>\r\n",
        "<?xml version=\"1.0\"?>\r\n<PROJECT FontSize=\"9\"/>\r\n",
    };
    g_pProject->SetFileName(folder.PathOf("open.QVZ"));
    g_pProject->Header.SysName = "Open";
    CProject_T* const open = g_pProject;
    for (const char* content : contents) {
        const std::string path = folder.WriteFile("bad.QVZ", content);
        testsupport::MessageBoxScript script;
        script.Answer(IdOk);
        EXPECT_FALSE(g_pProMgr->OpenProject(path)) << content;
        EXPECT_EQ(g_pProject, open) << content;
        EXPECT_EQ(g_pProject->Header.SysName, "Open");
        ASSERT_EQ(script.Calls().size(), 1u);
        EXPECT_EQ(script.Calls()[0].text, "File type is Error");
        EXPECT_EQ(script.Calls()[0].caption, "error");
        EXPECT_EQ(script.Calls()[0].flags, platform::ui::MbOk | platform::ui::MbIconError);
        EXPECT_FALSE(g_pOptionMgr->IsLoading());
    }
}

TEST_F(ProjectFileTest, ReaderReturnsWhatFailedAndTellsNobody)
{
    const struct {
        const char* content;
        TReadResult::TKind kind;
    } cases[] = {
        {"not xml at all <", TReadResult::TKind::WrongType},
        {"<?xml version=\"1.0\"?>\r\n<PROJECT FontSize=\"9\"/>\r\n", TReadResult::TKind::WrongType},
        {"<?xml version=\"1.0\"?>\r\n<PROJECT File=\"TALVERON\" FontSize=\"big\"/>\r\n", TReadResult::TKind::Broken},
        {"<?xml version=\"1.0\"?>\r\n<PROJECT File=\"TALVERON\" FontSize=\"9\"/>\r\n", TReadResult::TKind::Read},
    };
    for (const auto& c : cases) {
        const std::string path = folder.WriteFile("read.QVZ", c.content);
        testsupport::MessageBoxScript script;  // any box fails the test
        const TReadResult read = g_pFileMgr->OpenProjectFile(path);
        EXPECT_EQ(read.Kind, c.kind) << c.content;
        EXPECT_EQ(read.File, path);
        EXPECT_EQ(read.Ok(), c.kind == TReadResult::TKind::Read);
        EXPECT_EQ(read.Detail.empty(), read.Ok()) << "a failure says what failed";
        EXPECT_EQ(read.Reason, "") << "the file itself was read";
        EXPECT_TRUE(script.Calls().empty());
        EXPECT_FALSE(g_pOptionMgr->IsLoading());
    }
}

// A file that cannot be read at all is refused before the open project is touched, with the
// reader's reason for the caller to show.
TEST_F(ProjectFileTest, ReaderGivesTheReasonAFileCouldNotBeRead)
{
    const std::string pipe = folder.PathOf("pipe.QVZ");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* what;
        std::string path;
        std::string reason;
    } cases[] = {
        {"missing", folder.PathOf("missing.QVZ"), std::strerror(ENOENT)},
        {"a folder", folder.MakeFolder("folder.QVZ"), std::strerror(EISDIR)},
        {"a named pipe", pipe, "Not a regular file"},
    };
    g_pProject->Header.SysName = "Open";
    CProject_T* const open = g_pProject;
    for (const auto& c : cases) {
        testsupport::MessageBoxScript script;  // any box fails the test
        const TReadResult read = g_pFileMgr->OpenProjectFile(c.path);
        EXPECT_EQ(read.Kind, TReadResult::TKind::Missing) << c.what;
        EXPECT_EQ(read.File, c.path) << c.what;
        EXPECT_EQ(read.Reason, c.reason) << c.what;
        EXPECT_EQ(g_pProject, open) << c.what;
        EXPECT_EQ(g_pProject->Header.SysName, "Open") << c.what;
        EXPECT_FALSE(g_pOptionMgr->IsLoading());
    }
}

TEST_F(ProjectFileTest, NonNumericFontSizeOrNodeTypeFailsTheOpenAndLeavesNoProject)
{
    WritePicture("host.bmp", 600, 150);
    const std::string host = HostElement(kHostAttributes);
    const struct {
        const char* name;
        std::string attributes;
        std::string children;
    } cases[] = {
        {"font size", "FontSize=\"big\"", ""},
        {"missing font size", "SysName=\"s\"", ""},
        {"node type", "FontSize=\"9\"", host + GateNode("IsComment=\"0\" Visible=\"0\"") + "<Node Type=\"g\"/>\r\n"},
        {"nested node type", "FontSize=\"9\"", host + "<Node Type=\"1\" Caption=\"G\">\r\n<Node/>\r\n</Node>\r\n"},
    };
    for (const auto& c : cases) {
        g_pProject = g_pProject != nullptr ? g_pProject : new CProject_T;
        const std::string path = WriteProject("broken.QVZ", c.attributes, c.children);
        testsupport::MessageBoxScript script;
        script.Answer(IdOk);
        EXPECT_FALSE(g_pProMgr->OpenProject(path)) << c.name;
        EXPECT_EQ(g_pProject, nullptr) << c.name;
        EXPECT_EQ(Texts(script.Calls()), std::vector<std::string>{"File Open Error"}) << c.name;
        EXPECT_FALSE(g_pOptionMgr->IsLoading());
    }
}

TEST_F(ProjectFileTest, MissingHostPictureGivesTwoMessagesAndNoProject)
{
    const std::string path = WriteProject("nopic.QVZ", "FontSize=\"9\"", HostElement(kHostAttributes));
    boxes.Answer({IdOk, IdOk});
    EXPECT_FALSE(g_pProMgr->OpenProject(path));
    EXPECT_EQ(g_pProject, nullptr);
    EXPECT_EQ(Texts(boxes.Calls()),
              (std::vector<std::string>{"Resource not exist!\n" + DataFolder() + "host.bmp", "File Open Error"}));
}

TEST_F(ProjectFileTest, ReaderReturnsTheDevicesProblemsAndTellsNobodyDuringTheRead)
{
    const std::string path = WriteProject("nopic.QVZ", "FontSize=\"9\"", HostElement(kHostAttributes));
    testsupport::MessageBoxScript script;  // any box fails the test
    const TReadResult read = g_pFileMgr->OpenProjectFile(path);
    EXPECT_TRUE(script.Calls().empty());
    EXPECT_EQ(read.Kind, TReadResult::TKind::Broken);
    ASSERT_EQ(read.LeftOut.size(), 1u);
    EXPECT_EQ(read.LeftOut[0].Kind, TReadResult::TKind::Missing);
    EXPECT_EQ(AppText(read.LeftOut[0].MessageId), "Resource not exist!");
    EXPECT_NE(read.LeftOut[0].File.find("host.bmp"), std::string::npos) << read.LeftOut[0].File;
}

TEST_F(ProjectFileTest, SymbolsThatCannotBeMadeOrReadAreLeftOutAndTheRestLoads)
{
    WritePicture("host.bmp", 600, 150);
    const std::string children =
        HostElement(kHostAttributes) +
        "<Node Type=\"0\">\r\n<Moudle ID=\"77\" IsComment=\"0\" Visible=\"0\"/>\r\n</Node>\r\n" +
        "<Node Type=\"0\">\r\n<Moudle ID=\"../12\" IsComment=\"0\" Visible=\"0\"/>\r\n</Node>\r\n" +
        GateNode("IsComment=\"yes\" Name=\"bad\" Visible=\"0\"") +
        GateNode("IsComment=\"0\" Name=\"good\" Visible=\"0\"") +
        GateNode("IsComment=\"0\" Name=\"badwin\" Visible=\"?\"");
    const std::string path = WriteProject("partial.QVZ", "FontSize=\"9\"", children);
    boxes.Answer({IdOk, IdOk, IdOk, IdOk});
    ASSERT_TRUE(g_pProMgr->OpenProject(path));
    EXPECT_EQ(Texts(boxes.Calls()),
              (std::vector<std::string>{"Logic Module File  Not Exist!", "Logic Module File  Not Exist!",
                                        "Logic File Load Error!", "Logic File Load Error!"}));
    ASSERT_EQ(g_pProject->LogicModules.size(), 1u);
    EXPECT_EQ(g_pProject->LogicModules[0]->Name, "good");
    ASSERT_EQ(g_pProject->GetLogicNode()->Count(), 1);
    EXPECT_FALSE(g_pProject->IsModified());
}

// A placed symbol of the type `id` named `name`.
std::string SymbolNode(const std::string& id, const std::string& name)
{
    return "<Node Type=\"0\">\r\n<Moudle ID=\"" + id + "\" IsComment=\"0\" Name=\"" + name +
           "\" Visible=\"0\"/>\r\n</Node>\r\n";
}

// The gate's definition as the type `id` captioned `caption`.
std::string GateDefinition(const std::string& id, const std::string& caption)
{
    const std::string gate = "ID=\"12\" Caption=\"AND\"";
    std::string definition = kGate;
    definition.replace(definition.find(gate), gate.size(), "ID=\"" + id + "\" Caption=\"" + caption + "\"");
    return definition;
}

// The gate's definition as the type 13 "OR" (or the caption given).
std::string OrDefinition(const std::string& caption = "OR")
{
    return GateDefinition("13", caption);
}

// The names of the program symbols, in their order, each with its type and caption.
std::vector<std::string> SymbolsRead()
{
    std::vector<std::string> symbols;
    for (const CLogicModule_T* symbol : g_pProject->LogicModules) {
        symbols.push_back(symbol->Name + ":" + std::to_string(symbol->ID) + ":" + symbol->Caption);
    }
    return symbols;
}

// Many symbols share a type: an open walks the module folder once and reads each module file
// once, a missing one included (each of its symbols is still left out with its own box), and the
// symbols keep their order. The next open reads the files anew.
TEST_F(ProjectFileTest, AnOpenReadsEachModuleFileOnceInTheModuleFolderWalkedOnce)
{
    WritePicture("host.bmp", 600, 150);
    folder.WriteFile("LogicModules/Logic313.CMX", OrDefinition());
    const std::string path = WriteProject("many.QVZ", "FontSize=\"9\"",
                                          HostElement(kHostAttributes) + SymbolNode("12", "a") + SymbolNode("13", "b") +
                                              SymbolNode("77", "lost1") + "<Node Type=\"1\" Caption=\"1:Group\">\r\n" +
                                              SymbolNode("12", "c") + SymbolNode("77", "lost2") + "</Node>\r\n" +
                                              SymbolNode("12", "d") + SymbolNode("13", "e"));
    const std::vector<std::string> missing(2, "Logic Module File  Not Exist!");
    {
        const testsupport::OpenCount moduleFolder("LogicModules");
        const testsupport::OpenCount gates("Logic312.CMX");
        const testsupport::OpenCount ors("Logic313.CMX");
        const testsupport::OpenCount lost("Logic377.CMX");
        boxes.Answer({IdOk, IdOk});
        ASSERT_TRUE(g_pProMgr->OpenProject(path));
        EXPECT_EQ(Texts(boxes.Calls()), missing);
        EXPECT_EQ(moduleFolder.Count(), 1);
        EXPECT_EQ(gates.Count(), 1);
        EXPECT_EQ(ors.Count(), 1);
        EXPECT_LE(lost.Count(), 1);
    }
    EXPECT_EQ(SymbolsRead(), (std::vector<std::string>{"a:12:AND", "b:13:OR", "c:12:AND", "d:12:AND", "e:13:OR"}));

    folder.WriteFile("LogicModules/Logic313.CMX", OrDefinition("OR2"));
    const testsupport::OpenCount ors("Logic313.CMX");
    const TReadResult read = g_pFileMgr->OpenProjectFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.LeftOut.size(), 2u);
    EXPECT_EQ(ors.Count(), 1);
    EXPECT_EQ(SymbolsRead(), (std::vector<std::string>{"a:12:AND", "b:13:OR2", "c:12:AND", "d:12:AND", "e:13:OR2"}));
}

// A module folder that the team may write: a link that another member made there in place of a
// module file is not followed, each symbol of its type is left out with the box of a missing
// module, while the user's own link there is followed.
TEST_F(ProjectFileTest, AMembersLinkInTheModuleFolderIsNotFollowedByTheOpen)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    WritePicture("host.bmp", 600, 150);
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf("LogicModules"), 0775));
    const std::string theirs = folder.WriteFile("private/or.CMX", OrDefinition());
    const std::string own = folder.WriteFile("private/own.CMX", OrDefinition("OWN"));
    ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);
    ASSERT_TRUE(
        testsupport::MakeLinkOwnedBy(theirs, folder.PathOf("LogicModules/Logic313.CMX"), testsupport::NobodyUid()));
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(own, folder.PathOf("LogicModules/Logic314.CMX"), ::geteuid()));
    const std::string path =
        WriteProject("team.QVZ", "FontSize=\"9\"",
                     HostElement(kHostAttributes) + SymbolNode("12", "a") + SymbolNode("13", "his1") +
                         SymbolNode("14", "mine") + SymbolNode("13", "his2"));

    boxes.Answer({IdOk, IdOk});
    ASSERT_TRUE(g_pProMgr->OpenProject(path));
    EXPECT_EQ(Texts(boxes.Calls()),
              (std::vector<std::string>{"Logic Module File  Not Exist!", "Logic Module File  Not Exist!"}));
    EXPECT_EQ(SymbolsRead(), (std::vector<std::string>{"a:12:AND", "mine:13:OWN"}));

    testsupport::MessageBoxScript script;  // any box fails the test
    const TReadResult read = g_pFileMgr->OpenProjectFile(path);
    ASSERT_EQ(read.LeftOut.size(), 2u);
    for (const TReadResult& part : read.LeftOut) {
        EXPECT_EQ(part.Kind, TReadResult::TKind::Missing);
        EXPECT_EQ(part.File, folder.PathOf("LogicModules/Logic313.CMX"));
        EXPECT_NE(part.Detail.find("is a link that another user made in a shared folder; it is not followed"),
                  std::string::npos)
            << part.Detail;
    }
}

// A port holding the symbols `moudles` ("Moudle" elements): infrared (type 1) or serial (type 0).
std::string PortElement(int slot, bool infrared, const std::string& moudles)
{
    const std::string n = std::to_string(slot);
    return "<SubObject ID=\"1\" type=\"" + std::string(infrared ? "1" : "0") + "\" slot=\"" + n +
           "\" DeviceName=\"Port " + n + "\">\r\n" + moudles + "</SubObject>\r\n";
}

// A port symbol named `name`: of the infrared module `id`, or of the device type `id`.
std::string PortSymbol(bool infrared, const std::string& id, const std::string& name)
{
    return "<Moudle " + std::string(infrared ? "ID=\"4\" IRUID=\"" : "ID=\"") + id + "\" IsComment=\"0\" Name=\"" +
           name + "\" Visible=\"0\"/>\r\n";
}

// The device symbols, in the order they were read, each with its caption and picture.
std::vector<std::string> DeviceSymbolsRead()
{
    std::vector<std::string> symbols;
    for (const CLogicModule_T* symbol : g_pProject->DeviceModules) {
        symbols.push_back(symbol->Name + ":" + symbol->Caption + ":" + std::to_string(symbol->ImageID));
    }
    return symbols;
}

// Many ports of a site hold the same device: an open walks each module folder once (the program's
// symbols and the devices' symbols share the logic module folder) and reads each module file once,
// a missing infrared module included, whose ports are each still kept and told with their own box.
// The symbols keep their order, names and captions.
TEST_F(ProjectFileTest, AnOpenReadsEachPortSymbolsModuleFileOnceInItsFolderWalkedOnce)
{
    WritePicture("host.bmp", 600, 150);
    folder.WriteFile("LogicModules/Logic12.CMX", GateDefinition("12", "Projector"));
    folder.WriteFile("IRModules/IRModuleTV1.irc", GateDefinition("4", "TV"));
    const std::string card =
        "<Object ID=\"0\" DeviceName=\"Mixed\" type=\"1\" slot=\"1\" PortCout=\"5\">\r\n" +
        PortElement(1, true, PortSymbol(true, "TV1", "tv1")) +
        PortElement(2, true, PortSymbol(true, "TV1", "tv2") + PortSymbol(true, "LOST", "gone1")) +
        PortElement(3, false, PortSymbol(false, "12", "p1")) + PortElement(4, false, PortSymbol(false, "12", "p2")) +
        PortElement(5, true, PortSymbol(true, "LOST", "gone2") + PortSymbol(true, "TV1", "tv3")) + "</Object>\r\n";
    const std::string netObject =
        "<NetObject ID=\"3\" DeviceName=\"Keypad\" AcceptStr=\"03012\" type=\"2\" PortCout=\"1\" NetID=\"4\" "
        "HasForm=\"1\" TreeImageID=\"7\">\r\n" +
        PortSymbol(false, "12", "own") + PortElement(1, false, PortSymbol(false, "12", "bus")) + "</NetObject>\r\n";
    const std::string path =
        WriteProject("site.QVZ", "FontSize=\"9\"",
                     HostElement(kHostAttributes, card + netObject) + SymbolNode("12", "a") + SymbolNode("12", "b"));

    const testsupport::OpenCount logicFolder("LogicModules");
    const testsupport::OpenCount irFolder("IRModules");
    const testsupport::OpenCount projectors("Logic12.CMX");
    const testsupport::OpenCount gates("Logic312.CMX");
    const testsupport::OpenCount televisions("IRModuleTV1.irc");
    const testsupport::OpenCount lost("IRModuleLOST.irc");
    boxes.Answer({IdOk, IdOk});
    ASSERT_TRUE(g_pProMgr->OpenProject(path));
    EXPECT_EQ(Texts(boxes.Calls()), (std::vector<std::string>(2, "IR File Not Exist ")));
    EXPECT_EQ(logicFolder.Count(), 1);
    EXPECT_EQ(irFolder.Count(), 1);
    EXPECT_EQ(projectors.Count(), 1);
    EXPECT_EQ(gates.Count(), 1);
    EXPECT_EQ(televisions.Count(), 1);
    EXPECT_LE(lost.Count(), 1);

    EXPECT_EQ(DeviceSymbolsRead(),
              (std::vector<std::string>{"tv1:TV:14", "tv2:TV:14", "p1:Projector:0", "p2:Projector:0", "tv3:TV:14",
                                        "own:Projector:0", "bus:Projector:0"}));
    EXPECT_EQ(SymbolsRead(), (std::vector<std::string>{"a:12:AND", "b:12:AND"}));
    const auto& ports = dynamic_cast<CRIOPort_T&>(*Host()->SlotObjects().at(0)).GetSubObjects();
    for (const std::size_t port : {std::size_t{1}, std::size_t{4}}) {
        const auto& missing = dynamic_cast<CInterSubCom_T&>(*ports.at(port)).GetMissingDevices();
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0].Identifier, "LOST");
    }
}

// Module folders that the team may write: a link that another member made there in place of a
// port symbol's module file is not followed, each port symbol of its type is left out with the
// box of a missing module, while the user's own link there is followed.
TEST_F(ProjectFileTest, AMembersLinkInAModuleFolderIsNotFollowedForAnyPortSymbolOfItsType)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    WritePicture("host.bmp", 600, 150);
    folder.WriteFile("IRModules/IRModuleOTHER.irc", GateDefinition("4", "Other"));
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf("LogicModules"), 0775));
    ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf("IRModules"), 0775));
    const std::string theirTv = folder.WriteFile("private/tv.irc", GateDefinition("4", "TV"));
    const std::string theirProjector = folder.WriteFile("private/projector.CMX", GateDefinition("12", "Projector"));
    const std::string ownTv = folder.WriteFile("private/own.irc", GateDefinition("4", "OWN"));
    ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);
    const uid_t nobody = testsupport::NobodyUid();
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(theirTv, folder.PathOf("IRModules/IRModuleTV1.irc"), nobody));
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(theirProjector, folder.PathOf("LogicModules/Logic12.CMX"), nobody));
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(ownTv, folder.PathOf("IRModules/IRModuleMINE.irc"), ::geteuid()));
    const std::string card =
        "<Object ID=\"0\" DeviceName=\"Mixed\" type=\"1\" slot=\"1\" PortCout=\"4\">\r\n" +
        PortElement(1, true, PortSymbol(true, "TV1", "his1") + PortSymbol(true, "MINE", "mine")) +
        PortElement(2, false, PortSymbol(false, "12", "his2")) +
        PortElement(3, true, PortSymbol(true, "OTHER", "other") + PortSymbol(true, "TV1", "his3")) +
        PortElement(4, false, PortSymbol(false, "12", "his4")) + "</Object>\r\n";
    const std::string path = WriteProject("team.QVZ", "FontSize=\"9\"", HostElement(kHostAttributes, card));

    const testsupport::OpenCount logicFolder("LogicModules");
    const testsupport::OpenCount irFolder("IRModules");
    boxes.Answer({IdOk, IdOk, IdOk, IdOk});
    ASSERT_TRUE(g_pProMgr->OpenProject(path));
    EXPECT_EQ(Texts(boxes.Calls()), (std::vector<std::string>{"IR File Not Exist ", "Logic Module File  Not Exist!",
                                                              "IR File Not Exist ", "Logic Module File  Not Exist!"}));
    EXPECT_EQ(DeviceSymbolsRead(), (std::vector<std::string>{"mine:OWN:14", "other:Other:14"}));
    EXPECT_EQ(logicFolder.Count(), 1);
    EXPECT_EQ(irFolder.Count(), 1);

    testsupport::MessageBoxScript script;  // any box fails the test
    const TReadResult read = g_pFileMgr->OpenProjectFile(path);
    std::vector<std::string> leftOut;
    for (const TReadResult& part : read.LeftOut) {
        EXPECT_EQ(part.Kind, TReadResult::TKind::Missing);
        leftOut.push_back(part.File);
    }
    const std::string tv = folder.PathOf("IRModules/IRModuleTV1.irc");
    const std::string projector = folder.PathOf("LogicModules/Logic12.CMX");
    EXPECT_EQ(leftOut, (std::vector<std::string>{tv, projector, tv, projector}));
}

TEST_F(ProjectFileTest, ProjectWithHostDevicesAndProgramRoundTripsByteForByte)
{
    LoadHost(kDevices);
    g_pProject->SetFileName(folder.PathOf("plant.QVZ"));
    TreeNode* logic = g_pProject->GetLogicNode();
    platform::ui::InspectorRow* logicRow = g_pProject->GetLogicRow();
    CLogicModule_T* first = AddGate("first", nullptr, nullptr);
    TreeNode* group = g_pProgramTreeMgr->AddGroupNode(logic, "2:Group");
    group->SetGroupMarker();
    platform::ui::InspectorRow* groupRow = g_pProgramInspectorMgr->AddCategoryRow(logicRow, "2:Group");
    CLogicModule_T* inner = AddGate("inner", group, groupRow);
    TreeNode* empty = g_pProgramTreeMgr->AddGroupNode(group, "2.2:Empty");
    empty->SetGroupMarker();
    g_pProgramInspectorMgr->AddCategoryRow(groupRow, "2.2:Empty");
    ASSERT_EQ(first->ConnectSignal(first->Outputs[0], "x"), 0);
    ASSERT_EQ(inner->ConnectSignal(inner->Inputs[0], "x"), 0);
    ASSERT_EQ(inner->ConnectSignal(inner->Outputs[0], "y"), 0);
    inner->Outputs[0]->SetCommentOut(true);

    const std::string saved = SaveTo("plant.QVZ");
    EXPECT_NE(saved.find("<CONTROL ID=\"0\""), std::string::npos);
    EXPECT_NE(saved.find("<Node Type=\"1\" Caption=\"2:Group\">\r\n<Node Type=\"0\">\r\n<Moudle ID=\"12\""),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("<Node Type=\"1\" Caption=\"2.2:Empty\"/>\r\n</Node>\r\n</PROJECT>\r\n"), std::string::npos)
        << saved;

    ASSERT_TRUE(g_pFileMgr->OpenProjectFile(folder.PathOf("plant.QVZ")));
    testsupport::ExpectBytesEqual(saved, SaveTo("again.QVZ"));

    // The program tree: the host's nodes, then the signals.
    const auto& tree = Form().ProViewTree;
    std::vector<std::string> top;
    for (int i = 0; i < tree.TopLevelCount(); ++i) {
        top.push_back(tree.TopLevel(i)->Caption());
    }
    ASSERT_GE(top.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(top.end() - 3, top.end()),
              (std::vector<std::string>{"NetWork Modules", "Logic", "Signal List"}));
    ASSERT_NE(g_pProject->GetHost(), nullptr);
    EXPECT_EQ(g_pProject->GetHost()->SlotObjects().size(), 1u);
    EXPECT_EQ(g_pProject->GetHost()->NetObjects().size(), 1u);

    // The symbols came back in their groups with their bindings; the commented output is bound
    // but drives nothing.
    logic = g_pProject->GetLogicNode();
    ASSERT_EQ(logic->Count(), 2);
    EXPECT_TRUE(IsGroupNode(logic->Child(1)));
    EXPECT_EQ(logic->Child(1)->Caption(), "2:Group");
    ASSERT_EQ(g_pProject->LogicModules.size(), 2u);
    CLogicModule_T* loadedInner = logic->Child(1)->Child(0)->DataAs<CLogicModule_T>();
    ASSERT_NE(loadedInner, nullptr);
    EXPECT_EQ(loadedInner->Name, "inner");
    CIO_T* out = loadedInner->Outputs[0];
    ASSERT_NE(out->Signal, nullptr);
    EXPECT_TRUE(out->IsComment);
    EXPECT_EQ(out->GetCaption(), "//Out::y");
    EXPECT_TRUE(std::find(out->Signal->Drivers.begin(), out->Signal->Drivers.end(), out) == out->Signal->Drivers.end());
    CSignal_T* x = g_pProject->FindSignal("x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Drivers.size(), 1u);
    EXPECT_EQ(x->Targets.size(), 1u);
    EXPECT_FALSE(g_pProject->IsModified());
}

// A port card with two serial ports and a relay, and a network object with a symbol of its own
// and a port.
const char* const kPortDevices =
    "<Object ID=\"0\" DeviceName=\"Card\" type=\"1\" slot=\"1\" ImageID=\"3\" HasForm=\"1\" PortCout=\"3\" "
    "TreeImageID=\"5\">\r\n"
    "<SubObject ID=\"1\" type=\"0\" slot=\"1\" DeviceName=\"COM1\" TreeImageID=\"9\" AcceptStr=\"03012\" "
    "Band=\"9600\" Data=\"8\" Stop=\"1\" Parity=\"N\" CommStd=\"RS232\" HW=\"(None)\" SW=\"(None)\"/>\r\n"
    "<SubObject ID=\"0\" type=\"0\" slot=\"2\" DeviceName=\"Relay 2\" TreeImageID=\"2\"/>\r\n"
    "<SubObject ID=\"1\" type=\"0\" slot=\"3\" DeviceName=\"COM3\" TreeImageID=\"9\" AcceptStr=\"03012\"/>\r\n"
    "</Object>\r\n"
    "<NetObject ID=\"3\" DeviceName=\"Keypad\" AcceptStr=\"03012\" type=\"2\" ImageID=\"1\" PortCout=\"1\" "
    "NetID=\"4\" HasForm=\"1\" TreeImageID=\"7\">\r\n"
    "<Moudle ID=\"12\"/>\r\n"
    "<SubObject ID=\"1\" type=\"0\" slot=\"1\" DeviceName=\"Bus\" TreeImageID=\"9\" AcceptStr=\"03012\"/>\r\n"
    "</NetObject>\r\n";

TEST_F(ProjectFileTest, ProjectWithPortSymbolsRelayAndNetworkObjectSymbolsRoundTripsByteForByte)
{
    folder.WriteFile("LogicModules/Logic12.CMX", kGate);
    LoadHost(kPortDevices);
    g_pProject->SetFileName(folder.PathOf("ports.QVZ"));
    auto& card = dynamic_cast<CRIOPort_T&>(*Host()->SlotObjects().at(0));
    auto& object = dynamic_cast<CRNetObjectWithSlot_T&>(*Host()->NetObjects().at(0));
    // Symbols dropped on both serial ports and on the network object, named and bound.
    auto& com1 = dynamic_cast<CInterSubCom_T&>(*card.GetSubObjects()[0]);
    auto& com3 = dynamic_cast<CInterSubCom_T&>(*card.GetSubObjects()[2]);
    CLogicModule_T* onCom1 = com1.DropSymbol(12);
    CLogicModule_T* onCom3 = com3.DropSymbol(12);
    ASSERT_NE(onCom1, nullptr);
    ASSERT_NE(onCom3, nullptr);
    onCom1->Name = "projector";
    onCom3->Name = "screen";
    CLogicModule_T* onBus = g_pProject->CreateDeviceModule("12");
    ASSERT_EQ(object.PlaceSymbol(onBus), 0);
    onBus->Name = "bus";
    ASSERT_NE(object.GetOwnSymbol(), nullptr);
    object.GetOwnSymbol()->Name = "own";
    CLogicModule_T* program = AddGate("logic", nullptr, nullptr);
    TreeNode* group = g_pProgramTreeMgr->AddGroupNode(g_pProject->GetLogicNode(), "2:Group");
    group->SetGroupMarker();
    platform::ui::InspectorRow* groupRow = g_pProgramInspectorMgr->AddCategoryRow(g_pProject->GetLogicRow(), "2:Group");
    AddGate("grouped", group, groupRow);
    ASSERT_EQ(onCom1->ConnectSignal(onCom1->Outputs[0], "power"), 0);
    ASSERT_EQ(program->ConnectSignal(program->Inputs[0], "power"), 0);
    ASSERT_EQ(program->ConnectSignal(program->Outputs[0], "lift"), 0);
    ASSERT_EQ(onCom3->ConnectSignal(onCom3->Inputs[0], "lift"), 0);

    const std::string saved = SaveTo("ports.QVZ");
    EXPECT_NE(saved.find("<SubObject ID=\"0\" DeviceName=\"Relay 2\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<NetObject ID=\"3\" DeviceName=\"Keypad\""), std::string::npos) << saved;

    ASSERT_TRUE(g_pFileMgr->OpenProjectFile(folder.PathOf("ports.QVZ")));
    testsupport::ExpectBytesEqual(saved, SaveTo("ports-again.QVZ"));
    EXPECT_FALSE(g_pProject->IsModified());

    // The program tree: the cards' node first, then the network objects, the program and the
    // signals.
    const auto& tree = Form().ProViewTree;
    EXPECT_EQ(Captions(tree, nullptr),
              (std::vector<std::string>{"Ostrabel Modules", "NetWork Modules", "Logic", "Signal List"}));
    TreeNode* cards = tree.TopLevel(0);
    ASSERT_EQ(cards->Count(), 1);
    EXPECT_EQ(cards->Child(0)->Caption(), "Slot-01:  Card");
    EXPECT_EQ(Captions(tree, cards->Child(0)),
              (std::vector<std::string>{"Port-1 : AND : projector", "Port-3 : AND : screen"}));
    TreeNode* networks = tree.TopLevel(1);
    ASSERT_EQ(networks->Count(), 1);
    // The object of type 2 is captioned by its own symbol.
    EXPECT_EQ(networks->Child(0)->Caption(), "NetID-04 : AND : own");

    // The system tree: the host, its card with its ports and relay, the network object with its
    // port.
    const auto& sys = Form().SysTree;
    TreeNode* hostNode = sys.TopLevel(0);
    EXPECT_EQ(hostNode->Caption(), "Host A");
    auto& loadedCard = dynamic_cast<CRIOPort_T&>(*Host()->SlotObjects().at(0));
    auto& loadedObject = dynamic_cast<CRNetObjectWithSlot_T&>(*Host()->NetObjects().at(0));
    EXPECT_EQ(loadedCard.GetSysTreeNode()->Caption(), "Slot-01:  Card");
    EXPECT_EQ(Captions(sys, loadedCard.GetSysTreeNode()),
              (std::vector<std::string>{"ID 1:{Empty}", "Relay 2", "ID 3:{Empty}"}));
    EXPECT_EQ(loadedObject.GetSysTreeNode()->Caption(), "Keypad");
    EXPECT_EQ(Captions(sys, loadedObject.GetSysTreeNode()), (std::vector<std::string>{"ID 1:{Empty}"}));

    // The symbols came back on their ports with their names, owners and bindings.
    ASSERT_EQ(loadedCard.GetSubObjects()[0]->GetSymbols().size(), 1u);
    const CLogicModule_T* projector = loadedCard.GetSubObjects()[0]->GetSymbols()[0];
    EXPECT_EQ(projector->Name, "projector");
    EXPECT_EQ(projector->OwnerDevice, loadedCard.GetSubObjects()[0].get());
    EXPECT_TRUE(loadedCard.GetSubObjects()[1]->GetSymbols().empty());
    ASSERT_EQ(loadedCard.GetSubObjects()[2]->GetSymbols().size(), 1u);
    EXPECT_EQ(loadedCard.GetSubObjects()[2]->GetSymbols()[0]->Name, "screen");
    ASSERT_EQ(loadedObject.GetSubObjects()[0]->GetSymbols().size(), 1u);
    EXPECT_EQ(loadedObject.GetSubObjects()[0]->GetSymbols()[0]->Name, "bus");
    ASSERT_NE(loadedObject.GetOwnSymbol(), nullptr);
    EXPECT_EQ(loadedObject.GetOwnSymbol()->Name, "own");
    EXPECT_EQ(g_pProject->DeviceModules.size(), 4u);
    const CSignal_T* power = g_pProject->FindSignal("power");
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->Drivers.size(), 1u);
    EXPECT_EQ(power->Targets.size(), 1u);
    const CSignal_T* lift = g_pProject->FindSignal("lift");
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(lift->Targets.size(), 1u);
}

TEST_F(ProjectFileTest, AnyNonZeroNodeTypeIsAGroup)
{
    WritePicture("host.bmp", 600, 150);
    const std::string children = HostElement(kHostAttributes) + "<Node Type=\"2\" Caption=\"1:Odd\">\r\n" +
                                 GateNode("IsComment=\"0\" Name=\"in\" Visible=\"0\"") + "</Node>\r\n";
    ASSERT_TRUE(g_pFileMgr->OpenProjectFile(WriteProject("groups.QVZ", "FontSize=\"9\"", children)));
    TreeNode* logic = g_pProject->GetLogicNode();
    ASSERT_EQ(logic->Count(), 1);
    TreeNode* group = logic->Child(0);
    EXPECT_TRUE(IsGroupNode(group));
    EXPECT_EQ(group->Caption(), "1:Odd");
    ASSERT_EQ(group->Count(), 1);
    ASSERT_NE(group->Child(0)->DataAs<CLogicModule_T>(), nullptr);
    EXPECT_EQ(group->Child(0)->DataAs<CLogicModule_T>()->Name, "in");
    // It is written back as a group of type 1.
    EXPECT_NE(SaveTo("groups2.QVZ").find("<Node Type=\"1\" Caption=\"1:Odd\">\r\n<Node Type=\"0\">"),
              std::string::npos);
}

TEST_F(ProjectFileTest, OpeningNumbersTheProgramAsEachPlacedSymbolDoes)
{
    // Each placed symbol renumbers the program from its own place among its siblings on: a group
    // that no such renumbering reaches keeps the number its file gives it.
    WritePicture("host.bmp", 600, 150);
    const std::string gate = GateNode("IsComment=\"0\" Name=\"g\" Visible=\"0\"");
    const std::string children = HostElement(kHostAttributes) + "<Node Type=\"1\" Caption=\"5:First\">\r\n" + gate +
                                 "</Node>\r\n<Node Type=\"1\" Caption=\"7:Stale\"/>\r\n" + gate +
                                 "<Node Type=\"1\" Caption=\"9:Tail\">\r\n<Node Type=\"1\" Caption=\"4:Inner\"/>\r\n"
                                 "</Node>\r\n";
    ASSERT_TRUE(g_pFileMgr->OpenProjectFile(WriteProject("numbers.QVZ", "FontSize=\"9\"", children)));
    TreeNode* logic = g_pProject->GetLogicNode();
    ASSERT_EQ(logic->Count(), 4);
    EXPECT_EQ(logic->Child(0)->Caption(), "1:First");
    EXPECT_EQ(logic->Child(1)->Caption(), "7:Stale");
    EXPECT_EQ(logic->Child(3)->Caption(), "9:Tail");
    EXPECT_EQ(logic->Child(3)->Child(0)->Caption(), "4:Inner");
    EXPECT_EQ(g_pProject->GetLogicRow()->Child(0)->Caption(), "1:First");
    EXPECT_EQ(g_pProject->GetLogicRow()->Child(1)->Caption(), "7:Stale");
}

TEST_F(ProjectFileTest, SaveWithBackupKeepsThePreviousBytesBesideTheProject)
{
    ASSERT_EQ(g_pOptionMgr->GetBackup(), 1);
    ASSERT_EQ(g_pOptionMgr->GetBackupFolder(), "");
    const std::string path = folder.WriteFile("work/x.QVZ", "previous bytes");
    g_pProject->SetFileName(path);
    g_pProject->Header.SysName = "new";
    g_pProject->SetModified(true);
    ASSERT_TRUE(g_pProMgr->Save());
    EXPECT_EQ(folder.ReadFile("work/x.BAK"), "previous bytes");
    EXPECT_NE(folder.ReadFile("work/x.QVZ").find("SysName=\"new\""), std::string::npos);
    EXPECT_FALSE(g_pProject->IsModified());
}

TEST_F(ProjectFileTest, SignalNamesInAMultiByteCodePageAreRestoredAsSaved)
{
    // A name as a Chinese installer writes it (GBK): its first byte is 0x80 or above. The user
    // could not type it here, but a file that holds it opens and saves to the same bytes.
    const std::string gbk = "\xD0\xC5\xBA\xC5";
    LoadHost(kDevices);
    g_pProject->SetFileName(folder.PathOf("gbk.QVZ"));  // the file records its own path
    CLogicModule_T* first = AddGate("first", nullptr, nullptr);
    CLogicModule_T* second = AddGate("second", nullptr, nullptr);
    ASSERT_EQ(first->ConnectSignal(first->Outputs[0], "x"), 0);
    ASSERT_EQ(second->ConnectSignal(second->Inputs[0], "x"), 0);
    EXPECT_EQ(first->ConnectSignal(first->Inputs[0], gbk), ConnectBadFirstChar) << "typed names keep the rule";
    std::string text = SaveTo("plant.QVZ");
    for (std::size_t at = text.find("Signal=\"x\""); at != std::string::npos; at = text.find("Signal=\"x\"", at)) {
        text.replace(at, 10, "Signal=\"" + gbk + "\"");
    }
    folder.WriteFile("gbk.QVZ", text);

    ASSERT_TRUE(g_pFileMgr->OpenProjectFile(folder.PathOf("gbk.QVZ")));
    CSignal_T* signal = g_pProject->FindSignal(gbk);
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(signal->Drivers.size(), 1u);
    EXPECT_EQ(signal->Targets.size(), 1u);
    testsupport::ExpectBytesEqual(text, SaveTo("again.QVZ"));
}

TEST_F(ProjectFileTest, FailedSaveInAReadOnlyFolderKeepsProjectAndBackupAndGivesTheReason)
{
    ASSERT_EQ(g_pOptionMgr->GetBackup(), 1);
    const std::string dir = folder.MakeFolder("work");
    const std::string path = folder.WriteFile("work/x.QVZ", "previous bytes");
    folder.WriteFile("work/x.BAK", "older bytes");
    g_pProject->SetFileName(path);
    g_pProject->Header.SysName = "new";
    g_pProject->SetModified(true);
    ::chmod(folder.Root().c_str(), 0755);
    ::chmod(dir.c_str(), 0555);

    const std::string failure = testsupport::RunWithoutRootRights([&]() -> std::string {
        testsupport::MessageBoxScript childBoxes;
        childBoxes.Answer(platform::ui::IdOk);
        testing::internal::CaptureStderr();
        const bool saved = g_pProMgr->Save();
        const std::string errors = testing::internal::GetCapturedStderr();
        if (saved) {
            return "saved into a read-only folder";
        }
        const auto calls = childBoxes.Calls();
        const std::string expected =
            "Saving file is Error\n\n" + path + ": " + std::strerror(EACCES) + "\nThe file on disk was not changed.";
        if (calls.size() != 1 || calls[0].text != expected || calls[0].caption != "error") {
            return "message: " + (calls.empty() ? std::string("none") : calls[0].text);
        }
        if (errors.find(std::strerror(EACCES)) == std::string::npos || errors.find(path) == std::string::npos) {
            return "stderr: " + errors;
        }
        return g_pProject->IsModified() ? "" : "modified mark cleared";
    });
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(folder.ReadFile("work/x.QVZ"), "previous bytes");
    EXPECT_EQ(folder.ReadFile("work/x.BAK"), "older bytes");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
}

TEST_F(ProjectFileTest, SavesKilledAtRandomMomentsLeaveWholeVersionsAndTheNextSaveCleansUp)
{
    // Large versions, so that a kill often lands in the middle of writing one.
    constexpr int kVersions = 4;
    constexpr int kKills = 40;
    const auto setVersion = [](int i) {
        g_pProject->Header.SysName = "version " + std::to_string(i);
        g_pProject->Header.Comment = std::string(400000, static_cast<char>('a' + i));
    };
    const std::string dir = folder.MakeFolder("work");
    const std::string path = folder.PathOf("work/x.QVZ");
    g_pProject->SetFileName(path);  // the file records its own path
    std::set<std::string> versions;
    for (int i = 0; i < kVersions; ++i) {
        setVersion(i);
        versions.insert(SaveTo("scratch.QVZ"));
    }
    std::filesystem::remove(folder.PathOf("scratch.QVZ"));

    setVersion(0);
    ASSERT_TRUE(g_pProMgr->Save());

    std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> delay(0, 40000);
    for (int kill = 0; kill < kKills; ++kill) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; i = (i + 1) % kVersions) {
                setVersion(i);
                // The process killed before wrote the file after this one's parent did: asked,
                // this one overwrites it.
                if (g_pProMgr->ProjectFileChangedOnDisk()) {
                    boxes.Answer(platform::ui::IdYes);
                }
                g_pProMgr->Save();
            }
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(versions.count(folder.ReadFile("work/x.QVZ")), 1u) << "after kill " << kill;
        if (folder.Exists("work/x.BAK")) {
            ASSERT_EQ(versions.count(folder.ReadFile("work/x.BAK")), 1u) << "after kill " << kill;
        }
        // Whatever else a kill leaves is a temporary file of the project or of its backup.
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            ASSERT_TRUE(name == "x.QVZ" || name == "x.BAK" || platform::file::IsTemporaryFileNameOf("x.QVZ", name) ||
                        platform::file::IsTemporaryFileNameOf("x.BAK", name))
                << name;
        }
    }

    setVersion(kVersions - 1);
    const std::string lastBefore = folder.ReadFile("work/x.QVZ");
    // The killed processes wrote the file after this one did: the save asks first, and Yes
    // overwrites.
    if (g_pProMgr->ProjectFileChangedOnDisk()) {
        boxes.Answer(platform::ui::IdYes);
    }
    ASSERT_TRUE(g_pProMgr->Save());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"x.BAK", "x.QVZ"}));
    EXPECT_EQ(folder.ReadFile("work/x.BAK"), lastBefore);
    ASSERT_TRUE(g_pFileMgr->OpenProjectFile(path));
    EXPECT_EQ(g_pProject->Header.SysName, "version " + std::to_string(kVersions - 1));
    ASSERT_TRUE(g_pFileMgr->OpenProjectFile(folder.PathOf("work/x.BAK")));
    g_pProject->SetFileName(path);
    EXPECT_EQ(versions.count(SaveTo("reloaded.QVZ")), 1u);
}

}  // namespace
