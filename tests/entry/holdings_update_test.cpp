/*
 * Checks runHoldingsUpdate, which asks for a start date and, when holdings exist, whether to clear
 * them before pending trades are worked into HVSTOCK. The fixture stores two buys and a sale; most
 * tests first call updateHoldings to get stored holdings, then script the date box and the answer
 * to the question and compare the tables.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "engine/holdings.h"
#include "entry/recalc_commands.h"
#include "entry/start_date_box.h"

namespace {
// OK clears the holdings before the run, Cancel builds on them.
const char *const kClearQuestion = "現在持ち株データがありますが、はじめにクリアしてもよろしいですか？\n"
                                   "※クリアしなければ、現在の持ち株を基準として更新されますのでご注意ください。";

// Buys of 100 at 1000 and 100 at 1200, then a sale of 50, all pending.
class HoldingsUpdate : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        trade("20240105", "11", "7203", 100, 100000);
        trade("20240110", "11", "7203", 100, 120000);
        trade("20240115", "21", "7203", 50, 70000);
    }
    void TearDown() override
    {
        setInputBoxBackend({});
        ProgramFolderTest::TearDown();
    }
    void trade(const char *date, const char *kind, const char *brand, int stocks, int sum)
    {
        // Kind 11 is a buy, 21 a sale, and status 00 marks a trade as pending. UNITP is 0, so a
        // cost can only come from the sums. The later arg() calls fill the lowest marker left,
        // stocks into %4 and then the sum into both %5, so their order matters.
        sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,STOCKS,UNITP,CNTRCTSUM,"
                           "DLVRYSUM,DLVRYDT,STATCD) VALUES ('A','1','%1',1,'%2','%3',%4,0,%5,%5,'%1','00')")
                .arg(QLatin1String(date), QLatin1String(kind), QLatin1String(brand))
                .arg(stocks)
                .arg(sum));
    }
    void typeInBox(const QString &date)
    {
        setInputBoxBackend([date](const QString &, const QString &, QString *text) {
            *text = date;
            return true;
        });
    }
    // Holdings come first, so the first entry is the 7203 holding.
    QStringList state()
    {
        return rows(QStringLiteral("SELECT BRANDCD,RSTSTOCKS,GETUNITP FROM HVSTOCK ORDER BY BRANDCD"))
               + rows(QStringLiteral("SELECT TRDDT,RSTSTOCKS,GETCOST,STATCD FROM TRD ORDER BY TRDDT"));
    }
};
} // namespace

TEST_F(HoldingsUpdate, ClearingWithoutDateEqualsAFreshRun)
{
    updateHoldings();
    const QStringList fresh = state();
    // 200 shares for 220000 cost 1100 each; the sale of 50 leaves 150 at that cost.
    ASSERT_EQ(fresh.first(), QStringLiteral("7203|150|1100"));
    typeInBox(QString());
    msg->answerOk();
    ASSERT_TRUE(runHoldingsUpdate());
    EXPECT_EQ(state(), fresh);
    EXPECT_EQ(msg->texts(), QStringList{QString::fromUtf8(kClearQuestion)});
}

TEST_F(HoldingsUpdate, KeepingTheStoredHoldingsBuildsOnThem)
{
    updateHoldings();
    // A holding typed by hand, then a later buy of it.
    sql(QStringLiteral("INSERT INTO HVSTOCK VALUES ('1','9984',10,500,'20240101')"));
    trade("20240120", "11", "9984", 10, 6000);
    typeInBox(QStringLiteral("20240120"));
    msg->answerCancel();
    ASSERT_TRUE(runHoldingsUpdate());
    // 9984 becomes 10 at 500 plus 10 for 6000, so 11000 / 20 = 550. The 7203 trades lie before the
    // start date and are not counted twice.
    EXPECT_EQ(rows(QStringLiteral("SELECT BRANDCD,RSTSTOCKS,GETUNITP FROM HVSTOCK ORDER BY BRANDCD")),
              (QStringList{QStringLiteral("7203|150|1100"), QStringLiteral("9984|20|550")}));
}

TEST_F(HoldingsUpdate, ClearingFromADateRebuildsFromThatDateOn)
{
    updateHoldings();
    typeInBox(QStringLiteral("20240110"));
    msg->answerOk();
    // The first run left 50 shares on the buy of 20240105. The rebuilt holding starts empty, gains
    // 100 at 1200 and loses 50, so 50 remain and the sale costs 50 x 1200 = 60000.
    ASSERT_TRUE(runHoldingsUpdate());
    // The earlier buy keeps its remaining shares; the sale from the date on consumes it first.
    EXPECT_EQ(state(), (QStringList{QStringLiteral("7203|50|1200"), QStringLiteral("20240105|0|~|22"),
                                    QStringLiteral("20240110|100|~|19"), QStringLiteral("20240115|~|60000|29")}));
}

TEST_F(HoldingsUpdate, RefusedOrCancelledBoxRunsNothing)
{
    // One text is a digit short, the other has the right length but is no calendar day.
    for (const char *typed : {"2024011", "20240230"}) {
        typeInBox(QString::fromLatin1(typed));
        EXPECT_FALSE(runHoldingsUpdate()) << typed;
    }
    // Returning false stands for Cancel in the box.
    setInputBoxBackend([](const QString &, const QString &, QString *) { return false; });
    EXPECT_FALSE(runHoldingsUpdate());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TRD WHERE STATCD='00'")), QStringLiteral("3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM HVSTOCK")), QStringLiteral("0"));
}
