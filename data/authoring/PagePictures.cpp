// The page programs' pictures, drawn with plain shapes, and the user guide printed to PDF.

#include "data/authoring/PagePictures.h"

#include "platform/file/AtomicWriter.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>

#include <filesystem>
#include <system_error>

namespace qdata {

namespace {

// Draws a small set of pictures in memory, saves them as PNG files and prints an HTML text to a
// PDF file. Each drawing function takes a size and returns a finished image, placing its main
// shapes by fractions of the width and height. The table in Entries ties a path and a size to a
// drawing function, and PagePictureSpecs and PagePictures both walk it, so their results match
// entry by entry. Both writers build the whole file in memory first and then hand it to
// WriteFileReplacing.
QImage Blank(QSize size, QColor fill = Qt::transparent)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// Render hints belong to the painter, not to the image, so each drawing function calls this on its
// own painter before its first shape. Shapes and text have separate flags in Qt, hence the two
// calls.
void Prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

// The size is in pixels rather than points, so the text keeps its proportion to the picture at any
// screen resolution. The text takes the painter's current pen, so the caller sets the colour
// first. The new font stays on the painter afterwards. The pixel size must be above zero.
void Label(QPainter& painter, const QRectF& area, const QString& text, int pixelSize, bool bold = true)
{
    QFont font = painter.font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    painter.setFont(font);
    painter.drawText(area, Qt::AlignCenter, text);
}

// A yellow warning triangle with an exclamation mark, on a transparent ground.
QImage Warning(QSize size)
{
    QImage image = Blank(size);
    QPainter painter(&image);
    Prepare(painter);
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath triangle;
    triangle.moveTo(w / 2, h * 0.06);
    triangle.lineTo(w * 0.96, h * 0.92);
    triangle.lineTo(w * 0.04, h * 0.92);
    triangle.closeSubpath();
    // The outline grows with the picture: 48 / 24 gives 2 pixels. Half of it falls outside the
    // path, which the margins of the three corners leave room for.
    painter.setPen(QPen(QColor(120, 80, 0), w / 24, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(250, 200, 40));
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 30, 10));
    // At 48 pixels the bar ends at 32.6 and the dot below it starts at about 35, so the two parts
    // of the mark stay apart.
    painter.drawRoundedRect(QRectF(w * 0.45, h * 0.32, w * 0.10, h * 0.36), w * 0.04, w * 0.04);
    painter.drawEllipse(QPointF(w / 2, h * 0.79), w * 0.06, w * 0.06);
    return image;
}

// A rubber stamp above the numbers it prints.
QImage Stamp(QSize size)
{
    QImage image = Blank(size, Qt::white);
    QPainter painter(&image);
    Prepare(painter);
    const qreal w = size.width();
    const qreal h = size.height();
    painter.setPen(QPen(QColor(60, 40, 30), 1.5));
    painter.setBrush(QColor(150, 95, 60));
    // The knob reaches down to 0.20 of the height and the neck starts at 0.18, so the neck, drawn
    // second, covers the seam. Neck, base and red strip then meet edge to edge at 0.36 and 0.50.
    painter.drawEllipse(QRectF(w * 0.38, h * 0.04, w * 0.24, h * 0.16));
    painter.drawRect(QRectF(w * 0.45, h * 0.18, w * 0.10, h * 0.18));
    painter.setBrush(QColor(90, 90, 100));
    painter.drawRoundedRect(QRectF(w * 0.22, h * 0.36, w * 0.56, h * 0.14), 2, 2);
    painter.setBrush(QColor(200, 40, 40));
    painter.drawRect(QRectF(w * 0.25, h * 0.50, w * 0.50, h * 0.06));
    painter.setPen(QColor(200, 40, 40));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(w * 0.08, h * 0.62, w * 0.84, h * 0.32), 3, 3);
    // The text area repeats the frame's rectangle, which centres the digits in it, and the pen is
    // still the frame's red. For a height of 64 the text is int(12.8) = 12 pixels high.
    Label(painter, QRectF(w * 0.08, h * 0.62, w * 0.84, h * 0.32), QStringLiteral("1 2 3"), int(h * 0.2));
    return image;
}

