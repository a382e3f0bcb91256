/*
 * Moves a control's name, type, ID and rectangle between the object and the attributes of one XML
 * element. The base write and read use the design rectangle, while a derived class can call the
 * two attribute helpers itself and pick another one. Type is written but not read back here, and
 * reading an ID also enters it in the shared ID pool.
 */
#include "pages/model/CDFCControl.h"
#include "pages/model/IdPool.h"
#include "pages/model/Iexception.h"
#include "pages/model/XmlValueForms.h"

#include <algorithm>
#include <string>

namespace pages::model {

using platform::xml::XmlElement;

void CDFCControl::WriteBaseAttributes(XmlElement& element, const Rect& rect) const
{
    element.SetAttribute("Name", m_name);
    element.SetAttribute("Type", m_type);
    element.SetAttribute("ID", m_id);
    element.SetAttribute("X", std::to_string(rect.left));
    element.SetAttribute("Y", std::to_string(rect.top));
    element.SetAttribute("Width", std::to_string(rect.Width()));
    element.SetAttribute("Height", std::to_string(rect.Height()));
}

// Writes onto the element it is given and adds no child, so the caller must create the control's
// own element first.
int CDFCControl::WriteXml(XmlElement& parent)
{
    WriteBaseAttributes(parent, m_designRect);
    return 0;
}

void CDFCControl::ReadBaseAttributes(const XmlElement& element, bool displayRect)
{
    SetName(ReadText(element.FindAttribute("Name")));
    SetID(ReadText(element.FindAttribute("ID")));
    // An empty ID skips the pool. A refusal costs only the registration, since both handlers let
    // the read go on to the geometry.
    if (!m_id.empty()) {
        try {
            findbigelement::get_instance().append(ReadDecimal(&m_id));
        } catch (const Iexception& error) {
            error.Show();
        } catch (...) {
            // Any other refusal of the pool leaves the ID as read.
        }
    }
    // Positions are held far inside the int range so that no edge computed from them overflows.
    const int x = std::clamp(ReadDecimal(element.FindAttribute("X")), -MaxFilePosition, MaxFilePosition);
    const int y = std::clamp(ReadDecimal(element.FindAttribute("Y")), -MaxFilePosition, MaxFilePosition);
    const int width = ReadSize(element.FindAttribute("Width"));
    const int height = ReadSize(element.FindAttribute("Height"));
    if (displayRect) {
        MoveTo(x, y);
        SetSize(width, height);
    } else {
        MoveDesignTo(x, y);
        SetDesignSize(width, height);
    }
}

int CDFCControl::ReadXml(const XmlElement* element)
{
    if (element == nullptr) {
        return -1;
    }
    ReadBaseAttributes(*element, false);
    return 0;
}

}  // namespace pages::model
