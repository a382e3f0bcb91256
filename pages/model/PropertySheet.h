#pragma once

// The property grid of a widget as plain data: groups of items, each item with the numeric
// property id that comes back with an edited value, a value text and its editor. The
// designer's property pane shows a sheet and hands each edit to the widget's
// OnPropertyChanged (id, new value text).

#include "pages/model/LogFont.h"
#include "platform/ui/Colors.h"

#include <optional>
#include <string>
#include <vector>

namespace pages::model {

enum class PropertyKind {
    Group,  // a heading with items; with a value it is a row of its own ("x, y")
    Text,   // free text
    Spin,   // an integer with spin buttons from spinMin to spinMax
    Bool,   // "True" or "False"
    Color,  // a colour picker: the value is "#RRGGBB" (red first)
    List,   // a fixed list of choices
    Font,   // a font dialog over the record in `font`
    File,   // a file chooser
};

struct PropertyItem {
    PropertyKind kind = PropertyKind::Text;
    std::string label;
    int dataId = 0;
    std::string value;
    std::string description;
    bool enabled = true;    // false: shown disabled, not editable
    bool allowEdit = true;  // false: the value cannot be typed, only chosen
    int spinMin = 0;
    int spinMax = 0;
    std::vector<std::string> choices;      // List (and the picture row's two choices)
    platform::ui::WinColor color = 0;      // Color: the colour itself
    platform::ui::WinColor autoColor = 0;  // Color: the automatic ("Default") colour
    std::string otherText;                 // Color: the button that opens the full dialog
    std::string autoText;                  // Color: the label of the automatic colour
    std::optional<LogFont> font;           // Font
    std::vector<PropertyItem> children;    // Group

    friend bool operator==(const PropertyItem&, const PropertyItem&) = default;
};

// The value text of a colour in the grid: "#RRGGBB", red first (the opposite of the colour
// value's byte order).
std::string ColorText(platform::ui::WinColor color);
// "True" or "False".
const char* BoolText(bool value);

class IPropertySheet {
public:
    virtual ~IPropertySheet() = default;
    virtual void RemoveAll() = 0;
    // Adds a top-level item (as a rule a group) at the end.
    virtual void AddProperty(PropertyItem item) = 0;
};

// The sheet itself: it keeps what is added.
class PropertySheet : public IPropertySheet {
public:
    void RemoveAll() override { m_items.clear(); }
    void AddProperty(PropertyItem item) override { m_items.push_back(std::move(item)); }

    const std::vector<PropertyItem>& Items() const { return m_items; }
    // The first item with the label at any depth, or null.
    const PropertyItem* FindByLabel(const std::string& label) const;
    // The first item with the property id at any depth, or null.
    const PropertyItem* FindById(int dataId) const;

private:
    std::vector<PropertyItem> m_items;
};

}  // namespace pages::model
