// Save-all and Resave All over what a project folder can hold: a sub-folder in the picture
// folder, widget names too long for a picture file name, and the progress window painted while
// the pages are exported.

#include "pages/designer/CFileView.h"
#include "pages/designer/CPropertiesWnd.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "platform/file/AtomicWriter.h"
#include "tests/support/BytesRead.h"
#include "tests/support/PressWhenEnabled.h"
#include "tests/support/SpinUntil.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::IdOk;

class SaveAllTest : public DesignerTest {
protected:
    std::string WidgetFile(const std::string& name) const { return "project/Widget_img/" + name; }

    // Names in the picture folder that are not pictures the save wrote (temporary files).
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.PathOf("project/Widget_img"))) {
            const std::string name = entry.path().filename().string();
            if (name.front() == '.') {
                names.push_back(name);
            }
        }
        return names;
    }

    // Opens the fixture's folder through the project pane, as File > Open does: the file read is
    // the one a later save checks for changes made elsewhere.
    std::string OpenThroughThePane(const std::string& text = FixtureProject)
    {
        folder.MakeFolder("project");
        const std::string path = folder.WriteFile("project/Project.xml", text);
        frame->FileView()->chooseProjectFile = [path] { return std::optional<std::string>(path); };
        boxes.Answer(IdOk);  // the fixture's file is of the older version
        EXPECT_TRUE(frame->FileView()->OnOpenProject());
        QApplication::processEvents();
        return path;
    }

    // Ctrl+S on the active page's canvas.
    void PressCtrlS()
    {
        CPaldrinView* canvas = frame->ActiveCanvas();
        ASSERT_NE(canvas, nullptr);
        canvas->setFocus();
        // Pressed once the frame is the active window and its idle update has turned the command
        // on, as the user finds them.
        ASSERT_NO_FATAL_FAILURE(
            testsupport::PressWhenEnabled(*frame->Action(ID_FILE_SAVE), canvas, Qt::Key_S, Qt::ControlModifier));
        QApplication::processEvents();
    }

    // Every regular file of the picture folder with its bytes.
    std::map<std::string, std::string> Pictures() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder.PathOf("project/Widget_img"))) {
            if (entry.is_regular_file()) {
                files[entry.path().filename().string()] = folder.ReadFile(WidgetFile(entry.path().filename().string()));
            }
        }
        return files;
    }

    // The file written over by another program (or another designer), in place or whole.
    void ChangeOnDisk(const std::string& path)
    {
        ASSERT_TRUE(platform::file::WriteFileReplacing(path, ProjectXml() + "<!-- saved by another designer -->\r\n"));
    }

    testsupport::MessageBoxScript boxes;
};

// Answers every box with the button Enter (or Escape) gives it, and records what was asked.
class KeyAnswers : public platform::ui::MessageBoxHandler {
public:
    explicit KeyAnswers(bool enter) : m_enter(enter) {}
    int Show(const std::string& text, const std::string&, unsigned flags) override
    {
        texts.push_back(text);
        const platform::ui::MessageBoxLayout layout = platform::ui::MessageBoxLayoutFor(flags);
        return m_enter ? layout.defaultButton : layout.escapeButton;
    }
    bool RunsOnGuiThread() const override { return false; }
    std::vector<std::string> texts;

private:
    bool m_enter;
};

TEST_F(SaveAllTest, ResaveAllWithASubFolderExportsEveryPageAgain)
{
    OpenFixture();
    ASSERT_TRUE(frame->SaveAll());
    folder.WriteFile(WidgetFile("sub/inner.txt"), "kept");
    ASSERT_TRUE(frame->ResaveAll());
    EXPECT_EQ(folder.ReadFile(WidgetFile("sub/inner.txt")), "kept");
    const std::vector<std::string> named = NamedPictures();
    EXPECT_FALSE(named.empty());
    for (const std::string& name : named) {
        EXPECT_TRUE(folder.Exists(WidgetFile(name))) << name;
    }
    for (const char* name : {"DFCForm_1.png", "DFCForm_5.png", "Big_2_normal.png", "Lone_6_press.png"}) {
        EXPECT_TRUE(folder.Exists(WidgetFile(name))) << name;
    }
}

