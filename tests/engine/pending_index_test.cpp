#include "engine_fixture.h"

#include "core/sql_transaction.h"
#include "core/sqlite_handle.h"
#include "core/trd_indexes.h"
#include "support/index_watch.h"

#include <sqlite3.h>

namespace {
class PendingIndexes : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        sqlite3_set_authorizer(sqliteHandle(), &IndexWatch::check, &watch);
        // Enough rows in one company for a run from nothing to set the
        // indexes aside: two brands bought in lots and sold in part.
        SqlTransaction unit;
        for (int i = 0; i < 1200; ++i) {
            Trade t;
            t.date = QString::asprintf("%04d%02d%02d", 2000 + i / 336, 1 + i / 28 % 12, 1 + i % 28);
            t.number = 1;
            t.brand = i % 2 ? QStringLiteral("7203") : QStringLiteral("6758");
            const bool sale = i % 4 >= 2;
            t.kind = sale ? QStringLiteral("21") : QStringLiteral("11");
            t.stocks = sale ? QStringLiteral("30") : QStringLiteral("50");
            t.cntrctsum = QString::number(sale ? 30 * (100 + i % 7) : 50 * (100 + i % 5));
            add(t);
        }
        unit.commit();
    }
    void TearDown() override
    {
        sqlite3_set_authorizer(sqliteHandle(), nullptr, nullptr);
        EngineTest::TearDown();
    }

    void resetAll()
    {
        sql(QStringLiteral("UPDATE TRD SET CASHBLNC=NULL,RSTSTOCKS=NULL,GETCOST=NULL,FGETDT=NULL,TGETDT=NULL,STATCD='00'"));
        sql(QStringLiteral("DELETE FROM HVSTOCK"));
    }
    QStringList everything()
    {
        return rows(QStringLiteral("SELECT * FROM TRD ORDER BY SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT")) + holdings();
    }
    QStringList indexes()
    {
        return rows(QStringLiteral("SELECT name,sql FROM sqlite_master WHERE type='index' AND tbl_name='TRD'"
                                   " AND sql IS NOT NULL ORDER BY name"));
    }

    IndexWatch watch;
};
} // namespace

TEST_F(PendingIndexes, SetAsideForARunFromNothingAndBackAsTheyWere)
{
    const QStringList before = indexes();
    ASSERT_EQ(before.size(), 3);

    // A statement still reading on the connection keeps the indexes in place:
    // the run the plain way, to compare with.
    {
        sqlite3_stmt *reading = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(sqliteHandle(), "SELECT rowid FROM TRD", -1, &reading, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);
        runCash();
        runHoldings();
        sqlite3_finalize(reading);
    }
    EXPECT_TRUE(watch.rebuilt.isEmpty()) << watch.rebuilt.join(',').toStdString();
    const QStringList plain = everything();

    resetAll();
    runCash();
    runHoldings();
    EXPECT_EQ(watch.rebuilt, QStringList({cashPendingIndex().name, holdingPendingIndex().name}));
    EXPECT_EQ(everything(), plain);
    EXPECT_EQ(indexes(), before);
    EXPECT_EQ(msg->count(), 0);

    // One new trade: the next runs start from the indexes again.
    watch.rebuilt.clear();
    buy(QStringLiteral("A"), QStringLiteral("20991231"), QStringLiteral("10"), QStringLiteral("1000"));
    runCash();
    runHoldings();
    EXPECT_TRUE(watch.rebuilt.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TRD WHERE CASHBLNC IS NULL OR STATCD='00'")),
              QStringList({QStringLiteral("0")}));
}

TEST_F(PendingIndexes, AnIndexThatCannotBeBuiltAgainUndoesTheWholeRun)
{
    const QStringList before = indexes();
    watch.refuseCreate = true;
    runCash();
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->texts().at(0).contains(QStringLiteral("CREATE INDEX IF NOT EXISTS TRD_CASH_PENDING")))
        << msg->texts().at(0).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TRD WHERE CASHBLNC IS NOT NULL")), QStringList({QStringLiteral("0")}));
    EXPECT_EQ(indexes(), before);

    runHoldings();
    ASSERT_EQ(msg->count(), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TRD WHERE STATCD<>'00'")), QStringList({QStringLiteral("0")}));
    EXPECT_TRUE(holdings().isEmpty());
    EXPECT_EQ(indexes(), before);
}

