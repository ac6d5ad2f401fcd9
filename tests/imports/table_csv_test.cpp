/*
 * Exports ledger tables to CP932 CSV files, imports such files and compares rows, file bytes,
 * results and messages with the expected ones. TableCsvTest wraps the export and import calls;
 * TrdReplaceTest adds an SQLite authorizer that records index builds. Import mode 1 keeps stored
 * rows, 2 replaces those whose key is in the file, and 3 empties the table first, which decides
 * what a test finds afterwards. The splitting, key count and line end helpers are tested without a
 * fixture.
 */
#include "support/test_env.h"

#include "core/VELMO_common.h"
#include "core/VELMO_dm.h"
#include "core/cp932_line_reader.h"
#include "core/sqlite_handle.h"
#include "imports/broker_import.h"
#include "imports/csv_fields.h"
#include "imports/table_csv.h"
#include "platform/cp932.h"
#include "support/index_watch.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>
#include <iterator>

namespace {

// A file that cannot be opened reads as empty, so the caller's comparison is what fails.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opened without QIODevice::Text, so CR, LF and NUL reach the file exactly as given.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class TableCsvTest : public ProgramFolderTest {
protected:
    QString file(const char *name) const { return folder() + QString::fromLatin1(name); }
    int exportTable(const QString &path, const char *table)
    {
        return exportTableCsv(dm->qry_tbl, dm->qry_wk, path, QString::fromLatin1(table));
    }
    int import(const QString &path, int mode) { return importTableCsv(dm->qry_tbl, dm->qry_wk, path, mode); }
};

// A ledger of TRD rows over 50 brands, exported as a file of its first
// rows, and the connection's index builds watched.
class TrdReplaceTest : public TableCsvTest {
protected:
    void SetUp() override
    {
        TableCsvTest::SetUp();
        // SQLite asks the authorizer while it prepares a statement, so watch learns of index
        // builds on this connection and can refuse them. Set after the base set-up, whose own
        // statements are therefore not recorded.
        sqlite3_set_authorizer(sqliteHandle(), &IndexWatch::check, &watch);
    }
    void TearDown() override
    {
        // The connection holds a pointer to watch, so the authorizer has to go before this object
        // does, and before the base tear-down works on the database.
        sqlite3_set_authorizer(sqliteHandle(), nullptr, nullptr);
        TableCsvTest::TearDown();
    }
    // Returns the rows as stored and exported; the table's MEMO is then "before".
    QStringList storeAndExport(int stored, int inFile)
    {
        sql(QStringLiteral("DELETE FROM TRD"));
        // i runs from 0 to stored - 1, ten rows to a TRDDT, which keeps the key unique: i = 25
        // gives TRDDT 20000103, TRDCNT 6 and brand 1025. TRDDT simply counts up and need not be a
        // real date.
        sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%1)"
                           " INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,TRDKINDCD,BRANDCD,BRANDNM,STOCKS,MEMO)"
                           " SELECT '1','1',20000101+i/10,i%10+1,'11',1000+i%50,'b',100+i,'m' FROM n")
                .arg(stored - 1));
        const QStringList exported = rows(ordered);
        const QString path = file("TRD.CSV");
        EXPECT_EQ(exportTable(path, "TRD"), 0);
        // Keeps the table name line and the first inFile rows. Splitting at LF leaves the CR on
        // each piece, so the joined lines end in CR LF again.
        writeBytes(path, readBytes(path).split('\n').mid(0, inFile + 1).join('\n') + '\n');
        // The file carries MEMO 'm', so a row that still says 'before' after an import was not
        // replaced.
        sql(QStringLiteral("UPDATE TRD SET MEMO='before'"));
        watch.rebuilt.clear();
        return exported;
    }
    // Every index agrees with the table, and the brand index is there.
    void expectIndexesWhole()
    {
        EXPECT_EQ(scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='TRD_BRAND'")),
                  QStringLiteral("1"));
    }

    const QString ordered = QStringLiteral("SELECT * FROM TRD ORDER BY SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT");
    IndexWatch watch;
};

} // namespace

