// What a save meets in the picture folder "Widget_img": a link to a folder of the user's in its
// place, the staging folders of a save that was cut short (and those a running save holds), and
// a folder the save may not write into; and what it meets in a team's folder where another member
// replaced the project folder, or a folder on its way, by a folder or a link of his own.

#include "pages/designer/tests/DesignerFixture.h"
#include "pages/designer/tests/OtherMember.h"
#include "pages/packer/PackerContract.h"
#include "platform/file/AtomicWriter.h"
#include "platform/file/FileReader.h"
#include "platform/ui/MessageBoxQt.h"
#include "tests/support/ActiveWindow.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FileLocks.h"
#include "tests/support/FolderListing.h"
#include "tests/support/FolderModeNotKept.h"
#include "tests/support/FreshFolderExchange.h"
#include "tests/support/FuseMount.h"
#include "tests/support/PressWhenEnabled.h"
#include "tests/support/ShownMessageBox.h"
#include "tests/support/StandingIn.h"

#include <QApplication>
#include <QImage>
#include <QTimer>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <string_view>

namespace {

// Runs once, the next time a rename puts "Project.xml" in place, before the save goes on.
std::function<void()> g_afterProjectFileRenamed;

}  // namespace

// This test program is linked with "--wrap=renameat": the writer's renames come here, so that a
// test can change the project folder at the moment "Project.xml" is in place and before the save
// puts its pictures there, without waiting on any timing.
extern "C" int __real_renameat(int oldFolder, const char* oldName, int newFolder, const char* newName);
extern "C" int __wrap_renameat(int oldFolder, const char* oldName, int newFolder, const char* newName)
{
    const int renamed = __real_renameat(oldFolder, oldName, newFolder, newName);
    if (renamed == 0 && g_afterProjectFileRenamed && std::string_view(newName) == "Project.xml") {
        const std::function<void()> run = std::move(g_afterProjectFileRenamed);
        g_afterProjectFileRenamed = nullptr;
        run();
    }
    return renamed;
}

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::IdOk;

// The fixture project with that many more buttons on "Home", 40 x 40 in rows of eight right of
// "Big": every one of them is two pictures of the page.
std::string ProjectWithButtons(int count)
{
    std::string controls;
    for (int i = 0; i < count; ++i) {
        controls += "        <Control Name=\"Extra" + std::to_string(i) + "\" Type=\"DFCButton\" ID=\"" +
                    std::to_string(100 + i) + "\" X=\"" + std::to_string(320 + (i % 8) * 55) + "\" Y=\"" +
                    std::to_string(20 + (i / 8) * 55) + "\" Width=\"40\" Height=\"40\"/>\r\n";
    }
    std::string text = FixtureProject;
    const std::string homeStyle = "        <Style Visible=\"True\"";
    text.insert(text.find(homeStyle), controls);
    return text;
}

class SavePictureFolderTest : public DesignerTest {
protected:
    fs::path WidgetFolder() const { return folder.PathOf("project/Widget_img"); }
    // The pattern of a save's staging folders in the picture folder.
    std::string StagingPattern() const
    {
        return (WidgetFolder() / (std::string(packer::kPictureStagingPrefix) + "XXXXXX")).string();
    }

    // The staging folders in the picture folder.
    std::vector<std::string> StagingFolders() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(WidgetFolder())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(packer::kPictureStagingPrefix)) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Opens the project file through the project pane, as File > Open does.
    void OpenThroughThePane(const std::string& path)
    {
        frame->FileView()->chooseProjectFile = [path] { return std::optional<std::string>(path); };
        ASSERT_TRUE(frame->FileView()->OnOpenProject());
        QApplication::processEvents();
    }

    // Writes the fixture project as "project/Project.xml" and opens it through the pane, the box
    // that says the file is of the older version answered; returns the file's path.
    std::string OpenFixtureThroughThePane()
    {
        const std::string path = folder.WriteFile("project/Project.xml", FixtureProject);
        boxes.Answer(IdOk);  // the fixture's file is of the older version
        OpenThroughThePane(path);
        return path;
    }

    // The frame active and Ctrl+S enabled, as the user finds them, with the focus on the canvas.
    CPaldrinView* ReadyForCtrlS()
    {
        CPaldrinView* canvas = frame->ActiveCanvas();
        EXPECT_NE(canvas, nullptr);
        if (canvas == nullptr) {
            return nullptr;
        }
        // Ctrl+S is matched against the application's active window, which a hidden menu's popup
        // or dialog may still be (see ActiveWindow.h).
        EXPECT_TRUE(testsupport::MakeActiveWindow(frame.get())) << testsupport::DescribeActiveWindow();
        canvas->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([this] { return frame->Action(ID_FILE_SAVE)->isEnabled(); }, 5000));
        return canvas;
    }

    void PressCtrlS()
    {
        if (CPaldrinView* canvas = ReadyForCtrlS()) {
            ASSERT_NO_FATAL_FAILURE(
                testsupport::PressWhenEnabled(*frame->Action(ID_FILE_SAVE), canvas, Qt::Key_S, Qt::ControlModifier));
            QApplication::processEvents();
        }
    }

    // Ctrl+S pressed without the rights of the superuser, so that a folder that refuses the save
    // really refuses it.
    void PressCtrlSAsNobody()
    {
        CPaldrinView* canvas = ReadyForCtrlS();
        ASSERT_NE(canvas, nullptr);
        const testsupport::EffectivelyNobody nobody;
        ASSERT_TRUE(nobody.Dropped());
        ASSERT_NO_FATAL_FAILURE(
            testsupport::PressWhenEnabled(*frame->Action(ID_FILE_SAVE), canvas, Qt::Key_S, Qt::ControlModifier));
        QApplication::processEvents();
    }

    // The button "Big" of the page "Home" moves one step right: the page is modified.
    void MoveBig()
    {
        CPaldrinView* home = Activate(0);
        Click(home, 70, 70);
        ASSERT_EQ(home->GetPrimaryIndex(), 1);
        home->setFocus();
        QTest::keyClick(home, Qt::Key_Right);
        ASSERT_TRUE(home->IsPageModified());
    }

    // Files of the user's in a folder of their own outside the project, and what they hold.
    std::map<std::string, std::string> WriteUsersFiles(const std::string& where)
    {
        fs::remove_all(folder.PathOf(where));
        for (const auto& [name, bytes] : kUsersFiles) {
            folder.WriteFile(where + "/" + name, bytes);
        }
        return testsupport::FolderSnapshot(folder.PathOf(where));
    }

    // Every picture the project file names is in the picture folder, and none of the user's files.
    void ExpectThePicturesAndNoneOfTheUsersFiles(const fs::path& pictures)
    {
        const std::vector<std::string> named = NamedPictures();
        ASSERT_GE(named.size(), 7u);  // at least the page "Home" and its three buttons
        for (const std::string& name : named) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(pictures / name))) << name;
        }
        for (const char* name : {"thesis.txt", "tax-2026.ods", "holiday.png", "sub"}) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(pictures / name))) << name;
        }
    }

    static inline const std::map<std::string, std::string> kUsersFiles = {
        {"thesis.txt", "chapter one"}, {"tax-2026.ods", "numbers"}, {"sub/holiday.png", "the beach"}};

    testsupport::MessageBoxScript boxes;
};

// Runs `run` whenever the progress window paints, between the pages a save exports, while it is
// installed as the application's event filter.
class AtProgressPaint : public QObject {
public:
    explicit AtProgressPaint(std::function<void()> run) : m_run(std::move(run)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget != nullptr && qobject_cast<Myprocess*>(widget->window())) {
            m_run();
        }
        return false;
    }

private:
    std::function<void()> m_run;
};

