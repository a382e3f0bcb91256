/*
 * Draws toolbar pictures as vector shapes and pairs each with the name a desktop icon theme may
 * know it by. One table, built on first use, maps a command's object name to that theme name and a
 * paint function. Both public functions look a command up there: one returns just the theme name,
 * the other hands the whole entry to the platform's icon engine. The small shape helpers are
 * shared by several entries, and each sets the pen and brush it needs on the painter it is given.
 */
#include "ircodes/ui/ToolBarIcons.h"

#include "platform/app/IconTheme.h"

#include <QPainter>
#include <QPainterPath>

#include <map>

namespace ircodes::ui {

namespace {

using platform::app::ToolPicture;

// Accent colours are fixed, while outlines take the ink passed to the paint function. A sign or
// beam drawn without ink therefore looks the same whatever ink is passed.
const QColor kRed(200, 40, 40);
const QColor kBlue(40, 100, 190);
const QColor kGreen(30, 140, 60);

// A solid arrow in colour, outlined in ink.
void Arrow(QPainter& p, const QColor& ink, bool up)
{
    // One outline serves both directions by mirroring it about y = 12, where head and shaft meet.
    // y grows downwards, so up puts the tip at 3 and the tail at 21, and down swaps the two.
    QPainterPath path;
    const qreal tip = up ? 3 : 21;
    const qreal base = 12;
    path.moveTo(12, tip);
    path.lineTo(3.5, base);
    path.lineTo(8.5, base);
    path.lineTo(8.5, up ? 21 : 3);
    path.lineTo(15.5, up ? 21 : 3);
    path.lineTo(15.5, base);
    path.lineTo(20.5, base);
    path.closeSubpath();
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kBlue);
    p.drawPath(path);
}

void Page(QPainter& p, const QColor& ink)
{
    // The pen and brush stay set on the painter afterwards, so a caller that draws on the page
    // must choose its own first. The page is filled white, so it has to be drawn before whatever
    // lies on it.
    p.setPen(QPen(ink, 1.5));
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

// A bold plus or minus sign in colour.
void Sign(QPainter& p, const QColor& colour, bool plus, const QRectF& box)
{
    // The ink pen of a page drawn earlier would otherwise outline the bars.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF centre = box.center();
    // Only the box's centre and width count; its height matters just through the centre. A box 16
    // wide gives half = 8 and a bar about 4.6 thick.
    const qreal half = box.width() / 2;
    const qreal bar = box.width() / 3.5;
    p.drawRoundedRect(QRectF(centre.x() - half, centre.y() - bar / 2, 2 * half, bar), 1, 1);
    // The upright bar crosses the level one at the same centre and in the same colour, so the two
    // merge into a plus without a visible seam.
    if (plus) {
        p.drawRoundedRect(QRectF(centre.x() - bar / 2, centre.y() - half, bar, 2 * half), 1, 1);
    }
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
        // Radii are 7, 11 and, for a long burst, 15, centred on the dot at (7, 12). The outermost
        // wave thus reaches x = 22, and a fourth would run to 26, past the extent of the other
        // pictures.
        const qreal r = 7 + i * 4;
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -45 and spanning 90 opens each wave evenly to the right.
        p.drawArc(QRectF(7 - r, 12 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
    if (longBurst) {
        p.drawLine(QPointF(4, 20), QPointF(20, 20));
    }
}

const std::map<QString, ToolPicture>& Pictures()
{
    // Built once, at the first call, and constant afterwards, so the iterators the lookups take
    // from it stay valid. Keys are compared exactly, case included: "mMoveUP" is found, "mMoveUp"
    // is not. A null theme name marks a command that is always drawn.
    static const std::map<QString, ToolPicture> pictures = {
        {QStringLiteral("mNew"),
         {"document-new",
          [](QPainter& p, const QColor& ink) {
              Page(p, ink);
              // The sign's box is centred on (12, 15), below the page's slanted corner. It must
              // follow the page, whose white fill would cover it.
              Sign(p, kGreen, true, QRectF(7, 10, 10, 10));
          }}},
        {QStringLiteral("mOpen"),
         {"document-open",
          [](QPainter& p, const QColor& ink) {
              p.setPen(QPen(ink, 1.5));
              p.setBrush(QColor(240, 200, 90));
              p.drawRect(QRectF(3, 7, 18, 13));
              // The tab spans y 5 to 8 and so overlaps the body, which starts at 7; the two read
              // as one folder.
              p.drawRect(QRectF(3, 5, 8, 3));
          }}},
        {QStringLiteral("mSave"),
         {"document-save",
          [](QPainter& p, const QColor& ink) {
              p.setPen(QPen(ink, 1.5));
              p.setBrush(QColor(90, 120, 190));
              p.drawRect(QRectF(4, 4, 16, 16));
              p.setBrush(Qt::white);
              p.drawRect(QRectF(8, 4, 8, 6));
          }}},
        {QStringLiteral("mHeader"),
         {"document-properties",
          [](QPainter& p, const QColor& ink) {
              Page(p, ink);
              p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap));
              // Gives three lines of text, at y = 9, 13 and 17, all between the page's slanted
              // corner at 8 and its lower edge at 21.
              for (int y = 9; y <= 17; y += 4) {
                  p.drawLine(QPointF(8, y), QPointF(16, y));
              }
          }}},
        {QStringLiteral("mAddFunc"),
         {"list-add", [](QPainter& p, const QColor&) { Sign(p, kGreen, true, QRectF(4, 4, 16, 16)); }}},
        {QStringLiteral("mDelFunc"),
         {"list-remove", [](QPainter& p, const QColor&) { Sign(p, kRed, false, QRectF(4, 4, 16, 16)); }}},
        {QStringLiteral("mDetail"),
         {"document-edit",
          [](QPainter& p, const QColor& ink) {
              Page(p, ink);
              p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
              p.drawLine(QPointF(9, 18), QPointF(17, 10));
          }}},
        // Drawn, not the themes' "go-up" and "go-down": those are pale outlines whose disabled
        // look hardly differs from them.
        {QStringLiteral("mMoveUP"), {nullptr, [](QPainter& p, const QColor& ink) { Arrow(p, ink, true); }}},
        {QStringLiteral("mMoveDN"), {nullptr, [](QPainter& p, const QColor& ink) { Arrow(p, ink, false); }}},
        // Learning records a remote control's code.
        {QStringLiteral("mLearn"), {"media-record", [](QPainter& p, const QColor&) { Beam(p, false); }}},
        {QStringLiteral("mLongIRLearn"), {nullptr, [](QPainter& p, const QColor&) { Beam(p, true); }}},
        {QStringLiteral("mPlay"),
         {"media-playback-start",
          [](QPainter& p, const QColor& ink) {
              QPainterPath path;
              path.moveTo(7, 4);
              path.lineTo(19, 12);
              path.lineTo(7, 20);
              path.closeSubpath();
              p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
              p.setBrush(kGreen);
              p.drawPath(path);
          }}},
        // The serial port: a nine-pin plug.
        {QStringLiteral("mOpenCom"),
         {nullptr,
          [](QPainter& p, const QColor& ink) {
              p.setPen(QPen(ink, 1.5));
              p.setBrush(QColor(200, 200, 210));
              QPainterPath shell;
              shell.moveTo(2, 7);
              shell.lineTo(22, 7);
              shell.lineTo(19, 17);
              shell.lineTo(5, 17);
              shell.closeSubpath();
              p.drawPath(shell);
              p.setPen(Qt::NoPen);
              p.setBrush(QColor(50, 60, 80));
              // Five pins at x = 6 to 18 in steps of 3. The lower row has four, shifted by half a
              // step to 7.5 to 16.5, so they sit between the upper ones as the shell narrows.
              for (int i = 0; i < 5; ++i) {
                  p.drawEllipse(QPointF(6 + i * 3, 10.5), 1, 1);
              }
              for (int i = 0; i < 4; ++i) {
                  p.drawEllipse(QPointF(7.5 + i * 3, 13.5), 1, 1);
              }
          }}},
        {QStringLiteral("mAbout"),
         {"help-about",
          [](QPainter& p, const QColor& ink) {
              p.setPen(QPen(ink, 1.5));
              p.setBrush(QColor(90, 120, 190));
              p.drawEllipse(QRectF(3, 3, 18, 18));
              p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
              p.drawLine(QPointF(12, 11), QPointF(12, 17));
              // A point takes the size and cap of the pen, so this is a round dot 2.5 across,
              // which makes an "i" with the stroke below it.
              p.drawPoint(QPointF(12, 7.5));
          }}},
    };
    return pictures;
}

}  // namespace

QString ToolBarThemeName(const QString& command)
{
    // An unknown command and one without a theme name both give an empty string, so the result
    // can't tell them apart. find() is used because the table is constant and a lookup must not
    // add entries.
    const auto found = Pictures().find(command);
    return found != Pictures().end() && found->second.themeName != nullptr
               ? QString::fromLatin1(found->second.themeName)
               : QString();
}

QIcon ToolBarIcon(const QString& command)
{
    const auto found = Pictures().find(command);
    if (found == Pictures().end()) {
        // A command missing from the table gets a plain square in ink, 12 units wide, so its
        // button still shows something.
        return platform::app::DrawnIcon([](QPainter& p, const QColor& ink) { p.fillRect(QRectF(6, 6, 12, 12), ink); });
    }
    return platform::app::ToolIcon(found->second);
}

}  // namespace ircodes::ui
