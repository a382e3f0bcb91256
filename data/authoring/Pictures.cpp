// The pictures of the libraries, trees and hosts, drawn with plain shapes and short labels.

#include "data/authoring/DataFiles.h"
#include "data/authoring/DevicePictures.h"
#include "data/authoring/Devices.h"
#include "data/authoring/Libraries.h"
#include "data/authoring/SymbolDefinitions.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>

#include <map>
#include <sstream>

namespace qdata {

namespace {

// Draws the pictures for the image numbers and the hosts and returns them as a list of paths and
// images, without writing anything. Pictures first has Looks gather a label and a colour per image
// number, then picks a drawing for each number it is asked for and falls back to a grey numbered
// tile. The small pictures lie on a ground of kTransparentRgb, and their shapes keep hard edges so
// that this colour stays exact around them. This constant is the side of the square library tiles
// in pixels.
constexpr int kTileSize = 48;

struct TileLook {
    std::string label;
    QColor colour;
};

// A short label: a short caption as it is, else the first letters of its words.
std::string Abbreviation(const std::string& caption)
{
    // The size counts bytes, not letters. "NAND" stays as it is, while "Any Change" goes on to the
    // loop below and becomes "AC".
    if (caption.size() <= 5) {
        return caption;
    }
    std::istringstream words(caption);
    std::string word;
    std::string letters;
    // Stops at four letters, so "Multi-Way Switch With Memory" becomes "MSWM". Reading with >>
    // skips spaces and yields no empty word, so word[0] exists.
    while (words >> word && letters.size() < 4) {
        letters += word[0];
    }
    return letters;
}

// Later groups overwrite earlier ones that use the same image number, so the order of the loops is
// a ranking, with the fixed labels at the end winning over the rest.
std::map<int, TileLook> Looks()
{
    std::map<int, TileLook> looks;
    for (const SymbolDef& s : ProgramSymbols()) {
        looks[s.imageId] = {Abbreviation(s.caption), QColor(40, 90, 170)};
    }
    for (const SymbolDef& s : DeviceSymbols()) {
        looks[s.imageId] = {Abbreviation(s.caption), QColor(30, 130, 80)};
    }
    for (const CardFile& c : Cards()) {
        looks[c.card.imageId] = {Abbreviation(c.card.deviceName), QColor(190, 110, 30)};
    }
    for (const DeviceDef& d : NetObjects()) {
        looks[d.imageId] = {Abbreviation(d.deviceName), QColor(150, 60, 140)};
    }
    for (const HostDef& h : Hosts()) {
        looks[h.libraryImage] = {"QC" + std::to_string(h.number), QColor(60, 60, 70)};
    }
    const std::pair<int, const char*> fixed[] = {{20, "NET"}, {21, "SLOT"}, {40, "COM"}, {41, "IR"},
                                                 {42, "RF"},  {43, "REL"},  {44, "ZONE"}};
    for (const auto& [id, label] : fixed) {
        looks[id] = {label, QColor(120, 120, 40)};
    }
    return looks;
}

// Leaves the bold font set on the painter and draws in its current pen, so the callers switch to
// their label colour first.
void DrawLabel(QPainter& painter, const QRect& area, const std::string& label, int pointSize)
{
    QFont font = painter.font();
    font.setPointSize(pointSize);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(area, Qt::AlignCenter, QString::fromStdString(label));
}

QImage Tile(const TileLook& look)
{
    QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(kTransparentRgb));
    QPainter painter(&image);
    // Smoothed edges would mix the tile's outline with the transparent colour and leave a fringe
    // of pixels that no longer match it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    painter.setBrush(look.colour);
    // Without smoothing the outline adds one pixel to the width, so a rectangle of 41 from 3
    // covers 3 to 44 and leaves 3 pixels free on each side.
    painter.drawRoundedRect(QRect(3, 3, kTileSize - 7, kTileSize - 7), 6, 6);
    painter.setPen(Qt::white);
    // Abbreviation lets captions of five characters through whole, and these need the smaller type
    // to fit.
    DrawLabel(painter, QRect(3, 3, kTileSize - 7, kTileSize - 7), look.label, look.label.size() > 4 ? 6 : 8);
    return image;
}

// A folder: the library pages and the program tree's groups.
QImage Folder(bool open)
{
    QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(kTransparentRgb));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(230, 190, 80));
    painter.drawRect(6, 12, 36, 26);
    painter.drawRect(6, 8, 14, 4);
    // The open folder is the closed one with a slanted flap drawn over its front, so both keep the
    // same outline in a tree.
    if (open) {
        painter.setBrush(QColor(250, 220, 120));
        const QPoint flap[] = {QPoint(10, 20), QPoint(44, 20), QPoint(40, 38), QPoint(6, 38)};
        painter.drawPolygon(flap, 4);
    }
    return image;
}

// Image 14: a small strip, so that the palette button's caption shows below it.
QImage CaptionStrip()
{
    QImage image(kTileSize, 16, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(kTransparentRgb));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(200, 40, 40));
    painter.drawRect(14, 2, 20, 12);
    painter.setPen(Qt::white);
    DrawLabel(painter, QRect(14, 2, 20, 12), "IR", 6);
    return image;
}