TEST_F(SaveAllTest, AWidgetNameTooLongForItsPicturesIsNamedAndTheRestIsSaved)
{
    // 84 CJK characters: 252 bytes, a picture name of 265.
    std::string longName;
    for (int i = 0; i < 84; ++i) {
        longName += "按";
    }
    std::string text = FixtureProject;
    const std::string far = "Name=\"Far\"";
    text.replace(text.find(far), far.size(), "Name=\"" + longName + "\"");
    OpenFixture(text);
    folder.WriteFile("project/Resouce_img/chosen.png", "chosen picture");
    boxes.Answer(IdOk);
    EXPECT_TRUE(frame->SaveAll());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.find("too long"), std::string::npos) << boxes.Calls()[0].text;
    EXPECT_NE(boxes.Calls()[0].text.find(longName + " (Home)"), std::string::npos) << boxes.Calls()[0].text;

    // Everything else is saved: the project file with every widget, the other pictures.
    const std::string written = ProjectXml();
    EXPECT_NE(written.find("Name=\"" + longName + "\""), std::string::npos);
    EXPECT_NE(written.find("Name=\"Lone\""), std::string::npos);
    for (const char* name : {"DFCForm_1.png", "DFCForm_5.png", "Big_2_normal.png", "Over_3_press.png"}) {
        EXPECT_TRUE(folder.Exists(WidgetFile(name))) << name;
    }
    for (const std::string& name : NamedPictures()) {
        EXPECT_TRUE(folder.Exists(WidgetFile(name))) << name;
    }
    EXPECT_EQ(folder.ReadFile("project/Resouce_img/chosen.png"), "chosen picture");
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_FALSE(View(0)->IsPageModified());
}

TEST_F(SaveAllTest, APasteWhoseNameWouldBeTooLongForItsPicturesIsRefused)
{
    OpenFixture();
    auto& big = dynamic_cast<model::CDFCButton&>(Control(1));
    struct Case {
        int extra;  // bytes beyond the longest name that fits
        bool pasted;
    };
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.extra);
        // The copy takes the next ID and is named <name>P<id>; its longest picture is
        // <name>P<id>_<id>_normal.png, and 241 bytes is the longest picture name the folder
        // takes beside the writer's temporary file.
        const std::string id = std::to_string(model::Project().controlIdCounter + 1);
        const size_t fitting = 241 - (1 + id.size() + 1 + id.size() + std::string("_normal.png").size());
        big.SetName(std::string(fitting + c.extra, 'b'));
        const size_t before = View(0)->Controls().size();
        if (!c.pasted) {
            boxes.Answer(IdOk);
        }
        CopyWidgets({&big}, Document(0));
        PasteWidgets(Document(0), 10, 10);
        ASSERT_EQ(View(0)->Controls().size(), before + (c.pasted ? 1 : 0));
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_NE(boxes.Calls()[0].text.find("too long"), std::string::npos);
    }
    // The paste that fits is exported with the rest.
    const model::CDFCControl& pasted = *View(0)->Controls().back();
    EXPECT_EQ(pasted.GetName().size() + 1 + pasted.GetID().size() + std::string("_normal.png").size(), 241u);
    big.SetName("Big");
    ASSERT_TRUE(frame->SaveAll());
    EXPECT_TRUE(folder.Exists(WidgetFile(pasted.GetName() + "_" + pasted.GetID() + "_normal.png")));
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

// Every paint of the progress window and of its bar while a save runs: the bar's value then,
// and whether the first page's picture was written yet.
class PaintRecorder : public QObject {
public:
    struct Paint {
        bool bar = false;
        int value = 0;
        bool exported = false;
    };
    explicit PaintRecorder(std::string firstPicture) : m_firstPicture(std::move(firstPicture)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (recording && event->type() == QEvent::Paint && widget != nullptr) {
            if (auto* window = qobject_cast<Myprocess*>(widget->window())) {
                paints.push_back({widget == window->Bar(), window->Bar()->value(), fs::exists(m_firstPicture)});
            }
        }
        return false;
    }