// Three arcs above a dot: a wireless connection.
QImage Wifi(QSize size)
{
    QImage image = Blank(size);
    QPainter painter(&image);
    Prepare(painter);
    const qreal w = size.width();
    const qreal h = size.height();
    const QPointF centre(w / 2, h * 0.80);
    const QColor blue(30, 110, 200);
    painter.setBrush(Qt::NoBrush);
    for (int ring = 1; ring <= 3; ++ring) {
        // At 48 pixels the radii are 7.68, 14.4 and 21.12. They lie 6.72 apart and the pen is 4.08
        // wide, so about 2.6 pixels of clear ground remain between two arcs.
        const qreal r = w * 0.14 * ring + w * 0.02;
        painter.setPen(QPen(blue, w * 0.085, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 45 degrees and sweeping 90 gives the quarter circle that faces straight up.
        painter.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawEllipse(centre, w * 0.07, w * 0.07);
    return image;
}

// The USB trident: a stem with a circle, a square and an arrow head.
QImage Usb(QSize size)
{
    QImage image = Blank(size);
    QPainter painter(&image);
    Prepare(painter);
    const qreal w = size.width();
    const qreal h = size.height();
    const QColor ink(40, 40, 48);
    const QPen pen(ink, w * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal x = w / 2;
    painter.drawLine(QPointF(x, h * 0.18), QPointF(x, h * 0.84));
    // Left branch to a circle, right branch to a square.
    painter.drawPolyline(QPolygonF{QPointF(x, h * 0.66), QPointF(w * 0.27, h * 0.52), QPointF(w * 0.27, h * 0.40)});
    // This branch leaves the stem higher than the left one, at 0.58 against 0.66 of the height, so
    // the two don't meet in one point.
    painter.drawPolyline(QPolygonF{QPointF(x, h * 0.58), QPointF(w * 0.72, h * 0.46), QPointF(w * 0.72, h * 0.34)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QPointF(w * 0.27, h * 0.36), w * 0.07, w * 0.07);
    // Both sides are taken from the width, so the shape stays square even if the picture is not.
    // Its middle is at 0.66 + 0.06 = 0.72 of the width, right on the branch's end.
    painter.drawRect(QRectF(w * 0.66, h * 0.24, w * 0.12, w * 0.12));
    painter.drawEllipse(QPointF(x, h * 0.86), w * 0.09, w * 0.09);
    const QPointF head[] = {QPointF(x, h * 0.04), QPointF(x - w * 0.10, h * 0.20), QPointF(x + w * 0.10, h * 0.20)};
    painter.drawPolygon(head, 3);
    return image;
}

// A page with its buttons and a sub-page floating over it, as the New Form dialog explains.
QImage PageWithSubPage(QSize size)
{
    QImage image = Blank(size, QColor(240, 242, 246));
    QPainter painter(&image);
    Prepare(painter);
    const qreal w = size.width();
    const qreal h = size.height();
    const QRectF page(w * 0.05, h * 0.06, w * 0.80, h * 0.76);
    painter.setPen(QPen(QColor(60, 70, 90), 1.5));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRect(page);
    painter.setBrush(QColor(130, 162, 209));
    for (int row = 0; row < 3; ++row) {
        // Rows are 0.20 of the height apart and a button takes 0.13. At 120 pixels that is a step
        // of 24 and a button of 15.6, leaving 8.4 between two buttons.
        painter.drawRoundedRect(
            QRectF(page.left() + w * 0.05, page.top() + h * (0.08 + 0.20 * row), w * 0.22, h * 0.13), 3, 3);
    }
    // The sub-page: raised, with a shadow, over the page's right half.
    const QRectF sub(w * 0.45, h * 0.30, w * 0.50, h * 0.62);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    // The shadow has to come before the sub-page, which then covers all of it but a strip of 4
    // pixels at the right and the bottom. The half-clear black lets the page show through.
    painter.drawRect(sub.translated(4, 4));
    painter.setPen(QPen(QColor(180, 100, 20), 1.5));
    painter.setBrush(QColor(255, 236, 200));
    painter.drawRect(sub);
    painter.setBrush(QColor(230, 150, 60));
    painter.drawRoundedRect(QRectF(sub.left() + w * 0.06, sub.top() + h * 0.30, w * 0.16, h * 0.14), 3, 3);
    painter.drawRoundedRect(QRectF(sub.left() + w * 0.27, sub.top() + h * 0.30, w * 0.16, h * 0.14), 3, 3);
    painter.setPen(QColor(120, 60, 10));
    Label(painter, QRectF(sub.left(), sub.top() + h * 0.04, sub.width(), h * 0.18), QStringLiteral("Subpage"),
          int(h * 0.11));
    return image;
}

// A wall touch panel with its screen showing a few buttons.
QImage Panel(QSize size)
{
    QImage image = Blank(size, QColor(240, 242, 246));
    QPainter painter(&image);
    Prepare(painter);
    const qreal w = size.width();
    const qreal h = size.height();
    const QRectF body(w * 0.06, h * 0.08, w * 0.88, h * 0.84);
    painter.setPen(QPen(QColor(20, 20, 24), 2));
    painter.setBrush(QColor(50, 54, 62));
    painter.drawRoundedRect(body, 10, 10);
    // The lower border is wider than the others, 0.14 of the height against 0.08, to make room for
    // the lamp, which is centred 0.07 above the body's lower edge.
    const QRectF screen = body.adjusted(w * 0.06, h * 0.08, -w * 0.06, -h * 0.14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(24, 60, 110));
    painter.drawRect(screen);
    painter.setBrush(QColor(120, 180, 240));
    const int columns = 4;
    const int rows = 2;
    const qreal cellW = screen.width() / columns;
    // One row more than there are buttons: the top one holds the caption, which is why the buttons
    // below start at row + 1. With 200 x 140 a cell is 38 wide and about 29 high.
    const qreal cellH = screen.height() / (rows + 1);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            painter.drawRoundedRect(QRectF(screen.left() + column * cellW + cellW * 0.12,
                                           screen.top() + (row + 1) * cellH + cellH * 0.12, cellW * 0.76, cellH * 0.76),
                                    3, 3);
        }
    }
    painter.setPen(QColor(230, 236, 245));
    Label(painter, QRectF(screen.left(), screen.top(), screen.width(), cellH), QStringLiteral("Touch panel"),
          int(cellH * 0.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 200, 90));
    painter.drawEllipse(QPointF(body.center().x(), body.bottom() - h * 0.07), w * 0.02, w * 0.02);
    return image;
}

// The video area's placeholder: a dark screen with a play mark and film perforations.
QImage Video(QSize size)
{
    QImage image = Blank(size, QColor(28, 30, 36));
    QPainter painter(&image);
    Prepare(painter);
    const qreal w = size.width();
    const qreal h = size.height();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 74, 84));
    const int holes = 10;
    for (int i = 0; i < holes; ++i) {
        // With a width of 320 the holes start 32 pixels apart and are 16 wide. The offset of 0.25
        // puts the first at 8 and ends the last at 312, so both edges keep a margin of 8.
        const qreal x = w * (i + 0.25) / holes;
        painter.drawRoundedRect(QRectF(x, h * 0.03, w * 0.05, h * 0.06), 2, 2);
        painter.drawRoundedRect(QRectF(x, h * 0.91, w * 0.05, h * 0.06), 2, 2);
    }
    const QPointF centre(w / 2, h * 0.46);
    const qreal r = h * 0.22;
    painter.setBrush(QColor(235, 238, 245));
    painter.drawEllipse(centre, r, r);
    painter.setBrush(QColor(28, 30, 36));
    // The triangle reaches further right (0.55 of the radius) than left (0.35), because its weight
    // lies near the flat side. This puts its centre of mass close to the middle of the disc.
    const QPointF play[] = {QPointF(centre.x() - r * 0.35, centre.y() - r * 0.5),
                            QPointF(centre.x() - r * 0.35, centre.y() + r * 0.5),
                            QPointF(centre.x() + r * 0.55, centre.y())};
    painter.drawPolygon(play, 3);
    painter.setPen(QColor(200, 205, 215));
    Label(painter, QRectF(0, h * 0.72, w, h * 0.14), QStringLiteral("VIDEO"), int(h * 0.09));
    return image;
}

using Drawer = QImage (*)(QSize);

// The path in the spec is a plain pointer that is not owned here, so it must point at text that
// outlives the table, as the string literals below do.
struct Entry {
    PagePictureSpec spec;
    Drawer draw;
};

// Built on the first call and kept until the program ends. A new picture needs a row here and a
// drawing function; the row's place fixes its place in both public lists.
const std::vector<Entry>& Entries()
{
    static const std::vector<Entry> entries = {
        {{"image/Warning.png", QSize(48, 48)}, &Warning},
        {{"image/stamp.png", QSize(64, 64)}, &Stamp},
        {{"image/WIFI.png", QSize(48, 48)}, &Wifi},
        {{"image/USB.png", QSize(48, 48)}, &Usb},
        {{"image/design.png", QSize(160, 120)}, &PageWithSubPage},
        {{"image/panel.png", QSize(200, 140)}, &Panel},
        {{"image/video.png", QSize(320, 240)}, &Video},
    };
    return entries;
}

}  // namespace