TEST(CsvFields, Splitting)
{
    // An empty line has no fields, but "a,," has three. Fields beyond max are dropped, and a
    // quoted field without its closing quote runs to the end of the line. A doubled quote becomes
    // one even in an unquoted field, and a single one inside a field stays: x followed by three
    // quotes gives x and two.
    struct Case {
        const char *line;
        int max;
        QStringList values;
    };
    const Case cases[] = {
        {"", 5, {}},
        {"a,b,c", 5, {"a", "b", "c"}},
        {"\"a\",\"\",\"c\"", 5, {"a", "", "c"}},
        {"\"x\"\"y\",\"\"\",\"", 5, {"x\"y", "\","}},
        {"\"a,b\",c", 5, {"a,b", "c"}},
        {"a,,", 5, {"a", "", ""}},
        {"a,b,c,d", 2, {"a", "b"}},
        {"\"open,no end", 5, {"open,no end"}},
        {"un\"\"quoted,x", 5, {"un\"quoted", "x"}},
        {"\"a\"b\",c", 5, {"a\"b", "c"}},
        {"\"\"\"\"\"\"\"\",\"銘\"\"柄\",x\"\"\"", 5, {"\"\"\"", "銘\"柄", "x\"\""}},
    };
    // The fields are views, not copies, so the line and scratch must stay alive and unchanged
    // until the values are read out. Both buffers are reused from case to case, which also shows
    // that nothing of an earlier line is left in the result.
    std::vector<QByteArrayView> views;
    QByteArray scratch;
    for (const Case &c : cases) {
        EXPECT_EQ(splitCsvFields(QString::fromUtf8(c.line), c.max), c.values) << c.line;
        // The UTF-8 form gives the same values, also where the line holds several with doubled quotes.
        const QByteArray line(c.line);
        splitCsvFields(line, c.max, &views, &scratch);
        QStringList values;
        for (QByteArrayView v : views)
            values << QString::fromUtf8(v);
        EXPECT_EQ(values, c.values) << c.line;
    }
}

TEST(TableCsv, KeyCountsAndLineEnds)
{
    // The count is that of the leading key columns, for TRD the company, currency, date and
    // number; the case of the name does not matter. PTFLO is a table of the database too, but not
    // one that is exported, hence -1.
    EXPECT_EQ(primaryKeyCount(QStringLiteral("TRD")), 4);
    EXPECT_EQ(primaryKeyCount(QStringLiteral("stockchng")), 5);
    EXPECT_EQ(primaryKeyCount(QStringLiteral("TRDCHRG")), 4);
    EXPECT_EQ(primaryKeyCount(QStringLiteral("PTFLO")), -1);
    EXPECT_EQ(exportableTables().size(), 13);
    EXPECT_FALSE(exportableTables().contains(QStringLiteral("PTFLO")));

    const struct {
        // Exactly one line end is removed, be it CR LF, LF or CR. After LF CR only the CR goes,
        // since that pair is no line end.
        QByteArray in, out;
    } cases[] = {{"a\r\n", "a"}, {"a\n", "a"}, {"a\r", "a"}, {"a\n\n", "a\n"}, {"a\n\r", "a\n"}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(chompLine(c.in), c.out) << c.in.toStdString();
}

TEST_F(TableCsvTest, HardValuesSurviveExportAndImport)
{
    sql(QStringLiteral("DELETE FROM TRD"));
    sql(QString::fromUtf8("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,BRANDNM,MEMO,STOCKS,UNITP,CNTRCTSUM,CHRG)"
                          " VALUES ('1','1','20260105',1,'say \"hi\"','\",',0.1,33.3333333333333,-12345.67,1e15)"));
    // In CP932 the second byte of ソ and of 表 is the same as a backslash, so code that treated
    // backslashes byte by byte would damage this name.
    sql(QString::fromUtf8("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,BRANDNM,MEMO,STOCKS)"
                          " VALUES ('1','1','20260105',2,'ソニー表示','\\',NULL)"));
    sql(QString::fromUtf8("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,MEMO) VALUES ('1','1','20260106',1,'€😀')"));
    const QString select = QStringLiteral("SELECT * FROM TRD ORDER BY TRDDT, TRDCNT");
    const QStringList before = rows(select);

    const QString path = file("TRD.CSV");
    ASSERT_EQ(exportTable(path, "trd"), 0);
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.startsWith("TRD\r\n"));
    // One line end for the table name and one for each of the three rows; equal counts show that
    // no LF stands without its CR.
    EXPECT_EQ(bytes.count("\r\n"), 4);
    EXPECT_EQ(bytes.count('\n'), 4);
    EXPECT_TRUE(bytes.contains(",\"say \"\"hi\"\"\","));
    EXPECT_TRUE(bytes.contains(",\"\"\",\","));
    EXPECT_TRUE(bytes.contains("\"0.1\",\"33.3333333333333\",\"-12345.67\",\"1000000000000000\""));
    EXPECT_TRUE(bytes.contains(Cp932::encode(QString::fromUtf8(",\"ソニー表示\","))));
    EXPECT_TRUE(bytes.contains(",\"\\\","));
    // A NULL is an empty value; a character CP932 lacks is written as "?".
    EXPECT_TRUE(bytes.contains("\"20260105\",\"2\",\"\","));
    EXPECT_TRUE(bytes.contains("\"?"));

    // Mode 3 has to undo both changes: the altered values come back from the file, and the added
    // row, which the file lacks, disappears.
    sql(QStringLiteral("UPDATE TRD SET MEMO='changed', STOCKS=7"));
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT) VALUES ('9','9','20260101',1)"));
    ASSERT_EQ(import(path, 3), 0);
    QStringList expected = before;
    // The emoji is a surrogate pair in the QString but a single character, so the two characters
    // become two question marks.
    expected.last().replace(QString::fromUtf8("€😀"), QStringLiteral("??"));
    EXPECT_EQ(rows(select), expected);
    EXPECT_EQ(msg->count(), 0) << msg->last().toStdString();
}