    bool recording = true;
    std::vector<Paint> paints;

private:
    std::string m_firstPicture;
};

TEST_F(SaveAllTest, TheProgressWindowIsPaintedBeforeTheFirstPageAndAfterEach)
{
    OpenFixture();
    PaintRecorder recorder(folder.PathOf(WidgetFile("DFCForm_1.png")));
    qApp->installEventFilter(&recorder);
    const bool saved = frame->SaveAll();
    recorder.recording = false;
    qApp->removeEventFilter(&recorder);
    ASSERT_TRUE(saved);
    ASSERT_FALSE(recorder.paints.empty());
    EXPECT_FALSE(recorder.paints.front().exported);
    std::vector<int> barValues;
    for (const PaintRecorder::Paint& paint : recorder.paints) {
        if (paint.bar && (barValues.empty() || barValues.back() != paint.value)) {
            barValues.push_back(paint.value);
        }
    }
    EXPECT_EQ(barValues, (std::vector<int>{0, 100, 200}));
}

// What the display shows of the progress window, as it has no compositor to blend it (the
// offscreen display shows the window's own pixels as they are): its own background, its edge
// and its bar, not a black box.
TEST_F(SaveAllTest, TheProgressWindowShowsItsBarWithoutACompositor)
{
    const int total = 4;
    const int done = 2;
    auto* window = new Myprocess(&total, &done);
    window->show();
    ASSERT_TRUE(testsupport::SpinUntil([window] { return window->Painted(); }, 5000));
    QApplication::processEvents();
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    ASSERT_EQ(shown.size(), window->size() * window->devicePixelRatio());
    EXPECT_EQ(shown.pixelColor(4, 4), Myprocess::BackgroundColor());
    EXPECT_EQ(shown.pixelColor(0, 0), Myprocess::EdgeColor());
    int black = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            black += shown.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
        }
    }
    EXPECT_LT(black, shown.width() * shown.height() / 10);
    // The bar differs from the background around it.
    const QRect bar = window->Bar()->geometry();
    EXPECT_NE(shown.pixelColor(bar.center()), Myprocess::BackgroundColor());
    window->close();
}

// Another program (or another designer) writes Project.xml after it was opened: a save asks
// before it overwrites the change, and No writes nothing.
TEST_F(SaveAllTest, ASaveAfterProjectXmlChangedOnDiskAsksFirst)
{
    folder.MakeFolder("project");
    const std::string path = folder.WriteFile("project/Project.xml", FixtureProject);
    frame->FileView()->chooseProjectFile = [path] { return std::optional<std::string>(path); };
    boxes.Answer(IdOk);  // the fixture's file is of the older version
    ASSERT_TRUE(frame->FileView()->OnOpenProject());
    QApplication::processEvents();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // Nothing changed elsewhere: nothing is asked, now and after the save.
    ASSERT_TRUE(frame->SaveAll());
    ASSERT_TRUE(frame->SaveAll());
    EXPECT_EQ(boxes.Calls().size(), 1u);

    const std::string other = ProjectXml() + "<!-- saved by another designer -->\r\n";
    ASSERT_TRUE(platform::file::WriteFileReplacing(path, other));
    boxes.Answer(platform::ui::IdNo);
    EXPECT_FALSE(frame->SaveAll());
    EXPECT_EQ(ProjectXml(), other);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text,
              "The project file was changed on disk since it was opened or saved here:\r\n" + path +
                  "\r\nYes: overwrite it with this project (the other change is lost)\r\nNo: do not save");

    boxes.Answer(platform::ui::IdYes);
    EXPECT_TRUE(frame->SaveAll());
    EXPECT_NE(ProjectXml(), other);
    EXPECT_EQ(boxes.Calls().size(), 3u);
    frame->CloseProject();
}

