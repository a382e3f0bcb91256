#include "platform/app/IconTheme.h"

#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace platform::app {

void FindStandardIcons()
{
    if (QIcon::hasThemeIcon(QStringLiteral("document-open"))) {
        return;
    }
    QStringList paths = QIcon::themeSearchPaths();
    const bool noFolder = std::all_of(paths.cbegin(), paths.cend(),
                                      [](const QString& path) { return path.startsWith(QLatin1Char(':')); });
    if (noFolder) {
        paths += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                           QStandardPaths::LocateDirectory);
        QIcon::setThemeSearchPaths(paths);
    }
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QIcon DrawnIcon(const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return QIcon(picture);
}

}  // namespace platform::app
