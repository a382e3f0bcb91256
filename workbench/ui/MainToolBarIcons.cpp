/*
 * Finds a tool-bar command in a fixed table and turns its row into an icon or a theme name. Each
 * row joins a command name to a theme name, which may be null, and a function that paints the
 * picture. Those functions build on a few shared shape helpers and keep to a grid of roughly 24 by
 * 24 units. Helpers leave their pen and brush set on the painter, and later shapes cover earlier
 * ones, so the order of calls inside a drawing matters.
 */
#include "workbench/ui/MainToolBarIcons.h"

#include "platform/app/IconTheme.h"

#include <QPainter>
#include <QPainterPath>

#include <cstring>

namespace {

using platform::app::ToolPicture;

// The drawings read these colours when they run, so changing one recolours each picture and helper
// that uses it.
const QColor kRed(200, 40, 40);
const QColor kBlue(40, 100, 190);
const QColor kGreen(30, 140, 60);
const QColor kYellow(240, 200, 90);
const QColor kSteel(90, 120, 190);
const QColor kGrey(200, 200, 210);

// Round caps and joins keep thick strokes from sticking out at the corners of such small shapes.
QPen Outline(const QColor& ink, qreal width = 1.5)
{
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner.
void Page(QPainter& p, const QColor& ink, const QRectF& box)
{
    p.setPen(Outline(ink));
    p.setBrush(Qt::white);
    // The cut corner is a third of the width. For the 14 wide page at (5, 3) the fold is about
    // 4.67, so the top edge stops near x 14.33 and the right edge starts near y 7.67.
    const qreal fold = box.width() / 3;
    QPainterPath path;
    path.moveTo(box.left(), box.top());
    path.lineTo(box.right() - fold, box.top());
    path.lineTo(box.right(), box.top() + fold);
    path.lineTo(box.right(), box.bottom());
    path.lineTo(box.left(), box.bottom());
    path.closeSubpath();
    p.drawPath(path);
}

// Lines of text on a sheet, in colour.
void Lines(QPainter& p, const QColor& colour, qreal left, qreal right, qreal top, int count)
{
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        // Lines lie 3.5 units apart: a top of 14 and a count of 3 give 14, 17.5 and 21. The caller
        // has to choose values that stay on the sheet.
        p.drawLine(QPointF(left, top + i * 3.5), QPointF(right, top + i * 3.5));
    }
}

// A solid arrow pointing right or down, with its tip at `tip`.
void Arrow(QPainter& p, const QColor& ink, const QColor& fill, const QPointF& tip, bool down)
{
    QPainterPath path;
    // Offsets from the tip, walking round the outline of a right-pointing arrow that is 10 long
    // and 10 across the head. A tip at (22, 12) covers x 12 to 22 and y 7 to 17.
    const QPointF points[] = {{0, 0}, {-5, -5}, {-5, -2}, {-10, -2}, {-10, 2}, {-5, 2}, {-5, 5}};
    for (const QPointF& point : points) {
        // Swapping x and y mirrors the shape on the diagonal: the shaft corner (-10, -2) becomes
        // (-2, -10), which lies above the tip, so the arrow points down.
        const QPointF at = down ? QPointF(point.y(), point.x()) : point;
        // The first point is recognised by its address, so the loop must go by reference; a copy
        // would not match and the path would start without its moveTo.
        if (&point == points) {
            path.moveTo(tip + at);
        } else {
            path.lineTo(tip + at);
        }
    }
    path.closeSubpath();
    p.setPen(Outline(ink, 1.0));
    p.setBrush(fill);
    p.drawPath(path);
}

// The controller: a box with a row of cards in it.
void Controller(QPainter& p, const QColor& ink, const QRectF& box)
{
    p.setPen(Outline(ink));
    p.setBrush(kGrey);
    p.drawRect(box);
    const QColor cards[] = {kBlue, kGreen, kRed};
    // Two units are kept free at either side and the rest is shared by three cards. A box 18 wide
    // gives 14 / 3, about 4.67 each.
    const qreal width = (box.width() - 4) / 3;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(cards[i]);
        // Each card is inset by half a unit on both sides, which leaves a gap of one unit between
        // neighbours.
        p.drawRect(QRectF(box.left() + 2 + i * width + 0.5, box.top() + 2, width - 1, box.height() - 4));
    }
}