// A sparse "Project.xml" of gigabytes put at the project file's name (it costs whoever puts it there
// no disk): Ctrl+S asks at once whether to overwrite the file changed on disk, with none of its
// bytes read; No keeps it, Yes saves the project in its place.
TEST_F(SaveAllTest, ALargeFilePutAtTheProjectFilesNameIsAskedAboutWithoutReadingIt)
{
    const std::string path = OpenThroughThePane();
    ASSERT_TRUE(frame->SaveAll());
    const std::string saved = ProjectXml();
    const std::string large = folder.PathOf("project/large.xml");
    ASSERT_TRUE(testsupport::MakeSparseFile(large, testsupport::kLargeSparseFile));
    ASSERT_EQ(::rename(large.c_str(), path.c_str()), 0);
    for (const int answer : {platform::ui::IdNo, platform::ui::IdYes}) {
        SCOPED_TRACE(answer);
        const std::size_t asked = boxes.Calls().size();
        boxes.Answer(answer);
        const unsigned long long before = testsupport::BytesReadSoFar();
        PressCtrlS();
        EXPECT_LT(testsupport::BytesReadSoFar() - before, testsupport::kLookingReadsLess);
        ASSERT_EQ(boxes.Calls().size(), asked + 1);
        EXPECT_NE(boxes.Calls().back().text.find("changed on disk"), std::string::npos);
        EXPECT_EQ(fs::file_size(path) == testsupport::kLargeSparseFile, answer == platform::ui::IdNo);
    }
    ASSERT_LT(fs::file_size(path), testsupport::kLookingReadsLess);
    EXPECT_EQ(ProjectXml(), saved);
}

// A sparse "Project.xml" of gigabytes opened (it costs whoever made it no disk): the open says the
// file is too large at once, with none of its bytes read.
TEST_F(SaveAllTest, OpenOfALargeProjectFileSaysSoWithoutReadingIt)
{
    folder.MakeFolder("project");
    const std::string path = folder.PathOf("project/Project.xml");
    ASSERT_TRUE(testsupport::MakeSparseFile(path, testsupport::kLargeSparseFile));
    frame->FileView()->chooseProjectFile = [path] { return std::optional<std::string>(path); };
    boxes.Answer(IdOk);
    const unsigned long long before = testsupport::BytesReadSoFar();
    EXPECT_FALSE(frame->FileView()->OnOpenProject());
    QApplication::processEvents();

    EXPECT_LT(testsupport::BytesReadSoFar() - before, testsupport::kLookingReadsLess);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.find("File too large"), std::string::npos) << boxes.Calls()[0].text;
}

// Resave All asks about a "Project.xml" changed on disk before it deletes anything: No leaves
// the picture folder and the file as they were.
TEST_F(SaveAllTest, ARefusedResaveAllLeavesEveryPictureInPlace)
{
    const std::string path = OpenThroughThePane();
    ASSERT_TRUE(frame->SaveAll());
    folder.WriteFile(WidgetFile("notes.txt"), "kept");
    const std::map<std::string, std::string> before = Pictures();
    ASSERT_GE(before.size(), 10u);
    ChangeOnDisk(path);
    const std::string outside = ProjectXml();

    boxes.Answer(platform::ui::IdNo);
    ChooseMenu(QStringLiteral("File"), QStringLiteral("Resave All"));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_NE(boxes.Calls()[1].text.find("changed on disk"), std::string::npos);
    EXPECT_EQ(Pictures(), before);
    EXPECT_EQ(ProjectXml(), outside);

    // Yes: every page again, and the folder holds what the file names and nothing else.
    boxes.Answer(platform::ui::IdYes);
    ChooseMenu(QStringLiteral("File"), QStringLiteral("Resave All"));
    ASSERT_EQ(boxes.Calls().size(), 3u);
    std::vector<std::string> named = NamedPictures();
    std::sort(named.begin(), named.end());
    std::vector<std::string> present;
    for (const auto& [name, bytes] : Pictures()) {
        present.push_back(name);
    }
    EXPECT_EQ(present, named);
}

