/*
 * Supplies the icons of the toolbar commands, each as a theme name where one exists plus a drawing
 * made with QPainter. A request is first checked against the list of toolbar commands, then
 * Picture pairs the name with a callback that stores the outline colour in Ink and runs
 * DrawCommand. The drawing helpers read that shared Ink, so it has to be set before any of them
 * runs. A new toolbar command needs an entry in ToolbarCommands and a case in DrawCommand; the
 * theme name is optional.
 */
#include "pages/designer/ToolbarIcons.h"

#include "pages/designer/CMainFrame.h"
#include "platform/app/IconTheme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace pages::designer {

namespace {

// Pairs a command with its theme icon name; the names are string literals, so the pointers stay
// valid for the whole run.
struct ThemeName {
    int id;
    const char* name;
};

// The commands the desktop's icon theme has a picture for (freedesktop icon names).
constexpr ThemeName ThemeNames[] = {
    {ID_FILE_NEW, "document-new"},
    {ID_OPEN_NEW_PROJECT, "document-open"},
    {ID_FILE_SAVE, "document-save"},
    {ID_CUT, "edit-cut"},
    {ID_COPY, "edit-copy"},
    {ID_PASTE, "edit-paste"},
    {ID_UNDO, "edit-undo"},
    {ID_REDO, "edit-redo"},
    {ID_ZOOM_IN, "zoom-in"},
    {ID_ZOOM_OUT, "zoom-out"},
    {ID_ZOOM_FITFUL, "zoom-fit-best"},
    {ID_ALIGN_LEFT, "format-justify-left"},
    {ID_ALIGN_RIGHT, "format-justify-right"},
};

// Every command with a toolbar button.
constexpr int ToolbarCommands[] = {
    ID_FILE_NEW,
    ID_FILE_NEW_SUBPAGE,
    ID_FILE_SAVE,
    ID_OPEN_NEW_PROJECT,
    ID_COPY,
    ID_CUT,
    ID_PASTE,
    ID_FORMAT_BRUSH,
    ID_UNDO,
    ID_REDO,
    ID_BACKGROUND,
    ID_SIMULATOR,
    ID_ZOOM_IN,
    ID_ZOOM_OUT,
    ID_ZOOM_FITFUL,
    ID_ZOOM_ALL,
    ID_JOINNUMBER_SETTING,
    ID_FOREGROUND,
    ID_TEXT_STAMP,
    ID_TOOL_POINTER,
    ID_TOOL_BUTTON,
    ID_TOOL_TEXT,
    ID_TOOL_PROCESS,
    ID_TOOL_VIDEO,
    ID_ALIGN_LEFT,
    ID_ALIGN_TOP,
    ID_ALIGN_RIGHT,
    ID_ALIGN_BOTTOM,
    ID_SAME_WIDTH,
    ID_SAME_HEIGHT,
    ID_SAME_SIZE,
    ID_VERT_SPACE,
    ID_HORZ_SPACE,
    ID_BRING_FRONT,
    ID_SEND_BACK,
};

// A linear search that gates both public icon functions: an id absent from ToolbarCommands gets an
// empty icon even if DrawCommand could draw it.
bool HasToolbarButton(int id)
{
    for (int command : ToolbarCommands) {
        if (command == id) {
            return true;
        }
    }
    return false;
}

// The outline colour: the skin's button text colour, handed to each drawing by the icon engine so
// that the outlines read on light and dark skins alike.
QColor Ink(52, 64, 84);
// These four colours stay the same on every skin; only Ink changes, so shapes are told apart from
// the background by their Ink outlines.
const QColor Accent(47, 122, 208);
const QColor Paper(255, 255, 255);
const QColor Tint(214, 228, 246);
const QColor Warm(222, 142, 40);

// Built anew at each call so that it picks up the current Ink; a pen kept in a constant would hold
// the colour of an earlier skin.
QPen InkPen(double width = 1.5)
{
    return QPen(Ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner.
void DrawSheet(QPainter& p, const QRectF& r)
{
    // The fold scales with the width: a sheet 13 wide loses a corner of 3.9, so its top edge ends
    // at 14.6 when the right edge is 18.5.
    const double fold = r.width() * 0.3;
    QPolygonF sheet;
    sheet << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold) << r.bottomRight()
          << r.bottomLeft();
    p.setPen(InkPen());
    p.setBrush(Paper);
    p.drawPolygon(sheet);
    // The same two cut points joined through the inner corner make the turned-down flap. The pen
    // and the Paper brush stay set on return, and callers may draw on with them.
    p.drawPolyline(QPolygonF() << QPointF(r.right() - fold, r.top()) << QPointF(r.right() - fold, r.top() + fold)
                               << QPointF(r.right(), r.top() + fold));
}

// Two overlapping frames: the front one filled, or the back one filled behind a dashed front.
void DrawLayers(QPainter& p, bool frontFilled)
{
    p.setPen(InkPen());
    p.setBrush(frontFilled ? Tint : Accent);
    p.drawRect(QRectF(3.5, 3.5, 12, 11));
    if (frontFilled) {
        p.setBrush(Accent);
    } else {
        // Without a fill the dashed frame lets the back one show through where they overlap, from
        // 8.5 to 15.5 across and 9.5 to 14.5 down.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Ink, 1.5, Qt::DashLine));
    }
    p.drawRect(QRectF(8.5, 9.5, 12, 11));
}

// Boxes standing against a line for the alignment commands.
void DrawAlign(QPainter& p, bool top)
{
    p.setPen(InkPen(2));
    const double line = top ? 3.5 : 20.5;
    p.drawLine(QPointF(2.5, line), QPointF(21.5, line));
    p.setPen(InkPen());
    p.setBrush(Tint);
    // Spanning 5.5 to 18.5, this box lies 2 units from the line at 3.5 and equally far from the
    // one at 20.5, so it serves both commands unchanged.
    p.drawRect(QRectF(4.5, 5.5, 6, 13));
    p.setBrush(Accent);
    // Only the short box moves: its top is at 5.5 for top alignment, and its bottom at 10.5 + 8 =
    // 18.5 for bottom alignment, level with the tall box.
    p.drawRect(top ? QRectF(13.5, 5.5, 6, 8) : QRectF(13.5, 10.5, 6, 8));
}

// Two boxes brought to one width and/or height.
void DrawSameSize(QPainter& p, bool width, bool height)
{
    p.setPen(InkPen());
    p.setBrush(Tint);
    // A dimension being matched gets one value in both boxes (17 wide, 7 high). The width that is
    // not matched differs, 9 against 13, while an unmatched height is 5 in both.
    p.drawRect(QRectF(3.5, 3.5, width ? 17 : 9, height ? 7 : 5));
    p.setBrush(Accent);
    p.drawRect(QRectF(3.5, 13.5, width ? 17 : 13, height ? 7 : 5));
    p.setPen(QPen(Warm, 1.5));
    if (width) {
        // At 12 the mark falls in the gap between the boxes, which is 10.5 to 13.5 when they are 7
        // high and wider when they are 5 high.
        p.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
    }
    if (height) {
        // The height mark runs from the top of the first box to the bottom of the second, just
        // right of the widest box edge at 20.5.
        p.drawLine(QPointF(22, 3.5), QPointF(22, 20.5));
    }
}

// Three boxes at equal gaps, across or down.
void DrawSpacing(QPainter& p, bool across)
{
    p.setPen(InkPen());
    p.setBrush(Accent);
    for (int i = 0; i < 3; ++i) {
        // A step of 7.5 with boxes 4 long leaves gaps of 3.5: the boxes cover 2.5 to 6.5, 10 to 14
        // and 17.5 to 21.5.
        const double at = 2.5 + i * 7.5;
        p.drawRect(across ? QRectF(at, 7.5, 4, 9) : QRectF(7.5, at, 9, 4));
    }
    p.setPen(QPen(Warm, 1.2));
    for (int i = 0; i < 2; ++i) {
        // Each gap mark is 2.5 long and centred in its 3.5 gap: 7 to 9.5 between 6.5 and 10, then
        // 14.5 to 17 between 14 and 17.5.
        const double from = 7 + i * 7.5;
        if (across) {
            p.drawLine(QPointF(from, 19.5), QPointF(from + 2.5, 19.5));
        } else {
            p.drawLine(QPointF(19.5, from), QPointF(19.5, from + 2.5));
        }
    }
}

// A magnifying glass at the point.
void DrawLens(QPainter& p, QPointF centre, double radius)
{
    p.setPen(InkPen(1.8));
    // The glass is partly transparent, so whatever was drawn before the lens stays faintly visible
    // through it.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(centre, radius, radius);
    // An offset of 0.7 of the radius both ways lies about on the rim (0.7 times the root of 2 is
    // 0.99), so the handle starts there. With radius 6.5 at 10 it ends near 21, inside the grid.
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7), centre + QPointF(radius * 1.7, radius * 1.7));
}

