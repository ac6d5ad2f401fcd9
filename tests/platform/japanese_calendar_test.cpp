/*
 * Checks the era name and year on both sides of the 1989 and 2019 changes, and that a null date
 * gives no era.
 */
#include "support/gtest_qt.h"

#include "platform/japanese_calendar.h"

#include <gtest/gtest.h>

TEST(JapaneseCalendar, EraBoundaries)
{
    struct Case {
        QDate date;
        QString era;
        int year;
    };
    // An era starts on an exact day, so 1989 is year 64 until 7 January and year 1 from the 8th.
    const Case cases[] = {
        {QDate(1989, 1, 7), QStringLiteral("昭和"), 64},
        {QDate(1989, 1, 8), QStringLiteral("平成"), 1},
        {QDate(2005, 6, 1), QStringLiteral("平成"), 17},
        {QDate(2019, 4, 30), QStringLiteral("平成"), 31},
        {QDate(2019, 5, 1), QStringLiteral("令和"), 1},
    };
    for (const Case &c : cases) {
        const JapaneseEra e = japaneseEraOf(c.date);
        ASSERT_TRUE(e.valid) << c.date.toString().toStdString();
        EXPECT_EQ(e.name, c.era) << c.date.toString().toStdString();
        EXPECT_EQ(e.year, c.year) << c.date.toString().toStdString();
    }
    EXPECT_FALSE(japaneseEraOf(QDate()).valid);
}
