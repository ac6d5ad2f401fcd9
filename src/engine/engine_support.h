#pragma once

#include <QString>
#include <QVariant>

class Field;
class Query;
class SqlTransaction;

// Pieces the recalculation engines share.

// One company and currency of the walk list.
struct WalkKey {
    QString company;
    QString currency;
};

// The distinct company-and-currency keys of TRD, in ascending order.
QString walkListSql();
WalkKey splitWalkKey(const QString &key);
// " WHERE SCRTYCOCD=... AND CRNCYCD=..." for the pair.
QString pairFilter(const WalkKey &key);
// " WHERE SCRTYCOCD=... AND CRNCYCD=... AND TRDDT=... AND TRDCNT=..." from the
// current row's own column texts.
QString trdRowKey(const Query &row);
// The quantity of a trade row after stock changes: CHNGSTOCKS when set, else STOCKS.
double tradeQuantity(const Query &row);
double tradeQuantity(const Field &changed, const Field &stocks);
// " AND TRDDT IS NOT NULL AND TRDCNT IS NOT NULL": a row whose key has an empty
// part can never be addressed by its key, so a walk that writes by key leaves it out.
QString addressableRows();

// Ends a run's unit of work; a commit that fails (and so undoes the run) is
// reported, so that a recalculation never seems done when nothing was kept.
// False when the run was not kept.
bool finishRun(SqlTransaction &unit);

// The order SQLite's ORDER BY gives two values: NULL, then numbers, then
// texts (byte order), then blobs. Negative, zero or positive.
int compareSqlValues(const QVariant &a, const QVariant &b);
