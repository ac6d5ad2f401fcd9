/*
 * Checks how values turn into SQL text, how statements run, retry and report failure, and how
 * results, transactions and SQLite's memory behave. The literal tests call the functions directly,
 * while the others run against the database of the shared fixture, mostly through the work query
 * of dm. Helper calls such as sql, rows and scalar prepare and read back the tables, and msg
 * records the messages a user would have seen. In the text that rows returns, columns are joined
 * by a bar and NULL appears as a tilde.
 */
#include "support/test_env.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "core/sql_statement.h"
#include "core/sqlite_handle.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <sqlite3.h>

#include <vector>

TEST(SqlLiterals, Table)
{
    // A function pointer lets one table drive sqlStr, sqlNum and sqlNumText, so a new rule needs
    // just a new row.
    struct Case {
        QString (*fn)(const QString &);
        const char *in;
        const char *out;
    };
    // The limit is not a digit count. 0.30000000000000004 passes because it is the shortest text
    // of its own double, while 0.30000000000000001 reads as the double of 0.3 and becomes NULL.
    // Separators and a leading yen sign or backslash are accepted by sqlNumText but not by sqlNum,
    // which refuses 1,234.
    const Case cases[] = {
        {sqlStr, "O'Neil", "'O''Neil'"},
        {sqlStr, "", "NULL"},
        {sqlStr, "'", "''''"},
        {sqlStr, "株式", "'株式'"},
        {sqlNum, "12.5", "12.5"},
        {sqlNum, "", "NULL"},
        {sqlNum, "abc", "NULL"},
        {sqlNum, "1,234", "NULL"},
        {sqlNum, "-12345.67", "-12345.67"},
        {sqlNum, "5--", "NULL"},
        {sqlNum, "1e5", "NULL"},
        {sqlNum, "inf", "NULL"},
        // A double must hold the number as written: ordinary values pass,
        // too many digits or an overflow become NULL, not inf or another number.
        {sqlNum, "0.1", "0.1"},
        {sqlNum, "1234.5678", "1234.5678"},
        {sqlNum, "12345678901234.5", "12345678901234.5"},
        {sqlNum, "-0.00012", "-0.00012"},
        {sqlNum, "007.50", "007.50"},
        {sqlNum, "100000000000000000000", "100000000000000000000"},
        {sqlNum, "0.30000000000000004", "0.30000000000000004"},
        {sqlNum, "0.30000000000000001", "NULL"},
        {sqlNum, "12345678901234567890123", "NULL"},
        {sqlNumText, "1,234,567,890,123,456,789", "NULL"},
        {sqlNumText, "\xc2\xa5" "1,234", "1234"},
        {sqlNumText, "\\1,234", "1234"},
        {sqlNumText, "\xc2\xa5", "NULL"},
        {sqlNumText, "12x", "NULL"},
        {sqlNumText, "-1,000.5", "-1000.5"},
    };
    // Both sides are decoded as UTF-8, since the table holds Japanese text and the yen sign as
    // bytes.
    for (const Case &c : cases)
        EXPECT_EQ(c.fn(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // 400 digits are well past the largest double, which is about 1.8e308.
    const QString digits400(400, QLatin1Char('9'));
    // The four texts fail in different ways: two overflow, 0.999… would round to 1, and 0.000…1
    // would sink to 0. The failure output gives the length, as the digits would fill the log.
    for (const QString &huge : {digits400, QStringLiteral("0.") + digits400, QStringLiteral("1") + QString(400, '0'),
                                QStringLiteral("0.") + QString(400, '0') + QStringLiteral("1")})
        EXPECT_EQ(sqlNum(huge), QStringLiteral("NULL")) << huge.size();
    // The NUL is dropped and the quote after it is still doubled, so nothing behind the NUL is
    // lost.
    EXPECT_EQ(sqlStr(QStringLiteral("A") + QChar(0) + QStringLiteral("'B")), QStringLiteral("'A''B'"));
    // With its NULs dropped the text is empty, and empty text is written as NULL.
    EXPECT_EQ(sqlStr(QString(2, QChar(0))), QStringLiteral("NULL"));
    // Booleans are written as quoted text, not as bare numbers.
    EXPECT_EQ(sqlBool(true), QStringLiteral("'1'"));
    EXPECT_EQ(sqlBool(false), QStringLiteral("'0'"));
}

class SqlAccess : public ProgramFolderTest {};

TEST_F(SqlAccess, HostileNumberCannotRewriteOtherRows)
{
    // Two rows are needed: if the WHERE clause were lost, the 2004 row would change as well.
    sql("INSERT INTO TGL (TGLYEAR, SELLSUM) VALUES ('2004', 1)");
    sql("INSERT INTO TGL (TGLYEAR, SELLSUM) VALUES ('2005', 2)");
    // "5--" would comment out the WHERE clause if it reached SQL as typed.
    ASSERT_TRUE(execSql(dm->qry_wk, "UPDATE TGL SET SELLSUM=" + sqlNum("5--") + " WHERE TGLYEAR=" + sqlStr("2005")));
    // The refused number was written as NULL, and to the 2005 row alone.
    EXPECT_EQ(rows("SELECT TGLYEAR, SELLSUM FROM TGL ORDER BY TGLYEAR"), (QStringList{"2004|1", "2005|~"}));

    // A minus sign in front is part of a valid number and must survive the filter that refuses
    // "5--".
    ASSERT_TRUE(execSql(dm->qry_wk, "UPDATE TGL SET SELLSUM=" + sqlNum("-12345.67") + " WHERE TGLYEAR='2004'"));
    EXPECT_EQ(scalar("SELECT SELLSUM FROM TGL WHERE TGLYEAR='2004'"), QStringLiteral("-12345.67"));

    ASSERT_TRUE(execSql(dm->qry_wk, "INSERT INTO TGL (TGLYEAR) VALUES (" + sqlStr("20'06") + ")"));
    // The doubled quote exists in the SQL text only; the stored value is 20'06 with a single one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TGL WHERE TGLYEAR='20''06'"), QStringLiteral("1"));
}

TEST_F(SqlAccess, TextWithANulKeepsItsRow)
{
    // SQLite stops reading a statement at the first NUL, so a NUL left in the literal would cut
    // the INSERT short. The 400 nines show in the same row that an overflowing number is stored as
    // NULL.
    ASSERT_TRUE(execSql(dm->qry_wk, "INSERT INTO TGL (TGLYEAR, SELLSUM) VALUES ("
                                        + sqlStr(QStringLiteral("20") + QChar(0) + QStringLiteral("07")) + ","
                                        + sqlNum(QString(400, QLatin1Char('9'))) + ")"));
    EXPECT_EQ(msg->count(), 0);
    EXPECT_EQ(rows("SELECT TGLYEAR, SELLSUM FROM TGL"), QStringList{QStringLiteral("2007|~")});
}

TEST_F(SqlAccess, FailingStatementShowsOneMessageAfterThreeTries)
{
    int waits = 0;
    // Replacing the sleeper counts the pauses without spending real seconds on them.
    setSqlSleeper([&](int ms) {
        EXPECT_EQ(ms, 1000);
        ++waits;
    });
    EXPECT_FALSE(execSql(dm->qry_wk, "UPDATE NOSUCH SET A=1"));
    // Three tries have two pauses between them; none follows the last failure. The count is
    // checked before openSql runs, because the same sleeper stays set.
    EXPECT_EQ(waits, 2);
    ASSERT_EQ(msg->count(), 1);
    // The message is built from a heading, the statement as sent and then the engine's own reason.
    EXPECT_TRUE(msg->last().startsWith(QStringLiteral("SQL実行でエラーが発生しました。\nUPDATE NOSUCH SET A=1\n")));
    EXPECT_TRUE(msg->last().contains(QStringLiteral("no such table")));

    // Cleared so that the next count covers openSql alone, whose heading differs from that of
    // execSql.
    msg->clear();
    EXPECT_FALSE(openSql(dm->qry_wk, "SELECT * FROM NOSUCH"));
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->last().startsWith(QStringLiteral("SQL検索でエラーが発生しました。\nSELECT * FROM NOSUCH\n")));
    // A failed open leaves the query closed, at its end and without rows, so a loop that runs
    // until eof stops at once.
    EXPECT_FALSE(dm->qry_wk.active());
    EXPECT_TRUE(dm->qry_wk.eof());
    EXPECT_EQ(dm->qry_wk.recordCount(), 0);
}

TEST_F(SqlAccess, StatementThatFailsOnceThenRunsShowsNothing)
{
    int waits = 0;
    // The missing table appears during the first wait.
    setSqlSleeper([&](int) {
        // The counter is raised after the comparison, so the table is created in the first wait
        // and not again in a later one.
        if (waits++ == 0)
            sql("CREATE TABLE LATE (A TEXT)");
    });
    EXPECT_TRUE(openSql(dm->qry_wk, "SELECT * FROM LATE"));
    // The first try fails, one wait follows and the second try succeeds. The earlier failure must
    // leave no message behind.
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(msg->count(), 0);
    EXPECT_TRUE(dm->qry_wk.active());
}

TEST_F(SqlAccess, QueryReadsWholeResultAndNamesFieldsAnyCase)
{
    // The values are given by position, so they follow the column order of HVSTOCK.
    sql("INSERT INTO HVSTOCK VALUES ('1', '7203', 3.0, 1050.005, NULL)");
    sql("INSERT INTO HVSTOCK VALUES ('1', '9984', 100, 0.5, '20050101')");
    Query &q = dm->qry_hvstock;
    ASSERT_TRUE(openSql(q, "SELECT * FROM HVSTOCK ORDER BY BRANDCD"));
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldCount(), 5);
    EXPECT_EQ(q.fields().at(2).name, QStringLiteral("RSTSTOCKS"));
    // Whether a field counts as a number is told per column: RSTSTOCKS does, BRANDCD does not,
    // although its values here are all digits.
    EXPECT_TRUE(q.fields().at(2).isNumber);
    EXPECT_FALSE(q.fields().at(1).isNumber);
    // Field names match in any case, and a stored 3.0 reads as "3" without a decimal part.
    EXPECT_EQ(q.fieldByName("rststocks").asString(), QStringLiteral("3"));
    EXPECT_EQ(q.fieldByName("GETUNITP").asString(), QStringLiteral("1050.005"));
    EXPECT_TRUE(q.fieldByName("UPDDT").isNull());
    EXPECT_EQ(q.fieldByName("UPDDT").asString(), QString());
    // An unknown field name yields zero rather than an error, so a misspelt name goes unnoticed by
    // the caller.
    EXPECT_EQ(q.fieldByName("NOSUCH").asFloat(), 0.0);

    // Writing the table during the walk does not disturb it.
    ASSERT_TRUE(execSql(dm->qry_wk, "DELETE FROM HVSTOCK"));
    // The second row can still be reached although the table is now empty, because openSql had
    // already read the whole result.
    q.next();
    EXPECT_EQ(q.fieldByName("BRANDCD").asString(), QStringLiteral("9984"));
    EXPECT_EQ(q.fieldByName("RSTSTOCKS").asInteger(), 100);
    q.next();
    EXPECT_TRUE(q.eof());
}

