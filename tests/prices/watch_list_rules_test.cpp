#include "prices/price_rows.h"
#include "prices/watch_list_rules.h"

#include <gtest/gtest.h>

TEST(WatchListRules, ChangePercentAndPatch)
{
    const QColor white(0xFF, 0xFF, 0xFF), silver(0xC0, 0xC0, 0xC0), sky(0xA6, 0xCA, 0xF0);
    struct Case {
        double lastp, chngp;
        const char *text;
        QColor colour;
    } cases[] = {
        {0, 0, "0.00%", silver},          // no price
        {0, 5, "0.00%", silver},          // a change without a price
        {-3, 1, "0.00%", silver},         // no price either
        {110, 10, "+10.00%", white},      // 10 on 100
        {90, -10, "-10.00%", sky},        // -10 on 100
        {50, 50, "0.00%", silver},        // the previous price would be 0
        {1012.5, 12.5, "+1.25%", white},
        {249, -1, "-0.40%", sky},
        {100, 0, "0.00%", silver},
    };
    for (const Case &c : cases) {
        const ChangePatch p = changePatch(c.lastp, c.chngp);
        EXPECT_EQ(p.text, QString::fromLatin1(c.text)) << c.lastp << " " << c.chngp;
        EXPECT_EQ(p.colour, c.colour) << c.lastp << " " << c.chngp;
    }
}

TEST(WatchListRules, StampsKeepTheNewestQuoteAndShowItsTime)
{
    QString stamp = noStamp();
    raiseStamp(stamp, QStringLiteral("00000000")); // typed by hand: never moves it
    EXPECT_EQ(stamp, noStamp());
    EXPECT_EQ(stampLabel(stamp), QString());
    raiseStamp(stamp, QStringLiteral("202401051500"));
    raiseStamp(stamp, QStringLiteral("202401041530"));
    EXPECT_EQ(stampLabel(stamp), QStringLiteral("2024/01/05 15:00"));
    raiseStamp(stamp, QStringLiteral("202401059999")); // a date without a time
    EXPECT_EQ(stampLabel(stamp), QStringLiteral("2024/01/05"));
    raiseStamp(stamp, QStringLiteral("20240106")); // no time at all
    EXPECT_EQ(stampLabel(stamp), QStringLiteral("2024/01/06"));
    raiseStamp(stamp, QStringLiteral("202401061530"));
    EXPECT_EQ(stampLabel(stamp), QStringLiteral("2024/01/06 15:30"));
}

TEST(WatchListRules, QuotePagesOfDomesticAndUsBrands)
{
    EXPECT_EQ(quotePagePath(QStringLiteral("1"), QStringLiteral("7203")),
              QStringLiteral("/quotes?SYMBOLS=7203&detailed=t"));
    EXPECT_EQ(quotePagePath(QStringLiteral("2"), QStringLiteral("IBM")), QStringLiteral("/q?s=IBM"));
    EXPECT_EQ(quotePagePath(QStringLiteral("3"), QStringLiteral("IBM")), QString());
    // A typed code cannot add parameters to the address.
    EXPECT_EQ(quotePagePath(QStringLiteral("2"), QStringLiteral("A&B=C")), QStringLiteral("/q?s=A%26B%3DC"));
    EXPECT_EQ(quotePageAddress(QStringLiteral("127.0.0.1:8080"), QStringLiteral("/q?s=IBM")),
              QStringLiteral("http://127.0.0.1:8080/q?s=IBM"));
    EXPECT_EQ(quotePageAddress(QStringLiteral("https://quotes.example/"), QStringLiteral("/q?s=IBM")),
              QStringLiteral("https://quotes.example/q?s=IBM"));
}

TEST(PriceRows, RateWrittenByARow)
{
    struct Case {
        const char *crncycd, *brandcd, *lastp, *rate;
    } cases[] = {
        {"1", "7203", "2,500", "1"},      // yen stock
        {"1", "1", "1", "1"},             // the yen itself
        {"2", "2", "110.25", "110.25"},   // the dollar rate: every decimal shown
        {"2", "IBM", "150.00", ""},       // dollar stock: no rate
        {"3", "3", "", ""},               // a rate row without a price
    };
    for (const Case &c : cases)
        EXPECT_EQ(rateToWrite(QString::fromLatin1(c.crncycd), QString::fromLatin1(c.brandcd),
                              QString::fromLatin1(c.lastp)),
                  QString::fromLatin1(c.rate))
            << c.crncycd << " " << c.brandcd;
    EXPECT_EQ(priceDecimals(QStringLiteral("1")), 0);
    EXPECT_EQ(priceDecimals(QStringLiteral("2")), 2);
}