// Copies the specs out of the table once. The reference stays valid for the rest of the program,
// so callers may keep it.
const std::vector<PagePictureSpec>& PagePictureSpecs()
{
    static const std::vector<PagePictureSpec> specs = [] {
        std::vector<PagePictureSpec> list;
        for (const Entry& entry : Entries()) {
            list.push_back(entry.spec);
        }
        return list;
    }();
    return specs;
}

// Draws the whole set anew on each call and hands the images over by value, so a caller that needs
// them twice should keep the list.
std::vector<Picture> PagePictures()
{
    std::vector<Picture> pictures;
    for (const Entry& entry : Entries()) {
        pictures.push_back({entry.spec.path, entry.draw(entry.spec.size)});
    }
    return pictures;
}

// A failed picture does not stop the loop: the others are still written and the result turns
// false. An empty list gives true.
bool WritePngPictures(const std::string& folder, const std::vector<Picture>& pictures)
{
    bool ok = true;
    for (const Picture& p : pictures) {
        const std::filesystem::path path = std::filesystem::path(folder) / p.path;
        std::error_code error;
        // With an error code the call reports a failure without throwing. The code is not looked
        // at, so the result rests on the write below.
        std::filesystem::create_directories(path.parent_path(), error);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The image is encoded into memory first, so a picture that cannot be encoded leaves its
        // file on disk untouched.
        if (!p.image.save(&buffer, "PNG")) {
            ok = false;
            continue;
        }
        // The write stands before "&& ok" on purpose. The other way round, one earlier failure
        // would make the short circuit skip the writes of the remaining pictures.
        ok = platform::file::WriteFileReplacing(path.string(), std::string_view(bytes.constData(), bytes.size())).ok &&
             ok;
    }
    return ok;
}

bool WriteGuidePdf(const std::string& html, const std::string& path)
{
    QByteArray bytes;
    {
        // The inner block ends the writer and the buffer before the bytes are read. The buffer is
        // declared before the writer, so it is destroyed after it and the writer never outlives
        // its device.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Wispel and Tobrel user guide"));
        writer.setCreator(QStringLiteral("Wispel"));
        // The margins are 18 mm on each side, which leaves 174 x 261 mm of the 210 x 297 mm sheet.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                         QPageLayout::Millimeter));
        QTextDocument document;
        // The text is taken as UTF-8, and its length is passed along so that the conversion does
        // not depend on a closing zero.
        document.setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())));
        document.print(&writer);
    }
    // Printing returns no result, so the header is the test: without it nothing is written and a
    // file already at the path stays as it was.
    if (!bytes.startsWith("%PDF")) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return platform::file::WriteFileReplacing(path, std::string_view(bytes.constData(), bytes.size())).ok;
}

}  // namespace qdata
