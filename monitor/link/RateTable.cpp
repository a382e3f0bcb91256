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

int TimePerByteForRate(std::uint32_t rate)
{
    return RateIndex(rate) < 0 ? 12 : static_cast<int>(115200 / rate);
}

}  // namespace monitor::link
