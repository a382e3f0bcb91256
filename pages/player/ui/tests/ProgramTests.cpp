#include "pages/player/ui/CTobrelApp.h"
#include "pages/player/ui/tests/ViewFixture.h"

#include <QDialog>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <future>

namespace pages::player::ui::testing {
namespace {

using namespace std::chrono;

// The player as the program starts it: the ini file in the test's folder, the project as the
// argument, and the single-instance socket in the test's folder too (TMPDIR), so that tests
// and a player the user runs do not meet.
class ProgramTest : public PlayerWindowTest {
protected:
    void SetUp() override
    {
        PlayerWindowTest::SetUp();
        savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QByteArray::fromStdString(folder.MakeFolder("tmp")));
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        app.reset();
        if (savedTmp.isNull()) {
            qunsetenv("TMPDIR");
        } else {
            qputenv("TMPDIR", savedTmp);
        }
        if (!savedRuntime.isNull()) {
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
        }
        PlayerWindowTest::TearDown();
    }

    // Starts the player; true when it is the first one.
    bool Start(const std::string& ini, const std::string& argument)
    {
        iniPath = folder.WriteFile("Tobrel.ini", ini);
        app = std::make_unique<CTobrelApp>(iniPath);
        std::vector<std::string> arguments{"Tobrel"};
        if (!argument.empty()) {
            arguments.push_back("\"" + argument + "\"");
        }
        if (!app->InitInstance(arguments)) {
            return false;
        }
        view = app->GetFrame()->GetView();
        return true;
    }

    // The player with the view project, waiting for its start page.
    void StartWithMain(int mode)
    {
        ASSERT_TRUE(Start("[config]\r\nmode=" + std::to_string(mode) +
                              "\r\nID=20\r\n[network]\r\nIP=127.0.0.1\r\nport=" + std::to_string(listener.Port()) +
                              "\r\n",
                          projectPath));
        ASSERT_TRUE(testsupport::SpinUntil([&] { return !view->GetShownControls().empty(); }, 10000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->GetFrame()));
        ASSERT_EQ(view->size(), QSize(800, 480));
    }

    // A copy of the program in a folder of its own, as an installer would place it.
    std::string CopyProgram(const std::string& relativeFolder)
    {
        const std::string target = folder.MakeFolder(relativeFolder) + "/Tobrel";
        std::filesystem::copy_file(TOBREL_PROGRAM, target);
        return target;
    }

    QProcessEnvironment ChildEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TMPDIR"), QString::fromUtf8(qgetenv("TMPDIR")));
        // Under the sanitizers the program is checked for leaks by its own tests, not here: the
        // system libraries' caches would otherwise turn its exit code.
        QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), asan.isEmpty() ? QStringLiteral("detect_leaks=0")
                                                                          : asan + QStringLiteral(":detect_leaks=0"));
        return environment;
    }

    std::unique_ptr<CTobrelApp> app;
    std::string iniPath;
    QByteArray savedTmp;
    QByteArray savedRuntime;
};

TEST_F(ProgramTest, AShortPressSendsOnePulseOfTwoPacketsAndNothingAtTheRelease)
{
    StartWithMain(1);
    masks = {0x29, 0x23};
    Press({60, 30});
    ASSERT_TRUE(Await(1));
    Release({60, 30});  // well within the 300 ms before a second pulse
    ASSERT_TRUE(Await(2));
    Wait(700);
    const auto datagrams = listener.Datagrams();
    ASSERT_EQ(datagrams.size(), 2u);
    EXPECT_EQ(datagrams[0].bytes, (std::vector<std::uint8_t>{0xAA, 0x09, 0x01, 0x29, 0x09, 0x28, 0x05, 0x69, 0x55}));
    EXPECT_EQ(datagrams[1].bytes, (std::vector<std::uint8_t>{0xAA, 0x09, 0x02, 0x23, 0x03, 0x22, 0x0F, 0x62, 0x55}));
    const auto gap = duration_cast<milliseconds>(datagrams[1].at - datagrams[0].at).count();
    EXPECT_GE(gap, 18);
    EXPECT_LT(gap, 2000);
}

