/*
 * Connects a widget to the property pane in both directions. The Fill methods clear the sheet and
 * build groups of rows from the widget's fields, each row carrying a number as its data id.
 * OnPropertyChanged receives such a number with the new value as text, parses it, limits it to the
 * page where needed and stores it. The ids used when filling and the cases there must therefore
 * agree. An undo point is stored before the field changes, so that it holds the old state.
 */
#include "pages/model/CDFCControl.h"

#include "pages/model/WidgetRows.h"
#include "pages/model/XmlValueForms.h"

#include <algorithm>

namespace pages::model {

using rows::Label;

namespace {

// Id 0 is for plain headings; OnPropertyChanged has no case for it.
PropertyItem Group(std::string label, int dataId = 0)
{
    PropertyItem group;
    group.kind = PropertyKind::Group;
    group.label = std::move(label);
    group.dataId = dataId;
    return group;
}

PropertyItem TextItem(std::string label, int dataId, std::string value, bool enabled)
{
    PropertyItem item;
    item.kind = PropertyKind::Text;
    item.label = std::move(label);
    item.dataId = dataId;
    item.value = std::move(value);
    item.enabled = enabled;
    return item;
}

PropertyItem SpinItem(std::string label, int dataId, int value, int low, int high, bool enabled = true)
{
    PropertyItem item;
    item.kind = PropertyKind::Spin;
    item.label = std::move(label);
    item.dataId = dataId;
    item.value = std::to_string(value);
    item.spinMin = low;
    item.spinMax = high;
    item.enabled = enabled;
    return item;
}

PropertyItem BoolItem(std::string label, int dataId, bool value)
{
    PropertyItem item;
    item.kind = PropertyKind::Bool;
    item.label = std::move(label);
    item.dataId = dataId;
    item.value = BoolText(value);
    item.choices = {"True", "False"};
    return item;
}

PropertyItem ColorItem(std::string label, int dataId, platform::ui::WinColor color)
{
    PropertyItem item;
    item.kind = PropertyKind::Color;
    item.label = std::move(label);
    item.dataId = dataId;
    item.color = color;
    item.value = ColorText(color);
    item.autoColor = platform::ui::SystemColorRgb(platform::ui::ColorBtnFace);
    item.otherText = Label(40007);
    item.autoText = Label(40008);
    item.allowEdit = false;
    return item;
}

std::string Pair(int a, int b)
{
    // The separator is exactly two characters long, and ReadPair counts on that.
    return std::to_string(a) + ", " + std::to_string(b);
}

// Reads the decimal number at `pos` as the lenient reader does and leaves `pos` behind it.
int ReadNumber(const std::string& text, size_t& pos)
{
    // The loops only find where the number ends: blanks, one sign, then digits. The value itself
    // comes from ReadPositionValue, which is given the whole rest of the text.
    size_t end = pos;
    while (end < text.size() && (text[end] == ' ' || (text[end] >= '\t' && text[end] <= '\r'))) {
        ++end;
    }
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        ++end;
    }
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    // substr throws when its start lies beyond the end of the text, hence the limit on pos.
    const int value = rows::ReadPositionValue(text.substr(std::min(pos, text.size())));
    pos = end;
    return value;
}

// "x, y": x, then the two characters behind it skipped, then y.
Point ReadPair(const std::string& text)
{
    // For "10, 20" the first number ends at position 2, the skip leads to 4, and 20 is read from
    // there. A text of just "10" ends before that and gives 0 as the second number.
    size_t pos = 0;
    const int first = ReadNumber(text, pos);
    pos += 2;
    const int second = pos < text.size() ? ReadNumber(text, pos) : 0;
    return {first, second};
}

// "#RRGGBB" (the "#" optional) as a colour value; hexadecimal digits are read up to the
// first other character.
platform::ui::WinColor ReadColorText(const std::string& text)
{
    size_t pos = !text.empty() && text[0] == '#' ? 1 : 0;
    std::uint32_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        const int digit = HexDigit(c);
        if (digit < 0) {
            break;
        }
        // Each digit pushes the earlier ones up by four bits. "#FF8000" gives red 255, green 128,
        // blue 0; a short "#FF" gives only blue 255. Of more than six digits the last six count,
        // because the masks below drop the rest. An empty text gives black.
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return platform::ui::RgbColor(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                                  static_cast<int>(value & 0xFF));
}

}  // namespace

const CDFCControl* CDFCControl::BoundingPage() const
{
    return m_view != nullptr ? m_view->PageControl() : nullptr;
}