// Exchanges the save's staging folder in the picture folder with the entry `other` (a link that
// another member of the team made); false while there is no staging folder yet.
bool ExchangeTheStagingFolder(const fs::path& widgetFolder, const fs::path& other)
{
    std::error_code error;
    for (fs::directory_iterator it(widgetFolder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        if (it->path().filename().string().starts_with(packer::kPictureStagingPrefix) &&
            fs::is_directory(fs::symlink_status(it->path(), statusError))) {
            return ::renameat2(AT_FDCWD, it->path().c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0;
        }
    }
    return false;
}

// A project folder received as an archive whose "Widget_img" is a link to a folder of the
// user's: neither Resave All nor a plain save after a change writes or deletes anything there,
// "Project.xml" is kept as it was, and the box says why.
TEST_F(SavePictureFolderTest, ALinkedPictureFolderIsNeitherWrittenNorEmptied)
{
    struct Case {
        const char* name;
        bool resaveAll;
    };
    for (const Case c : {Case{"Ctrl+S after a change", false}, Case{"Resave All", true}}) {
        SCOPED_TRACE(c.name);
        const std::string base = std::string("case-") + (c.resaveAll ? "resave" : "save");
        const std::map<std::string, std::string> mine = {
            {"thesis.txt", "chapter one"}, {"tax-2026.ods", "numbers"}, {"holiday.png", "the beach"}};
        for (const auto& [name, bytes] : mine) {
            folder.WriteFile(base + "/my-files/" + name, bytes);
        }
        // The button "Big" names the user's picture as its exported one.
        std::string text = FixtureProject;
        const std::string big = "Height=\"100\"/>";
        text.replace(text.find(big), big.size(), "Height=\"100\"><TargetImg BtnDownUp=\".\\holiday.png\"/></Control>");
        const std::string project = base + "/received/project/";
        const std::string path = folder.WriteFile(project + "Project.xml", text);
        fs::create_directory_symlink("../../my-files", folder.PathOf(project + "Widget_img"));
        const auto before = testsupport::FolderSnapshot(folder.PathOf(base + "/my-files"));
        ASSERT_EQ(before.size(), 3u);

        boxes.Answer(IdOk);  // the fixture's file is of the older version
        OpenThroughThePane(path);
        const size_t asked = boxes.Calls().size();
        boxes.Answer(IdOk);
        if (c.resaveAll) {
            ChooseMenu(QStringLiteral("File"), QStringLiteral("Resave All"));
        } else {
            MoveBig();
            PressCtrlS();
        }
        EXPECT_EQ(testsupport::FolderSnapshot(folder.PathOf(base + "/my-files")), before);
        EXPECT_EQ(folder.ReadFile(project + "Project.xml"), text);
        ASSERT_EQ(boxes.Calls().size(), asked + 1);
        const std::string told = boxes.Calls().back().text;
        EXPECT_NE(told.find("is a link to another folder (\"../../my-files\")"), std::string::npos) << told;
        EXPECT_NE(told.find(path), std::string::npos) << told;
        EXPECT_TRUE(fs::is_symlink(folder.PathOf(project + "Widget_img")));
        EXPECT_EQ(frame->AnyPageModified(), !c.resaveAll);
        if (!c.resaveAll) {
            boxes.Answer(platform::ui::IdNo);  // close without saving
        }
        EXPECT_TRUE(frame->CloseProject());
        boxes.ExpectAllAnswersUsed();
    }
}

// A save killed after it wrote "Project.xml" and before its pictures were moved into place left
// them in its staging folder. The next save puts the folder in order: every picture the file
// names is there and the leftover is gone; a staging folder whose lock is held (a save running
// elsewhere) is left alone.
TEST_F(SavePictureFolderTest, TheNextSaveMendsWhatASaveCutShortLeft)
{
    const std::string path = OpenFixtureThroughThePane();
    ASSERT_TRUE(frame->SaveAll());
    ASSERT_TRUE(frame->CloseProject());

    // The state the killed save left: Big's pictures only in its staging folder.
    const fs::path leftover = testsupport::FolderAKilledRunLeft(StagingPattern());
    ASSERT_FALSE(leftover.empty());
    for (const char* name : {"Big_2_normal.png", "Big_2_press.png"}) {
        fs::rename(WidgetFolder() / name, leftover / name);
    }
    // The staging folder of a save still running in another window, which holds its lock.
    const fs::path running = testsupport::FolderAKilledRunLeft(StagingPattern());
    ASSERT_FALSE(running.empty());
    std::ofstream(running / "Lone_6_normal.png") << "being written";
    testsupport::HeldLock held(running.string());
    const std::string file = ProjectXml();

    OpenThroughThePane(path);
    PressCtrlS();  // nothing changed: a save all the same
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(ProjectXml(), file);
    const std::vector<std::string> named = NamedPictures();
    ASSERT_GE(named.size(), 10u);
    for (const std::string& name : named) {
        EXPECT_TRUE(fs::is_regular_file(WidgetFolder() / name)) << name;
    }
    EXPECT_EQ(StagingFolders(), std::vector<std::string>{running.filename().string()});
    std::ifstream kept(running / "Lone_6_normal.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "being written");

    // Once that save is over, its folder is a leftover too.
    held.Release();
    PressCtrlS();
    EXPECT_TRUE(StagingFolders().empty());
}

// A save killed after it wrote "Project.xml" and before it moved a picture whose widget changed
// under the same name (Big made wider) left the older picture in "Widget_img" and the new one in
// its staging folder. The next save, with nothing changed, exports the picture again, also when
// a save between them could not write the project file. Run without the rights of the superuser,
// so that the project folder really refuses the failing save; the project is that user's.
TEST_F(SavePictureFolderTest, APictureOlderThanTheFileASaveCutShortLeftIsExportedAgain)
{
    struct Case {
        const char* name;
        bool failedSaveBetween;
    };
    for (const Case c : {Case{"the next save", false}, Case{"after a save that could not write the file", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        fs::remove_all(folder.PathOf("project"));
        const std::string path = OpenFixtureThroughThePane();
        ASSERT_TRUE(frame->SaveAll());
        ASSERT_TRUE(frame->CloseProject());
        const fs::path picture = WidgetFolder() / "Big_2_normal.png";
        ASSERT_EQ(QImage(QString::fromStdString(picture.string())).width(), 200);
        const std::string older = folder.ReadFile("project/Widget_img/Big_2_normal.png");

        std::string wider = ProjectXml();
        const std::string width = "Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"100\" Y=\"100\" Width=\"200\"";
        ASSERT_NE(wider.find(width), std::string::npos);
        wider.replace(wider.find(width), width.size(),
                      "Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"100\" Y=\"100\" Width=\"260\"");
        folder.WriteFile("project/Project.xml", wider);
        OpenThroughThePane(path);
        ASSERT_TRUE(frame->ResaveAll());
        ASSERT_TRUE(frame->CloseProject());
        const std::string newer = folder.ReadFile("project/Widget_img/Big_2_normal.png");
        ASSERT_EQ(QImage(QString::fromStdString(picture.string())).width(), 260);

        // The state the killed save left: the file names the wider Big, whose picture is still
        // in the staging folder, while the older one is in place.
        const fs::path leftover = testsupport::FolderAKilledRunLeft(StagingPattern());
        ASSERT_FALSE(leftover.empty());
        fs::rename(picture, leftover / "Big_2_normal.png");
        folder.WriteFile("project/Widget_img/Big_2_normal.png", older);
        const passwd* nobodyUser = ::getpwnam("nobody");
        ASSERT_NE(nobodyUser, nullptr);
        for (const auto& entry : fs::recursive_directory_iterator(folder.PathOf("project"))) {
            ASSERT_EQ(::lchown(entry.path().c_str(), nobodyUser->pw_uid, nobodyUser->pw_gid), 0);
        }
        ASSERT_EQ(::chown(folder.PathOf("project").c_str(), nobodyUser->pw_uid, nobodyUser->pw_gid), 0);
        const std::string file = ProjectXml();

        OpenThroughThePane(path);
        if (c.failedSaveBetween) {
            ASSERT_EQ(::chmod(folder.PathOf("project").c_str(), 0555), 0);
            boxes.Answer(IdOk);  // the project file cannot be saved
            ASSERT_NO_FATAL_FAILURE(PressCtrlSAsNobody());
            ASSERT_EQ(::chmod(folder.PathOf("project").c_str(), 0755), 0);
            ASSERT_FALSE(boxes.Calls().empty());
            EXPECT_TRUE(boxes.Calls().back().text.starts_with("Cannot save the file \"" + path + "\""))
                << boxes.Calls().back().text;
        }
        ASSERT_NO_FATAL_FAILURE(PressCtrlSAsNobody());  // nothing changed: a save all the same
        EXPECT_EQ(ProjectXml(), file);
        EXPECT_EQ(QImage(QString::fromStdString(picture.string())).width(), 260);
        EXPECT_TRUE(folder.ReadFile("project/Widget_img/Big_2_normal.png") == newer);
        for (const std::string& name : NamedPictures()) {
            EXPECT_TRUE(fs::is_regular_file(WidgetFolder() / name)) << name;
        }
        EXPECT_TRUE(StagingFolders().empty());
        ASSERT_TRUE(frame->CloseProject());
        boxes.ExpectAllAnswersUsed();
    }
}

// While a save runs, its own staging folder is locked, so that no save elsewhere takes it for
// a leftover.
TEST_F(SavePictureFolderTest, ARunningSaveHoldsTheLockOfItsStagingFolder)
{
    OpenFixtureThroughThePane();

    // Looked at whenever the progress window paints, between the pages.
    struct Look : QObject {
        explicit Look(fs::path widgetFolder) : m_widgetFolder(std::move(widgetFolder)) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::Paint && widget != nullptr && qobject_cast<Myprocess*>(widget->window())) {
                std::error_code error;
                for (fs::directory_iterator it(m_widgetFolder, error), end; !error && it != end; it.increment(error)) {
                    if (it->path().filename().string().starts_with(packer::kPictureStagingPrefix)) {
                        ++seen;
                        held += testsupport::LockHeldByOther(it->path()) ? 1 : 0;
                    }
                }
            }
            return false;
        }
        fs::path m_widgetFolder;
        int seen = 0;
        int held = 0;
    } look(WidgetFolder());
    qApp->installEventFilter(&look);
    const bool saved = frame->SaveAll();
    qApp->removeEventFilter(&look);
    ASSERT_TRUE(saved);
    EXPECT_GT(look.seen, 0);
    EXPECT_EQ(look.held, look.seen);
    EXPECT_TRUE(StagingFolders().empty());
}

// "Widget_img" read-only, a change, Ctrl+S: the box names the pictures that could not be written
// and says that "Project.xml" was not written either; the file and the page's modified mark stay.
TEST_F(SavePictureFolderTest, APictureFolderThatRefusesWritesIsToldWithTheProjectFileNotSaved)
{
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    // The project folder takes any file: only the picture folder refuses.
    ASSERT_EQ(::chmod(folder.MakeFolder("project").c_str(), 0777), 0);
    const std::string path = OpenFixtureThroughThePane();
    ASSERT_TRUE(frame->SaveAll());
    MoveBig();
    const std::string file = ProjectXml();
    ASSERT_EQ(::chmod(WidgetFolder().c_str(), 0555), 0);
    boxes.Answer(IdOk);
    ASSERT_NO_FATAL_FAILURE(PressCtrlSAsNobody());
    ::chmod(WidgetFolder().c_str(), 0755);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    const std::string told = boxes.Calls()[1].text;
    EXPECT_TRUE(told.starts_with("Some pictures could not be saved:\r\n" + WidgetFolder().string() + "/")) << told;
    EXPECT_NE(told.find(std::strerror(EACCES)), std::string::npos) << told;
    EXPECT_NE(told.find("\r\nThe project file was not saved either, so it still matches the pictures on disk:\r\n" +
                        path + "\r\n"),
              std::string::npos)
        << told;
    EXPECT_EQ(ProjectXml(), file);
    EXPECT_TRUE(frame->AnyPageModified());
}

// In a project folder the whole team may write, another member exchanges the save's staging folder
// for a link "Widget_img/.other" to a folder of the user's once the save holds it: while the pages
// are exported, or right after "Project.xml" is written. The save goes on in the folder it made:
// every picture lands in "Widget_img", none of the user's files moves or goes, and the box says
// what happened.
TEST_F(SavePictureFolderTest, AStagingFolderExchangedForALinkWhileTheSaveHoldsItSteersNothing)
{
    struct Case {
        const char* name;
        bool whileExporting;
    };
    for (const Case c :
         {Case{"while the pages are exported", true}, Case{"right after Project.xml is written", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.PathOf("project"));
        const auto before = WriteUsersFiles("private");
        OpenFixtureThroughThePane();
        const fs::path other = WidgetFolder() / ".other";
        fs::create_directory(WidgetFolder());
        fs::create_directory_symlink(folder.PathOf("private"), other);
        bool exchanged = false;
        const auto exchange = [&] { exchanged = exchanged || ExchangeTheStagingFolder(WidgetFolder(), other); };

        // While the pages are exported, the exchange comes once the first page is exported and
        // before the page "Second" is: every page is exported then (Resave All), so that an export
        // after the exchange shows where it writes.
        bool secondExportedAfter = false;
        AtProgressPaint atPaint([&] {
            if (!exchanged) {
                const std::vector<std::string> staging = StagingFolders();
                secondExportedAfter =
                    !staging.empty() && !fs::exists(WidgetFolder() / staging.front() / "Lone_6_normal.png");
            }
            exchange();
        });
        if (c.whileExporting) {
            qApp->installEventFilter(&atPaint);
        } else {
            g_afterProjectFileRenamed = exchange;
        }
        const size_t asked = boxes.Calls().size();
        boxes.Answer(IdOk);  // the box that tells of the exchanged folder
        if (c.whileExporting) {
            ChooseMenu(QStringLiteral("File"), QStringLiteral("Resave All"));
        } else {
            MoveBig();
            PressCtrlS();
        }
        qApp->removeEventFilter(&atPaint);
        g_afterProjectFileRenamed = nullptr;

        ASSERT_TRUE(exchanged);
        EXPECT_TRUE(secondExportedAfter || !c.whileExporting);
        EXPECT_EQ(testsupport::FolderSnapshot(folder.PathOf("private")), before);
        ExpectThePicturesAndNoneOfTheUsersFiles(WidgetFolder());
        ASSERT_EQ(boxes.Calls().size(), asked + 1);
        const std::string told = boxes.Calls().back().text;
        EXPECT_NE(told.find("was replaced by another entry while the project was saved"), std::string::npos) << told;
        EXPECT_FALSE(frame->AnyPageModified());
        ASSERT_TRUE(frame->CloseProject());
    }
    boxes.ExpectAllAnswersUsed();
}

// "Widget_img" renamed away by another member and a link to a folder of the user's put in its
// place once "Project.xml" is written, at File > Resave All: nothing of the user's folder is
// deleted, moved or written; the pictures stay in the folder the save opened, and the box says so.
TEST_F(SavePictureFolderTest, APictureFolderSwappedForALinkOnceTheFileIsWrittenIsNeitherWrittenNorEmptied)
{
    const auto before = WriteUsersFiles("my-files");
    OpenFixtureThroughThePane();
    ASSERT_TRUE(frame->SaveAll());
    const fs::path moved = folder.PathOf("project/Widget_img.moved");
    g_afterProjectFileRenamed = [&] {
        fs::rename(WidgetFolder(), moved);
        fs::create_directory_symlink(folder.PathOf("my-files"), WidgetFolder());
    };
    const size_t asked = boxes.Calls().size();
    boxes.Answer(IdOk);  // the box that tells of the replaced picture folder
    ChooseMenu(QStringLiteral("File"), QStringLiteral("Resave All"));
    ASSERT_FALSE(g_afterProjectFileRenamed);

    EXPECT_EQ(testsupport::FolderSnapshot(folder.PathOf("my-files")), before);
    ExpectThePicturesAndNoneOfTheUsersFiles(moved);
    ASSERT_EQ(boxes.Calls().size(), asked + 1);
    const std::string told = boxes.Calls().back().text;
    EXPECT_NE(told.find("The picture folder \"" + WidgetFolder().string() +
                        "\" was replaced while the project was "
                        "saved: it is now a link to another folder (\"" +
                        folder.PathOf("my-files") + "\")"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("which is now \"" + moved.string() + "\""), std::string::npos) << told;
    boxes.ExpectAllAnswersUsed();
}

// Folders of the user's in "Widget_img" whose names a staging folder could have ("." "saving-" and
// six letters) survive a save with what they hold, and a save does not take them for what a save
// cut short left: only the changed page is exported.
TEST_F(SavePictureFolderTest, AFolderOfTheUsersNamedLikeAStagingFolderSurvivesASave)
{
    OpenFixtureThroughThePane();
    ASSERT_TRUE(frame->SaveAll());
    for (const char* name : {".saving-backup", ".saving-photos"}) {
        folder.WriteFile(std::string("project/Widget_img/") + name + "/thesis.txt", "chapter one");
    }
    struct stat unchanged {};
    ASSERT_EQ(::stat((WidgetFolder() / "Lone_6_normal.png").c_str(), &unchanged), 0);

    MoveBig();
    PressCtrlS();
    EXPECT_FALSE(frame->AnyPageModified());
    for (const char* name : {".saving-backup", ".saving-photos"}) {
        EXPECT_EQ(folder.ReadFile(std::string("project/Widget_img/") + name + "/thesis.txt"), "chapter one") << name;
    }
    // The page "Second" did not change: its picture is the file it was.
    struct stat after {};
    ASSERT_EQ(::stat((WidgetFolder() / "Lone_6_normal.png").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, unchanged.st_ino);
    EXPECT_EQ(StagingFolders(), (std::vector<std::string>{".saving-backup", ".saving-photos"}));
    boxes.ExpectAllAnswersUsed();
}

// "Widget_img" read-only, "Home" with some sixty pictures changed, Ctrl+S: the real box lists every
// picture that could not be written in a scrolling area, and stays within the screen with its
// last sentence and its OK button in sight; the click on OK leaves the file and the page's
// modified mark as they were.
TEST_F(SavePictureFolderTest, ManyPicturesThatCouldNotBeSavedAreListedInABoxThatFitsTheScreen)
{
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    // The project folder takes any file: only the picture folder refuses.
    ASSERT_EQ(::chmod(folder.MakeFolder("project").c_str(), 0777), 0);
    boxes.Answer(IdOk);  // the fixture's file is of the older version
    OpenThroughThePane(folder.WriteFile("project/Project.xml", ProjectWithButtons(28)));
    ASSERT_TRUE(frame->SaveAll());
    ASSERT_TRUE(QTest::qWaitFor([] { return !model::Designer().m_progressWindowUp; }, 5000));
    ASSERT_NO_FATAL_FAILURE(MoveBig());
    const std::string file = ProjectXml();
    ASSERT_EQ(::chmod(WidgetFolder().c_str(), 0555), 0);

    const QString lastSentence = QStringLiteral("save again once the pictures can be written.");
    testsupport::SeenMessageBox seen;
    {
        const auto qtBoxes =
            platform::ui::InstallMessageBoxHandler(std::make_shared<platform::ui::QtMessageBoxHandler>());
        QTimer look;
        testsupport::ClickOkOnTheShownBox(look, seen, lastSentence);
        PressCtrlSAsNobody();
    }
    ::chmod(WidgetFolder().c_str(), 0755);

    ASSERT_TRUE(seen.found);
    // At most the first line or two: a box that shows the lines as its text is told short.
    EXPECT_EQ(seen.head.left(200).toStdString(), "Some pictures could not be saved:");
    EXPECT_GE(seen.lines.size(), 25);
    for (const QString& line : seen.lines) {
        EXPECT_TRUE(line.startsWith(QString::fromStdString(WidgetFolder().string() + "/"))) << line.toStdString();
    }
    testsupport::ExpectTheBoxInSight(seen, true);
    EXPECT_EQ(ProjectXml(), file);
    EXPECT_TRUE(frame->AnyPageModified());
}

// In a project folder the whole team may write (0775, no sticky bit), another member replaces
// "Project.xml" with a link to the user's private "thesis.txt": before Ctrl+S, or while the pages
// are exported. The user answers Yes to every question: the link is not written through, the
// thesis keeps its bytes, the box says why and the changes stay open.
TEST_F(SavePictureFolderTest, AProjectFileReplacedByAnotherMembersLinkIsNotWrittenThrough)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    struct Case {
        const char* name;
        bool whileExporting;
    };
    for (const Case c : {Case{"before Ctrl+S", false}, Case{"while the pages are exported", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.PathOf("project"));
        fs::remove_all(folder.PathOf("private"));
        const std::string thesis = folder.WriteFile("private/thesis.txt", "chapter one");
        ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);
        const std::string path = OpenFixtureThroughThePane();
        ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf("project"), 0775));
        ASSERT_TRUE(frame->SaveAll());
        const auto plant = [&] {
            fs::remove(path);
            PlantLinkOfAnotherMember(thesis, path);
        };
        bool planted = false;
        AtProgressPaint atPaint([&] {
            if (!planted) {
                planted = true;
                plant();
            }
        });
        MoveBig();
        const size_t asked = boxes.Calls().size();
        if (c.whileExporting) {
            qApp->installEventFilter(&atPaint);
        } else {
            plant();
            boxes.Answer(platform::ui::IdYes);  // the file changed on disk: overwrite it
        }
        boxes.Answer(IdOk);  // the save failed
        PressCtrlS();
        qApp->removeEventFilter(&atPaint);

        EXPECT_EQ(folder.ReadFile("private/thesis.txt"), "chapter one");
        EXPECT_TRUE(fs::is_symlink(path));
        const std::vector<platform::ui::MessageBoxCall> calls = boxes.Calls();
        ASSERT_EQ(calls.size(), asked + (c.whileExporting ? 1 : 2));
        const std::string told = calls.back().text;
        EXPECT_TRUE(told.starts_with("Cannot save the file \"" + path + "\": ")) << told;
        EXPECT_NE(told.find("a link that another user made"), std::string::npos) << told;
        EXPECT_TRUE(frame->AnyPageModified());
        boxes.Answer(platform::ui::IdNo);  // close without saving
        ASSERT_TRUE(frame->CloseProject());
        boxes.ExpectAllAnswersUsed();
    }
}

// In a team folder (0775), another member renames the user's project folder away and puts a folder
// of his own in its place (0755, or 2775 for the group), holding his link "Project.xml" to her
// private "thesis.txt". At Ctrl+S the save finds another folder than the one the project was
// opened from: the link is not written through, the thesis keeps its bytes, the box says why and
// the changes stay open.
TEST_F(SavePictureFolderTest, AProjectFileInAnotherMembersOwnFolderIsNotWrittenThrough)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another member's folder and link need the superuser's rights";
    }
    for (const mode_t mode : kMembersFolderModes) {
        SCOPED_TRACE(ModeText(mode));
        fs::remove_all(folder.PathOf("team"));
        fs::remove_all(folder.PathOf("private"));
        const std::string thesis = folder.WriteFile("private/thesis.txt", "chapter one");
        ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);
        const std::string team = folder.MakeFolder("team");
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
        boxes.Answer(IdOk);  // the fixture's file is of the older version
        const std::string path = folder.WriteFile("team/Proj/Project.xml", FixtureProject);
        OpenThroughThePane(path);
        ASSERT_NO_FATAL_FAILURE(PutFolderOfAnotherMemberInPlace(team + "/Proj", mode));
        ASSERT_NO_FATAL_FAILURE(PlantLinkOfAnotherMember(thesis, path));
        MoveBig();
        const size_t asked = boxes.Calls().size();
        boxes.Answer(IdOk);  // the project was not saved
        PressCtrlS();

        EXPECT_EQ(folder.ReadFile("private/thesis.txt"), "chapter one");
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(folder.ReadFile("team/Proj.hers/Project.xml"), FixtureProject);
        const std::vector<platform::ui::MessageBoxCall> calls = boxes.Calls();
        ASSERT_EQ(calls.size(), asked + 1);
        const std::string told = calls.back().text;
        EXPECT_TRUE(told.starts_with("The project was not saved: \"" + team +
                                     "/Proj\" is no longer the folder the project was made in or opened from"))
            << told;
        EXPECT_TRUE(frame->AnyPageModified());
        boxes.Answer(platform::ui::IdNo);  // close without saving
        ASSERT_TRUE(frame->CloseProject());
        boxes.ExpectAllAnswersUsed();
    }
}

