#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "core/sql_transaction.h"
#include "engine/cash_balances.h"
#include "engine_test_support.h"

namespace {
class CashBalances : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        sql(QStringLiteral("CREATE TEMP TABLE trd_updates (k TEXT)"));
        sql(QStringLiteral("CREATE TEMP TRIGGER trd_updated AFTER UPDATE ON TRD BEGIN "
                           "INSERT INTO trd_updates VALUES (NEW.SCRTYCOCD||'/'||NEW.TRDDT||'/'||NEW.TRDCNT); END"));
    }

    // company, date, number, kind, settlement amount, stored balance ("NULL" for none)
    void row(const char *co, const char *date, int cnt, const char *kind, const char *sum, const char *blnc,
             const char *currency = "1")
    {
        sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,DLVRYSUM,CASHBLNC) "
                           "VALUES ('%1','%2','%3',%4,%5,%6,%7)")
                .arg(QLatin1String(co), QLatin1String(currency), QLatin1String(date))
                .arg(cnt)
                .arg(kind ? QStringLiteral("'%1'").arg(QLatin1String(kind)) : QStringLiteral("NULL"),
                     QLatin1String(sum), QLatin1String(blnc)));
    }

    void run() { updateCashBalances(); }

    QStringList balances(const char *co)
    {
        return rows(QStringLiteral("SELECT TRDDT,TRDCNT,CASHBLNC FROM TRD WHERE SCRTYCOCD='%1' ORDER BY TRDDT,TRDCNT")
                        .arg(QLatin1String(co)));
    }
    QStringList updates() { return rows(QStringLiteral("SELECT k FROM trd_updates ORDER BY rowid")); }

    ScriptedConfirm confirm;
};
} // namespace

TEST_F(CashBalances, StartsAtTheFirstEmptyBalance)
{
    // The stored balances before the first empty one are kept as they stand
    // (650000 is not what the rows add up to) and feed the opening balance.
    row("1", "20240101", 0, nullptr, "0", "1000000");
    row("1", "20240105", 1, "11", "300000", "650000");
    row("1", "20240110", 0, nullptr, "0", "NULL");    // a setting row sorts before the day's trades
    row("1", "20240110", 1, "21", "100000", "NULL");  // sell: +
    row("1", "20240110", 9999, "41", "50000", "NULL"); // exchange leg paid out: -
    row("1", "20240111", 1, "31", "0.5", "NULL");     // received leg: +
    row("1", "20240112", 1, "99", "7", "NULL");       // kind missing from TRDKIND: unchanged
    row("1", "20240113", 1, nullptr, "7", "NULL");    // no kind: unchanged
    row("1", "20240114", 1, "42", "0.5", "NULL");
    sql(QStringLiteral("UPDATE TRDKIND SET CASHFLCTF='0' WHERE TRDKINDCD='32'"));
    row("1", "20240115", 1, "32", "9", "NULL"); // flag "0": unchanged
    // A row without a date must not stall the pair.
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,DLVRYSUM) VALUES ('1','1',NULL,5,'32',1)"));

    run();

    EXPECT_EQ(balances("1"), (QStringList{
                                 QStringLiteral("~|5|~"),
                                 QStringLiteral("20240101|0|1000000"),
                                 QStringLiteral("20240105|1|650000"),
                                 QStringLiteral("20240110|0|650000"),
                                 QStringLiteral("20240110|1|750000"),
                                 QStringLiteral("20240110|9999|700000"),
                                 QStringLiteral("20240111|1|700000.5"),
                                 QStringLiteral("20240112|1|700000.5"),
                                 QStringLiteral("20240113|1|700000.5"),
                                 QStringLiteral("20240114|1|700000"),
                                 QStringLiteral("20240115|1|700000"),
                             }));
    const QStringList touched = updates();
    EXPECT_EQ(touched.size(), 8);
    EXPECT_FALSE(touched.contains(QStringLiteral("1/20240105/1")));
    EXPECT_FALSE(touched.contains(QStringLiteral("1/20240101/0")));
    EXPECT_TRUE(confirm.questions.isEmpty());
    EXPECT_EQ(msg->count(), 0);

    // Nothing left to do: the second run neither asks nor writes.
    sql(QStringLiteral("DELETE FROM trd_updates"));
    run();
    EXPECT_TRUE(updates().isEmpty());
    EXPECT_TRUE(confirm.questions.isEmpty());
}

TEST_F(CashBalances, FirstEmptyRowFirstMeansOpeningZero)
{
    row("1", "20240105", 1, "32", "1000", "NULL");
    row("1", "20240106", 1, "42", "250", "NULL");
    row("1", "20240101", 1, "32", "5", "NULL", "2"); // another currency walks on its own
    run();
    EXPECT_EQ(balances("1"), (QStringList{QStringLiteral("20240101|1|5"), QStringLiteral("20240105|1|1000"),
                                          QStringLiteral("20240106|1|750")}));
}

