/*
 * Holds separate start-up helpers for a desktop program: its icon, Qt's own translations, a check
 * that settings can be saved, and the switch for a start check. The icon helpers draw pixmaps and
 * so need the QGuiApplication to exist first. Only UseQtTranslations keeps state between calls.
 * The settings warning asks SettingsWriteProblem for a reason and shows a box only if there is
 * one.
 */
#include "platform/app/Desktop.h"

#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTranslator>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace platform::app {

QIcon ProgramIcon(const QString& svgFile)
{
    QSvgRenderer renderer(svgFile);
    if (!renderer.isValid()) {
        return QIcon();
    }
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap picture(size, size);
        // A new QPixmap has undefined content, so it is cleared before the picture is drawn over
        // it.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer.render(&painter);
        // The painter has to let go of the pixmap before the icon takes a copy of it.
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

bool SetProgramIcon(const QString& svgFile)
{
    const QIcon icon = ProgramIcon(svgFile);
    // Checked before setting, so a picture that cannot be read leaves the present window icon in
    // place.
    if (icon.isNull()) {
        return false;
    }
    QGuiApplication::setWindowIcon(icon);
    return true;
}

bool UseQtTranslations(bool chinese)
{
    // One translator for the whole run; it lives as long as the application may use it.
    static QTranslator* translator = nullptr;
    // The old translator goes first in every case, so repeated calls do not stack up. If the load
    // below then fails, none from here is installed.
    if (translator != nullptr) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    if (!chinese) {
        return true;
    }
    auto loaded = std::make_unique<QTranslator>();
    if (!loaded->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    QCoreApplication::installTranslator(loaded.get());
    // installTranslator does not take ownership. The static pointer keeps the object alive and
    // lets the next call remove and delete it.
    translator = loaded.release();
    return true;
}

std::string SettingsWriteProblem(const std::string& path)
{
    // A bare name such as "settings.ini" has an empty parent path, which stands for the current
    // folder.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    // Replacing a file needs the right to write entries in the folder and to pass through it. A
    // folder that does not exist fails here as well, and errno then gives that reason.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return std::strerror(errno);
    }
    // The file itself may be read-only: the new content is renamed over it, which only the
    // folder's rights decide.
    return std::string();
}

bool WarnIfSettingsCannotBeSaved(const std::string& program, const std::string& path, bool chinese)
{
    const std::string reason = SettingsWriteProblem(path);
    if (reason.empty()) {
        return true;
    }
    const std::string text = chinese
                                 ? program + " 无法保存设置文件 " + path + "：" + reason + "。\n本次更改的设置在 " +
                                       program + " 退出时会丢失。请把程序安装到您可以写入的文件夹（例如 ~/.local）。"
                                 : program + " cannot save its settings file " + path + ": " + reason +
                                       ".\nSettings changed in this run are lost when " + program +
                                       " ends. Install the suite into a folder you can write (for example ~/.local).";
    platform::ui::ShowMessageBox(text, program, platform::ui::MbIconWarning);
    return false;
}

bool StartCheckRequested()
{
    const char* value = std::getenv("ROOMCONTROL_START_CHECK");
    // A variable that is set but empty counts as not set.
    return value != nullptr && *value != '\0';
}

}  // namespace platform::app