// Enter and Escape on the question about a "Project.xml" changed on disk keep the file on disk
// and every picture.
TEST_F(SaveAllTest, EnterOrEscapeOnTheChangedOnDiskQuestionKeepTheFileOnDisk)
{
    const std::string path = OpenThroughThePane();
    ASSERT_TRUE(frame->SaveAll());
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "Escape");
        ChangeOnDisk(path);
        const std::string outside = ProjectXml();
        const std::map<std::string, std::string> before = Pictures();
        auto keys = std::make_shared<KeyAnswers>(enter);
        {
            platform::ui::MessageBoxHandlerGuard guard = platform::ui::InstallMessageBoxHandler(keys);
            PressCtrlS();
        }
        ASSERT_EQ(keys->texts.size(), 1u);
        EXPECT_NE(keys->texts[0].find("changed on disk"), std::string::npos);
        EXPECT_EQ(ProjectXml(), outside);
        EXPECT_EQ(Pictures(), before);
    }
}

// After Yes to that question the file written is this window's whole project: every page is
// exported with it, so no picture of the other designer's save stays beside it.
TEST_F(SaveAllTest, AfterYesToTheChangedOnDiskQuestionEveryPictureIsThisWindows)
{
    const std::string path = OpenThroughThePane();
    ASSERT_TRUE(frame->SaveAll());
    // The other designer saved its own pictures under the same names, and its file.
    QImage other(40, 30, QImage::Format_RGB32);
    other.fill(Qt::red);
    QByteArray otherBytes;
    {
        QBuffer buffer(&otherBytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(other.save(&buffer, "PNG"));
    }
    const std::vector<std::string> named = NamedPictures();
    ASSERT_FALSE(named.empty());
    for (const std::string& name : named) {
        folder.WriteFile(WidgetFile(name), otherBytes.toStdString());
    }
    ChangeOnDisk(path);

    // Here only the page "Second" changes: its button moves.
    CPaldrinView* second = View(1);
    frame->MdiArea()->setActiveSubWindow(Document(1)->GetFrame());
    QApplication::processEvents();
    const model::Rect lone = second->Controls().at(1)->GetRect();
    Press(second, lone.left + 5, lone.top + 5);
    DragTo(second, lone.left + 15, lone.top + 10);
    DragTo(second, lone.left + 25, lone.top + 15);
    Release(second, lone.left + 25, lone.top + 15);
    ASSERT_TRUE(second->IsPageModified());
    ASSERT_FALSE(View(0)->IsPageModified());

    boxes.Answer(platform::ui::IdYes);
    PressCtrlS();
    ASSERT_EQ(boxes.Calls().size(), 2u);
    ASSERT_FALSE(frame->AnyPageModified());
    const std::vector<std::string> written = NamedPictures();
    ASSERT_FALSE(written.empty());
    for (const std::string& name : written) {
        EXPECT_NE(folder.ReadFile(WidgetFile(name)), otherBytes.toStdString()) << name;
    }
}

// A picture a button is drawn with, removed from disk while the project is open: Resave All
// says which picture could not be read and keeps the button's exported picture as it was.
TEST_F(SaveAllTest, APictureRemovedWhileOpenIsToldAtResaveAllAndItsExportedPictureKept)
{
    std::string text = FixtureProject;
    const std::string big =
        "<Control Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"100\" Y=\"100\" Width=\"200\" "
        "Height=\"100\"/>";
    ASSERT_NE(text.find(big), std::string::npos);
    text.replace(text.find(big), big.size(),
                 "<Control Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"100\" Y=\"100\" Width=\"200\" "
                 "Height=\"100\"><Style NormalImage=\".\\face.png\"/></Control>");
    folder.MakeFolder("project/Resouce_img");
    QImage face(200, 100, QImage::Format_RGB32);
    face.fill(QColor(20, 160, 40));
    ASSERT_TRUE(face.save(QString::fromStdString(folder.PathOf("project/Resouce_img/face.png")), "PNG"));
    OpenThroughThePane(text);
    ASSERT_TRUE(frame->SaveAll());
    const std::string exported = folder.ReadFile(WidgetFile("Big_2_normal.png"));
    const QImage shown = QImage::fromData(QByteArray::fromStdString(exported));
    ASSERT_EQ(shown.pixelColor(100, 50), QColor(20, 160, 40));

    fs::remove(folder.PathOf("project/Resouce_img/face.png"));
    boxes.Answer(IdOk);
    ChooseMenu(QStringLiteral("File"), QStringLiteral("Resave All"));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_NE(boxes.Calls()[1].text.find("could not be read"), std::string::npos) << boxes.Calls()[1].text;
    EXPECT_NE(boxes.Calls()[1].text.find("Resouce_img/face.png (Big)"), std::string::npos) << boxes.Calls()[1].text;
    EXPECT_EQ(folder.ReadFile(WidgetFile("Big_2_normal.png")), exported);
    const std::vector<std::string> named = NamedPictures();
    EXPECT_NE(std::find(named.begin(), named.end(), "Big_2_normal.png"), named.end());
    EXPECT_TRUE(folder.Exists(WidgetFile("Big_2_press.png")));
}

// A save removes the exported pictures no page or control of the written file uses any more:
// those of a deleted widget and of a deleted page. Other files and sub-folders stay.
TEST_F(SaveAllTest, ASaveRemovesThePicturesOfDeletedWidgetsAndPages)
{
    OpenThroughThePane();
    ASSERT_TRUE(frame->SaveAll());
    for (const char* name : {"Far_4_normal.png", "Far_4_press.png", "DFCForm_5.png", "Lone_6_normal.png"}) {
        ASSERT_TRUE(folder.Exists(WidgetFile(name))) << name;
    }
    folder.WriteFile(WidgetFile("notes.txt"), "kept");
    folder.WriteFile(WidgetFile("sub/inner.png"), "kept");

    // Far is deleted on its canvas, the page "Second" in the page tree.
    CPaldrinView* home = View(0);
    frame->MdiArea()->setActiveSubWindow(Document(0)->GetFrame());
    QApplication::processEvents();
    Click(home, 310, 190);
    ASSERT_EQ(home->GetPrimaryIndex(), 3);
    boxes.Answer({IdOk, IdOk});
    home->setFocus();
    QTest::keyClick(home, Qt::Key_Delete);
    ASSERT_EQ(home->ControlCount(), 3);
    ChooseInTreeMenu(*frame->FileView(), frame->FileView()->FindPageItem("Second"), QStringLiteral("Delete "));
    ASSERT_EQ(frame->DocumentList().size(), 1u);

    ChooseMenu(QStringLiteral("File"), QStringLiteral("&Save\tCtrl+S"));
    ASSERT_FALSE(frame->AnyPageModified());
    for (const char* name :
         {"Far_4_normal.png", "Far_4_press.png", "DFCForm_5.png", "Lone_6_normal.png", "Lone_6_press.png"}) {
        EXPECT_FALSE(folder.Exists(WidgetFile(name))) << name;
    }
    for (const std::string& name : NamedPictures()) {
        EXPECT_TRUE(folder.Exists(WidgetFile(name))) << name;
    }
    EXPECT_EQ(folder.ReadFile(WidgetFile("notes.txt")), "kept");
    EXPECT_EQ(folder.ReadFile(WidgetFile("sub/inner.png")), "kept");
}

// An edit of "Project.xml" in place that keeps its size and puts its modification time back
// is still a change made elsewhere: the save asks before it overwrites it.
TEST_F(SaveAllTest, AnEditInPlaceOfTheSameSizeWithItsTimePutBackIsAskedAbout)
{
    const std::string path = OpenThroughThePane();
    ASSERT_TRUE(frame->SaveAll());
    const platform::file::FileStamp stamp = platform::file::FileStamp::Of(path);
    // The change-time clock moves in ticks: a change made now must come after the file's.
    const auto changeTime = [](const std::string& file) {
        struct stat status {};
        EXPECT_EQ(::stat(file.c_str(), &status), 0);
        return static_cast<long long>(status.st_ctim.tv_sec) * 1000000000LL + status.st_ctim.tv_nsec;
    };
    const long long changed = changeTime(path);
    const std::string probe = folder.PathOf("clock.probe");
    ASSERT_TRUE(testsupport::SpinUntil(
        [&] {
            std::ofstream(probe) << "tick";
            return changeTime(probe) > changed;
        },
        5000));
    std::string text = ProjectXml();
    const size_t at = text.find("Name=\"Fixture\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 14, "Name=\"Elsewhe\"");
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(file.good());
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(stamp.modifiedNs / 1000000000LL), static_cast<long>(stamp.modifiedNs % 1000000000LL)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    ASSERT_EQ(platform::file::FileStamp::Of(path).size, stamp.size);
    ASSERT_EQ(platform::file::FileStamp::Of(path).modifiedNs, stamp.modifiedNs);

    boxes.Answer(platform::ui::IdNo);
    PressCtrlS();
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_NE(boxes.Calls()[1].text.find("changed on disk"), std::string::npos);
    EXPECT_EQ(ProjectXml(), text);
}

// "Project.xml" cannot be written (the file system takes no file that large, as a nearly full
// disk takes none): the pictures on disk stay those of the file on disk, and the message says
// so after the reason. The next save that can write puts both in place.
TEST_F(SaveAllTest, ASaveThatCannotWriteProjectXmlKeepsThePicturesMatchingTheFileOnDisk)
{
    OpenThroughThePane();
    // A project name that makes the file far larger than any picture of the project.
    model::Project().projectName = std::string(400000, 'n');
    ASSERT_TRUE(frame->SaveAll());
    const std::string file = ProjectXml();
    const std::map<std::string, std::string> pictures = Pictures();
    ASSERT_TRUE(pictures.count("Big_2_normal.png") != 0 && pictures.count("Big_2_press.png") != 0);
    for (const auto& [name, bytes] : pictures) {
        ASSERT_LT(bytes.size(), 100000u) << name;
    }

    // Big's text becomes "QQ".
    CPaldrinView* home = Activate(0);
    Click(home, 70, 70);
    CPropertiesWnd& pane = *frame->PropertiesWnd();
    ASSERT_EQ(pane.ShownObject(), &Control(1));
    platform::ui::InspectorRow* text = nullptr;
    for (int i = 0; pane.Grid().RowAt(i) != nullptr; ++i) {
        const model::PropertyItem* item = pane.ItemOf(pane.Grid().RowAt(i));
        if (item != nullptr && item->dataId == 15) {
            text = pane.Grid().RowAt(i);
        }
    }
    ASSERT_NE(text, nullptr);
    pane.Edit(text, "QQ");
    ASSERT_TRUE(frame->AnyPageModified());

    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit before = limit;
    limit.rlim_cur = 200000;
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    boxes.Answer(IdOk);
    PressCtrlS();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);

    ASSERT_EQ(boxes.Calls().size(), 2u);
    const std::string path = model::GetProjectPath() + "Project.xml";
    EXPECT_EQ(boxes.Calls()[1].text, "Cannot save the file \"" + path + "\": " + std::strerror(EFBIG) +
                                         "\r\nThe pictures in \"Widget_img\" were kept as they were too, so they "
                                         "still match the file.");
    EXPECT_EQ(ProjectXml(), file);
    EXPECT_EQ(Pictures(), pictures);
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_TRUE(frame->AnyPageModified());

    PressCtrlS();
    EXPECT_EQ(boxes.Calls().size(), 2u);
    EXPECT_NE(ProjectXml().find("Text=\"QQ\""), std::string::npos);
    EXPECT_NE(folder.ReadFile(WidgetFile("Big_2_normal.png")), pictures.at("Big_2_normal.png"));
    EXPECT_NE(folder.ReadFile(WidgetFile("Big_2_press.png")), pictures.at("Big_2_press.png"));
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_FALSE(frame->AnyPageModified());
}

