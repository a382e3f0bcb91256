#include "pages/designer/CMainFrame.h"
#include "pages/designer/CPaldrinApp.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/designer/EditDialogs.h"
#include "pages/designer/Filetransfer.h"
#include "platform/ui/MessageBoxQt.h"
#include "platform/ui/StringTable.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Wispel"));
    platform::ui::UseQtMessageBoxes();
    pages::designer::AddDesignerStrings(platform::ui::AppStrings(), pages::designer::UseChinese());
    // The command line is not read: the designer starts with no project and no page open.
    pages::designer::InstallDefaultEditDialogs();
    pages::designer::CPaldrinApp app;
    app.InitInstance();
    pages::designer::CMainFrame frame(app);
    pages::designer::InstallTransferCommand(frame, app.IniFile());
    frame.show();
    return application.exec();
}
