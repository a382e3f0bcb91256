// Quendral: makes the one project manager and lets it start the workbench; the event loop runs
// until the main window closes.
//
//   Quendral [PROJECT]
//
// PROJECT is opened at start; without it the start dialog opens when the preferences ask for it.

#include "platform/app/CommandLine.h"
#include "platform/app/Desktop.h"
#include "platform/ui/MessageBoxQt.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/ui/CompileCommand.h"
#include "workbench/ui/MainForm.h"
#include "workbench/ui/StartForm.h"
#include "workbench/ui/WorldViewForm.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

// Stops the program when a start-up invariant does not hold, naming the condition and the place.
bool CheckStartup(bool condition, const char* text, int line)
{
    if (!condition) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Quendral"),
            QStringLiteral("Assertion failed: %1, file Quendral, line %2").arg(QString::fromLatin1(text)).arg(line));
    }
    return condition;
}

platform::app::ProgramUsage Usage()
{
    return {"Quendral",
            "The logic-programming workbench and compiler of the room control suite.",
            {{"PROJECT",
              "the project file (.QVZ) to open at start; without one, the start dialog opens when the preferences ask "
              "for it"}},
            {}};
}

}  // namespace

int main(int argc, char** argv)
{
    if (platform::app::AnswerHelpOrVersion(argc, argv, Usage())) {
        return 0;
    }
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Quendral"));
    platform::app::SetProgramIcon(QStringLiteral(":/icons/quendral.svg"));
    // Quendral's texts are English only, and so are Qt's own (no translation is loaded).
    // The install test's start check writes the boxes to stderr instead (the platform's
    // message-box service does that while no widget handler is set).
    const bool startCheck = platform::app::StartCheckRequested();
    if (!startCheck) {
        platform::ui::UseQtMessageBoxes();
    }
    std::unique_ptr<TMainForm> mainForm;
    try {
        if (!CheckStartup(g_pProMgr == nullptr, "g_pProMgr==NULL", __LINE__)) {
            return 0;
        }
        g_pProMgr = new CProjectMgr_T;
        if (!CheckStartup(g_pProMgr != nullptr, "g_pProMgr!=NULL", __LINE__)) {
            return 0;
        }
        g_pProMgr->SetMainWindowMaker([&mainForm] {
            mainForm = std::make_unique<TMainForm>();
            // Compile runs the compiler behind its modal dialog; the result list shows its texts.
            InstallCompileDialog(*mainForm);
            auto* overview = new TWorldViewForm(*mainForm);
            // The whole screen also where no window manager maximises the window.
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                mainForm->setGeometry(screen->availableGeometry());
            }
            mainForm->showMaximized();
            const QRect frame = mainForm->geometry();
            overview->move(frame.right() - overview->width() - 40, frame.top() + 80);
            overview->show();
            overview->FormPaint();
        });
        // The path's own bytes (QApplication has taken its options out of argv): a name that is
        // not valid UTF-8 would not survive a trip through QString.
        const std::string firstParameter = argc > 1 ? std::string(argv[1]) : std::string();
        g_pProMgr->Start(firstParameter);
        if (mainForm != nullptr) {
            mainForm->SyncWithModel();
        }
        if (startCheck) {
            // The caption names the project that was opened.
            std::printf("%s\n", mainForm != nullptr ? mainForm->windowTitle().toLocal8Bit().constData() : "");
            std::fflush(stdout);
        }
        // Exit in the start dialog: no event loop; the window goes below, freeing the rest once.
        if (!startCheck && !StartQuitRequested()) {
            application.exec();
        }
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Quendral"), QString::fromLocal8Bit(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Quendral"), QString());
    }
    mainForm.reset();
    return 0;
}
