/*
 * Takes the time from a replaceable function in a static, or from the system while that is empty.
 */
#include "core/clock.h"

namespace {
ClockFunction &clockFunction()
{
    static ClockFunction f;
    return f;
}
} // namespace

QDateTime currentDateTime()
{
    const ClockFunction &f = clockFunction();
    return f ? f() : QDateTime::currentDateTime();
}

void setClock(ClockFunction clock)
{
    clockFunction() = std::move(clock);
}
