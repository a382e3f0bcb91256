// Save-all and Resave All over what a project folder can hold: a sub-folder in the picture
// folder, widget names too long for a picture file name, and the progress window painted while
// the pages are exported.

#include "pages/designer/CFileView.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "platform/file/AtomicWriter.h"
#include "tests/support/SpinUntil.h"

#include <QApplication>
#include <QImage>
#include <QProgressBar>
#include <QScreen>

#include <filesystem>
#include <regex>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::IdOk;

class SaveAllTest : public DesignerTest {
protected:
    std::string WidgetFile(const std::string& name) const { return "project/Widget_img/" + name; }
    std::string ProjectXml() const { return folder.ReadFile("project/Project.xml"); }

    // The exported pictures the written project file names (".\name.png").
    std::vector<std::string> NamedPictures() const
    {
        std::vector<std::string> names;
        const std::string text = ProjectXml();
        const std::regex reference(R"re("\.\\([^"\\]+\.png)")re");
        for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
            names.push_back((*it)[1].str());
        }
        return names;
    }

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

    testsupport::MessageBoxScript boxes;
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

}  // namespace
}  // namespace pages::designer::testing
