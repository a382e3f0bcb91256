// The infrared library window's model: listing imported devices and removing them.

#include "workbench/config/tests/ConfigTestFixture.h"

#include "tests/support/BytesEqual.h"
#include "tests/support/GuiApplication.h"
#include "workbench/config/IRLibForm.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

using namespace configtest;
using platform::ui::IdOk;

namespace {

// Builds one device record line with fixed TypeID and image values. The saved files are compared
// byte for byte, so the attribute order, the spelling ModueID and the closing CRLF are all part of
// the expected result. The name goes in unescaped, so callers must pass one without XML special
// characters.
std::string DevRecord(int id, const std::string& name, int parent, int module)
{
    return "<Record ID=\"" + std::to_string(id) + "\" Name=\"" + name + "\" ParentID=\"" + std::to_string(parent) +
           "\" TypeID=\"5\" ModueID=\"" + std::to_string(module) + "\" ImageID=\"14\" SelectedImageID=\"14\"/>\r\n";
}

// Wraps record lines in a root element, both for writing input files and for building expected
// output. With no records it still yields an opening and a closing tag, which differs from the
// self-closed root that an emptied library is saved with.
std::string Library(const std::string& root, const std::string& records)
{
    return "<?xml version=\"1.0\"?>\r\n<" + root + ">\r\n" + records + "</" + root + ">\r\n";
}

// Imported devices 45 (module 2, "TV"), 43 (module 1, "DVD"), 47 (module 9, whose infrared
// record is gone), 48 (no module); record 50 is of another category.
const std::string kDevRecords = DevRecord(45, "TV", 42, 2) + DevRecord(43, "DVD", 42, 1) +
                                DevRecord(47, "Gone", 42, 9) + DevRecord(48, "NoModule", 42, 0) +
                                DevRecord(50, "Relay", 74, 3);
// A device's ModueID is matched to the ID here: TV has module 2, so its infrared record is TV2.
// Record 3 belongs to Relay, a device outside the imported category, so removals of imported
// devices must leave it alone.
const std::string kIRRecords =
    "<Record ID=\"1\" IRID=\"DVD1\"/>\r\n<Record ID=\"2\" IRID=\"TV2\"/>\r\n"
    "<Record ID=\"3\" IRID=\"R3\"/>\r\n";

// Gives each test the same two libraries and three module files. A test that needs another
// starting state overwrites the files before it calls FormCreate; one that imitates a concurrent
// change overwrites them after the removal and before SaveChanges.
class IRLibFormTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        folder.WriteFile("QuarvDB/DevLib.txt", Library("tree", kDevRecords));
        folder.WriteFile("QuarvDB/SymLibTree.txt", "<?xml version=\"1.0\"?>\r\n<tree/>\r\n");
        folder.WriteFile("QuarvDB/IRLib.txt", Library("IR", kIRRecords));
        // One module file for each infrared record. The content is not a real module, as these
        // files are mostly checked for existence alone; the caption tests write their own.
        for (const char* irid : {"DVD1", "TV2", "R3"}) {
            folder.WriteFile(std::string("IRModules/IRModule") + irid + ".irc", "module");
        }
        // Comes after the files are written, so that the project manager starts from this data and
        // not from an empty folder.
        ASSERT_TRUE(g_pProMgr->Init());
    }

    bool ModuleExists(const std::string& irid) const
    {
        return std::filesystem::exists(folder.PathOf("IRModules/IRModule" + irid + ".irc"));
    }

    // Copies the captions in row order, so a comparison with the result checks the sorting as well
    // as the content.
    static std::vector<std::string> Captions(const TIRLibForm& form)
    {
        std::vector<std::string> captions;
        for (const auto& item : form.IRListView) {
            captions.push_back(item.Caption);
        }
        return captions;
    }

    // Marks the rows with the given captions, as a user would before a delete command. It needs a
    // list already filled by FormCreate. It does not clear earlier selections, and a caption that
    // matches no row is silently ignored.
    static void Select(TIRLibForm& form, std::initializer_list<const char*> captions)
    {
        for (auto& item : form.IRListView) {
            for (const char* caption : captions) {
                // The old value is kept with an or because each row is compared with all captions
                // in turn. For {"TV", "DVD"} the TV row matches first, and the later mismatch with
                // "DVD" must not deselect it.
                item.Selected = item.Selected || item.Caption == caption;
            }
        }
    }
};

