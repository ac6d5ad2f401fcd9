/*
 * Checks the figures behind two charts: the daily asset bars built from PRPTY and the gain bars
 * per brand built from TRD and BRAND, along with the label and date helpers that go with them. The
 * database cases share a fixture whose helpers insert rows as SQL literals; each test then calls a
 * chart function and compares values, labels and, where they matter, colours and the axis end. The
 * label and date cases are plain input and output tables that need no database.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"

#include "engine/chart_series.h"

namespace {
class ChartSeriesTest : public ProgramFolderTest {
protected:
    // 40 daily snapshots from 2024-01-01; the largest total is `largest`.
    void snapshots(double largest)
    {
        QDate d(2024, 1, 1);
        // Row 20 splits `largest` into equal halves, so 8000000 is stored as 4000000 + 4000000 and
        // only the sum of both columns gives it back. The other rows total 3000 to 3039, so
        // `largest` must exceed 3039 to be the maximum.
        for (int i = 0; i < 40; ++i, d = d.addDays(1))
            sql(QStringLiteral("INSERT INTO PRPTY VALUES ('%1','0',%2,%3,1)")
                    .arg(d.toString(QStringLiteral("yyyyMMdd")))
                    .arg(i == 20 ? largest / 2 : 1000 + i)
                    .arg(i == 20 ? largest / 2 : 2000));
    }
    // Amounts come as text so that every digit reaches the SQL literal, which 17-digit values
    // need. A null `currency` writes NULL. Company and date are fixed, so `cnt` has to tell the
    // trades apart.
    void sale(const char *currency, const char *brand, int cnt, const char *sum, const char *cost, const char *rate)
    {
        sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,BRANDCD,CNTRCTSUM,GETCOST,EXCHNGRATE) "
                           "VALUES ('1',%1,'20240101',%2,'%3',%4,%5,%6)")
                .arg(currency ? QStringLiteral("'%1'").arg(QLatin1String(currency)) : QStringLiteral("NULL"))
                .arg(cnt)
                .arg(QLatin1String(brand), QLatin1String(sum), QLatin1String(cost), QLatin1String(rate)));
    }
};
} // namespace

TEST_F(ChartSeriesTest, AssetBarsAndTheValueAxisReachingTheCapital)
{
    // One total on each side of the capital of 10000000: with 8000000 the axis ends at the
    // capital, with 12000000 at the total.
    for (double largest : {8000000.0, 12000000.0}) {
        sql(QStringLiteral("DELETE FROM PRPTY"));
        snapshots(largest);
        const AssetChart chart = assetChartBars(QString(), QString(), 10000000);
        ASSERT_EQ(chart.cash.size(), 40);
        ASSERT_EQ(chart.stock.size(), 40);
        EXPECT_EQ(chart.axisMax, std::max(largest, 10000000.0));
        EXPECT_EQ(chart.cash.at(5).label, QStringLiteral("24/01/06"));
        EXPECT_EQ(chart.stock.at(5).label, QStringLiteral("24/01/06"));
        EXPECT_EQ(chart.cash.at(5).value, 1005);
        EXPECT_EQ(chart.stock.at(5).value, 2000);
        EXPECT_EQ(chart.cash.at(5).colour, QColor(128, 255, 128));
        EXPECT_EQ(chart.stock.at(5).colour, QColor(64, 128, 128));
    }
}

TEST_F(ChartSeriesTest, AssetBarsOfThePeriod)
{
    snapshots(100);
    // Both ends are inclusive and an empty text leaves that side open. The 40 days end on
    // 2024-02-09, so a start of 20240130 leaves 2 + 9 = 11 bars.
    const struct {
        const char *start, *end;
        int bars;
        const char *first;
    } cases[] = {{"", "", 40, "24/01/01"},
                 {"20240130", "", 11, "24/01/30"},
                 {"", "20240103", 3, "24/01/01"},
                 {"20240105", "20240106", 2, "24/01/05"},
                 {"20250101", "", 0, nullptr}};
    for (const auto &c : cases) {
        const AssetChart chart = assetChartBars(QLatin1String(c.start), QLatin1String(c.end), 500);
        ASSERT_EQ(chart.cash.size(), c.bars) << c.start << "-" << c.end;
        // A null `first` marks the case without bars, where first() would have no element to
        // return.
        if (c.first)
            EXPECT_EQ(chart.cash.first().label, QLatin1String(c.first));
        else
            EXPECT_EQ(chart.axisMax, 500); // nothing drawn: up to the capital
    }
}

TEST_F(ChartSeriesTest, BrandGainsLargestFirstWithColoursAndLabels)
{
    sql(QStringLiteral("INSERT INTO BRAND (CRNCYCD,BRANDCD,BRANDNM) VALUES "
                       "('1','A','トヨタ自動車株式会社'),('1','B','ソニー'),('2','C','  IBM  '),('1','Z','ぜっと')"));
    sale("1", "A", 1, "1000", "400", "1");
    sale("1", "A", 2, "500", "300", "1");   // A: +800
    sale("1", "B", 3, "1000", "1000", "1"); // at cost: white
    sale("2", "C", 4, "10", "5", "100");    // +500 in yen
    sale("1", "D", 5, "100", "400", "1");   // loss, no BRAND row
    sale(nullptr, "Z", 6, "99999", "0", "1"); // no currency: skipped, the rest still drawn
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,BRANDCD,CNTRCTSUM) "
                       "VALUES ('1','1','20240101',7,'E',100)")); // no cost computed: not a sale counted

    QStringList bars;
    // Each bar becomes one text, so the comparison covers order as well as content. C gives (10 -
    // 5) x 100 = 500, and D gives 100 - 400 = -300, the only blue bar.
    for (const auto &b : brandGainBars())
        bars << QStringLiteral("%1|%2|%3").arg(b.value).arg(b.label, b.colour.name());
    EXPECT_EQ(bars, (QStringList{
                        QStringLiteral("800|トヨタ自動車|#ffffff"),
                        QStringLiteral("500|IBM|#ffffff"),
                        QStringLiteral("0|ソニー|#ffffff"),
                        QStringLiteral("-300|？|#0000ff"),
                    }));
}

TEST_F(ChartSeriesTest, StoredNumbersCountAsTheirText)
{
    // Values of 17 digits draw as their 15-digit texts say.
    sql(QStringLiteral("INSERT INTO PRPTY VALUES ('20240101','0',1000.0000000000009,0.30000000000000004,1)"));
    sale("1", "A", 1, "0.30000000000000004", "0", "1");
    const AssetChart chart = assetChartBars(QString(), QString(), 0);
    ASSERT_EQ(chart.cash.size(), 1);
    EXPECT_EQ(chart.cash.at(0).value, 1000);
    // The comparison is exact: 0.30000000000000004 and 0.3 are different doubles, so a value
    // passed on as stored would fail here.
    EXPECT_EQ(chart.stock.at(0).value, 0.3);
    const QVector<ChartBar> bars = brandGainBars();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars.at(0).value, 0.3);
}

TEST(BrandBarLabel, CutAtTwelveBytesAndTrimmed)
{
    // A double-byte character counts as two: "A" and five of them make 11 bytes, and the sixth
    // would need bytes 12 and 13, so it is dropped whole. Full-width spaces are trimmed too, and
    // an empty name gets a placeholder.
    const struct {
        const char *name, *label;
    } cases[] = {
        {"", "？"},
        {"ABCDEFGHIJKLMN", "ABCDEFGHIJKL"},
        {"Aトヨタ自動車株式会社", "Aトヨタ自動"}, // the sixth double-byte character is cut in half
        {"　ソニー　", "ソニー"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(brandBarLabel(QString::fromUtf8(c.name)), QString::fromUtf8(c.label)) << c.name;
}

TEST(PeriodDates, FourDigitsTakeThisYearAndTheStartMayNotFollowTheEnd)
{
    const QDate today(2024, 5, 6);
    EXPECT_EQ(completePeriodDate(QStringLiteral("0229"), today), QStringLiteral("20240229"));
    // Eight digits come back unchanged, even for a day that does not exist: 2023 has no 29
    // February.
    EXPECT_EQ(completePeriodDate(QStringLiteral("20230229"), today), QStringLiteral("20230229"));
    EXPECT_EQ(completePeriodDate(QString(), today), QString());
    EXPECT_TRUE(periodInOrder(QStringLiteral("20240101"), QStringLiteral("20240101")));
    EXPECT_TRUE(periodInOrder(QStringLiteral("20240102"), QString()));
    EXPECT_FALSE(periodInOrder(QStringLiteral("20240102"), QStringLiteral("20240101")));
}
