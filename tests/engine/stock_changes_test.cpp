#include "engine_fixture.h"

#include "core/settings.h"
#include "engine/stock_changes.h"

namespace {
class StockChanges : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setNow(now);
        cfg_logf = QStringLiteral("1");
    }
    void TearDown() override
    {
        cfg_logf.clear();
        EngineTest::TearDown();
    }

    // Numbers as SQL text ("NULL" for none).
    void change(const QString &base, const QString &brand, const char *before, const char *after,
                const QString &newCode = QString(), const QString &newName = QString(), const char *kind = "1")
    {
        sql(QStringLiteral("INSERT INTO STOCKCHNG (BASEDT,CHNGDT,CHNGKINDCD,CRNCYCD,BRANDCD,BSTOCKS,ABRANDCD,ABRANDNM,"
                           "ASTOCKS,CHNGUPDF) VALUES (")
            + sqlStr(base) + ',' + sqlStr(base) + ',' + sqlStr(QLatin1String(kind)) + ",'1'," + sqlStr(brand) + ','
            + QLatin1String(before) + ',' + sqlStr(newCode) + ',' + sqlStr(newName) + ',' + QLatin1String(after)
            + QStringLiteral(",'0')"));
    }
    void trade(const QString &kind, const QString &date, const QString &delivered, const QString &stocks,
               const QString &sum, const QString &brand = QStringLiteral("7203"), int number = 1)
    {
        Trade t;
        t.kind = kind;
        t.date = date;
        t.dlvrydt = delivered;
        t.stocks = stocks;
        t.cntrctsum = sum;
        t.brand = brand;
        t.number = number;
        add(t);
    }
    int apply()
    {
        return applyStockChanges();
    }
    QStringList quantities()
    {
        return rows(QStringLiteral("SELECT BRANDCD,TRDDT,STOCKS,CHNGSTOCKS,STATCD FROM TRD ORDER BY TRDDT,TRDCNT"));
    }
    QStringList applied() { return rows(QStringLiteral("SELECT BASEDT,CHNGUPDF FROM STOCKCHNG ORDER BY BASEDT")); }
    QStringList log() { return logTexts(folder(), now); }

    const QDateTime now{QDate(2024, 6, 1), QTime(8, 0)};
    const QString buyKind = QStringLiteral("11");
    const QString sellKind = QStringLiteral("21");
};
} // namespace

