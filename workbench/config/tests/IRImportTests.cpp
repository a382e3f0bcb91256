// Importing infrared device files (".cir") into the infrared library, the module folder and the
// device library.

#include "tests/support/OpenedFiles.h"
#include "workbench/config/tests/ConfigTestFixture.h"

#include "platform/file/AtomicWriter.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BytesEqual.h"
#include "tests/support/FileLocks.h"
#include "tests/support/FolderListing.h"
#include "tests/support/GuiApplication.h"
#include "workbench/config/IRImport.h"
#include "workbench/config/IRLibFiles.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace configtest;
using platform::ui::IdOk;

namespace {

const std::string kDevLib =
    "<?xml version=\"1.0\"?>\r\n<tree>\r\n"
    "<Record ID=\"42\" Name=\"IR Devices\" ParentID=\"0\" TypeID=\"0\" ModueID=\"0\" ImageID=\"1\" "
    "SelectedImageID=\"1\"/>\r\n"
    "</tree>\r\n";
const std::string kIRLib = "<?xml version=\"1.0\"?>\r\n<IR>\r\n<Record ID=\"3\" IRID=\"OLD\"/>\r\n</IR>\r\n";
const std::string kIRUID = "123456789012345";
const std::string kTvFile =
    "<Module IRUID=\"123456789012345\" Caption=\"TV &amp; set\">\r\n<Key Name=\"On\" Data=\"0A0B\"/>\r\n</Module>\r\n";

using testsupport::NobodyUid;

// Answers each box by calling `answer` with it (while the box is up).
class BoxWithAction : public platform::ui::MessageBoxHandler {
public:
    explicit BoxWithAction(std::function<int(const std::string& text)> answer) : m_Answer(std::move(answer)) {}
    int Show(const std::string& text, const std::string& caption, unsigned) override
    {
        texts.push_back(text);
        captions.push_back(caption);
        return m_Answer(text);
    }
    bool RunsOnGuiThread() const override { return false; }

    std::vector<std::string> texts;
    std::vector<std::string> captions;

private:
    std::function<int(const std::string&)> m_Answer;
};

class IRImportTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        folder.WriteFile("QuarvDB/DevLib.txt", kDevLib);
        folder.WriteFile("QuarvDB/SymLibTree.txt", "<?xml version=\"1.0\"?>\r\n<tree/>\r\n");
        folder.WriteFile("QuarvDB/IRLib.txt", kIRLib);
        std::filesystem::create_directories(folder.PathOf("IRModules"));
        ASSERT_TRUE(g_pProMgr->Init());
    }

    // Runs the dialog's OK on the folder and returns the boxes it showed.
    std::vector<platform::ui::MessageBoxCall> Import(const std::string& dir,
                                                     std::initializer_list<int> answers = {IdOk})
    {
        testsupport::MessageBoxScript script;
        script.Answer(answers);
        form.LblDir = dir;
        form.BtnOkClick();
        return script.Calls();
    }

    static std::string Completed(int count)
    {
        return "Import IR Module is completed," + std::to_string(count) + " Number file is Import!";
    }

    std::string ModuleFile() const { return "IRModules/IRModule" + kIRUID + ".irc"; }

    TImportIRForm form;
};