// A stored number is read as its text reads: the figures computed from a
// REAL of 16 or 17 digits are those of its 15-digit text, through Query and
// SqlStatement alike; whole numbers and texts as they stand.
TEST_F(SqlAccess, NumbersReadAsTheirText)
{
    // V has no declared type, so SQLite keeps each value as the REAL, INTEGER, TEXT or NULL it was
    // given as. N numbers the rows in insertion order, which ties them to the cases below.
    sql("CREATE TEMP TABLE NUMS (N INTEGER PRIMARY KEY, V)");
    sql("INSERT INTO NUMS (V) VALUES (1000.0000000000009), (333.33333333333337), (-0.30000000000000004),"
        " (100000000000.0004), (9007199254740993.0), (1e300*1e300), (4611686018427387905), ('1234.5678901234567'),"
        " ('12abc'), (''), (NULL)");
    // The entries must stay in the order of the inserted rows. For instance 9007199254740993.0 is
    // held as the REAL 9007199254740992, and its 15 significant digits read 9007199254740990.
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"1000", 1000},
        {"333.333333333333", 333.333333333333},
        {"-0.3", -0.3},
        {"100000000000", 100000000000},
        {"9007199254740990", 9007199254740990},
        {"0", 0},                                      // infinity
        {"4611686018427387905", 4611686018427387905.0}, // an INTEGER: every digit
        {"1234.5678901234567", 1234.5678901234567},     // a text reads as written
        {"12abc", 0},
        {"", 0},
        {"", 0},
    };
    Query &q = dm->qry_wk;
    ASSERT_TRUE(openSql(q, "SELECT V FROM NUMS ORDER BY N"));
    // A second reader of the same SELECT is stepped beside the query, so both are compared on the
    // same row.
    SqlStatement statement(QStringLiteral("SELECT V FROM NUMS ORDER BY N"));
    ASSERT_TRUE(statement.open());
    for (const auto &c : cases) {
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.field(0).asString(), QString::fromLatin1(c.text));
        EXPECT_EQ(q.field(0).asFloat(), c.value) << c.text;
        EXPECT_EQ(statement.field(0).asFloat(), c.value) << c.text;
        q.next();
        statement.next();
    }
    // Reaching the end here proves that there are as many rows as cases.
    EXPECT_TRUE(q.eof());
}

