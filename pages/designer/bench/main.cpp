// wispel_bench: how long Wispel takes to open a large project and to save it again whole, against
// what the machine must do anyway with the same bytes, measured in the same run.
//
//   wispel_bench [--pages 300] [--open-runs 5] [--runs 2] [--folder DIR]
//
// A project of that many pages is generated the way a panel is usually laid out: each page of
// 800 x 480 holds eight buttons (every other one with a chosen icon, the last one a jump to the
// next page) and a progress bar; every third page has a chosen background. The chosen pictures
// stand in "Resouce_img". The project is opened once and saved (untimed), so that "Widget_img"
// holds every picture a save exports (the page, each button's two, the bar's two) and
// "Project.xml" is the file Wispel itself writes. Then:
// 1. Open (--open-runs times): File > Open as the user chooses it (the frame's command, the
//    project pane's open, the file read, the page tree and every page document made, the first
//    four page windows shown), until the window has handled the events the open left, after the
//    project was closed; against the raw parse of "Project.xml" with tinyxml2 plus every file of
//    both picture folders listed and read once.
// 2. Resave All (--runs times): the frame's command (every page exported again, its progress
//    window, the pictures staged and put in place, "Project.xml" written, the folder emptied of
//    the rest); against the same pictures and "Project.xml" written plainly (open, write, close)
//    into a fresh folder.
// Prints the minimum and the median of each and their ratios; the exit status does not depend on
// them (it is 1 only when the project could not be made, opened or saved at all). About 50 s in
// the normal build on 8 cores, most of it the three saves of the project.
//
// DIR is where the project is made: by default a memory file system (/dev/shm) where there is
// one, else the temporary folder. Every save flushes each picture to the disk; on a disk those
// flushes take milliseconds a picture and would hide the program's own work, and the thousands of
// pictures would take minutes a save. The writer's own benchmark (writer_bench) times a save on
// the disk.

#include "pages/designer/CFileView.h"
#include "pages/designer/CMainFrame.h"
#include "pages/designer/CPaldrinApp.h"
#include "pages/designer/DesignerStrings.h"
#include "platform/file/AtomicWriter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "tests/support/TimingFigures.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <tinyxml2.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef WISPEL_BENCH_BUILD_TYPE
#define WISPEL_BENCH_BUILD_TYPE "unknown"
#endif

namespace fs = std::filesystem;
using pages::designer::CMainFrame;

namespace {

struct Options {
    int pages = 300;
    int openRuns = 5;
    int runs = 2;
    std::string folder;
};

Options ReadOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--pages") {
            options.pages = std::max(1, std::atoi(argv[i + 1]));
        } else if (name == "--open-runs") {
            options.openRuns = std::max(1, std::atoi(argv[i + 1]));
        } else if (name == "--runs") {
            options.runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (name == "--folder") {
            options.folder = argv[i + 1];
        } else {
            std::fprintf(stderr, "unknown option %s\n", name.c_str());
        }
    }
    if (options.folder.empty()) {
        struct statfs memory {};
        options.folder = ::statfs("/dev/shm", &memory) == 0 && ::access("/dev/shm", W_OK) == 0
                             ? std::string("/dev/shm")
                             : QDir::tempPath().toStdString();
    }
    return options;
}

using testsupport::Median;
using testsupport::Minimum;
using testsupport::Ratio;

double Milliseconds(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Answers every box with its escape button (nothing overwritten, nothing removed) and keeps its
// text: a box during a timed step means the step was not what the figure says.
class NotedBoxes : public platform::ui::MessageBoxHandler {
public:
    int Show(const std::string& text, const std::string&, unsigned flags) override
    {
        texts.push_back(text);
        return platform::ui::MessageBoxLayoutFor(flags).escapeButton;
    }
    bool RunsOnGuiThread() const override { return false; }
    std::vector<std::string> texts;
};

// The offscreen platform says "This plugin does not support raise()" each time a page window is
// brought to the front; that line is left out, every other message goes on as before.
QtMessageHandler g_qtMessages = nullptr;

void LeaveOutRaiseNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support raise()")) {
        return;
    }
    if (g_qtMessages != nullptr) {
        g_qtMessages(type, context, message);
    }
}

// ---- the generated project ----

// Arial, 9 points, as the designer writes a button's font.
const std::string kFont =
    "9P///wAAAAAAAAAAAAAAAJABAAAAAACGAAAAAEEAcgBpAGEAbAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