TEST_F(ProgramTest, AHeldButtonRepeatsItsPulseEvery320MsUntilReleased)
{
    StartWithMain(1);
    masks = {1, 2, 3, 4, 5, 6};
    Press({60, 30});
    // Held until the third pulse has begun (about 640 ms), then released.
    ASSERT_TRUE(Await(5));
    Release({60, 30});
    ASSERT_TRUE(Await(6));
    Wait(800);
    const auto datagrams = listener.Datagrams();
    ASSERT_EQ(datagrams.size(), 6u);
    for (std::size_t i = 0; i < datagrams.size(); ++i) {
        EXPECT_EQ(datagrams[i].bytes[2], i % 2 == 0 ? 1 : 2) << i;
    }
    const auto at = [&](std::size_t i) {
        return duration_cast<milliseconds>(datagrams[i].at - datagrams[0].at).count();
    };
    EXPECT_GE(at(2), 310);  // 20 ms pulse + 300 ms pause
    EXPECT_GE(at(4) - at(2), 310);
    EXPECT_GE(at(1), 18);
    EXPECT_GE(at(5) - at(4), 18);
    // Each pulse's packets carry different masks.
    EXPECT_NE(datagrams[0].bytes[3], datagrams[1].bytes[3]);
}

TEST_F(ProgramTest, AReleaseOutsideTheButtonStopsTheRepeat)
{
    StartWithMain(1);
    Press({60, 30});
    ASSERT_TRUE(Await(2));
    Release({700, 400});
    Wait(900);
    EXPECT_EQ(listener.Count(), 2u);
    EXPECT_FALSE(view->IsRepeating());
}

TEST_F(ProgramTest, SimulationModeSendsNothing)
{
    StartWithMain(0);
    Press({60, 30});
    Wait(400);
    Release({60, 30});
    Wait(400);
    EXPECT_EQ(listener.Count(), 0u);
}

// Notes what the window held when it was first shown.
class FirstShow : public QObject {
public:
    explicit FirstShow(CTobrelView* view) : m_view(view) {}
    bool shown = false;
    bool hadPage = false;
    QSize viewSize;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            hadPage = !m_view->GetShownControls().empty();
            viewSize = m_view->size();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CTobrelView* m_view;
};

TEST_F(ProgramTest, TheWindowStaysHiddenUntilTheStartPageIsShownCentred)
{
    ASSERT_TRUE(Start("[config]\r\nmode=0\r\n", projectPath));
    CMainFrame* window = app->GetFrame();
    EXPECT_FALSE(window->isVisible());
    FirstShow first(view);
    window->installEventFilter(&first);
    ASSERT_TRUE(testsupport::SpinUntil([&] { return window->isVisible(); }, 10000));
    window->removeEventFilter(&first);
    EXPECT_TRUE(first.hadPage);
    EXPECT_EQ(first.viewSize, QSize(800, 480));
    const QRect available = window->screen()->availableGeometry();
    EXPECT_EQ(window->pos(), available.center() - QPoint(window->width() / 2, window->height() / 2));
}

TEST_F(ProgramTest, TheWindowTakesTheStartPageSizeAndTheIniKeepsTheArgumentAtExit)
{
    const std::string big = folder.WriteFile(
        "big/Project.xml",
        "<Project Name=\"O\" StartForm=\"Big\"><Object Name=\"Big\" Type=\"DFCForm\" X=\"0\" Y=\"0\" Width=\"1920\" "
        "Height=\"1080\"/></Project>");
    ASSERT_TRUE(Start("[config]\r\ndirpath=/elsewhere/Project.xml\r\npassword=secret\r\n", big));
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !view->GetShownControls().empty(); }, 10000));
    EXPECT_EQ(view->size(), QSize(960, 540));
    EXPECT_EQ(app->GetFrame()->windowTitle(), QStringLiteral("Wispel Simulator"));
    EXPECT_FALSE(app->GetFrame()->windowFlags() & Qt::WindowMaximizeButtonHint);
    app->GetFrame()->close();
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_EQ(folder.ReadFile("Tobrel.ini"), "[config]\r\ndirpath=" + big +
                                                 "\r\npassword=secret\r\nmode=1\r\nID=20\r\n[network]\r\n"
                                                 "IP=127.0.0.1\r\nport=6000\r\n");
}

TEST_F(ProgramTest, AProjectWhoseFolderNameIsNotUtf8IsOpenedByItsBytes)
{
    // A folder named in another code page: its name is not valid UTF-8.
    const std::string project = folder.WriteFile(
        "Gro\xDF Saal/Project.xml",
        "<Project Name=\"O\" StartForm=\"Main\"><Object Name=\"Main\" Type=\"DFCForm\" X=\"0\" Y=\"0\" "
        "Width=\"800\" Height=\"480\"/></Project>");
    ASSERT_TRUE(std::filesystem::is_regular_file(project));
    ASSERT_TRUE(Start("[config]\r\nmode=0\r\npassword=secret\r\n", project));
    ASSERT_TRUE(testsupport::SpinUntil([&] { return app->GetFrame()->isVisible(); }, 10000));
    EXPECT_EQ(view->size(), QSize(800, 480));
    EXPECT_EQ(CurrentProjectPath(), project);
    app->GetFrame()->close();
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_NE(folder.ReadFile("Tobrel.ini").find("dirpath=" + project + "\r\n"), std::string::npos);
}