TEST_F(IRLibFormTest, ListsTheImportedDevicesInIdOrder)
{
    TIRLibForm form;
    form.FormCreate();
    // The file holds 45 before 43, yet DVD (43) comes first. Relay (50) is left out because its
    // parent is 74, not 42.
    EXPECT_EQ(Captions(form), (std::vector<std::string>{"DVD", "TV", "Gone", "NoModule"}));
    // Data carries the device's record ID, 43, and not its module number, which is 1.
    EXPECT_EQ(form.IRListView[0].Data, 43);
    EXPECT_FALSE(form.IsModified());
}

TEST_F(IRLibFormTest, DeletingTwoSelectedDevicesRemovesTheirRecordsAndAfterSavingTheirModules)
{
    TIRLibForm form;
    form.FormCreate();
    Select(form, {"TV", "DVD"});
    // Removes the selection through the key handler, with key code 46, where other tests call
    // Delete1Click.
    form.IRListViewKeyDown(46);
    EXPECT_EQ(Captions(form), (std::vector<std::string>{"Gone", "NoModule"}));
    EXPECT_TRUE(form.IsModified());
    // Nothing on disk changes before the user agrees to save.
    EXPECT_TRUE(ModuleExists("DVD1"));
    EXPECT_TRUE(ModuleExists("TV2"));
    testsupport::ExpectBytesEqual(Library("IR", kIRRecords), folder.ReadFile("QuarvDB/IRLib.txt"));

    ASSERT_TRUE(form.SaveChanges());
    EXPECT_FALSE(ModuleExists("DVD1"));
    EXPECT_FALSE(ModuleExists("TV2"));
    EXPECT_TRUE(ModuleExists("R3"));
    // Records 1 and 2 went with their devices; record 3 stays, since Relay still names module 3.
    testsupport::ExpectBytesEqual(Library("IR", "<Record ID=\"3\" IRID=\"R3\"/>\r\n"),
                                  folder.ReadFile("QuarvDB/IRLib.txt"));
    testsupport::ExpectBytesEqual(Library("tree", DevRecord(47, "Gone", 42, 9) + DevRecord(48, "NoModule", 42, 0) +
                                                      DevRecord(50, "Relay", 74, 3)),
                                  folder.ReadFile("QuarvDB/DevLib.txt"));
    // The project manager's copy follows the file.
    EXPECT_EQ(g_pProMgr->LookupIRID("2"), "");
    EXPECT_EQ(g_pProMgr->LookupIRID("3"), "R3");
}

