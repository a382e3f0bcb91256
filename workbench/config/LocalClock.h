#pragma once

#include <ctime>
#include <functional>

// The local date and time the model stamps into new symbols. Tests put a clock of their own in.
std::tm LocalNow();
// Replaces the clock; an empty function goes back to the system clock.
void SetLocalClock(std::function<std::tm()> clock);