// In a team folder (0775), another member exchanges the user's project folder while the pages are
// exported: with another project of hers in the team folder itself (a real folder), or with his
// link to another project of hers. The save stays in the folder it opened: the other project keeps
// every file, and the box says where the project went. After his link, the next Resave All in
// that window, whose project path is now his link, writes and deletes nothing there.
TEST_F(SavePictureFolderTest, AProjectFolderExchangedForAnotherMembersLinkSteersNothing)
{
    struct Case {
        const char* name;
        bool othersLink;
    };
    int ran = 0;
    for (const Case c : {Case{"the user's other project itself", false},
                         Case{"another member's link to another project of hers", true}}) {
        SCOPED_TRACE(c.name);
        if (c.othersLink && ::geteuid() != 0) {
            std::cout << "row \"" << c.name
                      << "\" not run: handing a link to another user needs the superuser's rights\n";
            continue;
        }
        ++ran;
        fs::remove_all(folder.PathOf("team"));
        fs::remove_all(folder.PathOf("mine"));
        // The other project: in the team folder, or in her own folder where his link points.
        const std::string otherProject = c.othersLink ? "mine/Other" : "team/Other";
        folder.WriteFile(otherProject + "/Project.xml", "<Project Name=\"Other\"/>\r\n");
        folder.WriteFile(otherProject + "/Widget_img/notes.txt", "notes of the other project");
        folder.WriteFile(otherProject + "/Widget_img/Home_1_normal.png", "the other project's page");
        const auto other = testsupport::FolderSnapshot(folder.PathOf(otherProject));
        const std::string team = folder.MakeFolder("team");
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
        boxes.Answer(IdOk);  // the fixture's file is of the older version
        const std::string path = folder.WriteFile("team/Proj/Project.xml", FixtureProject);
        OpenThroughThePane(path);
        // The entry exchanged with the user's project folder.
        const std::string exchangedWith = c.othersLink ? team + "/.x" : team + "/Other";
        if (c.othersLink) {
            PlantLinkOfAnotherMember(folder.PathOf("mine/Other"), exchangedWith);
        }
        bool exchanged = false;
        AtProgressPaint atPaint([&] {
            if (!exchanged) {
                exchanged = ::renameat2(AT_FDCWD, (team + "/Proj").c_str(), AT_FDCWD, exchangedWith.c_str(),
                                        RENAME_EXCHANGE) == 0;
            }
        });
        qApp->installEventFilter(&atPaint);
        MoveBig();
        const size_t asked = boxes.Calls().size();
        boxes.Answer(IdOk);  // the box that tells of the replaced project folder
        PressCtrlS();
        qApp->removeEventFilter(&atPaint);

        ASSERT_TRUE(exchanged);
        // The other project is where his link points, or now in the place of the user's project.
        EXPECT_EQ(testsupport::FolderSnapshot(c.othersLink ? folder.PathOf("mine/Other") : team + "/Proj"), other);
        // The project went into its own folder, which now has the name of what it was exchanged with.
        const std::string saved = folder.ReadFile(c.othersLink ? "team/.x/Project.xml" : "team/Other/Project.xml");
        EXPECT_NE(saved.find("Name=\"Big\""), std::string::npos);
        EXPECT_TRUE(fs::is_regular_file(exchangedWith + "/Widget_img/Big_2_normal.png"));
        ASSERT_EQ(boxes.Calls().size(), asked + 1);
        std::string told = boxes.Calls().back().text;
        EXPECT_NE(told.find("The project folder \"" + team + "/Proj\" was replaced while the project was saved" +
                            (c.othersLink
                                 ? ": it is now a link to another folder (\"" + folder.PathOf("mine/Other") + "\").\r\n"
                                 : std::string(".\r\n"))),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find("which is now \"" + exchangedWith + "\""), std::string::npos) << told;
        EXPECT_FALSE(frame->AnyPageModified());

        if (c.othersLink) {
            boxes.Answer(IdOk);  // the project folder cannot be opened
            ChooseMenu(QStringLiteral("File"), QStringLiteral("Resave All"));
            EXPECT_EQ(testsupport::FolderSnapshot(folder.PathOf("mine/Other")), other);
            ASSERT_EQ(boxes.Calls().size(), asked + 2);
            told = boxes.Calls().back().text;
            EXPECT_TRUE(told.starts_with("The project was not saved")) << told;
            EXPECT_NE(told.find("a link that another user made"), std::string::npos) << told;
        }
        ASSERT_TRUE(frame->CloseProject());
        boxes.ExpectAllAnswersUsed();
    }
    if (ran == 0 && !HasFailure()) {
        GTEST_SKIP() << "no row could run";
    }
}