TEST_F(IRLibFormTest, SavingRemovesFromTheFilesAsTheyAreNowAndKeepsWhatAnotherQuendralChanged)
{
    TIRLibForm form;
    form.FormCreate();
    Select(form, {"TV"});
    form.Delete1Click();
    // Meanwhile another Quendral from the same folder imported a device (module 4) and removed the
    // DVD; the TV's number 2 names what the window read.
    folder.WriteFile(
        "QuarvDB/DevLib.txt",
        Library("tree", DevRecord(45, "TV", 42, 2) + DevRecord(47, "Gone", 42, 9) + DevRecord(48, "NoModule", 42, 0) +
                            DevRecord(50, "Relay", 74, 3) + DevRecord(51, "Amp", 42, 4)));
    folder.WriteFile("QuarvDB/IRLib.txt", Library("IR",
                                                  "<Record ID=\"2\" IRID=\"TV2\"/>\r\n"
                                                  "<Record ID=\"3\" IRID=\"R3\"/>\r\n"
                                                  "<Record ID=\"4\" IRID=\"AMP4\"/>\r\n"));
    folder.WriteFile("IRModules/IRModuleAMP4.irc", "module");
    // Saving has to apply the removal to the files as they now stand. Writing back what the window
    // read earlier would bring the DVD back and lose device 51 with its record 4.
    ASSERT_TRUE(form.SaveChanges());
    testsupport::ExpectBytesEqual(
        Library("IR", "<Record ID=\"3\" IRID=\"R3\"/>\r\n<Record ID=\"4\" IRID=\"AMP4\"/>\r\n"),
        folder.ReadFile("QuarvDB/IRLib.txt"));
    testsupport::ExpectBytesEqual(Library("tree", DevRecord(47, "Gone", 42, 9) + DevRecord(48, "NoModule", 42, 0) +
                                                      DevRecord(50, "Relay", 74, 3) + DevRecord(51, "Amp", 42, 4)),
                                  folder.ReadFile("QuarvDB/DevLib.txt"));
    EXPECT_FALSE(ModuleExists("TV2"));
    EXPECT_TRUE(ModuleExists("AMP4"));
    // Record 4 was added behind the window's back, so finding it shows that the project manager
    // took over the merged file.
    EXPECT_EQ(g_pProMgr->LookupIRID("4"), "AMP4");
}

// A number alone does not identify what was removed. Device 45 and record 2 both exist at saving
// time, but record 2 now carries TUNER2 instead of TV2, so neither may be deleted.
TEST_F(IRLibFormTest, ARecordNumberThatNamesAnotherModuleByNowKeepsItAndItsFile)
{
    TIRLibForm form;
    form.FormCreate();
    Select(form, {"TV"});
    form.Delete1Click();
    // Another Quendral removed the TV and its number went to another device since.
    const std::string devLib = Library("tree", DevRecord(43, "DVD", 42, 1) + DevRecord(45, "Tuner", 42, 2));
    const std::string irLib =
        Library("IR", "<Record ID=\"1\" IRID=\"DVD1\"/>\r\n<Record ID=\"2\" IRID=\"TUNER2\"/>\r\n");
    folder.WriteFile("QuarvDB/DevLib.txt", devLib);
    folder.WriteFile("QuarvDB/IRLib.txt", irLib);
    folder.WriteFile("IRModules/IRModuleTUNER2.irc", "module");
    // Saving still succeeds when nothing is left to remove, and both libraries keep their exact
    // bytes.
    ASSERT_TRUE(form.SaveChanges());
    testsupport::ExpectBytesEqual(devLib, folder.ReadFile("QuarvDB/DevLib.txt"));
    testsupport::ExpectBytesEqual(irLib, folder.ReadFile("QuarvDB/IRLib.txt"));
    EXPECT_TRUE(ModuleExists("TUNER2"));
    EXPECT_TRUE(ModuleExists("DVD1"));
}

TEST_F(IRLibFormTest, DeclinedRemovalKeepsEveryFileAndYesSavesIt)
{
    // The order of the answers matters. No leaves the files intact, so the second round starts
    // from the full data again; with Yes first, the TV would already be gone when the second form
    // looks for it.
    for (const int answer : {platform::ui::IdNo, platform::ui::IdYes}) {
        TIRLibForm form;
        form.FormCreate();
        Select(form, {"TV"});
        form.Delete1Click();
        // The pending list holds full paths and is filled by the removal itself, before any
        // question is asked.
        EXPECT_EQ(form.PendingModuleFiles(), std::vector<std::string>{folder.PathOf("IRModules/IRModuleTV2.irc")});
        testsupport::MessageBoxScript script;
        script.Answer(answer);
        // The result tells whether a save took place, so it is false for No and also, as checked
        // at the end, when there was nothing to ask.
        EXPECT_EQ(form.AskAndSaveChanges(), answer == platform::ui::IdYes);
        ASSERT_EQ(script.Calls().size(), 1u);
        EXPECT_EQ(script.Calls()[0].text, "IR Library has changed,save or not?");
        EXPECT_EQ(script.Calls()[0].caption, "Confirmation");
        EXPECT_EQ(ModuleExists("TV2"), answer == platform::ui::IdNo);
        EXPECT_EQ(folder.ReadFile("QuarvDB/DevLib.txt") == Library("tree", kDevRecords), answer == platform::ui::IdNo);
    }
    // Nothing removed: no question.
    TIRLibForm form;
    form.FormCreate();
    EXPECT_FALSE(form.AskAndSaveChanges());
}

