/*
 * Builds the rows that widgets put on their property sheet and parses the texts that edited rows
 * send back. Every row with a value starts as a Text row, which sets label, id, value and
 * description; the other builders then change the kind and add what their editor needs. The
 * readers accept any text and always return a number in range, so callers need no error path.
 */
#include "pages/model/WidgetRows.h"

#include "pages/model/XmlValueForms.h"
#include "platform/ui/StringTable.h"

#include <algorithm>

#include <cstdint>

namespace pages::model::rows {

const std::string& Label(int id)
{
    return platform::ui::AppStrings().Get(id);
}

PropertyItem Group(const std::string& label)
{
    PropertyItem group;
    group.kind = PropertyKind::Group;
    group.label = label;
    return group;
}

PropertyItem Text(const std::string& label, int dataId, const std::string& value)
{
    PropertyItem item;
    item.kind = PropertyKind::Text;
    item.label = label;
    item.dataId = dataId;
    item.value = value;
    item.description = label;
    return item;
}

PropertyItem Spin(const std::string& label, int dataId, int value, int low, int high)
{
    PropertyItem item = Text(label, dataId, std::to_string(value));
    item.kind = PropertyKind::Spin;
    item.spinMin = low;
    item.spinMax = high;
    return item;
}

PropertyItem Bool(const std::string& label, int dataId, bool value)
{
    PropertyItem item = Text(label, dataId, BoolText(value));
    item.kind = PropertyKind::Bool;
    item.choices = {"True", "False"};
    return item;
}

PropertyItem Color(const std::string& label, int dataId, platform::ui::WinColor color)
{
    PropertyItem item = Text(label, dataId, ColorText(color));
    item.kind = PropertyKind::Color;
    item.color = color;
    item.autoColor = platform::ui::SystemColorRgb(platform::ui::ColorBtnFace);
    item.otherText = Label(40007);
    item.autoText = Label(40008);
    item.allowEdit = false;
    return item;
}

PropertyItem List(const std::string& label, int dataId, const std::string& value, std::vector<std::string> choices)
{
    PropertyItem item = Text(label, dataId, value);
    item.kind = PropertyKind::List;
    item.choices = std::move(choices);
    item.allowEdit = false;
    return item;
}

platform::ui::WinColor ReadColor(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
        ++pos;
    }
    if (pos < text.size() && text[pos] == '#') {
        ++pos;
    }
    std::uint32_t value = 0;
    // At most eight digits are taken, which just fills 32 bits. "#FF8000" gives red 255, green
    // 128, blue 0; a short "#FF" gives blue 255 alone, as digits fill from the low end.
    for (int digits = 0; pos < text.size() && digits < 8; ++pos, ++digits) {
        const char c = text[pos];
        const int digit = HexDigit(c);
        if (digit < 0) {
            break;
        }
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return platform::ui::RgbColor(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                                  static_cast<int>(value & 0xFF));
}

long long ReadInteger(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        // Once the value reaches ten thousand million, further digits are skipped but still
        // consumed. It therefore stays below 10^11, cannot overflow, and is already far outside
        // both limits below.
        if (value < 10'000'000'000LL) {
            value = value * 10 + (text[pos] - '0');
        }
    }
    value = negative ? -value : value;
    // The upper limit is the unsigned 32-bit maximum, the lower one the signed minimum, so
    // "4294967295" passes unchanged.
    if (value > 0xFFFFFFFFLL) {
        value = 0xFFFFFFFFLL;
    }
    if (value < -0x80000000LL) {
        value = -0x80000000LL;
    }
    return value;
}

int ReadPositionValue(const std::string& text)
{
    // The clamp must come before the cast, because ReadInteger can return values above the int
    // range. "5000000" becomes 1000000.
    return static_cast<int>(std::clamp<long long>(ReadInteger(text), -MaxFilePosition, MaxFilePosition));
}

}  // namespace pages::model::rows