// A plain save removes only the pictures the program exported for widgets and pages that are
// gone; a picture the user put into the folder by hand stays. Resave All still keeps only what
// its file names.
TEST_F(SaveAllTest, APlainSaveKeepsAPictureTheUserPutThereAndRemovesThoseOfADeletedWidget)
{
    OpenThroughThePane();
    ASSERT_TRUE(frame->SaveAll());
    folder.WriteFile(WidgetFile("logo.png"), "the user's logo");
    folder.WriteFile(WidgetFile("far_4_normal.png"), "the user's own far");

    PressCtrlS();  // nothing changed: a save all the same
    EXPECT_EQ(folder.ReadFile(WidgetFile("logo.png")), "the user's logo");

    CPaldrinView* home = Activate(0);
    Click(home, 310, 190);
    ASSERT_EQ(home->GetPrimaryIndex(), 3);
    boxes.Answer(IdOk);
    home->setFocus();
    QTest::keyClick(home, Qt::Key_Delete);
    ASSERT_EQ(home->ControlCount(), 3);
    PressCtrlS();
    ASSERT_FALSE(frame->AnyPageModified());
    EXPECT_EQ(folder.ReadFile(WidgetFile("logo.png")), "the user's logo");
    EXPECT_EQ(folder.ReadFile(WidgetFile("far_4_normal.png")), "the user's own far");
    EXPECT_FALSE(folder.Exists(WidgetFile("Far_4_normal.png")));
    EXPECT_FALSE(folder.Exists(WidgetFile("Far_4_press.png")));
    for (const std::string& name : NamedPictures()) {
        EXPECT_TRUE(folder.Exists(WidgetFile(name))) << name;
    }

    ChooseMenu(QStringLiteral("File"), QStringLiteral("Resave All"));
    EXPECT_FALSE(folder.Exists(WidgetFile("logo.png")));
    EXPECT_FALSE(folder.Exists(WidgetFile("far_4_normal.png")));
}

