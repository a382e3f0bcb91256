/*
 * Stores the bar as a Control element with Appearance, Style, TargetImg and Event children, and
 * reads it back by the same names. The base writes and reads its own part first. A name changed in
 * one method must change in the other, and files saved earlier keep the old one.
 */
#include "pages/model/CDFCProgress.h"
#include "pages/model/XmlValueForms.h"

#include <string>

namespace pages::model {

using platform::xml::XmlElement;

int CDFCProgress::WriteXml(XmlElement& parent)
{
    XmlElement& control = AddChildElement(parent, "Control");
    CDFCControl::WriteXml(control);

    XmlElement& appearance = AddChildElement(control, "Appearance");
    appearance.SetAttribute("Visible", FlagText(m_visible));
    appearance.SetAttribute("Enable", FlagText(m_enable));
    appearance.SetAttribute("Border", FlagText(m_border));
    appearance.SetAttribute("BorderColor", ColorText(m_borderColor, false));

    XmlElement& style = AddChildElement(control, "Style");
    style.SetAttribute("IsVertical", FlagText(m_isVertical));
    style.SetAttribute("BackgrundColor", ColorText(m_backColor, false));
    style.SetAttribute("ElapsedColor", ColorText(m_textColor, false));
    style.SetAttribute("MaxValue", std::to_string(m_maxValue));
    style.SetAttribute("MinValue", std::to_string(m_minValue));
    style.SetAttribute("Percent", std::to_string(m_percent));

    // These are the names ExportState recorded last, so the export drawing has to run before this
    // for the file to name the new pictures.
    XmlElement& target = AddChildElement(control, "TargetImg");
    target.SetAttribute("Process_fore", m_processFore);
    target.SetAttribute("Process_back", m_processBack);

    AddChildElement(control, "Event").SetAttribute("JoinNumber", std::to_string(m_joinNumber));
    return 0;
}

int CDFCProgress::ReadXml(const XmlElement* element)
{
    if (element == nullptr) {
        return -1;
    }
    CDFCControl::ReadXml(element);
    // Children are matched by name, so their order does not matter. Unknown ones are skipped, and
    // a missing group leaves its fields as they were.
    for (const auto& child : element->children) {
        const XmlElement& e = *child;
        if (e.name == "Appearance") {
            SetVisible(ReadFlag(e.FindAttribute("Visible")));
            SetEnable(ReadFlag(e.FindAttribute("Enable")));
            SetBorder(ReadFlag(e.FindAttribute("Border")));
            SetBorderColor(ReadColor(e.FindAttribute("BorderColor")));
        } else if (e.name == "Style") {
            SetVertical(ReadFlag(e.FindAttribute("IsVertical")));
            SetBackColor(ReadColor(e.FindAttribute("BackgrundColor")));
            SetTextColor(ReadColor(e.FindAttribute("ElapsedColor")));
            // The three numbers are stored as read, without the ordering OnPropertyChanged
            // applies, so DrawBar limits its extents itself.
            SetMaxValue(ReadDecimal(e.FindAttribute("MaxValue")));
            SetMinValue(ReadDecimal(e.FindAttribute("MinValue")));
            SetPercent(ReadDecimal(e.FindAttribute("Percent")));
        } else if (e.name == "TargetImg") {
            SetForeImage(ReadText(e.FindAttribute("Process_fore")));
            SetBackImage(ReadText(e.FindAttribute("Process_back")));
        } else if (e.name == "Event") {
            SetJoinNumber(ReadDecimal(e.FindAttribute("JoinNumber")));
        }
    }
    return 0;
}

}  // namespace pages::model