// In a team folder (0775), the folder that holds the user's project ("team/2026") is renamed away by
// another member, who puts his link to a private folder of the user's in its place. The project
// folder is then missing at the user's Ctrl+S: it is not made again through his link (nothing
// appears in the private folder), and the box says why nothing was saved.
TEST_F(SavePictureFolderTest, AProjectFolderGoneBehindAnotherMembersLinkIsNotMadeThroughIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    const std::string mine = folder.MakeFolder("mine");
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
    boxes.Answer(IdOk);  // the fixture's file is of the older version
    const std::string path = folder.WriteFile("team/2026/Proj/Project.xml", FixtureProject);
    OpenThroughThePane(path);
    ASSERT_EQ(::rename((team + "/2026").c_str(), (team + "/2026.old").c_str()), 0);
    PlantLinkOfAnotherMember(mine, team + "/2026");
    MoveBig();
    const size_t asked = boxes.Calls().size();
    boxes.Answer(IdOk);  // the project was not saved
    PressCtrlS();

    EXPECT_TRUE(fs::is_empty(mine));
    ASSERT_EQ(boxes.Calls().size(), asked + 1);
    const std::string told = boxes.Calls().back().text;
    EXPECT_TRUE(told.starts_with("The project was not saved")) << told;
    EXPECT_NE(told.find("a link that another user made"), std::string::npos) << told;
    EXPECT_TRUE(frame->AnyPageModified());
    boxes.Answer(platform::ui::IdNo);  // close without saving
    ASSERT_TRUE(frame->CloseProject());
    boxes.ExpectAllAnswersUsed();
}

