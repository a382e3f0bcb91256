#pragma once

// Building blocks of the widgets' property rows and the value texts their edits read.

#include "pages/model/PropertySheet.h"
#include "platform/ui/Colors.h"

#include <string>
#include <vector>

namespace pages::model::rows {

// The text of the string table in the current language.
const std::string& Label(int id);

PropertyItem Group(const std::string& label);
PropertyItem Text(const std::string& label, int dataId, const std::string& value);
PropertyItem Spin(const std::string& label, int dataId, int value, int low, int high);
PropertyItem Bool(const std::string& label, int dataId, bool value);
PropertyItem Color(const std::string& label, int dataId, platform::ui::WinColor color);
PropertyItem List(const std::string& label, int dataId, const std::string& value, std::vector<std::string> choices);

// Six hexadecimal digits RRGGBB after leading blanks and one "#", read up to the first other
// character, as a colour value (red in the low byte).
platform::ui::WinColor ReadColor(const std::string& text);
// The decimal number at the start of the text (leading blanks and a sign allowed), 0 when
// there is none; values beyond the 32-bit range are cut to it.
long long ReadInteger(const std::string& text);
// A position or size typed into a row: ReadInteger held to the range positions read from the
// file keep (XmlValueForms.h), so that no edge computed from it overflows.
int ReadPositionValue(const std::string& text);

}  // namespace pages::model::rows
