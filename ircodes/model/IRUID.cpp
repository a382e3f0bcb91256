/*
 * Makes device identifiers and date texts from a broken-down local time. NewIRUID calls the
 * source's clock, then its random function, and joins both results, so a source with fixed
 * functions gives a fixed identifier.
 */
#include "ircodes/model/IRUID.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>

namespace ircodes::model {

std::string FormatIRUID(const IRClockTime& t, int random)
{
    char text[64];
    // Zero padding gives the time 14 digits for a four-digit year, so the random part starts at
    // digit 15: 7 makes 15 digits, 42 makes 16.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%d", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second,
                  random);
    return text;
}

std::string FormatIRDate(const IRClockTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.Year, t.Month, t.Day);
    return text;
}

IRUIDSource SystemIRUIDSource()
{
    IRUIDSource source;
    source.Clock = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return IRClockTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                           local.tm_hour,        local.tm_min,     local.tm_sec};
    };
    // Held by shared pointer so that copies of the source advance one generator instead of
    // repeating the same numbers.
    auto generator = std::make_shared<std::mt19937>(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    source.Random2To99 = [generator] { return std::uniform_int_distribution<int>(2, 99)(*generator); };
    return source;
}

std::string NewIRUID(const IRUIDSource& source)
{
    return FormatIRUID(source.Clock(), source.Random2To99());
}

}  // namespace ircodes::model
