/*
 * Maps line rates to table indexes and byte times by linear search over kRates.
 */
#include "monitor/link/RateTable.h"

namespace monitor::link {

int RateIndex(std::uint32_t rate)
{
    for (int i = 0; i < 11; ++i) {
        if (kRates[i] == rate) {
            return i;
        }
    }
    return -1;
}

int NearestRateIndex(std::uint32_t rate)
{
    if (rate == 0) {
        return -1;
    }
    int best = -1;
    // The strict comparison sets the limits: 124800 is exactly 9600 from 115200 and gives -1,
    // while 12000 lies 2400 from two rates and keeps index 5.
    std::uint32_t bestDistance = 9600;
    for (int i = 0; i < 11; ++i) {
        const std::uint32_t distance = rate > kRates[i] ? rate - kRates[i] : kRates[i] - rate;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int TimePerByteForRate(std::uint32_t rate)
{
    return RateIndex(rate) < 0 ? 12 : static_cast<int>(115200 / rate);
}

}  // namespace monitor::link