// Any other tree image: a plain numbered chip.
QImage Chip(int number)
{
    return Tile({std::to_string(number), QColor(110, 110, 110)});
}

// A picture of the Configure System page (32 x 32 on the transparent grey): the device's tile
// drawn small, its label in a smaller type.
QImage SystemTile(const TileLook& look)
{
    constexpr int kSize = 32;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(kTransparentRgb));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    painter.setBrush(look.colour);
    // The same sum as for the large tile: 29 from 1 covers 1 to 30, which leaves one pixel free
    // all round.
    painter.drawRoundedRect(QRect(1, 1, kSize - 3, kSize - 3), 4, 4);
    painter.setPen(Qt::white);
    DrawLabel(painter, QRect(1, 1, kSize - 3, kSize - 3), look.label, look.label.size() > 3 ? 5 : 6);
    return image;
}

// Picture 0 of the Configure System page: the network area's corner, three stations on a line.
QImage NetworkAreaPicture()
{
    constexpr int kSize = 32;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(kTransparentRgb));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(20, 60, 120), 2));
    painter.drawLine(4, 24, 28, 24);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(70, 140, 220));
    for (const int x : {3, 13, 23}) {
        // The drop starts at the lower edge of the station's box (5 + 9 = 14) and ends on the
        // network line at 24.
        painter.drawLine(x + 3, 14, x + 3, 24);
        painter.drawRect(x, 5, 7, 9);
    }
    return image;
}

// Takes its size from the host and fills the whole area with an opaque colour, so no transparent
// ground is involved here.
QImage HostPicture(const HostDef& host)
{
    QImage image(host.width, host.height, QImage::Format_RGB32);
    image.fill(QColor(45, 48, 56));
    QPainter painter(&image);
    painter.setPen(QColor(20, 20, 24));
    painter.setBrush(Qt::NoBrush);
    // The outline is drawn one pixel beyond the given width and height, so without the - 1 its
    // right and bottom sides would fall outside the image.
    painter.drawRect(0, 0, host.width - 1, host.height - 1);
    painter.setPen(QColor(220, 220, 230));
    DrawLabel(painter, QRect(10, 8, host.width - 20, 24), host.deviceName, 12);
    // Power and status lamps.
    const QColor lamps[] = {QColor(60, 200, 80), QColor(230, 180, 40), QColor(200, 60, 60)};
    int x = 12;
    for (const QColor& lamp : lamps) {
        painter.setPen(Qt::black);
        painter.setBrush(lamp);
        painter.drawEllipse(x, 44, 10, 10);
        x += 18;
    }
    // The slot bays behind the cards: the host places its cards 36 pixels in and 100 down.
    painter.setPen(QColor(20, 20, 24));
    painter.setBrush(QColor(25, 27, 32));
    // The bound is inclusive: openSlots of 3 gives four bays, with their left edges at 33, 119,
    // 205 and 291.
    for (int slot = 0; slot <= host.openSlots; ++slot) {
        // A bay starts 3 pixels left of and above its card's place (33 and 97 for 36 and 100), so
        // its edge shows around the card.
        painter.drawRect(36 + slot * 86 - 3, 97, 81, 46);
    }
    return image;
}

}  // namespace

// The list holds three groups in this order: numbered images, host pictures, small system
// pictures. The same number may occur in the first and the last group, under different paths.
std::vector<Picture> Pictures()
{
    std::vector<Picture> pictures;
    const std::map<int, TileLook> looks = Looks();
    for (const int number : ImageNumbers()) {
        QImage image;
        // The special numbers are tested before the looks, so they keep their own drawing even if
        // a symbol or device claims the same number.
        if (number == 1 || number == 0) {
            image = Folder(false);
        } else if (number == 2) {
            image = Folder(true);
        } else if (number == kCaptionImage) {
            image = CaptionStrip();
        } else if (number == kRoutingOriginImage) {
            image = RoutingOriginMarker();
        } else if (const auto look = looks.find(number); look != looks.end()) {
            image = Tile(look->second);
        } else {
            image = Chip(number);
        }
        pictures.push_back({"Image/" + std::to_string(number) + ".bmp", image});
    }
    for (const HostDef& h : Hosts()) {
        pictures.push_back({"QuarvDB/" + HostPictureName(h), HostPicture(h)});
    }
    for (const int number : HostImageIds()) {
        const auto look = looks.find(number);
        // Number 0 is settled first, so it shows the network area here although it is a folder
        // among the large images. The iterator is used only after the comparison with end().
        const QImage image = number == 0           ? NetworkAreaPicture()
                             : look != looks.end() ? SystemTile(look->second)
                                                   : SystemTile({std::to_string(number), QColor(110, 110, 110)});
        pictures.push_back({"Image/Host32/" + std::to_string(number) + ".bmp", image});
    }
    return pictures;
}

}  // namespace qdata