TEST_F(IRLibFormTest, DevicesWithoutInfraredRecordOrModule)
{
    TIRLibForm form;
    form.FormCreate();
    Select(form, {"Gone", "NoModule"});
    form.Delete1Click();
    // The device whose record names no module stays listed; both device records are gone.
    EXPECT_EQ(Captions(form), (std::vector<std::string>{"DVD", "TV", "NoModule"}));
    // Module 9 has no infrared record and module 0 names none, so there is no file to delete. The
    // save below still has work to do, as two device records must go.
    EXPECT_TRUE(form.PendingModuleFiles().empty());
    ASSERT_TRUE(form.SaveChanges());
    testsupport::ExpectBytesEqual(Library("IR", kIRRecords), folder.ReadFile("QuarvDB/IRLib.txt"));
    testsupport::ExpectBytesEqual(
        Library("tree", DevRecord(45, "TV", 42, 2) + DevRecord(43, "DVD", 42, 1) + DevRecord(50, "Relay", 74, 3)),
        folder.ReadFile("QuarvDB/DevLib.txt"));
    EXPECT_TRUE(ModuleExists("DVD1") && ModuleExists("TV2") && ModuleExists("R3"));
}

// The identifier of record 1 contains path separators. It must not be turned into a path to
// delete, but the record itself is still removed along with its device.
TEST_F(IRLibFormTest, ClearAllRemovesEveryListedDeviceAndAnIdentifierThatIsNoFileNameTouchesNoFile)
{
    folder.WriteFile(
        "QuarvDB/IRLib.txt",
        Library("IR", "<Record ID=\"1\" IRID=\"../QuarvDB/DevLib\"/>\r\n<Record ID=\"2\" IRID=\"TV2\"/>\r\n"));
    TIRLibForm form;
    form.FormCreate();
    form.ClearAll1Click();
    // ClearAll1Click leaves the four rows in the list, unlike Delete1Click for devices with a
    // module. The row count therefore does not show what is pending.
    EXPECT_EQ(form.IRListView.size(), 4u);
    EXPECT_EQ(form.PendingModuleFiles(), std::vector<std::string>{folder.PathOf("IRModules/IRModuleTV2.irc")});
    ASSERT_TRUE(form.SaveChanges());
    // Written out literally because an emptied root is saved self-closed, a form that Library does
    // not produce.
    testsupport::ExpectBytesEqual("<?xml version=\"1.0\"?>\r\n<IR/>\r\n", folder.ReadFile("QuarvDB/IRLib.txt"));
    testsupport::ExpectBytesEqual(Library("tree", DevRecord(50, "Relay", 74, 3)),
                                  folder.ReadFile("QuarvDB/DevLib.txt"));
    EXPECT_FALSE(ModuleExists("TV2"));
}

TEST_F(IRLibFormTest, EmptyListChangesNothing)
{
    folder.WriteFile("QuarvDB/DevLib.txt", Library("tree", DevRecord(50, "Relay", 74, 3)));
    // Record 3 is not listed as lacking a device: Relay names it, and a device of another category
    // counts as well.
    folder.WriteFile("QuarvDB/IRLib.txt", Library("IR", "<Record ID=\"3\" IRID=\"R3\"/>\r\n"));
    TIRLibForm form;
    form.FormCreate();
    EXPECT_TRUE(form.IRListView.empty());
    // Both commands must cope with an empty list and leave the form unmodified, so that closing it
    // would raise no question.
    form.ClearAll1Click();
    form.Delete1Click();
    EXPECT_FALSE(form.IsModified());
}