TEST_F(IRImportTest, ImportsTheFilesOfAFolderOnceAndARepeatChangesNoLibrary)
{
    const std::string tv = folder.WriteFile("in/tv.cir", kTvFile);
    std::filesystem::create_directories(folder.PathOf("in/old.cir"));
    folder.WriteFile("in/notes.txt", "not infrared");

    auto calls = Import(folder.PathOf("in"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, Completed(1));
    EXPECT_EQ(calls[0].caption, "Configure");
    EXPECT_EQ(calls[0].flags, platform::ui::MbOk | platform::ui::MbIconInformation);
    EXPECT_EQ(form.ListBox, std::vector<std::string>{tv});

    const std::string irLib =
        "<?xml version=\"1.0\"?>\r\n<IR>\r\n<Record ID=\"3\" IRID=\"OLD\"/>\r\n"
        "<Record ID=\"4\" IRID=\"123456789012345\"/>\r\n</IR>\r\n";
    const std::string devLib = kDevLib.substr(0, kDevLib.size() - std::string("</tree>\r\n").size()) +
                               "<Record ID=\"43\" Name=\"TV &amp; set\" ParentID=\"42\" TypeID=\"5\" ModueID=\"4\" "
                               "ImageID=\"14\" SelectedImageID=\"14\"/>\r\n</tree>\r\n";
    testsupport::ExpectBytesEqual(irLib, folder.ReadFile("QuarvDB/IRLib.txt"));
    testsupport::ExpectBytesEqual(devLib, folder.ReadFile("QuarvDB/DevLib.txt"));
    testsupport::ExpectBytesEqual(kTvFile, folder.ReadFile(ModuleFile()));
    EXPECT_EQ(g_pProMgr->LookupIRID("4"), kIRUID);

    // Again, from a folder text ending in the separator, over a module file that changed: the
    // replacement is asked first; counted, module refreshed, no new record.
    folder.WriteFile(ModuleFile(), "stale");
    calls = Import(folder.PathOf("in") + "/", {platform::ui::IdYes, IdOk});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text,
              "The IR module \"TV & set\" is in the library already.\nProjects that use it will read "
              "the new version from\n" +
                  folder.PathOf("in") + "/tv.cir\nfrom now on.\n\nReplace it?");
    EXPECT_EQ(calls[0].caption, "Confirmation");
    EXPECT_EQ(calls[0].flags, platform::ui::MbYesNo | platform::ui::MbIconInformation);
    EXPECT_EQ(calls[1].text, Completed(1));
    testsupport::ExpectBytesEqual(irLib, folder.ReadFile("QuarvDB/IRLib.txt"));
    testsupport::ExpectBytesEqual(devLib, folder.ReadFile("QuarvDB/DevLib.txt"));
    testsupport::ExpectBytesEqual(kTvFile, folder.ReadFile(ModuleFile()));
}

// The folder is walked once for all its files, by the rule for links, and each file is read once
// inside it: not the whole path again for every file.
TEST_F(IRImportTest, AFolderIsWalkedOnceAndEachFileReadOnce)
{
    const char* const names[] = {"a.cir", "b.cir", "c.cir"};
    for (int i = 0; i < 3; ++i) {
        const std::string id = "10000000000000" + std::to_string(i);
        folder.WriteFile(std::string("in/") + names[i],
                         "<Module IRUID=\"" + id + "\" Caption=\"Set " + std::to_string(i) + "\">\r\n</Module>\r\n");
    }
    const testsupport::OpenCount walked("in");
    const testsupport::OpenCount first("a.cir");
    const testsupport::OpenCount third("c.cir");
    const auto calls = Import(folder.PathOf("in"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, Completed(3));
    EXPECT_EQ(walked.Count(), 1);
    EXPECT_EQ(first.Count(), 1);
    EXPECT_EQ(third.Count(), 1);
}

// The folder chosen is another member's link in the team's folder (0775) to a private folder of the
// user's: it is not followed, nothing is imported, and the box says why. A missing folder still
// does nothing.
TEST_F(IRImportTest, AFolderThatIsAnotherMembersLinkIsNotImportedAndTheBoxSaysWhy)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    folder.WriteFile("private/tv.cir", kTvFile);
    ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
    const std::string link = team + "/in";
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(folder.PathOf("private"), link, NobodyUid()));
    const std::string irLib = folder.ReadFile("QuarvDB/IRLib.txt");

    const auto calls = Import(link);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, link + " is error!\n" + link +
                                 " is a link that another user made in a shared folder; it is not followed, and the "
                                 "folder was not read");
    EXPECT_EQ(form.ListBox, std::vector<std::string>{});
    EXPECT_EQ(folder.ReadFile("QuarvDB/IRLib.txt"), irLib);
    EXPECT_FALSE(folder.Exists(ModuleFile()));

    EXPECT_EQ(Import(team + "/missing", {}).size(), 0u);
}

