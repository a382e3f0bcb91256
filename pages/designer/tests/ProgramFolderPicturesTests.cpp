// What the designer takes from its program folder: the user guide that Help Document opens,
// and the pictures of the New Project and New Form dialogs.

#include "pages/designer/ProjectDialogs.h"
#include "pages/designer/tests/DesignerFixture.h"

#include "tests/support/SpinUntil.h"

#include <QLabel>

#include <algorithm>
#include <filesystem>

namespace pages::designer::testing {
namespace {

// Points the project's application path at a temporary program folder, so that each test decides
// which files the designer finds there. One test triggers the help command against a scripted
// opener placed on the PATH and checks both the message boxes and the opener's log. The other
// builds the two dialogs before and after their pictures exist and compares what their labels
// show. Both rely on SetUp having set the path before a command runs or a dialog is built.
class ProgramFolderTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        // The trailing slash belongs to the value: the tests append names to it directly, as in
        // programFolder + "help.pdf".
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

TEST_F(ProgramFolderTest, HelpDocumentTellsWhenTheGuideIsMissingOrNothingCanShowIt)
{
    // The desktop's opener, first on the path: it notes what it is asked to open and ends as a
    // real one does (0: a program shows the file; 3: no program for PDF files).
    const std::string bin = folder.MakeFolder("bin");
    const std::string log = folder.PathOf("opened.txt");
    const QByteArray savedPath = qgetenv("PATH");
    const auto useOpener = [&](int exitCode) {
        // Each run appends one line to the log, so the number of newlines is the number of
        // requests so far.
        folder.WriteFile("bin/xdg-open",
                         "#!/bin/sh\necho \"$@\" >> '" + log + "'\nexit " + std::to_string(exitCode) + "\n");
        std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
        // Built from the saved PATH, not the current one, so that repeated calls do not pile up
        // copies of the folder.
        qputenv("PATH", QByteArray::fromStdString(bin) + ":" + savedPath);
    };
    const std::string guide = programFolder + "help.pdf";
    const std::string cannot = "No program could be started to show the help document:\r\n" + guide;
    struct Case {
        const char* what;
        bool guidePresent;
        int opener;  // the opener's exit code; -1: no opener at all
        std::string message;
        int opened;  // how many times the opener was asked, in all
    };
    // The order matters, since the guide, once written, stays and the log is never cleared: the
    // counts run 0, 1, 2, 2, and the last case adds no line because no opener is left to write
    // one.
    const Case cases[] = {
        {"no guide", false, 0, "The help document is missing:\r\n" + guide, 0},
        {"a program shows it", true, 0, "", 1},
        {"no program for PDF files", true, 3, cannot, 2},
        {"no opener", true, -1, cannot, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.guidePresent) {
            folder.WriteFile("program/help.pdf", "%PDF-1.4\n");
        }
        if (c.opener >= 0) {
            useOpener(c.opener);
        } else {
            std::filesystem::remove(bin + "/xdg-open");
            // The PATH holds nothing but the emptied folder, so that an xdg-open installed on the
            // machine cannot be found instead.
            qputenv("PATH", QByteArray::fromStdString(bin));
        }
        testsupport::MessageBoxScript boxes;
        if (!c.message.empty()) {
            boxes.Answer(platform::ui::IdOk);
        }
        frame->Action(ID_HELP_DOCUMENT)->trigger();
        // The opener's answer comes back through the event loop.
        if (c.message.empty()) {
            // Success shows no box to wait for, so the log's line count is polled; the file does
            // not exist until the opener first runs.
            ASSERT_TRUE(testsupport::SpinUntil(
                [&] {
                    if (!folder.Exists("opened.txt")) {
                        return false;
                    }
                    const std::string written = folder.ReadFile("opened.txt");
                    return std::count(written.begin(), written.end(), '\n') == c.opened;
                },
                10000));
        } else {
            ASSERT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 10000));
            EXPECT_EQ(boxes.Calls()[0].text, c.message);
        }
        std::string lines = folder.Exists("opened.txt") ? folder.ReadFile("opened.txt") : std::string();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), c.opened);
        if (c.opened > 0) {
            EXPECT_EQ(lines.substr(0, lines.find('\n')), guide);
        }
    }
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // changed PATH.
    qputenv("PATH", savedPath);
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
    // The pictures differ in both size and colour, so a dialog showing the other one's picture
    // fails the checks below.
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
        // Stops here on a wrong size, so that the centre pixel read next, (100, 70) for the 200 x
        // 140 picture, lies inside the image.
        ASSERT_EQ(shown.size(), c.size);
        EXPECT_EQ(shown.pixel(c.size.width() / 2, c.size.height() / 2), c.colour);
    }
}

}  // namespace
}  // namespace pages::designer::testing