TEST_F(IRLibFormTest, MissingLibrariesAreReported)
{
    // Each library is taken away in turn. The inner block ends the first message script before the
    // second one is set up.
    std::filesystem::remove(folder.PathOf("QuarvDB/IRLib.txt"));
    {
        testsupport::MessageBoxScript script;
        script.Answer(IdOk);
        TIRLibForm form;
        form.FormCreate();
        EXPECT_TRUE(form.IRListView.empty());
        // Refusing to save after a failed load shows no further message, which is why the count
        // below is still one.
        EXPECT_FALSE(form.SaveChanges());
        ASSERT_EQ(script.Calls().size(), 1u);
        EXPECT_EQ(script.Calls()[0].text, "IR File Not Exist ");
    }
    // Puts the infrared library back so that the device library is the only one missing in the
    // second half.
    folder.WriteFile("QuarvDB/IRLib.txt", Library("IR", kIRRecords));
    std::filesystem::remove(folder.PathOf("QuarvDB/DevLib.txt"));
    testsupport::MessageBoxScript script;
    script.Answer(IdOk);
    TIRLibForm form;
    form.FormCreate();
    EXPECT_TRUE(form.IRListView.empty());
    ASSERT_EQ(script.Calls().size(), 1u);
    EXPECT_EQ(script.Calls()[0].text, "Device Library  Not Exist!");
    // A library that did not load is never written.
    EXPECT_FALSE(form.SaveChanges());
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("QuarvDB/DevLib.txt")));
}

TEST_F(IRLibFormTest, InfraredRecordsWithoutADeviceAreListedAndRemoved)
{
    // Imports and saves cut off between the two files left records 5 and 6 without a device.
    folder.WriteFile(
        "QuarvDB/IRLib.txt",
        Library("IR", kIRRecords + "<Record ID=\"5\" IRID=\"XENO5\"/>\r\n<Record ID=\"6\" IRID=\"LOST6\"/>\r\n"));
    // This module has a readable Caption, which the list shows for record 5. Record 6 gets no
    // module file, so its row falls back to the identifier LOST6.
    folder.WriteFile("IRModules/IRModuleXENO5.irc", "<Module IRUID=\"XENO5\" Caption=\"Xeno[TV-1]\"/>");
    TIRLibForm form;
    form.FormCreate();
    // Records without a device follow the devices, here 5 and then 6.
    EXPECT_EQ(Captions(form), (std::vector<std::string>{"DVD", "TV", "Gone", "NoModule", "Xeno[TV-1] (no device entry)",
                                                        "LOST6 (no device entry)"}));
    Select(form, {"Xeno[TV-1] (no device entry)", "LOST6 (no device entry)"});
    form.IRListViewKeyDown(46);
    EXPECT_EQ(Captions(form), (std::vector<std::string>{"DVD", "TV", "Gone", "NoModule"}));
    EXPECT_TRUE(form.IsModified());
    EXPECT_TRUE(ModuleExists("XENO5"));

    ASSERT_TRUE(form.SaveChanges());
    testsupport::ExpectBytesEqual(Library("IR", kIRRecords), folder.ReadFile("QuarvDB/IRLib.txt"));
    // These rows have no device record behind them, so removing them must leave the device library
    // byte for byte as it was.
    testsupport::ExpectBytesEqual(Library("tree", kDevRecords), folder.ReadFile("QuarvDB/DevLib.txt"));
    EXPECT_FALSE(ModuleExists("XENO5"));
    EXPECT_TRUE(ModuleExists("DVD1") && ModuleExists("TV2") && ModuleExists("R3"));
}

