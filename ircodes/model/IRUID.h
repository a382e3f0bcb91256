#pragma once

#include <functional>
#include <string>

namespace ircodes::model {

// A local date and time as the device identifier and the stored dates use it.
struct IRClockTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// "yyyymmddhhmmss" followed by `random` (2 to 99) in decimal: 15 or 16 digits.
std::string FormatIRUID(const IRClockTime& time, int random);

// "yyyy-mm-dd", the form of the dates the program makes.
std::string FormatIRDate(const IRClockTime& time);

// Where the identifier's time and random part come from; tests inject both.
struct IRUIDSource {
    std::function<IRClockTime()> Clock;  // the current local time
    std::function<int()> Random2To99;    // uniform over 2 to 99
};

// The local clock and a generator seeded from it.
IRUIDSource SystemIRUIDSource();

std::string NewIRUID(const IRUIDSource& source);

}  // namespace ircodes::model
