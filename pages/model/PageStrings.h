#pragma once

// The numbered texts of the page model (labels of the property rows, lock-group messages,
// choices), shared by the page designer and the page player.

#include "platform/ui/StringTable.h"

namespace pages::model {

// The application's name: the caption of the model's message boxes.
inline constexpr int IdsAppName = 57344;

// Adds the page model's English texts to the table, the application's name included.
void AddPageModelStrings(platform::ui::StringTable& table);

}  // namespace pages::model