// A window with a title bar.
void Window(QPainter& p, const QColor& ink, const QRectF& box)
{
    p.setPen(Outline(ink, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(box);
    // Only the brush changes, so the title bar gets the same outline as the window.
    p.setBrush(kSteel);
    p.drawRect(QRectF(box.left(), box.top(), box.width(), 3));
}

// The command is a string literal compared by content, so the caller's pointer need not be the
// same one.
struct Entry {
    const char* command;
    ToolPicture picture;
};

// The names must match the action names exactly, and each should occur once, since the search
// stops at the first match. A null theme name marks a command without a theme icon.
const Entry kPictures[] = {
    {"mNew",
     {"document-new",
      [](QPainter& p, const QColor& ink) {
          Page(p, ink, QRectF(5, 3, 14, 18));
          p.setPen(Qt::NoPen);
          p.setBrush(kGreen);
          // This bar and the next are both centred on (13, 14), so together they form an even plus
          // sign. The pen is off, so no outline shows where they cross.
          p.drawRoundedRect(QRectF(8, 12.5, 10, 3), 1, 1);
          p.drawRoundedRect(QRectF(11.5, 9, 3, 10), 1, 1);
      }}},
    {"mOpen",
     {"document-open",
      [](QPainter& p, const QColor& ink) {
          p.setPen(Outline(ink));
          p.setBrush(QColor(200, 160, 60));
          p.drawRect(QRectF(3, 5, 8, 3));
          p.drawRect(QRectF(3, 7, 16, 13));
          QPainterPath flap;
          // The front flap leans right, from 3 to 19 at the bottom to 6 to 22 at the top. It is
          // painted last so that it covers the folder's back.
          flap.moveTo(6, 11);
          flap.lineTo(22, 11);
          flap.lineTo(19, 20);
          flap.lineTo(3, 20);
          flap.closeSubpath();
          p.setBrush(kYellow);
          p.drawPath(flap);
      }}},
    {"mSave",
     {"document-save",
      [](QPainter& p, const QColor& ink) {
          p.setPen(Outline(ink));
          p.setBrush(kSteel);
          p.drawRect(QRectF(4, 4, 16, 16));
          p.setBrush(Qt::white);
          p.drawRect(QRectF(7, 12, 10, 8));
          p.setBrush(kGrey);
          p.drawRect(QRectF(8, 4, 8, 5));
      }}},
    {"mCut",
     {"edit-cut",
      [](QPainter& p, const QColor& ink) {
          // Scissors: two blades crossing, two round handles below.
          p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
          p.drawLine(QPointF(8, 3), QPointF(15, 15));
          p.drawLine(QPointF(16, 3), QPointF(9, 15));
          p.setPen(Outline(kRed, 2.0));
          p.setBrush(Qt::NoBrush);
          p.drawEllipse(QPointF(7.5, 18), 3, 3);
          p.drawEllipse(QPointF(16.5, 18), 3, 3);
      }}},
    {"mCopy",
     {"edit-copy",
      [](QPainter& p, const QColor& ink) {
          Page(p, ink, QRectF(3, 2, 11, 14));
          // Drawn second so that its white fill hides the overlapped part of the first sheet; the
          // text lines then go on this front sheet only.
          Page(p, ink, QRectF(10, 8, 11, 14));
          Lines(p, kBlue, 12.5, 18, 14, 3);
      }}},
    {"mPaste",
     {"edit-paste",
      [](QPainter& p, const QColor& ink) {
          p.setPen(Outline(ink));
          p.setBrush(QColor(170, 120, 60));
          p.drawRoundedRect(QRectF(4, 4, 14, 17), 1.5, 1.5);
          p.setBrush(kGrey);
          p.drawRoundedRect(QRectF(8, 2, 6, 4), 1, 1);
          Page(p, ink, QRectF(11, 9, 10, 13));
          Lines(p, kBlue, 13, 18, 14.5, 2);
      }}},
    {"mCloseAllSymbolDetails",
     {"window-close",
      [](QPainter& p, const QColor& ink) {
          Window(p, ink, QRectF(2, 2, 14, 12));
          Window(p, ink, QRectF(7, 8, 15, 13));
          // The cross comes after both windows and lies inside the front one.
          p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
          p.drawLine(QPointF(11, 14), QPointF(18, 20));
          p.drawLine(QPointF(18, 14), QPointF(11, 20));
      }}},
    // The site's hardware: the controller with its cards.
    {"mConfigureSystem", {nullptr, [](QPainter& p, const QColor& ink) { Controller(p, ink, QRectF(3, 5, 18, 14)); }}},
    // The control logic: symbols joined by signals.
    {"mProgramsystem",
     {nullptr,
      [](QPainter& p, const QColor& ink) {
          p.setPen(QPen(ink, 1.5));
          p.drawLine(QPointF(9, 7), QPointF(14, 7));
          p.drawLine(QPointF(9, 17), QPointF(14, 17));
          p.drawLine(QPointF(11.5, 7), QPointF(11.5, 17));
          p.setPen(Outline(ink));
          p.setBrush(kBlue);
          p.drawRect(QRectF(2, 4, 7, 6));
          p.setBrush(kGreen);
          p.drawRect(QRectF(2, 14, 7, 6));
          p.setBrush(kYellow);
          p.drawRect(QRectF(14, 9, 8, 10));
          // The upper wire ends at y 7 but the yellow box starts at y 9, so this stub joins them.
          // The lower wire at y 17 meets the side of the box directly.
          p.drawLine(QPointF(14, 7), QPointF(14, 9));
      }}},
    // Convert and compile: the program's text becomes a program file.
    {"mCompileForm",
     {nullptr,
      [](QPainter& p, const QColor& ink) {
          Page(p, ink, QRectF(2, 3, 11, 17));
          Lines(p, kBlue, 4, 10, 9, 3);
          Arrow(p, ink, kGreen, QPointF(22, 12), false);
      }}},
    // Transfer: the program file goes down into the controller.
    {"mTransfer",
     {nullptr,
      [](QPainter& p, const QColor& ink) {
          Controller(p, ink, QRectF(2, 13, 20, 9));
          // The tip at y 12 stops one unit above the controller's top edge at 13.
          Arrow(p, ink, kBlue, QPointF(12, 12), true);
      }}},
    // Seldrun, the controller monitor: a screen of lines.
    {"mSeldrun",
     {nullptr,
      [](QPainter& p, const QColor& ink) {
          p.setPen(Outline(ink));
          p.setBrush(QColor(30, 40, 50));
          p.drawRoundedRect(QRectF(2, 3, 20, 14), 1.5, 1.5);
          p.drawLine(QPointF(12, 17), QPointF(12, 20));
          p.drawLine(QPointF(7, 21), QPointF(17, 21));
          Lines(p, QColor(90, 220, 110), 5, 17, 7, 3);
      }}},
    // Gorvath, the infrared code manager: a remote control and its beam.
    {"mGorvath",
     {nullptr,
      [](QPainter& p, const QColor& ink) {
          p.setPen(Outline(ink));
          p.setBrush(QColor(60, 60, 70));
          p.drawRoundedRect(QRectF(3, 9, 8, 13), 2, 2);
          p.setPen(Qt::NoPen);
          p.setBrush(kRed);
          p.drawEllipse(QPointF(7, 12), 1.5, 1.5);
          p.setPen(QPen(kRed, 1.8, Qt::SolidLine, Qt::RoundCap));
          p.setBrush(Qt::NoBrush);
          for (int i = 0; i < 3; ++i) {
              // The radii are 5, 9 and 13, around the centre of the red dot at (7, 12).
              const qreal r = 5 + i * 4;
              // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. Each
              // arc starts at 20 degrees and spans 50, so the beam opens up and to the right.
              p.drawArc(QRectF(7 - r, 12 - r, 2 * r, 2 * r), 20 * 16, 50 * 16);
          }
      }}},
    // The overview: the whole program area with the part in view marked.
    {"mWorldViewForm",
     {nullptr,
      [](QPainter& p, const QColor& ink) {
          p.setPen(Outline(ink));
          p.setBrush(QColor(225, 235, 245));
          p.drawRect(QRectF(2, 3, 20, 18));
          p.setPen(Qt::NoPen);
          p.setBrush(kSteel);
          for (const QRectF& symbol : {QRectF(4, 5, 4, 3), QRectF(12, 6, 5, 3), QRectF(5, 15, 4, 3)}) {
              p.drawRect(symbol);
          }
          // The frame comes last and has no fill, so the area under it stays visible.
          p.setPen(Outline(kRed, 2.0));
          p.setBrush(Qt::NoBrush);
          p.drawRect(QRectF(10, 11, 9, 7));
      }}},
    // The compile result list: lines with their marks.
    {"mCompileResult",
     {nullptr,
      [](QPainter& p, const QColor& ink) {
          p.setPen(Outline(ink));
          p.setBrush(Qt::white);
          p.drawRect(QRectF(2, 3, 20, 18));
          const QColor marks[] = {kGreen, kGreen, kRed};
          for (int i = 0; i < 3; ++i) {
              const qreal y = 7.5 + i * 5;
              // Dots need no pen and lines need one, so the pen is set twice in each pass. The
              // rows fall at y 7.5, 12.5 and 17.5.
              p.setPen(Qt::NoPen);
              p.setBrush(marks[i]);
              p.drawEllipse(QPointF(6, y), 1.8, 1.8);
              p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
              p.drawLine(QPointF(10, y), QPointF(19, y));
          }
      }}},
};

// Scans the table with a case-sensitive comparison. The command must not be null, because strcmp
// does not allow it. The result points into the static table, so nobody has to free it.
const Entry* Find(const char* command)
{
    for (const Entry& entry : kPictures) {
        if (std::strcmp(entry.command, command) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

QIcon MainToolBarIcon(const char* command)
{
    const Entry* entry = Find(command);
    return entry != nullptr ? platform::app::ToolIcon(entry->picture) : QIcon();
}

// The result is empty in two cases, an unknown command and a row with a null theme name, and the
// caller cannot tell them apart: "mSave" gives "document-save", "mTransfer" gives nothing.
QString MainToolBarThemeName(const char* command)
{
    const Entry* entry = Find(command);
    return entry != nullptr && entry->picture.themeName != nullptr ? QString::fromLatin1(entry->picture.themeName)
                                                                   : QString();
}