constexpr int kIcons = 24;
constexpr int kBackgrounds = 6;
constexpr int kButtonsPerPage = 8;

std::string PageName(int page)
{
    char name[16];
    std::snprintf(name, sizeof name, "Page%03d", page + 1);
    return name;
}

std::string Attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string ButtonXml(int id, int number, int x, int y, const std::string& icon, const std::string& jump)
{
    return "        <Control" + Attribute("Name", "Key" + std::to_string(number)) + " Type=\"DFCButton\"" +
           Attribute("ID", std::to_string(id)) + Attribute("X", std::to_string(x)) + Attribute("Y", std::to_string(y)) +
           " Width=\"170\" Height=\"100\">\r\n"
           "            <Appearance Visible=\"True\" Enable=\"True\" Border=\"True\" BorderColor=\"#000080\" "
           "BorderType=\"3D\" BtnType=\"Button\"/>\r\n"
           "            <Style" +
           Attribute("Font", kFont) + Attribute("Text", "Key " + std::to_string(number)) +
           " TextColor=\"#000000\" NormalColor=\"#d1a282\" PressColor=\"#b86d3a\" ImageStretch=\"True\" "
           "NormalImage=\"\" PressImage=\"\"" +
           Attribute("IconImage", icon) + "/>\r\n            <Event" + Attribute("JumpPage", jump) +
           Attribute("JoinNumber", std::to_string(number)) +
           " DelayTime=\"0\" Autolock=\"False\"/>\r\n"
           "        </Control>\r\n";
}

std::string BarXml(int id, int number)
{
    return "        <Control" + Attribute("Name", "Level" + std::to_string(number)) + " Type=\"DFCProgress\"" +
           Attribute("ID", std::to_string(id)) +
           " X=\"20\" Y=\"400\" Width=\"760\" Height=\"40\">\r\n"
           "            <Appearance Visible=\"True\" Enable=\"True\" Border=\"True\" BorderColor=\"#000080\"/>\r\n"
           "            <Style IsVertical=\"False\" BackgrundColor=\"#ffffff\" ElapsedColor=\"#00a000\" "
           "MaxValue=\"100\" MinValue=\"0\"" +
           Attribute("Percent", std::to_string(number % 100)) +
           "/>\r\n"
           "        </Control>\r\n";
}

std::string ProjectXml(int pages)
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
        "<Project Name=\"Bench\" Version=\"2\"" +
        Attribute("StartForm", PageName(0)) + " DeviceIndex=\"0\">\r\n";
    int id = 1;
    int number = 1;
    for (int page = 0; page < pages; ++page) {
        const std::string background = page % 3 == 0 ? ".\\back" + std::to_string(page % kBackgrounds) + ".png" : "";
        xml += "    <Object" + Attribute("Name", PageName(page)) + " Type=\"DFCForm\"" +
               Attribute("ID", std::to_string(id++)) +
               " X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">\r\n"
               "        <Style Visible=\"True\" Enable=\"True\" BackColor=\"#ffffff\"" +
               Attribute("BkImage", background) + "/>\r\n        <Appearance Grid=\"False\" Border=\"False\"" +
               Attribute("HomePage", page == 0 ? "True" : "False") + "/>\r\n";
        for (int i = 0; i < kButtonsPerPage; ++i, ++number) {
            const std::string icon = i % 2 == 0 ? ".\\icon" + std::to_string(number % kIcons) + ".png" : "";
            const std::string jump = i == kButtonsPerPage - 1 ? PageName((page + 1) % pages) : "";
            xml += ButtonXml(id++, number, 20 + (i % 4) * 190, 40 + (i / 4) * 160, icon, jump);
        }
        xml += BarXml(id++, page + 1);
        xml += "    </Object>\r\n";
    }
    return xml + "</Project>\r\n";
}

// A chosen picture of that size: a gradient with a ring, so that it compresses as a real one does.
bool SavePicture(const std::string& path, int width, int height, int seed)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            row[x] = qRgba((x * 255 / width + seed * 37) % 256, (y * 255 / height + seed * 11) % 256,
                           ((x + y) * 7 + seed * 53) % 256, 255);
        }
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromHsv((seed * 29) % 360, 200, 220), std::max(2, width / 16)));
    painter.drawEllipse(QRect(width / 6, height / 6, width * 2 / 3, height * 2 / 3));
    painter.end();
    return picture.save(QString::fromStdString(path), "PNG");
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = platform::file::WriteAll(fd, bytes.data(), bytes.size()) == 0;
    return ::close(fd) == 0 && written;
}

