/*
 * Builds the SQL for three indexes on TRD, creates them on a given connection, and lets a run drop
 * one of them and have it built again later. Each definition is a function-local static that lives
 * until the program ends, so TrdIndexSetAside can keep a bare pointer to the one it dropped. That
 * pointer is its whole state: drop() sets it, and restore() or the destructor turns it back into a
 * CREATE statement.
 */
#include "core/trd_indexes.h"

#include "core/query.h"
#include "core/sql.h"
#include "core/sql_transaction.h"
#include "core/sqlite_handle.h"
#include "core/trade_codes.h"

#include <sqlite3.h>

QString TrdIndex::createSql() const
{
    QString sql = QStringLiteral("CREATE INDEX IF NOT EXISTS ") + name + QStringLiteral(" ON TRD ") + columns;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return sql;
}

namespace {
// Company and currency come first because queries fix them by equality; the entries of one pair
// then lie in date and number order and need no sort.
const QString kPairInOrder = QStringLiteral("(SCRTYCOCD,CRNCYCD,TRDDT,TRDCNT)");
} // namespace

const TrdIndex &cashPendingIndex()
{
    static const TrdIndex index{QStringLiteral("TRD_CASH_PENDING"), kPairInOrder, QStringLiteral("CASHBLNC IS NULL")};
    return index;
}

const TrdIndex &holdingPendingIndex()
{
    static const TrdIndex index{QStringLiteral("TRD_HOLDING_PENDING"), kPairInOrder,
                                QStringLiteral("STATCD='") + kStatePending + QLatin1Char('\'')};
    return index;
}

const TrdIndex &brandIndex()
{
    static const TrdIndex index{QStringLiteral("TRD_BRAND"), QStringLiteral("(CRNCYCD,BRANDCD,SCRTYCOCD,TRDDT,TRDCNT)"),
                                QString()};
    return index;
}

void createTrdIndexes(sqlite3 *db)
{
    if (!db)
        return;
    for (const TrdIndex *index : {&cashPendingIndex(), &holdingPendingIndex(), &brandIndex()})
        sqlite3_exec(db, index->createSql().toUtf8().constData(), nullptr, nullptr, nullptr);
}

bool TrdIndexSetAside::drop(const TrdIndex &index)
{
    if (index_)
        return true;
    sqlite3 *db = sqliteHandle();
    // Autocommit on means no transaction is open: the drop would be committed at once and no
    // rollback could bring the index back.
    if (!db || sqlite3_get_autocommit(db))
        return false;
    const QByteArray drop = (QStringLiteral("DROP INDEX ") + index.name).toUtf8();
    if (sqlite3_exec(db, drop.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    index_ = &index;
    return true;
}

TrdIndexSetAside::~TrdIndexSetAside()
{
    if (index_)
        if (sqlite3 *db = sqliteHandle())
            sqlite3_exec(db, index_->createSql().toUtf8().constData(), nullptr, nullptr, nullptr);
}

bool TrdIndexSetAside::restore()
{
    const TrdIndex *index = index_;
    if (!index)
        return true;
    // Cleared before the rebuild, so that the destructor does not try again after a failure that
    // the caller answers by undoing the run.
    index_ = nullptr;
    // A transaction the database has ended itself took the drop back with
    // it: the run ends as it would have with the index in place.
    if (SqlTransaction::lost())
        return true;
    Query work;
    return execSql(work, index->createSql());
}