namespace {

// The labels of the shared groups: from the string table, or the fixed English ones.
struct GroupLabels {
    // The order of these members matters: TableLabels and FillCommonGroups fill them by position,
    // so a new or moved member needs both lists changed.
    std::string object, name, type, location, size, width, height;
};

GroupLabels TableLabels()
{
    return {Label(40038), Label(40039), Label(40040), Label(40041), Label(40042), Label(40043), Label(40044)};
}

// "Object": Name (2), Type (3, described by the Type text when `describeType`) and ID.
PropertyItem ObjectGroup(const GroupLabels& labels, const std::string& name, const std::string& type,
                         const std::string& id, int idDataId, bool describeType)
{
    // All three rows are disabled. The id of the ID row differs between callers, 3 in
    // FillProperties and 1 elsewhere, and OnPropertyChanged acts on neither.
    PropertyItem object = Group(labels.object);
    object.children.push_back(TextItem(labels.name, 2, name, false));
    PropertyItem typeItem = TextItem(labels.type, 3, type, false);
    if (describeType) {
        typeItem.description = type;
    }
    object.children.push_back(typeItem);
    object.children.push_back(TextItem("ID", idDataId, id, false));
    return object;
}

// "Location" (4), its row "x, y" shown disabled, with X (5) and Y (6).
PropertyItem LocationGroup(const GroupLabels& labels, const Rect& design)
{
    PropertyItem location = Group(labels.location, 4);
    // The same "x, y" form that case 4 of OnPropertyChanged takes apart again.
    location.value = Pair(design.left, design.top);
    location.enabled = false;
    location.children.push_back(SpinItem("X", 5, design.left, 0, 2000));
    location.children.push_back(SpinItem("Y", 6, design.top, 0, 2000));
    return location;
}

// "Size" (7), its row "w, h" shown disabled, with Width (8) and Height (9).
PropertyItem SizeGroup(const GroupLabels& labels, const Rect& design, bool editable)
{
    PropertyItem size = Group(labels.size, 7);
    size.value = Pair(design.Width(), design.Height());
    size.enabled = false;
    // `editable` locks only the two spin rows; the heading is disabled in either case.
    size.children.push_back(SpinItem(labels.width, 8, design.Width(), 5, 2000, editable));
    size.children.push_back(SpinItem(labels.height, 9, design.Height(), 5, 2000, editable));
    return size;
}

}  // namespace

void CDFCControl::FillProperties(IPropertySheet& sheet)
{
    // Clears the whole sheet, so a caller that wants further groups has to add them after this
    // call, not before.
    sheet.RemoveAll();
    const GroupLabels labels = TableLabels();
    // Position and size shown here are the design rectangle, in panel pixels, so the numbers do
    // not depend on the zoom of the canvas.
    sheet.AddProperty(ObjectGroup(labels, m_name, m_type, m_id, 3, true));
    sheet.AddProperty(LocationGroup(labels, m_designRect));
    sheet.AddProperty(SizeGroup(labels, m_designRect, true));
    PropertyItem appearance = Group(Label(40028));
    appearance.children.push_back(BoolItem(Label(40045), 10, m_visible));
    appearance.children.push_back(BoolItem(Label(40046), 11, m_enable));
    appearance.children.push_back(BoolItem(Label(40030), 12, m_border));
    appearance.children.push_back(ColorItem(Label(40047), 13, m_borderColor));
    sheet.AddProperty(appearance);
}

void CDFCControl::FillObjectGroup(IPropertySheet& sheet)
{
    sheet.RemoveAll();
    const GroupLabels labels = TableLabels();
    sheet.AddProperty(ObjectGroup(labels, m_name, m_type, m_id, 1, true));
    sheet.AddProperty(LocationGroup(labels, m_designRect));
    sheet.AddProperty(SizeGroup(labels, m_designRect, true));
    PropertyItem appearance = Group(Label(40028));
    appearance.children.push_back(BoolItem(Label(40045), 10, m_visible));
    appearance.children.push_back(BoolItem(Label(40046), 11, m_enable));
    sheet.AddProperty(appearance);
}

void CDFCControl::FillCommonGroups(IPropertySheet& sheet)
{
    sheet.RemoveAll();
    const GroupLabels labels{"Object", "Name", "Type", "Location", "Size", "Width", "Height"};
    sheet.AddProperty(ObjectGroup(labels, m_name, m_type, m_id, 1, false));
    sheet.AddProperty(LocationGroup(labels, m_designRect));
    sheet.AddProperty(SizeGroup(labels, m_designRect, true));
    PropertyItem appearance = Group("Appearance");
    appearance.children.push_back(BoolItem("Visible", 10, m_visible));
    appearance.children.push_back(BoolItem("Enabled", 11, m_enable));
    appearance.children.push_back(BoolItem("Border", 12, m_border));
    sheet.AddProperty(appearance);
}

void CDFCControl::FillNameGroup(IPropertySheet& sheet, bool pageFlag)
{
    sheet.RemoveAll();
    const GroupLabels labels = TableLabels();
    sheet.AddProperty(ObjectGroup(labels, m_name, m_type, m_id, 1, true));
    // The size of a page or sub-page is its display rectangle, in panel pixels (the file's
    // Width and Height, what the Width and Height edits set); its design rectangle is that
    // divided by the zoom once more.
    sheet.AddProperty(SizeGroup(labels, m_rect, !pageFlag));

    PropertyItem style = Group(Label(40001));
    style.children.push_back(BoolItem(Label(40045), 10, m_visible));
    style.children.push_back(BoolItem(Label(40046), 11, m_enable));
    style.children.push_back(ColorItem(Label(40033), 17, m_backColor));
    // A list of two choices, like the button's picture rows: "Browse File..." opens the chooser
    // and copies the picture into the project (ApplyBackgroundImageRow).
    PropertyItem image;
    image.kind = PropertyKind::List;
    image.label = Label(40034);
    image.dataId = 18;
    // Shows the stored path itself, which need not be one of the two choices.
    image.value = m_bkImage;
    image.choices = {Label(62004), Label(62005)};
    image.allowEdit = false;
    style.children.push_back(image);
    sheet.AddProperty(style);
}