TEST_F(ProgramTest, ASecondStartRaisesTheFirstAndEndsWithoutTouchingItsIni)
{
    StartWithMain(1);
    app->GetFrame()->showMinimized();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return app->GetFrame()->isMinimized(); }, 5000));

    const std::string copy = CopyProgram("second");
    QProcess second;
    second.setProcessEnvironment(ChildEnvironment());
    second.start(QString::fromStdString(copy), {QString::fromStdString(folder.PathOf("gone/Project.xml"))});
    ASSERT_TRUE(second.waitForStarted(10000));
    // The first player answers on this thread's event loop.
    ASSERT_TRUE(testsupport::SpinUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(folder.Exists("second/Tobrel.ini"));
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !app->GetFrame()->isMinimized(); }, 5000));
    EXPECT_EQ(CurrentProjectPath(), projectPath);  // the first keeps its project
}

TEST_F(ProgramTest, AStaleSocketIsTakenOver)
{
    // A socket file left by a player that died: nobody listens on it.
    const std::string stale = SingleInstance::InstanceFolder() + "/instance.socket";
    ASSERT_EQ(stale.rfind(folder.PathOf("tmp"), 0), 0u) << stale;
    ASSERT_EQ(::mkdir(SingleInstance::InstanceFolder().c_str(), 0700), 0);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, stale.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::exists(stale));
    StartWithMain(1);
    // The other start waits for the answer, which this thread's event loop gives.
    auto other = std::async(std::launch::async, [] { return SingleInstance().SignalRunningPlayer(); });
    ASSERT_TRUE(testsupport::SpinUntil(
        [&] { return other.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
    EXPECT_TRUE(other.get());
}

TEST_F(ProgramTest, AMalformedPageFileIsToldAndThePlayerStaysUp)
{
    const std::string bad = folder.WriteFile("bad/Project.xml", "<Project Name=\"B\" StartForm=\"Main\"><Object");
    folder.MakeFolder("bad/Widget_img");
    {
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        ASSERT_TRUE(Start("", bad));
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text.rfind("Cannot show the page project \"" + bad + "\":\r\n", 0), 0u);
    }
    Wait(800);
    EXPECT_TRUE(view->GetShownControls().empty());
    EXPECT_TRUE(app->GetFrame()->isVisible());
    EXPECT_EQ(view->size(), QSize(960, 640));

    // The program itself, from a copy: it stays running (its message box waits for the user).
    const std::string copy = CopyProgram("malformed");
    QProcess player;
    player.setProcessEnvironment(ChildEnvironment());
    // A socket folder of its own, so that it does not find the player of this test.
    QProcessEnvironment environment = ChildEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(folder.MakeFolder("tmp2")));
    player.setProcessEnvironment(environment);
    player.start(QString::fromStdString(copy), {QString::fromStdString(bad)});
    ASSERT_TRUE(player.waitForStarted(10000));
    EXPECT_FALSE(player.waitForFinished(3000));
    EXPECT_EQ(player.state(), QProcess::Running);
    player.kill();
    player.waitForFinished(10000);
}

TEST_F(ProgramTest, ASettingsFileThatCannotBeSavedIsToldBeforeTheFirstSettingsDialog)
{
    // No project, and an ini file in a folder that does not exist: it cannot be saved.
    const std::string ini = folder.PathOf("gone/Tobrel.ini");
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    size_t toldBeforeTheDialog = 0;
    QString firstDialog;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            watch.stop();
            firstDialog = QString::fromLatin1(dialog->metaObject()->className());
            toldBeforeTheDialog = boxes.Calls().size();
            dialog->reject();  // the user cancels the password
        }
    });
    watch.start();
    app = std::make_unique<CTobrelApp>(ini);
    CurrentProjectPath().clear();
    ASSERT_TRUE(app->InitInstance(std::vector<std::string>{"Tobrel"}));
    EXPECT_FALSE(firstDialog.isEmpty());
    EXPECT_EQ(toldBeforeTheDialog, 1u);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.find(ini), std::string::npos) << boxes.Calls()[0].text;
}

}  // namespace
}  // namespace pages::player::ui::testing
