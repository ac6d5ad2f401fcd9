/*
 * Runs the log, copy, backup, restore and browser functions on real files in the test's program
 * folder. Results are checked through file contents, folder listings, return codes and the
 * messages recorded by msg. The restore tests work on the database that dm holds open, so they
 * also check that it can still be queried afterwards.
 */
#include "support/test_env.h"

#include "core/VELMO_dm.h"
#include "core/files.h"
#include "core/settings.h"
#include "core/sql.h"
#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlTableModel>

namespace {
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a comparison with non-empty bytes also
    // proves that the file exists.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entries(const QString &folder)
{
    // Hidden entries are listed too, so a leftover such as .velmo.db.restoring would show up in a
    // comparison.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

class Files : public ProgramFolderTest {
protected:
    void TearDown() override
    {
        // The log switch is a global; left at 1 it would make later tests write log files.
        cfg_logf.clear();
        ProgramFolderTest::TearDown();
    }
    QString dbFolder() const { return folder() + QStringLiteral("DB/"); }
};

TEST_F(Files, LogLineAtNewYearsEveAndNothingWhenOff)
{
    cfg_logf = QStringLiteral("1");
    // The date gives both the folder and the file name: 2026/12/31 becomes Log/2026/1231.LOG.
    setNow(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    writeLogIfEnabled(QStringLiteral("持ち株更新 7203"));
    writeLogIfEnabled(QStringLiteral("end"));
    const QByteArray line1 = Cp932::encode(QStringLiteral("2026/12/31 23:59:59 持ち株更新 7203")) + "\r\n";
    EXPECT_EQ(readFile(folder() + QStringLiteral("Log/2026/1231.LOG")), line1 + "2026/12/31 23:59:59 end\r\n");

    cfg_logf = QStringLiteral("0");
    // The clock moves into a new year while logging is off, so even an empty 2027 folder would
    // betray a write.
    setNow(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)));
    writeLogIfEnabled(QStringLiteral("x"));
    EXPECT_EQ(entries(folder() + QStringLiteral("Log")), QStringList{QStringLiteral("2026")});

    // writeLog does not look at the switch: it writes although cfg_logf is still 0.
    writeLog(QStringLiteral("new year"));
    EXPECT_EQ(readFile(folder() + QStringLiteral("Log/2027/0101.LOG")), QByteArray("2027/01/01 00:00:00 new year\r\n"));
}

TEST_F(Files, CopyFile)
{
    // Larger than the copy buffer and not a multiple of it.
    QByteArray big(2500001, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run.
    QRandomGenerator gen(7);
    for (char &c : big)
        c = char(gen.bounded(256));
    const QString src = folder() + QStringLiteral("big.bin");
    const QString dst = folder() + QStringLiteral("copy.bin");
    writeFile(src, big);
    writeFile(dst, QByteArray(3000000, 'x')); // a longer old destination is replaced, not overwritten in place
    EXPECT_EQ(copyFile(src, dst), 0);
    // Compared inside EXPECT_TRUE, so a failure does not print two arrays of 2.5 MB.
    EXPECT_TRUE(readFile(dst) == big);
    EXPECT_EQ(msg->count(), 0);

    // The same file under another spelling is refused and left alone.
    const QString other = folder() + QStringLiteral("DB/../big.bin");
    // Comparing the two paths as text would miss this one. Opening it for writing would then empty
    // the source before it was read.
    EXPECT_EQ(copyFile(src, other), 1);
    EXPECT_EQ(msg->last(), QStringLiteral("コピー元とコピー先に同じファイル名が指定されました。\n[") + src + QLatin1Char(']'));
    EXPECT_TRUE(readFile(src) == big);

    EXPECT_EQ(copyFile(folder() + QStringLiteral("none"), dst), 1);
    EXPECT_EQ(msg->last(), QStringLiteral("ファイルオープンエラー:") + folder() + QStringLiteral("none"));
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
    EXPECT_EQ(backupFiles(src, dst), 0);
    EXPECT_EQ(entries(dst), QStringList({QStringLiteral("a.db"), QStringLiteral("b.txt")}));
    EXPECT_EQ(readFile(dst + QStringLiteral("b.txt")), QByteArray("bb"));
    EXPECT_EQ(msg->count(), 0);

    QDir().mkpath(folder() + QStringLiteral("empty"));
    // Backing up an empty folder succeeds, whereas restoring from one returns -2.
    EXPECT_EQ(backupFiles(folder() + QStringLiteral("empty/"), folder() + QStringLiteral("Backup/2/")), 0);
}

TEST_F(Files, RestoreIntoTheOpenDatabase)
{
    // Brand 1000 is in the backup and 2000 is added after it, so a true restore leaves 1000 alone.
    sql(QStringLiteral("INSERT INTO BRAND VALUES ('1', '1000', '旧', NULL)"));
    const QString bk = folder() + QStringLiteral("bk/");
    ASSERT_EQ(backupFiles(dbFolder(), bk), 0);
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
    ASSERT_NE(dm->tbl_mnt, nullptr);
    dm->tbl_mnt->setTable(QStringLiteral("BRAND"));
    EXPECT_TRUE(dm->tbl_mnt->select());
    // The database must be the only entry, so no temporary copy stays behind.
    EXPECT_EQ(entries(dbFolder()), QStringList{QStringLiteral("velmo.db")});
}

TEST_F(Files, FailedRestoreLeavesTheDatabaseAsItWas)
{
    const QString bk = folder() + QStringLiteral("bk/");
    ASSERT_EQ(backupFiles(dbFolder(), bk), 0);
    writeFile(bk + QStringLiteral("zz.dat"), "z");
    sql(QStringLiteral("INSERT INTO BRAND VALUES ('1', '2000', '後', NULL)"));
    // The copy of zz.dat cannot be written.
    QDir().mkpath(dbFolder() + QStringLiteral(".zz.dat.restoring"));

    EXPECT_EQ(restoreFiles(bk, dbFolder()), -1);
    ASSERT_FALSE(msg->texts().isEmpty());
    EXPECT_EQ(msg->last(), QStringLiteral("リストアに失敗しました！\n") + dbFolder() + QStringLiteral("zz.dat"));
    EXPECT_TRUE(dm->isOpen());
    // This row is newer than the backup; finding it proves that the live database was not
    // replaced.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BRANDNM FROM BRAND WHERE BRANDCD='2000'")), QStringLiteral("後"));
    EXPECT_FALSE(QFile::exists(dbFolder() + QStringLiteral(".velmo.db.restoring")));
}

TEST_F(Files, RestoreFromEmptyOrMissingFolder)
{
    // A subfolder does not count as a backup file, so this folder is treated as empty.
    QDir().mkpath(folder() + QStringLiteral("empty/sub"));
    EXPECT_EQ(restoreFiles(folder() + QStringLiteral("empty/"), dbFolder()), -2);
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("リストアするバックアップファイルが見つかりません！\n") + folder()
                                        + QStringLiteral("empty/")});
    msg->clear();
    // A missing folder is told apart from an empty one: it returns -1 and shows no message.
    EXPECT_EQ(restoreFiles(folder() + QStringLiteral("none/"), dbFolder()), -1);
    EXPECT_EQ(msg->count(), 0);
    EXPECT_TRUE(dm->isOpen());
}

TEST_F(Files, BrowserRefusesOtherSchemes)
{
    for (const char *address : {"javascript:alert(1)", "ftp://example.com/x", "mailto:a@b", ""}) {
        // Cleared for each address, so the comparison proves exactly one message per refusal, the
        // empty address included.
        msg->clear();
        openBrowser(QString::fromUtf8(address));
        EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("ブラウザを表示できません。")}) << address;
    }
}
