#include "ircodes/ui/ToolBarIcons.h"

#include "platform/app/IconTheme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <map>

namespace ircodes::ui {

namespace {

using Drawing = std::function<void(QPainter&)>;

struct ToolPicture {
    const char* themeName;  // nullptr: no freedesktop name
    Drawing draw;           // on a 24 x 24 canvas
};

const QColor kInk(50, 60, 80);
const QColor kRed(200, 40, 40);

void Arrow(QPainter& p, bool up)
{
    QPainterPath path;
    const qreal tip = up ? 4 : 20;
    const qreal base = up ? 12 : 12;
    path.moveTo(12, tip);
    path.lineTo(4, base);
    path.lineTo(9, base);
    path.lineTo(9, up ? 20 : 4);
    path.lineTo(15, up ? 20 : 4);
    path.lineTo(15, base);
    path.lineTo(20, base);
    path.closeSubpath();
    p.fillPath(path, kInk);
}

void Page(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::white);
    QPainterPath path;
    path.moveTo(5, 3);
    path.lineTo(14, 3);
    path.lineTo(19, 8);
    path.lineTo(19, 21);
    path.lineTo(5, 21);
    path.closeSubpath();
    p.drawPath(path);
}

// A remote control's infrared beam; `long` draws a long burst.
void Beam(QPainter& p, bool longBurst)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(7, 12), 4, 4);
    p.setPen(QPen(kRed, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const int waves = longBurst ? 3 : 2;
    for (int i = 0; i < waves; ++i) {
        const qreal r = 7 + i * 4;
        p.drawArc(QRectF(7 - r, 12 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
    if (longBurst) {
        p.drawLine(QPointF(4, 20), QPointF(20, 20));
    }
}

const std::map<QString, ToolPicture>& Pictures()
{
    static const std::map<QString, ToolPicture> pictures = {
        {QStringLiteral("mNew"),
         {"document-new",
          [](QPainter& p) {
              Page(p);
              p.setPen(QPen(kRed, 2));
              p.drawLine(QPointF(12, 10), QPointF(12, 18));
              p.drawLine(QPointF(8, 14), QPointF(16, 14));
          }}},
        {QStringLiteral("mOpen"),
         {"document-open",
          [](QPainter& p) {
              p.setPen(QPen(kInk, 1.5));
              p.setBrush(QColor(240, 200, 90));
              p.drawRect(QRectF(3, 7, 18, 13));
              p.drawRect(QRectF(3, 5, 8, 3));
          }}},
        {QStringLiteral("mSave"),
         {"document-save",
          [](QPainter& p) {
              p.setPen(QPen(kInk, 1.5));
              p.setBrush(QColor(90, 120, 190));
              p.drawRect(QRectF(4, 4, 16, 16));
              p.setBrush(Qt::white);
              p.drawRect(QRectF(8, 4, 8, 6));
          }}},
        {QStringLiteral("mHeader"),
         {"document-properties",
          [](QPainter& p) {
              Page(p);
              p.setPen(QPen(kInk, 1.5));
              for (int y = 9; y <= 17; y += 4) {
                  p.drawLine(QPointF(8, y), QPointF(16, y));
              }
          }}},
        {QStringLiteral("mAddFunc"),
         {"list-add",
          [](QPainter& p) {
              p.setPen(QPen(kInk, 3));
              p.drawLine(QPointF(12, 5), QPointF(12, 19));
              p.drawLine(QPointF(5, 12), QPointF(19, 12));
          }}},
        {QStringLiteral("mDelFunc"),
         {"list-remove",
          [](QPainter& p) {
              p.setPen(QPen(kInk, 3));
              p.drawLine(QPointF(5, 12), QPointF(19, 12));
          }}},
        {QStringLiteral("mDetail"),
         {"document-edit",
          [](QPainter& p) {
              Page(p);
              p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
              p.drawLine(QPointF(9, 18), QPointF(17, 10));
          }}},
        {QStringLiteral("mMoveUP"), {"go-up", [](QPainter& p) { Arrow(p, true); }}},
        {QStringLiteral("mMoveDN"), {"go-down", [](QPainter& p) { Arrow(p, false); }}},
        // Learning records a remote control's code.
        {QStringLiteral("mLearn"), {"media-record", [](QPainter& p) { Beam(p, false); }}},
        {QStringLiteral("mLongIRLearn"), {nullptr, [](QPainter& p) { Beam(p, true); }}},
        {QStringLiteral("mPlay"),
         {"media-playback-start",
          [](QPainter& p) {
              QPainterPath path;
              path.moveTo(7, 4);
              path.lineTo(19, 12);
              path.lineTo(7, 20);
              path.closeSubpath();
              p.fillPath(path, kInk);
          }}},
        // The serial port: a nine-pin plug.
        {QStringLiteral("mOpenCom"),
         {nullptr,
          [](QPainter& p) {
              p.setPen(QPen(kInk, 1.5));
              p.setBrush(QColor(200, 200, 210));
              QPainterPath shell;
              shell.moveTo(2, 7);
              shell.lineTo(22, 7);
              shell.lineTo(19, 17);
              shell.lineTo(5, 17);
              shell.closeSubpath();
              p.drawPath(shell);
              p.setPen(Qt::NoPen);
              p.setBrush(kInk);
              for (int i = 0; i < 5; ++i) {
                  p.drawEllipse(QPointF(6 + i * 3, 10.5), 1, 1);
              }
              for (int i = 0; i < 4; ++i) {
                  p.drawEllipse(QPointF(7.5 + i * 3, 13.5), 1, 1);
              }
          }}},
        {QStringLiteral("mAbout"),
         {"help-about",
          [](QPainter& p) {
              p.setPen(QPen(kInk, 1.5));
              p.setBrush(QColor(90, 120, 190));
              p.drawEllipse(QRectF(3, 3, 18, 18));
              p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
              p.drawLine(QPointF(12, 11), QPointF(12, 17));
              p.drawPoint(QPointF(12, 7.5));
          }}},
    };
    return pictures;
}

}  // namespace

QString ToolBarThemeName(const QString& command)
{
    const auto found = Pictures().find(command);
    return found != Pictures().end() && found->second.themeName != nullptr
               ? QString::fromLatin1(found->second.themeName)
               : QString();
}

QIcon ToolBarIcon(const QString& command)
{
    const auto found = Pictures().find(command);
    if (found == Pictures().end()) {
        return platform::app::DrawnIcon([](QPainter& p) { p.fillRect(QRectF(6, 6, 12, 12), kInk); });
    }
    if (found->second.themeName != nullptr) {
        platform::app::FindStandardIcons();
        const QString name = QString::fromLatin1(found->second.themeName);
        if (QIcon::hasThemeIcon(name)) {
            return QIcon::fromTheme(name);
        }
    }
    return platform::app::DrawnIcon(found->second.draw);
}

}  // namespace ircodes::ui