TEST_F(IRLibFormTest, ARecordWithoutADeviceThatADeviceNamesBySavingKeepsItAndItsFile)
{
    folder.WriteFile("QuarvDB/IRLib.txt", Library("IR", kIRRecords + "<Record ID=\"5\" IRID=\"XENO5\"/>\r\n"));
    folder.WriteFile("IRModules/IRModuleXENO5.irc", "module");
    TIRLibForm form;
    form.FormCreate();
    // The module file has no caption to read, so the identifier is shown. The row is last because
    // records without a device come after the devices.
    ASSERT_EQ(form.IRListView.back().Caption, "XENO5 (no device entry)");
    form.ClearAll1Click();
    // Meanwhile another Quendral imported the device again, which gave the record its device.
    const std::string devLib = Library("tree", kDevRecords + DevRecord(51, "Xeno", 42, 5));
    folder.WriteFile("QuarvDB/DevLib.txt", devLib);
    // Whether record 5 lacks a device is decided again at saving time. Device 51 now names module
    // 5, so the record and its file stay, while the removal of devices 43, 45, 47 and 48 goes
    // ahead.
    ASSERT_TRUE(form.SaveChanges());
    testsupport::ExpectBytesEqual(Library("tree", DevRecord(50, "Relay", 74, 3) + DevRecord(51, "Xeno", 42, 5)),
                                  folder.ReadFile("QuarvDB/DevLib.txt"));
    testsupport::ExpectBytesEqual(
        Library("IR", "<Record ID=\"3\" IRID=\"R3\"/>\r\n<Record ID=\"5\" IRID=\"XENO5\"/>\r\n"),
        folder.ReadFile("QuarvDB/IRLib.txt"));
    EXPECT_TRUE(ModuleExists("XENO5"));
}

TEST_F(IRLibFormTest, GivingUpWaitingForTheLockSavesNothingAndSaysSo)
{
    TIRLibForm form;
    form.FormCreate();
    Select(form, {"TV"});
    form.Delete1Click();
    // Another Quendral holds the library lock.
    const int other = ::open(DataFolder().c_str(), O_RDONLY | O_DIRECTORY);
    // A flock belongs to the open file description, so this second descriptor conflicts with the
    // form's own even within one process. LOCK_NB makes the test fail at once instead of hanging
    // if the lock is already taken.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    std::string told;
    // Stands in for the waiting dialog. Trying again fails because the lock is still held, and
    // returning false gives up the wait.
    form.OnLockBusy = [&](const std::string& holder, const std::function<bool()>& tryTake) {
        told = holder;
        EXPECT_FALSE(tryTake());
        return false;
    };
    testsupport::MessageBoxScript script;
    // Two answers are needed: Yes to the save question, then OK to the message that the wait was
    // given up.
    script.Answer(platform::ui::IdYes).Answer(IdOk);
    EXPECT_FALSE(form.AskAndSaveChanges());
    ::close(other);
    // The lock is held by this very process, so the holder text carries its own process number.
    const std::string holder = "another Quendral (process " + std::to_string(::getpid()) + ")";
    EXPECT_EQ(told, holder);
    ASSERT_EQ(script.Calls().size(), 2u);
    EXPECT_EQ(script.Calls()[1].text, "Gave up waiting for " + holder +
                                          ", which is changing the IR library.\nThe IR library was not saved; its "
                                          "files were not changed.");
    // Giving up must happen before anything is written or deleted, so both libraries and the TV's
    // module file are unchanged.
    testsupport::ExpectBytesEqual(Library("tree", kDevRecords), folder.ReadFile("QuarvDB/DevLib.txt"));
    testsupport::ExpectBytesEqual(Library("IR", kIRRecords), folder.ReadFile("QuarvDB/IRLib.txt"));
    EXPECT_TRUE(ModuleExists("TV2"));
}

}  // namespace
