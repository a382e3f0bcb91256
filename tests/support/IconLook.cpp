#include "tests/support/IconLook.h"

#include <QAction>
#include <QPainter>
#include <QStandardPaths>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>

namespace testsupport {

namespace {

QImage OnFace(const QImage& picture, const QColor& face)
{
    QImage laid(picture.size(), QImage::Format_RGB32);
    laid.fill(face);
    QPainter painter(&laid);
    painter.drawImage(0, 0, picture);
    painter.end();
    return laid;
}

}  // namespace

double LookDifference(const QImage& first, const QImage& second, const QColor& face)
{
    const QImage a = OnFace(first.convertToFormat(QImage::Format_ARGB32), face);
    const QImage b = OnFace(second.convertToFormat(QImage::Format_ARGB32), face);
    const QImage cover = first.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            if (qAlpha(cover.pixel(x, y)) < 64) {
                continue;
            }
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum +=
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            ++count;
        }
    }
    return count == 0 ? 0.0 : sum / count;
}

double EnabledDisabledDifference(const QIcon& icon, const QColor& face, QSize size)
{
    return LookDifference(icon.pixmap(size, 1.0, QIcon::Normal).toImage(),
                          icon.pixmap(size, 1.0, QIcon::Disabled).toImage(), face);
}

double ButtonLookDifference(const QImage& enabled, const QImage& disabled)
{
    const QImage on = enabled.convertToFormat(QImage::Format_ARGB32);
    const QColor face = on.pixelColor(2, 2);
    QImage inked(on.size(), QImage::Format_ARGB32);
    for (int y = 0; y < on.height(); ++y) {
        for (int x = 0; x < on.width(); ++x) {
            const QColor c = on.pixelColor(x, y);
            const int fromFace = std::max(
                {std::abs(c.red() - face.red()), std::abs(c.green() - face.green()), std::abs(c.blue() - face.blue())});
            inked.setPixelColor(x, y, fromFace >= 64 ? c : QColor(Qt::transparent));
        }
    }
    return LookDifference(inked, disabled, face);
}

double ActionButtonLookDifference(QToolBar* bar, QAction* action)
{
    QWidget* button = bar->widgetForAction(action);
    if (button == nullptr) {
        return 0;
    }
    const bool wasEnabled = action->isEnabled();
    action->setEnabled(true);
    const QImage enabled = button->grab().toImage();
    action->setEnabled(false);
    const QImage disabled = button->grab().toImage();
    action->setEnabled(wasEnabled);
    return ButtonLookDifference(enabled, disabled);
}

ScopedIconTheme::ScopedIconTheme(const QString& name) : m_paths(QIcon::themeSearchPaths()), m_theme(QIcon::themeName())
{
    QIcon::setThemeSearchPaths(QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                         QStandardPaths::LocateDirectory));
    QIcon::setThemeName(name.isEmpty() ? QStringLiteral("no-such-theme") : name);
}

ScopedIconTheme::~ScopedIconTheme()
{
    QIcon::setThemeSearchPaths(m_paths);
    QIcon::setThemeName(m_theme);
}

}  // namespace testsupport
