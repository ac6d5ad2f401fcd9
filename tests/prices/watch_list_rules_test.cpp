/*
 * Runs the rules behind the watch list and the price rows on plain values, without a window or
 * database. Tables of cases cover the change percentage with its colour, the address of a quote
 * page and the exchange rate stored with a price; the stamp test instead feeds one value through a
 * sequence in which each step builds on the last.
 */
#include "prices/price_rows.h"
#include "prices/watch_list_rules.h"

#include <gtest/gtest.h>

TEST(WatchListRules, ChangePercentAndPatch)
{
    const QColor white(0xFF, 0xFF, 0xFF), silver(0xC0, 0xC0, 0xC0), sky(0xA6, 0xCA, 0xF0);
    // The percentage is the change over the previous price, which is the price less the change.
    // For 1012.5 and 12.5 that is 12.5 / 1000 = 1.25%; for 249 and -1 it is -1 / 250 = -0.40%. At
    // 50 and 50 the divisor would be 0, so the row shows the neutral patch.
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
        // The inputs are printed with a failure because several cases expect the same text and
        // colour.
        EXPECT_EQ(p.text, QString::fromLatin1(c.text)) << c.lastp << " " << c.chngp;
        EXPECT_EQ(p.colour, c.colour) << c.lastp << " " << c.chngp;
    }
}

TEST(WatchListRules, StampsKeepTheNewestQuoteAndShowItsTime)
{
    // The steps depend on their order. The stamp of 4 January comes after that of 5 January and
    // must not lower it, even though its time of day is later.
    QString stamp = noStamp();
    raiseStamp(stamp, QStringLiteral("00000000")); // typed by hand: never moves it
    EXPECT_EQ(stamp, noStamp());
    EXPECT_EQ(stampLabel(stamp), QString());
    raiseStamp(stamp, QStringLiteral("202401051500"));
    raiseStamp(stamp, QStringLiteral("202401041530"));
    EXPECT_EQ(stampLabel(stamp), QStringLiteral("2024/01/05 15:00"));
    // 9999 ranks above the real times of its day, so the label loses its 15:00, but the next day
    // still ranks higher.
    raiseStamp(stamp, QStringLiteral("202401059999")); // a date without a time
    EXPECT_EQ(stampLabel(stamp), QStringLiteral("2024/01/05"));
    raiseStamp(stamp, QStringLiteral("20240106")); // no time at all
    EXPECT_EQ(stampLabel(stamp), QStringLiteral("2024/01/06"));
    // On the same day a stamp with a time replaces the one that has just a date.
    raiseStamp(stamp, QStringLiteral("202401061530"));
    EXPECT_EQ(stampLabel(stamp), QStringLiteral("2024/01/06 15:30"));
}

TEST(WatchListRules, QuotePagesOfDomesticAndUsBrands)
{
    // The blanks around the second host must not reach the address, and a host made of blanks
    // counts as not set.
    const QuoteHosts hosts{QStringLiteral("127.0.0.1:8080"), QStringLiteral(" 127.0.0.1:8081 ")};
    const QuoteHosts none{QString(), QStringLiteral("  ")};
    struct Case {
        const char *crncycd, *code;
        // A reference, so the host sets have to outlive the table.
        const QuoteHosts &hosts;
        bool exists;
        const char *address;
    } cases[] = {
        {"1", "7203", hosts, true, "http://127.0.0.1:8080/quotes?SYMBOLS=7203&detailed=t"},
        {"2", "IBM", hosts, true, "http://127.0.0.1:8081/q?s=IBM"},
        {"2", "A&B=C", hosts, true, "http://127.0.0.1:8081/q?s=A%26B%3DC"}, // a typed code adds no parameter
        {"3", "IBM", hosts, false, ""},
        {"1", "7203", none, true, ""}, // no host set: no address
        {"2", "IBM", none, true, ""},
    };
    for (const Case &c : cases) {
        // Two results keep two situations apart: a currency without a quote page, and a page whose
        // host is not set. The second has exists true with an empty address.
        const QuotePage page = quotePage(QString::fromLatin1(c.crncycd), QString::fromLatin1(c.code), c.hosts);
        EXPECT_EQ(page.exists, c.exists) << c.crncycd << " " << c.code;
        EXPECT_EQ(page.address, QString::fromLatin1(c.address)) << c.crncycd << " " << c.code;
    }
}

TEST(PriceRows, RateWrittenByARow)
{
    // A brand code equal to the currency code marks a rate row, whose price is itself the rate.
    // Yen rows get 1, and a dollar stock gets an empty text instead of a rate.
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
    // Yen prices show no decimals and dollar prices show two.
    EXPECT_EQ(priceDecimals(QStringLiteral("1")), 0);
    EXPECT_EQ(priceDecimals(QStringLiteral("2")), 2);
}
