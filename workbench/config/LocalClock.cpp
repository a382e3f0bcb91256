/*
 * Gives the local date and time from an installed function kept in one function-local static, or
 * from the system clock while that function is empty.
 */
#include "workbench/config/LocalClock.h"

#include <utility>

namespace {

std::function<std::tm()>& InstalledClock()
{
    static std::function<std::tm()> clock;
    return clock;
}

}  // namespace

std::tm LocalNow()
{
    if (InstalledClock()) {
        return InstalledClock()();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void SetLocalClock(std::function<std::tm()> clock)
{
    InstalledClock() = std::move(clock);
}