TEST_F(SqlAccess, TransactionsCommitRollBackAndNest)
{
    {
        SqlTransaction t;
        ASSERT_TRUE(t.active());
        execSql(dm->qry_wk, "INSERT INTO TGL (TGLYEAR) VALUES ('2001')");
        {
            // Opening a transaction inside another raises the depth to 2 instead of failing.
            SqlTransaction inner;
            ASSERT_TRUE(inner.active());
            EXPECT_EQ(SqlTransaction::depth(), 2);
            execSql(dm->qry_wk, "INSERT INTO TGL (TGLYEAR) VALUES ('2002')");
        } // rolled back to the savepoint
        {
            SqlTransaction inner;
            execSql(dm->qry_wk, "INSERT INTO TGL (TGLYEAR) VALUES ('2003')");
            // Committing an inner unit only hands its row to the outer one; the row lasts because
            // the outer unit commits too.
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(t.commit());
    }
    EXPECT_EQ(SqlTransaction::depth(), 0);
    // 2002 is absent since its unit ended without a commit, and that did not disturb the rows
    // around it.
    EXPECT_EQ(rows("SELECT TGLYEAR FROM TGL ORDER BY TGLYEAR"), (QStringList{"2001", "2003"}));
    {
        // Leaving the scope without a commit undoes the DELETE, which is why two rows are still
        // counted afterwards.
        SqlTransaction t;
        execSql(dm->qry_wk, "DELETE FROM TGL");
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TGL"), QStringLiteral("2"));
}

TEST_F(SqlAccess, AFailedCommitSaysWhyAndKeepsNothing)
{
    // A check the engine makes only at COMMIT stands in for a full disk.
    sql("PRAGMA foreign_keys=ON");
    sql("CREATE TABLE PARENT (ID TEXT PRIMARY KEY)");
    // The deferred key lets the INSERT of a child without a parent succeed and puts the refusal
    // off until COMMIT.
    sql("CREATE TABLE CHILD (PID TEXT REFERENCES PARENT(ID) DEFERRABLE INITIALLY DEFERRED)");
    {
        SqlTransaction unit;
        execSql(dm->qry_wk, "INSERT INTO TGL (TGLYEAR) VALUES ('2001')");
        execSql(dm->qry_wk, "INSERT INTO CHILD VALUES ('none')");
        // The valid TGL row belongs to the same unit, so it must vanish together with the refused
        // child row.
        EXPECT_FALSE(commitUnit(unit));
    }
    sql("PRAGMA foreign_keys=OFF");
    ASSERT_EQ(msg->count(), 1);
    EXPECT_EQ(msg->last(), QStringLiteral("SQL実行でエラーが発生しました。\nCOMMIT\nFOREIGN KEY constraint failed"));
    // A failed COMMIT must still end the transaction; otherwise the next unit would open as a
    // nested one.
    EXPECT_EQ(SqlTransaction::depth(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TGL"), QStringLiteral("0"));
    // The connection takes the next unit as usual.
    SqlTransaction next;
    execSql(dm->qry_wk, "INSERT INTO TGL (TGLYEAR) VALUES ('2002')");
    EXPECT_TRUE(commitUnit(next));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TGL"), QStringLiteral("1"));
}

TEST_F(SqlAccess, SchemaKeepsColumnOrderAndKeys)
{
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE type='table'"), QStringLiteral("14"));
    ASSERT_TRUE(openSql(dm->qry_tbl, "SELECT * FROM TRD"));
    // Count and positions matter because rows are inserted below without naming the columns.
    ASSERT_EQ(dm->qry_tbl.fieldCount(), 26);
    EXPECT_EQ(dm->qry_tbl.fields().at(0).name, QStringLiteral("SCRTYCOCD"));
    EXPECT_EQ(dm->qry_tbl.fields().at(18).name, QStringLiteral("CASHBLNC"));
    EXPECT_EQ(dm->qry_tbl.fields().at(25).name, QStringLiteral("STATCD"));

    // One value fewer than the 26 columns. With '00' added for STATCD the INSERT fits; without it
    // SQLite refuses the statement.
    const QString values25 = "'01','1','20050101',1,'11',NULL,'7203',NULL,100,10,1000,0,0,1000,NULL,'1',NULL,NULL,NULL,1,NULL,NULL,NULL,NULL,NULL";
    EXPECT_TRUE(execSql(dm->qry_wk, "INSERT INTO TRD VALUES (" + values25 + ",'00')"));
    EXPECT_FALSE(execSql(dm->qry_wk, "INSERT INTO TRD VALUES (" + values25 + ")"));
    // The key refuses a second row; TRDCNT compares as a number.
    EXPECT_FALSE(execSql(dm->qry_wk, "INSERT INTO TRD VALUES (" + values25 + ",'00')"));
    EXPECT_EQ(scalar("SELECT MAX(TRDCNT) FROM TRD WHERE TRDCNT>0"), QStringLiteral("1"));
    EXPECT_EQ(scalar("SELECT CAPITAL FROM CFG"), QStringLiteral("0"));
    EXPECT_EQ(rows("SELECT CRNCYCD, CRNCYNM FROM CRNCY ORDER BY CRNCYCD"), (QStringList{"1|円", "2|米ドル"}));
    // The rows come back sorted by code, so the plus belongs to 31 and the minus to 41.
    EXPECT_EQ(rows("SELECT CASHFLCTF FROM TRDKIND WHERE TRDKINDCD IN ('41','31') ORDER BY TRDKINDCD"), (QStringList{"+", "-"}));
}

TEST_F(SqlAccess, DatabaseIsNeverCreatedOnOpen)
{
    Tdm other;
    QString error;
    // SQLite by default creates a file that it cannot find. The open must fail instead, and the
    // next check makes sure that no empty file was left on disk.
    EXPECT_FALSE(other.openDatabase(folder() + "DB/missing.db", &error));
    EXPECT_FALSE(QFile::exists(folder() + "DB/missing.db"));
}

// Once a connection is added, SQLite's allocations come from the program's
// own free lists: every size keeps what it holds when it grows or shrinks,
// a freed block is taken again without touching the others, and the library
// sees at least the room it asked for.
TEST_F(SqlAccess, SqliteAllocationsKeepTheirContentThroughEverySize)
{
    ASSERT_NE(sqliteHandle(), nullptr);
    // Byte i of a block holds seed + i modulo 256, so the expected content can be worked out again
    // without keeping a copy.
    struct Block {
        unsigned char *p;
        int size;
        int seed;
    };
    auto holds = [](const Block &b) {
        for (int i = 0; i < b.size; ++i)
            if (b.p[i] != static_cast<unsigned char>(b.seed + i))
                return false;
        return true;
    };
    std::vector<Block> blocks;
    // Steps of 7 from 1 to 2997 give 429 sizes, and all the blocks stay allocated together so that
    // an overlap would show.
    for (int size = 1; size <= 3000; size += 7) {
        Block b{static_cast<unsigned char *>(sqlite3_malloc(size)), size, size};
        ASSERT_NE(b.p, nullptr);
        ASSERT_GE(sqlite3_msize(b.p), sqlite3_uint64(size));
        for (int i = 0; i < size; ++i)
            b.p[i] = static_cast<unsigned char>(b.seed + i);
        blocks.push_back(b);
    }
    // Grown across the pooled limit, then shrunk below where it began.
    for (Block &b : blocks) {
        // b.size keeps the old length here, so the check covers the bytes that had to be carried
        // over; the added room has no defined content.
        b.p = static_cast<unsigned char *>(sqlite3_realloc(b.p, b.size * 3 + 5));
        ASSERT_NE(b.p, nullptr);
        ASSERT_TRUE(holds(b)) << b.size;
        // Lowered before the call so that the check afterwards looks at the kept bytes alone: a
        // block of 2997 becomes 1499.
        b.size = b.size / 2 + 1;
        b.p = static_cast<unsigned char *>(sqlite3_realloc(b.p, b.size));
        ASSERT_NE(b.p, nullptr);
        ASSERT_GE(sqlite3_msize(b.p), sqlite3_uint64(b.size));
        ASSERT_TRUE(holds(b)) << b.size;
    }
    // Every second block is freed while its neighbours stay in use.
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        sqlite3_free(blocks[i].p);
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        blocks[i].p = static_cast<unsigned char *>(sqlite3_malloc(blocks[i].size));
        ASSERT_NE(blocks[i].p, nullptr);
        // The new seed marks these blocks as refilled; the check at the end then expects the new
        // pattern here and the old one in the neighbours.
        blocks[i].seed = 0x5a;
        for (int b = 0; b < blocks[i].size; ++b)
            blocks[i].p[b] = static_cast<unsigned char>(0x5a + b);
    }
    // The blocks that were never freed are checked as well, since reusing a freed block must not
    // write into them.
    for (const Block &b : blocks) {
        EXPECT_TRUE(holds(b)) << b.size;
        sqlite3_free(b.p);
    }
}
