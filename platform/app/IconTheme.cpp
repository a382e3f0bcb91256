#include "platform/app/IconTheme.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <utility>

namespace platform::app {

namespace {

// How much of a picture's opacity its disabled look keeps.
constexpr int kDisabledOpacityPercent = 25;

// Whether a picture shows anything: a theme's file that cannot be read (empty, cut short, not
// a picture) gives a null or a fully transparent one.
bool Paints(const QPixmap& picture)
{
    if (picture.isNull()) {
        return false;
    }
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Draws a command's picture (the theme's or its own) at the size and density asked for, and
// its disabled look from it.
class ToolIconEngine : public QIconEngine {
public:
    ToolIconEngine(IconDrawing draw, QIcon themed, QString name)
        : m_draw(std::move(draw)), m_themed(std::move(themed)), m_name(std::move(name))
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // In device pixels, so that a high-density screen gets a sharp picture.
        const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

    // `size` is in device pixels: QIcon asks for the size times the screen's density.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size.isEmpty()) {
            return QPixmap();
        }
        QPixmap picture = m_themed.isNull() ? Drawn(size) : Themed(size, state);
        if (!m_themed.isNull() && !Paints(picture)) {
            // The theme picks its file by size: the one for this size may be broken while
            // another one drew.
            picture = Drawn(size);
        }
        if (mode == QIcon::Disabled) {
            return QPixmap::fromImage(DisabledLook(picture.toImage()));
        }
        return picture;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return pixmap(size, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QString iconName() override { return m_name; }

    QIconEngine* clone() const override { return new ToolIconEngine(m_draw, m_themed, m_name); }

private:
    QPixmap Drawn(const QSize& size) const
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        if (!m_draw) {
            return picture;
        }
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size.width() / 24.0, size.height() / 24.0);
        m_draw(painter, QGuiApplication::palette().color(QPalette::Active, QPalette::ButtonText));
        painter.end();
        return picture;
    }

    // The theme's picture filling the size (a theme may have only smaller ones).
    QPixmap Themed(const QSize& size, QIcon::State state) const
    {
        const QPixmap found = m_themed.pixmap(size, 1.0, QIcon::Normal, state);
        if (found.isNull() || found.size() == size) {
            return found;
        }
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize fitted = found.size().scaled(size, Qt::KeepAspectRatio);
        painter.drawPixmap(
            QRect(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted), found);
        painter.end();
        return picture;
    }

    IconDrawing m_draw;
    QIcon m_themed;  // null: drawn
    QString m_name;
};

}  // namespace

QImage DisabledLook(const QImage& picture)
{
    QImage look = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < look.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(look.scanLine(y));
        for (int x = 0; x < look.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * kDisabledOpacityPercent / 100);
        }
    }
    return look;
}

QIcon DrawnIcon(IconDrawing draw)
{
    return QIcon(new ToolIconEngine(std::move(draw), QIcon(), QString()));
}

QIcon ToolIcon(const ToolPicture& picture)
{
    if (picture.themeName != nullptr) {
        // Looked up in the theme the desktop chose, as it is.
        const QString name = QString::fromLatin1(picture.themeName);
        if (QIcon::hasThemeIcon(name)) {
            // Only a picture that really shows at the toolbars' size: a theme may have the name
            // with a file that cannot be read.
            const QIcon themed = QIcon::fromTheme(name);
            if (Paints(themed.pixmap(QSize(kToolBarIconSize, kToolBarIconSize), 1.0))) {
                return QIcon(new ToolIconEngine(picture.draw, themed, name));
            }
        }
    }
    return DrawnIcon(picture.draw);
}

}  // namespace platform::app
