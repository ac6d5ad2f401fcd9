#include "core/trd_indexes.h"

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
