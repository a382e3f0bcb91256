// Gorvath: the infrared code manager. It reads no argument but --help and --version.

#include "ircodes/ui/TfrmMain.h"

#include "platform/app/CommandLine.h"
#include "platform/app/Desktop.h"
#include "platform/ui/MessageBoxQt.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const platform::app::ProgramUsage usage{"Gorvath",
                                            "The infrared code manager of the room control suite (.cir files, "
                                            "serial infrared learner).",
                                            {},
                                            {"Gorvath reads no other argument."}};
    if (platform::app::AnswerHelpOrVersion(argc, argv, usage)) {
        return 0;
    }
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Gorvath"));
    platform::app::SetProgramIcon(QStringLiteral(":/icons/gorvath.svg"));
    // Gorvath's texts are English only, and so are Qt's own (no translation is loaded).
    platform::ui::UseQtMessageBoxes();
    ircodes::ui::TfrmMain window;
    window.show();
    return application.exec();
}
