/*
 * Checks how trades in TRD are turned into holdings. Tests enter trades through the EngineTest
 * builders, run the engine and read back the derived columns of TRD and the rows of HVSTOCK. Two
 * results are kept side by side: an average price per currency and brand that the companies share,
 * and parcels per company that sales use up first in, first out. Progress lives in STATCD: 00 is
 * pending, 19 an untouched buy, 21 a partly sold one, 22 a used-up one and 29 a processed sale.
 * Later runs continue from these stored states, and refused statements must leave their rows
 * pending.
 */
#include "engine_fixture.h"

#include "core/number_text.h"
#include "core/settings.h"

#include <random>

namespace {
class Holdings : public EngineTest {
protected:
    // The log setting is a global that the oversale test switches on. Clearing it here keeps it
    // out of later tests, even when that test stops at a failed check.
    void TearDown() override
    {
        cfg_logf.clear();
        EngineTest::TearDown();
    }
};

// Ascending dates. The engine walks a company's trades by date and not by order of entry, so these
// fix which trade comes first.
const QString d1 = QStringLiteral("20240105");
const QString d2 = QStringLiteral("20240110");
const QString d3 = QStringLiteral("20240115");
const QString d4 = QStringLiteral("20240120");
} // namespace

TEST_F(Holdings, MovingAverageUnitPrice)
{
    struct Step {
        bool buy;
        const char *stocks;
        const char *sum;
    };
    struct Case {
        const char *name;
        const char *currency;
        std::vector<Step> steps;
        const char *holding; // RSTSTOCKS|GETUNITP
    };
    // Yen averages are rounded up to a whole yen: (100000 + 110001) / 200 = 1050.005 gives 1051.
    // Other currencies keep the fraction: 2000.5 / 200 = 10.0025. While the quantity is still
    // negative after a buy, as with -50 + 30 = -20, the price is 0.
    const Case cases[] = {
        {"yen rounded up", "1", {{true, "100", "100000"}, {true, "100", "110001"}}, "200|1051"},
        {"yen whole stays", "1", {{true, "100", "123400"}}, "100|1234"},
        {"yen a hundredth up", "1", {{true, "100", "123401"}}, "100|1235"},
        {"foreign unrounded", "2", {{true, "100", "1000.5"}, {true, "100", "1000"}}, "200|10.0025"},
        // After an oversale the price is a fraction; 1003 - 3 x (1000/3) is 3
        // in exact arithmetic and must not become 4.
        {"yen binary noise", "1", {{false, "3", "1000"}, {true, "4", "1003"}}, "1|3"},
        {"buy into oversale", "1", {{false, "50", "60000"}, {true, "30", "30000"}}, "-20|0"},
        // A stored amount of 17 digits counts as its text, 1000: 1000 / 3,
        // not 1000.0000000000009 / 3 (333.333333333334).
        {"foreign stored beyond 15 digits", "2", {{true, "3", "1000.0000000000009"}}, "3|333.333333333333"},
    };
    for (const Case &c : cases) {
        // Both tables have to be emptied: a holding left by the previous case would enter the next
        // average.
        sql(QStringLiteral("DELETE FROM TRD"));
        sql(QStringLiteral("DELETE FROM HVSTOCK"));
        int n = 1;
        for (const Step &s : c.steps) {
            Trade t;
            t.currency = QLatin1String(c.currency);
            t.date = d1;
            // The steps of a case share one date, so the number both keeps the rows apart and puts
            // them in order.
            t.number = n++;
            t.kind = s.buy ? QStringLiteral("11") : QStringLiteral("21");
            t.stocks = QLatin1String(s.stocks);
            t.cntrctsum = QLatin1String(s.sum);
            add(t);
        }
        runHoldings();
        EXPECT_EQ(rows(QStringLiteral("SELECT RSTSTOCKS,GETUNITP FROM HVSTOCK")), QStringList{QLatin1String(c.holding)})
            << c.name;
    }
}

