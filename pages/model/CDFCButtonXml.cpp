/*
 * Saves a button to the page project file and loads it again. WriteXml adds one Control element
 * under the element it is given, lets the base put the identity and design rectangle on it, then
 * adds the children Appearance, Style, TargetImg and Event. ReadXml is handed such a Control
 * element itself, runs the base reader first and then picks each child by its name, so an absent
 * child leaves its fields as they were. A join number or delay out of range is reported in a
 * message box, and loading goes on.
 */
#include "pages/model/CDFCButton.h"
#include "pages/model/PageStrings.h"
#include "pages/model/ProjectState.h"
#include "pages/model/XmlValueForms.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <string>

namespace pages::model {

using platform::xml::XmlAttribute;
using platform::xml::XmlElement;

namespace {

// Longest delay a button takes from the file, in milliseconds.
constexpr int MaxDelayTime = 99999999;

void ShowPlainMessage(const std::string& text)
{
    platform::ui::ShowMessageBox(text, platform::ui::AppStrings().Get(IdsAppName), platform::ui::MbOk);
}

}  // namespace

int CDFCButton::WriteXml(XmlElement& parent)
{
    // The base writes its attributes onto whatever element it is handed, so it must get the new
    // Control element and not `parent`.
    XmlElement& control = AddChildElement(parent, "Control");
    CDFCControl::WriteXml(control);

    XmlElement& appearance = AddChildElement(control, "Appearance");
    appearance.SetAttribute("Visible", FlagText(m_visible));
    appearance.SetAttribute("Enable", FlagText(m_enable));
    appearance.SetAttribute("Border", FlagText(m_border));
    appearance.SetAttribute("BorderType", m_borderType);
    appearance.SetAttribute("BorderColor", ColorText(m_borderColor, false));
    appearance.SetAttribute("BtnType", GetBtnType());

    XmlElement& style = AddChildElement(control, "Style");
    style.SetAttribute("Font", FontText(m_font));
    style.SetAttribute("Text", m_text);
    style.SetAttribute("TextPos", "middle");
    style.SetAttribute("TextColor", ColorText(m_textColor, true));
    style.SetAttribute("NormalColor", ColorText(m_normalColor, true));
    style.SetAttribute("PressColor", ColorText(m_pressColor, true));
    style.SetAttribute("Icon", FlagText(m_icon));
    // Picture paths go out through PictureReferenceText and come back through
    // ResolvePictureReference with the project's picture folder, so a change to one side needs the
    // matching change to the other.
    style.SetAttribute("IconImage", PictureReferenceText(m_iconImage));
    style.SetAttribute("IconAilgn", m_iconAlign);
    style.SetAttribute("ImageStretch", FlagText(m_imageStretch));
    style.SetAttribute("NormalImage", PictureReferenceText(m_normalImage));
    style.SetAttribute("PressImage", PictureReferenceText(m_pressImage));
    style.SetAttribute("Transparent", "255");

    XmlElement& target = AddChildElement(control, "TargetImg");
    target.SetAttribute("BtnDownUp", m_btnDownUp);
    target.SetAttribute("BtnDown", m_btnDown);

    XmlElement& event = AddChildElement(control, "Event");
    event.SetAttribute("JumpPage", m_jumpPage);
    event.SetAttribute("JoinNumber", std::to_string(m_joinNumber));
    event.SetAttribute("DelayTime", std::to_string(m_delayTime));
    // m_autolock is a number but the file holds a flag: a stored 5 is written as set and comes
    // back as 1.
    event.SetAttribute("Autolock", FlagText(m_autolock != 0));
    event.SetAttribute("MutualLockGroup", m_mutualLockGroup);
    return 0;
}

int CDFCButton::ReadXml(const XmlElement* element)
{
    if (element == nullptr) {
        return -1;
    }
    // Has to run before the loop, because the Appearance branch searches m_name, which the base
    // takes from the element's Name.
    CDFCControl::ReadXml(element);
    const std::string& pictureFolder = Project().imagePath;
    for (const auto& child : element->children) {
        const XmlElement& e = *child;
        if (e.name == "Appearance") {
            SetVisible(ReadFlag(e.FindAttribute("Visible")));
            SetEnable(ReadFlag(e.FindAttribute("Enable")));
            SetBorder(ReadFlag(e.FindAttribute("Border")));
            SetBorderColor(ReadColor(e.FindAttribute("BorderColor")));
            SetBorderType(ReadText(e.FindAttribute("BorderType")));
            // The exact text "Lable" anywhere in the name makes the button a label: "IDC_Lable3"
            // matches, "IDC_Label3" does not. Without a match SetLabel is not called.
            if (m_name.find("Lable") != std::string::npos) {
                SetLabel(true);
            }
            SetBtnType(ReadText(e.FindAttribute("BtnType")));
        } else if (e.name == "Style") {
            // Without a Font attribute the current font stays; the other attributes here are
            // applied whether they are present or not.
            if (const std::string* font = e.FindAttribute("Font")) {
                ReadFontText(*font, m_font);
            }
            SetText(ReadText(e.FindAttribute("Text")));
            SetTextColor(ReadColor(e.FindAttribute("TextColor")));
            SetNormalColor(ReadColor(e.FindAttribute("NormalColor")));
            SetPressColor(ReadColor(e.FindAttribute("PressColor")));
            SetImageStretch(ReadFlag(e.FindAttribute("ImageStretch")));
            SetNormalImage(ResolvePictureReference(ReadText(e.FindAttribute("NormalImage")), pictureFolder));
            SetPressImage(ResolvePictureReference(ReadText(e.FindAttribute("PressImage")), pictureFolder));
            SetIconImage(ResolvePictureReference(ReadText(e.FindAttribute("IconImage")), pictureFolder));
        } else if (e.name == "TargetImg") {
            // These two texts go to their setters as they stand in the file, without the folder
            // lookup the Style pictures get.
            SetBtnDownUpImage(ReadText(e.FindAttribute("BtnDownUp")));
            SetBtnDownImage(ReadText(e.FindAttribute("BtnDown")));
        } else if (e.name == "Event") {
            m_jumpPage = ReadText(e.FindAttribute("JumpPage"));
            const int join = ReadDecimal(e.FindAttribute("JoinNumber"));
            // Both ends, 0 and MaxJoinNumber, are accepted. A rejected number keeps the earlier
            // m_joinNumber, and the method still returns 0.
            if (join < 0 || join > static_cast<int>(MaxJoinNumber)) {
                ShowPlainMessage(" paramter cross border \r\nerror code: mk_155");
            } else {
                m_joinNumber = join;
            }
            const int delay = ReadDecimal(e.FindAttribute("DelayTime"));
            // 99999999 is still taken; 100000000 brings the message and m_delayTime keeps its
            // earlier value.
            if (delay < 0 || delay > MaxDelayTime) {
                ShowPlainMessage("paramter illegal \r\nerror code:mk_151");
            } else {
                m_delayTime = delay;
            }
            m_autolock = ReadFlag(e.FindAttribute("Autolock")) ? 1 : 0;
            const std::string group = ReadText(e.FindAttribute("MutualLockGroup"));
            // A button without a group must not be joined to a group with an empty name.
            if (!group.empty()) {
                JoinLockGroupOnLoad(group, this);
            }
        }
    }
    return 0;
}

}  // namespace pages::model
