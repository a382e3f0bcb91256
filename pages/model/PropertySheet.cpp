/*
 * Searches a property sheet's tree of items depth first and turns values into grid text. Both
 * lookups share one recursive template and differ only in the test they pass. The pointer they
 * return refers into the sheet's own vector, so adding or removing items can leave it dangling.
 */
#include "pages/model/PropertySheet.h"

#include <cstdio>

namespace pages::model {

namespace {

template <class Match>
const PropertyItem* FindIn(const std::vector<PropertyItem>& items, const Match& match)
{
    for (const PropertyItem& item : items) {
        // The item is tested before its children, so a group wins over a row inside it with the
        // same label.
        if (match(item)) {
            return &item;
        }
        if (const PropertyItem* found = FindIn(item.children, match)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

std::string ColorText(platform::ui::WinColor color)
{
    // Exactly "#", six digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", platform::ui::RedOf(color), platform::ui::GreenOf(color),
                  platform::ui::BlueOf(color));
    return text;
}

const char* BoolText(bool value)
{
    return value ? "True" : "False";
}

const PropertyItem* PropertySheet::FindByLabel(const std::string& label) const
{
    return FindIn(m_items, [&](const PropertyItem& item) { return item.label == label; });
}

const PropertyItem* PropertySheet::FindById(int dataId) const
{
    return FindIn(m_items, [&](const PropertyItem& item) { return item.dataId == dataId; });
}

}  // namespace pages::model
