/*
 * Multiplies a count by its unit, comparing with a quotient first so nothing overflows.
 */
#include "core/timer_interval.h"

#include <limits>

int timerIntervalMs(qint64 count, qint64 unitMs)
{
    if (count <= 0 || unitMs <= 0)
        return 0;
    constexpr qint64 largest = std::numeric_limits<int>::max();
    // With a unit of 60000, counts above 35791 are capped.
    if (count > largest / unitMs)
        return int(largest);
    return int(count * unitMs);
}
