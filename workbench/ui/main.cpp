// Quendral: makes the one project manager and lets it start the workbench; the event loop runs
// until the main window closes.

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

#include <exception>
#include <memory>
#include <string>

namespace {

// Stops the program when a start-up invariant does not hold, naming the condition and the place.
bool CheckStartup(bool condition, const char* text, int line)
{
    if (!condition) {
        QMessageBox::critical(nullptr, QStringLiteral("Quendral"),
                              QStringLiteral("Assertion failed: %1, file Quendral, line %2")
                                  .arg(QString::fromLatin1(text))
                                  .arg(line));
    }
    return condition;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Quendral"));
    platform::ui::UseQtMessageBoxes();
    // Outside a desktop session the platform names no icon theme that has the standard icons:
    // the freedesktop names are then looked up in the theme the set-up installs.
    if (!QIcon::hasThemeIcon(QStringLiteral("document-open"))) {
        QIcon::setThemeName(QStringLiteral("Adwaita"));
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
            TMainForm* form = mainForm.get();
            form->SetCompileDialog([form] {
                TCompileDialogHooks hooks;
                hooks.CompiledFile = [form](const std::string& path) { form->m_CompiledFile = path; };
                return RunCompileDialog(hooks);
            });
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
        const QStringList arguments = QApplication::arguments();
        const std::string firstParameter =
            arguments.size() > 1 ? QFile::encodeName(arguments.at(1)).toStdString() : std::string();
        g_pProMgr->Start(firstParameter);
        if (mainForm != nullptr) {
            mainForm->SyncWithModel();
        }
        // Exit in the start dialog: no event loop; the window goes below, freeing the rest once.
        if (!StartQuitRequested()) {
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