TEST_F(Holdings, SaleConsumesOwnCompanysParcelsFirstInFirstOut)
{
    buy(QStringLiteral("A"), d1, QStringLiteral("100"), QStringLiteral("100000"));
    buy(QStringLiteral("A"), d2, QStringLiteral("100"), QStringLiteral("110000"));
    buy(QStringLiteral("B"), d1, QStringLiteral("100"), QStringLiteral("120000"));
    // Takes all 100 shares of the d1 parcel and 50 of the d2 parcel, hence the two dates on the
    // sale. The cost is 150 x 1050 = 157500.
    sell(QStringLiteral("A"), d3, QStringLiteral("150"), QStringLiteral("200000"));
    runHoldings();

    // Company A is walked before B: its sale is costed at the average of A's
    // two buys (1050); B's buy then enters the shared average.
    EXPECT_EQ(processed(), (QStringList{
                               QStringLiteral("A|20240105|1|0|~|~|~|22"),
                               QStringLiteral("A|20240110|1|50|~|~|~|21"),
                               QStringLiteral("A|20240115|1|~|157500|20240105|20240110|29"),
                               QStringLiteral("B|20240105|1|100|~|~|~|19"),
                           }));
    // A's remaining 50 shares at 1050 are worth 52500; B's 120000 brings that to 172500, and
    // 172500 / 150 = 1150.
    EXPECT_EQ(holdings(), QStringList{QStringLiteral("1|7203|150|1150")});

    // A later run starts from the stored parcels; a sale beyond them keeps
    // only what they had, and one parcel date leaves the last date empty.
    sell(QStringLiteral("A"), d4, QStringLiteral("60"), QStringLiteral("70000"));
    runHoldings();
    EXPECT_EQ(processed().mid(1, 3), (QStringList{
                                         QStringLiteral("A|20240110|1|0|~|~|~|22"),
                                         QStringLiteral("A|20240115|1|~|157500|20240105|20240110|29"),
                                         QStringLiteral("A|20240120|1|~|69000|20240110|~|29"),
                                     }));
    // B's parcel is untouched although A ran short: a sale never takes parcels of another company.
    EXPECT_EQ(processed().last(), QStringLiteral("B|20240105|1|100|~|~|~|19"));
    EXPECT_EQ(holdings(), QStringList{QStringLiteral("1|7203|90|1150")});
}

TEST_F(Holdings, ChangedQuantityStoredCostAndSoldOut)
{
    Trade b;
    b.date = d1;
    b.kind = QStringLiteral("11");
    b.stocks = QStringLiteral("100");
    // A changed quantity takes the place of the traded one: 200 shares for 100000 give an average
    // of 500.
    b.chngstocks = QStringLiteral("200");
    b.cntrctsum = QStringLiteral("100000");
    add(b);
    Trade s1 = b;
    s1.date = d2;
    s1.kind = QStringLiteral("21");
    s1.stocks = QStringLiteral("50");
    s1.chngstocks = QStringLiteral("100");
    s1.cntrctsum = QStringLiteral("60000");
    // A cost already on the row is added to, not replaced: 100 changed shares x 500 + 7 = 50007.
    s1.getcost = QStringLiteral("7");
    add(s1);
    Trade s2 = s1;
    s2.date = d3;
    // Without a changed quantity the traded one counts, so this sale takes the last 100 shares and
    // costs 50000.
    s2.chngstocks.clear();
    s2.getcost.clear();
    s2.stocks = QStringLiteral("100");
    add(s2);
    // Neither a share trade nor a trade of a brand: never marked.
    Trade other = b;
    other.date = d4;
    other.kind = QStringLiteral("32");
    add(other);
    Trade noBrand = b;
    noBrand.date = d4;
    noBrand.number = 2;
    noBrand.brand.clear();
    add(noBrand);

    // No key can address a row without a date: processing it could never
    // mark it, and every run would add it to the holding again.
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,STOCKS,CNTRCTSUM,STATCD) "
                       "VALUES ('A','1',NULL,1,'11','6758',100,100000,'00')"));

    // The second run must find nothing to do. If it processed the first sale again, the stored
    // 50007 would grow once more.
    runHoldings();
    runHoldings();
    EXPECT_EQ(processed(), (QStringList{
                               QStringLiteral("A|~|1|~|~|~|~|00"),
                               QStringLiteral("A|20240105|1|0|~|~|~|22"),
                               QStringLiteral("A|20240110|1|~|50007|20240105|~|29"),
                               QStringLiteral("A|20240115|1|~|50000|20240105|~|29"),
                               QStringLiteral("A|20240120|1|~|~|~|~|00"),
                               QStringLiteral("A|20240120|2|~|~|~|~|00"),
                           }));
    EXPECT_TRUE(holdings().isEmpty()); // sold out: the holding row is gone
}

