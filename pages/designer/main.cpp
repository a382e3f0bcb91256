#include "pages/designer/CMainFrame.h"
#include "pages/designer/CPaldrinApp.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/designer/EditDialogs.h"
#include "pages/designer/Filetransfer.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Desktop.h"
#include "platform/ui/MessageBoxQt.h"
#include "platform/ui/StringTable.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const platform::app::ProgramUsage usage{"Wispel",
                                            "The touch-panel page designer of the room control suite.",
                                            {},
                                            {"Wispel reads no other argument: it starts with no project open."}};
    if (platform::app::AnswerHelpOrVersion(argc, argv, usage)) {
        return 0;
    }
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Wispel"));
    platform::app::SetProgramIcon(QStringLiteral(":/icons/wispel.svg"));
    platform::ui::UseQtMessageBoxes();
    const bool chinese = pages::designer::UseChinese();
    // Qt's own texts (the message boxes' standard buttons) in the language of the menus.
    platform::app::UseQtTranslations(chinese);
    pages::designer::AddDesignerStrings(platform::ui::AppStrings(), chinese);
    // The command line is not read: the designer starts with no project and no page open.
    pages::designer::InstallDefaultEditDialogs();
    pages::designer::CPaldrinApp app;
    // The settings file lies beside the program; an installed copy may not be allowed to write it.
    platform::app::WarnIfSettingsCannotBeSaved("Wispel", app.IniFile().FileName(), chinese);
    app.InitInstance();
    pages::designer::CMainFrame frame(app);
    pages::designer::InstallTransferCommand(frame, app.IniFile());
    frame.show();
    return application.exec();
}
