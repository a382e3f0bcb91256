/*
 * Saves and loads pages and sub-pages, as "Object" and "SubObject" elements with Style, Appearance
 * and TargetImg children. A writer adds its element to the parent it is given, while a reader
 * takes the element itself and picks the children by name, so their order among each other does
 * not matter and unknown ones are skipped. Loading a page also changes shared state: the project's
 * start page name and, when DeviceIndex is -1, the screen size.
 */
#include "pages/model/CDFCForm.h"
#include "pages/model/CDFCSubpage.h"
#include "pages/model/DeviceSize.h"
#include "pages/model/Iexception.h"
#include "pages/model/ProjectState.h"
#include "pages/model/XmlValueForms.h"

#include <string>

namespace pages::model {

using platform::xml::XmlElement;

namespace {

// The picture flag is not written, because ReadStyle derives it from whether BkImage is empty. The
// picture goes out as a reference, which ReadStyle resolves against the project's image path.
void WriteStyle(XmlElement& element, const CDFCControl& page)
{
    XmlElement& style = AddChildElement(element, "Style");
    style.SetAttribute("Visible", FlagText(page.IsVisible()));
    style.SetAttribute("Enable", FlagText(page.IsEnable()));
    style.SetAttribute("BackColor", ColorText(page.GetBackColor(), true));
    style.SetAttribute("BkImage", PictureReferenceText(page.GetBkImage()));
}

// Reads a page's or sub-page's "Style" element.
void ReadStyle(const XmlElement& style, CDFCStatic& page)
{
    page.SetVisible(ReadFlag(style.FindAttribute("Visible")));
    page.SetEnable(ReadFlag(style.FindAttribute("Enable")));
    page.SetBackColor(ReadColor(style.FindAttribute("BackColor")));
    const std::string image = ReadText(style.FindAttribute("BkImage"));
    page.SetImageFlag(!image.empty());
    page.SetBkImage(ResolvePictureReference(image, Project().imagePath));
}

}  // namespace

int CDFCForm::WriteXml(XmlElement& parent)
{
    XmlElement& object = AddChildElement(parent, "Object");
    WriteBaseAttributes(object, m_rect);
    object.SetAttribute("LeftTouch", m_leftTouch);
    object.SetAttribute("RightTouch", m_rightTouch);
    WriteStyle(object, *this);
    XmlElement& appearance = AddChildElement(object, "Appearance");
    appearance.SetAttribute("Grid", FlagText(m_grid));
    appearance.SetAttribute("Border", FlagText(m_border));
    appearance.SetAttribute("HomePage", FlagText(m_homePage));
    AddChildElement(object, "TargetImg").SetAttribute("PageImg", m_pageImg);
    SetXmlNode(&object);
    return 0;
}

int CDFCForm::ReadXml(const XmlElement* element)
{
    if (element == nullptr) {
        return -1;
    }
    // Passing true puts the position and size into the display rectangle, the one WriteXml saves,
    // where the base ReadXml fills the design rectangle.
    ReadBaseAttributes(*element, true);
    SetLeftTouch(ReadText(element->FindAttribute("LeftTouch")));
    SetRightTouch(ReadText(element->FindAttribute("RightTouch")));
    for (const auto& child : element->children) {
        const XmlElement& e = *child;
        if (e.name == "Style") {
            ReadStyle(e, *this);
        } else if (e.name == "Appearance") {
            SetGrid(ReadFlag(e.FindAttribute("Grid")));
            SetBorder(ReadFlag(e.FindAttribute("Border")));
            SetHomePage(ReadFlag(e.FindAttribute("HomePage")));
            // Relies on the name already read by ReadBaseAttributes. A page without the mark
            // leaves the project's name alone, so if several pages carry it, the last one loaded
            // wins.
            if (m_homePage) {
                Project().startPageName = m_name;
            }
        } else if (e.name == "TargetImg") {
            SetTargetImage(ReadText(e.FindAttribute("PageImg")));
        }
    }
    // Has to follow ReadBaseAttributes, since the screen size is taken from the page's own
    // rectangle. A refused size is shown to the user and the load still succeeds.
    if (Project().DeviceIndex == -1) {
        try {
            CDeviceSize::get_instance().set_screensize(m_rect.Width(), m_rect.Height());
        } catch (const Iexception& error) {
            error.Show();
        }
    }
    return 0;
}

int CDFCSubpage::WriteXml(XmlElement& parent)
{
    XmlElement& object = AddChildElement(parent, "SubObject");
    // The position comes from the placement and the size from the display rectangle. A placement
    // at (100, 50) with a 200 by 80 rectangle gives edges 100, 50, 300 and 130, saved as X 100, Y
    // 50, Width 200 and Height 80.
    WriteBaseAttributes(object, Rect{m_placement.left, m_placement.top, m_placement.left + m_rect.Width(),
                                     m_placement.top + m_rect.Height()});
    WriteStyle(object, *this);
    XmlElement& appearance = AddChildElement(object, "Appearance");
    appearance.SetAttribute("Grid", FlagText(m_grid));
    appearance.SetAttribute("Border", FlagText(m_border));
    AddChildElement(object, "TargetImg").SetAttribute("PageImg", m_pageImg);
    SetXmlNode(&object);
    return 0;
}

int CDFCSubpage::ReadXml(const XmlElement* element)
{
    if (element == nullptr) {
        return -1;
    }
    // X and Y place the sub-page on a page; the display rectangle keeps its own position.
    const Rect display = m_rect;
    // The read overwrites m_rect, so its corner is passed on as the placement and the saved corner
    // is then put back with the new size. With the display at (10, 10) and a file saying X 100, Y
    // 50, Width 200, Height 80, the placement becomes (100, 50) and m_rect ends as 10, 10, 210,
    // 90.
    ReadBaseAttributes(*element, true);
    MovePlacement(m_rect.left, m_rect.top);
    SetRect(display.left, display.top, display.left + m_rect.Width(), display.top + m_rect.Height());
    if (m_view != nullptr) {
        // The window follows only once the sub-page has its canvas.
        FitFrame();
    }
    for (const auto& child : element->children) {
        const XmlElement& e = *child;
        if (e.name == "Style") {
            ReadStyle(e, *this);
        } else if (e.name == "Appearance") {
            SetGrid(ReadFlag(e.FindAttribute("Grid")));
            SetBorder(ReadFlag(e.FindAttribute("Border")));
        } else if (e.name == "TargetImg") {
            SetTargetImage(ReadText(e.FindAttribute("PageImg")));
        }
    }
    return 0;
}

}  // namespace pages::model