TEST_F(StockChanges, SplitRescalesWhatWasDeliveredByTheBaseDate)
{
    trade(buyKind, QStringLiteral("20240401"), QStringLiteral("20240403"), QStringLiteral("100"), QStringLiteral("100000"));
    trade(buyKind, QStringLiteral("20240502"), QStringLiteral("20240506"), QStringLiteral("50"), QStringLiteral("60000"));
    sql(QStringLiteral("INSERT INTO SCRTYCO VALUES ('Z','never traded','9')"));
    change(QStringLiteral("20240501"), QStringLiteral("7203"), "1", "2");
    change(QStringLiteral("20240601"), QStringLiteral("9984"), "1", "2"); // due today; nothing traded
    change(QStringLiteral("20240602"), QStringLiteral("7203"), "1", "2"); // tomorrow: not yet

    EXPECT_EQ(apply(), 1);
    EXPECT_EQ(quantities(), (QStringList{QStringLiteral("7203|20240401|100|200|19"),
                                         QStringLiteral("7203|20240502|50|~|19")}));
    // 200 at 500, then 50 for 60000: (60000 + 100000) / 250.
    EXPECT_EQ(holdings(), QStringList{QStringLiteral("1|7203|250|640")});
    EXPECT_EQ(applied(), (QStringList{QStringLiteral("20240501|1"), QStringLiteral("20240601|1"),
                                      QStringLiteral("20240602|0")}));
    EXPECT_EQ(log(), QStringList{QStringLiteral("株式変更を行いました。[銘柄=7203:銘柄7203,約定日=20240401,株数=100->200,]")});
    EXPECT_EQ(msg->count(), 0);

    // Applied changes are not applied again, also one with an empty key part.
    sql(QStringLiteral("INSERT INTO STOCKCHNG (BASEDT,CRNCYCD,BRANDCD,BSTOCKS,ASTOCKS,CHNGUPDF) "
                       "VALUES ('20240510','1','7203',1,2,'0')"));
    EXPECT_EQ(apply(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CHNGUPDF FROM STOCKCHNG WHERE CHNGDT IS NULL")), QStringLiteral("1"));
    EXPECT_EQ(apply(), 0);
    EXPECT_EQ(quantities(), (QStringList{QStringLiteral("7203|20240401|100|400|19"),
                                         QStringLiteral("7203|20240502|50|100|19")}));
}

TEST_F(StockChanges, RatioOfTheChange)
{
    struct Case {
        const char *before;
        const char *after;
        const char *changed; // CHNGSTOCKS of a row of 100
        int count;
    };
    const Case cases[] = {
        {"3", "1", "33.3333333333333", 1}, // consolidation, kept unrounded
        {"1", "2", "200", 1},
        {"0", "2", "~", 0},  // no ratio: skipped with a log line
        {"2", "-1", "~", 0},
    };
    for (const Case &c : cases) {
        sql(QStringLiteral("DELETE FROM TRD"));
        sql(QStringLiteral("DELETE FROM STOCKCHNG"));
        trade(buyKind, QStringLiteral("20240401"), QStringLiteral("20240403"), QStringLiteral("100"),
              QStringLiteral("100000"));
        change(QStringLiteral("20240501"), QStringLiteral("7203"), c.before, c.after);
        EXPECT_EQ(apply(), c.count) << c.before << "->" << c.after;
        EXPECT_EQ(scalar(QStringLiteral("SELECT IFNULL(CHNGSTOCKS,'~') FROM TRD")), QLatin1String(c.changed))
            << c.before << "->" << c.after;
        EXPECT_EQ(applied(), QStringList{QStringLiteral("20240501|1")});
    }
    EXPECT_EQ(log().filter(QStringLiteral("ゼロ以下のため株数を変更できません。:銘柄コード=7203")).size(), 2);
}

TEST_F(StockChanges, SecondSplitAfterASaleInNewUnits)
{
    // 100 bought, split 1 to 3 (300), 200 sold afterwards in the new units,
    // then split 1 to 2: 100 held at the second base date, not -100.
    trade(buyKind, QStringLiteral("20240105"), QStringLiteral("20240109"), QStringLiteral("100"), QStringLiteral("300000"));
    trade(sellKind, QStringLiteral("20240301"), QStringLiteral("20240305"), QStringLiteral("200"), QStringLiteral("250000"));
    change(QStringLiteral("20240201"), QStringLiteral("7203"), "1", "3");
    change(QStringLiteral("20240401"), QStringLiteral("7203"), "1", "2");

    EXPECT_EQ(apply(), 3);
    EXPECT_EQ(quantities(), (QStringList{QStringLiteral("7203|20240105|100|600|21"),
                                         QStringLiteral("7203|20240301|200|400|29")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT RSTSTOCKS FROM TRD WHERE TRDDT='20240105'")), QStringList{QStringLiteral("200")});
    EXPECT_EQ(holdings(), QStringList{QStringLiteral("1|7203|200|500")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT GETCOST FROM TRD WHERE TRDDT='20240301'")), QStringLiteral("200000"));
}

TEST_F(StockChanges, CodeChangeMovesRowsAndTheHolding)
{
    trade(buyKind, QStringLiteral("20240105"), QStringLiteral("20240109"), QStringLiteral("100"), QStringLiteral("100000"));
    trade(sellKind, QStringLiteral("20240201"), QStringLiteral("20240205"), QStringLiteral("40"), QStringLiteral("50000"));
    runHoldings();
    sql(QStringLiteral("INSERT INTO DVD (DLVRYDT,CRNCYCD,BRANDCD,DVDSUM) VALUES ('20240301','1','7203',500)"));
    sql(QStringLiteral("INSERT INTO STOCKP (TRDDT,CRNCYCD,BRANDCD,LASTP) VALUES ('20240301','1','7203',1100)"));
    sql(QStringLiteral("INSERT INTO BRAND VALUES ('1','7203','旧名','1')"));
    change(QStringLiteral("20240501"), QStringLiteral("7203"), "NULL", "NULL", QStringLiteral("7204"),
           QStringLiteral("新名"), "3");

    EXPECT_EQ(apply(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT BRANDCD FROM TRD")), QStringList{QStringLiteral("7204")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT BRANDCD FROM DVD")), QStringLiteral("7204"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BRANDCD FROM STOCKP")), QStringLiteral("7204"));
    EXPECT_EQ(rows(QStringLiteral("SELECT BRANDCD,BRANDNM FROM BRAND")), QStringList{QStringLiteral("7204|新名")});
    EXPECT_EQ(holdings(), QStringList{QStringLiteral("1|7204|60|1000")});
    EXPECT_EQ(applied(), QStringList{QStringLiteral("20240501|1")});

    // A sale under the new code is costed against the holding that moved.
    Trade s;
    s.kind = sellKind;
    s.date = QStringLiteral("20240520");
    s.brand = QStringLiteral("7204");
    s.stocks = QStringLiteral("10");
    s.cntrctsum = QStringLiteral("12000");
    add(s);
    runHoldings();
    EXPECT_EQ(scalar(QStringLiteral("SELECT GETCOST FROM TRD WHERE TRDDT='20240520'")), QStringLiteral("10000"));
    EXPECT_EQ(holdings(), QStringList{QStringLiteral("1|7204|50|1000")});
}

TEST_F(StockChanges, MergerIntoAnExistingBrand)
{
    trade(buyKind, QStringLiteral("20240105"), QStringLiteral("20240109"), QStringLiteral("100"), QStringLiteral("100000"));
    trade(buyKind, QStringLiteral("20240106"), QStringLiteral("20240110"), QStringLiteral("50"), QStringLiteral("100000"),
          QStringLiteral("9984"));
    runHoldings();
    sql(QStringLiteral("INSERT INTO BRAND VALUES ('1','7203','消える','1')"));
    sql(QStringLiteral("INSERT INTO BRAND VALUES ('1','9984','残る','2')"));
    // Two old shares become one share of the existing brand.
    change(QStringLiteral("20240501"), QStringLiteral("7203"), "2", "1", QStringLiteral("9984"), QString(), "3");

    EXPECT_EQ(apply(), 1);
    EXPECT_EQ(quantities(), (QStringList{QStringLiteral("9984|20240105|100|50|19"),
                                         QStringLiteral("9984|20240106|50|~|19")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT BRANDCD,BRANDNM FROM BRAND ORDER BY BRANDCD")),
              (QStringList{QStringLiteral("7203|消える"), QStringLiteral("9984|残る")}));
    EXPECT_EQ(holdings(), QStringList{QStringLiteral("1|9984|100|2000")});
}

TEST_F(StockChanges, CompanyMissingFromTheCompanyListIsRescaledToo)
{
    // No SCRTYCO rows at all: the companies come from the trades.
    trade(buyKind, QStringLiteral("20240105"), QStringLiteral("20240109"), QStringLiteral("100"), QStringLiteral("100000"));
    Trade other;
    other.company = QStringLiteral("B");
    other.kind = buyKind;
    other.date = QStringLiteral("20240105");
    other.stocks = QStringLiteral("10");
    other.cntrctsum = QStringLiteral("10000");
    add(other);
    change(QStringLiteral("20240501"), QStringLiteral("7203"), "1", "2");
    EXPECT_EQ(apply(), 2);
    EXPECT_EQ(holdings(), QStringList{QStringLiteral("1|7203|220|500")});
}

TEST_F(StockChanges, SoldOutAfterAConsolidationHoldsNothingAtTheNextChange)
{
    // 1,200 consolidated 3 to 1 into unrounded parts whose sum misses 400 in
    // the last binary digits; all 400 sold, then a split.
    trade(buyKind, QStringLiteral("20240105"), QStringLiteral("20240109"), QStringLiteral("1000"), QStringLiteral("1000000"));
    trade(buyKind, QStringLiteral("20240110"), QStringLiteral("20240112"), QStringLiteral("200"), QStringLiteral("200000"));
    change(QStringLiteral("20240201"), QStringLiteral("7203"), "3", "1");
    trade(sellKind, QStringLiteral("20240301"), QStringLiteral("20240305"), QStringLiteral("400"), QStringLiteral("500000"));
    change(QStringLiteral("20240401"), QStringLiteral("7203"), "1", "2");

    EXPECT_EQ(apply(), 5);
    EXPECT_EQ(quantities(), (QStringList{QStringLiteral("7203|20240105|1000|666.666666666666|22"),
                                         QStringLiteral("7203|20240110|200|133.333333333333|22"),
                                         QStringLiteral("7203|20240301|400|800|29")}));
    // Nothing taken for less than nothing: no refusal, no oversold sale, no holding.
    EXPECT_EQ(log().filter(QStringLiteral("株式変更を行いました。")).size(), 5) << log().join('\n').toStdString();
    EXPECT_EQ(log().size(), 5);
    EXPECT_EQ(holdings(), QStringList());
}

TEST_F(StockChanges, ARefusedRowIsReportedByItsKeyAndTheOthersRescaled)
{
    trade(buyKind, QStringLiteral("20240401"), QStringLiteral("20240403"), QStringLiteral("100"), QStringLiteral("100000"));
    trade(buyKind, QStringLiteral("20240402"), QStringLiteral("20240404"), QStringLiteral("30"), QStringLiteral("33000"));
    trade(buyKind, QStringLiteral("20240403"), QStringLiteral("20240405"), QStringLiteral("7"), QStringLiteral("7700"));
    sql(QStringLiteral("CREATE TEMP TRIGGER refused BEFORE UPDATE OF CHNGSTOCKS ON TRD WHEN NEW.TRDDT='20240402' "
                       "BEGIN SELECT RAISE(ABORT,'refused'); END"));
    change(QStringLiteral("20240501"), QStringLiteral("7203"), "2", "3");

    EXPECT_EQ(apply(), 2);
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->texts().at(0).contains(QStringLiteral(
        "UPDATE TRD SET CHNGSTOCKS=45 WHERE SCRTYCOCD='A' AND CRNCYCD='1' AND TRDDT='20240402' AND TRDCNT='1'")))
        << msg->texts().at(0).toStdString();
    EXPECT_EQ(quantities(), (QStringList{QStringLiteral("7203|20240401|100|150|19"),
                                         QStringLiteral("7203|20240402|30|~|19"),
                                         QStringLiteral("7203|20240403|7|10.5|19")}));
    EXPECT_EQ(log(), (QStringList{QStringLiteral("株式変更を行いました。[銘柄=7203:銘柄7203,約定日=20240403,株数=7->10.5,]"),
                                  QStringLiteral("株式変更を行いました。[銘柄=7203:銘柄7203,約定日=20240401,株数=100->150,]")}));
}

TEST_F(StockChanges, ARunTheDatabaseUndidReportsNothingDoneAndLogsNothing)
{
    trade(buyKind, QStringLiteral("20240401"), QStringLiteral("20240403"), QStringLiteral("100"), QStringLiteral("100000"));
    change(QStringLiteral("20240501"), QStringLiteral("7203"), "1", "2");
    // The final holdings run meets a full disk, which ends the whole transaction.
    sql(QStringLiteral("CREATE TEMP TRIGGER disk_full BEFORE UPDATE OF RSTSTOCKS ON TRD WHEN NEW.RSTSTOCKS=200 "
                       "BEGIN SELECT RAISE(ROLLBACK,'database or disk is full'); END"));

    EXPECT_EQ(apply(), 0);
    EXPECT_EQ(quantities(), QStringList{QStringLiteral("7203|20240401|100|~|00")});
    EXPECT_EQ(applied(), QStringList{QStringLiteral("20240501|0")});
    EXPECT_EQ(log(), QStringList()) << log().join('\n').toStdString();
    ASSERT_GE(msg->count(), 1);
    EXPECT_TRUE(msg->texts().at(0).contains(QStringLiteral("database or disk is full")))
        << msg->texts().join(QStringLiteral("\n---\n")).toStdString();
}
