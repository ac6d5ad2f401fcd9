#include "core/VELMO_dm.h"

#include "core/mnt_table_model.h"
#include "core/row_batch.h"
#include "core/sqlite_handle.h"
#include "core/sqlite_library.h"
#include "core/trd_indexes.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QUrl>

Tdm *dm = nullptr;

namespace {
// Checks that the opened file really is a database (open() alone reads
// nothing) and sets the connection up; closes it again on failure.
bool prepareConnection(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) {
        if (error)
            *error = q.lastError().text();
        q = QSqlQuery();
        db.close();
        return false;
    }
    q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    q.exec(QStringLiteral("PRAGMA case_sensitive_like=ON"));
    // A recalculation rewrites every trade row in one transaction; once its
    // changed pages outgrow the default 2 MB cache they are written out and
    // synced in the middle of the run. 64 MB keeps a large ledger in memory.
    q.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    // The savepoint of every holdings row journals its pages; kept in memory
    // that journal is emptied at each release instead of rewritten in a file.
    q.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
    sqlite3 *handle = sqliteHandle(db.connectionName());
    RowBatch::registerFunctions(handle);
    createTrdIndexes(handle);
    return true;
}
} // namespace

Tdm::Tdm() = default;

Tdm::~Tdm()
{
    closeDatabase();
}

QList<Query *> Tdm::queries()
{
    return {&qry_main, &qry_tbl, &qry_wk, &qry_pick, &qry_cashblnc, &qry_hvstock, &qry_tgl, &qry_trd,
            &qry_loop, &qry_tmp, &qry_stockchng, &qry_dvd, &qry_stockp, &qry_ptflo, &qry_ptflo_wk};
}

bool Tdm::openDatabase(const QString &file, QString *error)
{
    closeDatabase();
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile()) {
        if (error)
            *error = QStringLiteral("file not found");
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::contains(QLatin1String(kDbConnection))
            ? QSqlDatabase::database(QLatin1String(kDbConnection), false)
            : addSqliteConnection(QLatin1String(kDbConnection));
        // mode=rw: a missing file is an error, never a new empty database.
        db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
            return false;
        }
        if (!prepareConnection(db, error))
            return false;
        tbl_mnt = new MntTableModel(nullptr, db);
        tbl_mnt->setEditStrategy(QSqlTableModel::OnManualSubmit);
    }
    file_ = info.absoluteFilePath();
    return true;
}

void Tdm::closeDatabase()
{
    for (Query *q : queries())
        q->close();
    delete tbl_mnt;
    tbl_mnt = nullptr;
    if (QSqlDatabase::contains(QLatin1String(kDbConnection))) {
        {
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(kDbConnection), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(kDbConnection));
    }
    file_.clear();
    suspended_ = false;
}

void Tdm::suspend()
{
    if (suspended_ || !isOpen())
        return;
    for (Query *q : queries())
        q->close();
    if (tbl_mnt)
        tbl_mnt->clear();
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(kDbConnection), false);
        db.close();
    }
    suspended_ = true;
}

bool Tdm::resume(QString *error)
{
    if (!suspended_)
        return true;
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(kDbConnection), false);
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (!prepareConnection(db, error))
        return false;
    suspended_ = false;
    return true;
}

bool Tdm::isOpen() const
{
    return QSqlDatabase::contains(QLatin1String(kDbConnection))
        && QSqlDatabase::database(QLatin1String(kDbConnection), false).isOpen();
}