// In a team folder (0775), another member renames the folder that holds the user's project
// ("team/2026") away and puts a folder of his own in its place (0755, or 2775 for the group),
// holding his link "Proj" to a folder of hers: another project of hers, at Resave All; or a folder
// of hers that does not exist yet, at Ctrl+S after a change. Nothing goes through his link: the
// other project keeps its "Project.xml" and pictures, nothing is made in her private folder, and
// the box says why nothing was saved.
TEST_F(SavePictureFolderTest, ASaveThroughAnotherMembersOwnFolderReachesNothingOfTheUsers)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another member's folder and link need the superuser's rights";
    }
    struct Case {
        const char* name;
        bool resaveAll;  // else Ctrl+S after a change, his link pointing where nothing is yet
    };
    for (const Case c : {Case{"Resave All, his link to another project of hers", true},
                         Case{"Ctrl+S, his link to a folder of hers not made yet", false}}) {
        for (const mode_t mode : kMembersFolderModes) {
            SCOPED_TRACE(std::string(c.name) + ", his folder " + ModeText(mode));
            fs::remove_all(folder.PathOf("team"));
            fs::remove_all(folder.PathOf("mine"));
            const std::string mine = folder.MakeFolder("mine");
            ASSERT_EQ(::chmod(mine.c_str(), 0700), 0);
            if (c.resaveAll) {
                folder.WriteFile("mine/Other/Project.xml", "<Project Name=\"Other\"/>\r\n");
                folder.WriteFile("mine/Other/Widget_img/notes.txt", "notes of the other project");
                folder.WriteFile("mine/Other/Widget_img/Home_1_normal.png", "the other project's page");
            }
            const auto before = testsupport::FolderSnapshot(mine);
            const std::string team = folder.MakeFolder("team");
            ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
            boxes.Answer(IdOk);  // the fixture's file is of the older version
            OpenThroughThePane(folder.WriteFile("team/2026/Proj/Project.xml", FixtureProject));
            ASSERT_NO_FATAL_FAILURE(PutFolderOfAnotherMemberInPlace(team + "/2026", mode));
            ASSERT_NO_FATAL_FAILURE(
                PlantLinkOfAnotherMember(mine + (c.resaveAll ? "/Other" : "/NotYet"), team + "/2026/Proj"));
            const size_t asked = boxes.Calls().size();
            boxes.Answer(IdOk);  // the project was not saved
            if (c.resaveAll) {
                ChooseMenu(QStringLiteral("File"), QStringLiteral("Resave All"));
            } else {
                MoveBig();
                PressCtrlS();
            }

            EXPECT_EQ(testsupport::FolderSnapshot(mine), before);
            ASSERT_EQ(boxes.Calls().size(), asked + 1);
            const std::string told = boxes.Calls().back().text;
            EXPECT_TRUE(told.starts_with("The project was not saved")) << told;
            EXPECT_NE(told.find(team + "/2026/Proj is a link that another user made in a folder of another user's "
                                       "inside a shared folder; it is not followed"),
                      std::string::npos)
                << told;
            EXPECT_EQ(frame->AnyPageModified(), !c.resaveAll);
            if (!c.resaveAll) {
                boxes.Answer(platform::ui::IdNo);  // close without saving
            }
            ASSERT_TRUE(frame->CloseProject());
            boxes.ExpectAllAnswersUsed();
        }
    }
}