TEST_F(Holdings, OversaleIsLoggedAndHeldNegative)
{
    const QDateTime now(QDate(2024, 3, 1), QTime(9, 30));
    // The clock is fixed because the current date shows up twice below: in UPDDT and in the name
    // of the log file.
    setNow(now);
    cfg_logf = QStringLiteral("1");
    Trade s;
    s.date = d1;
    s.kind = QStringLiteral("21");
    s.stocks = QStringLiteral("50");
    s.unitp = QStringLiteral("1200");
    s.cntrctsum = QStringLiteral("60000");
    add(s);
    runHoldings();

    // With nothing held there is no parcel to consume, so the cost is 0 and both parcel dates stay
    // empty. The sale still counts as processed.
    EXPECT_EQ(processed(), QStringList{QStringLiteral("A|20240105|1|~|0|~|~|29")});
    EXPECT_EQ(rows(QStringLiteral("SELECT RSTSTOCKS,GETUNITP,UPDDT FROM HVSTOCK")),
              QStringList{QStringLiteral("-50|1200|20240301")});
    EXPECT_EQ(logTexts(folder(), now),
              QStringList{QStringLiteral("残株数より多い売却:銘柄7203,約定日2024/01/05,50株×1200＝60000,")});
}

TEST_F(Holdings, FailedRowStaysPendingAndIsNotCountedTwice)
{
    const QString failing = QStringLiteral("9984");
    Trade t;
    t.date = d1;
    t.kind = QStringLiteral("11");
    t.stocks = QStringLiteral("100");
    t.cntrctsum = QStringLiteral("100000");
    t.brand = failing;
    add(t); // its holding cannot be written
    t.date = d2;
    t.kind = QStringLiteral("21");
    t.stocks = QStringLiteral("60");
    t.cntrctsum = QStringLiteral("70000");
    t.brand = QStringLiteral("7203");
    add(t);
    // `t` is reused, so fields not set again carry over: the brand is still 7203. The number is 2,
    // since the buy of 9984 is number 1 on this date. This buy is entered after the d2 sale but
    // walked before it.
    t.date = d1;
    t.number = 2;
    t.kind = QStringLiteral("11");
    t.stocks = QStringLiteral("100");
    t.cntrctsum = QStringLiteral("100000");
    add(t);
    t.date = d3;
    t.kind = QStringLiteral("21");
    t.stocks = QStringLiteral("30");
    t.cntrctsum = QStringLiteral("35000");
    add(t);
    // The buy of 9984 fails at its holding write, after its own row was
    // updated; the sale of 7203 on d2 fails at its last statement, after it
    // consumed its parcel.
    sql(QStringLiteral("CREATE TEMP TRIGGER no_hvstock BEFORE INSERT ON HVSTOCK WHEN NEW.BRANDCD='9984' "
                       "BEGIN SELECT RAISE(ABORT,'refused'); END"));
    // Only the statement that sets GETCOST on the d2 row is refused. The parcel update before it
    // succeeds, so it has to be undone together with the sale.
    sql(QStringLiteral("CREATE TEMP TRIGGER no_sale BEFORE UPDATE OF GETCOST ON TRD WHEN NEW.TRDDT='20240110' "
                       "BEGIN SELECT RAISE(ABORT,'refused'); END"));
    runHoldings();

    EXPECT_EQ(msg->count(), 2); // each failure is reported once
    EXPECT_TRUE(msg->texts().at(0).startsWith(QStringLiteral("SQL実行でエラーが発生しました。\n")));
    EXPECT_TRUE(msg->texts().at(1).contains(QStringLiteral(
        "UPDATE TRD SET GETCOST=60000,FGETDT='20240105',TGETDT=NULL,STATCD='29' WHERE SCRTYCOCD='A' AND "
        "CRNCYCD='1' AND TRDDT='20240110' AND TRDCNT='1'")))
        << msg->texts().at(1).toStdString();
    // Of the 100 shares bought only the d3 sale of 30 is taken off, leaving 70. Had the parcel
    // update of the refused sale survived, 10 would be left. The buy of 9984 also lost the update
    // of its own row and is pending again.
    EXPECT_EQ(rows(QStringLiteral("SELECT BRANDCD,TRDDT,RSTSTOCKS,GETCOST,FGETDT,STATCD FROM TRD ORDER BY BRANDCD,TRDDT")),
              (QStringList{
                  QStringLiteral("7203|20240105|70|~|~|21"),
                  QStringLiteral("7203|20240110|~|~|~|00"),
                  QStringLiteral("7203|20240115|~|30000|20240105|29"),
                  QStringLiteral("9984|20240105|~|~|~|00"),
              }));
    EXPECT_EQ(holdings(), QStringList{QStringLiteral("1|7203|70|1000")});

    sql(QStringLiteral("DROP TRIGGER temp.no_hvstock"));
    sql(QStringLiteral("DROP TRIGGER temp.no_sale"));
    // Only the two pending rows are picked up now: the late sale takes 70 down to 10, and 9984
    // enters with 100000 / 100 = 1000. Counting the d3 sale again would end below zero.
    runHoldings();
    EXPECT_EQ(holdings(), (QStringList{QStringLiteral("1|7203|10|1000"), QStringLiteral("1|9984|100|1000")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT RSTSTOCKS FROM TRD WHERE BRANDCD='7203' AND TRDDT='20240105'")),
              QStringLiteral("10"));
}

// Entering trades one after another and recalculating after each must give
// what one recalculation of the whole ledger gives.
TEST_F(Holdings, IncrementalRunsEqualOneFullRebuild)
{
    // Fixed seeds make a failing ledger repeatable, and the seed is printed with the mismatch.
    // Seeds 3 and 6 use the foreign currency, whose averages are not rounded.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        sql(QStringLiteral("DELETE FROM TRD"));
        sql(QStringLiteral("DELETE FROM HVSTOCK"));
        std::mt19937 random(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        const QString currency = seed % 3 == 0 ? QStringLiteral("2") : QStringLiteral("1");
        QDate day(2020, 1, 6);
        for (int i = 0; i < 40; ++i) {
            Trade t;
            t.currency = currency;
            // The day stays or moves on by one, never back. The comparison depends on this: a
            // back-dated trade would be processed after later ones in the incremental runs but
            // before them in the rebuild.
            day = day.addDays(pick(0, 1));
            t.date = day.toString(QStringLiteral("yyyyMMdd"));
            t.number = i + 1; // unique within the day whatever the date
            t.brand = pick(0, 2) == 0 ? QStringLiteral("6758") : QStringLiteral("7203");
            // About six in ten trades are buys, so sales can also exceed what is held and
            // oversales get compared too.
            const bool buy = pick(0, 9) < 6;
            t.kind = buy ? QStringLiteral("11") : QStringLiteral("21");
            const int stocks = pick(1, 30) * 10;
            t.stocks = QString::number(stocks);
            if (pick(0, 7) == 0)
                t.chngstocks = QString::number(stocks * 3);
            // Yen prices are whole numbers from 500 to 3000, foreign ones run from 10.00 to 300.00
            // in hundredths.
            const double price = currency == QLatin1String("1") ? pick(500, 3000) : pick(1000, 30000) / 100.0;
            t.cntrctsum = numText(stocks * price);
            add(t);
            runCash();
            runHoldings();
        }
        const QString derived = QStringLiteral("SELECT TRDDT,TRDCNT,CASHBLNC,RSTSTOCKS,GETCOST,FGETDT,TGETDT,STATCD "
                                               "FROM TRD ORDER BY TRDDT,TRDCNT");
        const QString held = QStringLiteral("SELECT * FROM HVSTOCK ORDER BY BRANDCD");
        const QStringList incrementalRows = rows(derived);
        const QStringList incrementalHeld = rows(held);

        // Every derived column is cleared and each row made pending, so the rebuild cannot lean on
        // earlier results. HVSTOCK is emptied as well, because the engine adds to the holding it
        // finds there.
        sql(QStringLiteral("UPDATE TRD SET CASHBLNC=NULL,RSTSTOCKS=NULL,GETCOST=NULL,FGETDT=NULL,TGETDT=NULL,"
                           "STATCD='00'"));
        sql(QStringLiteral("DELETE FROM HVSTOCK"));
        runCash();
        runHoldings();
        EXPECT_EQ(rows(derived), incrementalRows) << "seed " << seed;
        EXPECT_EQ(rows(held), incrementalHeld) << "seed " << seed;
    }
    EXPECT_EQ(msg->count(), 0);
}

// Twenty buys, then twenty sales each taking one parcel: enough rows to be
// written together. A refused sale is undone alone and reported once; the
// sales after it take the parcels it left.
TEST_F(Holdings, LongWalkWrittenTogetherAndARefusedSaleAloneUndone)
{
    // date(1) is 20240102 and date(40) is 20240210. As yyyyMMdd texts sort like dates, ORDER BY
    // TRDDT returns the rows in day order.
    auto date = [](int day) { return QDate(2024, 1, 1).addDays(day).toString(QStringLiteral("yyyyMMdd")); };
    for (int day = 1; day <= 20; ++day)
        buy(QStringLiteral("A"), date(day), QStringLiteral("100"), QStringLiteral("100000"));
    for (int day = 21; day <= 40; ++day)
        sell(QStringLiteral("A"), date(day), QStringLiteral("100"), QStringLiteral("120000"));
    const QString derived = QStringLiteral("SELECT TRDDT,RSTSTOCKS,GETCOST,FGETDT,TGETDT,STATCD FROM TRD ORDER BY TRDDT");
    // Builds the rows expected after a run; 0 means that no sale is refused. With a refusal only
    // 19 parcels are sold, and the twentieth stays untouched at 19.
    auto expected = [&](int refusedDay) {
        QStringList out;
        const int parcelsSold = refusedDay ? 19 : 20;
        for (int day = 1; day <= 20; ++day)
            out << date(day) + (day <= parcelsSold ? QStringLiteral("|0|~|~|~|22") : QStringLiteral("|100|~|~|~|19"));
        // Moves on only with an accepted sale. With day 30 refused, days 21 to 29 take parcels 1
        // to 9 and day 31 takes parcel 10, the one day 30 would have had.
        int parcel = 1;
        for (int day = 21; day <= 40; ++day) {
            if (day == refusedDay)
                out << date(day) + QStringLiteral("|~|~|~|~|00");
            else
                out << date(day) + QStringLiteral("|~|100000|") + date(parcel++) + QStringLiteral("|~|29");
        }
        return out;
    };

    runHoldings();
    EXPECT_EQ(rows(derived), expected(0));
    EXPECT_TRUE(holdings().isEmpty());
    EXPECT_EQ(msg->count(), 0);

    // HVSTOCK needs no reset here, as the first run was just seen to leave it empty.
    sql(QStringLiteral("UPDATE TRD SET RSTSTOCKS=NULL,GETCOST=NULL,FGETDT=NULL,TGETDT=NULL,STATCD='00'"));
    sql(QStringLiteral("CREATE TEMP TRIGGER no_sale BEFORE UPDATE OF GETCOST ON TRD WHEN NEW.TRDDT='")
        + date(30) + QStringLiteral("' BEGIN SELECT RAISE(ABORT,'refused'); END"));
    runHoldings();
    EXPECT_EQ(rows(derived), expected(30));
    EXPECT_EQ(holdings(), QStringList{QStringLiteral("1|7203|100|1000")});
    // The count covers the whole test; it was 0 after the first run, so this one message belongs
    // to the refused sale.
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->texts().at(0).contains(QStringLiteral("TRDDT='") + date(30) + QLatin1Char('\'')))
        << msg->texts().at(0).toStdString();
}

TEST_F(Holdings, ARunWhoseTransactionTheDatabaseEndedWritesNothingMore)
{
    // Company A's quick walk fails, its careful one ends the transaction (as
    // a full disk does); company B comes after it in the walk.
    auto date = [](int day) { return QDate(2024, 1, 1).addDays(day).toString(QStringLiteral("yyyyMMdd")); };
    // Both companies get the same trades: a buy of 10 on each odd day, sold again on the next even
    // day.
    for (const QString &co : {QStringLiteral("A"), QStringLiteral("B")})
        for (int day = 1; day <= 20; ++day)
            if (day % 2)
                buy(co, date(day), QStringLiteral("10"), QStringLiteral("10000"));
            else
                sell(co, date(day), QStringLiteral("10"), QStringLiteral("12000"));
    // Unlike ABORT, ROLLBACK ends the whole transaction and discards what the run has written so
    // far. SQLite would then commit each further statement on its own, so going on with B would
    // leave a half-written result. The trigger names only A, so nothing but the engine itself
    // keeps B's rows from being written.
    sql(QStringLiteral("CREATE TEMP TRIGGER disk_full BEFORE UPDATE OF GETCOST ON TRD WHEN NEW.SCRTYCOCD='A' AND NEW.TRDDT='")
        + date(10) + QStringLiteral("' BEGIN SELECT RAISE(ROLLBACK,'database or disk is full'); END"));
    runHoldings();
    // Counts any trace of processing in either company: a changed status, a remaining quantity or
    // a cost.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TRD WHERE STATCD<>'00' OR RSTSTOCKS IS NOT NULL"
                                  " OR GETCOST IS NOT NULL")),
              QStringList{QStringLiteral("0")});
    EXPECT_TRUE(holdings().isEmpty());
    // Two messages are expected: the error that ended the transaction, then the COMMIT, which
    // fails because no transaction is open any more. The count is asserted first since the checks
    // below index into the list.
    ASSERT_EQ(msg->count(), 2) << msg->texts().join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(msg->texts().at(0).contains(QStringLiteral("database or disk is full")));
    EXPECT_TRUE(msg->texts().at(1).contains(QStringLiteral("COMMIT")));
}
