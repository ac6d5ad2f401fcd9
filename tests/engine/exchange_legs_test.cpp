/*
 * Checks how one currency exchange becomes two TRD rows, one per currency, and which currency
 * pairs are refused. The fixture builds an entry, writeExchangeLegs stores it, and legs() reads
 * the rows back as text with the yen leg first. The cases cover both directions, an unrounded
 * amount, a second registration over the first, and a failure between the two legs.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "engine/exchange_legs.h"

namespace {
class ExchangeLegs : public ProgramFolderTest {
protected:
    // Round figures keep the expected legs easy to follow: 1000 at a rate of 100 is 100000 yen,
    // and the two charges add up to 525.
    static ExchangeEntry entry(const char *from, const char *to)
    {
        ExchangeEntry e;
        e.scrtycocd = QStringLiteral("01");
        e.fcrncycd = QString::fromLatin1(from);
        e.tcrncycd = QString::fromLatin1(to);
        e.trddt = QStringLiteral("20240105");
        e.rate = 100;
        e.foreign = 1000;
        e.chrg = 500;
        e.chrgt = 25;
        e.memo = QStringLiteral("両替");
        e.dlvrydt = QStringLiteral("20240109");
        return e;
    }
    QStringList legs()
    {
        return rows(QStringLiteral(
            "SELECT CRNCYCD,TRDCNT,TRDKINDCD,STOCKS,UNITP,CNTRCTSUM,CHRG,CHRGT,DLVRYSUM,EXCHNGRATE,DLVRYDT,MEMO,"
            "CASHBLNC,STATCD FROM TRD ORDER BY CRNCYCD"));
    }
};
} // namespace

TEST_F(ExchangeLegs, BothDirectionsWriteTheirLegs)
{
    struct Case {
        const char *from, *to;
        QStringList expected;
    };
    // Kind 41 is the leg paid and 31 the leg received. The charges fall on the yen leg in both
    // directions: paying yen costs 100000 + 525 = 100525, receiving it brings 100000 - 525 =
    // 99475.
    const Case cases[] = {
        {"1", "2",
         {QStringLiteral("1|9999|41|1|100000|100000|500|25|100525|1|20240109|両替|~|00"),
          QStringLiteral("2|9999|31|1|1000|1000|0|0|1000|100|20240109|両替|~|00")}},
        {"2", "1",
         {QStringLiteral("1|9999|31|1|100000|100000|500|25|99475|1|20240109|両替|~|00"),
          QStringLiteral("2|9999|41|1|1000|1000|0|0|1000|100|20240109|両替|~|00")}},
    };
    for (const Case &c : cases) {
        sql(QStringLiteral("DELETE FROM TRD"));
        ASSERT_TRUE(writeExchangeLegs(dm->qry_wk, entry(c.from, c.to)));
        EXPECT_EQ(legs(), c.expected) << c.from << "->" << c.to;
    }
    EXPECT_EQ(msg->count(), 0);
}

TEST_F(ExchangeLegs, YenAmountIsStoredUnrounded)
{
    ExchangeEntry e = entry("1", "2");
    // 333.33 x 100.5 is 33499.665; rounding to whole yen would show up as 33500.
    e.rate = 100.5;
    e.foreign = 333.33;
    e.chrg = e.chrgt = 0;
    ASSERT_TRUE(writeExchangeLegs(dm->qry_wk, e));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CNTRCTSUM FROM TRD WHERE CRNCYCD='1'")), QStringLiteral("33499.665"));
}

TEST_F(ExchangeLegs, RegisteringAgainUpdatesAndMakesTheLegsPending)
{
    ASSERT_TRUE(writeExchangeLegs(dm->qry_wk, entry("1", "2")));
    // Puts the legs in a processed state, so the check below proves that registering again clears
    // the balance and sets the status back to 00.
    sql(QStringLiteral("UPDATE TRD SET CASHBLNC=777, STATCD='19'"));
    // The opposite exchange on the same day turns each leg into the other kind.
    ExchangeEntry back = entry("2", "1");
    // 10 x 100 = 1000 yen, less 525 in charges, leaves 475.
    back.foreign = 10;
    back.memo.clear();
    ASSERT_TRUE(writeExchangeLegs(dm->qry_wk, back));
    EXPECT_EQ(legs(), QStringList({QStringLiteral("1|9999|31|1|1000|1000|500|25|475|1|20240109|~|~|00"),
                                   QStringLiteral("2|9999|41|1|10|10|0|0|10|100|20240109|~|~|00")}));
}

TEST_F(ExchangeLegs, AFailedSecondLegLeavesNothing)
{
    // ABORT undoes only the refused INSERT, so a paid leg already written disappears only if the
    // writer takes it back itself.
    sql(QStringLiteral("CREATE TRIGGER no_received BEFORE INSERT ON TRD WHEN NEW.TRDKINDCD='31' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(writeExchangeLegs(dm->qry_wk, entry("1", "2")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TRD")), QStringLiteral("0"));
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->last().startsWith(QStringLiteral("SQL実行でエラーが発生しました。"))) << msg->last().toStdString();
}

TEST(ExchangeRefusal, Table)
{
    struct Case {
        const char *from, *to, *message;
    };
    // An empty message means the pair is accepted, which takes two different currencies with yen,
    // "1", on one side.
    const Case cases[] = {
        {"1", "1", "同じ通貨での為替取引はできません。"},
        {"2", "2", "同じ通貨での為替取引はできません。"},
        {"2", "3", "外貨⇔外貨での為替取引はできません。"},
        {"1", "2", ""},
        {"3", "1", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(exchangeRefusal(QString::fromLatin1(c.from), QString::fromLatin1(c.to)),
                  QString::fromUtf8(c.message))
            << c.from << c.to;
}
