// The preferences: the settings file's keys, defaults, the recent-files list and the dialog.

#include "workbench/config/tests/ConfigTestFixture.h"

#include "platform/ini/IniFile.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BytesEqual.h"
#include "tests/support/FileLocks.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

using namespace configtest;
using platform::ui::IdOk;
using testsupport::SomeoneWaitsToLock;

namespace {

// Stands in for the preferences window: it records what it was given, lets the test change the
// values as a user would, and answers with `result`. The tests use 1 for OK and 2 for Cancel.
class FakePrefereDialog : public TPrefereDialog {
public:
    int ShowModal(TPrefereFormValues& values) override
    {
        // The copy is taken before the edit, so `shown` holds what the preferences offered and not
        // what the test typed.
        shown.push_back(values);
        if (edit) {
            edit(values);
        }
        return result;
    }

    std::vector<TPrefereFormValues> shown;
    std::function<void(TPrefereFormValues&)> edit;
    int result = 1;
};

class OptionTest : public ConfigTest {
protected:
    // A new IniFile for each call, so a check does not depend on an object that was made before
    // the file changed.
    platform::ini::IniFile Ini() const { return platform::ini::IniFile(SettingsFilePath()); }
    std::string IniBytes() const { return folder.ReadFile("Quendral.INI"); }
};

// Every key of the settings file with a value other than its default.
const std::vector<std::array<std::string, 3>> kEveryKey = {
    {"Folders", "Graphics", "/g"},
    {"Folders", "Projects", "/projects"},
    {"Folders", "LastProjectFolder", "/backups"},
    {"Suffix", "Suffix1", "_a"},
    {"Suffix", "Suffix2", "_b"},
    {"Suffix", "Suffix3", "_c"},
    {"Suffix", "Suffix4", "_d"},
    {"Suffix", "Suffix5", "_e"},
    {"Prompt", "PromptOverWirte", "0"},
    {"Prompt", "DispSignInProg", "0"},
    {"Prompt", "CompileSave", "0"},
    {"Prompt", "VirtualWorkspaceEnable", "0"},
    {"Prompt", "VirtualWorkspaceSize", "3"},
    {"Prompt", "PrintCoverPage", "0"},
    {"Prompt", "NotCompleteNotCompile", "0"},
    {"AutoSave", "startRun", "0"},
    {"AutoSave", "Auto", "0"},
    {"AutoSave", "Period", "7"},
    {"AutoSave", "Backup", "0"},
    {"RecentFiles", "Count", "2"},
    {"RecentFiles", "0", "/p/one.QVZ"},
    {"RecentFiles", "1", "/p/two.QVZ"},
};

TEST_F(OptionTest, EveryKeyIsReadAndWrittenBack)
{
    for (const auto& [section, key, value] : kEveryKey) {
        ASSERT_TRUE(Ini().WriteString(section, key, value));
    }
    // The constructor reads the settings file, so the keys must be written before this point.
    auto options = std::make_unique<COptionMgr_T>();
    EXPECT_EQ(options->GetProjectsFolder(), "/projects");
    EXPECT_EQ(options->GetBackupFolder(), "/backups");
    EXPECT_EQ(options->GetBackup(), 0);
    EXPECT_FALSE(options->GetAutoSave());
    EXPECT_EQ(options->GetAutoSavePeriod(), 7);
    EXPECT_FALSE(options->GetStartRun());
    EXPECT_EQ(options->GetRecentCount(), 2);

    // Written into an empty file: every value comes back, in the order of the sections.
    std::filesystem::remove(SettingsFilePath());
    // The destructor writes the settings. As the file was removed just before, whatever is found
    // afterwards can only have come from the values held in memory.
    options.reset();
    for (const auto& [section, key, value] : kEveryKey) {
        // The fallback "<missing>" tells a key that was not written from one written with an empty
        // value.
        EXPECT_EQ(Ini().ReadString(section, key, "<missing>"), value) << section << "/" << key;
    }
    testsupport::ExpectBytesEqual(
        "[Folders]\r\nGraphics=/g\r\nProjects=/projects\r\nLastProjectFolder=/backups\r\n"
        "[Suffix]\r\nSuffix1=_a\r\nSuffix2=_b\r\nSuffix3=_c\r\nSuffix4=_d\r\nSuffix5=_e\r\n"
        "[Prompt]\r\nPromptOverWirte=0\r\nDispSignInProg=0\r\nCompileSave=0\r\n"
        "VirtualWorkspaceEnable=0\r\nVirtualWorkspaceSize=3\r\nPrintCoverPage=0\r\n"
        "NotCompleteNotCompile=0\r\n"
        "[AutoSave]\r\nstartRun=0\r\nAuto=0\r\nPeriod=7\r\nBackup=0\r\n"
        "[RecentFiles]\r\nCount=2\r\n0=/p/one.QVZ\r\n1=/p/two.QVZ\r\n",
        IniBytes());
}

TEST_F(OptionTest, MissingFileGivesTheDefaults)
{
    auto dialog = std::make_shared<FakePrefereDialog>();
    // Cancel, so that the dialog only shows the defaults and nothing is taken back from it.
    dialog->result = 2;
    Form().PrefereDialog = dialog;
    COptionMgr_T options;
    options.ShowPreferences();
    // The next line takes the first entry, so the test stops here if the dialog was not shown.
    ASSERT_EQ(dialog->shown.size(), 1u);
    const TPrefereFormValues& shown = dialog->shown[0];
    EXPECT_EQ(shown.LblDefPro, ProgramFolder() + "Projects") << "the program folder's own";
    EXPECT_EQ(shown.LBlEdtModulePath, "");
    EXPECT_TRUE(shown.ChkAutoSave);
    // Automatic saving is on by default while its period is 0, so the two have to be looked at
    // separately.
    EXPECT_EQ(shown.SpinNum, 0);
    EXPECT_EQ(shown.RGBackup, 1);
    EXPECT_TRUE(shown.ChkPromptOver);
    EXPECT_TRUE(shown.ChkDispSign);
    EXPECT_EQ(shown.RDCompileSave, 1);
    EXPECT_TRUE(shown.ChkWorkspaceEnable);
    EXPECT_EQ(shown.ChkWorkspaceSize, "1");
    EXPECT_TRUE(shown.ChkPrintCovePage);
    EXPECT_EQ(shown.LblEdtSuffix, (std::array<std::string, 5>{}));
    EXPECT_TRUE(options.GetStartRun());
    // The loading flag must be down again once the constructor is done.
    EXPECT_FALSE(options.IsLoading());
    EXPECT_TRUE(Form().RecentFiles.empty());
}

TEST_F(OptionTest, BooleansAreAnyNonZeroNumber)
{
    const struct {
        const char* text;
        // Only "0" gives false. "-1" and "5" count as true because they are not zero, while "yes"
        // and the empty text are true only because the default is.
        bool value;
    } cases[] = {{"1", true}, {"0", false}, {"5", true}, {"-1", true}, {"yes", true}, {"", true}};
    for (const auto& c : cases) {
        // A text that is no number keeps the default (true).
        Ini().WriteString("AutoSave", "startRun", c.text);
        // The temporary lives until the end of this statement and writes the settings file as it
        // goes. The file is removed after that, so the next case starts with nothing but its own
        // key.
        EXPECT_EQ(COptionMgr_T().GetStartRun(), c.value) << c.text;
        std::filesystem::remove(SettingsFilePath());
    }
}

TEST_F(OptionTest, RecentFilesSkipEmptyKeysAndSurviveARestart)
{
    // Count says 3 but key 1 is left out, so two entries are expected: the gap is skipped and does
    // not end the reading.
    Ini().WriteString("RecentFiles", "Count", "3");
    Ini().WriteString("RecentFiles", "0", "/p/a.QVZ");
    Ini().WriteString("RecentFiles", "2", "/p/c.QVZ");
    {
        // The block ends the life of these options, and their destructor writes the list that the
        // restarted ones read below.
        COptionMgr_T options;
        ASSERT_EQ(Form().RecentFiles.size(), 2u);
        EXPECT_EQ(Form().RecentFiles[0].Path, "/p/a.QVZ");
        EXPECT_EQ(Form().RecentFiles[1].Path, "/p/c.QVZ");
        Form().AddRecentFile("/p/a.QVZ");  // again: moves to the end, no second entry
        Form().AddRecentFile("/p/b&c.QVZ");
    }
    // The list lives in the main form's model and not in the options, so it outlasts them. Without
    // this the entries checked below could be left over from before.
    Form().RecentFiles.clear();  // a new start with an empty menu
    COptionMgr_T restarted;
    ASSERT_EQ(Form().RecentFiles.size(), 3u);
    // From a, c the list becomes c, a when a is added again, and then c, a, b&c.
    EXPECT_EQ(Form().RecentFiles[0].Path, "/p/c.QVZ");
    EXPECT_EQ(Form().RecentFiles[1].Path, "/p/a.QVZ");
    EXPECT_EQ(Form().RecentFiles[2].Path, "/p/b&c.QVZ");
    // An ampersand in a menu caption marks the shortcut letter, so it is doubled there; the path
    // itself keeps the single one.
    EXPECT_EQ(Form().RecentFiles[2].Caption, "/p/b&&c.QVZ");
}

TEST_F(OptionTest, RecentFilesListIsCapped)
{
    // Twelve files, 0 to 11, are added. The front is then 2, so the two oldest were dropped and
    // ten remain.
    for (int i = 0; i < 12; ++i) {
        Form().AddRecentFile("/p/" + std::to_string(i) + ".QVZ");
    }
    ASSERT_EQ(Form().RecentFiles.size(), TMainFormModel::kMaxRecentFiles);
    EXPECT_EQ(Form().RecentFiles.front().Path, "/p/2.QVZ");
    EXPECT_EQ(Form().RecentFiles.back().Path, "/p/11.QVZ");
    // A huge Count in the file reads a bounded number of keys.
    Form().RecentFiles.clear();
    Ini().WriteString("RecentFiles", "Count", "2000000000");
    Ini().WriteString("RecentFiles", "0", "/p/only.QVZ");
    COptionMgr_T options;
    // Only key 0 exists, so one entry is read whatever Count claims. A loop running to Count
    // itself would look up two thousand million keys.
    ASSERT_EQ(Form().RecentFiles.size(), 1u);
}

TEST_F(OptionTest, WriteErrorIsReportedOnce)
{
    // A folder standing at the file's path makes the write fail for any user, root included.
    std::filesystem::create_directory(SettingsFilePath());  // the settings file cannot be written
    auto options = std::make_unique<COptionMgr_T>();
    // The answer has to be ready before the reset, because it is the destructor that writes and
    // reports the failure.
    boxes.Answer(IdOk);
    options.reset();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "configure file write error!");
    EXPECT_EQ(boxes.Calls()[0].caption, "error");
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOk | platform::ui::MbIconError);
}