// A project another member made in the team folder (0775): his folder (0755, or 2775 for the
// group), his "Project.xml", his picture folders and his picture, no link in any of them. The user
// opens it, changes it and saves it with Ctrl+S, and resaves it, as any project of hers: the
// pictures are exported (the button's face drawn from his picture), and no box but the one of the
// older version is shown.
TEST_F(SavePictureFolderTest, AProjectAnotherMemberMadeIsOpenedSavedAndResavedAsAnyOther)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another member's folder and files need the superuser's rights";
    }
    const QColor his(30, 90, 200);
    // The test's folder is the team folder.
    ASSERT_TRUE(testsupport::MakeTeamFolder(folder.Root(), 0775));
    for (const mode_t mode : kMembersFolderModes) {
        SCOPED_TRACE(ModeText(mode));
        fs::remove_all(folder.PathOf("project"));
        std::string text = FixtureProject;
        const std::string big = "Height=\"100\"/>";
        text.replace(text.find(big), big.size(), "Height=\"100\"><Style NormalImage=\".\\pick.png\"/></Control>");
        const std::string path = folder.WriteFile("project/Project.xml", text);
        folder.MakeFolder("project/Widget_img");
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(his);
        ASSERT_TRUE(
            picture.save(QString::fromStdString(folder.MakeFolder("project/Resouce_img") + "/pick.png"), "PNG"));
        // Everything in it is his.
        std::vector<fs::path> entries{folder.PathOf("project")};
        for (const auto& entry : fs::recursive_directory_iterator(folder.PathOf("project"))) {
            entries.push_back(entry.path());
        }
        for (const fs::path& entry : entries) {
            ASSERT_EQ(::lchown(entry.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
            ASSERT_EQ(::chmod(entry.c_str(), fs::is_directory(entry) ? mode : 0644), 0);
        }

        const size_t asked = boxes.Calls().size();
        boxes.Answer(IdOk);  // the fixture's file is of the older version
        frame->FileView()->chooseProjectFile = [path] { return std::optional<std::string>(path); };
        ChooseMenu(QStringLiteral("File"), QStringLiteral("Open...\tCtrl+O"));
        ASSERT_EQ(frame->DocumentList().size(), 2u);
        MoveBig();
        PressCtrlS();
        EXPECT_FALSE(frame->AnyPageModified());
        const std::string saved = ProjectXml();
        EXPECT_NE(saved, text);
        EXPECT_NE(saved.find("pick.png"), std::string::npos);
        const QString bigPicture = QString::fromStdString((WidgetFolder() / "Big_2_normal.png").string());
        EXPECT_EQ(QImage(bigPicture).pixelColor(100, 50), his);
        ChooseMenu(QStringLiteral("File"), QStringLiteral("Resave All"));
        EXPECT_EQ(ProjectXml(), saved);
        EXPECT_EQ(QImage(bigPicture).pixelColor(100, 50), his);
        // Every picture exported for the pages and widgets that the file names is there.
        const std::vector<std::string> named = NamedPictures();
        EXPECT_GE(named.size(), 8u);
        for (const std::string& name : named) {
            EXPECT_TRUE(name == "pick.png" || fs::is_regular_file(WidgetFolder() / name)) << name;
        }
        EXPECT_EQ(boxes.Calls().size(), asked + 1);
        ASSERT_TRUE(frame->CloseProject());
        boxes.ExpectAllAnswersUsed();
    }
}

// Another designer's save of the same project lands while this one exports its pictures: the file
// is not replaced without the user's word. No keeps the other file and the changes open here; Yes
// writes this window's whole project, every page's pictures with it.
TEST_F(SavePictureFolderTest, AnotherSaveLandingDuringTheExportIsNotReplacedWithoutAQuestion)
{
    for (const int answer : {platform::ui::IdNo, platform::ui::IdYes}) {
        SCOPED_TRACE(answer == platform::ui::IdYes ? "Yes" : "No");
        fs::remove_all(folder.PathOf("project"));
        const std::string path = OpenFixtureThroughThePane();
        ASSERT_TRUE(frame->SaveAll());
        struct stat second {};
        ASSERT_EQ(::stat((WidgetFolder() / "Lone_6_normal.png").c_str(), &second), 0);
        std::string theirs = ProjectXml();
        const std::string name = "Name=\"Lone\"";
        ASSERT_NE(theirs.find(name), std::string::npos);
        theirs.replace(theirs.find(name), name.size(), "Name=\"Theirs\"");
        bool landed = false;
        AtProgressPaint atPaint([&] {
            if (!landed && !StagingFolders().empty()) {
                landed = true;
                folder.WriteFile("project/Project.xml.theirs", theirs);
                fs::rename(folder.PathOf("project/Project.xml.theirs"), path);
            }
        });
        qApp->installEventFilter(&atPaint);
        MoveBig();
        const size_t asked = boxes.Calls().size();
        boxes.Answer(answer);
        PressCtrlS();
        qApp->removeEventFilter(&atPaint);

        ASSERT_TRUE(landed);
        ASSERT_EQ(boxes.Calls().size(), asked + 1);
        const platform::ui::MessageBoxCall asked_ = boxes.Calls().back();
        EXPECT_EQ(asked_.text, "The project file was changed on disk since it was opened or saved here:\r\n" + path +
                                   "\r\nYes: overwrite it with this project (the other change is lost)\r\nNo: do not "
                                   "save");
        EXPECT_TRUE(asked_.flags & platform::ui::MbDefButton2) << "No is the default";
        if (answer == platform::ui::IdNo) {
            EXPECT_EQ(ProjectXml(), theirs);
            EXPECT_TRUE(frame->AnyPageModified());
            boxes.Answer(platform::ui::IdNo);  // close without saving
        } else {
            EXPECT_NE(ProjectXml(), theirs);
            EXPECT_NE(ProjectXml().find("Name=\"Lone\""), std::string::npos);
            EXPECT_FALSE(frame->AnyPageModified());
            // The page "Second" did not change, and its picture was exported again all the same.
            struct stat after {};
            ASSERT_EQ(::stat((WidgetFolder() / "Lone_6_normal.png").c_str(), &after), 0);
            EXPECT_NE(after.st_ino, second.st_ino);
        }
        EXPECT_TRUE(StagingFolders().empty());
        ASSERT_TRUE(frame->CloseProject());
        boxes.ExpectAllAnswersUsed();
    }
}

// The project in a team's folder (2775): right after Ctrl+S put its new "Project.xml" in place,
// another member renames a file of his to that name. The save is over; the next Ctrl+S takes his
// file for a change on disk since this window saved (it is not the file the save wrote), and asks:
// No keeps his file and the change unsaved.
TEST_F(SavePictureFolderTest, AFileAMemberPutsAtTheProjectFilesNameRightAfterASaveIsAskedAbout)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a team's folder with another member in it needs the superuser's rights";
    }
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string path = OpenFixtureThroughThePane();
    ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf("project"), 02775));
    const std::string hisBytes = ProjectXml() + "<!-- his -->\r\n";
    const std::string his = folder.WriteFile("project/his.xml", hisBytes);
    ASSERT_EQ(::chown(his.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
    ASSERT_NO_FATAL_FAILURE(MoveBig());
    const size_t asked = boxes.Calls().size();
    std::string renamed = "no save put its project file in place";
    g_afterProjectFileRenamed = [&] { renamed = testsupport::RenameAsNobody(his, path); };
    PressCtrlS();
    g_afterProjectFileRenamed = nullptr;
    ASSERT_EQ(renamed, "");
    EXPECT_EQ(boxes.Calls().size(), asked);
    EXPECT_FALSE(frame->AnyPageModified());
    EXPECT_EQ(ProjectXml(), hisBytes);

    ASSERT_NO_FATAL_FAILURE(MoveBig());
    boxes.Answer(platform::ui::IdNo);
    PressCtrlS();
    ASSERT_EQ(boxes.Calls().size(), asked + 1);
    EXPECT_EQ(boxes.Calls().back().text,
              "The project file was changed on disk since it was opened or saved here:\r\n" + path +
                  "\r\nYes: overwrite it with this project (the other change is lost)\r\nNo: do not save");
    EXPECT_EQ(ProjectXml(), hisBytes);
    EXPECT_TRUE(frame->AnyPageModified());
    boxes.Answer(platform::ui::IdNo);  // close without saving
    ASSERT_TRUE(frame->CloseProject());
    boxes.ExpectAllAnswersUsed();
}

// In a project folder the whole team may write, another member replaces the picture of the button
// "Big" ("Resouce_img/pick.png", its face or its icon) by his link to a picture only the user may
// read: in her picture folder, or in a picture folder of his own (0755, or 2775 for the group) that
// he put in place of hers. At her next Ctrl+S that picture is not read through the link: no
// exported picture holds it, the picture saved for the button before is kept, the button keeps its
// icon, and the box names the picture with the reason. A link of her own there is read through as
// before.
TEST_F(SavePictureFolderTest, APictureReplacedByAnotherMembersLinkIsNotDrawnIntoTheExport)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    const QColor own(20, 160, 40);
    const QColor privateColor(240, 20, 200);  // no other picture of the project has it
    // Whether any exported picture holds a pixel of the private picture's colour.
    const auto anyExportHoldsThePrivatePicture = [&] {
        for (const auto& entry : fs::directory_iterator(WidgetFolder())) {
            const QImage exported(QString::fromStdString(entry.path().string()));
            for (int y = 0; y < exported.height(); ++y) {
                for (int x = 0; x < exported.width(); ++x) {
                    if (exported.pixelColor(x, y) == privateColor) {
                        return true;
                    }
                }
            }
        }
        return false;
    };
    struct Case {
        const char* name;
        bool othersLink;
        const char* style;  // how the button names the picture
        mode_t hisFolder;   // the mode of his picture folder put in place of hers; 0: none
    };
    const char* const face = "NormalImage=\".\\pick.png\"";
    const char* const icon = "IconImage=\".\\pick.png\"";
    for (const Case c :
         {Case{"another member's link as the face", true, face, 0},
          Case{"the user's own link as the face", false, face, 0},
          Case{"another member's link as the icon", true, icon, 0},
          Case{"the user's own link as the icon", false, icon, 0},
          Case{"another member's link in his own picture folder (0755) as the face", true, face, 0755},
          Case{"another member's link in his own picture folder (2775) as the icon", true, icon, 02775}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.PathOf("project"));
        fs::remove_all(folder.PathOf("private"));
        ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        QImage holiday(200, 100, QImage::Format_RGB32);
        holiday.fill(privateColor);
        const std::string privatePicture = folder.MakeFolder("private") + "/holiday.png";
        ASSERT_TRUE(holiday.save(QString::fromStdString(privatePicture), "PNG"));
        ASSERT_EQ(::chmod(privatePicture.c_str(), 0600), 0);
        ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);

        std::string text = FixtureProject;
        const std::string big = "Height=\"100\"/>";
        text.replace(text.find(big), big.size(), std::string("Height=\"100\"><Style ") + c.style + "/></Control>");
        const std::string pick = folder.MakeFolder("project/Resouce_img") + "/pick.png";
        for (const char* shared : {"project", "project/Resouce_img"}) {
            ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf(shared), 0775));
        }
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(own);
        ASSERT_TRUE(picture.save(QString::fromStdString(pick), "PNG"));
        boxes.Answer(IdOk);  // the fixture's file is of the older version
        OpenThroughThePane(folder.WriteFile("project/Project.xml", text));
        PressCtrlS();
        const std::string exported = folder.ReadFile("project/Widget_img/Big_2_normal.png");
        ASSERT_EQ(QImage::fromData(QByteArray::fromStdString(exported)).pixelColor(100, 50), own);

        // The picture replaced by a link to the private picture, and a change on the page.
        if (c.hisFolder != 0) {
            ASSERT_NO_FATAL_FAILURE(PutFolderOfAnotherMemberInPlace(folder.PathOf("project/Resouce_img"), c.hisFolder));
        } else {
            ASSERT_EQ(::unlink(pick.c_str()), 0);
        }
        if (c.othersLink) {
            ASSERT_NO_FATAL_FAILURE(PlantLinkOfAnotherMember(privatePicture, pick));
        } else {
            ASSERT_EQ(::symlink(privatePicture.c_str(), pick.c_str()), 0);
        }
        MoveBig();
        const size_t asked = boxes.Calls().size();
        if (c.othersLink) {
            boxes.Answer(IdOk);  // the box that names the picture not read
        }
        PressCtrlS();
        EXPECT_FALSE(frame->AnyPageModified());
        if (c.othersLink) {
            ASSERT_EQ(boxes.Calls().size(), asked + 1);
            const std::string told = boxes.Calls().back().text;
            EXPECT_TRUE(
                told.starts_with("These pictures could not be read; the pictures saved for their widgets "
                                 "before are kept:"))
                << told;
            EXPECT_NE(told.find(pick + " (Big): It is a link that another user made" +
                                (c.hisFolder != 0 ? " in a folder of another user's inside a shared folder"
                                                  : " in a shared folder") +
                                "; it is not followed, and the file was not read"),
                      std::string::npos)
                << told;
            EXPECT_FALSE(anyExportHoldsThePrivatePicture());
            EXPECT_TRUE(folder.ReadFile("project/Widget_img/Big_2_normal.png") == exported);
            EXPECT_NE(ProjectXml().find(c.style), std::string::npos);
        } else {
            EXPECT_EQ(boxes.Calls().size(), asked);
            const QImage drawn(QString::fromStdString(WidgetFolder().string() + "/Big_2_normal.png"));
            EXPECT_EQ(drawn.pixelColor(100, 50), privateColor);
        }
        ASSERT_TRUE(frame->CloseProject());
    }
    boxes.ExpectAllAnswersUsed();
}

