// Seldrun: the controller monitor and program downloader.
//
//   Seldrun [FILE [FLAG [IDENTITY]]]
//
// FILE is downloaded as a user program at start-up (after the question); FLAG 1 switches the
// line to 115200 for the data; IDENTITY ("DEVICE:INODE", as Quendral's Transfer Program gives it)
// names which file FILE is, and no other file at that name is sent. When Seldrun runs already, the
// file is handed to it; when the folder of that check cannot be used, Seldrun starts without it.
#include "monitor/ui/CMainFrame.h"
#include "monitor/ui/CSeldrunApp.h"
#include "monitor/ui/MonitorStrings.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Desktop.h"
#include "platform/instance/SingleInstance.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageBoxQt.h"
#include "platform/ui/StringTable.h"

#include <QApplication>

#include <cstdio>
#include <string>

using monitor::ui::CSeldrunApp;

int main(int argc, char** argv)
{
    const platform::app::ProgramUsage usage{
        "Seldrun",
        "The controller monitor and program downloader of the room control suite (serial line or TCP).",
        {{"FILE",
          "a compiled program (.pgu or .pcs) to download at start, after the question; when Seldrun "
          "runs already, the file is handed to it"},
         {"FLAG", "1: switch the serial line to 115200 baud for the download; 0 (the default): keep the rate"},
         {"IDENTITY", "DEVICE:INODE of FILE, as Quendral gives it: no other file that stands at FILE's name is sent"}},
        {}};
    if (platform::app::AnswerHelpOrVersion(argc, argv, usage)) {
        return 0;
    }
    QApplication application(argc, argv);
    platform::app::SetProgramIcon(QStringLiteral(":/icons/seldrun.svg"));
    platform::ui::UseQtMessageBoxes();
    const std::string file = argc > 1 ? argv[1] : "";
    const int flag = CSeldrunApp::ParseTargetFlag(argc, argv);
    const auto identity = CSeldrunApp::ParseIdentity(argc, argv);
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();

    CSeldrunApp app(folder, platform::ini::SettingsStore::UserConfigPath(monitor::ui::kSettingsFile));
    app.m_targetFlag = flag;
    if (!app.LoadLanguage()) {
        return 1;
    }
    app.WarnIfSettingsInMemory();
    const auto text = [](int number) { return platform::ui::AppStrings().Get(number); };

    platform::instance::SingleInstance instance(platform::instance::DefaultInstanceFolder("Seldrun"));
    std::string reason;
    switch (instance.Acquire(reason)) {
        case platform::instance::SingleInstance::Role::Failed: {
            // The folder cannot be used (another user made it first, say): Seldrun starts
            // without the one-copy check and without a hand-over, so nobody else can keep it
            // from starting.
            std::string message = text(kStrInstanceFolder);
            const auto at = message.find("%1");
            if (at != std::string::npos) {
                message.replace(at, 2, reason);
            }
            std::fprintf(stderr, "%s\n", message.c_str());
            break;
        }
        case platform::instance::SingleInstance::Role::Second:
            return CSeldrunApp::HandOverToRunning(instance.Folder(), file, flag, 5000, identity);
        case platform::instance::SingleInstance::Role::First:
            break;
    }

    if (app.CreateMainWindow(file, &instance, identity) == nullptr) {
        return 1;
    }
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
