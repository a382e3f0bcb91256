#include "pages/model/CDFCPicture.h"
#include "pages/model/CDFCVedio.h"
#include "pages/model/XmlValueForms.h"

#include <functional>
#include <string>

namespace pages::model {

using platform::xml::XmlElement;

namespace {

// The video area's placeholder picture in the program folder, as the file names it.
constexpr const char* VideoPlaceholder = ".\\image\\video.png";

// The element the video area and the picture share: the base attributes, Appearance
// (Visible, Enable) and Style (BackgrundColor, BackgroundImage).
void WritePictureElement(XmlElement& parent, CDFCStatic& widget, const std::string& image)
{
    XmlElement& control = AddChildElement(parent, "Control");
    widget.CDFCControl::WriteXml(control);
    XmlElement& appearance = AddChildElement(control, "Appearance");
    appearance.SetAttribute("Visible", FlagText(widget.IsVisible()));
    appearance.SetAttribute("Enable", FlagText(widget.IsEnable()));
    XmlElement& style = AddChildElement(control, "Style");
    style.SetAttribute("BackgrundColor", ColorText(widget.GetBackColor(), false));
    style.SetAttribute("BackgroundImage", image);
}

// Reads what WritePictureElement writes; each Style's picture text sets the picture flag and
// is handed to `applyImage`.
int ReadPictureElement(const XmlElement* element, CDFCStatic& widget,
                       const std::function<void(const std::string&)>& applyImage)
{
    if (element == nullptr) {
        return -1;
    }
    widget.CDFCControl::ReadXml(element);
    for (const auto& child : element->children) {
        const XmlElement& e = *child;
        if (e.name == "Appearance") {
            widget.SetVisible(ReadFlag(e.FindAttribute("Visible")));
            widget.SetEnable(ReadFlag(e.FindAttribute("Enable")));
        } else if (e.name == "Style") {
            widget.SetBackColor(ReadColor(e.FindAttribute("BackgrundColor")));
            const std::string image = ReadText(e.FindAttribute("BackgroundImage"));
            widget.SetImageFlag(!image.empty());
            applyImage(image);
        }
    }
    return 0;
}

}  // namespace

int CDFCVedio::WriteXml(XmlElement& parent)
{
    WritePictureElement(parent, *this, VideoPlaceholder);
    return 0;
}

int CDFCVedio::ReadXml(const XmlElement* element)
{
    return ReadPictureElement(element, *this, [this](const std::string& image) { ResolveImagePath(image); });
}

int CDFCPicture::WriteXml(XmlElement& parent)
{
    WritePictureElement(parent, *this, m_bkImage);
    return 0;
}

int CDFCPicture::ReadXml(const XmlElement* element)
{
    return ReadPictureElement(element, *this, [this](const std::string& image) { SetBkImage(image); });
}

}  // namespace pages::model