TEST_F(IRImportTest, NoToReplacingAModuleOfTheLibraryChangesNothingAndTheSameBytesAskNothing)
{
    folder.WriteFile("QuarvDB/IRLib.txt",
                     "<?xml version=\"1.0\"?>\r\n<IR>\r\n<Record ID=\"7\" IRID=\"" + kIRUID + "\"/>\r\n</IR>\r\n");
    const std::string devLib = kDevLib.substr(0, kDevLib.size() - std::string("</tree>\r\n").size()) +
                               "<Record ID=\"43\" Name=\"TV\" ParentID=\"42\" TypeID=\"5\" ModueID=\"7\" "
                               "ImageID=\"14\" SelectedImageID=\"14\"/>\r\n</tree>\r\n";
    folder.WriteFile("QuarvDB/DevLib.txt", devLib);
    folder.WriteFile(ModuleFile(), "older version");
    folder.WriteFile("in/tv.cir", kTvFile);
    const std::string irLib = folder.ReadFile("QuarvDB/IRLib.txt");

    auto calls = Import(folder.PathOf("in"), {platform::ui::IdNo, IdOk});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].text.find("\"TV & set\" is in the library already"), std::string::npos) << calls[0].text;
    EXPECT_EQ(calls[1].text, Completed(0));
    EXPECT_TRUE(form.ListBox.empty());
    EXPECT_EQ(folder.ReadFile(ModuleFile()), "older version");
    EXPECT_EQ(folder.ReadFile("QuarvDB/IRLib.txt"), irLib);
    EXPECT_EQ(folder.ReadFile("QuarvDB/DevLib.txt"), devLib);

    // A module file of the same bytes is replaced by nothing new: no question.
    folder.WriteFile(ModuleFile(), kTvFile);
    calls = Import(folder.PathOf("in"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, Completed(1));
}

TEST_F(IRImportTest, FolderWithoutInfraredFilesOrMissingFolder)
{
    std::filesystem::create_directories(folder.PathOf("empty/sub.cir"));
    auto calls = Import(folder.PathOf("empty"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Can not Find IR File!");
    EXPECT_EQ(calls[0].caption, "Configure");
    EXPECT_TRUE(Import(folder.PathOf("missing"), {}).empty());
    testsupport::ExpectBytesEqual(kIRLib, folder.ReadFile("QuarvDB/IRLib.txt"));
    testsupport::ExpectBytesEqual(kDevLib, folder.ReadFile("QuarvDB/DevLib.txt"));
}

TEST_F(IRImportTest, ExtensionMatchesInAnyCaseAndNewDevicesGetConsecutiveNumbers)
{
    folder.WriteFile("in/a.CIR", "<Module IRUID=\"A_1\" Caption=\"A\"/>");
    folder.WriteFile("in/b.Cir", "<Module IRUID=\"B-2\" Caption=\"B\"/>");
    const auto calls = Import(folder.PathOf("in"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, Completed(2));
    const std::string devLib = folder.ReadFile("QuarvDB/DevLib.txt");
    EXPECT_NE(devLib.find("<Record ID=\"43\" Name=\"A\" ParentID=\"42\" TypeID=\"5\" ModueID=\"4\""),
              std::string::npos);
    EXPECT_NE(devLib.find("<Record ID=\"44\" Name=\"B\" ParentID=\"42\" TypeID=\"5\" ModueID=\"5\""),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf("IRModules/IRModuleA_1.irc")));
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf("IRModules/IRModuleB-2.irc")));
}

TEST_F(IRImportTest, BadFilesAreReportedSkippedAndNotCounted)
{
    // The box gives the reason after the path and " is error!".
    const struct {
        const char* name;
        const char* content;
        const char* reason;
    } cases[] = {
        {"broken.cir", "<Module IRUID=\"X\"", "It is not a well-formed XML file."},
        {"nomodule.cir", "<Other IRUID=\"X\"/>", "It has no \"Module\" element."},
        {"path.cir", "<Module IRUID=\"../../QuarvDB/evil\" Caption=\"E\"/>",
         "Its IRUID \"../../QuarvDB/evil\" cannot name a module file."},
        {"blank.cir", "<Module IRUID=\"\" Caption=\"E\"/>", "Its \"Module\" has no IRUID."},
    };
    for (const auto& c : cases) {
        const std::string path = folder.WriteFile(std::string("bad/") + c.name, c.content);
        const auto calls = Import(folder.PathOf("bad"), {IdOk, IdOk});
        ASSERT_EQ(calls.size(), 2u) << c.name;
        EXPECT_EQ(calls[0].text, path + " is error!\n" + c.reason);
        EXPECT_EQ(calls[0].caption, "error");
        EXPECT_EQ(calls[1].text, Completed(0));
        EXPECT_TRUE(form.ListBox.empty());
        std::filesystem::remove(path);
    }
    testsupport::ExpectBytesEqual(kIRLib, folder.ReadFile("QuarvDB/IRLib.txt"));
    testsupport::ExpectBytesEqual(kDevLib, folder.ReadFile("QuarvDB/DevLib.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("QuarvDB/evil.irc")));
}

// A file over the bound of an infrared device file is refused before a byte of it is read (a sparse
// file: its size is known at once), and the box says so in the import's own words.
TEST_F(IRImportTest, AFileOverTheBoundIsNotReadAndTheBoxSaysItIsTooLarge)
{
    const std::string big = folder.WriteFile("big/huge.cir", "");
    ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(platform::xml::kMaxDefinitionFileBytes) + 1), 0);
    const auto calls = Import(folder.PathOf("big"), {IdOk, IdOk});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, big + " is error!\nIt is larger than an infrared device file can be.");
    EXPECT_EQ(calls[1].text, Completed(0));
    testsupport::ExpectBytesEqual(kIRLib, folder.ReadFile("QuarvDB/IRLib.txt"));
}