// Stored bytes that are no valid UTF-8, a leading byte order mark and a blob
// are written as a string reads them; a large integer keeps every digit.
TEST_F(TableCsvTest, StoredBytesAreWrittenAsAStringReadsThem)
{
    sql(QStringLiteral("DELETE FROM TRD"));
    // 9007199254740993 is 2^53 + 1; a detour through double would change its last digit.
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT,BRANDCD,BRANDNM,MEMO) VALUES ("
                       "CAST(X'EFBBBF41' AS TEXT),'1','20260105',9007199254740993,"
                       "CAST(X'41E381FF22C0AFEDA080' AS TEXT),X'E381822200FF',CAST(X'41EFBBBF' AS TEXT))"));
    const QString path = file("TRD.CSV");
    ASSERT_EQ(exportTable(path, "TRD"), 0);
    // The expected text comes from QString::fromUtf8 itself, which skips a leading byte order mark
    // and puts a replacement character for invalid bytes. The size is passed because the blob
    // contains a NUL.
    const auto asString = [](const char *bytes, int size) {
        return QString::fromUtf8(QByteArray(bytes, size)).replace(QLatin1Char('"'), QStringLiteral("\"\""));
    };
    // The first literal is split before "A" because the compiler would otherwise read the A as a
    // further hex digit of the escape.
    const QString line = QStringLiteral("\"") + asString("\xEF\xBB\xBF" "A", 4) + QStringLiteral("\",\"1\",\"20260105\",\"9007199254740993\",\"\",\"\",\"")
        + asString("A\xE3\x81\xFF\"\xC0\xAF\xED\xA0\x80", 10) + QStringLiteral("\",\"") + asString("\xE3\x81\x82\"\0\xFF", 6)
        + QStringLiteral("\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"") + asString("A\xEF\xBB\xBF", 4)
        + QStringLiteral("\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    EXPECT_EQ(readBytes(path), QByteArray("TRD\r\n") + Cp932::encode(line));
}

TEST_F(TableCsvTest, EmptyTableExportsOneLineThatEmptiesOnImport)
{
    sql(QStringLiteral("DELETE FROM DVD"));
    const QString path = file("DVD.CSV");
    ASSERT_EQ(exportTable(path, "DVD"), 0);
    EXPECT_EQ(readBytes(path), QByteArray("DVD\r\n"));
    sql(QStringLiteral("INSERT INTO DVD (DLVRYDT,CRNCYCD,BRANDCD) VALUES ('20260101','1','7203')"));
    // The name line alone is a valid file: mode 3 empties the table, there is nothing to insert,
    // and the import still succeeds.
    ASSERT_EQ(import(path, 3), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DVD")), QStringLiteral("0"));
}

TEST_F(TableCsvTest, ModesOverStoredNewAndNullKeys)
{
    // Lower case names the same table; an LF-only file reads like a CR LF one.
    const QString path = fixturePath("table_csv/hvstock_modes.csv");
    // A is stored and in the file, B only in the file, Z only in the table. Mode 1 leaves A at
    // 100, mode 2 sets it to 999, and only mode 3 loses Z. The row N shows that an empty key cell
    // matches a stored NULL, which a plain = in SQL would not do: mode 2 turns its 1 into 7.
    const struct {
        int mode;
        QStringList rows;
    } cases[] = {
        {1, {"~|N|1", "1|A|100", "1|B|5", "1|Z|3"}},
        {2, {"~|N|7", "1|A|999", "1|B|5", "1|Z|3"}},
        {3, {"~|N|7", "1|A|999", "1|B|5"}},
    };
    for (const auto &c : cases) {
        sql(QStringLiteral("DELETE FROM HVSTOCK"));
        sql(QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD,RSTSTOCKS) VALUES"
                           " ('1','A',100),(NULL,'N',1),('1','Z',3)"));
        EXPECT_EQ(import(path, c.mode), 0);
        EXPECT_EQ(rows(QStringLiteral("SELECT CRNCYCD,BRANDCD,RSTSTOCKS FROM HVSTOCK ORDER BY CRNCYCD,BRANDCD")),
                  c.rows)
            << "mode " << c.mode;
    }
    EXPECT_EQ(msg->count(), 0) << msg->last().toStdString();
}