std::string ReadFile(const std::string& path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return bytes;
    }
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

// The regular files directly inside the folder.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error)) {
            files.push_back(entry.path().string());
        }
    }
    return files;
}

// ---- through the frame ----

// Runs the frame's command as its menu item does, once the frame has enabled it as it would for
// the user. False when it stays disabled.
bool RunCommand(CMainFrame& frame, int id)
{
    frame.UpdateCommandUI();
    QAction* action = frame.Action(id);
    if (action == nullptr || !action->isEnabled()) {
        std::fprintf(stderr, "the command %d is not enabled\n", id);
        return false;
    }
    action->trigger();
    return true;
}

// The events the command left (the windows it showed laid out and painted).
void HandlePendingEvents()
{
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    QApplication::processEvents();
}

bool ProjectOpen(const CMainFrame& frame, int pages)
{
    return static_cast<int>(frame.DocumentList().size()) == pages;
}

// ---- the references ----

// "Project.xml" parsed with tinyxml2, and every file of both picture folders listed and read once.
double ReferenceOpen(const std::string& projectFolder, size_t& bytesRead)
{
    QElapsedTimer timer;
    timer.start();
    const std::string text = ReadFile(projectFolder + "/Project.xml");
    tinyxml2::XMLDocument document;
    document.Parse(text.data(), text.size());
    bytesRead = text.size();
    for (const char* pictures : {"/Resouce_img", "/Widget_img"}) {
        for (const std::string& file : FilesIn(projectFolder + pictures)) {
            bytesRead += ReadFile(file).size();
        }
    }
    const double took = Milliseconds(timer);
    if (document.Error()) {
        std::fprintf(stderr, "the reference parse failed: %s\n", document.ErrorStr());
    }
    return took;
}

