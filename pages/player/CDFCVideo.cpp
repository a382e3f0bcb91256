#include "pages/player/CDFCVideo.h"

#include "pages/player/PlayerState.h"
#include "pages/player/ReadForms.h"

namespace pages::player {

CDFCVideo::CDFCVideo()
{
    m_type = u"DFCVideo";
    m_name = u"Video";
    m_backColor = 0;
}

CDFCVideo::~CDFCVideo() = default;

int CDFCVideo::ReadXml(const platform::xml::XmlElement* element)
{
    if (CDFCControl::ReadXml(element) != 0) {
        return -1;
    }
    for (const auto& child : element->children) {
        if (child->name == "Appearance") {
            m_visible = ReadFlagValue(*child, "Visible");
            m_enable = ReadFlagValue(*child, "Enable");
        } else if (child->name == "Style") {
            m_backColor = ReadColorValue(*child, "BackgrundColor");
            const std::string image = ReadBytes(*child, "BackgroundImage");
            m_imageFlag = image.empty() ? 0 : 1;
            m_bkImage = ProgramPicturePath(image);
        }
    }
    return 0;
}

void CDFCVideo::Draw(platform::ui::Canvas& canvas)
{
    if (!m_visible) {
        return;
    }
    // The video picture is drawn as it is stored, without premultiplying; a name that names
    // no file of the folder, like a missing picture, gives the BackColor fill.
    DrawBackground(canvas, false);
}

}  // namespace pages::player
