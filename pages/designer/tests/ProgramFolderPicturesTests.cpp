// What the designer takes from its program folder: the user guide that Help Document opens,
// and the pictures of the New Project and New Form dialogs.

#include "pages/designer/ProjectDialogs.h"
#include "pages/designer/tests/DesignerFixture.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

namespace pages::designer::testing {
namespace {

// Takes the place of the desktop's file opener: notes every URL it is asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class ProgramFolderTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        programFolder = folder.MakeFolder("program") + "/";
        model::Project().appPath = programFolder;
    }

    void WritePicture(const std::string& name, QSize size, QColor colour)
    {
        folder.MakeFolder("program/image");
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(QString::fromStdString(programFolder + "image/" + name), "PNG"));
    }

    std::string programFolder;
};

TEST_F(ProgramFolderTest, HelpDocumentTellsWhenTheGuideIsMissing)
{
    OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    {
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        frame->Action(ID_HELP_DOCUMENT)->trigger();
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "The help document is missing:\r\n" + programFolder + "help.pdf");
    }
    EXPECT_TRUE(opened.urls.isEmpty());

    // Present, it goes to the desktop's opener and nothing is said.
    folder.WriteFile("program/help.pdf", "%PDF-1.4\n");
    testsupport::MessageBoxScript quiet;
    frame->Action(ID_HELP_DOCUMENT)->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(QString::fromStdString(programFolder + "help.pdf")));
    EXPECT_TRUE(quiet.Calls().empty());
}

TEST_F(ProgramFolderTest, TheNewProjectAndNewFormDialogsShowTheirPictures)
{
    platform::ini::IniFile ini(folder.PathOf("dialogs.ini"));
    ini.WriteString("Path", "ProjectPath", folder.MakeFolder("projects") + "/");
    {
        // Missing pictures leave the areas empty.
        CNewProjectDlg project(ini);
        CNewPage page("Form1");
        for (QLabel* area :
             {project.findChild<QLabel*>(QStringLiteral("1030")), page.findChild<QLabel*>(QStringLiteral("1034"))}) {
            ASSERT_NE(area, nullptr);
            EXPECT_TRUE(area->pixmap().isNull());
        }
    }
    WritePicture("panel.png", QSize(200, 140), QColor(255, 0, 0));
    WritePicture("design.png", QSize(160, 120), QColor(0, 0, 255));
    CNewProjectDlg project(ini);
    CNewPage page("Form1");
    const struct {
        QLabel* area;
        QSize size;
        QRgb colour;
    } cases[] = {
        {project.findChild<QLabel*>(QStringLiteral("1030")), QSize(200, 140), qRgb(255, 0, 0)},
        {page.findChild<QLabel*>(QStringLiteral("1034")), QSize(160, 120), qRgb(0, 0, 255)},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.area, nullptr);
        EXPECT_EQ(c.area->size(), c.size);
        const QImage shown = c.area->pixmap().toImage();
        ASSERT_EQ(shown.size(), c.size);
        EXPECT_EQ(shown.pixel(c.size.width() / 2, c.size.height() / 2), c.colour);
    }
}

}  // namespace
}  // namespace pages::designer::testing

#include "ProgramFolderPicturesTests.moc"