// Quendral killed while it imported other modules left their temporary files beside the modules,
// under names no later import writes again: the next import removes them. Never one that a
// running import holds, nor a file that only looks like one, nor one of a file that is no module,
// nor another user's file.
TEST_F(IRImportTest, AnImportRemovesWhatCutImportsOfAnyModuleLeftAndNothingElse)
{
    struct Left {
        const char* name;
        const char* target;  // the file it is the writer's temporary file of; "" none
        bool removed;
        bool anotherUsers = false;
    };
    std::vector<Left> files = {
        {".IRModuleDVD1.irc~0123abcd.tmp", "IRModuleDVD1.irc", true},
        {".IRModuleDVD1.irc~89abcdef.tmp", "IRModuleDVD1.irc", true},
        {".IRModuleTUNER_2-b.irc~00c0ffee.tmp", "IRModuleTUNER_2-b.irc", true},
        {".IRModule123456789012345.irc~deadbeef.tmp", "IRModule123456789012345.irc", true},
        // Held by an import still running.
        {".IRModuleAMP3.irc~0badf00d.tmp", "IRModuleAMP3.irc", false},
        // Not the writer's pattern.
        {".IRModuleDVD1.irc.0123abcd.tmp", "", false},
        {".IRModuleDVD1.irc~0123ABCD.tmp", "", false},
        {"IRModuleDVD1.irc~0123abcd.tmp", "", false},
        // The writer's, but of no module file.
        {".keep.txt~0123abcd.tmp", "keep.txt", false},
        {".IRModule.irc~0123abcd.tmp", "IRModule.irc", false},
        {".IRModuleDVD1.ir~0123abcd.tmp", "IRModuleDVD1.ir", false},
        {".IRModuleDVD 1.irc~0123abcd.tmp", "IRModuleDVD 1.irc", false},
    };
    // Handing a file to another user needs the superuser's rights (CI runs as root).
    if (::geteuid() == 0) {
        files.push_back({".IRModuleVCR4.irc~c0ffee00.tmp", "IRModuleVCR4.irc", false, true});
    }
    std::vector<std::string> kept{"IRModuleDVD1.irc", "IRModule" + kIRUID + ".irc"};
    folder.WriteFile("IRModules/IRModuleDVD1.irc", "a module imported before");
    for (const Left& file : files) {
        if (*file.target != '\0') {
            ASSERT_TRUE(platform::file::IsTemporaryFileNameOf(file.target, file.name)) << file.name;
        }
        const std::string made = folder.WriteFile(std::string("IRModules/") + file.name, file.name);
        if (file.anotherUsers) {
            ASSERT_EQ(::chown(made.c_str(), NobodyUid(), 0), 0);
        }
        if (!file.removed) {
            kept.emplace_back(file.name);
        }
    }
    std::sort(kept.begin(), kept.end());
    testsupport::HeldLock running(folder.PathOf("IRModules/.IRModuleAMP3.irc~0badf00d.tmp"));
    folder.WriteFile("in/tv.cir", kTvFile);

    const auto calls = Import(folder.PathOf("in"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, Completed(1));
    testsupport::ExpectBytesEqual(kTvFile, folder.ReadFile(ModuleFile()));
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("IRModules")), kept);
    for (const Left& file : files) {
        if (!file.removed) {
            EXPECT_EQ(folder.ReadFile(std::string("IRModules/") + file.name), file.name);
        }
    }
}

