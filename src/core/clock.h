#pragma once

#include <QDateTime>

#include <functional>

// The current local time, replaceable so that tests can stand at midnight
// or New Year's Eve.
QDateTime currentDateTime();

using ClockFunction = std::function<QDateTime()>;
// An empty function puts the system clock back.
void setClock(ClockFunction clock);
