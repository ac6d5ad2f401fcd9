/*
 * Exercises the log writer, file copy, folder backup and restore, and the browser call on real
 * files under the fixture's folder. The checks look at return codes, the recorded messages and
 * what is left on disk, since a failed operation must also leave the old state behind. The restore
 * tests that start from a good backup take it first and change the live database afterwards, so
 * the later row tells whether the restored or the current file is in place. FakeDisk stands in for
 * a full or failing disk, and hotJournalOf() supplies a real SQLite journal.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "core/files.h"
#include "core/settings.h"
#include "core/sql.h"
#include "platform/cp932.h"
#include "platform/file_system.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlTableModel>

#include <functional>

namespace {
// The ASSERT leaves only this helper: when the open fails the test is marked failed, but the
// calling test runs on. The file is closed, and so flushed, when f goes out of scope, so the bytes
// can be read as soon as this returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A missing file and an empty one both give an empty array; where that difference matters, check
// the folder with entries().
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists hidden files and subfolders too, sorted by name, so that a forgotten ".velmo.db.restoring"
// makes a comparison with the expected names fail.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The fixed seed gives the same bytes on every run. Varied content shows up a block that is lost,
// repeated or written at the wrong offset, which a constant fill would hide.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator gen(7);
    for (char &c : bytes)
        c = char(gen.bounded(256));
    return bytes;
}

// The disk as a test makes it: writes that fail from the nth on, a free-space figure.
class FakeDisk {
public:
    ~FakeDisk()
    {
        // The hooks are static and the write hook captures this object, so both must be gone
        // before it dies; otherwise the next write would call into a dead object.
        FileSystem::setWriteBackend(nullptr);
        FileSystem::setFreeBytesBackend(nullptr);
    }
    void failWritesFrom(int n)
    {
        // From the nth call on, nothing reaches the file and half the size is reported, a short
        // write rather than an error value. With n = 2 the first block is really written and the
        // second fails.
        FileSystem::setWriteBackend([this, n](QFile &file, const char *data, qint64 size) -> qint64 {
            ++writes;
            return writes >= n ? size / 2 : file.write(data, size);
        });
    }
    void setFree(qint64 bytes)
    {
        // The path is ignored: every volume reports the same figure.
        FileSystem::setFreeBytesBackend([bytes](const QString &) { return bytes; });
    }
    int writes = 0;
};
} // namespace

class Files : public ProgramFolderTest {
protected:
    void TearDown() override
    {
        // The setting is a global that outlives the fixture; left at "1" it would switch logging
        // on for later tests.
        cfg_logf.clear();
        ProgramFolderTest::TearDown();
    }
    QString dbFolder() const { return folder() + QStringLiteral("DB/"); }

    // Codes are padded to five digits, so a count of 3 adds 00001, 00002 and 00003. The recursion
    // starts with row 1 before it tests the limit, so a count of 0 would still add one row.
    void addBrands(int count)
    {
        sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO BRAND SELECT '1', printf('%05d', i), 'brand ' || i, NULL FROM n")
                .arg(count));
    }

    // The journal a crash would leave in the middle of a large change of a
    // copy of `database`: one that SQLite plays back into whatever file it
    // finds beside it.
    QByteArray hotJournalOf(const QString &database, const QString &copy)
    {
        // QFile::copy() does not overwrite, so an earlier copy has to go first.
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(database, copy));
        QByteArray journal;
        {
            // The inner block ends the life of the handle and the query before removeDatabase(),
            // which must not run while either still uses the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hot_journal"));
            db.setDatabaseName(copy);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            // A tiny cache spills the change into the file mid-transaction,
            // with the journal synced and complete before it.
            EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA cache_size=2")));
            EXPECT_TRUE(q.exec(QStringLiteral("BEGIN")));
            EXPECT_TRUE(q.exec(QStringLiteral("DELETE FROM BRAND WHERE rowid % 2 = 0")));
            // The journal has to be read here, with the transaction open; the rollback plays it
            // back and removes it.
            journal = readFile(copy + QStringLiteral("-journal"));
            q.exec(QStringLiteral("ROLLBACK"));
            // Drops the query's statement so that nothing holds the connection when it is closed.
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("hot_journal"));
        return journal;
    }
};

TEST_F(Files, LogLineAtNewYearsEveAndNothingWhenOff)
{
    cfg_logf = QStringLiteral("1");
    setNow(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    writeLogIfEnabled(QStringLiteral("持ち株更新 7203"));
    writeLogIfEnabled(QStringLiteral("end"));
    // The expected line is CP932 with CRLF. The file name comes from the set clock (folder 2026,
    // file 1231), and the second line is appended to the same file.
    const QByteArray line1 = Cp932::encode(QStringLiteral("2026/12/31 23:59:59 持ち株更新 7203")) + "\r\n";
    EXPECT_EQ(readFile(folder() + QStringLiteral("Log/2026/1231.LOG")), line1 + "2026/12/31 23:59:59 end\r\n");

    cfg_logf = QStringLiteral("0");
    setNow(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)));
    writeLogIfEnabled(QStringLiteral("x"));
    // With the setting off not even the folder for 2027 may appear.
    EXPECT_EQ(entries(folder() + QStringLiteral("Log")), QStringList{QStringLiteral("2026")});

    // The setting is still "0" here: writeLog() writes regardless, only writeLogIfEnabled() looks
    // at it.
    writeLog(QStringLiteral("new year"));
    EXPECT_EQ(readFile(folder() + QStringLiteral("Log/2027/0101.LOG")), QByteArray("2027/01/01 00:00:00 new year\r\n"));
}

TEST_F(Files, CopyFile)
{
    // Larger than the copy buffer and not a multiple of it.
    const QByteArray big = randomBytes(2500001);
    const QString src = folder() + QStringLiteral("big.bin");
    const QString dst = folder() + QStringLiteral("copy.bin");
    writeFile(src, big);
    writeFile(dst, QByteArray(3000000, 'x')); // a longer old destination is replaced, not overwritten in place
    EXPECT_EQ(copyFile(src, dst), 0);
    // Compared with == inside EXPECT_TRUE, so that a failure does not print megabytes of bytes.
    EXPECT_TRUE(readFile(dst) == big);
    EXPECT_EQ(msg->count(), 0);

    // The same file under another spelling is refused and left alone.
    const QString other = folder() + QStringLiteral("DB/../big.bin");
    EXPECT_EQ(copyFile(src, other), 1);
    EXPECT_EQ(msg->last(), QStringLiteral("コピー元とコピー先に同じファイル名が指定されました。\n[") + src + QLatin1Char(']'));
    EXPECT_TRUE(readFile(src) == big);

    // A source that cannot be opened gives the same code 1 as the refused copy; only the message
    // tells them apart.
    EXPECT_EQ(copyFile(folder() + QStringLiteral("none"), dst), 1);
    EXPECT_EQ(msg->last(), QStringLiteral("ファイルオープンエラー:") + folder() + QStringLiteral("none"));
}

TEST_F(Files, BackupThatCannotBeWrittenKeepsThePreviousOneAndLeavesNoPart)
{
    const QString src = folder() + QStringLiteral("src/");
    const QString bk = folder() + QStringLiteral("bk/");
    QDir().mkpath(src);
    QDir().mkpath(bk);
    writeFile(src + QStringLiteral("velmo.db"), randomBytes(2500001)); // three blocks
    // The message about space names the volume of the destination, not of the source.
    const QString volume = FileSystem::volumeName(bk + QStringLiteral("velmo.db"));
    const QString writeFailed = QStringLiteral("ファイル書き込みに失敗しました。\n[") + bk + QStringLiteral("velmo.db]");
    // The free-space case offers 2,000,000 bytes for a file of 2,500,001. The write cases fail on
    // the first block, with nothing written, and on the second, with a part file already begun.
    const struct {
        const char *what;
        std::function<void(FakeDisk &)> make;
        QString message;
    } cases[] = {
        {"no room for a second copy", [](FakeDisk &d) { d.setFree(2000000); },
         QStringLiteral("ディスク容量が足りません。\n[ドライブ:") + volume + QLatin1Char(']')},
        {"first write fails", [](FakeDisk &d) { d.failWritesFrom(1); }, writeFailed},
        {"second write fails", [](FakeDisk &d) { d.failWritesFrom(2); }, writeFailed},
    };
    for (const auto &c : cases) {
        writeFile(bk + QStringLiteral("velmo.db"), "previous backup");
        msg->clear();
        // A new disk per case starts the write count at 0, and its destructor removes the hooks
        // before the next case writes its files.
        FakeDisk disk;
        c.make(disk);
        EXPECT_EQ(backupFiles(src, bk), -1) << c.what;
        EXPECT_EQ(msg->texts(), (QStringList{c.message, QStringLiteral("バックアップに失敗しました！\n") + src
                                                              + QStringLiteral("velmo.db")}))
            << c.what;
        // The count stays 0 in the free-space case, which installs no write hook.
        EXPECT_LE(disk.writes, 2) << c.what; // no write after the failed one
        // The old backup must survive all three failures, so the new copy may not be written over
        // it directly.
        EXPECT_EQ(readFile(bk + QStringLiteral("velmo.db")), QByteArray("previous backup")) << c.what;
        EXPECT_EQ(entries(bk), QStringList{QStringLiteral("velmo.db")}) << c.what;
    }
}

TEST_F(Files, BackupIntoMissingNestedFolderCopiesPlainFilesOnly)
{
    const QString src = folder() + QStringLiteral("src/");
    QDir().mkpath(src + QStringLiteral("sub"));
    writeFile(src + QStringLiteral("a.db"), "a");
    writeFile(src + QStringLiteral("b.txt"), "bb");
    writeFile(src + QStringLiteral(".hidden"), "h");
    writeFile(src + QStringLiteral("sub/inner"), "i");
    const QString dst = folder() + QStringLiteral("Backup/1/");
    // Both levels of Backup/1/ are missing and have to be created. The hidden file and the
    // subfolder with its content stay behind.
    EXPECT_EQ(backupFiles(src, dst), 0);
    EXPECT_EQ(entries(dst), QStringList({QStringLiteral("a.db"), QStringLiteral("b.txt")}));
    EXPECT_EQ(readFile(dst + QStringLiteral("b.txt")), QByteArray("bb"));
    EXPECT_EQ(msg->count(), 0);

    // An empty source counts as a successful backup, unlike a restore from an empty folder, which
    // returns -2.
    QDir().mkpath(folder() + QStringLiteral("empty"));
    EXPECT_EQ(backupFiles(folder() + QStringLiteral("empty/"), folder() + QStringLiteral("Backup/2/")), 0);
}

TEST_F(Files, RestoreIntoTheOpenDatabase)
{
    sql(QStringLiteral("INSERT INTO BRAND VALUES ('1', '1000', '旧', NULL)"));
    const QString bk = folder() + QStringLiteral("bk/");
    ASSERT_EQ(backupFiles(dbFolder(), bk), 0);
    // Added after the backup, so the restore must make this row disappear: one row, code 1000, is
    // left.
    sql(QStringLiteral("INSERT INTO BRAND VALUES ('1', '2000', '後', NULL)"));

    EXPECT_EQ(restoreFiles(bk, dbFolder()), 0);
    EXPECT_EQ(msg->count(), 0);
    EXPECT_TRUE(dm->isOpen());
    ASSERT_TRUE(openSql(dm->qry_main, QStringLiteral("SELECT BRANDCD FROM BRAND ORDER BY BRANDCD")));
    EXPECT_EQ(dm->qry_main.recordCount(), 1);
    EXPECT_EQ(dm->qry_main.fieldByName(QStringLiteral("BRANDCD")).asString(), QStringLiteral("1000"));
    // The connection writes again, into the restored file.
    EXPECT_TRUE(execSql(dm->qry_main, QStringLiteral("INSERT INTO BRAND VALUES ('1','3000','新',NULL)")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BRAND")), QStringLiteral("2"));
    // The table model must still work on the reopened connection, not only the queries.
    ASSERT_NE(dm->tbl_mnt, nullptr);
    dm->tbl_mnt->setTable(QStringLiteral("BRAND"));
    EXPECT_TRUE(dm->tbl_mnt->select());
    EXPECT_EQ(entries(dbFolder()), QStringList{QStringLiteral("velmo.db")});
}

TEST_F(Files, FailedRestoreLeavesTheDatabaseAsItWas)
{
    const QString bk = folder() + QStringLiteral("bk/");
    ASSERT_EQ(backupFiles(dbFolder(), bk), 0);
    // An extra file in the backup lets the restore fail on something other than the database
    // itself.
    writeFile(bk + QStringLiteral("zz.dat"), "z");
    sql(QStringLiteral("INSERT INTO BRAND VALUES ('1', '2000', '後', NULL)"));
    // The copy of zz.dat cannot be written.
    QDir().mkpath(dbFolder() + QStringLiteral(".zz.dat.restoring"));

    EXPECT_EQ(restoreFiles(bk, dbFolder()), -1);
    ASSERT_FALSE(msg->texts().isEmpty());
    EXPECT_EQ(msg->last(), QStringLiteral("リストアに失敗しました！\n") + dbFolder() + QStringLiteral("zz.dat"));
    EXPECT_TRUE(dm->isOpen());
    // The row added after the backup is still there, so velmo.db was not replaced although its own
    // backup was good.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BRANDNM FROM BRAND WHERE BRANDCD='2000'")), QStringLiteral("後"));
    EXPECT_FALSE(QFile::exists(dbFolder() + QStringLiteral(".velmo.db.restoring")));
}

TEST_F(Files, RestoreRefusesADamagedDatabaseAndChangesNothing)
{
    // Enough rows for many pages, so a cut-off copy misses some.
    addBrands(3000);
    const QString bk = folder() + QStringLiteral("bk/");
    ASSERT_EQ(backupFiles(dbFolder(), bk), 0);
    const QByteArray good = readFile(bk + QStringLiteral("velmo.db"));
    // Makes sure that the page overwritten below, bytes 12288 to 16383, and the cut at half size
    // lie well inside the file.
    ASSERT_GT(good.size(), 40000);
    sql(QStringLiteral("INSERT INTO BRAND VALUES ('1', 'after', '後', NULL)"));
    // The live file as it is before the attempts; after all of them it must still match byte for
    // byte.
    const QByteArray current = readFile(dbFolder() + QStringLiteral("velmo.db"));

    QByteArray scribbled = good;
    // Replaces 4096 bytes with as many others, so the size stays right and only a check of the
    // content can find the damage.
    scribbled.replace(4096 * 3, 4096, QByteArray(4096, '\x5a'));
    // The empty file is a case of its own because SQLite opens a zero-length file as a valid empty
    // database, so a successful open proves nothing.
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"cut off half-way", good.left(good.size() / 2)},
        {"cut off inside the header", good.left(50)},
        {"empty", QByteArray()},
        {"a page overwritten", scribbled},
    };
    for (const auto &c : cases) {
        writeFile(bk + QStringLiteral("velmo.db"), c.bytes);
        msg->clear();
        EXPECT_EQ(restoreFiles(bk, dbFolder()), -1) << c.what;
        ASSERT_EQ(msg->count(), 1) << c.what;
        const QString prefix = QStringLiteral("リストアに失敗しました！\n") + bk + QStringLiteral("velmo.db\n");
        // Some reason has to follow the file name, but its wording is left open because it differs
        // with the damage.
        EXPECT_TRUE(msg->last().startsWith(prefix) && msg->last().size() > prefix.size())
            << c.what << ": " << msg->last().toStdString();
        EXPECT_TRUE(dm->isOpen()) << c.what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT BRANDNM FROM BRAND WHERE BRANDCD='after'")), QStringLiteral("後"));
        EXPECT_EQ(entries(dbFolder()), QStringList{QStringLiteral("velmo.db")}) << c.what;
    }
    EXPECT_TRUE(readFile(dbFolder() + QStringLiteral("velmo.db")) == current);
}

TEST_F(Files, RestoreBringsNoJournalAndLeavesNoneBeside)
{
    addBrands(3000);
    const QString bk = folder() + QStringLiteral("bk/");
    ASSERT_EQ(backupFiles(dbFolder(), bk), 0);
    const QByteArray backedUp = readFile(bk + QStringLiteral("velmo.db"));
    sql(QStringLiteral("INSERT INTO BRAND VALUES ('1', 'after', '後', NULL)"));
    // Another database's hot journal in the backup and beside the database,
    // and what an interrupted restore left.
    const QByteArray journal = hotJournalOf(dbFolder() + QStringLiteral("velmo.db"), folder() + QStringLiteral("other.db"));
    // Guards the test itself: with an empty or tiny journal the checks below would pass without
    // proving anything.
    ASSERT_GT(journal.size(), 8192);
    writeFile(bk + QStringLiteral("velmo.db-journal"), journal);
    writeFile(dbFolder() + QStringLiteral("velmo.db-journal"), journal);
    // The leftover belongs to no file in the backup, so it goes only if the restore clears such
    // names in general.
    writeFile(dbFolder() + QStringLiteral(".old.db.restoring"), "half");

    EXPECT_EQ(restoreFiles(bk, dbFolder()), 0);
    EXPECT_EQ(msg->count(), 0);
    EXPECT_EQ(entries(dbFolder()), QStringList{QStringLiteral("velmo.db")});
    // Reopened, the file is the backup byte for byte: nothing was played into it.
    EXPECT_TRUE(readFile(dbFolder() + QStringLiteral("velmo.db")) == backedUp);
    // 3000 and not 3001: the row added after the backup is gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BRAND")), QStringLiteral("3000"));

    // A backup that holds a journal only holds nothing to restore.
    QDir().mkpath(folder() + QStringLiteral("journal-only"));
    writeFile(folder() + QStringLiteral("journal-only/velmo.db-journal"), journal);
    // The same code as for an empty folder, because the journal is not counted as a file to
    // restore.
    EXPECT_EQ(restoreFiles(folder() + QStringLiteral("journal-only/"), dbFolder()), -2);
}

TEST_F(Files, RestoreFromEmptyOrMissingFolder)
{
    QDir().mkpath(folder() + QStringLiteral("empty/sub"));
    // A subfolder alone does not count as content. An existing folder without files gives -2 and a
    // message, a missing one -1 and no message.
    EXPECT_EQ(restoreFiles(folder() + QStringLiteral("empty/"), dbFolder()), -2);
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("リストアするバックアップファイルが見つかりません！\n") + folder()
                                        + QStringLiteral("empty/")});
    msg->clear();
    EXPECT_EQ(restoreFiles(folder() + QStringLiteral("none/"), dbFolder()), -1);
    EXPECT_EQ(msg->count(), 0);
    EXPECT_TRUE(dm->isOpen());
}

TEST_F(Files, BrowserRefusesOtherSchemes)
{
    // The empty address is refused like the foreign schemes, each with exactly one message.
    for (const char *address : {"javascript:alert(1)", "ftp://example.com/x", "mailto:a@b", ""}) {
        msg->clear();
        openBrowser(QString::fromUtf8(address));
        EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("ブラウザを表示できません。")}) << address;
    }
}
