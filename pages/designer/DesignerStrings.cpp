#include "pages/designer/DesignerStrings.h"

#include "pages/model/PageStrings.h"
#include "platform/ui/MessageBox.h"

#include <QLocale>

namespace pages::designer {

bool UseChinese()
{
    return QLocale().language() == QLocale::Chinese;
}

void AddDesignerStrings(platform::ui::StringTable& table, bool chinese)
{
    model::AddPageModelStrings(table);
    table.Add({{IdsFrameTitle, "Wispel"}, {IdsUiPane, "UI"}, {IdsPropertiesPane, "Properties"}});
    if (chinese) {
        table.Add({
            {IdsCloseProjectQuestion,
             "项目即将退出， 是否将修改保存到项目当中？\r\n是： 保存退出\r\n否： 不保存，直接退出\r\n取消： 返回"},
            {IdsNoHomePage, "警告： 未指定启动主页。\r\n 请在保存文件之前设定启动页"},
            {IdsQuitQuestion, "软件即将退出， 是否选择保存？\r\n是： 保存退出\r\n否： 不保存，直接退出\r\n取消： 返回"},
        });
    } else {
        table.Add({
            {IdsCloseProjectQuestion,
             "The project is about to quit, save or not?\r\nYes:Save and exit\r\nNo:Quit without "
             "saving\r\nCancel:Retrun"},
            {IdsNoHomePage, "Warning:Homepage is not specified.\r\nPlease set the homepage before saving."},
            {IdsQuitQuestion,
             "The software is about to quit,save or not?\r\nYes: Save and quit\r\nNo: Quit without saving\r\nCancel: "
             "Return"},
        });
    }
}

std::string BoxCaption()
{
    return platform::ui::AppStrings().Get(model::IdsAppName);
}

void ShowMessage(const std::string& text)
{
    platform::ui::ShowMessageBox(text, BoxCaption(), platform::ui::MbOk);
}

}  // namespace pages::designer