TEST_F(CashBalances, StoredNumbersCountAsTheirText)
{
    // A stored opening balance and a stored amount of 16 digits count as
    // their 15-digit texts: 200 + 0.0000000000002 is 200.0000000000002,
    // which is 200, where the unrounded 200.0000000000004 gave 200.000000000001.
    row("1", "20240101", 0, nullptr, "0", "200.0000000000004");
    row("1", "20240102", 1, "32", "0.0000000000002", "NULL");
    row("2", "20240101", 0, nullptr, "0", "0.0000000000002");
    row("2", "20240102", 1, "32", "200.0000000000004", "NULL");
    run();
    for (const char *co : {"1", "2"})
        EXPECT_EQ(balances(co).last(), QStringLiteral("20240102|1|200")) << co;
    EXPECT_TRUE(confirm.questions.isEmpty());
}

TEST_F(CashBalances, DifferingStoredBalancesAreAskedAbout)
{
    // Company 1: No keeps the stored value but the walk goes on from the
    // computed one; Yes to all writes the rest without asking.
    row("1", "20240101", 1, "32", "1000", "NULL");
    row("1", "20240102", 1, "32", "100", "5");   // 1100: No
    row("1", "20240103", 1, "32", "100", "6");   // 1200: Yes to all
    row("1", "20240104", 1, "32", "100", "7");   // 1300: written, not asked
    // Company 2: Yes to all does not carry over to another pair.
    row("2", "20240101", 1, "32", "10", "NULL");
    row("2", "20240102", 1, "32", "10", "8");    // 20: Yes
    row("2", "20240103", 1, "32", "10", "9");    // 30: No
    confirm.answers = {ConfirmAnswer::No, ConfirmAnswer::YesToAll, ConfirmAnswer::Yes, ConfirmAnswer::No};

    run();

    EXPECT_EQ(balances("1"), (QStringList{QStringLiteral("20240101|1|1000"), QStringLiteral("20240102|1|5"),
                                          QStringLiteral("20240103|1|1200"), QStringLiteral("20240104|1|1300")}));
    EXPECT_EQ(balances("2"), (QStringList{QStringLiteral("20240101|1|10"), QStringLiteral("20240102|1|20"),
                                          QStringLiteral("20240103|1|9")}));
    ASSERT_EQ(confirm.questions.size(), 4);
    EXPECT_EQ(confirm.questions[0], QStringLiteral("既存データの残高と計算された残高との値が異なります。\n"
                                                   "(既存:5<-->計算:1100)\n"
                                                   "計算された残高に更新してもよろしいですか？"));
    EXPECT_TRUE(confirm.questions[3].contains(QStringLiteral("(既存:9<-->計算:30)")));
}

TEST_F(CashBalances, EqualInNumberTextIsNotAsked)
{
    struct Case {
        const char *first;
        const char *second;
        const char *stored;
    };
    const Case cases[] = {
        {"1000", "500.0", "1500"},
        {"0.1", "0.2", "0.3"},
    };
    for (const Case &c : cases) {
        sql(QStringLiteral("DELETE FROM TRD"));
        row("1", "20240101", 1, "32", c.first, "NULL");
        row("1", "20240102", 1, "32", c.second, c.stored);
        sql(QStringLiteral("DELETE FROM trd_updates"));
        run();
        EXPECT_TRUE(confirm.questions.isEmpty()) << c.stored << ": " << confirm.questions.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(updates(), QStringList{QStringLiteral("1/20240101/1")}) << c.stored;
    }
}

// A long walk is written together; when that fails, each row is written on
// its own, so that only the refused row stays empty and it alone is reported
// with the statement that names it, after its three tries.
TEST_F(CashBalances, LongWalkWrittenTogetherAndARefusedRowAloneReported)
{
    QStringList expected;
    long long balance = 0;
    for (int day = 1; day <= 40; ++day) {
        const bool sale = day % 3 == 0;
        const int sum = 1000 * day;
        balance += sale ? sum : -sum;
        const QString d = QStringLiteral("2024%1").arg(1000 + day * 2); // dates sort as texts
        row("1", qPrintable(d), 1, sale ? "21" : "11", qPrintable(QString::number(sum)), "NULL");
        expected << d + QStringLiteral("|1|") + QString::number(balance);
    }
    run();
    EXPECT_EQ(balances("1"), expected);
    EXPECT_EQ(updates().size(), 40);
    EXPECT_EQ(msg->count(), 0);

    sql(QStringLiteral("UPDATE TRD SET CASHBLNC=NULL"));
    sql(QStringLiteral("DELETE FROM trd_updates"));
    sql(QStringLiteral("CREATE TEMP TRIGGER refused BEFORE UPDATE OF CASHBLNC ON TRD WHEN NEW.TRDDT='20241040' "
                       "BEGIN SELECT RAISE(ABORT,'refused'); END"));
    run();
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->texts().at(0).contains(
        QStringLiteral("UPDATE TRD SET CASHBLNC=%1 WHERE SCRTYCOCD='1' AND CRNCYCD='1' AND TRDDT='20241040' AND TRDCNT='1'")
            .arg(expected.at(19).section(QLatin1Char('|'), 2))))
        << msg->texts().at(0).toStdString();
    expected[19] = QStringLiteral("20241040|1|~");
    EXPECT_EQ(balances("1"), expected);
    EXPECT_EQ(updates().size(), 39);
}

