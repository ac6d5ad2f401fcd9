#include "engine/pending_index.h"

#include "core/query.h"
#include "core/sql.h"
#include "core/sql_transaction.h"
#include "core/sqlite_handle.h"

#include <sqlite3.h>

#include <algorithm>

namespace {
// Below this many pending rows the index costs less than building it again.
constexpr qint64 kSetAsideFrom = 1000;

// -1 when it could not be counted.
qint64 countOf(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    qint64 count = -1;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return count;
}
} // namespace

PendingIndexSetAside::PendingIndexSetAside(const TrdIndex &index, const QString &leaving) : index_(index)
{
    sqlite3 *db = sqliteHandle();
    // Only inside the run's own transaction, which gives it back when undone.
    if (!db || sqlite3_get_autocommit(db))
        return;
    // Once at least one row in eight leaves it, building it again pays.
    const qint64 rows = countOf(db, QStringLiteral("SELECT COUNT(*) FROM TRD"));
    if (rows < 0)
        return;
    const qint64 needed = std::max(kSetAsideFrom, (rows + 7) / 8);
    // The index's rows counted only as far as that, from the index alone
    // first, which settles the usual run after a few new trades; only then
    // the rows that leave it, each looked up.
    auto enough = [&](const QString &also) {
        return countOf(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM TRD INDEXED BY ") + index.name
                               + QStringLiteral(" WHERE ") + index.condition + also + QStringLiteral(" LIMIT ")
                               + QString::number(needed) + QLatin1Char(')'))
            >= needed;
    };
    if (!enough(QString()) || !enough(leaving))
        return;
    const QByteArray drop = (QStringLiteral("DROP INDEX ") + index.name).toUtf8();
    dropped_ = sqlite3_exec(db, drop.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

PendingIndexSetAside::~PendingIndexSetAside()
{
    if (dropped_)
        if (sqlite3 *db = sqliteHandle())
            sqlite3_exec(db, index_.createSql().toUtf8().constData(), nullptr, nullptr, nullptr);
}

bool PendingIndexSetAside::restore()
{
    if (!dropped_)
        return true;
    dropped_ = false;
    // A transaction the database has ended itself took the drop back with
    // it: the run ends as it would have with the index in place.
    if (SqlTransaction::lost())
        return true;
    Query work;
    return execSql(work, index_.createSql());
}
