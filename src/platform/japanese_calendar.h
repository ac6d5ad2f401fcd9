#pragma once

#include <QDate>
#include <QString>

// The era of a date in the Japanese calendar, from the system's calendar data.
struct JapaneseEra {
    QString name; // "平成", "令和", ...
    int year = 0; // year within the era, 1 for the first year
    bool valid = false;
};

JapaneseEra japaneseEraOf(const QDate &date);
