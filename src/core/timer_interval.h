#pragma once

#include <QtGlobal>

// The interval in milliseconds of a timer set in whole units (seconds,
// minutes), or 0 when the count gives no timer at all (0 or less): a timer
// with interval 0 would fire continuously, so callers never start one then.
// Computed in 64 bits and capped at the largest interval a timer takes, so a
// large count cannot wrap into a short one.
int timerIntervalMs(qint64 count, qint64 unitMs);