// The project folder is a team's folder (2775: its group may write it, no sticky bit), and so is
// its picture folder. The user's folder "docs" stands beside a fresh folder the save makes: the
// private folder for "Project.xml" in the project folder, or the pictures' staging folder in
// "Widget_img". A change, Ctrl+S; right after the save makes that folder, another member renames it
// away and puts "docs" under its name. "docs" keeps every file and sub-folder with its bytes under
// that name, and either the project file holds the change, its pictures in place, or a box says it
// was not saved.
TEST_F(SavePictureFolderTest, AFolderOfTheUsersPutInPlaceOfTheSavesFreshFolderKeepsAllItHolds)
{
    struct Case {
        const char* name;
        const char* prefix;  // of the fresh folder's name
        const char* docs;    // the user's folder beside it
    };
    for (const Case c :
         {Case{"the private folder for Project.xml", ".Project.xml~", "project/docs"},
          Case{"the pictures' staging folder", packer::kPictureStagingPrefix, "project/Widget_img/docs"}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.PathOf("project"));
        const std::string path = OpenFixtureThroughThePane();
        for (const char* team : {"project", "project/Widget_img"}) {
            ASSERT_TRUE(testsupport::MakeTeamFolder(folder.MakeFolder(team), 02775));
        }
        for (const auto& [name, bytes] : std::map<std::string, std::string>{{"thesis.txt", "chapter one\r\n"},
                                                                            {"tax-2026.ods", "numbers"},
                                                                            {"letter.txt", "dear team"},
                                                                            {"photos/holiday.png", "the beach"}}) {
            folder.WriteFile(std::string(c.docs) + "/" + name, bytes);
        }
        const auto docs = testsupport::FolderSnapshot(folder.PathOf(c.docs));
        MoveBig();
        const size_t asked = boxes.Calls().size();

        // Only a box that says the project file was not saved is answered.
        boxes.WhileShown([this, path](const std::string& text) {
            if (text.starts_with("Cannot save the file \"" + path + "\"")) {
                boxes.Answer(IdOk);
            }
        });
        fs::path putAt;
        {
            const testsupport::FreshFolderExchange member(c.prefix, folder.PathOf(c.docs));
            PressCtrlS();
            ASSERT_EQ(member.Failure(), "");
            putAt = member.PutAt();
        }
        boxes.WhileShown(nullptr);

        EXPECT_EQ(testsupport::FolderSnapshotIfAny(putAt), docs) << putAt;
        const auto calls = boxes.Calls();
        if (calls.size() == asked) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
            // "Big" moved one step right.
            EXPECT_NE(ProjectXml().find("Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"117\" Y=\"100\""),
                      std::string::npos);
            EXPECT_FALSE(frame->AnyPageModified());
            ExpectThePicturesAndNoneOfTheUsersFiles(WidgetFolder());
        } else {
            ASSERT_EQ(calls.size(), asked + 1);
            EXPECT_TRUE(calls.back().text.starts_with("Cannot save the file \"" + path + "\"")) << calls.back().text;
            EXPECT_EQ(ProjectXml(), FixtureProject);
            EXPECT_TRUE(frame->AnyPageModified());
            boxes.Answer(platform::ui::IdNo);  // close without saving
        }
        ASSERT_TRUE(frame->CloseProject());
        boxes.ExpectAllAnswersUsed();
    }
}

