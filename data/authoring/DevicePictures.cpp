// The routing view's marker: a yellow arrow pointing at the row the view was opened from.

#include "data/authoring/DevicePictures.h"

#include "data/authoring/DataFiles.h"

#include <QColor>
#include <QPainter>
#include <QPoint>

namespace qdata {

QImage RoutingOriginMarker()
{
    constexpr int kSize = 48;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(kTransparentRgb));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(240, 200, 40));
    const QPoint arrow[] = {QPoint(6, 17),  QPoint(24, 17), QPoint(24, 7), QPoint(42, 24),
                            QPoint(24, 41), QPoint(24, 31), QPoint(6, 31)};
    painter.drawPolygon(arrow, 7);
    return image;
}

}  // namespace qdata