TEST_F(TableCsvTest, UnknownTablesAreRefusedUntouched)
{
    sql(QStringLiteral("INSERT INTO PTFLO (CRNCYCD,BRANDCD) VALUES ('1','7203')"));
    const QString counts = QStringLiteral("SELECT (SELECT COUNT(*) FROM BRAND)||'/'||(SELECT COUNT(*) FROM TRD)"
                                          "||'/'||(SELECT COUNT(*) FROM PTFLO)||'/'||(SELECT COUNT(*) FROM CRNCY)");
    sql(QStringLiteral("INSERT INTO BRAND (CRNCYCD,BRANDCD,BRANDNM) VALUES ('1','7203','T')"));
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT) VALUES ('1','1','20260101',1)"));
    const QString before = scalar(counts);
    // Each file's first line names no exportable table; a trade row follows.
    const struct {
        const char *file, *shown;
    } cases[] = {
        {"unknown_ptflo.csv", "PTFLO"},
        {"unknown_quoted.csv", "\"TRD\""},
        {"unknown_statement.csv", "TRD;DELETE FROM BRAND"},
        {"unknown_space.csv", "CRNCY X"},
        {"unknown_empty.csv", ""},
    };
    for (const auto &c : cases) {
        msg->clear();
        const QString path = fixturePath("table_csv/") + QString::fromLatin1(c.file);
        // Mode 3 is the strictest choice here: were the table emptied before its name is checked,
        // the counts would change.
        EXPECT_EQ(import(path, 3), -1) << c.file;
        ASSERT_EQ(msg->count(), 1) << c.file;
        EXPECT_EQ(msg->last(), QStringLiteral("インポート先テーブル[") + QString::fromUtf8(c.shown)
                                   + QStringLiteral("]が見つかりません。"));
        EXPECT_EQ(scalar(counts), before) << c.file;
    }
    msg->clear();
    EXPECT_EQ(import(file("missing.CSV"), 1), -2);
    EXPECT_EQ(msg->last(), QStringLiteral("ファイルオープンに失敗しました！[") + file("missing.CSV") + "]");
}

