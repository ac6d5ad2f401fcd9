/*
 * Checks the valuation of holdings, dividends and cash in yen, the rounding of the shown amounts
 * and the snapshot row written from the result. Tests fill the ledger tables through the fixture's
 * helpers, call valueAssets and compare its lines and totals with amounts worked out by hand. The
 * number passed to valueAssets is taken off the asset total to give the balance. Price rows whose
 * brand code equals their currency code carry that currency's exchange rate, and several tests
 * turn on which such row is picked.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"

#include "core/sqlite_handle.h"
#include "engine/asset_valuation.h"

#include <sqlite3.h>

namespace {
// Adds currencies, companies and short row builders to the program folder fixture, so that a test
// states just the values it is about.
class AssetValuationTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        // The base must be set up first, because the inserts below need its open database.
        ProgramFolderTest::SetUp();
        sql(QStringLiteral("INSERT INTO CRNCY (CRNCYCD,CRNCYNM) VALUES ('3','ユーロ'),('4','ポンド')"));
        sql(QStringLiteral("INSERT INTO SCRTYCO (SCRTYCOCD,SCRTYCONM) VALUES ('1','A証券'),('2','B証券'),"
                           "('3','C証券'),('4','D証券'),('5','E証券')"));
    }
    // The last price and the rate go into the SQL unquoted, so passing "NULL" stores a real NULL;
    // the other values are quoted as text.
    void price(const char *date, const char *currency, const char *brand, const char *last, const char *rate)
    {
        sql(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP,EXCHNGRATE) VALUES ('%1','%2','%3',%4,%5)")
                .arg(QLatin1String(date), QLatin1String(currency), QLatin1String(brand), QLatin1String(last),
                     QLatin1String(rate)));
    }
    void trade(const char *co, const char *currency, const char *date, int cnt, const char *balance)
    {
        // The number is filled in by a separate call. Each arg call takes the lowest markers still
        // open, so the order of the calls decides that cnt lands in %4 and the balance in %5.
        sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,CASHBLNC) VALUES ('%1','%2','%3',%4,%5)")
                .arg(QLatin1String(co), QLatin1String(currency), QLatin1String(date))
                .arg(cnt)
                .arg(QLatin1String(balance)));
    }
};

// Flattens each holding to name, quantity, price, value and gain. Missing parts stay empty, so
// "|3|||" is an unnamed holding of 3 without a price.
QStringList stockCells(const AssetValuation &v)
{
    QStringList out;
    for (const auto &l : v.stocks)
        out << QStringList{l.name, l.quantity, l.price, l.value, l.gain}.join(QLatin1Char('|'));
    return out;
}
} // namespace

TEST(YenText, RoundsHalvesAwayFromZeroWithSeparators)
{
    // Halves move away from zero on both sides, and -0.4 is shown as ¥0 without a minus sign.
    const struct {
        double value;
        const char *text;
    } cases[] = {{1234.5, "¥1,235"}, {-1234.5, "¥-1,235"}, {-0.4, "¥0"}, {0, "¥0"}, {1234567.49, "¥1,234,567"}};
    for (const auto &c : cases) {
        EXPECT_EQ(yenText(c.value), QString::fromUtf8(c.text)) << c.value;
    }
    // The numeric form must round just as the text does, since totals are added from it.
    EXPECT_EQ(shownYen(-1234.5), -1235);
}

TEST_F(AssetValuationTest, EmptyLedger)
{
    const AssetValuation v = valueAssets(1000000);
    EXPECT_EQ(v.year, QString());
    EXPECT_EQ(v.firstDate, QString());
    EXPECT_EQ(v.priceDate, QString());
    EXPECT_EQ(v.priceDateNumber, 0);
    EXPECT_TRUE(v.stocks.isEmpty() && v.dividends.isEmpty() && v.cash.isEmpty());
    EXPECT_EQ(v.assetTotal, 0);
    // Nothing is owned, so the balance is the whole amount passed in, taken as a negative.
    EXPECT_EQ(v.balance, -1000000);
}

TEST_F(AssetValuationTest, HoldingsAtTheNewestPriceOnOrBeforeThePriceDate)
{
    // Just two of the held brands get a name here; the others must still be listed, with an empty
    // name.
    sql(QStringLiteral("INSERT INTO BRAND (CRNCYCD,BRANDCD,BRANDNM) VALUES ('1','7203','トヨタ'),('2','IBM','IBM')"));
    sql(QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD,RSTSTOCKS,GETUNITP) VALUES "
                       "('1','7203',100,2000),('1','9999',10,5),('2','IBM',10,100),('2','MSFT',2,50),"
                       "('3','SAP',1,10),('1','8000',3,NULL)"));
    price("20240105", "1", "7203", "2500", "1");
    price("20240110", "1", "7203", "2600", "1");
    price("20240111", "1", "7203", "9999", "1");  // the newest: on the price date
    price("20240110", "1", "8000", "NULL", "1");  // no LASTP: no price
    // 10 x 150 x 140 = 210000. The cost of 10 x 100 is converted at the same 140, which leaves a
    // gain of 70000.
    price("20240109", "2", "IBM", "150", "140");  // the row's own rate
    // The rate of 20240108 applies, not the newer 150: 2 x 300 x 135 = 81000, less a cost of 2 x
    // 50 x 135 = 13500, gives 67500.
    price("20240108", "2", "MSFT", "300", "NULL"); // no rate: the dollar's rate on or before 20240108
    price("20240105", "2", "2", "130", "130");
    price("20240108", "2", "2", "135", "135");
    price("20240111", "2", "2", "150", "150");
    price("20240111", "3", "SAP", "100", "NULL"); // no euro rate at all: 1
    price("20240111", "1", "8000", "NULL", "NULL");

    const AssetValuation v = valueAssets(0);
    EXPECT_EQ(v.priceDate, QStringLiteral("2024/01/11"));
    EXPECT_EQ(v.priceDateNumber, 20240111);
    EXPECT_EQ(v.rateDate, QStringLiteral("2024/01/11"));
    // The lines come by currency and then brand code, not in the order of insertion: 8000 precedes
    // 9999 although it was inserted last.
    EXPECT_EQ(stockCells(v), (QStringList{
                                 QStringLiteral("トヨタ|100|9999|999900|799900"),
                                 QStringLiteral("|3|||"),
                                 QStringLiteral("|10|||"),
                                 QStringLiteral("IBM|10|150|210000|70000"),
                                 QStringLiteral("|2|300|81000|67500"),
                                 QStringLiteral("|1|100|100|90"),
                             }));
    // Holdings without a price add nothing to the total.
    EXPECT_EQ(v.stockTotal, 999900 + 210000 + 81000 + 100);
}

TEST_F(AssetValuationTest, ForeignPriceWithoutRateBeforeTheFirstRateTakesTheFirstRateAfterIt)
{
    sql(QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD,RSTSTOCKS,GETUNITP) VALUES "
                       "('2','IBM',10,100),('3','SAP',1,10)"));
    price("20240105", "2", "IBM", "150", "NULL"); // the dollar's rates all come later
    // The nearest later rate wins: 10 x 150 x 135 = 202500, and not the 225000 that the rate of
    // 20240111 would give.
    price("20240108", "2", "2", "135", "135");
    price("20240111", "2", "2", "150", "150");
    price("20240105", "3", "SAP", "100", "NULL"); // no euro rate at all: 1

    const AssetValuation v = valueAssets(0);
    // The later dates belong to rate rows, which do not move the price date.
    EXPECT_EQ(v.priceDateNumber, 20240105);
    EXPECT_EQ(stockCells(v), (QStringList{
                                 QStringLiteral("|10|150|202500|67500"),
                                 QStringLiteral("|1|100|100|90"),
                             }));
    EXPECT_EQ(v.stockTotal, 202500 + 100);
}

TEST_F(AssetValuationTest, RateThatCannotBeReadIsReportedOnce)
{
    price("20240108", "2", "2", "135", "135");
    // Every read of the price table refused: the one failure, one message.
    sqlite3_set_authorizer(
        sqliteHandle(),
        [](void *, int action, const char *table, const char *, const char *, const char *) {
            // For a read, SQLite passes the table name as the first text. Denying it makes any
            // statement that reads STOCKP fail, while other tables stay readable.
            return action == SQLITE_READ && qstrcmp(table, "STOCKP") == 0 ? SQLITE_DENY : SQLITE_OK;
        },
        nullptr);
    // The starting value matches no stored rate, so finding it unchanged shows that a failed
    // lookup leaves the caller's variable alone.
    double rate = 7;
    const bool found = RateBook().rateOn(QStringLiteral("2"), QStringLiteral("20240105"), &rate);
    // Removed before the checks because the connection is shared, and later reads of the table
    // would be refused too.
    sqlite3_set_authorizer(sqliteHandle(), nullptr, nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(rate, 7);
    EXPECT_EQ(msg->count(), 1) << msg->texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(AssetValuationTest, StoredNumbersCountAsTheirText)
{
    // Stored values of 16 and 17 digits count as their 15-digit texts:
    // 1000 / 3 = 333.333333333333 (not 1000.0000000000009 / 3, …334) and
    // 333.333333333333 x 3 = 999.999999999999 (not 333.33333333333337 x 3, 1000).
    sql(QStringLiteral("INSERT INTO DVD (DLVRYDT,CRNCYCD,BRANDCD,STOCKS,DLVRYSUM,EXCHNGRATE) VALUES "
                       "('20230301','1','7203',3,1000.0000000000009,1)"));
    // The cost is 0, so value and gain show the same figure.
    sql(QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD,RSTSTOCKS,GETUNITP) VALUES "
                       "('1','7203',333.33333333333337,0)"));
    price("20240105", "1", "7203", "3", "1");
    // The balance counts as 200, its 15-digit text, and the dollar rate of 3 turns it into exactly
    // 600.
    trade("1", "2", "20240103", 1, "200.0000000000004");
    price("20240105", "2", "2", "3", "3");

    const AssetValuation v = valueAssets(0);
    ASSERT_EQ(v.dividends.size(), 1);
    EXPECT_EQ(v.dividends.at(0).unitPrice, QStringLiteral("333.333333333333"));
    EXPECT_EQ(stockCells(v), QStringList{QStringLiteral("|333.333333333333|3|999.999999999999|999.999999999999")});
    ASSERT_EQ(v.cash.size(), 1);
    EXPECT_EQ(v.cash.at(0).yen, QStringLiteral("600"));
}

TEST_F(AssetValuationTest, DividendsByBrandSkippingGroupsWithoutCurrency)
{
    sql(QStringLiteral("INSERT INTO BRAND (CRNCYCD,BRANDCD,BRANDNM) VALUES ('1','7203','トヨタ'),('2','IBM','IBM')"));
    // Payments are added per brand: 3000 + 3500.5 = 6500.5 over 200 shares gives 32.5025 each. For
    // IBM the one payment with a rate gives 20 x 140 = 2800, but it is divided by both quantities,
    // 20 in all, hence 140.
    sql(QStringLiteral("INSERT INTO DVD (DLVRYDT,CRNCYCD,BRANDCD,STOCKS,DLVRYSUM,EXCHNGRATE) VALUES "
                       "('20230301',NULL,'X',10,100,1),"
                       "('20230301','1','7203',100,3000,1),('20230901','1','7203',100,3500.5,1),"
                       "('20230301','1','8000',0,500,1),"       // no positive quantity: no unit price
                       "('20230301','2','IBM',10,20,140),"
                       "('20230901','2','IBM',10,20,NULL)")); // no rate: adds nothing, its quantity counts
    const AssetValuation v = valueAssets(0);
    QStringList cells;
    for (const auto &l : v.dividends)
        cells << QStringList{l.name, l.quantity, l.unitPrice, l.amount}.join(QLatin1Char('|'));
    EXPECT_EQ(cells, (QStringList{
                         QStringLiteral("トヨタ|200|32.5025|6500.5"),
                         QStringLiteral("|0||500"),
                         QStringLiteral("IBM|20|140|2800"),
                     }));
    // 6500.5 + 500 + 2800; the group without a currency is missing from the total as well as from
    // the lines.
    EXPECT_DOUBLE_EQ(v.dividendTotal, 9800.5);
    // The exact total is kept beside the shown one, which rounds the half up.
    EXPECT_EQ(v.shownDividend, 9801);
}

TEST_F(AssetValuationTest, CashOfEveryCompanyAndCurrencyInYen)
{
    price("20240110", "2", "2", "150", "150");
    price("20240105", "3", "3", "160", "160"); // the euro was not fetched on the rate date
    // A stock row newer than the rate rows, which must not move the rate date past 20240110.
    price("20240111", "1", "7203", "1", "1");
    trade("1", "1", "20240101", 0, "1000");
    trade("1", "1", "20240102", 1, "1200.4");
    trade("2", "2", "20240103", 1, "10");     // rate row on the rate date
    trade("3", "3", "20240103", 1, "10");     // older rate
    trade("4", "4", "20240103", 1, "10");     // no rate row at all: 1
    trade("5", "1", "20240104", 1, "NULL");   // never a balance
    trade("2", "1", "20240105", 1, "5");
    trade("2", "1", "20240105", 3, "7");      // highest number of the last date with a balance
    trade("2", "1", "20240105", 4, "NULL");
    // A higher number on an earlier date loses, since the date is compared before the number.
    // Company 2 therefore shows 7 in yen.
    trade("2", "1", "20240104", 9, "99");

    const AssetValuation v = valueAssets(2000);
    QStringList cells;
    for (const auto &l : v.cash)
        cells << QStringList{l.company, l.currency, l.rate, l.yen}.join(QLatin1Char('|'));
    // A company and currency without any balance keeps its line but has an empty yen amount,
    // unlike a balance of zero.
    EXPECT_EQ(cells, (QStringList{
                         QStringLiteral("A証券|円|1|1200.4"),
                         QStringLiteral("B証券|円|1|7"),
                         QStringLiteral("B証券|米ドル|150|1500"),
                         QStringLiteral("C証券|ユーロ|160|1600"),
                         QStringLiteral("D証券|ポンド|1|10"),
                         QStringLiteral("E証券|円|1|"),
                     }));
    EXPECT_EQ(v.year, QStringLiteral("2024"));
    EXPECT_EQ(v.firstDate, QStringLiteral("2024/01/01"));
    EXPECT_EQ(v.lastDate, QStringLiteral("2024/01/05"));
    EXPECT_EQ(v.rateDate, QStringLiteral("2024/01/10"));
    // 1200.4 + 7 + 1500 + 1600 + 10, with nothing added for the empty line.
    EXPECT_DOUBLE_EQ(v.cashTotal, 4317.4);
    EXPECT_EQ(v.shownCash, 4317);
}

TEST_F(AssetValuationTest, TotalsAddTheRoundedParts)
{
    // Holding, dividend and cash are each set to end in a half, so that rounding before or after
    // adding gives different totals.
    sql(QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD,RSTSTOCKS,GETUNITP) VALUES ('1','A',1,0)"));
    price("20240110", "1", "A", "100.5", "1");
    sql(QStringLiteral("INSERT INTO DVD (DLVRYDT,CRNCYCD,BRANDCD,STOCKS,DLVRYSUM,EXCHNGRATE) VALUES "
                       "('20230301','1','A',1,10.5,1)"));
    trade("1", "1", "20240101", 0, "0.5");
    const AssetValuation v = valueAssets(200);
    // 101 + 11 + 1, where the unrounded parts would add to 111.5
    EXPECT_EQ(v.assetTotal, 113);
    // The balance starts from the rounded total: 113 - 200.
    EXPECT_EQ(v.balance, -87);
}

TEST_F(AssetValuationTest, SnapshotIsKeyedByThePriceDate)
{
    // No stock price at all: the row is keyed "0".
    trade("1", "1", "20240101", 0, "1000");
    writeAssetSnapshot(valueAssets(0));
    // Cash of 1000 stands in the third column, stock value in the fourth, and a new row starts
    // with a rate of 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PRPTY")), QStringList{QStringLiteral("0|0|1000|0|1")});

    sql(QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD,RSTSTOCKS,GETUNITP) VALUES ('1','A',10,0)"));
    price("20240110", "1", "A", "100.4", "1");
    writeAssetSnapshot(valueAssets(0));
    // 10 x 100.4 = 1004. The new price date adds a second row instead of replacing the one keyed
    // "0".
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PRPTY WHERE CALDT<>'0'")),
              QStringList{QStringLiteral("20240110|0|1000|1004|1")});

    // A second run on the same price date replaces the values and keeps the rate.
    sql(QStringLiteral("UPDATE PRPTY SET EXCHNGRATE=7"));
    trade("1", "1", "20240102", 1, "2000.6");
    // B is not held. Its price on the same date changes neither the key nor the value of the
    // holdings.
    price("20240110", "1", "B", "1", "1");
    sql(QStringLiteral("UPDATE STOCKP SET LASTP=200 WHERE BRANDCD='A'"));
    writeAssetSnapshot(valueAssets(0));
    // Cash of 2000.6 is stored rounded as 2001 and the stock as 10 x 200 = 2000. The row keyed "0"
    // keeps its old amounts; its rate is 7 because the UPDATE above set every row.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PRPTY ORDER BY CALDT")),
              (QStringList{QStringLiteral("0|0|1000|0|7"), QStringLiteral("20240110|0|2001|2000|7")}));
}