TEST_F(IRImportTest, FailedCopyAddsNoRecord)
{
    std::filesystem::remove_all(folder.PathOf("IRModules"));
    const std::string tv = folder.WriteFile("in/tv.cir", kTvFile);
    const auto calls = Import(folder.PathOf("in"), {IdOk, IdOk});
    ASSERT_EQ(calls.size(), 2u);
    // The system's reason follows the program's text.
    EXPECT_EQ(calls[0].text,
              tv + " is error!\nCannot copy it to \"" + folder.PathOf(ModuleFile()) + "\": No such file or directory");
    EXPECT_EQ(calls[1].text, Completed(0));
    testsupport::ExpectBytesEqual(kIRLib, folder.ReadFile("QuarvDB/IRLib.txt"));
    testsupport::ExpectBytesEqual(kDevLib, folder.ReadFile("QuarvDB/DevLib.txt"));
}

TEST_F(IRImportTest, RepeatImportGivesBackAMissingDeviceRecord)
{
    // The infrared record exists (an earlier import whose device record was lost).
    folder.WriteFile("QuarvDB/IRLib.txt",
                     "<?xml version=\"1.0\"?>\r\n<IR>\r\n<Record ID=\"7\" IRID=\"" + kIRUID + "\"/>\r\n</IR>\r\n");
    g_pProMgr->ReloadIRLibrary(folder.PathOf("QuarvDB/IRLib.txt"));
    folder.WriteFile("in/tv.cir", kTvFile);
    Import(folder.PathOf("in"));
    const std::string once = folder.ReadFile("QuarvDB/DevLib.txt");
    EXPECT_NE(once.find("<Record ID=\"43\" Name=\"TV &amp; set\" ParentID=\"42\" TypeID=\"5\" ModueID=\"7\""),
              std::string::npos)
        << once;
    Import(folder.PathOf("in"));
    EXPECT_EQ(folder.ReadFile("QuarvDB/DevLib.txt"), once);
}

TEST_F(IRImportTest, MissingDeviceLibraryIsReportedAndTheDeviceStillCounts)
{
    std::filesystem::remove(folder.PathOf("QuarvDB/DevLib.txt"));
    folder.WriteFile("in/tv.cir", kTvFile);
    // Rebuilding the device library reports its missing file as well.
    const auto calls = Import(folder.PathOf("in"), {IdOk, IdOk, IdOk});
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, "Device Library  Not Exist!");
    EXPECT_EQ(calls[2].text, Completed(1));
    EXPECT_EQ(g_pProMgr->LookupIRID("4"), kIRUID);
}

TEST_F(IRImportTest, FolderButtonPutsTheChosenFolderInTheEdit)
{
    std::string title;
    TImportIRForm picker([&](const std::string& t) -> std::optional<std::string> {
        title = t;
        return std::string("/some/dir");
    });
    picker.Button1Click();
    EXPECT_EQ(title, "Select Dir\xEF\xBC\x9A");
    EXPECT_EQ(picker.LblDir, "/some/dir");
    TImportIRForm cancelled([](const std::string&) { return std::optional<std::string>(); });
    cancelled.LblDir = "kept";
    cancelled.Button1Click();
    EXPECT_EQ(cancelled.LblDir, "kept");
}

TEST_F(IRImportTest, TwoWritersMeetOnTheLibraryLockAndKeepEachOthersRecords)
{
    // Another Quendral holds the lock: it has read the library and writes its own record to what
    // it read before it lets go.
    // The library lock as another Quendral holds it: a lock of its own on the data folder.
    testsupport::HeldLock other(DataFolder());
    platform::xml::XmlDocument otherRead;
    ASSERT_TRUE(otherRead.Load(folder.PathOf("QuarvDB/IRLib.txt")));
    bool otherWrote = false;
    const auto otherWrites = [&] {
        if (otherWrote) {
            return;
        }
        otherWrote = true;
        ASSERT_TRUE(otherRead.FindElem("IR"));
        otherRead.IntoElem();
        while (otherRead.FindElem("Record")) {
        }
        otherRead.AddElem("Record");
        otherRead.SetAttrib("ID", 4);
        otherRead.SetAttrib("IRID", "OTHER4");
        ASSERT_TRUE(otherRead.Save(folder.PathOf("QuarvDB/IRLib.txt")));
        other.Release();
    };
    std::vector<std::string> holders;
    form.OnLockBusy = [&](const std::string& holder, const std::function<bool()>& tryTake) {
        holders.push_back(holder);
        EXPECT_FALSE(tryTake());
        otherWrites();
        return tryTake();
    };
    const std::string tv = folder.WriteFile("in/tv.cir", kTvFile);
    const auto calls = Import(folder.PathOf("in"));
    otherWrites();  // when the import did not wait, the other one writes after it

    EXPECT_EQ(holders, std::vector<std::string>{"another Quendral (process " + std::to_string(::getpid()) + ")"});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, Completed(1));
    testsupport::ExpectBytesEqual(
        "<?xml version=\"1.0\"?>\r\n<IR>\r\n<Record ID=\"3\" IRID=\"OLD\"/>\r\n"
        "<Record ID=\"4\" IRID=\"OTHER4\"/>\r\n<Record ID=\"5\" IRID=\"" +
            kIRUID + "\"/>\r\n</IR>\r\n",
        folder.ReadFile("QuarvDB/IRLib.txt"));
    EXPECT_NE(folder.ReadFile("QuarvDB/DevLib.txt")
                  .find("Name=\"TV &amp; set\" ParentID=\"42\" TypeID=\"5\" "
                        "ModueID=\"5\""),
              std::string::npos);
}