TEST_F(TableCsvTest, HostileCellsAndOddLines)
{
    // TGL: TGLYEAR, SELLSUM, GETCOST, CHRG, CHRGT, TGLSUM, GAIN, LOSS. Values that are
    // no plain numbers, a blank line, short and long lines, a 70000-character key.
    const QString path = fixturePath("table_csv/tgl_hostile.csv");
    // A row in another table, which no cell of the TGL file may touch.
    sql(QStringLiteral("INSERT INTO TRD (SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT) VALUES ('1','1','20260101',1)"));
    ASSERT_EQ(import(path, 2), 0);
    // Cells that are no plain numbers come out as NULL, as do the columns a short line does not
    // reach. The length condition leaves out the row with the long key, which is checked on its
    // own.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM TGL WHERE LENGTH(TGLYEAR)=4 ORDER BY TGLYEAR")),
              QStringList({"2001|~|~|~|~|~|-0.5|3", "2002|10|~|~|~|~|~|~", "2003|1|2|3|4|5|6|7"}));
    // A line longer than 64 KiB is one row, read whole.
    EXPECT_EQ(rows(QStringLiteral("SELECT LENGTH(TGLYEAR), SELLSUM FROM TGL WHERE LENGTH(TGLYEAR)>4")),
              QStringList({"70000|4"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TRD")), QStringLiteral("1"));
    EXPECT_EQ(msg->count(), 0) << msg->last().toStdString();
}

TEST_F(TableCsvTest, TrdImportRegistersBrands)
{
    sql(QStringLiteral("INSERT INTO BRAND (CRNCYCD,BRANDCD,BRANDNM) VALUES ('1','7203','old')"));
    // Rows with a brand, in a second currency, without a name, with a name only.
    const QString path = fixturePath("table_csv/trd_brands.csv");
    ASSERT_EQ(import(path, 1), 0);
    // Although mode 1 keeps stored trades, the brand's name is brought up to date: 'old' becomes
    // トヨタ. A trade that lacks the brand code or the name registers no brand, so four trades give
    // two brands.
    EXPECT_EQ(rows(QStringLiteral("SELECT CRNCYCD,BRANDCD,BRANDNM FROM BRAND ORDER BY CRNCYCD,BRANDCD")),
              QStringList({"1|7203|トヨタ", "2|AAPL|Apple"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TRD")), QStringLiteral("4"));
}

TEST_F(TableCsvTest, FailedExportKeepsThePreviousFile)
{
    EXPECT_EQ(exportTable(folder() + "no/such/folder/TRD.CSV", "TRD"), -2);
    EXPECT_EQ(msg->last(), QStringLiteral("ファイルオープンに失敗しました！[") + folder() + "no/such/folder/TRD.CSV]");

    const QString path = file("OLD.CSV");
    // A valid earlier export, which has to survive the failures below byte for byte.
    writeBytes(path, "CRNCY\r\n\"1\",\"yen\",\"\",\"1\"\r\n");
    msg->clear();
    EXPECT_EQ(exportTable(path, "NOSUCH"), -1);
    EXPECT_EQ(msg->count(), 1);
    EXPECT_EQ(readBytes(path), QByteArray("CRNCY\r\n\"1\",\"yen\",\"\",\"1\"\r\n"));

    // A disk that fills up under the last, buffered bytes of the export.
    msg->clear();
    {
        // A short export may sit in the write buffer until the file is flushed or closed, so
        // success can only be reported after that step. The braces end the limit before the file
        // is read again.
        const FileSizeLimit full(8);
        EXPECT_EQ(exportTable(path, "CRNCY"), -1);
    }
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("ファイル書き込みに失敗しました！[") + path + QLatin1Char(']')});
    EXPECT_EQ(readBytes(path), QByteArray("CRNCY\r\n\"1\",\"yen\",\"\",\"1\"\r\n"));
    // The pattern would also find a half-written file left beside the target under a longer name.
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("OLD.CSV*")}, QDir::Files | QDir::Hidden), QStringList{"OLD.CSV"});
}

TEST_F(TableCsvTest, NumbersAreWrittenAsTheGeneralNumberText)
{
    // Values at which rounding and notation are decided: 0.1 + 0.2 is not exactly 0.3 as a double,
    // 1e15 + 2 needs 16 digits, and 5e-324 is the smallest positive double. The export must agree
    // with numText for each.
    const double values[] = {0.1, 1.0 / 3, -2.0 / 3, 33.3333333333333, 1e15, 1e15 + 2, 123456789012345.6, 1e-7,
                             1e-20, 1e20, -0.0, 5e-324, 1234.5 * 100, 0.1 + 0.2, 999999999999999.9, -12345.67};
    sql(QStringLiteral("DELETE FROM TGL"));
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(kDbConnection));
    QStringList expected;
    int year = 1000;
    for (double v : values) {
        QSqlQuery q(db);
        // Binding passes the double itself, where a number written into the SQL text would first
        // have to be rounded and parsed. The rising years keep the rows in the order of expected.
        q.prepare(QStringLiteral("INSERT INTO TGL (TGLYEAR, SELLSUM) VALUES (?, ?)"));
        q.addBindValue(QString::number(year++));
        q.addBindValue(v);
        ASSERT_TRUE(q.exec());
        expected << numText(v);
    }
    const QString path = file("TGL.CSV");
    ASSERT_EQ(exportTable(path, "TGL"), 0);
    QStringList written;
    // Skips the name line and stops before the empty piece after the last line end. Splitting at
    // commas is enough, as no value here contains one.
    for (const QByteArray &line : readBytes(path).split('\n').mid(1, int(std::size(values))))
        written << QString::fromLatin1(line.split(',').at(1)).remove(QLatin1Char('"'));
    EXPECT_EQ(written, expected);
}

