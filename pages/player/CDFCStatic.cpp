/*
 * Supplies the text widget's defaults, alignment lookup and the background that pages and
 * sub-pages also draw.
 */
#include "pages/player/CDFCStatic.h"

#include "pages/model/PictureFile.h"

namespace pages::player {

CDFCStatic::CDFCStatic()
{
    m_type = u"DFCStatic";
    m_name = u"IDC_TEXT";
    m_text = u"Text";
}

CDFCStatic::~CDFCStatic() = default;

void CDFCStatic::SetAlign(const std::u16string& align)
{
    m_align = align;
    static const std::u16string names[] = {u"Left", u"Top", u"Right", u"Bottom", u"Middle"};
    // The match is exact; an unknown name is stored as text but leaves the earlier code in place.
    for (int code = 0; code < 5; ++code) {
        if (align == names[code]) {
            m_alignCode = code;
        }
    }
}

void CDFCStatic::DrawBackground(platform::ui::Canvas& canvas, bool premultiply)
{
    const Rect area = Inset(m_rect, 1);
    if (m_imageFlag) {
        QImage picture = model::ReadPictureToDraw(m_bkImage);
        if (!picture.isNull()) {
            if (premultiply) {
                PremultiplyAlpha(picture);
            }
            canvas.StretchBlend(area, picture);
            // No colour goes under a picture, so its see-through parts show the canvas.
            return;
        }
    }
    FillColor(canvas, area, m_backColor);
}

}  // namespace pages::player
