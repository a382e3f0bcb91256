#pragma once

#include <cstdint>

namespace monitor::link {

// The eleven line rates the controller knows, in search order.
inline constexpr std::uint32_t kRates[11] = {300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};

// The index of a rate in kRates, or -1.
int RateIndex(std::uint32_t rate);

// The index of the table rate nearest to a rate the controller reported, or -1 when the
// report is 0 or not nearer than 9600 to any table rate; ties go to the lower index.
int NearestRateIndex(std::uint32_t rate);

// Milliseconds per byte at a rate (115200 divided by the rate); 12, that of 9600, for a rate
// outside the table.
int TimePerByteForRate(std::uint32_t rate);

}  // namespace monitor::link