// SQLite itself ends the whole transaction on a full disk (RAISE(ROLLBACK)
// here), which takes the drop back with it: the run then ends as it does
// with the indexes in place, its commit reported after the failed statement.
TEST_F(PendingIndexes, ARunWhoseTransactionTheDatabaseEndedEndsAsWithTheIndexesInPlace)
{
    const QStringList before = indexes();
    for (const char *column : {"CASHBLNC", "GETCOST"}) {
        SCOPED_TRACE(column);
        sql(QStringLiteral("CREATE TEMP TRIGGER disk_full BEFORE UPDATE OF ") + QLatin1String(column)
            + QStringLiteral(" ON TRD WHEN NEW.TRDDT='20000103' BEGIN SELECT RAISE(ROLLBACK,'database or disk is full'); END"));
        msg->clear();
        column == QLatin1String("CASHBLNC") ? runCash() : runHoldings();
        sql(QStringLiteral("DROP TRIGGER disk_full"));
        ASSERT_EQ(msg->count(), 2) << msg->texts().join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(msg->texts().at(0).contains(QStringLiteral("database or disk is full")));
        EXPECT_TRUE(msg->texts().at(1).contains(QStringLiteral("COMMIT")));
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TRD WHERE CASHBLNC IS NOT NULL OR STATCD<>'00'")),
                  QStringList({QStringLiteral("0")}));
        EXPECT_TRUE(holdings().isEmpty());
        EXPECT_EQ(indexes(), before);
    }
}

// Rows no run ever takes out of an index (here without a date, which
// neither walk can reach) stay in it: a run after one new trade must not
// build the index again over the whole table for their sake.
TEST_F(PendingIndexes, RowsThatStayPendingDoNotSetTheIndexesAside)
{
    runCash();
    runHoldings();
    {
        SqlTransaction unit;
        for (int i = 0; i < 1200; ++i)
            sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,DLVRYSUM,STATCD)"
                               " VALUES ('A','1',NULL,%1,'32',1,'00')")
                    .arg(i + 1));
        unit.commit();
    }
    watch.rebuilt.clear();
    buy(QStringLiteral("A"), QStringLiteral("20991231"), QStringLiteral("10"), QStringLiteral("1000"));
    runCash();
    runHoldings();
    EXPECT_TRUE(watch.rebuilt.isEmpty()) << watch.rebuilt.join(',').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT CASHBLNC IS NOT NULL,STATCD FROM TRD WHERE TRDDT='20991231'")),
              QStringList({QStringLiteral("1|19")}));
    EXPECT_EQ(msg->count(), 0);
}

TEST_F(PendingIndexes, ParcelsOpenBeforeALongRunAreStillSold)
{
    runHoldings();
    // A thousand later sales that sell the parcels the first run left open.
    {
        SqlTransaction unit;
        for (int i = 0; i < 1000; ++i) {
            Trade t;
            t.date = QString::asprintf("%04d%02d%02d", 2010 + i / 336, 1 + i / 28 % 12, 1 + i % 28);
            t.brand = i % 2 ? QStringLiteral("7203") : QStringLiteral("6758");
            t.kind = QStringLiteral("21");
            t.stocks = QStringLiteral("5");
            t.cntrctsum = QStringLiteral("600");
            add(t);
        }
        unit.commit();
    }
    sql(QStringLiteral("CREATE TEMP TABLE trd_before AS SELECT * FROM TRD"));
    sql(QStringLiteral("CREATE TEMP TABLE hvstock_before AS SELECT * FROM HVSTOCK"));

    auto runFromThere = [&](bool keepIndexes) {
        sql(QStringLiteral("DELETE FROM TRD"));
        sql(QStringLiteral("INSERT INTO TRD SELECT * FROM trd_before"));
        sql(QStringLiteral("DELETE FROM HVSTOCK"));
        sql(QStringLiteral("INSERT INTO HVSTOCK SELECT * FROM hvstock_before"));
        watch.rebuilt.clear();
        sqlite3_stmt *reading = nullptr;
        if (keepIndexes) {
            sqlite3_prepare_v2(sqliteHandle(), "SELECT rowid FROM TRD", -1, &reading, nullptr);
            sqlite3_step(reading);
        }
        runHoldings();
        sqlite3_finalize(reading);
        return everything();
    };
    const QStringList plain = runFromThere(true);
    EXPECT_TRUE(watch.rebuilt.isEmpty());
    EXPECT_EQ(runFromThere(false), plain);
    EXPECT_EQ(watch.rebuilt, QStringList{holdingPendingIndex().name});
    // The sales took parcels bought in the first run.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TRD WHERE TRDDT>='2010' AND GETCOST>0")),
              QStringLiteral("1000"));
    EXPECT_EQ(msg->count(), 0);
}