TEST_F(TableCsvTest, ReplacedRowStaysWhenItsReplacementFails)
{
    sql(QStringLiteral("INSERT INTO HVSTOCK (CRNCYCD,BRANDCD,RSTSTOCKS) VALUES ('1','A',100),('1','B',200)"));
    // Makes the insertion of a single row fail. Mode 2 must then bring back the row it was
    // replacing, A with 100, and carry on with B; the import as a whole still returns 0 and
    // reports the failed statement.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON HVSTOCK WHEN NEW.RSTSTOCKS=666"
                       " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString path = fixturePath("table_csv/hvstock_replace.csv");
    EXPECT_EQ(import(path, 2), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT CRNCYCD,BRANDCD,RSTSTOCKS FROM HVSTOCK ORDER BY BRANDCD")),
              QStringList({"1|A|100", "1|B|5"}));
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->last().startsWith(QStringLiteral("SQL実行でエラーが発生しました。")));
}

TEST_F(TableCsvTest, FileThatCannotBeReadImportsNothing)
{
    // Reading this file fails at once (EIO), as a pulled medium fails half-way.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    // Mode 3 must not empty the table before the file has been read, so this row has to be there
    // at the end.
    sql(QStringLiteral("INSERT INTO TGL (TGLYEAR) VALUES ('2005')"));
    EXPECT_EQ(import(unreadable, 3), -2);
    EXPECT_EQ(msg->last(), QStringLiteral("ファイル読み込みに失敗しました！[/proc/self/mem]"));
    msg->clear();
    // With the company registered, only the failed read can be the reason for the broker import's
    // refusal.
    sql(QStringLiteral("INSERT INTO SCRTYCO (SCRTYCOCD,SCRTYCONM) VALUES ('9','E*TRADE')"));
    EXPECT_EQ(importBrokerTrades(dm->qry_tbl, dm->qry_wk, unreadable, 11), -2);
    EXPECT_EQ(msg->last(), QStringLiteral("ファイル読み込みに失敗しました！[/proc/self/mem]"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TGL")), QStringLiteral("1"));
}

TEST_F(TableCsvTest, NulsAndNonNumbersAreStoredAndShownAsTheirLiterals)
{
    // Refusing rows without RSTSTOCKS brings the first row's statement into the message, where its
    // literals can be checked: "12,5" is no number and becomes NULL, and the NULs in the texts are
    // dropped.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON HVSTOCK WHEN NEW.RSTSTOCKS IS NULL"
                       " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString path = file("HVSTOCK.CSV");
    // The size is given because a QByteArray made from the literal alone would end at its first
    // NUL. It counts the bytes of all three lines and has to be changed along with the text.
    writeBytes(path, QByteArray("HVSTOCK\r\n\"1\",\"a\"\"b\0c\",\"12,5\",\"1.5\",\"x\0y\"\r\n\"1\",\"\0\",\"7\"\r\n"
                                "1,B,2,,u\0v\r\n",
                                67));
    ASSERT_EQ(import(path, 3), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM HVSTOCK ORDER BY BRANDCD")), QStringList({"1|~|7|~|~", "1|B|2|~|uv"}));
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("SQL実行でエラーが発生しました。\n"
                                                       "INSERT INTO HVSTOCK VALUES ('1','a\"bc',NULL,1.5,'xy')\nrefused")});
}

TEST_F(TrdReplaceTest, ReplacingMuchOfTrdBuildsItsBrandIndexAgainOnce)
{
    // Replacing all 1500 rows, or 3000 of 6000, builds the index again; 1200 of 6000 leaves it in
    // place. The comparison with a list of one name also demands that it is built once, not once
    // per row.
    const struct {
        int stored, inFile;
        bool rebuilt; // set aside and built again after the rows
    } cases[] = {{1500, 1500, true}, {6000, 3000, true}, {6000, 1200, false}};
    for (const auto &c : cases) {
        const QStringList exported = storeAndExport(c.stored, c.inFile);
        EXPECT_EQ(import(file("TRD.CSV"), 2), 0);
        EXPECT_EQ(watch.rebuilt, c.rebuilt ? QStringList{QStringLiteral("TRD_BRAND")} : QStringList()) << c.inFile;
        // The file's rows replaced theirs; the others stayed as they were.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TRD WHERE MEMO='before'")),
                  QString::number(c.stored - c.inFile));
        // Evens out the marker, so that replaced and untouched rows alike can be compared with the
        // rows as they were exported.
        sql(QStringLiteral("UPDATE TRD SET MEMO='m'"));
        EXPECT_EQ(rows(ordered), exported);
        expectIndexesWhole();
        EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(TrdReplaceTest, AnImportWhoseBrandIndexCannotBeBuiltAgainKeepsNothing)
{
    storeAndExport(1500, 1500);
    // Read after storeAndExport, so MEMO is 'before' in these rows; a single imported row left
    // behind would show up as 'm'.
    const QStringList before = rows(ordered);
    watch.refuseCreate = true;
    EXPECT_EQ(import(file("TRD.CSV"), 2), -1);
    // Tried as every statement is, and shown once.
    EXPECT_TRUE(watch.rebuilt.contains(QStringLiteral("TRD_BRAND")));
    EXPECT_EQ(rows(ordered), before);
    ASSERT_EQ(msg->count(), 1);
    EXPECT_TRUE(msg->last().startsWith(
        QStringLiteral("SQL実行でエラーが発生しました。\nCREATE INDEX IF NOT EXISTS TRD_BRAND ON TRD ")))
        << msg->last().toStdString();
    // Undoing the import must also bring back the brand index that had been set aside.
    expectIndexesWhole();
}

// Whichever way an import or an export ends, the hourglass is gone.
TEST_F(TableCsvTest, EveryWayOutTakesTheHourglassAway)
{
    writeBytes(file("CRNCY.CSV"), "CRNCY\r\n\"9\",\"x\",\"\",\"1\"\r\n");
    const QString broker = fixturePath("broker/trades.csv");
    const auto importBroker = [](const QString &path) {
        return importBrokerTrades(dm->qry_tbl, dm->qry_wk, path, kBrokerTradeFile);
    };
    // The order matters: the broker import without its company has to run before the case that
    // registers the company. As functions, the calls run one by one in the loop and not while the
    // table is built.
    const struct {
        const char *what;
        std::function<int()> run;
        int result;
    } cases[] = {
        {"import", [&] { return import(file("CRNCY.CSV"), kImportKeepStored); }, kImportDone},
        {"unknown table", [&] { return import(fixturePath("table_csv/unknown_ptflo.csv"), kImportEmptyFirst); },
         kImportFailed},
        {"missing file", [&] { return import(file("missing.CSV"), kImportKeepStored); }, kImportFileFailed},
        {"unreadable file", [&] { return import(QStringLiteral("/proc/self/mem"), kImportKeepStored); },
         kImportFileFailed},
        {"broker without its company", [&] { return importBroker(broker); }, kNoBrokerCompany},
        {"broker",
         [&] {
             sql(QStringLiteral("INSERT INTO SCRTYCO (SCRTYCOCD,SCRTYCONM) VALUES ('9','E*TRADE')"));
             return importBroker(broker);
         },
         kImportDone},
        {"export", [&] { return exportTable(file("OUT.CSV"), "CRNCY"); }, kExportDone},
        {"export to no folder", [&] { return exportTable(folder() + "no/such/OUT.CSV", "CRNCY"); }, kExportFileFailed},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.run(), c.result) << c.what;
        // Qt returns null only when no override cursor is left on its stack. Checking after each
        // case ties a cursor left behind to the way out that left it.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.what;
    }
}
