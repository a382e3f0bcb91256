/*
 * Supplies the designer's texts in one language and shows its message boxes. AddDesignerStrings
 * fills a numbered table once the caller has chosen the language, while the box functions read
 * their caption from the application's table at each call. That table therefore has to hold the
 * application name before a box can show it.
 */
#include "pages/designer/DesignerStrings.h"

#include "pages/designer/WidgetOperations.h"
#include "pages/model/PageStrings.h"
#include "platform/ui/MessageBox.h"

#include <QLocale>

namespace pages::designer {

bool UseChinese()
{
    // A default QLocale is the application's default locale, which is the system's unless the
    // program has set another. Only the language is compared, so zh_CN and zh_TW both count as
    // Chinese.
    return QLocale().language() == QLocale::Chinese;
}

namespace {

// The beyond-screen question; its text is the same in both languages.
constexpr const char* BeyondScreenText =
    "Some controls beyond the screen area,may be missing!!!\r\nContinue Or Not?\r\nYes:Continue\r\nNo:Cancel";

}  // namespace

// The language comes from the caller and is not asked from UseChinese here, so the table can be
// filled in either one.
void AddDesignerStrings(platform::ui::StringTable& table, bool chinese)
{
    model::AddPageModelStrings(table, chinese);
    // The frame title and the two pane names are the same in both languages and stay outside the
    // branches.
    table.Add({{IdsFrameTitle, "Wispel"}, {IdsUiPane, "UI"}, {IdsPropertiesPane, "Properties"}});
    // Both branches fill the same twelve ids. A new text needs an entry in each, or its id is
    // missing in one language.
    if (chinese) {
        table.Add({
            {IdsCloseProjectQuestion,
             "项目即将退出， 是否将修改保存到项目当中？\r\n是： 保存退出\r\n否： 不保存，直接退出\r\n取消： 返回"},
            {IdsNoHomePage, "警告： 未指定启动主页。\r\n 请在保存文件之前设定启动页"},
            {IdsQuitQuestion, "软件即将退出， 是否选择保存？\r\n是： 保存退出\r\n否： 不保存，直接退出\r\n取消： 返回"},
            {IdsBeyondScreen, BeyondScreenText},
            {IdsDeleteQuestion, "是否删除当前控件?\r\n确定： 删除 \r\n取消： 返回"},
            {IdsSelectBrushSource, "请选中需要局部拷贝的控件"},
            {IdsStampPreview, "预览显示区:\r\n\t"},
            {IdsOldVersion, "加载文件为旧文件版本， 保存时软件将自动将其转化为新的文件版本格式!!!"},
            {IdsNewerVersion,
             "警告：\r\n软件无法解析高版本的文件格式, 请升级使用高版本的软件打开文件\r\n 软件即将自动关闭!!!!"},
            {IdsDeletePage, "警告：\r\n是否删除当前文档？"},
            {IdsDeleteLastPage, "警告：\r\n当前只有一个文档，删除文档后项目将自动关闭！！！请选择是否删除文档？"},
            {IdsProjectNameExists, "项目名已经存在，请重新输入项目名"},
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
            {IdsBeyondScreen, BeyondScreenText},
            {IdsDeleteQuestion, "Delete Or Not?\r\nYes:Delete \r\nCancel:Return"},
            {IdsSelectBrushSource, "Please select the control to copy"},
            {IdsStampPreview, "Preview:\r\n\t"},
            {IdsOldVersion,
             "Load file for the old version,the software will automatically convert it to a new file "
             "version format!!!"},
            {IdsNewerVersion,
             "Warning:\r\nThe software can not identification higher version of the file.Please "
             "update the software.\r\n The software will automatically shut down!!!!"},
            {IdsDeletePage, "Warning:\r\nDelete Current Document?"},
            {IdsDeleteLastPage,
             "Warning\r\nCurrently only one document, the project will be closed automatically "
             "after deletion!!!Delete Or Not?"},
            {IdsProjectNameExists, "The project name already exists. Please enter a project name again"},
        });
    }
}

std::string BoxCaption()
{
    // The caption is looked up at each call, so it follows the table's current content.
    return platform::ui::AppStrings().Get(model::IdsAppName);
}

void ShowMessage(const std::string& text)
{
    platform::ui::ShowMessageBox(text, BoxCaption(), platform::ui::MbOk);
}

void ShowMessageList(const std::string& head, const std::vector<std::string>& lines, const std::string& tail)
{
    platform::ui::ShowMessageBoxWithList(head, lines, tail, BoxCaption(), platform::ui::MbOk);
}

}  // namespace pages::designer
