#pragma once

// The label class of the run-time family. The player never makes a label of its own (the
// designer writes labels as buttons); it is the base of the page, the sub-page and the video
// area and carries their background-picture flag.

#include "pages/player/CDFCControl.h"

namespace pages::player {

class CDFCStatic : public CDFCControl {
public:
    CDFCStatic();
    ~CDFCStatic() override;

    void SetImageFlag(int flag) { m_imageFlag = flag; }
    int HasImage() const { return m_imageFlag; }
    void SetBackTransparent(int transparent) { m_backTransparent = transparent; }
    int IsBackTransparent() const { return m_backTransparent; }
    // "Left" 0, "Top" 1, "Right" 2, "Bottom" 3, "Middle" 4; another text keeps the code.
    void SetAlign(const std::u16string& align);
    void SetAlignCode(int code) { m_alignCode = code; }
    int GetAlignCode() const { return m_alignCode; }

protected:
    // Fills the rectangle less 1 pixel on each side with the picture of BkImage (stretched)
    // or, without a picture or when it cannot be read, with BackColor.
    void DrawBackground(platform::ui::Canvas& canvas, bool premultiply);

    int m_imageFlag = 0;
    std::u16string m_align = u"Left";
    int m_backTransparent = 0;
    int m_alignCode = 0;
};

}  // namespace pages::player
