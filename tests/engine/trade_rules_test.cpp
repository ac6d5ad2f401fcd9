/*
 * Checks the rules applied to a single trade: settlement date, trade number, settlement amount and
 * charges. The first three tests call plain functions; numbering and charges read tables, so the
 * TradeDb fixture fills TRD and TRDCHRG and passes dm->qry_wk for the lookups. In TRD the number 0
 * marks a cash-balance row and 9999 an exchange leg, and both the numbering and the day's total
 * have to pass over them.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "engine/trade_charges.h"
#include "engine/trade_rules.h"

// Settlement is three weekdays after the trade: Wednesday the 13th skips the weekend and lands on
// Monday the 18th. The last full date crosses 1 January, which counts as an ordinary weekday, so
// holidays play no part. Seven digits are no date and give an empty string.
TEST(TradeRules, SettlementDateByWeekday)
{
    // 2024-03-10 is a Sunday.
    const char *cases[][2] = {{"20240310", "20240313"}, {"20240311", "20240314"}, {"20240312", "20240315"},
                              {"20240313", "20240318"}, {"20240314", "20240319"}, {"20240315", "20240320"},
                              {"20240316", "20240320"}, {"20241230", "20250102"}, {"2024031", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(settlementDateFor(QLatin1String(c[0])), QLatin1String(c[1])) << c[0];
}

// A leading zero is refused too, so each number has one spelling.
TEST(TradeRules, TradeNumberIsAWholeNumberFromOneTo9999)
{
    for (const char *ok : {"1", "42", "9999"})
        EXPECT_TRUE(isValidTradeNumber(QLatin1String(ok))) << ok;
    for (const char *bad : {"0", "-1", "10000", "1.5", "01", ""})
        EXPECT_FALSE(isValidTradeNumber(QLatin1String(bad))) << bad;
}

TEST(TradeRules, SettlementAmountBySide)
{
    EXPECT_EQ(settlementAmount(QStringLiteral("21"), 100000, 1050), 98950);
    EXPECT_EQ(settlementAmount(QStringLiteral("11"), 100000, 1050), 101050);
    // Without a kind the charges are added, as for a buy.
    EXPECT_EQ(settlementAmount(QString(), 100000, 1050), 101050);
    // The exchange legs: yen paid out carries the charges, yen received loses them.
    EXPECT_EQ(settlementAmount(QStringLiteral("41"), 150000, 525), 150525);
    EXPECT_EQ(settlementAmount(QStringLiteral("31"), 150000, 525), 149475);
}

class TradeDb : public ProgramFolderTest {
protected:
    void trade(const QString &date, int cnt, double contract = 0, double chrg = 0, double chrgt = 0,
               const QString &co = QStringLiteral("1"))
    {
        sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,CNTRCTSUM,CHRG,CHRGT) "
                           "VALUES ('%1','1','%2',%3,%4,%5,%6)")
                .arg(co, date)
                .arg(cnt)
                .arg(contract)
                .arg(chrg)
                .arg(chrgt));
    }
    // The values go in without column names, so their order must be that of the TRDCHRG columns.
    // With unit "2", chrg is a percentage of what exceeds btrdp, and bchrg is added on top; with
    // "1" it is a fixed amount.
    void bracket(const QString &kind, int cnt, double min, double max, double chrg, double chrgt,
                 const QString &unit, double btrdp = 0, double bchrg = 0, double bchrgt = 0,
                 const QString &bunit = QString())
    {
        sql(QStringLiteral("INSERT INTO TRDCHRG VALUES ('1','1','%1',%2,%3,%4,%5,%6,'%7',%8,%9,%10,'%11')")
                .arg(kind)
                .arg(cnt)
                .arg(min)
                .arg(max)
                .arg(chrg)
                .arg(chrgt)
                .arg(unit)
                .arg(btrdp)
                .arg(bchrg)
                .arg(bchrgt)
                .arg(bunit));
    }
    int next(const QString &date) { return nextTradeNumber(dm->qry_wk, QStringLiteral("1"), QStringLiteral("1"), date); }
};

// The next number is the highest below 9999 plus one: 0, 1, 2 and 9999 give 3, where a plain
// maximum would give 10000. After 9998 the answer is -1, since 9999 is not handed out.
TEST_F(TradeDb, NextTradeNumber)
{
    for (int n : {0, 1, 2, 9999})
        trade(QStringLiteral("20240301"), n);
    trade(QStringLiteral("20240302"), 0);
    trade(QStringLiteral("20240303"), 9999);
    trade(QStringLiteral("20240304"), 9998);
    trade(QStringLiteral("20240305"), 5, 0, 0, 0, QStringLiteral("2")); // another company
    EXPECT_EQ(next(QStringLiteral("20240301")), 3);
    EXPECT_EQ(next(QStringLiteral("20240302")), 1);
    EXPECT_EQ(next(QStringLiteral("20240303")), 1);
    EXPECT_EQ(next(QStringLiteral("20240305")), 1);
    EXPECT_EQ(next(QStringLiteral("20240304")), -1); // the day is full
}

// The digit before the colon picks the kind of bracket, and amounts may carry thousands
// separators. For kind 3 the shares are held against the bounds: the contract of 999,999 would
// miss the bracket of 1 to 1000.
TEST_F(TradeDb, BracketsPerOrderAndPerShares)
{
    bracket(QStringLiteral("1"), 1, 0, 100000, 100, 5, QStringLiteral("1"));
    bracket(QStringLiteral("1"), 2, 100001, 1000000, 0.5, 0, QStringLiteral("2"), 100000, 200, 0, QStringLiteral("1"));
    bracket(QStringLiteral("3"), 1, 1, 1000, 2, 0.1, QStringLiteral("2"), 0, 10, 1, QStringLiteral("1"));
    struct Case {
        const char *kind, *contract, *stocks;
        bool found;
        double chrg, chrgt;
    } cases[] = {
        {"1:注文", "50,000", "", true, 100, 5},
        {"1:注文", "100,000", "", true, 100, 5},        // both bounds inclusive
        {"1:注文", "300,000", "", true, 1200, 0},       // 0.5% of 200,000 + 200
        {"1:注文", "2,000,000", "", false, 0, 0},       // above every bracket
        {"3:株数", "999,999", "500", true, 20, 1.5},    // 2% and 0.1% of 500 shares + 10 / 1
        {"3:株数", "999,999", "", false, 0, 0},         // no shares
        {"9:その他", "50,000", "", false, 0, 0},
        {"1:注文", "", "", false, 0, 0},                // no contract
    };
    for (const Case &c : cases) {
        ChargeRequest r;
        r.scrtycocd = QStringLiteral("1");
        r.crncycd = QStringLiteral("1");
        r.kindText = QString::fromUtf8(c.kind);
        r.cntrctsum = QLatin1String(c.contract);
        r.stocks = QLatin1String(c.stocks);
        Charges got;
        ASSERT_EQ(lookupCharges(dm->qry_wk, r, &got), c.found) << c.kind << " " << c.contract;
        if (c.found) {
            EXPECT_DOUBLE_EQ(got.commission, c.chrg) << c.contract;
            EXPECT_DOUBLE_EQ(got.tax, c.chrgt) << c.contract;
        }
    }
}

// The bracket is found for the day's total, and what the day has already paid is taken off:
// 600,000 + 600,000 falls in the second bracket, so 1500 - 1000 = 500 and 75 - 50 = 25. Counting a
// 5,000,000 row would put the day above both brackets.
TEST_F(TradeDb, BracketPerDayCarriesTheDaysRemainder)
{
    bracket(QStringLiteral("2"), 1, 0, 1000000, 1000, 50, QStringLiteral("1"));
    bracket(QStringLiteral("2"), 2, 1000001, 3000000, 1500, 75, QStringLiteral("1"));
    trade(QStringLiteral("20240301"), 1, 600000, 1000, 50);
    trade(QStringLiteral("20240301"), 0, 5000000, 9, 9);    // the cash-balance row does not count
    trade(QStringLiteral("20240301"), 9999, 5000000, 9, 9); // nor does an exchange leg
    ChargeRequest r;
    r.scrtycocd = QStringLiteral("1");
    r.crncycd = QStringLiteral("1");
    r.kindText = QStringLiteral("2:１日");
    r.trddt = QStringLiteral("20240301");
    r.cntrctsum = QStringLiteral("600,000");
    Charges got;
    ASSERT_TRUE(lookupCharges(dm->qry_wk, r, &got));
    EXPECT_DOUBLE_EQ(got.commission, 500);
    EXPECT_DOUBLE_EQ(got.tax, 25);
    // The first trade again, once the second is stored: its own record is left out.
    trade(QStringLiteral("20240301"), 2, 600000, 500, 25);
    // Now the second trade's charges come off instead: 1500 - 500 = 1000. Were the first trade's
    // own record counted, 1500 would already be paid and nothing would remain.
    r.savedTrddt = QStringLiteral("20240301");
    r.savedTrdcnt = QStringLiteral("1");
    ASSERT_TRUE(lookupCharges(dm->qry_wk, r, &got));
    EXPECT_DOUBLE_EQ(got.commission, 1000);
    EXPECT_DOUBLE_EQ(got.tax, 50);
    // Without a date nothing is looked up.
    r.trddt.clear();
    EXPECT_FALSE(lookupCharges(dm->qry_wk, r, &got));
}