TEST_F(OptionTest, SaveRefusedByTheSystemKeepsTheOldFileWholeAndGivesTheReason)
{
    for (const auto& [section, key, value] : kEveryKey) {
        ASSERT_TRUE(Ini().WriteString(section, key, value));
    }
    // Kept for the byte comparison at the end, which would also notice a file cut short or half
    // written.
    const std::string old = IniBytes();
    auto options = std::make_unique<COptionMgr_T>();
    ::chmod(folder.Root().c_str(), 0555);
    // Root may write into a folder whatever its mode says, so the read-only folder has an effect
    // only without those rights. The body gives its finding back as text, empty when everything
    // was as expected, and the caller checks that text.
    const std::string failure = testsupport::RunWithoutRootRights([&]() -> std::string {
        testsupport::MessageBoxScript childBoxes;
        childBoxes.Answer(IdOk);
        // The message box carries only the general text. The system's reason, here that of EACCES,
        // is looked for on stderr.
        testing::internal::CaptureStderr();
        const bool saved = options->Save();
        const std::string errors = testing::internal::GetCapturedStderr();
        if (saved) {
            return "saved into a read-only folder";
        }
        const auto calls = childBoxes.Calls();
        // Exactly one box is allowed; a second one fails just as a missing one does.
        if (calls.size() != 1 || calls[0].text != "configure file write error!") {
            return "message: " + (calls.empty() ? std::string("none") : calls[0].text);
        }
        return errors.find(std::strerror(EACCES)) != std::string::npos ? "" : "stderr: " + errors;
    });
    ::chmod(folder.Root().c_str(), 0700);
    EXPECT_EQ(failure, "");
    // The refused save must leave the earlier settings byte for byte as they were.
    EXPECT_EQ(IniBytes(), old);
}

