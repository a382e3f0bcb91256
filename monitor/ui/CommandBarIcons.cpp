#include "monitor/ui/CommandBarIcons.h"

#include "platform/app/IconTheme.h"

#include "monitor/ui/LinkState.h"

#include <QPainter>
#include <QPainterPath>

#include <map>

namespace monitor::ui {

namespace {

using platform::app::ToolPicture;

const QColor kGreen(0, 120, 0);
const QColor kRed(190, 0, 0);
const QColor kBlue(0, 70, 160);
const QColor kBrown(150, 60, 0);

// An arrow pointing down into the lower part of the picture: a transfer to the controller.
void DownArrow(QPainter& p, const QColor& colour)
{
    QPainterPath path;
    path.moveTo(12, 22);
    path.lineTo(6, 15);
    path.lineTo(10, 15);
    path.lineTo(10, 9);
    path.lineTo(14, 9);
    path.lineTo(14, 15);
    path.lineTo(18, 15);
    path.closeSubpath();
    p.fillPath(path, colour);
}

// The controller's system: a chip.
void Chip(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(6, 2, 12, 7));
    for (int i = 0; i < 4; ++i) {
        p.drawLine(QPointF(7.5 + i * 3, 1), QPointF(7.5 + i * 3, 2));
        p.drawLine(QPointF(7.5 + i * 3, 9), QPointF(7.5 + i * 3, 10));
    }
}

// A user's program: a page.
void Page(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 1.5, 10, 8));
    p.drawLine(QPointF(9, 4), QPointF(15, 4));
    p.drawLine(QPointF(9, 6.5), QPointF(15, 6.5));
}

// The fast variant: a lightning bolt in the corner (the data go at 115200 baud).
void Bolt(QPainter& p)
{
    QPainterPath path;
    path.moveTo(21, 10);
    path.lineTo(17, 16);
    path.lineTo(20, 16);
    path.lineTo(18, 22);
    path.lineTo(23, 14);
    path.lineTo(20, 14);
    path.closeSubpath();
    p.fillPath(path, QColor(230, 170, 0));
}

const std::map<int, ToolPicture>& Pictures()
{
    static const std::map<int, ToolPicture> pictures = {
        // Connect: two plugs meeting.
        {kIdConnect,
         {nullptr,
          [](QPainter& p, const QColor&) {
              p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::RoundCap));
              p.drawLine(QPointF(2, 12), QPointF(7, 12));
              p.drawLine(QPointF(17, 12), QPointF(22, 12));
              p.setBrush(kGreen);
              p.drawRect(QRectF(7, 8, 4, 8));
              p.drawRect(QRectF(13, 8, 4, 8));
              p.drawLine(QPointF(11, 10), QPointF(13, 10));
              p.drawLine(QPointF(11, 14), QPointF(13, 14));
          }}},
        {kIdSysDownload,
         {nullptr,
          [](QPainter& p, const QColor& ink) {
              Chip(p, ink);
              DownArrow(p, kBlue);
          }}},
        {kIdSysDownloadFast,
         {nullptr,
          [](QPainter& p, const QColor& ink) {
              Chip(p, ink);
              DownArrow(p, kBlue);
              Bolt(p);
          }}},
        // The user program's buttons are a pair, both drawn (the themes' "document-send" is a
        // pale outline whose disabled look hardly differs from it).
        {kIdUserDownload,
         {nullptr,
          [](QPainter& p, const QColor& ink) {
              Page(p, ink);
              DownArrow(p, kBrown);
          }}},
        {kIdUserDownloadFast,
         {nullptr,
          [](QPainter& p, const QColor& ink) {
              Page(p, ink);
              DownArrow(p, kBrown);
              Bolt(p);
          }}},
        {kIdStop,
         {"process-stop",
          [](QPainter& p, const QColor&) {
              p.setPen(Qt::NoPen);
              p.setBrush(kRed);
              p.drawRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
          }}},
        // Command 3: a key cap marked 3.
        {kIdCommand3,
         {nullptr,
          [](QPainter& p, const QColor&) {
              p.setPen(QPen(QColor(90, 0, 120), 1.5));
              p.setBrush(QColor(235, 225, 245));
              p.drawRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
              QFont font = p.font();
              font.setPixelSize(13);
              font.setBold(true);
              p.setFont(font);
              p.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, QStringLiteral("3"));
          }}},
        // The touch panel's base file: a panel with a finger's touch point and the arrow in.
        {kIdTouchDownload,
         {nullptr,
          [](QPainter& p, const QColor& ink) {
              p.setPen(QPen(ink, 1.2));
              p.setBrush(QColor(200, 235, 235));
              p.drawRect(QRectF(5, 1.5, 14, 9));
              p.setPen(Qt::NoPen);
              p.setBrush(QColor(0, 110, 110));
              p.drawEllipse(QPointF(12, 6), 2, 2);
              DownArrow(p, QColor(0, 110, 110));
          }}},
    };
    return pictures;
}

}  // namespace

QString CommandBarThemeName(int controlId)
{
    const auto found = Pictures().find(controlId);
    return found != Pictures().end() && found->second.themeName != nullptr
               ? QString::fromLatin1(found->second.themeName)
               : QString();
}

QIcon CommandBarIcon(int controlId)
{
    const auto found = Pictures().find(controlId);
    if (found == Pictures().end()) {
        return platform::app::DrawnIcon([](QPainter& p, const QColor& ink) { p.fillRect(QRectF(6, 6, 12, 12), ink); });
    }
    return platform::app::ToolIcon(found->second);
}

QPixmap CommandBarStrip(int controlId, qreal ratio)
{
    const QIcon icon = CommandBarIcon(controlId);
    // The button combines the strip with its face (AND): white leaves the face as it is. Drawn
    // in device pixels for the screen's density.
    QPixmap strip(QSize(56, 28) * ratio);
    strip.setDevicePixelRatio(ratio);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    painter.drawPixmap(2, 2, icon.pixmap(QSize(24, 24), ratio, QIcon::Normal));
    painter.drawPixmap(30, 2, icon.pixmap(QSize(24, 24), ratio, QIcon::Disabled));
    return strip;
}

}  // namespace monitor::ui
