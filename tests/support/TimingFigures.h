#pragma once

// The figures the benchmarks print of repeated timings: the median, the minimum and a ratio against
// a reference measured in the same run.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace testsupport {

// The middle value (the mean of the two middle values for an even count); 0 for none.
inline double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The smallest value; 0 for none.
inline double Minimum(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// `value` against `reference`; 0 where there is no reference.
inline double Ratio(double value, double reference)
{
    return reference > 0 ? value / reference : 0.0;
}

}  // namespace testsupport