TEST_F(OptionTest, TwoWindowsWritingAtTheSameMomentKeepBothChanges)
{
    ASSERT_TRUE(Ini().WriteString("AutoSave", "startRun", "1"));
    // Reads startRun as 1 before the other writer starts, so from here on both sides hold a view
    // of the same older file.
    COptionMgr_T mine;
    mine.SetStartRun(false);  // this window's change

    // The other window is in the middle of its write: it has read the file and writes its own
    // change together with this window's preference as it read it.
    std::mutex mutex;
    std::condition_variable changed;
    bool otherHasRead = false;
    bool otherGoesOn = false;
    std::thread other([&] {
        platform::ini::IniFile ini(SettingsFilePath());
        // The callback gets the file as just read and returns the entries to write. Holding it up
        // in between keeps the other writer between its read and its write.
        ini.Update([&](const platform::ini::IniSnapshot& now) {
            std::unique_lock<std::mutex> hold(mutex);
            otherHasRead = true;
            changed.notify_all();
            // Waiting releases the mutex, so the test can set the flag. The condition guards
            // against waking too early, and the limit of 60 seconds ends a test that would
            // otherwise hang.
            changed.wait_for(hold, std::chrono::seconds(60), [&] { return otherGoesOn; });
            // startRun goes back as it was read, "1". If that landed after this window's "0", the
            // change would be lost, which is the clash the test is after.
            return std::vector<platform::ini::IniEntry>{
                {"AutoSave", "startRun", now.ReadString("AutoSave", "startRun", "")},
                {"Folders", "Projects", "/other"}};
        });
    });
    {
        std::unique_lock<std::mutex> hold(mutex);
        // The save must not start before the other writer has read the file, or the two would
        // simply run one after the other.
        ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(60), [&] { return otherHasRead; }));
    }
    // This window writes meanwhile; the other one goes on once this write has finished or waits
    // for the file's lock.
    std::atomic<bool> saved{false};
    // Runs on its own thread because it may block on the file's lock. Calling Save here directly
    // would stop the test before it could let the other writer go on.
    std::thread save([&] {
        EXPECT_TRUE(mine.Save());
        saved = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Ends when the save has finished, when somebody is seen waiting for the lock, or when the
    // time is up. Both ways of keeping the writers apart therefore get through without a fixed
    // pause.
    while (!saved && !SomeoneWaitsToLock(SettingsFilePath()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    {
        std::lock_guard<std::mutex> hold(mutex);
        // Set under the mutex, so the waiting thread cannot check the flag and then miss the
        // notification.
        otherGoesOn = true;
        changed.notify_all();
    }
    other.join();
    save.join();

    // Both changes survive: "0" is this window's and "/other" is the other one's. So Save has to
    // go by the file as it stands at the write and must not put back the Projects value it read at
    // the start.
    EXPECT_EQ(Ini().ReadString("AutoSave", "startRun", ""), "0");
    EXPECT_EQ(Ini().ReadString("Folders", "Projects", ""), "/other");
}

TEST_F(OptionTest, AWriteReadsTheSettingsFileOnce)
{
    for (const auto& [section, key, value] : kEveryKey) {
        ASSERT_TRUE(Ini().WriteString(section, key, value));
    }
    COptionMgr_T options;
    // The file holds 0 for this key, so the save has a real change to write.
    options.SetStartRun(true);
    // Non-blocking, so that the loop below ends with a failed read once the queue is empty instead
    // of waiting for more events.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch is on the folder, so it still holds if the file is replaced by a new one, and its
    // events carry the file's name. Equal events in a row are merged into one while unread; asking
    // for opens and closes as well puts other events between two separate reads of the file, so
    // they stay countable.
    ASSERT_GE(::inotify_add_watch(watch, folder.Root().c_str(), IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE), 0);
    ASSERT_TRUE(options.Save());
    int reads = 0;
    // The events are read in place through a cast pointer, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t length = 0; (length = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Events about the folder itself have no name and a length of 0, and are passed over.
            if ((event->mask & IN_ACCESS) != 0 && event->len > 0 && std::string(event->name) == "Quendral.INI") {
                ++reads;
            }
            // Each event is followed by its name, padded to `len` bytes, so the step differs from
            // event to event.
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(reads, 1);
    // Read only after the counting is over, since this check opens the file itself.
    EXPECT_EQ(Ini().ReadString("AutoSave", "startRun", ""), "1");
}

TEST_F(OptionTest, PreferencesDialogOkTakesTheValuesBack)
{
    auto dialog = std::make_shared<FakePrefereDialog>();
    // Each field gets a value other than its default, except ChkAutoSave, which has to be on for
    // the timer check.
    dialog->edit = [](TPrefereFormValues& v) {
        v.LblDefPro = "/projects";
        v.LBlEdtModulePath = "/backups";
        v.ChkAutoSave = true;
        v.SpinNum = 5;
        v.RGBackup = 0;
        v.ChkPromptOver = false;
        v.ChkDispSign = false;
        v.RDCompileSave = 0;
        v.ChkWorkspaceEnable = false;
        v.ChkWorkspaceSize = "4";
        v.ChkPrintCovePage = false;
        v.LblEdtSuffix = {"1", "2", "3", "4", "5"};
    };
    Form().PrefereDialog = dialog;
    auto options = std::make_unique<COptionMgr_T>();
    options->ShowPreferences();

    EXPECT_EQ(options->GetProjectsFolder(), "/projects");
    EXPECT_EQ(options->GetBackupFolder(), "/backups");
    EXPECT_EQ(options->GetBackup(), 0);
    EXPECT_EQ(options->GetAutoSavePeriod(), 5);
    EXPECT_TRUE(Form().AutoSaveTimer.Enabled);
    // The period is in minutes and the timer in milliseconds: 5 * 60 * 1000 = 300000.
    EXPECT_EQ(Form().AutoSaveTimer.Interval, 300000);
    // Written at OK, and the same again when the preferences go.
    const std::vector<std::array<std::string, 3>> written = {
        {"Prompt", "PromptOverWirte", "0"},
        {"Prompt", "DispSignInProg", "0"},
        {"Prompt", "CompileSave", "0"},
        {"Prompt", "VirtualWorkspaceEnable", "0"},
        {"Prompt", "VirtualWorkspaceSize", "4"},
        {"Prompt", "PrintCoverPage", "0"},
        {"Suffix", "Suffix1", "1"},
        {"Suffix", "Suffix5", "5"},
    };
    // First pass, with the options still alive: OK alone must have written the file.
    for (const auto& [section, key, value] : written) {
        EXPECT_EQ(Ini().ReadString(section, key, "<missing>"), value) << key;
    }
    // The dialog's LBlEdtModulePath field is stored under LastProjectFolder and comes back as the
    // backup folder.
    EXPECT_EQ(Ini().ReadString("Folders", "LastProjectFolder", "<missing>"), "/backups");
    EXPECT_EQ(Ini().ReadString("AutoSave", "Period", "<missing>"), "5");
    // The destructor writes once more, and the second pass checks that this does not put older
    // values back.
    options.reset();
    for (const auto& [section, key, value] : written) {
        EXPECT_EQ(Ini().ReadString(section, key, "<missing>"), value) << key;
    }
}

TEST_F(OptionTest, ProjectsFolderRelativeToTheProgramFolderStaysRelative)
{
    // The shipped settings name the folder relative to the program folder.
    ASSERT_TRUE(Ini().WriteString("Folders", "Projects", "Projects"));
    // No edit is set, so the dialog answers OK with the values exactly as they were shown.
    auto dialog = std::make_shared<FakePrefereDialog>();
    Form().PrefereDialog = dialog;
    auto options = std::make_unique<COptionMgr_T>();
    const std::string resolved = ProgramFolder() + "Projects";
    EXPECT_EQ(options->GetProjectsFolder(), resolved);

    // The dialog shows the folder in full; OK on it unchanged keeps the setting relative.
    options->ShowPreferences();
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->shown[0].LblDefPro, resolved);
    // The options go before the file is read, so the write at destruction is covered as well.
    // Storing the full path here would tie the setting to the present place of the program folder.
    options.reset();
    EXPECT_EQ(Ini().ReadString("Folders", "Projects", "<missing>"), "Projects");

    // A folder the user picks is kept as picked.
    dialog->edit = [](TPrefereFormValues& v) { v.LblDefPro = "/work/jobs"; };
    // New options read the relative setting again, so the picked folder replaces a relative one
    // and not a leftover from the first pass.
    options = std::make_unique<COptionMgr_T>();
    options->ShowPreferences();
    EXPECT_EQ(options->GetProjectsFolder(), "/work/jobs");
    options.reset();
    EXPECT_EQ(Ini().ReadString("Folders", "Projects", "<missing>"), "/work/jobs");
}

TEST_F(OptionTest, PreferencesDialogCancelOrBadSizeChangesNothing)
{
    auto dialog = std::make_shared<FakePrefereDialog>();
    // The folder and the period are good values and only the size is bad. That way the test can
    // tell whether anything was taken over before the size was refused.
    dialog->edit = [](TPrefereFormValues& v) {
        v.LblDefPro = "/projects";
        v.SpinNum = 5;
        v.ChkWorkspaceSize = "4x";
    };
    Form().PrefereDialog = dialog;
    // Gives the timer a known interval of 0; a period of 5 taken over by mistake would show as
    // 300000.
    Form().SetAutoSaveTimer(true, 0);
    COptionMgr_T options;

    // No setting: the program folder's "Projects".
    const std::string programProjects = ProgramFolder() + "Projects";
    // Cancel comes first: the edit still changes the values passed in, but they must be dropped.
    dialog->result = 2;
    options.ShowPreferences();
    EXPECT_EQ(options.GetProjectsFolder(), programProjects);

    // Now OK, so the size is really converted and "4x" is refused with a message.
    dialog->result = 1;
    boxes.Answer(IdOk);
    options.ShowPreferences();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "'4x' is not a valid integer value");
    // One bad field refuses the whole form, so the size has to be checked before any other value
    // is stored.
    EXPECT_EQ(options.GetProjectsFolder(), programProjects);
    EXPECT_EQ(options.GetAutoSavePeriod(), 0);
    EXPECT_EQ(Form().AutoSaveTimer.Interval, 0);
}

TEST_F(OptionTest, PreferencesFormOpensThroughTheProjectManager)
{
    auto dialog = std::make_shared<FakePrefereDialog>();
    dialog->result = 2;
    // The fake is in place before the workbench starts, so the form opened by name below reaches
    // it.
    Form().PrefereDialog = dialog;
    StartWorkbench();
    // The form is asked for by its name, and the fake records one showing; Cancel keeps the
    // settings out of it.
    g_pProMgr->ShowFormByName("PrefereForm");
    EXPECT_EQ(dialog->shown.size(), 1u);
}

}  // namespace
