/*
 * Checks that a reset clears the stored values which the recalculation then works out anew. Each
 * cash-balance case runs twice on freshly loaded trades: through resetCashBalances alone to see
 * the cleared rows, then through runCashBalanceUpdate to see the final balances. That command asks
 * for its date in an input box, which setInputBoxBackend answers in the user's place. A row with
 * TRDCNT 0 is a balance setting, the starting point when no date is given. Holdings are reset with
 * resetHoldings, from a date on or in full.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "engine/balance_resets.h"
#include "entry/recalc_commands.h"
#include "entry/start_date_box.h"

namespace {
// Two companies in yen: A with settings on 1 January and 1 March, B with none.
class CashBalanceReset : public ProgramFolderTest {
protected:
    void load(bool withSettings)
    {
        sql(QStringLiteral("DELETE FROM TRD"));
        // Kinds 32 and 21 bring cash in, 11 and 42 take it out; the balances are stale.
        const char *rowsText[] = {
            "'A','1','20240101',0,NULL,NULL,1000", "'A','1','20240101',1,'32',100,900",
            "'A','1','20240201',1,'11',300,800",   "'A','1','20240301',0,NULL,NULL,2000",
            "'A','1','20240315',1,'21',50,1500",   "'B','1','20240110',1,'32',70,50",
            "'B','1','20240320',1,'42',20,70",
        };
        for (const char *r : rowsText)
            sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,DLVRYSUM,CASHBLNC) "
                               "VALUES (%1)")
                    .arg(QString::fromUtf8(r)));
        if (!withSettings)
            sql(QStringLiteral("DELETE FROM TRD WHERE TRDCNT=0"));
    }
    QStringList balances()
    {
        return rows(QStringLiteral("SELECT SCRTYCOCD,TRDDT,TRDCNT,CASHBLNC FROM TRD ORDER BY SCRTYCOCD,TRDDT,TRDCNT"));
    }
};
} // namespace

// Without a date, A starts from its first setting: 1000 + 100 - 300 = 800, and the later setting
// of 2000 is overwritten with 800 before the sale brings 850. From 1 March, B goes on from the
// stored 50, stale as it is: 50 - 20 = 30.
TEST_F(CashBalanceReset, ClearsWhatTheRecalculationRecomputes)
{
    struct Case {
        const char *date;
        bool withSettings;
        QStringList cleared;
        QStringList recomputed;
    };
    const Case cases[] = {
        // No date: everything after each setting, the later setting included; B has none and stays.
        {"", true,
         {"A|20240101|0|1000", "A|20240101|1|~", "A|20240201|1|~", "A|20240301|0|~", "A|20240315|1|~",
          "B|20240110|1|50", "B|20240320|1|70"},
         {"A|20240101|0|1000", "A|20240101|1|1100", "A|20240201|1|800", "A|20240301|0|800",
          "A|20240315|1|850", "B|20240110|1|50", "B|20240320|1|70"}},
        // A date: that day on, settings included, continuing from the balance before it.
        {"20240301", true,
         {"A|20240101|0|1000", "A|20240101|1|900", "A|20240201|1|800", "A|20240301|0|~", "A|20240315|1|~",
          "B|20240110|1|50", "B|20240320|1|~"},
         {"A|20240101|0|1000", "A|20240101|1|900", "A|20240201|1|800", "A|20240301|0|800",
          "A|20240315|1|850", "B|20240110|1|50", "B|20240320|1|30"}},
        // No setting at all: every balance, recomputed from 0.
        {"", false,
         {"A|20240101|1|~", "A|20240201|1|~", "A|20240315|1|~", "B|20240110|1|~", "B|20240320|1|~"},
         {"A|20240101|1|100", "A|20240201|1|-200", "A|20240315|1|-150", "B|20240110|1|70", "B|20240320|1|50"}},
    };
    for (const Case &c : cases) {
        load(c.withSettings);
        ASSERT_TRUE(resetCashBalances(dm->qry_loop, dm->qry_wk, QString::fromLatin1(c.date)));
        EXPECT_EQ(balances(), c.cleared) << c.date << c.withSettings;
        // The direct reset has just cleared balances; reloading brings the stale ones back, so the
        // command has to do its own reset.
        load(c.withSettings);
        setInputBoxBackend([&](const QString &, const QString &, QString *text) {
            *text = QString::fromLatin1(c.date);
            return true;
        });
        ASSERT_TRUE(runCashBalanceUpdate());
        EXPECT_EQ(balances(), c.recomputed) << c.date << c.withSettings;
    }
    EXPECT_EQ(msg->count(), 0);
    // A date that is not one runs nothing.
    load(true);
    const QStringList before = balances();
    // Month 13 has the right number of digits but is no date: the command refuses it before any
    // balance changes.
    setInputBoxBackend([](const QString &, const QString &, QString *text) {
        *text = QStringLiteral("20241301");
        return true;
    });
    EXPECT_FALSE(runCashBalanceUpdate());
    EXPECT_EQ(balances(), before);
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("日付の入力に誤りがあります。")});
    // The test's answer must not stay in place for input boxes opened later.
    setInputBoxBackend({});
}

TEST_F(ProgramFolderTest, HoldingsResetWithAndWithoutDate)
{
    sql(QStringLiteral("INSERT INTO HVSTOCK VALUES ('1','7203',100,1000,'20240101')"));
    for (const char *d : {"20240101", "20240301"})
        sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,RSTSTOCKS,GETCOST,FGETDT,STATCD) "
                           "VALUES ('A','1','%1',1,100,5000,'20230101','19')")
                .arg(QString::fromLatin1(d)));
    EXPECT_TRUE(holdingsExist(dm->qry_wk));
    // From the given date on, RSTSTOCKS and GETCOST are cleared and STATCD goes from 19 to 00,
    // while FGETDT stays. The trade before that date keeps all its values.
    ASSERT_TRUE(resetHoldings(dm->qry_wk, false, QStringLiteral("20240201")));
    EXPECT_EQ(rows(QStringLiteral("SELECT TRDDT,RSTSTOCKS,GETCOST,FGETDT,STATCD FROM TRD ORDER BY TRDDT")),
              QStringList({"20240101|100|5000|20230101|19", "20240301|~|~|20230101|00"}));
    EXPECT_TRUE(holdingsExist(dm->qry_wk));
    // The full reset needs no date and reaches both trades. It also leaves no holdings, whereas
    // holdingsExist was still true after the partial one.
    ASSERT_TRUE(resetHoldings(dm->qry_wk, true, QString()));
    EXPECT_EQ(rows(QStringLiteral("SELECT TRDDT,RSTSTOCKS,GETCOST,STATCD FROM TRD ORDER BY TRDDT")),
              QStringList({"20240101|~|~|00", "20240301|~|~|00"}));
    EXPECT_FALSE(holdingsExist(dm->qry_wk));
}
