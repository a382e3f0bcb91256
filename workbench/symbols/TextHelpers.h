#pragma once

#include <string>

// Text helpers of the program editor: the numbering behind "Auto Increment First/Last" and the
// replacement behind search and replace. Text is kept as bytes.

// Adds 1 to the last run of decimal digits in the name. Leading zeros of the run stay in the name
// and are not counted (Light09 -> Light010); at most the last 18 digits of a run are taken as the
// number. A name without digits comes back unchanged; an empty name gives the empty text.
std::string IncrementTrailingNumber(const std::string& name);

// Replaces every occurrence of `search` (case-sensitive, left to right, not overlapping, replaced
// text is not searched again). An empty search text finds nothing. When the result would be empty,
// the unchanged text is returned instead.
std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement);
