/*
 * Reads the system clock and splits the time into local calendar fields.
 */
#include "monitor/link/Clock.h"

#include <ctime>

namespace monitor::link {

LocalDateTime SystemClock::Now() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 124 and 0 give 2024 and 1.
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace monitor::link