// A page's or sub-page's background picture removed from disk while the project is open: the
// save names it, as it names a button's, and keeps the page picture exported before.
TEST_F(SaveAllTest, APageBackgroundRemovedWhileOpenIsToldAndItsExportedPictureKept)
{
    std::string text = FixtureProject;
    const std::string plain = "BkImage=\"\"";
    text.replace(text.find(plain), plain.size(), "BkImage=\".\\wall.png\"");
    const std::string end = "</Project>";
    text.insert(text.find(end),
                "    <SubObject Name=\"Sub7\" Type=\"DFCSubpage\" ID=\"7\" X=\"0\" Y=\"0\" Width=\"300\" "
                "Height=\"200\">\r\n"
                "        <Style Visible=\"True\" Enable=\"True\" BackColor=\"#ffffff\" BkImage=\".\\sub.png\"/>\r\n"
                "        <Appearance Grid=\"False\" Border=\"False\"/>\r\n"
                "    </SubObject>\r\n");
    folder.MakeFolder("project/Resouce_img");
    for (const char* name : {"wall.png", "sub.png"}) {
        QImage wall(20, 20, QImage::Format_RGB32);
        wall.fill(QColor(20, 160, 40));
        ASSERT_TRUE(
            wall.save(QString::fromStdString(folder.PathOf(std::string("project/Resouce_img/") + name)), "PNG"));
    }
    OpenThroughThePane(text);
    ASSERT_TRUE(frame->SaveAll());
    struct Case {
        const char* picture;
        const char* exported;
        const char* named;
    };
    const Case cases[] = {{"wall.png", "DFCForm_1.png", "Resouce_img/wall.png (Home)"},
                          {"sub.png", "DFCSubpage_7.png", "Resouce_img/sub.png (Sub7)"}};
    std::map<std::string, std::string> exported;
    for (const Case& c : cases) {
        exported[c.exported] = folder.ReadFile(WidgetFile(c.exported));
        const QImage shown = QImage::fromData(QByteArray::fromStdString(exported[c.exported]));
        ASSERT_EQ(shown.pixelColor(10, 10), QColor(20, 160, 40)) << c.exported;
        fs::remove(folder.PathOf(std::string("project/Resouce_img/") + c.picture));
    }

    boxes.Answer(IdOk);
    ChooseMenu(QStringLiteral("File"), QStringLiteral("Resave All"));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    const std::string told = boxes.Calls()[1].text;
    EXPECT_NE(told.find("could not be read"), std::string::npos) << told;
    for (const Case& c : cases) {
        EXPECT_NE(told.find(c.named), std::string::npos) << told;
        EXPECT_EQ(folder.ReadFile(WidgetFile(c.exported)), exported[c.exported]) << c.exported;
        const std::vector<std::string> named = NamedPictures();
        EXPECT_NE(std::find(named.begin(), named.end(), c.exported), named.end()) << c.exported;
    }
}

}  // namespace
}  // namespace pages::designer::testing