void CDFCControl::OnPropertyChanged(int propertyId, const std::string& value)
{
    // Null without a canvas, and also when the canvas has no page; the limits below are then left
    // out.
    const CDFCControl* page = BoundingPage();
    switch (propertyId) {
        // Works on the display rectangle and keeps its size; SetRect derives the design rectangle
        // from it. The cases for single coordinates set the design rectangle directly.
        case 4: {
            const Point at = ReadPair(value);
            SetRect(at.x, at.y, at.x + m_rect.Width(), at.y + m_rect.Height());
            break;
        }
        case 5: {
            int x = rows::ReadPositionValue(value);
            const int width = m_designRect.Width();
            // Moves the widget back so that its right edge meets the page's: on a page 800 wide a
            // widget of width 100 sent to 750 lands at 700.
            if (page != nullptr && x + width > page->GetRect().right) {
                x = page->GetRect().right - width;
            }
            // Compared after the limit, so an entry that is pushed back to the present position
            // stores no undo point. The call has to precede SetDesignRect, or the undo point would
            // hold the new position.
            if (x != m_designRect.left) {
                PushUndoOnOwnView();
            }
            SetDesignRect(x, m_designRect.top, x + width, m_designRect.bottom);
            // The pane still shows what the user typed; handing the widget over again lets it show
            // the value that was really taken. This happens even when nothing changed.
            ShowProperties();
            break;
        }
        case 6: {
            int y = rows::ReadPositionValue(value);
            const int height = m_designRect.Height();
            // As for X, but against the lower edge: on a page 480 high a widget of height 80 sent
            // to 450 lands at 400.
            if (page != nullptr && y + height > page->GetRect().bottom) {
                y = page->GetRect().bottom - height;
            }
            if (y != m_designRect.top) {
                PushUndoOnOwnView();
            }
            SetDesignRect(m_designRect.left, y, m_designRect.right, y + height);
            ShowProperties();
            break;
        }
        // Takes "w, h" as display size and keeps the top-left corner; the design size then follows
        // through the zoom of the canvas.
        case 7: {
            const Point size = ReadPair(value);
            SetRect(m_rect.left, m_rect.top, m_rect.left + size.x, m_rect.top + size.y);
            break;
        }
        case 8: {
            int right = m_designRect.left + rows::ReadPositionValue(value);
            if (page != nullptr) {
                // Here the size gives way and the left edge stays: left 700 and an entry of 200
                // ask for 900, a page edge at 800 leaves a width of 100.
                right = std::min(right, page->GetRect().right);
            }
            if (right != m_designRect.right) {
                PushUndoOnOwnView();
            }
            SetDesignRect(m_designRect.left, m_designRect.top, right, m_designRect.bottom);
            ShowProperties();
            break;
        }
        case 9: {
            int bottom = m_designRect.top + rows::ReadPositionValue(value);
            if (page != nullptr) {
                // The same limit downwards; the top edge stays, so a height that is too large is
                // cut at the page's lower edge.
                bottom = std::min(bottom, page->GetRect().bottom);
            }
            if (bottom != m_designRect.bottom) {
                PushUndoOnOwnView();
            }
            SetDesignRect(m_designRect.left, m_designRect.top, m_designRect.right, bottom);
            ShowProperties();
            break;
        }
        case 10:
        case 11:
        case 12: {
            // Any text other than "True" counts as false.
            const bool flag = value == "True";
            // The three flags share one case, so the old value is picked by id before the undo
            // test, and the same ids choose the setter further down.
            const bool old = propertyId == 10 ? m_visible : propertyId == 11 ? m_enable : m_border;
            // Only the two texts of the list count as a change worth an undo point.
            if ((old && value == "False") || (!old && flag)) {
                PushUndoOnOwnView();
            }
            if (propertyId == 10) {
                // SetVisible is virtual, so going through it instead of writing m_visible lets a
                // derived widget react.
                SetVisible(flag);
            } else if (propertyId == 11) {
                SetEnable(flag);
            } else {
                SetBorder(flag);
            }
            break;
        }
        case 13: {
            const platform::ui::WinColor color = ReadColorText(value);
            // The parsed colours are compared, not the texts, so "#ff0000" and "FF0000" are the
            // same colour and store no undo point.
            if (color != m_borderColor) {
                PushUndoOnOwnView();
            }
            m_borderColor = color;
            break;
        }
        // Other ids, such as 17 and 18 from FillNameGroup, change nothing at this level.
        default:
            break;
    }
}

}  // namespace pages::model
