// Opening a large project: the window keeps painting while the file is read, and an open that
// takes long shows its progress window, painted between the steps.

#include "data/tests/DemoMainWindowFixture.h"

#include "workbench/bench/BenchProject.h"
#include "workbench/config/COptionMgr.h"
#include "workbench/ui/OpenProgressForm.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>

namespace datatest {
namespace {

// Counts the paints a widget gets while a project file is being read.
class PaintsWhileReading : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && g_pOptionMgr != nullptr && g_pOptionMgr->IsLoading()) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }
    int count = 0;
};

class DemoOpenProgressTest : public DemoMainWindowTest {
protected:
    // The demo's program copied until it has `symbols` program symbols.
    std::string WriteLargeProject(int symbols)
    {
        const bench::TBenchProject large =
            bench::MakeBenchProject(ReadBytes(folder.PathOf("Projects/Demo.QVZ")), symbols);
        return folder.WriteFile("Projects/Large.QVZ", large.Bytes);
    }
};

TEST_F(DemoOpenProgressTest, AQuickOpenShowsNoProgressWindow)
{
    // The demo opened at once (SetUp).
    EXPECT_EQ(form->OpenProgress(), nullptr);
}

TEST_F(DemoOpenProgressTest, ALongOpenShowsItsProgressPaintedWhileTheProgramIsRead)
{
    constexpr int kSymbols = 3000;
    const std::string path = WriteLargeProject(kSymbols);
    // Every open counts as a long one here, and the window paints at every step.
    form->SetOpenProgressTimes(0, 0);
    PaintsWhileReading windowPaints;
    form->StatusPanels[2]->installEventFilter(&windowPaints);
    form->StatusPanels[2]->update();

    ASSERT_TRUE(form->OpenFile(path));
    ASSERT_EQ(g_pProject->LogicModules.size(), static_cast<std::size_t>(kSymbols));

    TOpenProgressForm* progress = form->OpenProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible()) << "hidden once the open is over";
    EXPECT_EQ(progress->windowTitle(), "Opening Project");
    const QStringList painted = progress->PaintedTexts();
    // Painted during each phase, and while the program was read part of the way.
    EXPECT_TRUE(painted.contains("Reading the project file... | ")) << painted.join('\n').toStdString();
    EXPECT_TRUE(painted.contains("Making the system: host, cards and network objects... | "))
        << painted.join('\n').toStdString();
    bool partWay = false;
    for (int done = 100; done < kSymbols; done += 100) {
        partWay =
            partWay || painted.contains(QStringLiteral("Making the program symbols... | %1 of 3,000 program symbols")
                                            .arg(QLocale(QLocale::English).toString(done)));
    }
    EXPECT_TRUE(partWay) << painted.join('\n').toStdString();
    EXPECT_TRUE(painted.contains("Showing the program... | 3,000 of 3,000 program symbols"))
        << painted.join('\n').toStdString();
    // The main window painted too while the file was read.
    EXPECT_GT(windowPaints.count, 0);
}

}  // namespace
}  // namespace datatest