TEST_F(IRImportTest, GivingUpWaitingForTheLockImportsNothingMoreAndSaysSo)
{
    folder.WriteFile("in/a.cir", "<Module IRUID=\"A_1\" Caption=\"A\"/>");
    folder.WriteFile("in/b.cir", "<Module IRUID=\"B_2\" Caption=\"B\"/>");
    // The library lock as another Quendral holds it: a lock of its own on the data folder.
    testsupport::HeldLock other(DataFolder());
    int waits = 0;
    form.OnLockBusy = [&](const std::string&, const std::function<bool()>& tryTake) {
        ++waits;
        EXPECT_FALSE(tryTake());
        return false;
    };
    const auto calls = Import(folder.PathOf("in"), {IdOk, IdOk});
    EXPECT_EQ(waits, 1);  // the second file is not waited for again
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Gave up waiting for another Quendral (process " + std::to_string(::getpid()) +
                                 "), which is changing the IR library.\n" + folder.PathOf("in") +
                                 "/a.cir was not imported; the IR library was not changed by it.");
    EXPECT_EQ(calls[0].caption, "Configure");
    EXPECT_EQ(calls[1].text, Completed(0));
    EXPECT_TRUE(form.ListBox.empty());
    testsupport::ExpectBytesEqual(kIRLib, folder.ReadFile("QuarvDB/IRLib.txt"));
    testsupport::ExpectBytesEqual(kDevLib, folder.ReadFile("QuarvDB/DevLib.txt"));
    EXPECT_FALSE(folder.Exists("IRModules/IRModuleA_1.irc"));
    EXPECT_FALSE(folder.Exists("IRModules/IRModuleB_2.irc"));
}

TEST_F(IRImportTest, AModuleAnotherQuendralReplacedWhileTheQuestionWasUpIsAskedAboutAgain)
{
    folder.WriteFile("QuarvDB/IRLib.txt",
                     "<?xml version=\"1.0\"?>\r\n<IR>\r\n<Record ID=\"7\" IRID=\"" + kIRUID + "\"/>\r\n</IR>\r\n");
    folder.WriteFile("QuarvDB/DevLib.txt", kDevLib.substr(0, kDevLib.size() - std::string("</tree>\r\n").size()) +
                                               "<Record ID=\"43\" Name=\"TV\" ParentID=\"42\" TypeID=\"5\" "
                                               "ModueID=\"7\" ImageID=\"14\" SelectedImageID=\"14\"/>\r\n</tree>\r\n");
    folder.WriteFile(ModuleFile(), "first version");
    folder.WriteFile("in/tv.cir", kTvFile);

    // While the first question is up, another Quendral's import puts its own version in place;
    // the second question is about that one, and No keeps it.
    auto boxes = std::make_shared<BoxWithAction>([&](const std::string& text) {
        if (text.find("Replace it?") == std::string::npos) {
            return IdOk;
        }
        if (folder.ReadFile(ModuleFile()) == "first version") {
            folder.WriteFile(ModuleFile(), "other Quendral's version");
            return platform::ui::IdYes;
        }
        return platform::ui::IdNo;
    });
    const auto guard = platform::ui::InstallMessageBoxHandler(boxes);
    form.LblDir = folder.PathOf("in");
    form.BtnOkClick();
    ASSERT_EQ(boxes->texts.size(), 3u);
    EXPECT_NE(boxes->texts[0].find("Replace it?"), std::string::npos);
    EXPECT_NE(boxes->texts[1].find("Replace it?"), std::string::npos);
    EXPECT_EQ(boxes->texts[2], Completed(0));
    EXPECT_EQ(folder.ReadFile(ModuleFile()), "other Quendral's version");
}

}  // namespace