// The question waits for the user in an event loop: by then the balances
// decided before it are written, and a write refused before it has been
// reported, as when every row was written as soon as it was decided.
TEST_F(CashBalances, RowsBeforeAQuestionAreWrittenAndTheirFailureShownFirst)
{
    auto date = [](int day) { return QDate(2024, 1, 1).addDays(day).toString(QStringLiteral("yyyyMMdd")); };
    sql(QStringLiteral("CREATE TEMP TRIGGER refused BEFORE UPDATE OF CASHBLNC ON TRD WHEN NEW.TRDDT='") + date(2)
        + QStringLiteral("' BEGIN SELECT RAISE(ABORT,'refused'); END"));
    for (const int length : {8, 40}) { // written one by one, and together
        SCOPED_TRACE(length);
        sql(QStringLiteral("DELETE FROM TRD"));
        sql(QStringLiteral("DELETE FROM trd_updates"));
        msg->clear();
        const int asked = length - 2;
        for (int day = 1; day <= length; ++day)
            row("1", qPrintable(date(day)), 1, "32", "1000", day == asked ? "5" : "NULL");
        int shownBefore = -1;
        int writtenBefore = -1;
        setConfirmBackend([&](const QString &) {
            shownBefore = msg->count();
            writtenBefore = updates().size();
            return ConfirmAnswer::Yes;
        });
        run();
        EXPECT_EQ(shownBefore, 1);
        EXPECT_EQ(writtenBefore, asked - 2);
        EXPECT_EQ(msg->count(), 1);
        EXPECT_EQ(updates().size(), length - 1);
    }
}

// SQLite ends the whole transaction itself on a full disk; RAISE(ROLLBACK)
// does the same on purpose. What the run wrote before is undone then, so
// nothing after may be written on its own.
TEST_F(CashBalances, ARunWhoseTransactionTheDatabaseEndedWritesNothingMore)
{
    for (const char *co : {"1", "2"}) {
        row(co, "20240101", 1, "32", "1000", "NULL");
        row(co, "20240102", 1, "42", "300", "NULL");
        row(co, "20240103", 1, "32", "50", "NULL");
    }
    sql(QStringLiteral("CREATE TEMP TRIGGER disk_full BEFORE UPDATE OF CASHBLNC ON TRD WHEN NEW.SCRTYCOCD='1' "
                       "AND NEW.TRDDT='20240102' BEGIN SELECT RAISE(ROLLBACK,'database or disk is full'); END"));
    run();
    const QStringList nothing{QStringLiteral("20240101|1|~"), QStringLiteral("20240102|1|~"),
                              QStringLiteral("20240103|1|~")};
    EXPECT_EQ(balances("1"), nothing);
    EXPECT_EQ(balances("2"), nothing);
    ASSERT_EQ(msg->count(), 2) << msg->texts().join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(msg->texts().at(0).contains(QStringLiteral("TRDDT='20240102'")));
    EXPECT_TRUE(msg->texts().at(0).contains(QStringLiteral("database or disk is full")));
    EXPECT_TRUE(msg->texts().at(1).contains(QStringLiteral("COMMIT")));

    // The next run, with room again, starts from where nothing was kept.
    sql(QStringLiteral("DROP TRIGGER disk_full"));
    run();
    EXPECT_EQ(balances("2"), (QStringList{QStringLiteral("20240101|1|1000"), QStringLiteral("20240102|1|700"),
                                          QStringLiteral("20240103|1|750")}));
}

TEST_F(CashBalances, AFullDatabaseKeepsNothingOfTheRun)
{
    SqlTransaction unit;
    for (int i = 0; i < 600; ++i)
        row(i < 300 ? "1" : "2", qPrintable(QString::number(20000101 + i)), 1, "32", "1000", "NULL");
    unit.commit();
    const QString pages = scalar(QStringLiteral("PRAGMA page_count"));
    sql(QStringLiteral("PRAGMA max_page_count=") + pages);
    run();
    sql(QStringLiteral("PRAGMA max_page_count=1073741823"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TRD WHERE CASHBLNC IS NOT NULL")), QStringList{QStringLiteral("0")});
    ASSERT_EQ(msg->count(), 2) << msg->texts().join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(msg->texts().at(0).contains(QStringLiteral("full")));
}