// A project folder and picture folder the team may write (2775) on a file system that keeps no
// folder mode of its own (a share mounted with one folder mode for all): every folder made there
// shows 0775 whatever it is given, so the pictures' staging folder cannot be private. Ctrl+S saves
// the project with every picture it names, no box is shown, and no folder or file of the save is
// left in either folder.
TEST_F(SavePictureFolderTest, ASaveWhereNoFolderKeepsItsModeGoesThroughAndLeavesNothing)
{
    const std::string path = OpenFixtureThroughThePane();
    for (const char* team : {"project", "project/Widget_img"}) {
        ASSERT_TRUE(testsupport::MakeTeamFolder(folder.MakeFolder(team), 02775));
    }
    MoveBig();
    const size_t asked = boxes.Calls().size();
    {
        const testsupport::FolderModeNotKept fileSystem(folder.PathOf("project"));
        PressCtrlS();
        EXPECT_GT(fileSystem.FoldersMade(), 0) << "the save made no folder";
    }
    const auto calls = boxes.Calls();
    for (size_t i = asked; i < calls.size(); ++i) {
        ADD_FAILURE() << "a box was shown: " << calls[i].text;
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_NE(ProjectXml().find("Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"117\" Y=\"100\""), std::string::npos);
    EXPECT_FALSE(frame->AnyPageModified());
    ExpectThePicturesAndNoneOfTheUsersFiles(WidgetFolder());
    EXPECT_TRUE(StagingFolders().empty());
    for (const auto& entry : fs::directory_iterator(folder.PathOf("project"))) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path() << " was left";
    }
    for (const auto& entry : fs::directory_iterator(WidgetFolder())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path() << " was left";
    }
}

// A project folder and picture folder the team may write (2775) on a share that forces folder modes
// (every folder made there shows 0775): the save's staging folder is the team's to write into, and
// its mark the team's to move. A member moves another project folder of the user's ("other": her
// files, sub-folders and all) into a staging folder a save cut short left, or, during her Ctrl+S,
// into "Widget_img" under a staging name, and moves that save's mark into it. Her next Ctrl+S shows
// no box, and every file of hers stays where he put it.
TEST_F(SavePictureFolderTest, AFolderOfTheUsersMovedIntoAStagingFolderWhereNoFolderKeepsItsModeKeepsEveryFile)
{
    constexpr const char* kMark = ".made-for-one-run";
    for (const bool duringTheSave : {false, true}) {
        SCOPED_TRACE(duringTheSave ? "under a staging name during a save, with the save's mark"
                                   : "into a staging folder a save cut short left");
        fs::remove_all(folder.PathOf("project"));
        OpenFixtureThroughThePane();
        for (const char* team : {"project", "project/Widget_img"}) {
            ASSERT_TRUE(testsupport::MakeTeamFolder(folder.MakeFolder(team), 02775));
        }
        WriteUsersFiles("other");
        folder.WriteFile("other/Project.xml", FixtureProject);
        folder.WriteFile("other/Widget_img/Home_1_normal.png", "her page");
        const auto before = testsupport::FolderSnapshot(folder.PathOf("other"));
        const size_t asked = boxes.Calls().size();
        const testsupport::FolderModeNotKept fileSystem(folder.PathOf("project"));
        fs::path hers;
        bool moved = false;
        if (!duringTheSave) {
            const fs::path leftover = testsupport::FolderAKilledRunLeft(StagingPattern());
            ASSERT_FALSE(leftover.empty());
            hers = leftover / "other";
            fs::rename(folder.PathOf("other"), hers);
            moved = true;
        } else {
            hers = WidgetFolder() / (std::string(packer::kPictureStagingPrefix) + "Ab12Cd");
            g_afterProjectFileRenamed = [&] {
                for (const std::string& name : StagingFolders()) {
                    const fs::path mark = WidgetFolder() / name / kMark;
                    if (fs::exists(fs::symlink_status(mark))) {
                        moved = ::rename(folder.PathOf("other").c_str(), hers.c_str()) == 0 &&
                                ::rename(mark.c_str(), (hers / kMark).c_str()) == 0;
                        return;
                    }
                }
            };
        }
        MoveBig();
        PressCtrlS();
        g_afterProjectFileRenamed = nullptr;
        ASSERT_TRUE(moved);
        PressCtrlS();  // nothing changed: a save all the same
        const auto calls = boxes.Calls();
        for (size_t i = asked; i < calls.size(); ++i) {
            ADD_FAILURE() << "a box was shown: " << calls[i].text;
        }
        EXPECT_EQ(testsupport::FolderSnapshotIfAny(hers), before) << hers;
        EXPECT_FALSE(frame->AnyPageModified());
        ExpectThePicturesAndNoneOfTheUsersFiles(WidgetFolder());
        ASSERT_TRUE(frame->CloseProject());
    }
}

// The project folder and picture folder the team may write (2775) on a real FUSE mount, where a
// file unlinked while it is open stays under a hidden name until it is closed: a plain bindfs view,
// and one that shows every folder with one mode ("--perms=g+rwX"). Ctrl+S after a change saves the
// project with its pictures, shows no box, and leaves no staging folder or other entry of its own
// in either folder. (fusefat cannot remove a folder that held more names than one cluster keeps:
// it shows a stray entry in it.)
TEST_F(SavePictureFolderTest, OnARealFuseMountASaveLeavesNothingOfItsOwn)
{
    const std::vector<testsupport::FuseShare> mounts = testsupport::TeamShares(false);
    int ran = 0;
    std::string notRun;
    for (const auto& m : mounts) {
        const testsupport::FuseMount share(m.kind, m.options);
        SCOPED_TRACE(share.Name());
        if (!share.Mounted()) {
            std::cout << share.Name() << " not run: " << share.Reason() << "\n";
            notRun += share.Name() + ": " + share.Reason() + "\n";
            continue;
        }
        ++ran;
        const fs::path project = share.PathOf("project");
        const fs::path pictures = project / "Widget_img";
        for (const fs::path& team : {project, pictures}) {
            ASSERT_EQ(::mkdir(team.c_str(), 0755), 0) << std::strerror(errno);
            ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
        }
        const std::string path = (project / "Project.xml").string();
        ASSERT_TRUE(platform::file::WriteWholeFile(path, FixtureProject));
        boxes.Answer(IdOk);  // the fixture's file is of the older version
        OpenThroughThePane(path);
        MoveBig();
        const size_t asked = boxes.Calls().size();
        PressCtrlS();
        const auto calls = boxes.Calls();
        for (size_t i = asked; i < calls.size(); ++i) {
            ADD_FAILURE() << "a box was shown: " << calls[i].text;
        }
        std::string saved;
        ASSERT_TRUE(platform::file::ReadFileBytes(path, 1 << 20, saved));
        EXPECT_NE(saved.find("Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"117\" Y=\"100\""), std::string::npos);
        EXPECT_FALSE(frame->AnyPageModified());
        std::size_t savedPictures = 0;
        for (const fs::path& team : {project, pictures}) {
            for (const std::string& name : testsupport::SortedNames(team.string())) {
                EXPECT_FALSE(name.starts_with(".")) << team / name << " was left";
                savedPictures += team == pictures && name.ends_with(".png") ? 1 : 0;
            }
        }
        EXPECT_GE(savedPictures, 7u);  // at least the page "Home" and its three buttons
        ASSERT_TRUE(frame->CloseProject());
        boxes.ExpectAllAnswersUsed();
    }
    if (ran == 0 && !HasFailure()) {
        GTEST_SKIP() << notRun;
    }
}

}  // namespace
}  // namespace pages::designer::testing
