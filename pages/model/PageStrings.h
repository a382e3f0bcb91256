#pragma once

// The numbered texts of the page model (labels of the property rows, lock-group messages,
// choices), shared by the page designer and the page player.

#include "platform/ui/StringTable.h"

namespace pages::model {

// The application's name: the caption of the model's message boxes.
inline constexpr int IdsAppName = 57344;

// Adds the page model's texts to the table, the application's name included: the English
// ones, with the Chinese ones over them where the Chinese table has its own text.
void AddPageModelStrings(platform::ui::StringTable& table, bool chinese = false);

}  // namespace pages::model
