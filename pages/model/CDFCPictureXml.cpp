#include "pages/model/CDFCPicture.h"
#include "pages/model/CDFCVedio.h"
#include "pages/model/XmlValueForms.h"

#include <string>

namespace pages::model {

using platform::xml::XmlElement;

namespace {

// The video area's placeholder picture in the program folder, as the file names it.
constexpr const char* VideoPlaceholder = ".\\image\\video.png";

XmlElement& WriteVisibility(XmlElement& control, const CDFCControl& widget)
{
    XmlElement& appearance = AddChildElement(control, "Appearance");
    appearance.SetAttribute("Visible", FlagText(widget.IsVisible()));
    appearance.SetAttribute("Enable", FlagText(widget.IsEnable()));
    return appearance;
}

}  // namespace

int CDFCVedio::WriteXml(XmlElement& parent)
{
    XmlElement& control = AddChildElement(parent, "Control");
    CDFCControl::WriteXml(control);
    WriteVisibility(control, *this);
    XmlElement& style = AddChildElement(control, "Style");
    style.SetAttribute("BackgrundColor", ColorText(m_backColor, false));
    style.SetAttribute("BackgroundImage", VideoPlaceholder);
    return 0;
}

int CDFCVedio::ReadXml(const XmlElement* element)
{
    if (element == nullptr) {
        return -1;
    }
    CDFCControl::ReadXml(element);
    for (const auto& child : element->children) {
        const XmlElement& e = *child;
        if (e.name == "Appearance") {
            SetVisible(ReadFlag(e.FindAttribute("Visible")));
            SetEnable(ReadFlag(e.FindAttribute("Enable")));
        } else if (e.name == "Style") {
            SetBackColor(ReadColor(e.FindAttribute("BackgrundColor")));
            const std::string image = ReadText(e.FindAttribute("BackgroundImage"));
            SetImageFlag(!image.empty());
            ResolveImagePath(image);
        }
    }
    return 0;
}

int CDFCPicture::WriteXml(XmlElement& parent)
{
    XmlElement& control = AddChildElement(parent, "Control");
    CDFCControl::WriteXml(control);
    WriteVisibility(control, *this);
    XmlElement& style = AddChildElement(control, "Style");
    style.SetAttribute("BackgrundColor", ColorText(m_backColor, false));
    style.SetAttribute("BackgroundImage", m_bkImage);
    return 0;
}

int CDFCPicture::ReadXml(const XmlElement* element)
{
    if (element == nullptr) {
        return -1;
    }
    CDFCControl::ReadXml(element);
    for (const auto& child : element->children) {
        const XmlElement& e = *child;
        if (e.name == "Appearance") {
            SetVisible(ReadFlag(e.FindAttribute("Visible")));
            SetEnable(ReadFlag(e.FindAttribute("Enable")));
        } else if (e.name == "Style") {
            SetBackColor(ReadColor(e.FindAttribute("BackgrundColor")));
            const std::string image = ReadText(e.FindAttribute("BackgroundImage"));
            SetImageFlag(!image.empty());
            SetBkImage(image);
        }
    }
    return 0;
}

}  // namespace pages::model
