#include "ircodes/ui/TfrmMain.h"

#include "platform/ui/MessageBoxQt.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Gorvath"));
    platform::ui::UseQtMessageBoxes();
    ircodes::ui::TfrmMain window;
    window.show();
    return application.exec();
}
