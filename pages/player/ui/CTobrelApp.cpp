#include "pages/player/ui/CTobrelApp.h"

#include "pages/player/ui/CMainFrame.h"
#include "pages/player/ui/CTobrelView.h"
#include "pages/player/ui/SettingsDialogs.h"
#include "platform/app/Desktop.h"
#include "platform/ui/MessageBoxQt.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

namespace pages::player::ui {

namespace {

// The argument's bytes without its double quotes: a file name that is not valid UTF-8 keeps
// its bytes.
std::string Unquoted(std::string argument)
{
    argument.erase(std::remove(argument.begin(), argument.end(), '"'), argument.end());
    return argument;
}

}  // namespace

CTobrelApp::CTobrelApp() = default;

CTobrelApp::CTobrelApp(const std::string& iniPath) : m_ini(iniPath) {}

CTobrelApp::~CTobrelApp() = default;

bool CTobrelApp::InitInstance(const std::vector<std::string>& arguments)
{
    // The single-instance check comes before anything is read: the running player keeps its
    // project, and this start's argument is ignored.
    if (m_instance.SignalRunningPlayer()) {
        return false;
    }
    if (arguments.size() >= 2) {
        CurrentProjectPath() = Unquoted(arguments.at(1));
    }
    LoadConfig(m_ini);
    // The settings file lies beside the program; an installed copy may not be allowed to write
    // it. Said once, before the first settings dialog (without a project the password and
    // system-config dialogs come next), so that nothing is typed in vain; the failed write at
    // the end goes to stderr only.
    platform::app::WarnIfSettingsCannotBeSaved("Tobrel", m_ini.Path(), UseChineseTexts());
    m_frame = std::make_unique<CMainFrame>();
    m_instance.onRaise = [this] { m_frame->BringToFront(); };
    // The frame stays hidden until the view shows the start page (or, with no project, shows
    // the frame centred with the background picture).
    m_frame->GetView()->OnInitialUpdate();
    return true;
}

int CTobrelApp::ExitInstance()
{
    const platform::file::FileResult saved = SaveConfig(m_ini);
    if (!saved.ok) {
        std::fprintf(stderr, "Tobrel: cannot write the settings to %s: %s\n", m_ini.Path().c_str(),
                     saved.reason.c_str());
    }
    m_frame.reset();
    return 0;
}

int RunTobrel(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Tobrel"));
    // The window is hidden while another project loads; a message box closed meanwhile must
    // not end the player.
    application.setQuitOnLastWindowClosed(false);
    platform::app::SetProgramIcon(QStringLiteral(":/icons/tobrel.svg"));
    platform::ui::UseQtMessageBoxes();
    // Qt's own texts (the message boxes' standard buttons) in the language of the dialogs.
    platform::app::UseQtTranslations(UseChineseTexts());
    CTobrelApp tobrel;
    // The arguments' own bytes (QApplication has taken its options out of argv).
    if (!tobrel.InitInstance(std::vector<std::string>(argv, argv + argc))) {
        return 0;
    }
    QObject::connect(tobrel.GetFrame(), &CMainFrame::closed, &application, &QCoreApplication::quit);
    const int code = application.exec();
    tobrel.ExitInstance();
    return code;
}

}  // namespace pages::player::ui
