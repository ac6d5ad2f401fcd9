#include "engine/pending_index.h"

#include "core/sqlite_handle.h"

#include <sqlite3.h>

#include <algorithm>

namespace {
// Below this many pending rows the index costs less than building it again.
constexpr qint64 kSetAsideFrom = 1000;
} // namespace

PendingIndexSetAside::PendingIndexSetAside(const TrdIndex &index, const QString &leaving)
{
    sqlite3 *db = sqliteHandle();
    // Only inside the run's own transaction, which gives it back when undone.
    if (!db || sqlite3_get_autocommit(db))
        return;
    // Once at least one row in eight leaves it, building it again pays.
    const qint64 rows = sqliteCount(db, QStringLiteral("SELECT COUNT(*) FROM TRD"));
    if (rows < 0)
        return;
    const qint64 needed = std::max(kSetAsideFrom, (rows + 7) / 8);
    // The index's rows counted only as far as that, from the index alone
    // first, which settles the usual run after a few new trades; only then
    // the rows that leave it, each looked up.
    auto enough = [&](const QString &also) {
        return sqliteCount(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM TRD INDEXED BY ") + index.name
                                   + QStringLiteral(" WHERE ") + index.condition + also + QStringLiteral(" LIMIT ")
                                   + QString::number(needed) + QLatin1Char(')'))
            >= needed;
    };
    if (enough(QString()) && enough(leaving))
        aside_.drop(index);
}
