/*
 * Makes one icon out of two images and picks between them each time it is drawn, by the mode asked
 * for. The factory function turns away a null normal image and replaces a null selected one, then
 * wraps both in an icon engine. Drawing and size requests pass through the same two helpers: one
 * picks the image, the other the mode it is drawn in.
 */
#include "platform/ui/TreeViewIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <utility>

namespace platform::ui {

namespace {

// Hands each drawing request to the image for the mode: the selected image in Selected
// mode, the normal one otherwise.
class NodeIconEngine final : public QIconEngine {
public:
    NodeIconEngine(QIcon normal, QIcon selected) : normal_(std::move(normal)), selected_(std::move(selected)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        ImageFor(mode).paint(painter, rect, Qt::AlignCenter, DrawMode(mode), state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return ImageFor(mode).actualSize(size, DrawMode(mode), state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return ImageFor(mode).pixmap(size, DrawMode(mode), state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return ImageFor(mode).pixmap(size, scale, DrawMode(mode), state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return ImageFor(mode).availableSizes(DrawMode(mode), state);
    }

    bool isNull() override { return normal_.isNull(); }
    QString key() const override { return QStringLiteral("TreeViewNodeIcon"); }
    QIconEngine* clone() const override { return new NodeIconEngine(normal_, selected_); }

private:
    const QIcon& ImageFor(QIcon::Mode mode) const { return mode == QIcon::Selected ? selected_ : normal_; }
    // The selected image is asked for in Normal mode, since QIcon would otherwise add its own
    // highlight to it. Other modes, such as Disabled, pass through unchanged.
    static QIcon::Mode DrawMode(QIcon::Mode mode) { return mode == QIcon::Selected ? QIcon::Normal : mode; }

    QIcon normal_;
    QIcon selected_;
};

}  // namespace

QIcon TreeViewNodeIcon(const QIcon& normal, const QIcon& selected)
{
    if (normal.isNull()) {
        return QIcon();
    }
    // The QIcon owns the engine from here. Both images are non-null by now, so the engine can test
    // `normal_` alone in isNull.
    return QIcon(new NodeIconEngine(normal, selected.isNull() ? normal : selected));
}

}  // namespace platform::ui
