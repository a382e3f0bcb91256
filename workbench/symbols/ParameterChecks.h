#pragma once

// The conversions and format checks behind the parameter value check. None of them depends on the
// process locale: dates are read as year/month/day and times as hours:minutes[:seconds], always.

#include <cstdint>
#include <string>

// "HH:MM": two digits, ":", two digits; hours 0..23, minutes 0..59.
bool IsValidTimeText(const std::string& text);
// "YY/MM/DD": two digits each; year 0..99, month 1..12, day 1..31 (not checked against the month).
bool IsValidDateText(const std::string& text);

// Text to a signed 64-bit integer: leading blanks, an optional sign, then decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing may follow.
bool TryTextToInt64(const std::string& text, std::int64_t& value);
// Text to a date, for comparing: year "/" month "/" day, each of digits only; a year of one or two
// digits lies in 2000..2099, three or four digits are taken as they stand; the day must exist in
// that month. The result orders dates as the calendar does.
bool TryTextToDate(const std::string& text, std::int32_t& value);
// Text to a time of day, for comparing: hours ":" minutes, optionally ":" seconds, one or two digits
// each; 0..23, 0..59, 0..59. The result is the number of seconds since midnight.
bool TryTextToTime(const std::string& text, std::int32_t& value);

// The text with a unit the user typed behind the value removed: only a unit at the very end, and
// not when it is merely the tail of a longer word ("class" keeps its "s"); what stands before the
// unit, a blank included, stays. An empty unit changes nothing.
std::string StripTypedUnit(const std::string& text, const std::string& unit);
