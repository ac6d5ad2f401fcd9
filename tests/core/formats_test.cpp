/*
 * Checks the text and date helpers against fixed inputs. Widths and length limits count bytes of
 * the double-byte encoding, where a kanji takes 2, and a character that does not fit is dropped
 * whole. Only the last test changes shared state, the clock, and it puts the real one back.
 */
#include "support/gtest_qt.h"

#include "core/clock.h"
#include "core/formats.h"

#include <gtest/gtest.h>

TEST(Formats, TextBeforeAndAfterSearchByCharacters)
{
    EXPECT_EQ(textBefore(QStringLiteral("11:買付"), QStringLiteral(":")), QStringLiteral("11"));
    // Without the separator textBefore returns the whole text, while textAfter returns nothing.
    EXPECT_EQ(textBefore(QStringLiteral("11"), QStringLiteral(":")), QStringLiteral("11"));
    EXPECT_EQ(textBefore(QStringLiteral(":x"), QStringLiteral(":")), QString());
    EXPECT_EQ(textBefore(QStringLiteral("a:b"), QString()), QStringLiteral("a:b"));

    EXPECT_EQ(textAfter(QStringLiteral("01:1"), QStringLiteral(":"), 3), QStringLiteral("1"));
    EXPECT_EQ(textAfter(QStringLiteral("0001"), QStringLiteral(":"), 3), QString());
    EXPECT_EQ(textAfter(QStringLiteral("a:12345"), QStringLiteral(":"), 3), QStringLiteral("123"));
    EXPECT_EQ(textAfter(QStringLiteral("a:12"), QStringLiteral(":"), 0), QString());
    // Three bytes after the colon: one ASCII and one double-byte character.
    EXPECT_EQ(textAfter(QStringLiteral("a:x株式"), QStringLiteral(":"), 3), QStringLiteral("x株"));
    // x takes 1 byte and 株 would bring the total to 3, over the limit of 2, so only x is returned.
    EXPECT_EQ(textAfter(QStringLiteral("a:x株式"), QStringLiteral(":"), 2), QStringLiteral("x"));
}

TEST(Formats, FixWidthPadsAndCutsInBytes)
{
    EXPECT_EQ(fixWidth(QStringLiteral("ABC"), 5), QStringLiteral("ABC  "));
    EXPECT_EQ(fixWidth(QStringLiteral("ABC"), 0), QString());
    EXPECT_EQ(fixWidth(QStringLiteral("ABC"), -1), QString());
    // 49 ASCII bytes then a double-byte character that straddles byte 50.
    const QString name = QString(49, QLatin1Char('A')) + QStringLiteral("株式会社");
    // 49 bytes plus a 2-byte character would make 51, so the character goes and one space fills
    // byte 50.
    EXPECT_EQ(fixWidth(name, 50), QString(49, QLatin1Char('A')) + QLatin1Char(' '));
    const QString kanji = QString(30, QChar(0x682A)); // 60 bytes of 株
    EXPECT_EQ(fixWidth(kanji, 50), QString(25, QChar(0x682A)));
}

TEST(Formats, SmallTextHelpers)
{
    EXPECT_EQ(zeroPad(5, 2), QStringLiteral("05"));
    // The width is a minimum; a longer number is not cut.
    EXPECT_EQ(zeroPad(123, 2), QStringLiteral("123"));
    EXPECT_EQ(stripNumber(QStringLiteral("\\1,234.5")), QStringLiteral("1234.5"));
    EXPECT_EQ(stripNumber(QStringLiteral("¥1,234")), QStringLiteral("1234"));
    // In CP932 the second byte of ソ is 0x5C, the code of the backslash. Removing that sign byte by
    // byte would destroy the character.
    EXPECT_EQ(stripNumber(QStringLiteral("ソ1")), QStringLiteral("ソ1"));
    EXPECT_EQ(trimZen(QStringLiteral("\u3000ABC  ")), QStringLiteral("ABC"));
    EXPECT_EQ(trimZen(QStringLiteral(" \u3000 ")), QString());
    EXPECT_EQ(trimLeftZen(QStringLiteral("\u3000A B ")), QStringLiteral("A B "));
    EXPECT_EQ(trimRightZen(QStringLiteral(" A\u3000")), QStringLiteral(" A"));
}

TEST(Formats, DatesShownAndParsed)
{
    EXPECT_EQ(fmtDate(QStringLiteral("20051231")), QStringLiteral("2005/12/31"));
    EXPECT_EQ(fmtDate(QString()), QString());
    EXPECT_EQ(fmtDateTime(QStringLiteral("200512310905")), QStringLiteral("2005/12/31 09:05"));
    EXPECT_EQ(parseDateTime(QStringLiteral("200512310905")), QDateTime(QDate(2005, 12, 31), QTime(9, 5)));
    // Ten digits lack the minutes, and the next case has all twelve but names 30 February; both
    // are invalid.
    EXPECT_FALSE(parseDateTime(QStringLiteral("2005123109")).isValid());
    EXPECT_FALSE(parseDateTime(QStringLiteral("200502300905")).isValid());
    EXPECT_FALSE(parseDateTime(QStringLiteral("abc")).isValid());
}

TEST(Formats, EraDates)
{
    struct Case {
        const char *date;
        const char *era;
    };
    // The first two dates are the last day of Showa 64 and the first of Heisei 1, and 2019 changes
    // from Heisei 31 to Reiwa 1 on 1 May. Within Heisei the year is the western one less 1988, so
    // 2005 gives 17. Incomplete or impossible dates give an empty text.
    const Case cases[] = {
        {"19890107", "64.01.07"}, {"19890108", "01.01.08"}, {"20050315", "17.03.15"},
        {"20190430", "31.04.30"}, {"20190501", "01.05.01"}, {"", ""},
        {"2005", ""},             {"20050230", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fmtEraDate(QString::fromLatin1(c.date)), QString::fromLatin1(c.era)) << c.date;
}

TEST(Formats, IsValidDate)
{
    struct Case {
        const char *date;
        bool valid;
    };
    // An empty date counts as valid. 2000 is a leap year because 400 divides it, 1900 is not.
    // Exactly eight ASCII digits are needed, so separators, spaces and full-width digits fail.
    const Case cases[] = {
        {"", true},          {"20040229", true},  {"20050229", false}, {"20000229", true},
        {"19000229", false}, {"20050431", false}, {"20051301", false}, {"20050001", false},
        {"20050100", false}, {"00000101", false}, {"2005011", false},  {"2005/01/", false},
        {"200501011", false}, {"2005 101", false}, {"20051231", true},  {"２００５０１０１", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isValidDate(QString::fromUtf8(c.date)), c.valid) << c.date;
}

TEST(Formats, TodayFollowsTheClock)
{
    setClock([] { return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)); });
    EXPECT_EQ(todayText(), QStringLiteral("20261231"));
    // A null function brings the system clock back; without this call later tests in the same
    // process would still see 2026.
    setClock(nullptr);
    EXPECT_EQ(todayText(), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(exeDateText().size(), 10);
}
