/*
 * Turns a stored font record into the font a dialog opens with, then folds the dialog's result
 * back into the record. The way back compares the closing font with the opening one, not with the
 * record, so a face or size substituted on the way in does not count as an edit.
 */
#include "pages/designer/FontChoice.h"

#include <QFontInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pages::designer {

namespace {

// Points of a 96-dot-per-inch screen for a height in pixels, and back.
double PointsOfPixels(int pixels)
{
    // The sign is dropped: heights of 12 and -12 both give 9 points.
    return std::abs(pixels) * 72.0 / 96.0;
}

int PixelsOfPoints(double points)
{
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

// The size a font gives, in points (a font set in pixels is turned into points).
double PointsOf(const QFont& font)
{
    if (font.pointSizeF() > 0) {
        return font.pointSizeF();
    }
    // QFont reports -1 for the unit it was not set in; when neither unit is set, the resolved
    // font's size is used.
    return font.pixelSize() > 0 ? PointsOfPixels(font.pixelSize()) : QFontInfo(font).pointSizeF();
}

}  // namespace

QFont DialogStartFont(const model::LogFont& record, int pixelHeight)
{
    QFont font(QString::fromStdU16String(record.FaceName()));
    font.setPointSizeF(pixelHeight != 0 ? PointsOfPixels(pixelHeight) : 9.0);
    font.setWeight(record.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    return font;
}

model::LogFont ApplyDialogFont(const model::LogFont& record, const QFont& shown, const QFont& chosen)
{
    model::LogFont result = record;
    if (chosen.family() != shown.family()) {
        result.SetFaceName(chosen.family().toStdU16String());
    }
    const double points = PointsOf(chosen);
    if (std::fabs(points - PointsOf(shown)) > 0.01 && points > 0) {
        // A negative height means character height, as in a Windows LOGFONT: 9 points give -12.
        // The floor of 1 keeps a tiny size from becoming 0, which asks for a default height.
        result.height = -std::max(1, PixelsOfPoints(points));
    }
    if (chosen.bold() != shown.bold()) {
        result.weight = chosen.bold() ? 700 : 400;
    }
    if (chosen.italic() != shown.italic()) {
        result.italic = chosen.italic() ? 1 : 0;
    }
    if (chosen.underline() != shown.underline()) {
        result.underline = chosen.underline() ? 1 : 0;
    }
    if (chosen.strikeOut() != shown.strikeOut()) {
        result.strikeOut = chosen.strikeOut() ? 1 : 0;
    }
    return result;
}

}  // namespace pages::designer