// The picture of a command in a 24 x 24 grid.
void DrawCommand(QPainter& p, int id)
{
    // Later shapes cover earlier ones, so the order inside a case is the depth order. No case
    // restores the painter; each one sets the pen and brush it needs, directly or through a
    // helper.
    switch (id) {
        case ID_FILE_NEW:
            DrawSheet(p, QRectF(5.5, 2.5, 13, 19));
            break;
        case ID_FILE_NEW_SUBPAGE:
            DrawSheet(p, QRectF(3.5, 2.5, 14, 19));
            // The outline pen is still the one DrawSheet set; only the fill changes for the small
            // frame.
            p.setBrush(Tint);
            p.drawRect(QRectF(6.5, 9.5, 8, 6));
            p.setPen(QPen(Accent, 2.2));
            p.drawLine(QPointF(19, 14), QPointF(19, 22));
            p.drawLine(QPointF(15, 18), QPointF(23, 18));
            break;
        case ID_OPEN_NEW_PROJECT: {
            p.setPen(InkPen());
            p.setBrush(Tint);
            p.drawRect(QRectF(2.5, 5.5, 19, 14));
            p.setBrush(Warm);
            QPolygonF flap;
            // The flap shares the folder's lower left corner and leans right, reaching 22.5 at its
            // top, past the folder's edge at 21.5, so that the folder looks open.
            flap << QPointF(2.5, 19.5) << QPointF(6.5, 10.5) << QPointF(22.5, 10.5) << QPointF(18.5, 19.5);
            p.drawPolygon(flap);
            break;
        }
        case ID_FILE_SAVE:
            p.setPen(InkPen());
            p.setBrush(Accent);
            p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
            p.setBrush(Paper);
            p.drawRect(QRectF(7.5, 3.5, 9, 6));
            p.drawRect(QRectF(6.5, 13.5, 11, 7));
            break;
        case ID_COPY:
            DrawSheet(p, QRectF(3.5, 2.5, 11, 14));
            // Drawn second so that its paper fill hides the part of the first sheet behind it.
            DrawSheet(p, QRectF(9.5, 7.5, 11, 14));
            break;
        case ID_CUT:
            p.setPen(InkPen(1.6));
            // The two blades mirror each other about x = 12 and cross near y = 10; their lower
            // ends stop at the rims of the finger rings drawn next.
            p.drawLine(QPointF(7, 3), QPointF(15.5, 15));
            p.drawLine(QPointF(17, 3), QPointF(8.5, 15));
            p.setBrush(Tint);
            p.drawEllipse(QPointF(7, 18), 3.2, 3.2);
            p.drawEllipse(QPointF(17, 18), 3.2, 3.2);
            break;
        case ID_PASTE:
            p.setPen(InkPen());
            p.setBrush(Warm);
            p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 1.5, 1.5);
            p.setBrush(Tint);
            p.drawRect(QRectF(7.5, 2.5, 6, 4));
            // The sheet comes last and sticks out 3 units to the right of the board, which ends at
            // 17.5.
            DrawSheet(p, QRectF(10.5, 9.5, 10, 12));
            break;
        case ID_UNDO:
        case ID_REDO: {
            const bool undo = id == ID_UNDO;
            QPainterPath arc;
            arc.moveTo(undo ? 6 : 18, 10);
            // Redo is undo mirrored about x = 12, each x becoming 24 - x: 6 turns into 18, 22 into
            // 2, and the first control point stays at 12. A change to one side needs the mirrored
            // change to the other.
            arc.cubicTo(undo ? 12 : 12, 4, undo ? 22 : 2, 8, undo ? 18 : 6, 19);
            p.setPen(InkPen(2.2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(arc);
            p.setPen(Qt::NoPen);
            p.setBrush(Accent);
            QPolygonF head;
            if (undo) {
                // The head is filled after the arc, and covers the arc's round start at (6, 10).
                head << QPointF(2, 10) << QPointF(9, 5) << QPointF(9, 14);
            } else {
                head << QPointF(22, 10) << QPointF(15, 5) << QPointF(15, 14);
            }
            p.drawPolygon(head);
            break;
        }
        case ID_FORMAT_BRUSH: {
            p.setPen(InkPen());
            p.setBrush(Accent);
            p.drawRoundedRect(QRectF(4.5, 2.5, 15, 6), 1.5, 1.5);
            p.setBrush(Qt::NoBrush);
            // The wire leaves the roller's right edge at 19.5, bends down and back to x = 12, and
            // ends at y = 14, where the grip centred on 12 begins.
            p.drawPolyline(QPolygonF() << QPointF(19.5, 5.5) << QPointF(21.5, 5.5) << QPointF(21.5, 11.5)
                                       << QPointF(12, 11.5) << QPointF(12, 14));
            p.setBrush(Warm);
            p.drawRect(QRectF(10.5, 14, 3, 8));
            break;
        }
        case ID_BACKGROUND:
            DrawLayers(p, false);
            break;
        case ID_FOREGROUND:
            DrawLayers(p, true);
            break;
        case ID_SIMULATOR: {
            p.setPen(InkPen());
            p.setBrush(Tint);
            p.drawRoundedRect(QRectF(2.5, 3.5, 19, 14), 2, 2);
            p.drawLine(QPointF(8, 21), QPointF(16, 21));
            p.drawLine(QPointF(12, 17.5), QPointF(12, 21));
            p.setPen(Qt::NoPen);
            p.setBrush(Accent);
            // The play triangle is drawn with no pen, as the ink outline would thicken so small a
            // shape.
            p.drawPolygon(QPolygonF() << QPointF(9.5, 6.5) << QPointF(16, 10.5) << QPointF(9.5, 14.5));
            break;
        }
        case ID_ZOOM_IN:
        case ID_ZOOM_OUT:
        case ID_ZOOM_FITFUL:
            // The lens goes first because its glass would veil a sign drawn before it; all three
            // signs are centred on its centre (10, 10).
            DrawLens(p, QPointF(10, 10), 6.5);
            p.setPen(QPen(Accent, 2));
            if (id == ID_ZOOM_FITFUL) {
                p.drawRect(QRectF(7, 7.5, 6, 5));
            } else {
                p.drawLine(QPointF(7, 10), QPointF(13, 10));
                // Zoom in is the zoom out bar with an upright added, which makes the plus.
                if (id == ID_ZOOM_IN) {
                    p.drawLine(QPointF(10, 7), QPointF(10, 13));
                }
            }
            break;
        case ID_ZOOM_ALL:
            p.setPen(InkPen());
            p.setBrush(Tint);
            p.drawRect(QRectF(2.5, 2.5, 10, 8));
            p.drawRect(QRectF(5.5, 5.5, 10, 8));
            // A smaller lens over the two page frames, which show through its glass.
            DrawLens(p, QPointF(14, 14), 4.5);
            break;
        case ID_JOINNUMBER_SETTING:
            p.setPen(InkPen());
            p.setBrush(Tint);
            p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 3, 3);
            p.setPen(QPen(Accent, 1.8));
            // Two strokes leaning 1.5 to the left and two level ones form a number sign.
            p.drawLine(QPointF(9.5, 7.5), QPointF(8, 16.5));
            p.drawLine(QPointF(15.5, 7.5), QPointF(14, 16.5));
            p.drawLine(QPointF(6.5, 10.5), QPointF(17.5, 10.5));
            p.drawLine(QPointF(6, 13.5), QPointF(17, 13.5));
            break;
        case ID_TEXT_STAMP:
            p.setPen(InkPen());
            p.setBrush(Warm);
            p.drawEllipse(QPointF(12, 5), 3.5, 3);
            p.drawRect(QRectF(10.5, 7.5, 3, 6));
            p.setBrush(Accent);
            p.drawRoundedRect(QRectF(4.5, 13.5, 15, 4), 1, 1);
            p.setPen(QPen(Ink, 1.5));
            p.drawLine(QPointF(4, 21), QPointF(20, 21));
            break;
        case ID_TOOL_POINTER: {
            QPolygonF arrow;
            arrow << QPointF(6, 2.5) << QPointF(6, 19) << QPointF(10, 15) << QPointF(13, 21.5) << QPointF(15.5, 20.5)
                  << QPointF(12.5, 14) << QPointF(18, 14);
            p.setPen(InkPen(1.3));
            p.setBrush(Paper);
            p.drawPolygon(arrow);
            break;
        }
        case ID_TOOL_BUTTON: {
            p.setPen(InkPen());
            // The gradient runs in painter coordinates from y = 6 to 18, just beyond the button's
            // 6.5 to 17.5, so the fade spans its whole height.
            QLinearGradient face(0, 6, 0, 18);
            face.setColorAt(0, Paper);
            face.setColorAt(1, Tint);
            p.setBrush(face);
            p.drawRoundedRect(QRectF(2.5, 6.5, 19, 11), 3, 3);
            p.setPen(QPen(Accent, 1.8));
            p.drawLine(QPointF(7, 12), QPointF(17, 12));
            break;
        }
        case ID_TOOL_TEXT:
            // Flat caps end the strokes exactly at their end points, which gives the letter T
            // square ends unlike the rounded outlines elsewhere.
            p.setPen(QPen(Ink, 2.6, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(5, 4.5), QPointF(19, 4.5));
            p.drawLine(QPointF(12, 4.5), QPointF(12, 20));
            p.setPen(QPen(Accent, 1.6));
            p.drawLine(QPointF(9, 20.5), QPointF(15, 20.5));
            break;
        case ID_TOOL_PROCESS:
            p.setPen(InkPen());
            p.setBrush(Paper);
            p.drawRoundedRect(QRectF(2.5, 8.5, 19, 7), 2, 2);
            p.setPen(Qt::NoPen);
            p.setBrush(Accent);
            // The filled part covers 4 to 14 of a trough from 2.5 to 21.5, so the bar looks a
            // little over half done.
            p.drawRoundedRect(QRectF(4, 10, 10, 4), 1, 1);
            break;
        case ID_TOOL_VIDEO:
            p.setPen(InkPen());
            p.setBrush(Ink);
            p.drawRoundedRect(QRectF(2.5, 5.5, 19, 13), 1.5, 1.5);
            p.setPen(Qt::NoPen);
            p.setBrush(Paper);
            for (int i = 0; i < 4; ++i) {
                // The film holes start at 4, 8.5, 13 and 17.5; the last ends at 19.5, inside the
                // frame's edge at 21.5.
                p.drawRect(QRectF(4 + i * 4.5, 6.5, 2, 1.5));
                p.drawRect(QRectF(4 + i * 4.5, 16, 2, 1.5));
            }
            p.setBrush(Accent);
            p.drawPolygon(QPolygonF() << QPointF(10, 9) << QPointF(15, 12) << QPointF(10, 15));
            break;
        case ID_ALIGN_LEFT:
        case ID_ALIGN_RIGHT: {
            const bool left = id == ID_ALIGN_LEFT;
            p.setPen(InkPen(2));
            const double line = left ? 3.5 : 20.5;
            p.drawLine(QPointF(line, 2.5), QPointF(line, 21.5));
            p.setPen(InkPen());
            p.setBrush(Tint);
            // As in DrawAlign, the long box lies 2 units from either line, so only the short box
            // changes sides: it ends at 18.5 for right alignment.
            p.drawRect(QRectF(5.5, 4.5, 13, 6));
            p.setBrush(Accent);
            p.drawRect(left ? QRectF(5.5, 13.5, 8, 6) : QRectF(10.5, 13.5, 8, 6));
            break;
        }
        case ID_ALIGN_TOP:
        case ID_ALIGN_BOTTOM:
            DrawAlign(p, id == ID_ALIGN_TOP);
            break;
        case ID_SAME_WIDTH:
            DrawSameSize(p, true, false);
            break;
        case ID_SAME_HEIGHT:
            DrawSameSize(p, false, true);
            break;
        case ID_SAME_SIZE:
            DrawSameSize(p, true, true);
            break;
        case ID_HORZ_SPACE:
            DrawSpacing(p, true);
            break;
        case ID_VERT_SPACE:
            DrawSpacing(p, false);
            break;
        case ID_BRING_FRONT:
        case ID_SEND_BACK: {
            // The filled square is the one moved: on top, or underneath.
            const bool front = id == ID_BRING_FRONT;
            p.setPen(InkPen());
            p.setBrush(front ? Tint : Accent);
            p.drawRect(QRectF(3.5, 3.5, 11, 11));
            p.setBrush(front ? Accent : Tint);
            // This square is painted over the other in both cases; the two commands differ only in
            // which of them gets the accent colour.
            p.drawRect(QRectF(9.5, 9.5, 11, 11));
            break;
        }
        // The public functions turn away ids without a toolbar button, and each listed command has
        // a case, so their icons do not end here.
        default:
            break;
    }
}

}  // namespace

// Looks the command up in the theme table and gives a null pointer when it has no entry, as with
// ID_ALIGN_TOP, so a caller must allow for null.
const char* CommandIconName(int id)
{
    for (const ThemeName& entry : ThemeNames) {
        if (entry.id == id) {
            return entry.name;
        }
    }
    return nullptr;
}

namespace {

platform::app::ToolPicture Picture(int id)
{
    // The id is captured by value because the callback runs after this function has returned.
    return {CommandIconName(id), [id](QPainter& p, const QColor& ink) {
                // Ink is set at each drawing, not once at start, so one icon can be painted for
                // skins with different text colours.
                Ink = ink;
                DrawCommand(p, id);
            }};
}

}  // namespace

QIcon DrawnCommandIcon(int id)
{
    if (!HasToolbarButton(id)) {
        return {};
    }
    // Only the drawing is passed on, so this icon does not depend on the desktop's theme.
    return platform::app::DrawnIcon(Picture(id).draw);
}

QIcon CommandIcon(int id)
{
    if (!HasToolbarButton(id)) {
        return {};
    }
    // Here the theme name goes along with the drawing, unlike in DrawnCommandIcon.
    return platform::app::ToolIcon(Picture(id));
}

}  // namespace pages::designer