// The pictures and the project file written plainly into a fresh folder, which then goes again.
double ReferenceSave(const std::string& into, const std::vector<std::pair<std::string, std::string>>& files)
{
    fs::remove_all(into);
    ::mkdir(into.c_str(), 0700);
    QElapsedTimer timer;
    timer.start();
    for (const auto& [name, bytes] : files) {
        if (!WriteFile(into + "/" + name, bytes)) {
            std::fprintf(stderr, "the reference could not write %s\n", name.c_str());
        }
    }
    const double took = Milliseconds(timer);
    fs::remove_all(into);
    return took;
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = ReadOptions(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    g_qtMessages = qInstallMessageHandler(LeaveOutRaiseNotes);
    QApplication application(argc, argv);
    auto boxes = std::make_shared<NotedBoxes>();
    const platform::ui::MessageBoxHandlerGuard guard = platform::ui::InstallMessageBoxHandler(boxes);

    QTemporaryDir scratch(QString::fromStdString(options.folder + "/wispel_bench-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder in %s\n", options.folder.c_str());
        return 1;
    }
    const std::string root = scratch.path().toStdString();
    const std::string projectFolder = root + "/project";
    const std::string projectFile = projectFolder + "/Project.xml";
    fs::create_directories(projectFolder + "/Resouce_img");
    fs::create_directories(root + "/settings");
    bool made = WriteFile(projectFile, ProjectXml(options.pages));
    for (int i = 0; i < kIcons; ++i) {
        made = made && SavePicture(projectFolder + "/Resouce_img/icon" + std::to_string(i) + ".png", 64, 64, i);
    }
    for (int i = 0; i < kBackgrounds; ++i) {
        made = made && SavePicture(projectFolder + "/Resouce_img/back" + std::to_string(i) + ".png", 800, 480, i);
    }
    if (!made) {
        std::fprintf(stderr, "the project could not be made in %s\n", root.c_str());
        return 1;
    }

    pages::designer::AddDesignerStrings(platform::ui::AppStrings(), false);
    pages::designer::CPaldrinApp app(root + "/settings/Wispel.ini",
                                     QString::fromStdString(root + "/settings/layout.ini"));
    app.InitInstance();
    CMainFrame frame(app);
    frame.FileView()->chooseProjectFile = [projectFile] { return std::optional<std::string>(projectFile); };
    frame.show();
    HandlePendingEvents();

    // The project as Wispel saves it, with every picture exported.
    if (!RunCommand(frame, pages::designer::ID_OPEN_PROJECT) || !ProjectOpen(frame, options.pages) ||
        !frame.SaveAll()) {
        std::fprintf(stderr, "the generated project could not be opened and saved\n");
        return 1;
    }
    HandlePendingEvents();
    const size_t boxesAtSetup = boxes->texts.size();

    std::vector<double> open;
    std::vector<double> openReference;
    size_t bytesRead = 0;
    for (int run = 0; run < options.openRuns; ++run) {
        if (!RunCommand(frame, pages::designer::ID_CLOSE_PROJECT)) {
            return 1;
        }
        HandlePendingEvents();
        openReference.push_back(ReferenceOpen(projectFolder, bytesRead));
        QElapsedTimer timer;
        timer.start();
        const bool ran = RunCommand(frame, pages::designer::ID_OPEN_PROJECT);
        HandlePendingEvents();
        open.push_back(Milliseconds(timer));
        if (!ran || !ProjectOpen(frame, options.pages)) {
            std::fprintf(stderr, "the project did not open\n");
            return 1;
        }
    }

    std::vector<double> resave;
    std::vector<double> resaveReference;
    size_t pictures = 0;
    size_t pictureBytes = 0;
    for (int run = 0; run < options.runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const bool resaved = RunCommand(frame, pages::designer::ID_RESAVE_ALL);
        HandlePendingEvents();
        resave.push_back(Milliseconds(timer));
        if (!resaved) {
            return 1;
        }
        // What Resave All wrote, written plainly.
        std::vector<std::pair<std::string, std::string>> written{{"Project.xml", ReadFile(projectFile)}};
        pictures = 0;
        pictureBytes = 0;
        for (const std::string& file : FilesIn(projectFolder + "/Widget_img")) {
            written.emplace_back(fs::path(file).filename().string(), ReadFile(file));
            ++pictures;
            pictureBytes += written.back().second.size();
        }
        resaveReference.push_back(ReferenceSave(root + "/plain", written));
    }

    struct statfs where {};
    ::statfs(root.c_str(), &where);
    const bool inMemory = where.f_type == 0x01021994;  // tmpfs
    std::printf("Wispel benchmark (%s build; %d runs of open, %d of Resave All; times in ms)\n",
                WISPEL_BENCH_BUILD_TYPE, options.openRuns, options.runs);
    std::printf(
        "  project: %d pages of %d buttons and a progress bar, \"Project.xml\" %.1f MB, %zu pictures in "
        "\"Widget_img\" (%.1f MB), %d chosen pictures in \"Resouce_img\"\n",
        options.pages, kButtonsPerPage, static_cast<double>(ReadFile(projectFile).size()) / 1e6, pictures,
        static_cast<double>(pictureBytes) / 1e6, kIcons + kBackgrounds);
    std::printf("  made in %s (%s)\n", options.folder.c_str(),
                inMemory ? "a memory file system: a flush costs nothing there" : "not in memory: flushes count");
    std::printf("  open: File > Open through the frame until its events are handled\n");
    std::printf("  open reference: tinyxml2 parse of \"Project.xml\" and every picture file read once (%.1f MB)\n",
                static_cast<double>(bytesRead) / 1e6);
    std::printf("  resave: Resave All through the frame\n");
    std::printf("  resave reference: the same pictures and \"Project.xml\" written with open, write, close\n");
    std::printf("                      minimum     median\n");
    const auto line = [](const char* what, const std::vector<double>& values) {
        std::printf("  %-18s %10.1f %10.1f\n", what, Minimum(values), Median(values));
    };
    line("open", open);
    line("open reference", openReference);
    line("resave", resave);
    line("resave reference", resaveReference);
    std::printf("Ratios                minimum     median\n");
    std::printf("  open / reference   %10.2f %10.2f\n", Ratio(Minimum(open), Minimum(openReference)),
                Ratio(Median(open), Median(openReference)));
    std::printf("  resave / reference %10.2f %10.2f\n", Ratio(Minimum(resave), Minimum(resaveReference)),
                Ratio(Median(resave), Median(resaveReference)));
    if (boxes->texts.size() > boxesAtSetup) {
        std::printf("Boxes shown during the timed steps (the figures above include them):\n");
        for (size_t i = boxesAtSetup; i < boxes->texts.size(); ++i) {
            std::printf("  %s\n", boxes->texts[i].c_str());
        }
    }
    if (RunCommand(frame, pages::designer::ID_CLOSE_PROJECT)) {
        HandlePendingEvents();
    }
    return 0;
}
