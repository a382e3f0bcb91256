#pragma once

// Quendral's warnings: a message box with the text of a string-table number, the caption
// "Warning", the warning icon and one OK button, shown through the message-box service.

inline constexpr const char* kWarningCaption = "Warning";

void ShowQuendralWarning(int stringNumber);
