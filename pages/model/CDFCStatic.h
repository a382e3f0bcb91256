#pragma once

// The static widget: a rectangle with a background colour (or none), a text colour, an
// alignment choice and an optional background picture. Above all the base of the page, the
// sub-page, the video area and the picture, which inherit its picture flag, its cached picture
// and the export of their own picture at save time (DrawPicture).

#include "pages/model/CDFCControl.h"

#include <QImage>

#include <string>

namespace pages::model {

class CDFCStatic : public CDFCControl {
public:
    CDFCStatic();

    void OnPropertyChanged(int propertyId, const std::string& value) override;
    void FillProperties(IPropertySheet& sheet) override;
    void CopyFrom(const CDFCControl& other, bool sizesOnly) override;
    void Draw(platform::ui::Canvas& canvas) override;

    void SetImageFlag(bool flag) { m_imageFlag = flag; }
    bool HasImage() const { return m_imageFlag; }
    void SetBackTransparent(bool transparent) { m_backTransparent = transparent; }
    bool IsBackTransparent() const { return m_backTransparent; }
    const std::string& GetAlign() const { return m_align; }
    int GetAlignCode() const { return m_alignCode; }
    // While a save exports pictures: the widget's picture as "<Type>_<ID>.png" in the widget
    // picture folder (the background picture stretched to the display size with the picture
    // flag, else the drawn display area), recorded through SetTargetImage.
    void DrawPicture(platform::ui::Canvas& canvas);

protected:
    // Loads BkImage into the cached picture (released first); false when it cannot be read.
    // `onlyTheUsers` as ReadPictureFile gives it.
    bool LoadCachedPicture(bool* onlyTheUsers = nullptr);
    // BkImage stretched into the rectangle inset by 1 when the picture flag is set and it
    // loads; else that inset rectangle in BackColor.
    void DrawBackground(platform::ui::Canvas& canvas, const Rect& r, bool premultiply);
    // The page and sub-page background picture row: "Empty" clears it, "Browse File..."
    // chooses a picture and copies it into the picture folder; any other text only refreshes.
    void ApplyBackgroundImageRow(const std::string& value);
    // The page and sub-page frame: moves the canvas's child frame to (x, y) with the zoomed
    // size plus its borders (13) and caption (40). Without a canvas the message mk_117.
    Rect MoveChildFrame(int x, int y);
    // The page and sub-page page drawing on R: background, 3D frame, border, grid (columns
    // and rows from gridSize), then DrawPicture.
    void DrawPage(platform::ui::Canvas& canvas, const Rect& r, int gridWidth, int gridHeight, bool grid);
    // The page and sub-page export: Draw with the display rectangle standing in for the zoomed
    // one, which is then restored.
    void DrawPageAtDisplaySize(platform::ui::Canvas& canvas);
    // The page and sub-page zoomed rectangle: the display rectangle with its size scaled by a
    // zoom below 1, else the display rectangle itself. Returns the zoom.
    double FitZoomedPageRect();

    bool m_imageFlag = false;
    std::string m_align = "Left";
    bool m_backTransparent = false;
    int m_alignCode = 0;
    QImage m_cachedImage;
};

}  // namespace pages::model
