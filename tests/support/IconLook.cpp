/*
 * Turns the look of icons into numbers and swaps Qt's icon theme for a while. One measure is the
 * mean colour difference over the inked pixels, to which the icon and button comparisons all come
 * down in LookDifference(); the other is a count of visibly changed pixels. The functions that
 * take an action grab its real tool button in two states and then put the action back. The theme
 * classes save QIcon's process-wide settings and restore them when destroyed, so nested ones must
 * end in reverse order.
 */
#include "tests/support/IconLook.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace testsupport {

namespace {

// Laid on an opaque colour, translucent pixels compare as they are seen: black at half opacity on
// a grey of 200 becomes a grey of about 100.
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

// The result runs from 0 to 255 and is not symmetric: `first` decides which pixels count, so ink
// found in `second` alone goes unnoticed. Where the sizes differ, the common top left part is
// compared.
double LookDifference(const QImage& first, const QImage& second, const QColor& face)
{
    const QImage a = OnFace(first.convertToFormat(QImage::Format_ARGB32), face);
    const QImage b = OnFace(second.convertToFormat(QImage::Format_ARGB32), face);
    const QImage cover = first.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            // Pixels less than about a quarter opaque are left out, so that empty background and
            // faint edges do not pull the mean down.
            if (qAlpha(cover.pixel(x, y)) < 64) {
                continue;
            }
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // The largest channel difference counts: (200, 40, 40) against (120, 120, 120) adds
            // 80. With one more pixel that adds 20, the mean is 50.
            sum +=
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            ++count;
        }
    }
    // Without an inked pixel the answer is 0, the same as for two equal looks.
    return count == 0 ? 0.0 : sum / count;
}

double EnabledDisabledDifference(const QIcon& icon, const QColor& face, QSize size)
{
    return LookDifference(icon.pixmap(size, 1.0, QIcon::Normal).toImage(),
                          icon.pixmap(size, 1.0, QIcon::Disabled).toImage(), face);
}

// A grabbed button has its face painted in, so transparency cannot tell the picture from it. The
// pixel at (2, 2) is taken as the face, and pixels close to it are made transparent, which makes
// LookDifference() skip them. The image must therefore reach beyond that pixel, and the face must
// show there.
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
            // On a face of grey 240, a grey of 200 is only 40 away and drops out, while a grey of
            // 100 is 140 away and is kept as ink.
            inked.setPixelColor(x, y, fromFace >= 64 ? c : QColor(Qt::transparent));
        }
    }
    return LookDifference(inked, disabled, face);
}

double ActionButtonLookDifference(QToolBar* bar, QAction* action)
{
    QWidget* button = bar->widgetForAction(action);
    // 0 also stands for an action that has no widget on this bar, so it does not by itself prove
    // that the looks are equal.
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

int PicturePixels(const QImage& painted, const QImage& blank)
{
    const QImage a = painted.convertToFormat(QImage::Format_ARGB32);
    if (a.size() != blank.size()) {
        // Images of different sizes cannot be matched pixel by pixel, so the whole painted image
        // counts as changed.
        return a.width() * a.height();
    }
    const QImage b = blank.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int step = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            count += step >= kVisibleStep ? 1 : 0;
        }
    }
    return count;
}

int ActionPicturePixels(QToolBar* bar, QAction* action, bool enabled)
{
    QWidget* button = bar->widgetForAction(action);
    const QIcon icon = action->icon();
    if (button == nullptr || icon.isNull()) {
        return 0;
    }
    const bool wasEnabled = action->isEnabled();
    action->setEnabled(enabled);
    const QImage painted = button->grab().toImage();
    // A transparent picture of the bar's icon size, rather than no icon, keeps the button laid out
    // as before, so that the two grabs differ by the picture alone.
    QPixmap nothing(bar->iconSize());
    nothing.fill(Qt::transparent);
    action->setIcon(QIcon(nothing));
    const QImage blank = button->grab().toImage();
    action->setIcon(icon);
    action->setEnabled(wasEnabled);
    return PicturePixels(painted, blank);
}

ScopedIconTheme::ScopedIconTheme(const QString& name) : m_paths(QIcon::themeSearchPaths()), m_theme(QIcon::themeName())
{
    QIcon::setThemeSearchPaths(QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                         QStandardPaths::LocateDirectory));
    // An empty name given to Qt would bring the system's theme back, so a made-up name stands in
    // for having no theme.
    QIcon::setThemeName(name.isEmpty() ? QStringLiteral("no-such-theme") : name);
}

ScopedIconTheme::~ScopedIconTheme()
{
    QIcon::setThemeSearchPaths(m_paths);
    QIcon::setThemeName(m_theme);
}

// Writes a small icon theme into m_data and makes it Qt's current one. For size "16" the index
// lists "16x16/actions" under Directories and describes it in a section of that name; a folder
// needs both to be searched.
HostileIconTheme::HostileIconTheme(Kind kind, const QStringList& names)
    : m_paths(QIcon::themeSearchPaths()), m_fallbackPaths(QIcon::fallbackSearchPaths()), m_theme(QIcon::themeName())
{
    const std::string theme = kind == Kind::BrokenPictures ? "broken-pictures" : "lacks-the-names";
    const char* const sizes[] = {"16", "22", "24", "32", "48", "64"};
    std::string index = "[Icon Theme]\nName=" + theme + "\nDirectories=";
    std::string sections;
    for (const char* size : sizes) {
        const std::string folder = std::string(size) + "x" + size + "/actions";
        index += folder + ",";
        sections += "\n[" + folder + "]\nSize=" + size + "\nContext=Actions\nType=Fixed\n";
    }
    const std::string root = "icons/" + theme + "/";
    m_data.WriteFile(root + "index.theme", index + "\n" + sections);
    for (const char* size : sizes) {
        const std::string folder = root + size + "x" + size + "/actions/";
        if (kind == Kind::BrokenPictures) {
            for (const QString& name : names) {
                // With no bytes in it, the file is found under the name asked for, but no picture
                // can be read from it.
                m_data.WriteFile(folder + name.toStdString() + ".png", "");
            }
        } else {
            const int side = std::atoi(size);
            QImage good(side, side, QImage::Format_ARGB32);
            good.fill(Qt::darkGreen);
            // QImage::save does not create folders, so this one must exist first. The picture is a
            // good one under a name of its own, which leaves a working theme without the names
            // asked for.
            m_data.MakeFolder(folder);
            good.save(QString::fromStdString(m_data.PathOf(folder + "applications-other.png")));
        }
    }
    QIcon::setThemeSearchPaths({QString::fromStdString(m_data.PathOf("icons"))});
    // Qt also looks in the fallback paths for names a theme lacks, so they are emptied for the
    // test.
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeName(QString::fromStdString(theme));
}

HostileIconTheme::~HostileIconTheme()
{
    QIcon::setThemeSearchPaths(m_paths);
    QIcon::setFallbackSearchPaths(m_fallbackPaths);
    QIcon::setThemeName(m_theme);
}

const char* HostileIconTheme::KindName(Kind kind)
{
    return kind == Kind::BrokenPictures ? "a theme of broken pictures" : "a theme that lacks the names";
}

}  // namespace testsupport
