#include "core/timer_interval.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TimerInterval, WholeUnitsIn64BitsCapped)
{
    struct Case {
        qint64 count, unitMs;
        int ms;
    };
    const int largest = std::numeric_limits<int>::max();
    const Case cases[] = {
        {60, 1000, 60000},
        {5, 60000, 300000},
        {1, 1, 1},
        {0, 1000, 0},           // no timer: an interval of 0 would fire continuously
        {-3, 60000, 0},
        {35791, 60000, 2147460000},
        {35792, 60000, largest}, // past int: capped, never wrapped into a short interval
        {std::numeric_limits<qint64>::max(), 1000, largest},
    };
    for (const Case &c : cases)
        EXPECT_EQ(timerIntervalMs(c.count, c.unitMs), c.ms) << c.count << " x " << c.unitMs;
}
